// What the opaque paths of a 32-bit strip write. Every expected picture and
// value below is worked out by hand from the edge and span rules (16.16
// edges started half a pixel in, columns from the left edge's integer part up
// to the right edge's, rows from the lowest vertex up to the highest). Which
// pixels a strip covers is shared with the 8-bit buffer
// (strip_coverage_test.cpp).
#include <gtest/gtest.h>

#include <vector>

#include "strip_fixture.h"

namespace {

using namespace strip_test;

constexpr QK_RGB32 kRed = rgba(200, 0, 0, 255);

TEST(StripCoverage, FewerThanThreePointsDrawNothing) {
    const QK_DCI_Point points[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    const QK_RGB32 colors[3] = {kRed, kRed, kRed};
    for (int count : {2, 1, 0, -1, -5}) {
        SCOPED_TRACE(count);
        Strip_Window w({.depth_bits = 16});
        w.colorized(count, points, colors, true);
        w.gouraud(count, points, colors);
        w.flat(count, points);
        EXPECT_EQ(w.coverage(), Picture(8, "........"));
        EXPECT_EQ(w.depth_coverage(), Picture(8, "........"));
        EXPECT_TRUE(qk::call_log().empty());
    }
}

TEST(StripColorized, EachTriangleTakesItsColorUnlessOneColorServesAll) {
    // Two triangles that tile the 4 x 4 square between them.
    const QK_DCI_Point square[4] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}};
    const QK_RGB32 a = rgba(10, 20, 30, 40), b = rgba(50, 60, 70, 80);
    const QK_RGB32 colors[2] = {a, b};
    const std::vector<std::pair<char, QK_RGB32>> legend = {{'a', a}, {'b', b}};
    {
        Strip_Window w({});
        w.colorized(4, square, colors, false);
        EXPECT_EQ(w.picture(legend),
                  (Picture{"........", "........", "........", "........", "abbb....", "aabb....", "aaab....",
                           "aaaa...."}));
    }
    {
        Strip_Window w({});
        w.colorized(4, square, colors, true);
        EXPECT_EQ(w.picture(legend),
                  (Picture{"........", "........", "........", "........", "aaaa....", "aaaa....", "aaaa....",
                           "aaaa...."}));
    }
}

TEST(StripColorized, FlatStripsTakeTheDrawingColorWithItsAlphaByte) {
    const QK_DCI_Point points[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    for (int32_t depth : {0, 16}) {
        SCOPED_TRACE(depth);
        Strip_Window w({.depth_bits = depth});
        w.color().color = rgba(1, 2, 3, 9);
        w.flat(3, points);
        EXPECT_RGBA(w.pixel(0, 0), rgba(1, 2, 3, 9));
        EXPECT_RGBA(w.pixel(0, 3), rgba(1, 2, 3, 9));
        EXPECT_RGBA(w.pixel(1, 3), kUntouched);
    }
}

// The gouraud triangle (0,0) red 0, (4,0) red 102, (2,4) red 101: the long
// edge carries red from 0.5 by 25.25 per row, the short one from 102.5 by
// -0.25. Row 2 is a span of width 2 between red 51.0 and 102.0, row 3 one of
// width 1 at red 76.25.
const QK_DCI_Point kGouraudTriangle[3] = {{0, 0, 0}, {4, 0, 0}, {2, 4, 0}};
const QK_RGB32 kGouraudColors[3] = {rgba(0, 0, 0, 9), rgba(102, 0, 0, 9), rgba(101, 0, 0, 9)};
constexpr int kNone = -1;
// Red per pixel, rows 0 to 3, columns 0 to 3.
const int kGouraudRed[4][4] = {{0, 26, 51, 77}, {kNone, 25, 51, 76}, {kNone, 51, 76, kNone}, {kNone, kNone, 76, kNone}};

void expect_gouraud_red(const Strip_Window& w, int second_of_width_two) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
            int red = kGouraudRed[row][column];
            if (row == 2 && column == 2) red = second_of_width_two;
            if (red == kNone) EXPECT_RGBA(w.pixel(column, row), kUntouched);
            else EXPECT_RGBA(w.pixel(column, row), rgba(uint8_t(red), 0, 0, 255));
        }
}

TEST(StripGouraud, ChannelsAreInterpolatedWithTheWidthOneAndTwoForms) {
    for (int32_t depth : {0, 16}) {
        SCOPED_TRACE(depth);
        Strip_Window w({.depth_bits = depth});
        w.gouraud(3, kGouraudTriangle, kGouraudColors);
        // Width 2 takes the mean of the edges, (51.0 + 102.0) / 2 = 76.5.
        expect_gouraud_red(w, 76);
    }
}

TEST(StripGouraud, PatternedSpansRederiveEvenAtWidthTwo) {
    Strip_Window w({});
    w.face().face_pattern = 2;  // vertical lines: odd columns of the primitive's color
    w.mode().pattern_flags = QK_PATTERN_FILL_BACKGROUND;
    w.color().pattern_background = rgba(0, 0, 0, 255);
    w.gouraud(3, kGouraudTriangle, kGouraudColors);
    // 51.5 + (51 << 15) / 65536 = 77.0 at the second pixel of row 2.
    EXPECT_RGBA(w.pixel(2, 2), rgba(0, 0, 0, 255));  // even column: background
    EXPECT_RGBA(w.pixel(1, 2), rgba(51, 0, 0, 255));
    EXPECT_RGBA(w.pixel(1, 0), rgba(26, 0, 0, 255));
    EXPECT_RGBA(w.pixel(3, 0), rgba(77, 0, 0, 255));
    // Shift the pattern by one column to see the pixel itself.
    Strip_Window v({});
    v.face().face_pattern = 2;
    v.mode().pattern_origin_x = 1;
    v.gouraud(3, kGouraudTriangle, kGouraudColors);
    EXPECT_RGBA(v.pixel(2, 2), rgba(77, 0, 0, 255));
    EXPECT_RGBA(v.pixel(1, 2), kUntouched);
}

struct Near_Flat_Case {
    const char* name;
    QK_RGB32 c0, c1, c2;
    bool shortcut_without_depth;
    bool shortcut_with_depth;
};

TEST(StripGouraud, NearFlatTrianglesAreDrawnInTheirFirstColor) {
    // The shortcut shows as the first color written verbatim (alpha 9); an
    // interpolated pixel is opaque.
    const Near_Flat_Case cases[] = {
        {"all equal", rgba(50, 60, 70, 9), rgba(50, 60, 70, 200), rgba(50, 60, 70, 0), true, true},
        {"each channel within 3", rgba(10, 10, 10, 9), rgba(13, 7, 10, 9), rgba(10, 10, 7, 9), true, true},
        {"first and third 6 apart", rgba(10, 10, 10, 9), rgba(13, 10, 10, 9), rgba(16, 10, 10, 9), false, true},
        {"second and third 6 apart", rgba(10, 10, 10, 9), rgba(13, 10, 10, 9), rgba(7, 10, 10, 9), true, false},
        {"one channel 4 apart", rgba(10, 10, 10, 9), rgba(10, 10, 14, 9), rgba(10, 10, 10, 9), false, false},
    };
    const QK_DCI_Point points[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    for (const Near_Flat_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QK_RGB32 colors[3] = {c.c0, c.c1, c.c2};
        for (int32_t depth : {0, 16}) {
            SCOPED_TRACE(depth);
            Strip_Window w({.depth_bits = depth});
            w.gouraud(3, points, colors);
            const bool shortcut = depth ? c.shortcut_with_depth : c.shortcut_without_depth;
            EXPECT_EQ(w.pixel(0, 0).a, shortcut ? 9 : 255);
            if (shortcut) {
                EXPECT_RGBA(w.pixel(2, 1), c.c0);
            }
        }
    }
}

TEST(StripGouraud, NearFlatTrianglesDrawWhatTheOneColorStripDrawsUnderEveryFacePath) {
    // A strip whose triangles 0 and 4 are near-flat (their three colors
    // within 3 of each other, under either pairing) and 1 to 3 are not (each
    // holds the far color of point 3): drawn in one gouraud call, it must
    // leave the buffers as the one-color strips of the near-flat triangles'
    // first colors and the gouraud strip of the others do, in strip order.
    const QK_DCI_Point points[7] = {{0, 0, 900}, {7, 1, 300}, {1, 3, 700}, {7, 4, 100},
                                    {0, 6, 500}, {6, 7, 200}, {1, 7, 800}};
    const QK_RGB32 colors[7] = {rgba(40, 50, 60, 9),  rgba(42, 48, 61, 9), rgba(41, 51, 58, 9), rgba(200, 10, 90, 9),
                                rgba(90, 20, 30, 9), rgba(92, 22, 28, 9), rgba(89, 21, 31, 9)};
    struct Face_Case {
        const char* name;
        Face_Pattern_Id pattern;
        uint32_t flags;
    };
    const Face_Case faces[] = {
        {"solid", 64, 0},
        {"pattern", 2, 0},
        {"pattern with background", 2, QK_PATTERN_FILL_BACKGROUND},
        {"inverted solid with background", 64, QK_PATTERN_INVERT | QK_PATTERN_FILL_BACKGROUND},
    };
    for (const Face_Case& f : faces) {
        SCOPED_TRACE(f.name);
        for (int32_t depth : {0, 16}) {
            SCOPED_TRACE(depth);
            auto prepare = [&](Strip_Window& w) {
                w.face().face_pattern = f.pattern;
                w.mode().pattern_flags = f.flags;
                w.color().pattern_background = rgba(5, 6, 7, 255);
            };
            Strip_Window one_call({.depth_bits = depth});
            prepare(one_call);
            one_call.gouraud(7, points, colors);

            Strip_Window by_parts({.depth_bits = depth});
            prepare(by_parts);
            by_parts.colorized(3, points, &colors[0], true);
            by_parts.gouraud(5, points + 1, colors + 1);
            by_parts.colorized(3, points + 4, &colors[4], true);

            for (int32_t y = 0; y < 8; ++y) {
                for (int32_t x = 0; x < 8; ++x) {
                    SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
                    EXPECT_RGBA(one_call.pixel(x, y), by_parts.pixel(x, y));
                    if (depth) {
                        EXPECT_EQ(one_call.depth(x, y), by_parts.depth(x, y));
                    }
                }
            }
        }
    }
}

TEST(StripDC, PointsAreRoundedHalfAwayFromZeroWithABiasJustBelowAHalfForNegatives) {
    // Rounded: (-2,-1), (2,-1), (-2,3): the flat-bottom triangle at buffer
    // column 1, row 2 of a window whose origin is (-3, -3).
    const std::vector<QK_Point> points = {{-1.6f, -1.5f, 0}, {2.4999f, -1.4f, 0}, {-2.4f, 2.5f, 0}};
    const Picture expected = {"........", "........", ".X......", ".XX.....", ".XXX....", ".XXXX...", "........", "........"};
    const QK_RGB32 colors[3] = {kRed, kRed, kRed};
    for (int32_t depth : {0, 16}) {
        SCOPED_TRACE(depth);
        {
            Strip_Window w({.depth_bits = depth, .origin = {-3, -3}});
            w.colorized(3, points.data(), colors, true);
            EXPECT_EQ(w.coverage(), expected);
        }
        {
            Strip_Window w({.depth_bits = depth, .origin = {-3, -3}});
            w.gouraud(3, points.data(), colors);
            EXPECT_EQ(w.coverage(), expected);
        }
        {
            Strip_Window w({.depth_bits = depth, .origin = {-3, -3}});
            w.flat(3, points.data());
            EXPECT_EQ(w.coverage(), expected);
        }
    }
    // -0.5 goes to 0 and 2.5 to 3: the triangle (0,0), (3,0), (0,3).
    Strip_Window w({});
    const std::vector<QK_Point> halves = {{-0.5f, -0.5f, 0}, {2.5f, 0.4f, 0}, {0.49f, 2.5f, 0}};
    w.colorized(3, halves.data(), colors, true);
    EXPECT_EQ(w.coverage(),
              (Picture{"........", "........", "........", "........", "........", "X.......", "XX......", "XXX....."}));
}

TEST(StripDC, DepthIsRoundedLikeXAndY) {
    Strip_Window w({.depth_bits = 16});
    const std::vector<QK_Point> points = {{0, 0, 10.5f}, {4, 0, 10.5f}, {0, 4, 10.5f}};
    const QK_RGB32 color = kRed;
    w.colorized(3, points.data(), &color, true);
    EXPECT_EQ(w.depth(0, 0), 11);
    EXPECT_EQ(w.depth(2, 1), 11);
}

TEST(StripDC, LongStripsAreConvertedToo) {
    // A ribbon of 70 points, zig-zagging along x: the pixels of its last
    // triangles come from points beyond the first 64.
    std::vector<QK_Point> points;
    for (int k = 0; k < 35; ++k) {
        points.push_back({float(k), 0, 0});
        points.push_back({float(k), 2, 0});
    }
    Window_Setup s;
    s.width = 40;
    s.height = 4;
    for (int32_t depth : {0, 16}) {
        s.depth_bits = depth;
        Strip_Window w(s);
        const QK_RGB32 color = kRed;
        w.colorized(int(points.size()), points.data(), &color, true);
        EXPECT_RGBA(w.pixel(33, 0), kRed);
        EXPECT_RGBA(w.pixel(33, 1), kRed);
        EXPECT_RGBA(w.pixel(34, 0), kUntouched);
        EXPECT_RGBA(w.pixel(0, 2), kUntouched);
    }
}

}  // namespace
