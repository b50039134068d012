// Gouraud strips of the 8-bit buffer: channels interpolated as cube
// coordinates along 16.16 edges, re-derived per span (in 8.8 without depth,
// in 16.16 with depth), narrow solid spans taken from the edges, each channel
// dithered on its own; near-flat triangles drawn by the colorized engine.
//
// Expected indices come from a small model of those rules below, written
// with 64-bit arithmetic and plain division, and from hand-worked spans.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "mapped8_fixture.h"

namespace {

using namespace mapped8_test;

// --- the model ---------------------------------------------------------------------------

enum class Walk { In_8_8, In_16_16 };

struct Model_Edge {
    int64_t x, dx;
    int64_t c[3], dc[3];
    void step() {
        x += dx;
        for (int i = 0; i < 3; ++i) c[i] += dc[i];
    }
};

int64_t coordinate(QK_RGB32 c, int i) { return int64_t(i == 0 ? c.r : i == 1 ? c.g : c.b) * kScale; }

Model_Edge model_edge(const QK_DCI_Point& a, QK_RGB32 ca, const QK_DCI_Point& b, QK_RGB32 cb, int64_t n,
                      int32_t origin_x) {
    Model_Edge e;
    e.x = int64_t(a.x - origin_x) * 65536 + 0x8000;
    e.dx = int64_t(b.x - a.x) * 65536 / n;
    for (int i = 0; i < 3; ++i) {
        e.c[i] = coordinate(ca, i) * 65536 + 0x8000;
        e.dc[i] = (coordinate(cb, i) - coordinate(ca, i)) * 65536 / n;
    }
    return e;
}

int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The expected index of every pixel of one triangle (-1: not covered).
void model_triangle(const Mapped8_Window& w, const QK_DCI_Point (&p)[3], const QK_RGB32 (&c)[3], Walk walk,
                    bool solid, std::vector<int>& out) {
    std::array<int, 3> order = {0, 1, 2};
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return p[a].y < p[b].y; });
    const int lo = order[0], mi = order[1], hi = order[2];
    const int32_t ox = w.setup.origin.x, oy = w.setup.origin.y;
    if (p[hi].y - p[lo].y < 1) return;
    Model_Edge long_edge = model_edge(p[lo], c[lo], p[hi], c[hi], p[hi].y - p[lo].y, ox);

    auto span = [&](const Model_Edge& l, const Model_Edge& r, int32_t y) {
        const int32_t row = y - oy;
        const int64_t xl = l.x >> 16, width = (r.x >> 16) - xl;
        for (int64_t k = 0; k < width; ++k) {
            int64_t v8[3];
            for (int i = 0; i < 3; ++i) {
                if (solid && width <= 2) {
                    v8[i] = k == 0 ? l.c[i] >> 8 : (l.c[i] >> 9) + (r.c[i] >> 9);
                    continue;
                }
                const int64_t il = l.c[i] >> 16, ir = r.c[i] >> 16;
                const int64_t start = il * 65536 + 0x8000, step = (ir - il) * 65536 / width;
                v8[i] = walk == Walk::In_16_16 ? (start + k * step) >> 8 : (start >> 8) + k * floor_div(step, 256);
            }
            const int32_t column = int32_t(xl + k);
            out[size_t(row * w.setup.width + column)] =
                coordinates_index(v8[0], v8[1], v8[2], w.threshold_at(column, row));
        }
    };

    int32_t y = p[lo].y;
    if (p[mi].y > p[lo].y) {
        Model_Edge s = model_edge(p[lo], c[lo], p[mi], c[mi], p[mi].y - p[lo].y, ox);
        const bool short_right = s.dx > long_edge.dx;
        for (; y < p[mi].y; ++y) {
            short_right ? span(long_edge, s, y) : span(s, long_edge, y);
            long_edge.step();
            s.step();
        }
    }
    if (p[hi].y > p[mi].y) {
        Model_Edge s = model_edge(p[mi], c[mi], p[hi], c[hi], p[hi].y - p[mi].y, ox);
        const bool short_right = s.x >= long_edge.x;
        for (; y < p[hi].y; ++y) {
            short_right ? span(long_edge, s, y) : span(s, long_edge, y);
            long_edge.step();
            s.step();
        }
    }
}

std::vector<int> model_strip(const Mapped8_Window& w, const std::vector<QK_DCI_Point>& points,
                             const std::vector<QK_RGB32>& colors, Walk walk, bool solid) {
    std::vector<int> out(size_t(w.setup.width * w.setup.height), -1);
    for (size_t t = 0; t + 2 < points.size(); ++t) {
        const QK_DCI_Point p[3] = {points[t], points[t + 1], points[t + 2]};
        const QK_RGB32 c[3] = {colors[t], colors[t + 1], colors[t + 2]};
        model_triangle(w, p, c, walk, solid, out);
    }
    return out;
}

std::vector<int> drawn(const Mapped8_Window& w) {
    std::vector<int> out;
    for (int32_t y = 0; y < w.setup.height; ++y)
        for (int32_t x = 0; x < w.setup.width; ++x) out.push_back(w.pixel(x, y) == kUntouched ? -1 : w.pixel(x, y));
    return out;
}

// Pattern 0 read inverted has no background bit: every pixel is the
// primitive's, but through the patterned path.
void patterned_everywhere(Mapped8_Window& w) {
    w.face().face_pattern = 0;
    w.mode().pattern_flags = QK_PATTERN_INVERT;
}

const std::vector<QK_DCI_Point> kStrip = {{3, 2, 40}, {20, 5, 10}, {6, 14, 70}, {21, 13, 0}, {1, 9, 20}};
const std::vector<QK_RGB32> kStripColors = {rgb(255, 0, 30), rgb(10, 240, 90), rgb(60, 70, 250),
                                            rgb(250, 250, 0), rgb(0, 130, 200)};

TEST(Mapped8Gouraud, EveryPixelFollowsTheEdgeSpanAndDitherRulesOfItsEngine) {
    struct Case {
        const char* name;
        int32_t depth;
        bool solid;
        Walk walk;
    };
    const Case cases[] = {
        {"without depth, solid", 0, true, Walk::In_8_8},
        {"without depth, patterned", 0, false, Walk::In_8_8},
        {"with depth, solid", 16, true, Walk::In_16_16},
        {"with depth, patterned", 16, false, Walk::In_16_16},
    };
    for (const Case& c : cases)
        for (QK_Int_Point origin : {QK_Int_Point{0, 0}, QK_Int_Point{-3, 7}}) {
            SCOPED_TRACE(testing::Message() << c.name << ", origin " << origin.x << "," << origin.y);
            Mapped8_Window w({.width = 24, .height = 16, .depth_bits = c.depth, .origin = origin});
            if (!c.solid) patterned_everywhere(w);
            std::vector<QK_DCI_Point> points = kStrip;
            for (QK_DCI_Point& q : points) q.x += origin.x, q.y += origin.y;
            w.gouraud(points, kStripColors);
            const std::vector<int> expected = model_strip(w, points, kStripColors, c.walk, c.solid);
            EXPECT_EQ(drawn(w), expected);
        }
}

// One row from a vertex of color `left` to a vertex of color `right` exactly:
// (0,0) and (width,0) below a third vertex (0,1), so the span's edges are the
// vertices' own values.
std::vector<QK_DCI_Point> one_row(int32_t width) { return {{0, 0, 0}, {width, 0, 0}, {0, 1, 0}}; }

TEST(Mapped8Gouraud, TheEngineWithoutDepthDriftsByTheLowBitsItDropsFromTheSpanStep) {
    // Red 238 to 180 over 12 pixels: coordinates 1190 and 900 (8.8), step
    // (-290 << 16) / 12 = -1583786. Pixel 3 in 16.16: (78020608 - 3 x 1583786)
    // >> 8 = 286208; in 8.8: 304768 + 3 x (-6187) = 286207. With the
    // threshold 41472 of row 0, address 3 the sums are 327680 (level 5) and
    // 327679 (level 4).
    ASSERT_EQ(threshold(0, 3), 41472);
    const std::vector<QK_RGB32> colors = {rgb(238, 0, 0), rgb(180, 0, 0), rgb(0, 0, 0)};
    Mapped8_Window plain({.width = 16, .height = 4});
    Mapped8_Window depth({.width = 16, .height = 4, .depth_bits = 16});
    plain.gouraud(one_row(12), colors);
    depth.gouraud(one_row(12), colors);
    EXPECT_EQ(plain.pixel(3, 0), cube_at(4, 0, 0));
    EXPECT_EQ(depth.pixel(3, 0), cube_at(5, 0, 0));
}

TEST(Mapped8Gouraud, ATwoPixelSolidSpanTakesItsSecondPixelFromTheEdgeValues) {
    // Red 102 at (0,0) and (0,2), 255 at (3,0): row 1 spans columns 0 and 1.
    // Left edge 510 << 16 | 0x8000 = 33456128, right edge 83591168 - 25067520
    // = 58523648 (integer part 893). Second pixel from the edges: 65344 +
    // 114304 = 179648; re-derived: 130688 + (383 << 15 >> 8) = 179712. With
    // the threshold 16896 of row 1, address 1: 196544 (level 2) against
    // 196608 (level 3).
    ASSERT_EQ(threshold(1, 1), 16896);
    const std::vector<QK_DCI_Point> points = {{0, 0, 0}, {3, 0, 0}, {0, 2, 0}};
    const std::vector<QK_RGB32> colors = {rgb(102, 0, 0), rgb(255, 0, 0), rgb(102, 0, 0)};
    for (int32_t depth : {0, 16}) {
        SCOPED_TRACE(depth);
        Mapped8_Window solid({.depth_bits = depth});
        Mapped8_Window patterned({.depth_bits = depth});
        patterned_everywhere(patterned);
        solid.gouraud(points, colors);
        patterned.gouraud(points, colors);
        EXPECT_EQ(solid.pixel(1, 1), cube_at(2, 0, 0));
        EXPECT_EQ(patterned.pixel(1, 1), cube_at(3, 0, 0));
    }
}

// --- near-flat triangles -------------------------------------------------------------------------

TEST(Mapped8Gouraud, NearFlatTrianglesCompareTheFirstColorWithTheOthersInBothEngines) {
    const QK_RGB32 base = rgb(130, 40, 201);
    auto shifted = [](QK_RGB32 c, int dr, int dg, int db, int da = 0) {
        return rgb(uint8_t(c.r + dr), uint8_t(c.g + dg), uint8_t(c.b + db), uint8_t(c.a + da));
    };
    struct Case {
        const char* name;
        QK_RGB32 c1, c2;
        bool near_flat;
    };
    const Case cases[] = {
        {"equal", base, base, true},
        {"3 apart in each channel", shifted(base, 3, -3, 3), shifted(base, -3, 3, -3), true},
        {"the other two 6 apart, each within 3 of the first", shifted(base, 3, 0, 0), shifted(base, -3, 0, 0), true},
        {"alpha bytes are not compared", shifted(base, 0, 0, 0, -100), shifted(base, 1, 1, 1, -50), true},
        {"4 apart in the second", shifted(base, 0, 4, 0), base, false},
        {"4 apart in the third", base, shifted(base, 0, 0, -4), false},
        // Each color within 3 of the next, but the third 6 from the first.
        {"consecutive colors near, first and third not", shifted(base, 3, 0, 0), shifted(base, 6, 0, 0), false},
    };
    // A large triangle, so that an interpolated one differs from the
    // first color's candidates somewhere.
    const std::vector<QK_DCI_Point> points = {{0, 0, 0}, {23, 1, 0}, {2, 15, 0}};
    for (int32_t depth : {0, 16})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", depth " << depth);
            Mapped8_Window w({.width = 24, .height = 16, .depth_bits = depth});
            const std::vector<QK_RGB32> colors = {base, c.c1, c.c2};
            w.gouraud(points, colors);
            std::vector<int> flat(size_t(24 * 16), -1);
            const std::vector<int> interpolated =
                model_strip(w, points, colors, depth ? Walk::In_16_16 : Walk::In_8_8, true);
            for (size_t i = 0; i < flat.size(); ++i)
                if (interpolated[i] >= 0)
                    flat[i] = candidate_index(base, w.threshold_at(int32_t(i % 24), int32_t(i / 24)));
            if (!c.near_flat) {
                ASSERT_NE(flat, interpolated);
            }
            EXPECT_EQ(drawn(w), c.near_flat ? flat : interpolated);
        }
}

TEST(Mapped8Gouraud, NearFlatTrianglesOfAStripGoOneByOneToTheColorizedEngine) {
    // Triangle 0 near-flat, triangle 1 not: the first is drawn in its first
    // color's candidates, the second interpolated, both in one call.
    const std::vector<QK_DCI_Point> points = {{0, 0, 0}, {23, 0, 0}, {0, 15, 0}, {23, 15, 0}};
    const QK_RGB32 a = rgb(130, 40, 201);
    const std::vector<QK_RGB32> colors = {a, rgb(132, 41, 200), rgb(129, 38, 203), rgb(250, 0, 0)};
    for (int32_t depth : {0, 16}) {
        SCOPED_TRACE(depth);
        Mapped8_Window w({.width = 24, .height = 16, .depth_bits = depth});
        w.gouraud(points, colors);
        std::vector<int> expected = model_strip(w, {points[1], points[2], points[3]},
                                                {colors[1], colors[2], colors[3]},
                                                depth ? Walk::In_16_16 : Walk::In_8_8, true);
        // Triangle 0 covers, on row r, the columns left of 23.5 - r x 23 / 15.
        for (int32_t r = 0; r < 15; ++r) {
            const int32_t end = int32_t((23 * 65536 + 0x8000 + r * ((-23 * 65536) / 15)) >> 16);
            for (int32_t x = 0; x < end; ++x) expected[size_t(r * 24 + x)] = candidate_index(a, w.threshold_at(x, r));
        }
        EXPECT_EQ(drawn(w), expected);
    }
}

}  // namespace
