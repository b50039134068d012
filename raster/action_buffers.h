// How the simple actions (dots, polymarkers, images, depth rows, read-back,
// fill and clear) reach the renderer's buffers.
//
// Under color system 2 establish keeps a window-sized color image whatever
// its format, and installs the 8-bit actions. They draw into it as into
// their own: one byte a column, through its row table and at its pitch,
// which stays inside the rows of an image of either format. A 32-bit action
// works only on a 32-bit image, since its words would run past an 8-bit
// image's rows. Points and rectangles are turned into buffer rows and columns
// and tested against the image before any pixel is addressed, so that input
// beyond the window is skipped or clamped instead of written out of bounds.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/entry_checks.h"

// The image behind the handle when it holds pixels of the given format.
inline const Shared_Image_Record* image_of_format(const QK_Shared_Image& image, int32_t format) {
    const Shared_Image_Record* record = image.get();
    return record && record->format == format && record->rows_by_buffer_row ? record : nullptr;
}

// The color image as the 8-bit actions address it: rows of one byte a
// column, of any image establish kept.
inline const Shared_Image_Record* color_image_of_bytes(const QK_Shared_Image& image) {
    return image_usable(image) ? image.get() : nullptr;
}

// The buffer row and column of a device point, when they lie in the image.
struct Buffer_Position {
    int32_t row;
    int32_t column;
};

inline bool buffer_position(const Raster_Renderer* renderer, const QK_DCI_Point& point,
                            const Shared_Image_Record* image, Buffer_Position* out) {
    // 64-bit: a point far outside must not wrap into the window.
    const int64_t row = int64_t(point.y) - renderer->window_origin_y;
    const int64_t column = int64_t(point.x) - renderer->window_origin_x;
    if (row < 0 || row >= image->height || column < 0 || column >= image->width) return false;
    out->row = int32_t(row);
    out->column = int32_t(column);
    return true;
}

// An inclusive range of buffer rows or columns; empty when first > last.
struct Buffer_Range {
    int32_t first;
    int32_t last;
    bool empty() const { return first > last; }
    int32_t count() const { return last - first + 1; }
};

// [first, last] clamped to 0 .. size - 1.
inline Buffer_Range clamp_range(int64_t first, int64_t last, int32_t size) {
    const int64_t lo = std::max<int64_t>(first, 0);
    const int64_t hi = std::min<int64_t>(last, int64_t(size) - 1);
    if (lo > hi) return Buffer_Range{1, 0};
    return Buffer_Range{int32_t(lo), int32_t(hi)};
}

// A caller's rectangle of pixels in top-row-first order, as far as it lies in
// an image: source rows first_source_row .. + rows - 1 land on buffer rows
// top_row, top_row - 1, ...; source columns first_source_column .. +
// columns - 1 on buffer columns left_column, left_column + 1, ...
struct Rectangle_Cut {
    int64_t first_source_row;
    int64_t first_source_column;
    int32_t rows;
    int32_t columns;
    int32_t top_row;
    int32_t left_column;
};

// The rectangle of device columns left .. right and rows top down to bottom
// (inclusive). False when it is empty or lies wholly outside the image.
inline bool cut_rectangle(const Raster_Renderer* renderer, int32_t left, int32_t right, int32_t top, int32_t bottom,
                          const Shared_Image_Record* image, Rectangle_Cut* out) {
    const int64_t width = int64_t(right) - left + 1;
    const int64_t height = int64_t(top) - bottom + 1;
    if (width < 1 || height < 1) return false;
    const int64_t top_row = int64_t(top) - renderer->window_origin_y;
    const int64_t left_column = int64_t(left) - renderer->window_origin_x;
    // Source row i lands on buffer row top_row - i.
    const Buffer_Range rows = clamp_range(top_row - (height - 1), top_row, image->height);
    const Buffer_Range columns = clamp_range(left_column, left_column + width - 1, image->width);
    if (rows.empty() || columns.empty()) return false;
    out->first_source_row = top_row - rows.last;
    out->first_source_column = columns.first - left_column;
    out->rows = rows.count();
    out->columns = columns.count();
    out->top_row = rows.last;
    out->left_column = columns.first;
    return true;
}
