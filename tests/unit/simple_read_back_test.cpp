// Read-back of buffer rectangles (records 101 and 103).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/driver_fixture.h"

namespace {

// The output handle is written, so the call goes through the record with it
// by reference, as the host makes it.
void read_back(Driver_Window& w, int record, QK_DCI_Point first, QK_DCI_Point second, QK_Image_Format format,
               QK_Shared_Image& output) {
    QK_Rendition rendition = qk::make_rendition({0, 0, 0, 0});
    const Action_Record& r = w.record(record);
    // The record keeps its entry point untyped, so the cast restores the signature before the
    // call, and the record's own owner goes in as the first argument.
    reinterpret_cast<Read_Image_Action>(r.function)(r.owner, &rendition, first, second, format, output);
}

// A recognisable value per buffer position.
uint32_t pattern32(int column, int row) { return 0xAB000000u | uint32_t(row) << 8 | uint32_t(column); }
// Row 1, column 1 gives 1101. The value never falls below 1000 in these small windows, so a depth
// that was really read cannot be mistaken for the 0 of a pixel outside the buffer.
uint16_t pattern16(int column, int row) { return uint16_t(1000 + row * 100 + column); }

// Needs an established window, since it dereferences the color buffer. Rows count in buffer order,
// from the bottom up, and the same window is handed back.
Driver_Window& painted(Driver_Window& w) {
    const Shared_Image_Record* image = w.renderer().Color_Buffer.get();
    for (int r = 0; r < image->height; ++r)
        for (int x = 0; x < image->width; ++x) {
            // The 8-bit value stays unique only up to 16 columns and 16 rows; the widest window
            // here has 8 columns.
            if (image->format == QK_IMAGE_RGB32) pixel32(w, x, r) = rgb32_from_word(pattern32(x, r));
            else image->rows_by_buffer_row[r][x] = uint8_t(r * 16 + x);
            // Windows established with 0 depth bits have no depth buffer to paint.
            if (w.renderer().Depth_Buffer) depth_at(w, x, r) = pattern16(x, r);
        }
    return w;
}

uint32_t out32(const QK_Shared_Image& out, int column, int row_from_top) {
    uint32_t v;
    // Copying the bytes avoids reading a pixel through a pointer of another type. Row 0 is the
    // first in memory, which the tests expect to be the top one.
    std::memcpy(&v, out->rows_in_memory_order[row_from_top] + column * 4, 4);
    return v;
}
uint16_t out16(const QK_Shared_Image& out, int column, int row_from_top) {
    uint16_t v;
    std::memcpy(&v, out->rows_in_memory_order[row_from_top] + column * 2, 2);
    return v;
}

TEST(SimpleReadBack, ColorRectangleComesBackTopRowFirst) {
    Driver_Window w(8, 6);
    // An origin away from zero proves that it is subtracted: taken as they stand, columns 101 to
    // 103 would lie outside this 8-pixel-wide buffer.
    w.options().set_window_origin(QK_Int_Point{100, 200});
    w.establish(1, 0);
    painted(w);
    for (const QK_Image_Format format : {QK_IMAGE_BUFFER_FORMAT, QK_IMAGE_RGB32}) {
        SCOPED_TRACE(int(format));
        QK_Shared_Image out;
        // Device columns 101..103, rows 204 (top) down to 202: buffer
        // columns 1..3, rows 4..2.
        read_back(w, A_READ_COLOR_IMAGE, {101, 204, 0}, {103, 202, 0}, format, out);
        // Stops the test here on a null handle, because the next lines dereference it.
        ASSERT_TRUE(out);
        EXPECT_EQ(out->format, QK_IMAGE_RGB32);
        EXPECT_EQ(out->width, 3);
        EXPECT_EQ(out->height, 3);
        for (int i = 0; i < 3; ++i)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(out32(out, x, i), pattern32(1 + x, 4 - i)) << x << "," << i;
    }
}

TEST(SimpleReadBack, EightBitAndDepthRectangles) {
    Driver_Window w(8, 6);
    w.establish(0, 16);
    painted(w);
    QK_Shared_Image colors;
    read_back(w, A_READ_COLOR_IMAGE, {2, 5, 0}, {6, 5, 0}, QK_IMAGE_MAPPED8, colors);
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->format, QK_IMAGE_MAPPED8);
    EXPECT_EQ(colors->height, 1);
    // Both corners are inclusive, so columns 2 to 6 of the single row 5 give five bytes, 82 to 86.
    for (int x = 0; x < 5; ++x) EXPECT_EQ(colors->rows_in_memory_order[0][x], 5 * 16 + 2 + x);

    QK_Shared_Image depths;
    read_back(w, A_READ_DEPTH_IMAGE, {0, 1, 0}, {1, 0, 0}, QK_IMAGE_BUFFER_FORMAT, depths);
    ASSERT_TRUE(depths);
    EXPECT_EQ(depths->format, QK_IMAGE_DEPTH16);
    // The top row comes first here too: 1100 and 1101 from buffer row 1, then 1000 and 1001 from
    // row 0.
    EXPECT_EQ(out16(depths, 0, 0), pattern16(0, 1));
    EXPECT_EQ(out16(depths, 1, 0), pattern16(1, 1));
    EXPECT_EQ(out16(depths, 0, 1), pattern16(0, 0));
    EXPECT_EQ(out16(depths, 1, 1), pattern16(1, 0));
}

TEST(SimpleReadBack, OutputIsReusedOnlyWhenItFits) {
    Driver_Window w(8, 6);
    w.establish(1, 16);
    painted(w);
    struct Case {
        const char* name;
        int record;
        int32_t width, height, format;
        bool reused;
    };
    // Each mismatching case differs from the fitting image in one property only, so a failure
    // points to the check concerned.
    const Case cases[] = {
        {"color of the right size and format", A_READ_COLOR_IMAGE, 2, 3, QK_IMAGE_RGB32, true},
        {"color of another width", A_READ_COLOR_IMAGE, 3, 3, QK_IMAGE_RGB32, false},
        {"color of another height", A_READ_COLOR_IMAGE, 2, 2, QK_IMAGE_RGB32, false},
        {"color of another format", A_READ_COLOR_IMAGE, 2, 3, QK_IMAGE_MAPPED8, false},
        {"depth of the right size", A_READ_DEPTH_IMAGE, 2, 3, QK_IMAGE_DEPTH16, true},
        {"depth given a color image", A_READ_DEPTH_IMAGE, 2, 3, QK_IMAGE_RGB32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QK_Shared_Image out(Shared_Image_Record::create(c.width, c.height, c.format));
        Shared_Image_Record* given = out.get();
        // Held elsewhere too, so a replaced image must be released, not lost.
        QK_Shared_Image elsewhere = out;
        // Columns 4 to 5 and rows 2 down to 0 make an image 2 wide and 3 high, the size the
        // reusable cases are created with.
        read_back(w, c.record, {4, 2, 0}, {5, 0, 0}, QK_IMAGE_BUFFER_FORMAT, out);
        ASSERT_TRUE(out);
        // The second handle keeps the given image alive, so a new image cannot turn up at the same
        // address and pass for a reused one.
        EXPECT_EQ(out.get() == given, c.reused);
        // Two references are the output and the second handle; after a replacement only the second
        // handle is left.
        EXPECT_EQ(given->reference_count.load(), c.reused ? 2u : 1u);
        EXPECT_EQ(out->width, 2);
        EXPECT_EQ(out->height, 3);
        if (c.record == A_READ_COLOR_IMAGE) {
            // The last pixel of the image, column 1 of the third row, is buffer column 5, row 0.
            EXPECT_EQ(out32(out, 1, 2), pattern32(5, 0));
        } else {
            EXPECT_EQ(out16(out, 1, 2), pattern16(5, 0));
        }
    }
}

TEST(SimpleReadBack, ARequestForAnotherFormatLeavesTheOutputNull) {
    struct Case {
        const char* name;
        int32_t color_system;
        int record;
        QK_Image_Format request;
    };
    const Case cases[] = {
        {"depth format from the 32-bit color", 1, A_READ_COLOR_IMAGE, QK_IMAGE_DEPTH16},
        {"8-bit format from the 32-bit color", 1, A_READ_COLOR_IMAGE, QK_IMAGE_MAPPED8},
        {"32-bit format from the 8-bit color", 0, A_READ_COLOR_IMAGE, QK_IMAGE_RGB32},
        {"color format from depth", 1, A_READ_DEPTH_IMAGE, QK_IMAGE_RGB32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The color system differs between cases, so each gets its own window. Nothing is painted,
        // as no pixel is compared.
        Driver_Window w(4, 4);
        w.establish(c.color_system, 16);
        QK_Shared_Image out(Shared_Image_Record::create(2, 2, QK_IMAGE_RGB32));
        QK_Shared_Image elsewhere = out;
        read_back(w, c.record, {0, 1, 0}, {1, 0, 0}, c.request, out);
        EXPECT_FALSE(out);
        // The output started with a fitting or unfitting image alike, and a count of 1 shows that
        // its reference was given up, not just overwritten.
        EXPECT_EQ(elsewhere->reference_count.load(), 1u);
    }
}

TEST(SimpleReadBack, AnEmptyRectangleCopiesNothing) {
    Driver_Window w(4, 4);
    w.establish(1, 0);
    painted(w);
    // Top below bottom, and right left of left: no image of that size exists,
    // so a mismatched output is released and none takes its place.
    QK_Shared_Image out(Shared_Image_Record::create(2, 2, QK_IMAGE_RGB32));
    // The height is 0 - 1 + 1 = 0, while the width is a valid 2.
    read_back(w, A_READ_COLOR_IMAGE, {0, 0, 0}, {1, 1, 0}, QK_IMAGE_BUFFER_FORMAT, out);
    EXPECT_FALSE(out);
    // Here the width is 2 - 3 + 1 = 0. The output is already null from the call before, so this
    // also covers an empty rectangle with no image to release.
    read_back(w, A_READ_COLOR_IMAGE, {3, 3, 0}, {2, 3, 0}, QK_IMAGE_BUFFER_FORMAT, out);
    EXPECT_FALSE(out);
}

TEST(SimpleReadBack, PixelsBeyondTheBufferReadAsZero) {
    Driver_Window w(4, 3);
    w.establish(1, 16);
    painted(w);
    // Device columns -1..4 and rows 3 (top, above the window) down to 1.
    QK_Shared_Image out(Shared_Image_Record::create(6, 3, QK_IMAGE_RGB32));
    // The image fits the request and so is reused; the filler, 6 pixels of 4 bytes a row, would
    // show through wherever a pixel was left unwritten instead of zeroed.
    for (int i = 0; i < 3; ++i) std::memset(out->rows_in_memory_order[i], 0xEE, 24);
    read_back(w, A_READ_COLOR_IMAGE, {-1, 3, 0}, {4, 1, 0}, QK_IMAGE_RGB32, out);
    ASSERT_TRUE(out);
    for (int i = 0; i < 3; ++i)
        for (int x = 0; x < 6; ++x) {
            // Image pixel (0, 0) is column -1, row 3, outside on both axes. Rows run from 3 to 1,
            // so only the upper bound needs testing.
            const int column = x - 1, row = 3 - i;
            const bool in_buffer = column >= 0 && column < 4 && row < 3;
            EXPECT_EQ(out32(out, x, i), in_buffer ? pattern32(column, row) : 0u) << x << "," << i;
        }
    // Wholly outside: every pixel reads 0.
    QK_Shared_Image depths;
    // A rectangle off the buffer still has a size, 2 by 2, so unlike an empty one it yields an
    // image.
    read_back(w, A_READ_DEPTH_IMAGE, {10, 10, 0}, {11, 9, 0}, QK_IMAGE_DEPTH16, depths);
    ASSERT_TRUE(depths);
    for (int i = 0; i < 2; ++i)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(out16(depths, x, i), 0);
    EXPECT_TRUE(qk::image_guards_intact());
}

}  // namespace
