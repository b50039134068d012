// Which pixels a strip covers, the same for both pixel formats: each format
// draws a one-color strip its own way (the 32-bit buffer a colorized strip,
// the 8-bit one a flat strip of the drawing index), with and without depth.
// Every expected picture is worked out by hand from the edge and span rules
// (16.16 edges started half a pixel in, columns from the left edge's integer
// part up to the right edge's, rows from the lowest vertex up to the
// highest).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapped8_fixture.h"
#include "strip_fixture.h"

namespace {

using test_picture::Picture;

struct Rgb32_Format {
    static constexpr const char* kName = "Rgb32";
    using Window = strip_test::Strip_Window;
    using Pixel = QK_RGB32;
    static constexpr Pixel kDrawn = strip_test::rgba(200, 0, 0, 255);
    static constexpr Pixel kUntouched = strip_test::kUntouched;
    static void draw(Window& w, const std::vector<QK_DCI_Point>& p) { w.colorized(p, kDrawn); }
};

struct Mapped8_Format {
    static constexpr const char* kName = "Mapped8";
    using Window = mapped8_test::Mapped8_Window;
    using Pixel = uint8_t;
    static constexpr Pixel kDrawn = mapped8_test::cube_at(2, 3, 4);
    static constexpr Pixel kUntouched = mapped8_test::kUntouched;
    static void draw(Window& w, const std::vector<QK_DCI_Point>& p) {
        w.color().color_index = kDrawn;
        w.flat(p);
    }
};

template <class Format>
class StripCoverage : public testing::Test {};
using Formats = testing::Types<Rgb32_Format, Mapped8_Format>;
TYPED_TEST_SUITE(StripCoverage, Formats, test_support::Format_Names);

struct Coverage_Case {
    const char* name;
    std::vector<QK_DCI_Point> points;
    Picture expected;
};

TYPED_TEST(StripCoverage, RowsAndSpansOfHandWorkedTriangles) {
    const Coverage_Case cases[] = {
        // Flat bottom: no lower part; the short edge (4.5, stepping -1) is
        // right of the long one (0.5).
        {"flat bottom",
         {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}},
         {"........", "........", "........", "........", "X.......", "XX......", "XXX.....", "XXXX...."}},
        // Flat top: only a lower part, the short edge stepping right; row 0
        // is empty, row 4 (the top vertex's) is never drawn.
        {"flat top",
         {{0, 0, 0}, {4, 4, 0}, {0, 4, 0}},
         {"........", "........", "........", "........", "XXX.....", "XX......", "X.......", "........"}},
        // Equal lowest y, the first vertex further right: ties keep the strip
        // order, so the short edge starts left of the long one and is the
        // left edge.
        {"equal low y, first point right",
         {{4, 0, 0}, {0, 0, 0}, {2, 4, 0}},
         {"........", "........", "........", "........", "..X.....", ".XX.....", ".XXX....", "XXXX...."}},
        {"equal low y, first point left",
         {{0, 0, 0}, {4, 0, 0}, {2, 4, 0}},
         {"........", "........", "........", "........", "..X.....", ".XX.....", ".XXX....", "XXXX...."}},
        // Both parts: long edge (1,0)-(0,6) stepping -10922/65536, short
        // edges (1,0)-(6,3) and (6,3)-(0,6).
        {"both parts",
         {{1, 0, 0}, {6, 3, 0}, {0, 6, 0}},
         {"........", "........", "XX......", "XXXX....", ".XXXXX..", ".XXX....", ".XX.....", "........"}},
        // The same triangle in another vertex order sorts to the same edges.
        {"both parts, rotated",
         {{0, 6, 0}, {1, 0, 0}, {6, 3, 0}},
         {"........", "........", "XX......", "XXXX....", ".XXXXX..", ".XXX....", ".XX.....", "........"}},
        {"all on one row", {{0, 2, 0}, {5, 2, 0}, {7, 2, 0}}, Picture(8, "........")},
        {"a line", {{0, 0, 0}, {2, 2, 0}, {4, 4, 0}}, Picture(8, "........")},
        // Two triangles sharing the edge (4,0)-(0,4): together a square.
        {"a strip of four points",
         {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}},
         {"........", "........", "........", "........", "XXXX....", "XXXX....", "XXXX....", "XXXX...."}},
    };
    for (const Coverage_Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t depth : {0, 16}) {
            SCOPED_TRACE(testing::Message() << "depth " << depth);
            typename TypeParam::Window w({.depth_bits = depth});
            TypeParam::draw(w, c.points);
            EXPECT_EQ(w.picture({{'X', TypeParam::kDrawn}}), c.expected);
        }
    }
}

TYPED_TEST(StripCoverage, RowsAndColumnsAreBufferCoordinatesUnderAWindowOrigin) {
    typename TypeParam::Window w({.width = 8, .height = 16, .origin = {3, 5}});
    // Lowest y 10, highest 20: buffer rows 5 to 14; columns from x - 3.
    TypeParam::draw(w, {{4, 10, 0}, {9, 10, 0}, {4, 20, 0}});
    for (int32_t row = 0; row < 16; ++row) {
        SCOPED_TRACE(row);
        const bool covered = row >= 5 && row <= 14;
        EXPECT_EQ(test_support::same_pixel(w.pixel(1, row), TypeParam::kDrawn), covered);
        EXPECT_TRUE(test_support::same_pixel(w.pixel(0, row), TypeParam::kUntouched));
    }
    // Row 5 spans x 4 .. 8 (columns 1 .. 5): from a left x of 4.5 to a right x of 9.5.
    EXPECT_EQ(w.picture({{'X', TypeParam::kDrawn}})[15 - 5], ".XXXXX..");
}

}  // namespace
