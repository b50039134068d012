// Strips through the complex-clip mask: crossing triangles leave every pixel
// whose mask bit is set, color and depth; inside runs take the DCI
// rasterizer's masked path.
#include <gtest/gtest.h>

#include <vector>

#include "core/mask_cache.h"
#include "front_fixture.h"

namespace {

using namespace front_test;

// Draws triangles and strips through a complex clip region and checks that pixels whose mask bit
// is set keep what they held. The region is set before drawing, and the mask bits are read back
// from the renderer's current mask afterwards. Expected results come from the closed-form
// reference with its masked pixels removed, from the same strip sent straight to the DCI record,
// or from single pixels worked out by hand. Each setting gets a new window, so nothing drawn for
// one carries over to another.
constexpr QK_RGB32 kRed = rgba(200, 10, 20, 77);
constexpr QK_RGB32 kBlue = rgba(0, 30, 220, 255);
const QK_RGB32 kColors[3] = {kRed, kBlue, rgba(0, 250, 0)};

bool masked(const Front_Window& w, int column, int row) {
    const Frame_Buffer_Mask* mask = current_mask(&w.renderer());
    // Needs a current mask, as the pointer is used unchecked. A set bit means blocked, highest bit
    // first: column 9 is byte 1, bit 0x40.
    const uint8_t* bits = mask->mask_image->rows_by_buffer_row[row];
    return (bits[column >> 3] & (0x80 >> (column & 7))) != 0;
}

// The reference with the masked pixels taken out.
Ref_Picture without_masked(const Front_Window& w, Ref_Picture ref) {
    // erase returns the next entry, so the iterator steps on only when the entry stays.
    for (auto it = ref.begin(); it != ref.end();) {
        if (masked(w, it->first.first, it->first.second)) it = ref.erase(it);
        else ++it;
    }
    return ref;
}

TEST(FrontMask, ACrossingTriangleIsDrawnOnlyWhereTheMaskIsClear) {
    // The clip region is the right half of the window (and a hole in it).
    const QK_DCI_Point p[3] = {{-6, 0, 40}, {30, 4, 900}, {2, 11, 300}};
    const Ref_Vertex tri[3] = {{-6, 0, 40, kColors[0]}, {30, 4, 900, kColors[1]}, {2, 11, 300, kColors[2]}};
    for (const int depth_bits : {0, 16}) {
        for (const bool gouraud : {false, true}) {
            SCOPED_TRACE(testing::Message() << depth_bits << " " << gouraud);
            Front_Window w({.depth_bits = depth_bits, .use_mask = true});
            w.clip_to({{8, 40, -10, 40}, {10, 12, 3, 6}});
            if (gouraud) w.gouraud(3, p, kColors);
            else w.colorized(3, p, kColors, true);
            ASSERT_TRUE(w.renderer().mask_cache && current_mask(&w.renderer()));
            // One sample per kind: column 2 is left of the region, (11, 4) lies in the hole, and
            // (9, 4) is drawable.
            ASSERT_TRUE(masked(w, 2, 5));
            ASSERT_TRUE(masked(w, 11, 4));
            ASSERT_FALSE(masked(w, 9, 4));
            // With 0 channels the reference takes the color of the topmost vertex; here that is
            // (-6, 0), which carries kColors[0], the color a one-color strip uses.
            const Ref_Picture ref = without_masked(w, reference_triangle(tri, {w.window_rectangle(), {0, 0}, gouraud ? 3 : 0}));
            // An empty reference would match an empty window, so a fair number of drawn pixels is
            // required first.
            EXPECT_GT(ref.size(), 20u);
            expect_reference_picture(w, ref);
            if (depth_bits) expect_reference_depths(w, ref);
        }
    }
}

TEST(FrontMask, AMaskedPixelKeepsItsDepthWhereTheDepthWouldPass) {
    const QK_DCI_Point p[3] = {{-6, 0, 40}, {30, 4, 40}, {2, 11, 40}};
    for (const bool gouraud : {false, true}) {
        Front_Window w({.depth_bits = 16, .use_mask = true});
        w.clip_to({{8, 40, -10, 40}});
        if (gouraud) w.gouraud(3, p, kColors);
        else w.colorized(3, p, kColors, true);
        // Row 5 of the triangle covers the full window width, so column 3 stays untouched because
        // of the mask alone, while column 9 takes depth 40.
        EXPECT_EQ(w.depth(3, 5), kFarDepth);
        EXPECT_RGBA(w.pixel(3, 5), kUntouched);
        EXPECT_EQ(w.depth(9, 5), 40);
    }
}

TEST(FrontMask, MaskedDepthDrawersTestLessOrEqualWhateverTheOptions) {
    const QK_DCI_Point p[3] = {{-6, 0, 40}, {30, 4, 40}, {2, 11, 40}};
    Front_Window w({.depth_bits = 16, .use_mask = true});
    ASSERT_TRUE(w.w.window.call_zbuffer_test(1));
    ASSERT_TRUE(w.w.window.call_zbuffer_write(0));
    w.clip_to({{8, 40, -10, 40}});
    // Equal depths, 40 against 40, must still draw.
    w.fill_depth(40);
    w.colorized(3, p, &kRed, true);
    EXPECT_RGBA(w.pixel(9, 5), kRed);
    // Now 40 lies in front of 41 and must be stored, although depth writing was set to 0 above.
    w.fill_depth(41);
    w.colorized(3, p, &kBlue, true);
    EXPECT_EQ(w.depth(9, 5), 40);
}

TEST(FrontMask, InsideRunsTakeTheDciRasterizersMaskedPath) {
    const QK_DCI_Point p[4] = {{1, 1, 5}, {5, 10, 9}, {9, 0, 1}, {14, 9, 40}};
    const QK_RGB32 colors[4] = {kRed, kBlue, rgba(0, 250, 0), kRed};
    for (const int depth_bits : {0, 16}) {
        Front_Window front({.depth_bits = depth_bits, .use_mask = true});
        front.clip_to({{3, 40, -10, 40}, {6, 8, 2, 5}});
        front.gouraud(4, p, colors);
        Front_Window dci({.depth_bits = depth_bits, .use_mask = true});
        dci.clip_to({{3, 40, -10, 40}, {6, 8, 2, 5}});
        dci.call<A_DCI_GOURAUD_POLYTRIANGLE>(4, p, colors);
        EXPECT_TRUE(masked(front, 7, 3));
        // pixels() runs row by row, so index 55 is column 7 of row 3, which lies in the hole.
        for (std::size_t i = 0; i < front.pixels().size(); ++i)
            ASSERT_TRUE(same(front.pixels()[i], dci.pixels()[i])) << "pixel " << i;
    }
}

TEST(FrontMask, APatternedCrossingTriangleThroughTheMask) {
    const uint8_t checks[2] = {0b10101010, 0b01010101};
    const User_Pattern pattern = {checks, 8, 2, 1};
    const QK_DCI_Point p[3] = {{-6, 0, 40}, {30, 4, 900}, {2, 11, 300}};
    for (const int depth_bits : {0, 16}) {
        Front_Window w({.depth_bits = depth_bits, .use_mask = true});
        w.clip_to({{8, 40, -10, 40}});
        w.face().face_pattern = 74;
        w.face().user_pattern = &pattern;
        // With the background filled, a covered pixel gets one of two colors, so one left
        // untouched inside the triangle is the mask's doing and not the pattern's.
        w.mode().pattern_flags = QK_PATTERN_FILL_BACKGROUND;
        w.color().pattern_background = kBlue;
        w.colorized(3, p, &kRed, true);
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 16; ++column) {
                if (masked(w, column, row)) {
                    EXPECT_RGBA(w.pixel(column, row), kUntouched);
                } else if (!same(w.pixel(column, row), kUntouched)) {
                    // The two rows are checked with the lowest bit first: row 0 has column 1 set,
                    // row 1 has column 0 set, so an odd sum is background.
                    const bool background = ((column + row) & 1) != 0;
                    EXPECT_RGBA(w.pixel(column, row), background ? kBlue : kRed);
                }
            }
        // The loop passes over undrawn pixels; these two prove that both colors appear: 9 + 4 is
        // odd, 10 + 4 is even.
        EXPECT_RGBA(w.pixel(9, 4), kBlue);
        EXPECT_RGBA(w.pixel(10, 4), kRed);
    }
}

}  // namespace
