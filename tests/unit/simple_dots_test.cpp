// DCI dots (record 77) and pixel polymarkers (record 52), drawn through the
// records of an established renderer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/record_window.h"

namespace {

// Draws single dots and lists of dots through the renderer's records, then reads the color and
// depth buffers back to see which pixels changed. A test sets the window's origin and string
// options, calls establish with a color system and a depth size, adjusts a rendition's state,
// draws through dot or polymarker, and compares pixels with hand-worked values. Color system 1 is
// read as 32-bit words, 0 and 2 as bytes. Where depth decides the outcome, the buffer is first set
// to a known value.
const QK_RGB32* kNoColor = nullptr;

uint32_t word(QK_RGB32 c) { return rgb32_word(c); }

// The point is in device coordinates, so a caller aiming at a buffer pixel adds the window origin
// first. With a null color the dot takes the rendition's own color or color index; a given color
// takes their place.
void dot(Driver_Window& w, const QK_Rendition& rendition, QK_DCI_Point p, const QK_RGB32* color) {
    test_support::call_record<A_DCI_DOT>(&w.renderer(), &rendition, p, color);
}
void polymarker(Driver_Window& w, const QK_Rendition& rendition, const std::vector<QK_DCI_Point>& points) {
    test_support::call_record<A_2DI_POLYMARKER>(&w.renderer(), &rendition, int(points.size()), points.data());
}

// A clip that keeps only the pixel centres of device x 0..3 (any y): its
// mask has every column from 4 on set.
QK_Contour_Set left_columns_clip() { return qk::make_contour_set({{{0, -100, 0}, {4, -100, 0}, {4, 100, 0}, {0, 100, 0}}}); }

void fill32(Driver_Window& w, QK_RGB32 c) {
    const Shared_Image_Record* image = w.renderer().Color_Buffer.get();
    for (int r = 0; r < image->height; ++r)
        for (int x = 0; x < image->width; ++x) pixel32(w, x, r) = c;
}
void fill_depth(Driver_Window& w, uint16_t d) {
    const Shared_Image_Record* image = w.renderer().Depth_Buffer.get();
    for (int r = 0; r < image->height; ++r)
        for (int x = 0; x < image->width; ++x) depth_at(w, x, r) = d;
}

// In the 6 x 6 x 6 cube of the test window (base 16, red step 36, green 6,
// scale 5 per level) a red byte of 26 lies at level 0 with fraction 0x8200:
// the dither picks level 0 (index 16) below a threshold of 0xFFFF - 0x8200,
// else one red level up (index 52).
TEST(SimpleDots, EightBitDotDithersAGivenColorByRowAndPixelAddress) {
    Driver_Window w(16, 12);
    w.options().set_window_origin(QK_Int_Point{3, 5});
    w.establish(0, 0);
    ASSERT_EQ(w.renderer().color_cube.base, 16);
    ASSERT_EQ(w.renderer().color_cube.red_multiplier, 36);
    ASSERT_EQ(w.renderer().color_cube.red_scale, 5);
    QK_Rendition rendition = qk::make_rendition({3, 18, 5, 16});
    // The members run blue, green, red, alpha, so 26 is the red byte. 26 x 5 = 130 = 0x82, which
    // is where the fraction 0x8200 comes from; blue and green are 0 and stay at level 0.
    const QK_RGB32 color = {0, 0, 26, 255};
    int picked_low = 0;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            dot(w, rendition, {column + 3, row + 5, 0}, &color);
            const uint8_t* p = &pixel8(w, column, row);
            // The matrix column comes from the low three bits of the pixel's address, not from its
            // buffer column, so the pattern's phase depends on where the buffer lies in memory.
            // Eight neighbouring bytes still take each matrix column once, whatever the first
            // address is, so the 64 dots use every entry once.
            const uint16_t t = SHARED.dither_matrix[(row & 7) * 8 + int(reinterpret_cast<uintptr_t>(p) & 7)];
            // 0xFFFF - 0x8200 is 0x7DFF and the comparison is strict: a threshold of 0x7DFE gives
            // 16, 0x7DFF already gives 52.
            const uint8_t expected = t < 0xFFFF - 0x8200 ? 16 : 52;
            picked_low += expected == 16;
            EXPECT_EQ(*p, expected) << column << "," << row;
        }
    // Both candidates occur, so the threshold really varies over the cell.
    EXPECT_GT(picked_low, 0);
    EXPECT_LT(picked_low, 64);
}

TEST(SimpleDots, EightBitDotWithoutColorMergesTheDrawingIndex) {
    Driver_Window w(8, 8);
    w.establish(0, 0);
    // Default background white: the cube's last entry.
    const uint8_t background = w.renderer().merge_background_index;
    ASSERT_EQ(background, 16 + 5 * 36 + 5 * 6 + 5);
    // These are the indices 226, 51 and 46. Yellow has red and green at level 5, cyan has green
    // and blue, so green at level 5 is the part they share.
    const uint8_t yellow = 16 + 5 * 36 + 5 * 6, cyan = 16 + 5 * 6 + 5, green = 16 + 5 * 6;

    struct Case {
        const char* name;
        int32_t drawing_mode;
        uint8_t before, after;
    };
    const Case cases[] = {
        {"merge over the background takes the index", QK_DRAWING_MODE_MERGE, background, cyan},
        {"merge over the index itself keeps it", QK_DRAWING_MODE_MERGE, cyan, cyan},
        {"merge over yellow keeps what both share: green", QK_DRAWING_MODE_MERGE, yellow, green},
        {"no merge: the index replaces the pixel", 0, yellow, cyan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QK_Rendition rendition = qk::make_rendition({0, 7, 0, 7});
        qk::color_state(rendition).color_index = cyan;
        qk::mode_state(rendition).drawing_mode = c.drawing_mode;
        pixel8(w, 2, 3) = c.before;
        dot(w, rendition, {2, 3, 0}, kNoColor);
        EXPECT_EQ(pixel8(w, 2, 3), c.after);
    }
    // A given color is dithered, never merged: exactly on a cube level it
    // lands on that level's index whatever the pixel held.
    QK_Rendition rendition = qk::make_rendition({0, 7, 0, 7});
    qk::mode_state(rendition).drawing_mode = QK_DRAWING_MODE_MERGE;
    pixel8(w, 2, 3) = yellow;
    const QK_RGB32 black = {0, 0, 0, 255};
    dot(w, rendition, {2, 3, 0}, &black);
    EXPECT_EQ(pixel8(w, 2, 3), 16);
}

// The clip keeps columns 0 to 3 and masks 4 to 7. The mask holds a dot back on the path without
// depth; with a depth buffer and depth flag 1 the dot takes the depth path, which draws all eight
// columns.
TEST(SimpleDots, DotsSkipMaskedPixelsWithoutDepthOnly) {
    struct Case {
        const char* name;
        int32_t color_system, depth;
        uint8_t depth_flag;
        bool masked_pixels_drawn;
    };
    const Case cases[] = {
        {"8-bit", 0, 0, 1, false},
        {"8-bit depth, depth flag 0 goes to the plain dot", 2, 16, 0, false},
        {"8-bit depth ignores the mask", 2, 16, 1, true},
        {"32-bit", 1, 0, 1, false},
        {"32-bit depth, depth flag 0", 1, 16, 0, false},
        {"32-bit depth ignores the mask", 1, 16, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver_Window w(8, 4);
        w.window.set_option("Use Mask", true);
        w.establish(c.color_system, c.depth);
        if (c.depth) fill_depth(w, 0xFFFF);
        QK_Rendition rendition = qk::make_rendition({0, 7, 0, 3});
        qk::clip_state(rendition).complex_clip = left_columns_clip();
        qk::clip_state(rendition).depth_flag = c.depth_flag;
        // The first member is the lowest byte of the word, so this color reads back as 0x04030201.
        // The 8-bit cases use the index instead.
        qk::color_state(rendition).color = {1, 2, 3, 4};
        qk::color_state(rendition).color_index = 77;
        for (int x = 0; x < 8; ++x) dot(w, rendition, {x, 1, 500}, kNoColor);
        for (int x = 0; x < 8; ++x) {
            const bool drawn = x < 4 || c.masked_pixels_drawn;
            if (c.color_system == 1) {
                EXPECT_EQ(word(pixel32(w, x, 1)), drawn ? 0x04030201u : 0u) << x;
            } else {
                EXPECT_EQ(pixel8(w, x, 1), drawn ? 77 : 0) << x;
            }
            // Only the depth paths store depth; depth flag 0 leaves it.
            if (c.depth) { EXPECT_EQ(depth_at(w, x, 1), c.depth_flag && drawn ? 500 : 0xFFFF) << x; }
        }
    }
}

// On 8-bit pixels the depth path draws when z is at or below the stored depth. It compares z as a
// signed 32-bit number with the stored 16-bit value and afterwards stores the low half of z.
TEST(SimpleDots, EightBitDepthDotComparesSignedAndStoresTheLow16Bits) {
    Driver_Window w(4, 4);
    w.establish(2, 16);
    QK_Rendition rendition = qk::make_rendition({0, 3, 0, 3});
    qk::color_state(rendition).color_index = 9;
    // The renderer's depth options play no part here.
    ASSERT_TRUE(w.window.call_zbuffer_test(5));
    // Mode 5 would reject 300 over 300, and a write flag of 0 would keep the old depth, so either
    // option taking effect would change the results below.
    ASSERT_TRUE(w.window.call_zbuffer_write(0));
    struct Case {
        int32_t z;
        uint16_t stored;
        bool drawn;
        uint16_t stored_after;
    };
    // Read as unsigned, -5 would lie far beyond 0 and fail; as signed it passes and stores 0xFFFB.
    // The low half of 0x10000 is 0, yet the whole value is above 0xFFFF and fails, so the
    // comparison has to come before the cut to 16 bits.
    const Case cases[] = {
        {-5, 0, true, 0xFFFB}, {300, 300, true, 300}, {301, 300, false, 300}, {299, 300, true, 299},
        {0x10000, 0xFFFF, false, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        depth_at(w, 1, 2) = c.stored;
        pixel8(w, 1, 2) = 0;
        dot(w, rendition, {1, 2, c.z}, kNoColor);
        EXPECT_EQ(pixel8(w, 1, 2), c.drawn ? 9 : 0);
        EXPECT_EQ(depth_at(w, 1, 2), c.stored_after);
    }
}

// On 32-bit pixels the renderer's options do take part. The rows show mode 1 passing below the
// stored depth, 2 at or below it and 5 above it; modes 0 and 7 pass the one value tried with each.
TEST(SimpleDots, ThirtyTwoBitDepthDotHonoursTestModeAndWriteFlag) {
    struct Case {
        int32_t mode;
        bool write;
        int32_t z;
        bool drawn;
    };
    // Stored depth 100 throughout.
    const Case cases[] = {
        {1, true, 99, true},   {1, true, 100, false}, {5, true, 101, true},  {5, true, 100, false},
        {5, false, 101, true}, {2, true, 100, true},  {2, true, 101, false}, {0, true, -1, true},
        {7, false, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " write " << c.write << " z " << c.z);
        Driver_Window w(4, 4);
        w.establish(1, 16);
        ASSERT_TRUE(w.window.call_zbuffer_test(c.mode));
        ASSERT_TRUE(w.window.call_zbuffer_write(c.write ? 1 : 0));
        QK_Rendition rendition = qk::make_rendition({0, 3, 0, 3});
        depth_at(w, 3, 0) = 100;
        const QK_RGB32 color = {10, 20, 30, 40};
        dot(w, rendition, {3, 0, c.z}, &color);
        EXPECT_EQ(word(pixel32(w, 3, 0)), c.drawn ? word(color) : 0u);
        // The depth changes only when the dot passes and writing is on. The cast matters for mode
        // 0 with z -1, where the low 16 bits, 0xFFFF, are stored.
        EXPECT_EQ(depth_at(w, 3, 0), c.drawn && c.write ? uint16_t(c.z) : 100);
    }
}

// The merge is the AND of the color's and the pixel's words with alpha then set to 0xFF. A pixel
// already equal to the color is the exception: it stays as it is, alpha 0x80 included.
TEST(SimpleDots, ThirtyTwoBitDotMergesWholeWords) {
    Driver_Window w(4, 4);
    w.establish(1, 0);
    ASSERT_EQ(word(w.renderer().merge_background_color), 0xFFFFFFFFu);
    // As a word this is 0x8033F00F. Its AND with 0x100F0FFF is 0x0003000F, which the opaque alpha
    // turns into 0xFF03000F.
    const QK_RGB32 color = {0x0F, 0xF0, 0x33, 0x80};
    struct Case {
        const char* name;
        bool force_merge;
        uint32_t before, after;
    };
    const Case cases[] = {
        {"over the background: the color, opaque", false, 0xFFFFFFFFu, 0xFF33F00Fu},
        {"over the color itself: unchanged, alpha too", false, 0x8033F00Fu, 0x8033F00Fu},
        {"over another pixel: the AND, opaque", false, 0x100F0FFFu, 0xFF03000Fu},
        {"forced merge over another pixel", true, 0x100F0FFFu, 0xFF03000Fu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.window.set_option("Force Merge Control On", c.force_merge);
        w.establish(1, 0);
        QK_Rendition rendition = qk::make_rendition({0, 3, 0, 3});
        // In the forced case the rendition asks for no merge, so a merged result can come from the
        // option alone.
        if (!c.force_merge) qk::mode_state(rendition).drawing_mode = QK_DRAWING_MODE_MERGE;
        pixel32(w, 0, 0) = rgb32_from_word(c.before);
        dot(w, rendition, {0, 0, 0}, &color);
        EXPECT_EQ(word(pixel32(w, 0, 0)), c.after);
    }
    // Without merge control the word is stored as given.
    w.window.set_option("Force Merge Control On", false);
    w.establish(1, 0);
    QK_Rendition plain = qk::make_rendition({0, 3, 0, 3});
    pixel32(w, 0, 0) = rgb32_from_word(0x100F0FFFu);
    dot(w, plain, {0, 0, 0}, &color);
    EXPECT_EQ(word(pixel32(w, 0, 0)), 0x8033F00Fu);
}

TEST(SimpleDots, DotsOutsideTheBufferAreSkipped) {
    const struct {
        int32_t color_system, depth;
    } configurations[] = {{0, 0}, {2, 16}, {1, 0}, {1, 16}};
    // Origin (10, 20): buffer columns 0..5 are device x 10..15, rows y 20..23.
    const QK_DCI_Point outside[] = {{9, 21, 0}, {16, 21, 0}, {12, 19, 0}, {12, 24, 0}, {INT32_MIN, INT32_MAX, 0},
                                    {INT32_MAX, 20, 0}};
    for (const auto& c : configurations) {
        SCOPED_TRACE(c.color_system * 100 + c.depth);
        Driver_Window w(6, 4);
        w.options().set_window_origin(QK_Int_Point{10, 20});
        w.establish(c.color_system, c.depth);
        if (c.depth) fill_depth(w, 0xFFFF);
        // The clip takes in the whole int32 range, so the check against the buffer is what has to
        // reject the points. INT32_MIN less the origin 10 does not fit in 32 bits, which any
        // change to that check has to allow for.
        QK_Rendition rendition = qk::make_rendition({INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX});
        const QK_RGB32 color = {255, 255, 255, 255};
        for (const QK_DCI_Point& p : outside) dot(w, rendition, p, &color);
        const Shared_Image_Record* image = w.renderer().Color_Buffer.get();
        // Pitch times height takes in the padding at the row ends too, so a stray write there is
        // noticed as well.
        const std::size_t bytes = std::size_t(image->bytes_per_row) * std::size_t(image->height);
        EXPECT_EQ(std::vector<uint8_t>(image->rows_in_memory_order[0], image->rows_in_memory_order[0] + bytes),
                  std::vector<uint8_t>(bytes, 0));
        EXPECT_TRUE(qk::image_guards_intact());
        // The corners themselves are inside.
        dot(w, rendition, {15, 23, 0}, &color);
        if (c.color_system == 1) {
            EXPECT_EQ(word(pixel32(w, 5, 3)), 0xFFFFFFFFu);
        } else {
            EXPECT_NE(pixel8(w, 5, 3), 0);
        }
    }
}

TEST(SimpleDots, PolymarkerDrawsPointsInsideTheClipRectangleOnly) {
    for (const uint8_t depth_flag : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(int(depth_flag));
        Driver_Window w(8, 8);
        w.establish(1, 16);
        fill_depth(w, 0xFFFF);
        QK_Rendition rendition = qk::make_rendition({2, 5, 1, 6});
        qk::clip_state(rendition).depth_flag = depth_flag;
        qk::color_state(rendition).color = {1, 1, 1, 1};
        // The clip's four edges, then one pixel beyond each.
        polymarker(w, rendition,
                   {{2, 3, 40}, {5, 3, 40}, {3, 1, 40}, {3, 6, 40}, {1, 4, 40}, {6, 4, 40}, {4, 0, 40}, {4, 7, 40}});
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool on_edge = (y == 3 && (x == 2 || x == 5)) || (x == 3 && (y == 1 || y == 6));
                EXPECT_EQ(word(pixel32(w, x, y)), on_edge ? 0x01010101u : 0u) << x << "," << y;
                EXPECT_EQ(depth_at(w, x, y), on_edge && depth_flag ? 40 : 0xFFFF) << x << "," << y;
            }
    }
}

TEST(SimpleDots, PolymarkerDepthTestFollowsTheRendererOptions) {
    Driver_Window w(4, 1);
    w.establish(1, 16);
    ASSERT_TRUE(w.window.call_zbuffer_test(5));
    // Mode 5 passes depths above the stored 50 and writing is off, so the markers at 51 and 60000
    // are drawn while the buffer keeps 50. Unlike the 8-bit depth dot, this path obeys both
    // options.
    ASSERT_TRUE(w.window.call_zbuffer_write(0));
    QK_Rendition rendition = qk::make_rendition({0, 3, 0, 0});
    for (int x = 0; x < 4; ++x) depth_at(w, x, 0) = 50;
    // As a signed 16-bit number 60000 would read as -5536 and fail against 50, so the last point
    // also checks that large depths keep their value.
    polymarker(w, rendition, {{0, 0, 49}, {1, 0, 50}, {2, 0, 51}, {3, 0, 60000}});
    const uint32_t white = 0xFFFFFFFFu;
    EXPECT_EQ(word(pixel32(w, 0, 0)), 0u);
    EXPECT_EQ(word(pixel32(w, 1, 0)), 0u);
    EXPECT_EQ(word(pixel32(w, 2, 0)), white);
    EXPECT_EQ(word(pixel32(w, 3, 0)), white);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(depth_at(w, x, 0), 50);
}

TEST(SimpleDots, PolymarkerWithoutDepthMasksAndMerges) {
    Driver_Window w(8, 2);
    w.window.set_option("Use Mask", true);
    w.establish(1, 16);
    QK_Rendition rendition = qk::make_rendition({0, 7, 0, 1});
    qk::clip_state(rendition).depth_flag = 0;
    qk::clip_state(rendition).complex_clip = left_columns_clip();
    qk::mode_state(rendition).drawing_mode = QK_DRAWING_MODE_MERGE;
    qk::color_state(rendition).color = {0x0F, 0x0F, 0x0F, 0x0F};
    fill32(w, rgb32_from_word(0x11223344u));
    std::vector<QK_DCI_Point> row;
    for (int x = 0; x < 8; ++x) row.push_back({x, 0, 0});
    polymarker(w, rendition, row);
    // 0x0F0F0F0F AND 0x11223344 is 0x01020304, and the merge makes it opaque: 0xFF020304. Columns
    // 4 to 7 are masked and keep the fill.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(word(pixel32(w, x, 0)), x < 4 ? 0xFF020304u : 0x11223344u) << x;
}

TEST(SimpleDots, PolymarkerWithAMarkerKindGoesToTheHost) {
    for (const uint8_t depth_flag : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(int(depth_flag));
        Driver_Window w(4, 4);
        w.establish(1, 16);
        QK_Rendition rendition = qk::make_rendition({0, 3, 0, 3});
        qk::clip_state(rendition).depth_flag = depth_flag;
        // With this marker kind the points are not drawn as single pixels; the whole call is
        // handed on, whatever the depth flag.
        qk::marker_state(rendition).marker_kind = 3;
        qk::clear_call_log();
        const std::vector<QK_DCI_Point> points = {{1, 1, 0}, {2, 2, 0}};
        polymarker(w, rendition, points);
        ASSERT_EQ(qk::call_log().size(), 1u);
        const qk::Logged_Call& call = qk::call_log()[0];
        EXPECT_EQ(call.function, "QN_Standard_Draw_2DI_Polymarker");
        EXPECT_EQ(call.owner, &w.renderer());
        EXPECT_EQ(call.rendition, rendition.get());
        ASSERT_EQ(call.count, 2);
        EXPECT_EQ(call.dci_points[1].x, 2);
        // The rendition's color is left at its default white, so a 0 shows that no dot was drawn
        // besides the forwarded call.
        EXPECT_EQ(word(pixel32(w, 1, 1)), 0u);
    }
}

TEST(SimpleDots, PolymarkerOfNoPointsOrPointsBeyondTheBufferDrawsNothing) {
    Driver_Window w(4, 4);
    w.establish(1, 16);
    fill_depth(w, 0xFFFF);
    // A clip rectangle wider than the window does not let points past it.
    QK_Rendition rendition = qk::make_rendition({-100, 100, -100, 100});
    const QK_DCI_Point points[] = {{-1, 0, 0}, {4, 0, 0}, {0, -1, 0}, {0, 4, 0}};
    test_support::call_record<A_2DI_POLYMARKER>(&w.renderer(), &rendition, 4, points);
    test_support::call_record<A_2DI_POLYMARKER>(&w.renderer(), &rendition, 0, points);
    // A negative count has to act like an empty list; taken as an unsigned number it would run far
    // past the four points.
    test_support::call_record<A_2DI_POLYMARKER>(&w.renderer(), &rendition, -3, points);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(word(pixel32(w, x, y)), 0u);
}

}  // namespace
