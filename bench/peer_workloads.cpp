#include "peer_workloads.h"

#include <array>

namespace peer {
namespace {

// Our own generator and mapping: the standard distributions may differ
// between library builds, and the driver and every peer must see the same
// triangles.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi].
    int32_t range(int32_t lo, int32_t hi) { return lo + int32_t(next() % uint64_t(int64_t(hi) - lo + 1)); }
    QK_RGB32 color() {
        const uint64_t v = next();
        return QK_RGB32{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), 255};
    }

private:
    uint64_t state_;
};

constexpr int kSmallTriangles = 100000;
constexpr int kLargeTriangles = 200;
constexpr int32_t kSmallArea2 = 36;  // twice the area: 18 pixels

struct Edge_Pair {
    int32_t ax, ay, bx, by;
};

// Every shape of exactly 18 pixels with short edges, so that the small
// triangles vary in slope and orientation but not in size.
std::vector<Edge_Pair> small_shapes() {
    std::vector<Edge_Pair> shapes;
    auto length2 = [](int32_t x, int32_t y) { return x * x + y * y; };
    for (int32_t ax = -9; ax <= 9; ++ax)
        for (int32_t ay = -9; ay <= 9; ++ay)
            for (int32_t bx = -9; bx <= 9; ++bx)
                for (int32_t by = -9; by <= 9; ++by) {
                    const int32_t cross = ax * by - ay * bx;
                    if (cross != kSmallArea2 && cross != -kSmallArea2) continue;
                    if (length2(ax, ay) > 90 || length2(bx, by) > 90 || length2(bx - ax, by - ay) > 90) continue;
                    shapes.push_back({ax, ay, bx, by});
                }
    return shapes;
}

Workload small_strips3(Shading shading) {
    // Colors from a stream of their own: the flat and gouraud sets share
    // their triangles.
    Random random(0x5EED0001);
    Random colors(0xC0102001);
    const std::vector<Edge_Pair> shapes = small_shapes();
    Workload w;
    const bool flat = shading == Shading::Flat;
    w.key = flat ? "small_flat_strips3" : "small_gouraud_strips3";
    w.title = flat ? "100k small flat, strips of 3" : "100k small gouraud, strips of 3";
    w.shape = Shape::Strips3;
    w.shading = shading;
    w.triangles = kSmallTriangles;
    w.points.reserve(3 * kSmallTriangles);
    for (int t = 0; t < kSmallTriangles; ++t) {
        const Edge_Pair& e = shapes[random.range(0, int32_t(shapes.size()) - 1)];
        const int32_t x = random.range(9, kWidth - 10);
        const int32_t y = random.range(9, kHeight - 10);
        const int32_t z = random.range(1024, 64511);
        w.points.push_back({x, y, z + random.range(-512, 512)});
        w.points.push_back({x + e.ax, y + e.ay, z + random.range(-512, 512)});
        w.points.push_back({x + e.bx, y + e.by, z + random.range(-512, 512)});
        if (flat) {
            w.colors.push_back(colors.color());
        } else {
            for (int i = 0; i < 3; ++i) w.colors.push_back(colors.color());
        }
    }
    return w;
}

// Bands of 6-pixel squares, two triangles each, left to right; band after
// band up the window and round again. Bands are joined by repeating the last
// point of one and the first of the next, which gives zero-area triangles.
Workload small_long_strip(Shading shading) {
    Random random(0x5EED0002);
    Random colors(0xC0102002);
    Workload w;
    const bool flat = shading == Shading::Flat;
    w.key = flat ? "small_flat_long_strip" : "small_gouraud_long_strip";
    w.title = flat ? "100k small flat, one strip" : "100k small gouraud, one strip";
    w.shape = Shape::LongStrip;
    w.shading = shading;
    w.triangles = kSmallTriangles;
    constexpr int32_t kStep = 6;
    constexpr int32_t kColumns = (kWidth - 4) / kStep;  // squares per band
    int left = kSmallTriangles;
    for (int band = 0; left > 0; ++band) {
        const int32_t x0 = (band * 2) % 4;
        const int32_t y0 = 1 + (band * kStep) % (kHeight - 12);
        const int32_t z = random.range(2048, 63487);
        const int32_t slope = random.range(-1, 1);
        const int band_triangles = left < 2 * kColumns ? left : 2 * kColumns;
        std::vector<QK_DCI_Point> points;
        for (int i = 0; i < band_triangles + 2; ++i) {
            const int32_t x = x0 + (i / 2) * kStep;
            const int32_t y = y0 + (i % 2) * kStep + random.range(-1, 1);
            points.push_back({x, y, z + slope * x + random.range(-256, 256)});
        }
        if (!w.points.empty()) {
            const QK_DCI_Point last = w.points.back();
            w.points.push_back(last);
            w.points.push_back(points.front());
        }
        w.points.insert(w.points.end(), points.begin(), points.end());
        left -= band_triangles;
    }
    const std::size_t color_count = flat ? w.points.size() - 2 : w.points.size();
    for (std::size_t i = 0; i < color_count; ++i) w.colors.push_back(colors.color());
    return w;
}

// Each triangle is half the window: three corners of it, the diagonal
// chosen at random, with depths over the whole range.
Workload large_strips3() {
    Random random(0x5EED0003);
    Workload w;
    w.key = "large_gouraud_strips3";
    w.title = "200 large gouraud, strips of 3";
    w.shape = Shape::Strips3;
    w.shading = Shading::Gouraud;
    w.triangles = kLargeTriangles;
    const std::array<QK_DCI_Point, 4> corners = {
        QK_DCI_Point{0, 0, 0}, QK_DCI_Point{kWidth - 1, 0, 0}, QK_DCI_Point{kWidth - 1, kHeight - 1, 0},
        QK_DCI_Point{0, kHeight - 1, 0}};
    for (int t = 0; t < kLargeTriangles; ++t) {
        const int skip = random.range(0, 3);
        for (int i = 0; i < 4; ++i) {
            if (i == skip) continue;
            QK_DCI_Point p = corners[i];
            p.z = random.range(0, 65535);
            w.points.push_back(p);
            w.colors.push_back(random.color());
        }
    }
    return w;
}

Workload fill() {
    Workload w;
    w.key = "fill_and_depth_clear";
    w.title = "fill clip rectangle + depth clear";
    w.shape = Shape::Fill;
    w.shading = Shading::None;
    return w;
}

}  // namespace

std::vector<Workload> make_workloads() {
    std::vector<Workload> all;
    all.push_back(small_strips3(Shading::Gouraud));
    all.push_back(small_long_strip(Shading::Gouraud));
    all.push_back(small_strips3(Shading::Flat));
    all.push_back(small_long_strip(Shading::Flat));
    all.push_back(large_strips3());
    all.push_back(fill());
    return all;
}

}  // namespace peer
