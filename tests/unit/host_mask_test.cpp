// The substitute host's complex-clip mask rasterization.
#include <gtest/gtest.h>

#include "quarrowkit/facade.h"

namespace {

bool bit(const Frame_Buffer_Mask& mask, int c, int r) {
    const uint8_t* row = mask.mask_image->rows_by_buffer_row[r];
    return (row[c >> 3] & (0x80 >> (c & 7))) != 0;
}

std::vector<QK_Point> rect(float x0, float y0, float x1, float y1) {
    return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

TEST(HostMask, EvenOddWithHoleSetsOutsideBitsMsbFirst) {
    // Outer square covers pixel centers x 4..19, y 2..13; the hole x 8..11, y 6..9.
    QK_Contour_Set clip = qk::make_contour_set({rect(4, 2, 20, 14), rect(8, 6, 12, 10)});
    Frame_Buffer_Mask mask;
    ASSERT_EQ(mask.establish_configuration(32, 16, 0, 0), 0);
    ASSERT_EQ(mask.clear_and_rasterize_mask(clip), 0);
    EXPECT_EQ(mask.key, clip->change_id);
    ASSERT_TRUE(mask.mask_image);
    EXPECT_EQ(mask.mask_image->bytes_per_row % 16, 0);

    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 32; ++c) {
            bool in_outer = c >= 4 && c < 20 && r >= 2 && r < 14;
            bool in_hole = c >= 8 && c < 12 && r >= 6 && r < 10;
            EXPECT_EQ(bit(mask, c, r), !(in_outer && !in_hole)) << "pixel " << c << "," << r;
        }
    }
    // Most significant bit first: on row 3, columns 0 to 3 are outside.
    EXPECT_EQ(mask.mask_image->rows_by_buffer_row[3][0], 0xF0);
    EXPECT_EQ(mask.mask_image->rows_by_buffer_row[3][1], 0x00);
    EXPECT_EQ(mask.mask_image->rows_by_buffer_row[3][2], 0x0F);  // columns 16..19 inside, 20..23 outside
    // Buffer row 0 is the bottom row: the last row in memory.
    EXPECT_EQ(mask.mask_image->rows_by_buffer_row[0], mask.mask_image->rows_in_memory_order[15]);
}

TEST(HostMask, BitsAreDeviceCoordinatesMinusOrigin) {
    // A triangle in device coordinates; window origin (100, 50).
    QK_Contour_Set clip = qk::make_contour_set({{{100, 50, 0}, {116, 50, 0}, {100, 66, 0}}});
    Frame_Buffer_Mask mask;
    ASSERT_EQ(mask.establish_configuration(16, 16, 100, 50), 0);
    mask.clear_and_rasterize_mask(clip);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            // Center (c + 0.5, r + 0.5) relative to the corner; inside when x + y < 16.
            bool inside = (c + 0.5) + (r + 0.5) < 16;
            EXPECT_EQ(bit(mask, c, r), !inside) << c << "," << r;
        }
}

TEST(HostMask, ShiftedClipIsCachedUntilTheClipChanges) {
    QK_Rendition rendition = qk::make_rendition({0, 63, 0, 63});
    qk::clip_state(rendition).complex_clip = qk::make_contour_set({rect(0, 0, 10, 10)});
    qk::clip_state(rendition).clip_shift_x = -3;
    QK_Contour_Set first = rendition.shifted_complex_clip();
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->points(0)[0].x, -3.0f);
    QK_Contour_Set second = rendition.shifted_complex_clip();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->change_id, second->change_id);
    qk::clip_state(rendition).clip_shift_y = 5;
    QK_Contour_Set third = rendition.shifted_complex_clip();
    EXPECT_NE(third->change_id, first->change_id);
    EXPECT_FLOAT_EQ(third->points(0)[0].y, 5.0f);
}

}  // namespace
