/*
 * Fills the part of the clip rectangle that lies inside an image with a single value: a one-byte
 * index, a 32-bit color word or the depth 0xFFFF. Each entry fetches its image and returns without
 * drawing if there is none; clip_in_image then turns window coordinates into buffer ranges, and
 * fill_rectangle chooses between one block and separate rows, calling the entry's lambda to store
 * the pixels. The two color entries leave this path when the face pattern is not solid and pass
 * the rectangle to QN_Span_DC_Rectangle.
 */
#include "raster/fill.h"

#include <cstring>

#include "core/raster_renderer.h"
#include "raster/action_buffers.h"

namespace {

// The clip rectangle in buffer rows and columns, clamped to the image.
bool clip_in_image(const Raster_Renderer* r, QK_Rendition_Arg rendition, const Shared_Image_Record* image,
                   Buffer_Range* rows, Buffer_Range* columns) {
    // The window origin is subtracted in 64 bits, so an extreme clip bound cannot overflow before
    // it is clamped. With an origin of 100, a clip from 90 to 150 becomes -10 to 50.
    const QK_Int_Rectangle clip = (*rendition)->clip->clip_rectangle;
    *columns = clamp_range(int64_t(clip.xmin) - r->window_origin_x, int64_t(clip.xmax) - r->window_origin_x,
                           image->width);
    *rows = clamp_range(int64_t(clip.ymin) - r->window_origin_y, int64_t(clip.ymax) - r->window_origin_y,
                        image->height);
    // Callers must stop on false: fill_rectangle subtracts 1 from an unsigned row count, which
    // would wrap to a huge size for an empty range.
    return !rows->empty() && !columns->empty();
}

// Fill the rectangle with a pixel fill of the image's format. When the
// rectangle spans the image's full width its rows are one block from the top
// row on, padding between rows included, and are filled at once; otherwise
// row by row, bottom row first.
template <class Fill_Pixels>
void fill_rectangle(const Shared_Image_Record* image, int32_t pixel_bytes, const Buffer_Range& rows,
                    const Buffer_Range& columns, Fill_Pixels fill) {
    const std::size_t pitch = std::size_t(image->bytes_per_row);
    // The pitch must be a whole number of pixels, or rows after the first would start in the
    // middle of a pixel of the block.
    if (columns.count() == image->width && pitch % std::size_t(pixel_bytes) == 0) {
        // Buffer rows count upwards while memory runs downwards, so the highest buffer row has the
        // lowest address.
        uint8_t* top = image->rows_by_buffer_row[rows.last];
        // The last row adds only its width, so its own padding stays untouched. Three rows of 5
        // one-byte pixels at a pitch of 8 give 2 * 8 + 5 = 21.
        const std::size_t pixels = (std::size_t(rows.count()) - 1) * (pitch / std::size_t(pixel_bytes)) +
                                   std::size_t(image->width);
        fill(top, pixels);
        return;
    }
    for (int32_t row = rows.first; row <= rows.last; ++row)
        fill(image->rows_by_buffer_row[row] + std::size_t(columns.first) * std::size_t(pixel_bytes),
             std::size_t(columns.count()));
}

}  // namespace

void fill_rgb32_words(uint8_t* pixel, std::size_t n, uint32_t value) {
    if (n > 0 && (reinterpret_cast<uintptr_t>(pixel) & 7) != 0) {
        std::memcpy(pixel, &value, 4);
        pixel += 4;
        --n;
    }
    // Both halves are the same word, so the pair is right in either byte order.
    const uint64_t pair = uint64_t(value) << 32 | value;
    // Six words starting 4 bytes past a boundary are written as one word, two pairs and one word.
    for (; n >= 2; n -= 2, pixel += 8) std::memcpy(pixel, &pair, 8);
    if (n > 0) std::memcpy(pixel, &value, 4);
}

void fill_clip_rectangle_mapped8(QK_Owner owner, QK_Rendition_Arg rendition) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    const Shared_Image_Record* image = color_image_of_bytes(r->Color_Buffer);
    if (!image) return;
    // The pattern is tested before any clamping: the span call gets the clip rectangle in window
    // coordinates, without the origin subtracted.
    if ((*rendition)->face->face_pattern != kSolidPattern) {
        const QK_Int_Rectangle clip = (*rendition)->clip->clip_rectangle;
        QN_Span_DC_Rectangle(owner, rendition, clip.xmin, clip.xmax, clip.ymin, clip.ymax);
        return;
    }
    Buffer_Range rows, columns;
    if (!clip_in_image(r, rendition, image, &rows, &columns)) return;
    const uint8_t index = (*rendition)->color->window_color_index;
    fill_rectangle(image, 1, rows, columns, [index](uint8_t* p, std::size_t n) { std::memset(p, index, n); });
}

void fill_clip_rectangle_rgb32(QK_Owner owner, QK_Rendition_Arg rendition) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    const Shared_Image_Record* image = image_of_format(r->Color_Buffer, QK_IMAGE_RGB32);
    if (!image) return;
    if ((*rendition)->face->face_pattern != kSolidPattern) {
        const QK_Int_Rectangle clip = (*rendition)->clip->clip_rectangle;
        QN_Span_DC_Rectangle(owner, rendition, clip.xmin, clip.xmax, clip.ymin, clip.ymax);
        return;
    }
    Buffer_Range rows, columns;
    if (!clip_in_image(r, rendition, image, &rows, &columns)) return;
    const uint32_t word = rgb32_word((*rendition)->color->window_color);
    fill_rectangle(image, 4, rows, columns, [word](uint8_t* p, std::size_t n) { fill_rgb32_words(p, n, word); });
}

void clear_depth_in_clip_rectangle(QK_Owner owner, QK_Rendition_Arg rendition) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    const Shared_Image_Record* depth = image_of_format(r->Depth_Buffer, QK_IMAGE_DEPTH16);
    // A color buffer must be attached even though only depth is written. The ranges below are
    // clamped to the depth image's own size.
    if (!r->Color_Buffer || !depth) return;
    Buffer_Range rows, columns;
    if (!clip_in_image(r, rendition, depth, &rows, &columns)) return;
    // 0xFFFF is two bytes of 0xFF, so the clear is a byte fill.
    fill_rectangle(depth, 2, rows, columns, [](uint8_t* p, std::size_t n) { std::memset(p, 0xFF, n * 2); });
}
