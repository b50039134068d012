#include "peer_workloads.h"

#include <algorithm>
#include <array>
#include <cmath>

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

// 64 x 64 texels of random colors, opaque.
Texture small_texture() {
    Random random(0x7E0001);
    Texture t;
    t.width = 64;
    t.height = 64;
    for (int i = 0; i < t.width * t.height; ++i) t.texels.push_back(random.color());
    return t;
}

struct Box {
    int32_t xmin, xmax, ymin, ymax;
};

Box box_of(const Edge_Pair& e) {
    return {std::min({0, e.ax, e.bx}), std::max({0, e.ax, e.bx}), std::min({0, e.ay, e.by}), std::max({0, e.ay, e.by})};
}

// The same 100k triangles for the flat, gouraud and textured sets; colors
// come from a stream of their own so that every set shares the triangles.
Workload small_strips3(Shading shading) {
    Random random(0x5EED0001);
    Random colors(0xC0102001);
    const std::vector<Edge_Pair> shapes = small_shapes();
    Workload w;
    switch (shading) {
    case Shading::Flat:
        w.key = "small_flat_strips3";
        w.title = "100k small flat, strips of 3";
        break;
    case Shading::Textured:
        w.key = "small_textured_strips3";
        w.title = "100k small textured modulated, strips of 3";
        w.texture = small_texture();
        break;
    default:
        w.key = "small_gouraud_strips3";
        w.title = "100k small gouraud, strips of 3";
        break;
    }
    w.shape = Shape::Strips3;
    w.shading = shading;
    w.primitives = kSmallTriangles;
    w.points.reserve(3 * kSmallTriangles);
    for (int t = 0; t < kSmallTriangles; ++t) {
        const Edge_Pair& e = shapes[random.range(0, int32_t(shapes.size()) - 1)];
        const int32_t x = random.range(9, kWidth - 10);
        const int32_t y = random.range(9, kHeight - 10);
        const int32_t z = random.range(1024, 64511);
        w.points.push_back({x, y, z + random.range(-512, 512)});
        w.points.push_back({x + e.ax, y + e.ay, z + random.range(-512, 512)});
        w.points.push_back({x + e.bx, y + e.by, z + random.range(-512, 512)});
        if (shading == Shading::Flat) {
            w.colors.push_back(colors.color());
        } else {
            for (int i = 0; i < 3; ++i) w.colors.push_back(colors.color());
        }
    }
    if (shading == Shading::Textured) {
        // One texel a pixel: each triangle reads a few texels of its own.
        for (const QK_DCI_Point& p : w.points)
            w.params.push_back({{float(p.x) / float(w.texture.width), float(p.y) / float(w.texture.height), 0.0f}});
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
    w.shape = Shape::Strips;
    w.shading = shading;
    w.primitives = kSmallTriangles;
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
    w.runs = {int(w.points.size())};
    const std::size_t color_count = flat ? w.points.size() - 2 : w.points.size();
    for (std::size_t i = 0; i < color_count; ++i) w.colors.push_back(colors.color());
    return w;
}

// The small triangles again, each placed across one side of a clip rectangle
// inside the window (a vertex beyond it, a vertex inside), so that every one
// goes to the drivers' clipping single-triangle drawers.
Workload small_crossing_strips3() {
    Random random(0x5EED0004);
    Random colors(0xC0102004);
    const std::vector<Edge_Pair> shapes = small_shapes();
    Workload w;
    w.key = "small_gouraud_2di_crossing_strips3";
    w.title = "100k small gouraud 2DI crossing the clip, strips of 3";
    w.shape = Shape::Strips3;
    w.shading = Shading::Gouraud;
    w.entry = Entry::Clipped_2DI;
    w.primitives = kSmallTriangles;
    w.clip = {128, kWidth - 129, 96, kHeight - 97};
    const QK_Int_Rectangle c = w.clip;
    for (int t = 0; t < kSmallTriangles; ++t) {
        const Edge_Pair& e = shapes[random.range(0, int32_t(shapes.size()) - 1)];
        const Box b = box_of(e);
        const int32_t width = b.xmax - b.xmin, height = b.ymax - b.ymin;  // at least 4: the area is 18
        int32_t x, y;  // the first vertex
        switch (random.range(0, 3)) {
        case 0:  // left side: the leftmost vertex 1 to width - 1 columns beyond it
            x = c.xmin - random.range(1, width - 1) - b.xmin;
            y = random.range(c.ymin + 10, c.ymax - 10);
            break;
        case 1:  // right side
            x = c.xmax + random.range(1, width - 1) - b.xmax;
            y = random.range(c.ymin + 10, c.ymax - 10);
            break;
        case 2:  // bottom
            x = random.range(c.xmin + 10, c.xmax - 10);
            y = c.ymin - random.range(1, height - 1) - b.ymin;
            break;
        default:  // top
            x = random.range(c.xmin + 10, c.xmax - 10);
            y = c.ymax + random.range(1, height - 1) - b.ymax;
            break;
        }
        const int32_t z = random.range(1024, 64511);
        w.points.push_back({x, y, z + random.range(-512, 512)});
        w.points.push_back({x + e.ax, y + e.ay, z + random.range(-512, 512)});
        w.points.push_back({x + e.bx, y + e.by, z + random.range(-512, 512)});
        for (int i = 0; i < 3; ++i) w.colors.push_back(colors.color());
    }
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
    w.primitives = kLargeTriangles;
    w.memset_bound = true;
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

// A lit sphere as a mesh is drawn: one strip per band of latitude, 224 bands
// of 224 quads (the polar bands' triangles on the pole have no area), both
// halves drawn, the far one behind the near one.
Workload sphere() {
    constexpr int kBands = 224, kSlices = 224;
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kRadius = 360.0;
    Workload w;
    w.key = "sphere_gouraud_strips";
    w.title = "sphere of 100k gouraud, 224 strips";
    w.shape = Shape::Strips;
    w.shading = Shading::Gouraud;
    w.primitives = 2 * kBands * kSlices;
    // Toward the viewer and up to the left; the near side is small z.
    const double lx = -0.4, ly = 0.5, lz = 0.768;
    auto vertex = [&](int band, int slice) {
        const double theta = kPi * band / kBands;  // from the top pole
        const double phi = 2.0 * kPi * slice / kSlices;
        const double nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = std::sin(theta) * std::sin(phi);
        const QK_DCI_Point p = {int32_t(std::lround(kWidth / 2 + kRadius * nx)),
                                int32_t(std::lround(kHeight / 2 + kRadius * ny)),
                                int32_t(std::lround(32768.0 - 30000.0 * nz))};
        const double light = 0.15 + 0.85 * std::max(0.0, nx * lx + ny * ly + nz * lz);
        auto channel = [&](double base) { return uint8_t(std::lround(std::min(255.0, 255.0 * base * light))); };
        // The hue turns with the longitude, so that neighbouring strips differ.
        const double hue = double(slice) / kSlices;
        const QK_RGB32 c = {channel(0.4 + 0.6 * hue), channel(0.7), channel(1.0 - 0.6 * hue), 255};
        w.points.push_back(p);
        w.colors.push_back(c);
    };
    for (int band = 0; band < kBands; ++band) {
        for (int slice = 0; slice <= kSlices; ++slice) {
            vertex(band, slice);
            vertex(band + 1, slice);
        }
        w.runs.push_back(2 * (kSlices + 1));
    }
    return w;
}

// Polylines of two segments, 8 to 16 pixels each in any direction, with a
// color and a depth at each point.
Workload small_polylines() {
    Random random(0x5EED0005);
    Random colors(0xC0102005);
    constexpr int kPolylines = 100000;
    Workload w;
    w.key = "small_gouraud_polylines";
    w.title = "100k DCI gouraud polylines of 2 segments";
    w.shape = Shape::Polylines;
    w.shading = Shading::Gouraud;
    w.primitives = 2 * kPolylines;
    auto segment = [&random]() {
        for (;;) {
            const int32_t dx = random.range(-16, 16), dy = random.range(-16, 16);
            const int32_t length2 = dx * dx + dy * dy;
            if (length2 >= 64 && length2 <= 256) return std::array<int32_t, 2>{dx, dy};
        }
    };
    for (int l = 0; l < kPolylines; ++l) {
        int32_t x = random.range(17, kWidth - 18), y = random.range(17, kHeight - 18);
        const int32_t z = random.range(1024, 64511);
        w.points.push_back({x, y, z + random.range(-512, 512)});
        for (int s = 0; s < 2; ++s) {
            const auto d = segment();
            // Bounce off the window's sides, so that every point stays inside.
            x = x + d[0] < 0 || x + d[0] >= kWidth ? x - d[0] : x + d[0];
            y = y + d[1] < 0 || y + d[1] >= kHeight ? y - d[1] : y + d[1];
            w.points.push_back({x, y, z + random.range(-512, 512)});
        }
        w.runs.push_back(3);
        for (int i = 0; i < 3; ++i) w.colors.push_back(colors.color());
    }
    return w;
}

// The same picture into the 8-bit buffer, dithered into the palette's color cube.
Workload mapped8(Workload w) {
    w.sibling = w.key;
    w.key += "_8bit";
    const std::size_t comma = w.title.find(',');
    w.title.insert(comma == std::string::npos ? w.title.size() : comma, " 8-bit dithered");
    w.buffer = Buffer::Mapped8;
    return w;
}

Workload fill() {
    Workload w;
    w.key = "fill_and_depth_clear";
    w.title = "fill clip rectangle + depth clear";
    w.shape = Shape::Fill;
    w.shading = Shading::None;
    w.memset_bound = true;
    return w;
}

}  // namespace

std::vector<Workload> make_workloads() {
    std::vector<Workload> all;
    all.push_back(small_strips3(Shading::Gouraud));
    all.push_back(mapped8(all.back()));
    all.push_back(small_long_strip(Shading::Gouraud));
    all.push_back(mapped8(all.back()));
    all.push_back(small_strips3(Shading::Flat));
    all.push_back(small_long_strip(Shading::Flat));
    all.push_back(small_strips3(Shading::Textured));
    all.push_back(small_crossing_strips3());
    all.push_back(large_strips3());
    all.push_back(sphere());
    all.push_back(small_polylines());
    all.push_back(fill());
    return all;
}

void keep_workloads(std::vector<Workload>& workloads, const std::vector<std::string>& words) {
    if (words.empty()) return;
    std::erase_if(workloads, [&](const Workload& w) {
        for (const std::string& word : words) {
            if (!word.empty() && word.back() == '$') {
                const std::string end = word.substr(0, word.size() - 1);
                if (w.key.size() >= end.size() && w.key.compare(w.key.size() - end.size(), end.size(), end) == 0)
                    return false;
            } else if (w.key.find(word) != std::string::npos) {
                return false;
            }
        }
        return true;
    });
}

}  // namespace peer
