/*
 * Checks the cursors that walk color, depth and mask memory in step, then the depth-tested plot,
 * the masked blend and the 32-bit write rules. The mask cursor and move tests use plain arrays,
 * since only pointer arithmetic is at stake there. The address and blend tests use Cursor_Window,
 * which gives a renderer real buffers and a single cleared mask, so that a cursor can be compared
 * with row pointers taken from the buffers themselves. RasterPixelCursor repeats its tests for
 * 32-bit and 8-bit color, choosing the matching routines by the test parameter.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/mask_cache.h"
#include "raster/cursors.h"
#include "raster/pixel_rules.h"
#include "raster/rgb32_rules.h"
#include "support/driver_fixture.h"

namespace {

// --- mask cursors alone --------------------------------------------------------------

TEST(RasterMaskCursor, MovesCarryWholeBytesInBothDirections) {
    struct Case {
        int32_t bit, n;
        int byte_delta;
        int32_t new_bit;
    };
    // The new position is bit + n split into whole bytes and a bit of 0 to 7, with the byte count
    // rounded down. From bit 2 by -10 the sum is -8, which is byte -1, bit 0; from bit 0 by -1 it
    // is byte -1, bit 7. Division that truncates toward zero would leave the second one at byte 0
    // with a negative bit.
    const Case cases[] = {
        {0, -1, -1, 7}, {0, -8, -1, 0}, {0, -9, -2, 7}, {7, 1, 1, 0},  {3, 13, 2, 0},
        {5, -3, 0, 2},  {2, -10, -1, 0}, {0, 0, 0, 0},  {6, 17, 2, 7}, {1, -1, 0, 0},
    };
    uint8_t bytes[8] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bit " << c.bit << " by " << c.n);
        // The cases move at most two bytes either way, so starting at byte 4 keeps the pointers
        // inside the eight bytes.
        const Mask_Cursor in = {bytes + 4, c.bit};
        // The null byte and bit -1 match no expected result, so a field the routine fails to set
        // shows up.
        Mask_Cursor out = {nullptr, -1};
        EXPECT_EQ(mask_cursor_at_column(in, &out, c.n), &out);
        EXPECT_EQ(out.byte - bytes, 4 + c.byte_delta);
        EXPECT_EQ(out.bit, c.new_bit);
        // The offset routine must land on the same place as mask_cursor_at_column for the same
        // input.
        Mask_Cursor same = {nullptr, -1};
        mask_cursor_offset(in, &same, c.n);
        EXPECT_EQ(same.byte, out.byte);
        EXPECT_EQ(same.bit, out.bit);
    }
}

// The returned copy must be taken before the cursor moves. Each direction is stepped twice: once
// over a byte boundary, where both the byte and the bit change, and once inside a byte, where only
// the bit does.
TEST(RasterMaskCursor, PostIncrementAndDecrementReturnTheOldPosition) {
    uint8_t bytes[4] = {};
    Mask_Cursor c = {bytes + 2, 0};
    Mask_Cursor old;
    mask_cursor_post_decrement(c, &old);
    EXPECT_EQ(old.byte, bytes + 2);
    EXPECT_EQ(old.bit, 0);
    EXPECT_EQ(c.byte, bytes + 1);
    EXPECT_EQ(c.bit, 7);

    mask_cursor_post_decrement(c, &old);
    EXPECT_EQ(c.byte, bytes + 1);
    EXPECT_EQ(c.bit, 6);

    // Bit 7 is the last of its byte, so the next increment has to go on to bit 0 of the following
    // byte.
    c = {bytes + 1, 7};
    mask_cursor_post_increment(c, &old);
    EXPECT_EQ(old.byte, bytes + 1);
    EXPECT_EQ(old.bit, 7);
    EXPECT_EQ(c.byte, bytes + 2);
    EXPECT_EQ(c.bit, 0);
    mask_cursor_post_increment(c, &old);
    EXPECT_EQ(c.byte, bytes + 2);
    EXPECT_EQ(c.bit, 1);
}

// Bit n of a cursor is tested with 0x80 >> n, so 0x80 is bit 0 and 0x04 is bit 5. Bits 1 and 7 are
// clear and would be read as set or clear wrongly if the order were reversed: 0x04 would then be
// bit 2.
TEST(RasterMaskCursor, BitZeroIsTheMostSignificantBit) {
    uint8_t byte = 0x80 | 0x04;
    EXPECT_TRUE(mask_cursor_is_set({&byte, 0}));
    EXPECT_FALSE(mask_cursor_is_set({&byte, 1}));
    EXPECT_TRUE(mask_cursor_is_set({&byte, 5}));
    EXPECT_FALSE(mask_cursor_is_set({&byte, 7}));
}

// --- cursors on a renderer's buffers ------------------------------------------------------

// A renderer with color and depth buffers and one current mask of the
// window's size, all bits clear.
struct Cursor_Window {
    // A row of 24 columns takes three mask bytes, so columns 11 and 13 of the tests fall in the
    // second one.
    explicit Cursor_Window(int32_t color_system) : window(24, 12) {
        window.establish(color_system, 16);
        Raster_Renderer& r = window.renderer();
        if (!r.mask_cache) mask_cache_create(r.mask_cache);
        mask = new Frame_Buffer_Mask();
        mask->establish_configuration(24, 12, 0, 0);
        const Shared_Image_Record* image = mask->mask_image.get();
        // Whole rows are cleared, padding included, because a set bit would block drawing at its
        // column.
        for (int row = 0; row < image->height; ++row) std::memset(image->rows_in_memory_order[row], 0, image->bytes_per_row);
        // The cache is emptied before the mask is linked in by hand. Head, tail and count must
        // then agree on a list of one entry; emptying it afterwards would drop the new mask again.
        r.mask_cache->empty();
        r.mask_cache->head = r.mask_cache->tail = mask;
        r.mask_cache->count = 1;
    }

    const Raster_Renderer* renderer() const { return &window.renderer(); }
    uint8_t* color_row(int row) const { return window.renderer().Color_Buffer->rows_by_buffer_row[row]; }
    uint16_t* depth_row(int row) const {
        return reinterpret_cast<uint16_t*>(window.renderer().Depth_Buffer->rows_by_buffer_row[row]);
    }
    uint8_t* mask_row(int row) const { return mask->mask_image->rows_by_buffer_row[row]; }
    // Column 5 gives byte 0 and 0x80 >> 5 = 0x04, the same bit order the cursors use. The method
    // can be const because it changes the mask's memory and not the struct.
    void set_mask_bit(int row, int column) const { mask_row(row)[column >> 3] |= uint8_t(0x80 >> (column & 7)); }

    Driver_Window window;
    Frame_Buffer_Mask* mask = nullptr;
};

// The parameter is the color system given to establish: 1 for 32-bit pixels, 2 for 8-bit indices.
class RasterPixelCursor : public testing::TestWithParam<int32_t> {};

TEST_P(RasterPixelCursor, AtAddressesPixelMaskBitAndDepthOfTheBufferRow) {
    const bool rgb32 = GetParam() == 1;
    const int size = rgb32 ? 4 : 1;
    Cursor_Window w(GetParam());
    // The row helpers read through these buffers, so the test stops here if one was not created.
    ASSERT_TRUE(w.window.renderer().Color_Buffer);
    ASSERT_TRUE(w.window.renderer().Depth_Buffer);

    Masked_Pixel_Cursor p;
    if (rgb32) masked_pixel_cursor_at_rgb32(w.renderer(), &p, 5, 13);
    else masked_pixel_cursor_at_mapped8(w.renderer(), &p, 5, 13);
    // Column 13 lies 52 bytes into a 32-bit row and 13 bytes into an 8-bit one. Its mask position
    // does not depend on the format: 13 >> 3 = 1 and 13 & 7 = 5.
    EXPECT_EQ(p.pixel, w.color_row(5) + 13 * size);
    EXPECT_EQ(p.mask.byte, w.mask_row(5) + 1);
    EXPECT_EQ(p.mask.bit, 5);

    Masked_Pixel_Cursor ex;
    // The point lies far outside the 24 x 12 window, so a cursor that took its address from it
    // instead of from row 5, column 13 would differ from p.
    const QK_DCI_Point ignored = {1000, 1000, 0};
    if (rgb32) masked_pixel_cursor_at_ex_rgb32(w.renderer(), &ex, &ignored, 5, 13);
    else masked_pixel_cursor_at_ex_mapped8(w.renderer(), &ex, &ignored, 5, 13);
    EXPECT_EQ(ex.pixel, p.pixel);
    EXPECT_EQ(ex.mask.byte, p.mask.byte);
    EXPECT_EQ(ex.mask.bit, p.mask.bit);

    const int32_t z = 0;
    Masked_Depth_Cursor d;
    if (rgb32) masked_depth_cursor_at_rgb32(w.renderer(), &d, nullptr, 5, 13, &z);
    else masked_depth_cursor_at_mapped8(w.renderer(), &d, nullptr, 5, 13, &z);
    EXPECT_EQ(d.pixel, p.pixel);
    EXPECT_EQ(d.mask.byte, p.mask.byte);
    EXPECT_EQ(d.mask.bit, 5);
    // The sum is in 16-bit depth values, hence 26 bytes, whatever the pixel size.
    EXPECT_EQ(d.depth, w.depth_row(5) + 13);
    // The cursor refers to the caller's depth accumulator by address, so the accumulator has to
    // outlive it.
    EXPECT_EQ(d.z, &z);
}

TEST_P(RasterPixelCursor, RowStepOfTheBuffersMovesOneDeviceRowDown) {
    const bool rgb32 = GetParam() == 1;
    Cursor_Window w(GetParam());
    // The step depends on the bytes per pixel, so it must be made for the same format as the
    // routines that use it.
    const Row_Step step = row_step_of(w.renderer(), rgb32 ? 4 : 1);
    const int32_t z = 0;

    Masked_Pixel_Cursor p, below;
    Masked_Depth_Cursor d, d_below;
    if (rgb32) {
        masked_pixel_cursor_at_rgb32(w.renderer(), &p, 5, 11);
        // Buffer rows count upward while device rows count downward, so the device row below
        // buffer row 5 is buffer row 4.
        masked_pixel_cursor_at_rgb32(w.renderer(), &below, 4, 11);
        masked_depth_cursor_at_rgb32(w.renderer(), &d, nullptr, 5, 11, &z);
        masked_depth_cursor_at_rgb32(w.renderer(), &d_below, nullptr, 4, 11, &z);
        masked_pixel_cursor_next_row_rgb32(p, step);
        masked_depth_cursor_next_row_rgb32(d, step);
    } else {
        masked_pixel_cursor_at_mapped8(w.renderer(), &p, 5, 11);
        masked_pixel_cursor_at_mapped8(w.renderer(), &below, 4, 11);
        masked_depth_cursor_at_mapped8(w.renderer(), &d, nullptr, 5, 11, &z);
        masked_depth_cursor_at_mapped8(w.renderer(), &d_below, nullptr, 4, 11, &z);
        masked_pixel_cursor_next_row_mapped8(p, step);
        masked_depth_cursor_next_row_mapped8(d, step);
    }
    EXPECT_EQ(p.pixel, below.pixel);
    EXPECT_EQ(p.mask.byte, below.mask.byte);
    EXPECT_EQ(p.mask.bit, below.mask.bit);
    EXPECT_EQ(d.pixel, d_below.pixel);
    EXPECT_EQ(d.depth, d_below.depth);
    EXPECT_EQ(d.mask.byte, d_below.mask.byte);

    // Going back by the same step must restore the start: column 11 is mask byte 1, bit 3.
    if (rgb32) masked_pixel_cursor_prev_row_rgb32(p, step);
    else masked_pixel_cursor_prev_row_mapped8(p, step);
    EXPECT_EQ(p.pixel, w.color_row(5) + 11 * (rgb32 ? 4 : 1));
    EXPECT_EQ(p.mask.byte, w.mask_row(5) + 1);
    EXPECT_EQ(p.mask.bit, 3);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, RasterPixelCursor, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return info.param == 1 ? std::string("rgb32") : std::string("mapped8");
                         });

TEST(RasterPixelCursorMoves, StepsAreInPixelsDepthValuesAndMaskBits) {
    // Pointers into plain arrays: the moving routines touch only the cursor.
    alignas(4) uint8_t pixels[256] = {};
    uint16_t depths[128] = {};
    uint8_t mask[32] = {};
    const int32_t z = 0;
    // The members are the pixel, depth and mask steps. The three differ so that using one in place
    // of another is noticed; 24 mask bits are three whole bytes, which leaves the bit as it was.
    const Row_Step step = {10, 7, 24};

    Masked_Pixel_Cursor p = {pixels + 100, {mask + 8, 2}};
    masked_pixel_cursor_next_row_rgb32(p, step);
    EXPECT_EQ(p.pixel, pixels + 140);  // 4 x pixel step bytes
    EXPECT_EQ(p.mask.byte, mask + 11);
    EXPECT_EQ(p.mask.bit, 2);
    masked_pixel_cursor_prev_row_rgb32(p, step);
    EXPECT_EQ(p.pixel, pixels + 100);
    EXPECT_EQ(p.mask.byte, mask + 8);

    masked_pixel_cursor_next_row_mapped8(p, step);
    EXPECT_EQ(p.pixel, pixels + 110);
    masked_pixel_cursor_prev_row_mapped8(p, step);

    Masked_Depth_Cursor d = {pixels + 100, {mask + 8, 2}, depths + 50, &z};
    masked_depth_cursor_next_row_rgb32(d, step);
    EXPECT_EQ(d.pixel, pixels + 140);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(d.depth) - reinterpret_cast<uint8_t*>(depths + 50), 14);  // 2 x depth step
    EXPECT_EQ(d.mask.byte, mask + 11);
    // The 8-bit step adds 10 bytes to the 40 already made, while the depth moves another 7 values,
    // from 57 to 64, as it does in either format.
    masked_depth_cursor_next_row_mapped8(d, step);
    EXPECT_EQ(d.pixel, pixels + 150);
    EXPECT_EQ(d.depth, depths + 64);
    // One step of each format was taken, so one of each has to be undone; the mask goes back from
    // byte 14 to byte 8.
    masked_depth_cursor_prev_row_mapped8(d, step);
    masked_depth_cursor_prev_row_rgb32(d, step);
    EXPECT_EQ(d.pixel, pixels + 100);
    EXPECT_EQ(d.depth, depths + 50);
    EXPECT_EQ(d.mask.byte, mask + 8);
    EXPECT_EQ(d.mask.bit, 2);

    // Offsets make copies; advances move in place.
    const Masked_Pixel_Cursor start = {pixels + 100, {mask + 8, 2}};
    Masked_Pixel_Cursor moved;
    // Nine 32-bit pixels are 36 bytes, so the pixel goes from 100 to 64.
    masked_pixel_cursor_offset_rgb32(start, &moved, -9);
    EXPECT_EQ(moved.pixel, pixels + 64);
    EXPECT_EQ(moved.mask.byte, mask + 7);  // bit 2 - 9 = bit 1 of the byte before
    EXPECT_EQ(moved.mask.bit, 1);
    EXPECT_EQ(start.pixel, pixels + 100);
    masked_pixel_cursor_offset_mapped8(start, &moved, 6);
    EXPECT_EQ(moved.pixel, pixels + 106);
    EXPECT_EQ(moved.mask.byte, mask + 9);
    EXPECT_EQ(moved.mask.bit, 0);

    Masked_Pixel_Cursor a = start;
    // The advance returns the cursor it was given, not a copy.
    EXPECT_EQ(&masked_pixel_cursor_advance_rgb32(a, 3), &a);
    EXPECT_EQ(a.pixel, pixels + 112);
    EXPECT_EQ(a.mask.bit, 5);
    // Three pixels forward at four bytes and three back at one leave the pixel 9 bytes on, yet the
    // mask bit returns to 2, because it counts pixels and not bytes.
    masked_pixel_cursor_advance_mapped8(a, -3);
    EXPECT_EQ(a.pixel, pixels + 109);
    EXPECT_EQ(a.mask.bit, 2);

    const Masked_Depth_Cursor ds = {pixels + 100, {mask + 8, 2}, depths + 50, &z};
    Masked_Depth_Cursor dm;
    // Seven pixels are 28 color bytes, 7 depth values and 7 mask bits; bit 2 + 7 = 9 is bit 1 of
    // the next byte.
    masked_depth_cursor_offset_rgb32(ds, &dm, 7);
    EXPECT_EQ(dm.pixel, pixels + 128);
    EXPECT_EQ(dm.depth, depths + 57);
    EXPECT_EQ(dm.mask.byte, mask + 9);
    EXPECT_EQ(dm.mask.bit, 1);
    EXPECT_EQ(dm.z, &z);
    masked_depth_cursor_offset_mapped8(ds, &dm, -2);
    EXPECT_EQ(dm.pixel, pixels + 98);
    EXPECT_EQ(dm.depth, depths + 48);
    EXPECT_EQ(dm.mask.bit, 0);
    Masked_Depth_Cursor da = ds;
    // One step of each size adds 4 + 1 color bytes, but two depth values and two mask bits.
    masked_depth_cursor_advance_rgb32(da, 1);
    masked_depth_cursor_advance_mapped8(da, 1);
    EXPECT_EQ(da.pixel, pixels + 105);
    EXPECT_EQ(da.depth, depths + 52);
    EXPECT_EQ(da.mask.bit, 4);
}

TEST(RasterDepthCursorPlot, LessOrEqualPassesUnlessTheMaskBitIsSet) {
    struct Case {
        int32_t accumulator;
        uint16_t stored;
        bool masked;
        bool drawn;
        uint16_t depth_after;
    };
    // The accumulator has 15 fraction bits; the added half is lost when it is shifted down, so the
    // depth compared and stored is 300.
    const int32_t at_300 = (300 << 15) + 0x4000;
    const Case cases[] = {
        {at_300, 300, false, true, 300},
        {at_300, 299, false, false, 299},
        {at_300, 301, false, true, 300},
        {at_300, 0xFFFF, true, false, 0xFFFF},
        // Bits above the 16 of the depth are dropped: 0x10005 stores 5.
        {int32_t(uint32_t(0x10005) << 15), 5, false, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "accumulator " << c.accumulator << " over " << c.stored);
        QK_RGB32 pixel = {1, 2, 3, 4};
        uint8_t index = 9;
        uint16_t depth = c.stored;
        // Bit 2 is 0x20. The masked case sets that bit alone and the others set every bit but that
        // one, so a plot reading a neighboring bit fails either way.
        uint8_t mask = c.masked ? 0x20 : 0xDF;  // only bit 2 matters
        Masked_Depth_Cursor d = {reinterpret_cast<uint8_t*>(&pixel), {&mask, 2}, &depth, &c.accumulator};
        const QK_RGB32 color = {10, 20, 30, 40};
        masked_depth_cursor_plot_rgb32(d, &color);
        EXPECT_EQ(rgb32_word(pixel), c.drawn ? rgb32_word(color) : rgb32_word(QK_RGB32{1, 2, 3, 4}));
        EXPECT_EQ(depth, c.depth_after);

        // The first plot may have changed the stored depth, so it is put back before the same
        // cursor is pointed at the 8-bit pixel.
        depth = c.stored;
        d.pixel = &index;
        const uint8_t new_index = 77;
        masked_depth_cursor_plot_mapped8(d, &new_index);
        EXPECT_EQ(index, c.drawn ? 77 : 9);
        EXPECT_EQ(depth, c.depth_after);
    }
}

// --- the masked blend ----------------------------------------------------------------

TEST(RasterMaskedBlend, BlendsThroughTheMaskKeepingThePixelAlpha) {
    Cursor_Window w(1);
    QK_RGB32* row = reinterpret_cast<QK_RGB32*>(w.color_row(3));
    row[4] = QK_RGB32{0, 0, 0, 77};
    row[5] = QK_RGB32{0, 0, 0, 77};
    row[6] = QK_RGB32{9, 9, 9, 77};
    // Only column 5 is masked, between two columns that are drawn.
    w.set_mask_bit(3, 5);

    const QK_RGB32 red_half = {0, 0, 255, 128};
    Masked_Pixel_Cursor c;
    masked_pixel_cursor_at_rgb32(w.renderer(), &c, 3, 4);
    masked_pixel_cursor_blend_rgb32(c, red_half);
    // Red becomes 255 x 128 / 255 = 128, while the alpha stays 77 and is not taken from the
    // source.
    EXPECT_EQ(rgb32_word(row[4]), rgb32_word(QK_RGB32{0, 0, 128, 77}));

    masked_pixel_cursor_advance_rgb32(c, 1);
    masked_pixel_cursor_blend_rgb32(c, red_half);
    EXPECT_EQ(rgb32_word(row[5]), rgb32_word(QK_RGB32{0, 0, 0, 77}));  // masked

    // An opaque source is stored whole, alpha included.
    masked_pixel_cursor_advance_rgb32(c, 1);
    masked_pixel_cursor_blend_rgb32(c, QK_RGB32{1, 2, 3, 255});
    EXPECT_EQ(rgb32_word(row[6]), rgb32_word(QK_RGB32{1, 2, 3, 255}));
}

// --- the 32-bit write rules on a renderer ---------------------------------------------

TEST(RasterWriteRules, EachRuleOverTheSamePixels) {
    Driver_Window w(4, 4);
    Raster_Renderer& r = w.renderer();
    // The background is set before the merge rule is built from the renderer, so the result does
    // not depend on when the rule reads it.
    r.merge_background_color = QK_RGB32{1, 2, 3, 4};
    const rgb32_rules::Store_Interpolated store{};
    const rgb32_rules::Blend_Interpolated blend{};
    const rgb32_rules::Merge_Interpolated merge(&r);
    const QK_RGB32 color = {0x40, 0xFF, 0x80, 0x80};
    struct Case {
        QK_RGB32 pixel;
        QK_RGB32 blended, merged;
    };
    // Blending divides by 255 and drops the remainder: 0xFF under 0x40 gives (64 x 128 + 255 x
    // 127) / 255 = 159. Unlike the masked blend above, this rule sets the pixel's alpha to 255.
    const Case cases[] = {
        // Over the background: blend (0x40 x 128 + 1 x 127) / 255 = 32, ...;
        // merge takes the color, opaque.
        {{1, 2, 3, 4}, {32, 128, 65, 255}, {0x40, 0xFF, 0x80, 0xFF}},
        // Over the color itself: merge leaves it, alpha 0x80 included.
        {color, {0x40, 0xFF, 0x80, 255}, color},
        // Elsewhere merge keeps the AND, opaque.
        {{0xFF, 0x0F, 0xC0, 0}, {159, 135, 159, 255}, {0x40, 0x0F, 0x80, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << rgb32_word(c.pixel));
        // Each rule gets a fresh copy of the pixel, because the write before it has changed p.
        QK_RGB32 p = c.pixel;
        store.write(&p, color);
        EXPECT_EQ(rgb32_word(p), rgb32_word(color));
        p = c.pixel;
        // This rule takes the color as a packed word, the other two as a QK_RGB32.
        blend.write(&p, rgb32_word(color));
        EXPECT_EQ(rgb32_word(p), rgb32_word(c.blended));
        p = c.pixel;
        merge.write(&p, color);
        EXPECT_EQ(rgb32_word(p), rgb32_word(c.merged));
        p = c.pixel;
        // The free function must give the same pixel as the rule object.
        merge_pixel_rgb32(&r, &p, color);
        EXPECT_EQ(rgb32_word(p), rgb32_word(c.merged));
    }
}

}  // namespace
