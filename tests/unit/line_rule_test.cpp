// The line rule every DCI polyline selects its pixels by, seen through the
// 32-bit records 33 (colorized) and 38 (gouraud) of an established renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "line_fixture.h"

using namespace line_test;

namespace {

using Pixel_Set = std::set<std::pair<int32_t, int32_t>>;

constexpr QK_RGB32 kSegment = rgba(10, 20, 30, 40);
constexpr QK_RGB32 kEnd = rgba(90, 80, 70, 60);

// A window whose origin is not zero, so that every test also sees the
// origin subtracted.
Line_Setup rule_setup() {
    Line_Setup s;
    s.width = 64;
    s.height = 64;
    s.origin = {7, -3};
    return s;
}

// Draws start -> end, then a zero-length segment at the end: the segment's
// pixels take kSegment, and the end pixel (lit only as the last point)
// takes kEnd.
Pixel_Set segment_pixels(Line_Window& lw, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool* end_lit_once) {
    lw.clear();
    lw.colorized({lw.at(x0, y0), lw.at(x1, y1), lw.at(x1, y1)}, {kSegment, kEnd}, false);
    Pixel_Set lit;
    for (auto [x, y] : lw.changed())
        if (lw.value(x, y) == word(kSegment)) lit.insert({x - x0, y - y0});
    *end_lit_once = lw.value(x1, y1) == word(kEnd);
    return lit;
}

TEST(LineRule, HandWorkedSegmentsLightTheirPixels) {
    struct Case {
        int32_t dx, dy;
        std::vector<std::pair<int32_t, int32_t>> pixels;  // relative to the start
    };
    const Case cases[] = {
        {3, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {-3, 0, {{0, 0}, {-1, 0}, {-2, 0}}},
        {0, 3, {{0, 0}, {0, 1}, {0, 2}}},
        {0, -2, {{0, 0}, {0, -1}}},
        {-3, 3, {{0, 0}, {-1, 1}, {-2, 2}}},
        // x-major ties go to the row of larger device y, in all four directions
        {2, 1, {{0, 0}, {1, 1}}},
        {2, -1, {{0, 0}, {1, 0}}},
        {-2, 1, {{0, 0}, {-1, 1}}},
        {-2, -1, {{0, 0}, {-1, 0}}},
        {6, 3, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}}},
        {3, 2, {{0, 0}, {1, 1}, {2, 1}}},  // the final run is empty
        {5, -3, {{0, 0}, {1, -1}, {2, -1}, {3, -2}, {4, -2}}},
        // y-major
        {1, 2, {{0, 0}, {1, 1}}},
        {-1, 2, {{0, 0}, {0, 1}}},
        {3, 5, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {-3, -5, {{0, 0}, {-1, -1}, {-1, -2}, {-2, -3}, {-2, -4}}},
        // down and left: corrected by the remainder the slope dropped (the
        // fourth pixel would be (0, -3) without it)
        {-1, -6, {{0, 0}, {0, -1}, {0, -2}, {-1, -3}, {-1, -4}, {-1, -5}}},
    };
    Line_Window lw(rule_setup());
    const int32_t x0 = 30, y0 = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to (" << c.dx << ", " << c.dy << ")");
        bool end_once = false;
        const Pixel_Set lit = segment_pixels(lw, x0, y0, x0 + c.dx, y0 + c.dy, &end_once);
        EXPECT_EQ(lit, Pixel_Set(c.pixels.begin(), c.pixels.end()));
        EXPECT_TRUE(end_once);
        // The tests' reference model agrees with the same hand-worked cases.
        Pixel_Set model;
        for (const Lit& p : rule_pixels(0, 0, c.dx, c.dy)) model.insert({p.column, p.row});
        EXPECT_EQ(model, lit);
    }
}

// Properties that hold for every segment, checked over all directions and
// lengths up to 24: max(|dx|, |dy|) distinct pixels, the start lit, the end
// not, nothing outside the bounding box; one pixel per row where |dy|
// dominates, one row per column otherwise; and, where the slope is exact,
// the pixel nearest the ideal line with exact halves going up (x-major) or
// right (y-major).
TEST(LineRule, EverySegmentKeepsTheRuleProperties) {
    Line_Window lw(rule_setup());
    const int32_t x0 = 30, y0 = 30;
    for (int32_t dx = -24; dx <= 24; ++dx)
        for (int32_t dy = -24; dy <= 24; ++dy) {
            if (dx == 0 && dy == 0) continue;
            SCOPED_TRACE(testing::Message() << "to (" << dx << ", " << dy << ")");
            bool end_once = false;
            const Pixel_Set lit = segment_pixels(lw, x0, y0, x0 + dx, y0 + dy, &end_once);
            const int32_t n = std::max(absolute(dx), absolute(dy));
            ASSERT_EQ(int32_t(lit.size()), n);
            EXPECT_TRUE(lit.count({0, 0}));
            EXPECT_TRUE(end_once);
            std::set<int32_t> rows, columns;
            for (auto [x, y] : lit) {
                EXPECT_TRUE(std::min(0, dx) <= x && x <= std::max(0, dx)) << x << "," << y;
                EXPECT_TRUE(std::min(0, dy) <= y && y <= std::max(0, dy)) << x << "," << y;
                rows.insert(y);
                columns.insert(x);
            }
            if (absolute(dy) >= absolute(dx)) EXPECT_EQ(int32_t(rows.size()), n);
            else EXPECT_EQ(int32_t(columns.size()), n);

            const bool exact = (int64_t(dx) * 65536) % absolute(dy == 0 ? 1 : dy) == 0;
            if (!exact || dy == 0 || dx == 0 || absolute(dx) == absolute(dy)) continue;
            for (auto [x, y] : lit) {
                if (absolute(dx) > absolute(dy)) {
                    // The row nearest x * dy / dx, a half rounding towards +y:
                    // floor((2 x dy + dx) / (2 dx)), the fraction kept positive.
                    const int64_t num = 2 * int64_t(x) * dy + dx, den = 2 * int64_t(dx);
                    const int64_t expected_row = den > 0 ? floor_div(num, den) : floor_div(-num, -den);
                    EXPECT_EQ(y, expected_row) << "column " << x;
                } else {
                    // The column nearest |y| * dx / |dy|, a half rounding right.
                    const int64_t den = 2 * int64_t(absolute(dy));
                    const int64_t expected_column = floor_div(2 * int64_t(absolute(y)) * dx + absolute(dy), den);
                    EXPECT_EQ(x, expected_column) << "row " << y;
                }
            }
        }
}

// Walking order and the step count: a gouraud segment whose red runs from 0
// to n steps by exactly 1 per pixel, so each pixel's red is its index along
// the segment. The reference model gives pixel, row and index.
TEST(LineRule, PixelsAreVisitedInTheRulesOrder) {
    Line_Window lw(rule_setup());
    const int32_t x0 = 30, y0 = 30;
    for (int32_t dx = -20; dx <= 20; ++dx)
        for (int32_t dy = -20; dy <= 20; ++dy) {
            const int32_t n = std::max(absolute(dx), absolute(dy));
            if (n == 0) continue;
            SCOPED_TRACE(testing::Message() << "to (" << dx << ", " << dy << ")");
            lw.clear();
            // Green far apart keeps every segment off the near-flat path.
            const QK_RGB32 from = rgba(0, 0, 0, 9), to = rgba(uint8_t(n), 200, 0, 9);
            lw.gouraud({lw.at(x0, y0), lw.at(x0 + dx, y0 + dy)}, {from, to});
            const std::vector<Lit> model = rule_pixels(x0, y0, x0 + dx, y0 + dy);
            ASSERT_EQ(int32_t(model.size()), n);
            for (const Lit& p : model) {
                const QK_RGB32 got = lw.pixel32(p.column, p.row);
                EXPECT_EQ(got.r, p.k) << p.column << "," << p.row;
                EXPECT_EQ(got.a, 255);
            }
            EXPECT_EQ(int32_t(lw.changed().size()), n + 1);  // and the end point
        }
}

TEST(LineRule, YMajorDownLeftLightsItsReverseSegment) {
    Line_Window lw(rule_setup());
    const int32_t x0 = 40, y0 = 50;
    for (const auto& [dx, dy] : std::vector<std::pair<int32_t, int32_t>>{{-1, -6}, {-3, -7}, {-5, -9}, {-2, -15}}) {
        SCOPED_TRACE(testing::Message() << "to (" << dx << ", " << dy << ")");
        bool end_once = false;
        Pixel_Set forward = segment_pixels(lw, x0, y0, x0 + dx, y0 + dy, &end_once);
        Pixel_Set backward;
        for (auto [x, y] : segment_pixels(lw, x0 + dx, y0 + dy, x0, y0, &end_once))
            backward.insert({x + dx, y + dy});
        // Apart from the ends, which each direction treats differently.
        forward.erase({0, 0});
        backward.erase({dx, dy});
        EXPECT_EQ(forward, backward);
    }
}

// Short runs are stored by a straight sequence, long ones by a fill: both
// light exactly their pixels, in either direction.
TEST(LineRule, RunsOfEveryLengthLightExactlyTheirPixels) {
    Line_Setup wide = rule_setup();
    wide.width = 100;
    Line_Window lw(wide);
    for (int32_t length : {1, 2, 15, 16, 17, 40}) {
        for (int32_t direction : {1, -1}) {
            SCOPED_TRACE(testing::Message() << "length " << length << " direction " << direction);
            const int32_t x0 = direction > 0 ? 5 : 94, y0 = 12;
            bool end_once = false;
            const Pixel_Set lit = segment_pixels(lw, x0, y0, x0 + direction * length, y0, &end_once);
            Pixel_Set expected;
            for (int32_t k = 0; k < length; ++k) expected.insert({direction * k, 0});
            EXPECT_EQ(lit, expected);
            EXPECT_EQ(int32_t(lw.changed().size()), length + 1);
            // An x-major run of the same length, one row up from its start.
            const Pixel_Set xmajor = segment_pixels(lw, x0, y0, x0 + direction * 2 * length, y0 + 1, &end_once);
            EXPECT_EQ(int32_t(xmajor.size()), 2 * length);
        }
    }
    EXPECT_TRUE(qk::image_guards_intact());
}

// --- how a polyline is made of its segments ---------------------------------------------

TEST(LineRule, ColorizedPolylineColorsSegmentsAndTheLastPoint) {
    Line_Window lw(rule_setup());
    const QK_RGB32 c0 = rgba(1, 2, 3, 4), c1 = rgba(5, 6, 7, 8), c2 = rgba(9, 10, 11, 0);
    const std::vector<QK_DCI_Point> points = {lw.at(2, 2), lw.at(6, 2), lw.at(6, 5), lw.at(3, 8)};

    // One color per segment; the last point takes the last segment's.
    lw.colorized(points, {c0, c1, c2}, false);
    EXPECT_EQ(lw.value(2, 2), word(c0));
    EXPECT_EQ(lw.value(5, 2), word(c0));
    EXPECT_EQ(lw.value(6, 2), word(c1));  // the joint: start of the later segment
    EXPECT_EQ(lw.value(6, 4), word(c1));
    EXPECT_EQ(lw.value(6, 5), word(c2));
    EXPECT_EQ(lw.value(3, 8), word(c2));
    EXPECT_EQ(lw.changed().size(), 4u + 3u + 3u + 1u);

    // Single: colors[0] everywhere; only it need exist.
    lw.clear();
    const QK_RGB32 only[1] = {c1};
    lw.call<A_DCI_COLORIZED_POLYLINE>(4, points.data(), only, true);
    for (auto [x, y] : lw.changed()) EXPECT_EQ(lw.value(x, y), word(c1)) << x << "," << y;
    EXPECT_EQ(lw.changed().size(), 11u);
}

TEST(LineRule, ZeroLengthSegmentsUseUpTheirColor) {
    Line_Window lw(rule_setup());
    const QK_RGB32 c0 = rgba(1, 2, 3, 4), c1 = rgba(5, 6, 7, 8);
    // A, A, B: the first segment lights nothing, the second lights from A.
    lw.colorized({lw.at(4, 4), lw.at(4, 4), lw.at(8, 4)}, {c0, c1}, false);
    EXPECT_EQ(lw.changed().size(), 5u);
    for (auto [x, y] : lw.changed()) EXPECT_EQ(lw.value(x, y), word(c1));

    // Two equal points: the last point alone.
    lw.clear();
    lw.colorized({lw.at(9, 9), lw.at(9, 9)}, {c0}, false);
    ASSERT_EQ(lw.changed().size(), 1u);
    EXPECT_EQ(lw.value(9, 9), word(c0));

    // A closed polyline stores its first pixel again with the last color.
    lw.clear();
    lw.colorized({lw.at(2, 2), lw.at(6, 2), lw.at(2, 2)}, {c0, c1}, false);
    EXPECT_EQ(lw.value(2, 2), word(c1));
    EXPECT_EQ(lw.value(3, 2), word(c1));  // the way back overdraws the way there
}

}  // namespace
