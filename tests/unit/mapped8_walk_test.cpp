// What the flat and colorized rules of an 8-bit strip write: the drawing
// color's index, merged under merge control only in the flat strip without
// depth, and the four-candidate dither of a colorized triangle, its
// threshold read at the pixel's buffer row and byte address. Pictures are
// worked out by hand from the edge and span rules (16.16 edges started half
// a pixel in, columns from the left edge's integer part up to the right
// edge's, rows from the lowest vertex up to the highest); indices from the
// cube model of the fixture. Which pixels a strip covers is shared with the
// 32-bit buffer (strip_coverage_test.cpp).
#include <gtest/gtest.h>

#include <vector>

#include "mapped8_fixture.h"

namespace {

using namespace mapped8_test;

// Two triangles covering columns 0 to 7 of rows 0 to 7 of a 9 x 9 window.
const std::vector<QK_DCI_Point> kSquare = {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}};
constexpr Mapped8_Setup kNine = {.width = 9, .height = 9};

Picture square_of(char c) {
    Picture p(9, std::string(8, c) + ".");
    p[0] = ".........";
    return p;
}

// --- colorized: the four-candidate dither ------------------------------------------------------

// Every pixel of the strip takes its triangle's candidate at the threshold
// of its buffer row and its byte address.
void expect_candidates(const Mapped8_Window& w, const std::vector<std::vector<QK_RGB32>>& color_of_pixel) {
    for (int32_t y = 0; y < w.setup.height; ++y)
        for (int32_t x = 0; x < w.setup.width; ++x) {
            const std::vector<QK_RGB32>& c = color_of_pixel[size_t(y * w.setup.width + x)];
            const uint8_t expected = c.empty() ? kUntouched : candidate_index(c[0], w.threshold_at(x, y));
            EXPECT_EQ(int(w.pixel(x, y)), int(expected)) << x << "," << y;
        }
}

TEST(Mapped8Colorized, EachPixelPicksItsCandidateByBufferRowAndByteAddress) {
    // Colors between cube levels in every channel, fractions in all orders.
    const QK_RGB32 a = rgb(130, 40, 201), b = rgb(77, 180, 20);
    for (int32_t shift : {0, 3})
        for (int32_t depth : {0, 16})
            for (bool single : {false, true}) {
                SCOPED_TRACE(testing::Message() << "rows moved " << shift << " bytes, depth " << depth << ", single "
                                                << single);
                // Origin y 5: buffer row and device y differ in their low bits.
                Mapped8_Window w({.width = 13, .height = 9, .depth_bits = depth, .origin = {2, 5}});
                w.shift_rows(shift);
                w.fill(kUntouched);
                const std::vector<QK_DCI_Point> points = {{2, 5, 0}, {14, 5, 0}, {2, 13, 0}, {14, 13, 0}};
                const QK_RGB32 colors[2] = {a, b};
                w.colorized(4, points.data(), colors, single);
                // Triangle 0 covers the columns of buffer row r left of its
                // short edge, which starts at 12.5 and steps -1.5; triangle 1
                // the rest of the 12 x 8 rectangle.
                std::vector<std::vector<QK_RGB32>> expected(13 * 9);
                for (int32_t r = 0; r < 8; ++r)
                    for (int32_t c = 0; c < 12; ++c) {
                        const int32_t right_end = (12 * 65536 + 0x8000 - r * 98304) >> 16;
                        expected[size_t(r * 13 + c)] = {c < right_end ? a : (single ? a : b)};
                    }
                expect_candidates(w, expected);
            }
}

TEST(Mapped8Colorized, TheThresholdColumnComesFromTheAddressNotTheColumn) {
    // With the rows moved 3 bytes on, a column-based threshold would pick
    // other candidates at some pixels: the two readings really differ here.
    const QK_RGB32 color = rgb(130, 40, 201);
    Mapped8_Window w(kNine);
    w.shift_rows(3);
    w.fill(kUntouched);
    w.colorized(kSquare, color);
    int by_address = 0, by_column = 0;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            by_address += w.pixel(x, y) == candidate_index(color, w.threshold_at(x, y));
            by_column += w.pixel(x, y) == candidate_index(color, threshold(y, x));
        }
    EXPECT_EQ(by_address, 64);
    EXPECT_LT(by_column, 64);
}

TEST(Mapped8Colorized, UnderTheSingleFlagEveryTriangleTakesTheFirstColorEvenAfterAnEmptyOne) {
    const QK_RGB32 first = rgb(130, 40, 201), second = rgb(250, 250, 250);
    // Triangle 0 lies on one row and draws nothing; triangles 1 and 2 cover
    // the square (0,2)-(6,6).
    const std::vector<QK_DCI_Point> points = {{0, 2, 0}, {6, 2, 0}, {0, 6, 0}, {6, 6, 0}};
    for (bool single : {true, false}) {
        SCOPED_TRACE(single);
        Mapped8_Window w({});
        const QK_RGB32 colors[2] = {first, second};
        w.colorized(4, points.data(), colors, single);
        std::vector<std::vector<QK_RGB32>> expected(64);
        for (int32_t r = 2; r < 6; ++r)
            for (int32_t c = 0; c < 6; ++c) {
                // Triangle 0 (0,2),(6,2),(0,6) covers c + (r - 2) x 1.5 < 6.
                const bool in_first = c < ((6 * 65536 + 0x8000 - (r - 2) * 98304) >> 16);
                expected[size_t(r * 8 + c)] = {single ? first : (in_first ? first : second)};
            }
        expect_candidates(w, expected);
    }
}

TEST(Mapped8Colorized, MergeControlIsNotConsulted) {
    const uint8_t yellow = cube_at(5, 5, 0);
    const QK_RGB32 cyan = rgb(0, 255, 255);
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        Mapped8_Window w(Mapped8_Setup{.width = 9, .height = 9, .force_merge = forced});
        if (!forced) w.mode().drawing_mode = QK_DRAWING_MODE_MERGE;
        w.fill(yellow);
        w.colorized(kSquare, cyan);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                EXPECT_EQ(w.pixel(x, y), candidate_index(cyan, w.threshold_at(x, y))) << x << "," << y;
    }
}

// --- flat: the drawing index, merged without depth ----------------------------------------------

TEST(Mapped8Flat, MergeControlMergesEveryPixelOfTheStripWithoutDepth) {
    const uint8_t background = cube_at(5, 5, 5);  // the default merge background, white
    const uint8_t yellow = cube_at(5, 5, 0), cyan = cube_at(0, 5, 5), green = cube_at(0, 5, 0);
    struct Case {
        const char* name;
        bool forced;
        int32_t drawing_mode;
        uint8_t before, after;
    };
    const Case cases[] = {
        {"over the merge background: the index", false, QK_DRAWING_MODE_MERGE, background, cyan},
        {"over the index itself: kept", false, QK_DRAWING_MODE_MERGE, cyan, cyan},
        {"over yellow: what both share, green", false, QK_DRAWING_MODE_MERGE, yellow, green},
        {"forced, over yellow", true, 0, yellow, green},
        {"no merge control: stored", false, 0, yellow, cyan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mapped8_Window w(Mapped8_Setup{.width = 9, .height = 9, .force_merge = c.forced});
        ASSERT_EQ(w.renderer().merge_background_index, background);
        w.mode().drawing_mode = c.drawing_mode;
        w.color().color_index = cyan;
        w.fill(c.before);
        w.flat(kSquare);
        Picture expected = square_of('x');
        for (std::string& row : expected)
            for (char& ch : row)
                if (ch == '.') ch = c.before == c.after ? 'x' : 'b';
        EXPECT_EQ(w.picture({{'b', c.before}, {'x', c.after}}), expected);
        // The DC entry reaches the same merge.
        w.fill(c.before);
        const std::vector<QK_Point> fp = to_float(kSquare);
        w.flat(4, fp.data());
        EXPECT_EQ(w.picture({{'b', c.before}, {'x', c.after}}), expected);
    }
}

TEST(Mapped8Flat, StripsWithDepthStoreTheIndexUnmerged) {
    const uint8_t yellow = cube_at(5, 5, 0), cyan = cube_at(0, 5, 5);
    Mapped8_Window w(Mapped8_Setup{.width = 9, .height = 9, .depth_bits = 16, .force_merge = true});
    w.color().color_index = cyan;
    w.fill(yellow);
    w.flat(kSquare);
    Picture expected = square_of('c');
    for (std::string& row : expected)
        for (char& ch : row)
            if (ch == '.') ch = 'y';
    EXPECT_EQ(w.picture({{'c', cyan}, {'y', yellow}}), expected);
}

}  // namespace
