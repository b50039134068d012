// The clipped-segment walker against the line rule: inside the clip
// rectangle it lights the pixels the rule gives the whole segment, each with
// the number of interpolation steps the rule has taken there, and nothing
// outside. A recording plotter stands in for the buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "line_fixture.h"
#include "lines/clipped/segment_walker.h"

using namespace clipped_lines;
using line_test::Lit;

namespace {

constexpr QK_Int_Rectangle kClip = {100, 300, 50, 250};

// (device column, device row, steps taken before the pixel)
using Pixel = std::tuple<int32_t, int32_t, int32_t>;

// Records every pixel the walker lights, in device coordinates, with the
// count of quantity steps before it: skip() adds the steps passed over,
// every pixel takes one.
struct Recording_Plotter {
    struct Position {
        int32_t column, row;  // buffer
    };
    Buffer_Origin origin;
    std::vector<Pixel> lit;
    int32_t steps = 0;
    bool rows_agree = true;  // the device row handed with a pixel is its own

    Position place(int32_t row, int32_t column) const { return {column, row}; }
    void row_toward(Position& at, int32_t sy) const { at.row += sy; }
    void column_toward(Position& at, int32_t sx) const { at.column += sx; }
    void advance(Position& at, int32_t n) const { at.column += n; }
    Position offset(Position at, int32_t n) const { return {at.column + n, at.row}; }
    void skip(int32_t k) { steps += k; }
    void light(const Position& at, int32_t device_row) {
        rows_agree = rows_agree && device_row == at.row + origin.y;
        lit.emplace_back(at.column + origin.x, at.row + origin.y, steps++);
    }
    void pixel(const Position& at, int32_t device_row, int32_t) { light(at, device_row); }
    void run(Position at, int32_t sx, int32_t length, int32_t device_row, int32_t) {
        for (int32_t i = 0; i < length; ++i, at.column += sx) light(at, device_row);
    }
};

bool inside(const QK_Int_Rectangle& c, int32_t x, int32_t y) {
    return x >= c.xmin && x <= c.xmax && y >= c.ymin && y <= c.ymax;
}

bool is_down_left_y_major(int32_t dx, int32_t dy) { return dx < 0 && dy < 0 && -dx < -dy; }

// The rule's pixels of the whole segment, except that a downward-left
// y-major walk starts from the pixel centre without the rule's correction.
std::vector<Lit> unclipped_pixels(const QK_DCI_Point& a, const QK_DCI_Point& b) {
    const int32_t dx = b.x - a.x, dy = b.y - a.y;
    if (!is_down_left_y_major(dx, dy)) return line_test::rule_pixels(a.x, a.y, b.x, b.y);
    std::vector<Lit> out;
    const int64_t s = int64_t(dx) * 65536 / -dy;
    for (int32_t k = 0; k < -dy; ++k)
        out.push_back({int32_t(line_test::floor_div(int64_t(a.x) * 65536 + 0x8000 + k * s, 65536)), a.y - k, k, 0});
    return out;
}

std::vector<Pixel> expected_inside(const QK_DCI_Point& a, const QK_DCI_Point& b, const QK_Int_Rectangle& clip) {
    std::vector<Pixel> out;
    for (const Lit& p : unclipped_pixels(a, b))
        if (inside(clip, p.column, p.row)) out.emplace_back(p.column, p.row, p.k);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<Pixel> walked(const QK_DCI_Point& a, const QK_DCI_Point& b, const QK_Int_Rectangle& clip,
                          Buffer_Origin origin = {0, 0}) {
    Recording_Plotter p{origin, {}, 0, true};
    Line_Walker w = {};
    const QK_DCI_Point pair[2] = {a, b};
    draw_clipped_segment(p, w, pair, clipped_end_code(a, clip), clipped_end_code(b, clip), clip, origin);
    EXPECT_TRUE(p.rows_agree);
    std::sort(p.lit.begin(), p.lit.end());
    return p.lit;
}

// Segments whose codes reach a walker: not both inside, no side shared.
bool crosses(const QK_DCI_Point& a, const QK_DCI_Point& b, const QK_Int_Rectangle& clip) {
    const int16_t c0 = clipped_end_code(a, clip), c1 = clipped_end_code(b, clip);
    return (c0 | c1) != 0 && (c0 & c1) == 0;
}

TEST(ClippedWalker, LightsTheUnclippedLinesPixelsInsideTheClipForEveryKindAndCode) {
    // Ends near the clip rectangle, so that every pair of codes occurs, and
    // now and then far out in the guard band. Horizontal, vertical and
    // diagonal segments are made on purpose; the rest are mostly steep or
    // shallow.
    line_test::Polyline_Source random(20240611);
    auto coordinate = [&](int32_t lo, int32_t hi) {
        if (random.below(12) == 0) return Guard_Band::low + random.below(Guard_Band::high - Guard_Band::low + 1);
        return lo + random.below(hi - lo + 1);
    };
    int kinds_seen[17] = {};
    for (int trial = 0; trial < 6000; ++trial) {
        QK_DCI_Point a = {coordinate(60, 340), coordinate(10, 290), 0};
        QK_DCI_Point b = {coordinate(60, 340), coordinate(10, 290), 0};
        switch (random.below(5)) {
        case 0: b.y = a.y; break;
        case 1: b.x = a.x; break;
        case 2: {
            const int32_t d = 1 + random.below(250);
            b = {a.x + (random.below(2) ? d : -d), a.y + (random.below(2) ? d : -d), 0};
            break;
        }
        default: break;
        }
        if (!crosses(a, b, kClip)) continue;
        Line_Walker w = {};
        const QK_DCI_Point pair[2] = {a, b};
        ++kinds_seen[int(line_walker_init(&w, pair))];
        SCOPED_TRACE(testing::Message() << "(" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")");
        ASSERT_EQ(walked(a, b, kClip), expected_inside(a, b, kClip));
    }
    for (int kind = 1; kind <= 16; ++kind) EXPECT_GT(kinds_seen[kind], 20) << "kind " << kind;
}

TEST(ClippedWalker, ClipRectanglesOfOneRowOrColumnAndBuffersAwayFromTheOrigin) {
    // Degenerate rectangles leave one pixel per segment at most per row or
    // column; the buffer origin moves only the addressing.
    const QK_Int_Rectangle thin[] = {{150, 150, 50, 250}, {100, 300, 120, 120}, {150, 150, 120, 120}};
    line_test::Polyline_Source random(7);
    for (const QK_Int_Rectangle& clip : thin)
        for (int trial = 0; trial < 1500; ++trial) {
            const QK_DCI_Point a = {90 + random.below(130), 40 + random.below(170), 0};
            const QK_DCI_Point b = {90 + random.below(130), 40 + random.below(170), 0};
            if (!crosses(a, b, clip)) continue;
            SCOPED_TRACE(testing::Message() << "(" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")");
            ASSERT_EQ(walked(a, b, clip, {-37, 1003}), expected_inside(a, b, clip));
        }
}

// The worked pieces, clip rectangle left 100, right 300, bottom 50, top 250.
TEST(ClippedWalker, WorkedPieces) {
    struct Case {
        const char* name;
        QK_DCI_Point a, b;
        std::size_t count;
        Pixel first, last;  // in walking order
    };
    const Case cases[] = {
        {"rightward up, shallow, entering left", {90, 100, 0}, {190, 130, 0}, 90, {100, 103, 10}, {189, 130, 99}},
        {"rightward up, diagonal", {97, 100, 0}, {110, 113, 0}, 10, {100, 103, 3}, {109, 112, 12}},
        {"rightward up, steep", {95, 60, 0}, {105, 100, 0}, 22, {100, 78, 18}, {105, 99, 39}},
        {"rightward, crossing both sides", {90, 120, 0}, {320, 120, 0}, 201, {100, 120, 10}, {300, 120, 210}},
        {"downward, crossing top and bottom", {150, 270, 0}, {150, 30, 0}, 201, {150, 250, 20}, {150, 50, 220}},
        {"leftward down, shallow, top to left", {200, 300, 0}, {90, 240, 0}, 10, {109, 250, 91}, {100, 245, 100}},
        {"leftward down, steep, meeting the left edge above top", {105, 300, 0}, {50, 200, 0}, 0, {}, {}},
        {"shallow piece of one row", {95, 200, 0}, {1000, 201, 0}, 201, {100, 200, 5}, {300, 200, 205}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recording_Plotter p{{0, 0}, {}, 0, true};
        Line_Walker w = {};
        const QK_DCI_Point pair[2] = {c.a, c.b};
        draw_clipped_segment(p, w, pair, clipped_end_code(c.a, kClip), clipped_end_code(c.b, kClip), kClip, {0, 0});
        ASSERT_EQ(p.lit.size(), c.count);
        if (c.count == 0) continue;
        EXPECT_EQ(p.lit.front(), c.first);
        EXPECT_EQ(p.lit.back(), c.last);
    }
    // The shallow one: row 103 holds the part of the unclipped run there that
    // lies inside, columns 100 and 101.
    const std::vector<Pixel> row_103 = [] {
        std::vector<Pixel> out;
        for (const Pixel& p : walked({90, 100, 0}, {190, 130, 0}, kClip))
            if (std::get<1>(p) == 103) out.push_back(p);
        return out;
    }();
    EXPECT_EQ(row_103, (std::vector<Pixel>{{100, 103, 10}, {101, 103, 11}}));
}

TEST(ClippedWalker, DownwardLeftSteepPiecesStartFromThePixelCentre) {
    // (250, 300) to (240, 200): the rule takes the remainder of the slope's
    // division, (10 << 16) % 100 = 60, off its start; the walker starts at
    // the pixel centre, so on the rows where that moves the rule's x below a
    // column boundary it lies one column right of the rule.
    const QK_DCI_Point a = {250, 300, 0}, b = {240, 200, 0};
    const std::vector<Pixel> got = walked(a, b, kClip);
    const std::vector<Lit> rule = line_test::rule_pixels(a.x, a.y, b.x, b.y);
    int differing = 0;
    for (const Pixel& p : got) {
        const Lit& r = rule[std::size_t(std::get<2>(p))];
        ASSERT_EQ(r.row, std::get<1>(p));
        const int32_t shift = std::get<0>(p) - r.column;
        EXPECT_TRUE(shift == 0 || shift == 1);
        differing += shift;
    }
    EXPECT_GT(differing, 0);
    EXPECT_EQ(got, expected_inside(a, b, kClip));
}

TEST(ClippedWalker, InterceptRowsOfTheEdges) {
    // Rows where the walked line meets x = 100 and x = 300 (the line taken
    // beyond its ends), held to the clip's rows on the side it comes from.
    struct Case {
        QK_DCI_Point a, b;
        Line_Kind kind;
        int32_t left_row, right_row;
    };
    const Case cases[] = {
        // s = (100 << 16) / 30 = 218453: (10 << 16) + 109227 over s is 3.
        {{90, 100, 0}, {190, 130, 0}, Line_Kind::Up_Right_X_Major, 103, 163},
        {{97, 100, 0}, {110, 113, 0}, Line_Kind::Up_Right_Diagonal, 103, 250},
        // s = 16384: ((5 << 16) - 0x8001) / s = 17, so 60 + 1 + 17.
        {{95, 60, 0}, {105, 100, 0}, Line_Kind::Up_Right_Y_Major, 78, 250},
        // s = -251221: 5 rows down to x = 300 (clamped to top), 57 to x = 100.
        {{320, 300, 0}, {90, 240, 0}, Line_Kind::Down_Left_X_Major, 243, 250},
        // s = -32768: x reaches 300 at k = 40, row 160.
        {{320, 120, 0}, {280, 200, 0}, Line_Kind::Up_Left_Y_Major, 250, 160},
        // s = 7281: x reaches 100 at k = 86, row 154.
        {{90, 240, 0}, {110, 60, 0}, Line_Kind::Down_Right_Y_Major, 154, 50},
    };
    for (const Case& c : cases) {
        Line_Walker w = {};
        const QK_DCI_Point pair[2] = {c.a, c.b};
        ASSERT_EQ(line_walker_init(&w, pair), c.kind);
        EXPECT_EQ(line_walker_row_at_left_edge(w, kClip), c.left_row) << int(c.kind);
        EXPECT_EQ(line_walker_row_at_right_edge(w, kClip), c.right_row) << int(c.kind);
    }
}

TEST(ClippedWalker, KindsAndSteps) {
    struct Case {
        QK_DCI_Point a, b;
        Line_Kind kind;
        int32_t step;
    };
    const Case cases[] = {
        {{5, 5, 0}, {5, 5, 0}, Line_Kind::Point, 0},
        {{5, 5, 0}, {1, 5, 0}, Line_Kind::Left, 0},
        {{5, 5, 0}, {9, 5, 0}, Line_Kind::Right, 0},
        {{5, 5, 0}, {5, 1, 0}, Line_Kind::Down, 0},
        {{5, 5, 0}, {5, 9, 0}, Line_Kind::Up, 0},
        {{9, 9, 0}, {0, 5, 0}, Line_Kind::Down_Left_X_Major, -(9 << 14)},
        {{9, 9, 0}, {5, 5, 0}, Line_Kind::Down_Left_Diagonal, -(4 << 14)},
        {{9, 9, 0}, {6, 1, 0}, Line_Kind::Down_Left_Y_Major, -(3 << 13)},
        {{0, 9, 0}, {7, 6, 0}, Line_Kind::Down_Right_X_Major, (7 << 16) / 3},
        {{0, 9, 0}, {2, 7, 0}, Line_Kind::Down_Right_Diagonal, 1 << 16},
        {{0, 9, 0}, {1, 0, 0}, Line_Kind::Down_Right_Y_Major, (1 << 16) / 9},
        {{9, 0, 0}, {0, 1, 0}, Line_Kind::Up_Left_X_Major, -(9 << 16)},
        {{9, 0, 0}, {8, 1, 0}, Line_Kind::Up_Left_Diagonal, -(1 << 16)},
        {{9, 0, 0}, {2, 10, 0}, Line_Kind::Up_Left_Y_Major, -(7 << 16) / 10},
        {{0, 0, 0}, {9, 2, 0}, Line_Kind::Up_Right_X_Major, 9 << 15},
        {{0, 0, 0}, {8, 8, 0}, Line_Kind::Up_Right_Diagonal, 1 << 16},
        {{0, 0, 0}, {3, 7, 0}, Line_Kind::Up_Right_Y_Major, (3 << 16) / 7},
    };
    for (const Case& c : cases) {
        Line_Walker w = {};
        const QK_DCI_Point pair[2] = {c.a, c.b};
        EXPECT_EQ(line_walker_init(&w, pair), c.kind);
        if (int(c.kind) >= 5) {
            EXPECT_EQ(w.step, c.step) << int(c.kind);
            EXPECT_EQ(w.n, std::abs(c.b.y - c.a.y));
        }
    }
}

}  // namespace
