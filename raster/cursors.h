// Cursors that walk a color buffer, the depth buffer and the complex-clip
// mask in step.
//
// They always address the current mask (the head of the renderer's mask
// cache), so a cursor is built only after mask_applies() answered true. No
// routine tests bounds: the callers keep their cursors inside the images.
// Routines that make a copy take the output by address and return it;
// routines that move in place take the cursor by reference and return it.
#pragma once

#include <cstdint>

#include "core/mask_cache.h"
#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/depth_rule.h"
#include "raster/fixed_point.h"

// A bit of the mask image: bit b stands for 0x80 >> b of *byte (most
// significant bit first). A set bit means the pixel is not drawn.
struct Mask_Cursor {
    uint8_t* byte;
    int32_t bit;
};

// One pixel and its mask bit. The pixel pointer addresses a byte of the 8-bit
// buffer or the first byte of a QK_RGB32 of the 32-bit buffer; the routine's
// format suffix tells which.
struct Masked_Pixel_Cursor {
    uint8_t* pixel;
    Mask_Cursor mask;
};

// A pixel, its mask bit, its depth value and the caller's running 17.15
// depth accumulator.
struct Masked_Depth_Cursor {
    uint8_t* pixel;
    Mask_Cursor mask;
    uint16_t* depth;
    const int32_t* z;
};

// One device row down (buffer row - 1): pixel step in pixels, depth step in
// depth values, mask step in mask bits.
struct Row_Step {
    int32_t pixel_step;
    int32_t depth_step;
    int32_t mask_step;
};

// --- mask cursors -----------------------------------------------------------------

inline bool mask_cursor_is_set(const Mask_Cursor& c) { return (*c.byte & (0x80u >> c.bit)) != 0; }

// Moves by n bits of either sign: a negative move first steps back whole
// bytes far enough that the remaining move is forward and below 8.
inline void mask_cursor_move(Mask_Cursor& c, int32_t n) {
    if (n < 0) {
        const int32_t k = int32_t(uint32_t(7) - uint32_t(n)) >> 3;
        c.byte -= k;
        n += 8 * k;
    }
    const int32_t b = c.bit + n;
    c.byte += b >> 3;
    c.bit = b & 7;
}

inline Mask_Cursor* mask_cursor_at_row(const Frame_Buffer_Mask& mask, Mask_Cursor* out, int32_t row) {
    out->byte = mask.mask_image->rows_by_buffer_row[row];
    out->bit = 0;
    return out;
}

inline Mask_Cursor* mask_cursor_at_column(const Mask_Cursor& in, Mask_Cursor* out, int32_t n) {
    Mask_Cursor c = in;
    mask_cursor_move(c, n);
    *out = c;
    return out;
}

inline Mask_Cursor* mask_cursor_offset(const Mask_Cursor& in, Mask_Cursor* out, int32_t n) {
    return mask_cursor_at_column(in, out, n);
}

inline Mask_Cursor* mask_cursor_post_increment(Mask_Cursor& c, Mask_Cursor* out) {
    *out = c;
    if (c.bit == 7) {
        ++c.byte;
        c.bit = 0;
    } else {
        ++c.bit;
    }
    return out;
}

inline Mask_Cursor* mask_cursor_post_decrement(Mask_Cursor& c, Mask_Cursor* out) {
    *out = c;
    if (c.bit == 0) {
        --c.byte;
        c.bit = 7;
    } else {
        --c.bit;
    }
    return out;
}

// --- shared by both pixel formats --------------------------------------------------
// Bytes is the pixel size: 1 in the 8-bit buffer, 4 in the 32-bit buffer.

namespace cursor_detail {

inline Mask_Cursor mask_at(const Raster_Renderer* renderer, int32_t row, int32_t column) {
    Mask_Cursor start, at;
    mask_cursor_at_row(*current_mask(renderer), &start, row);
    mask_cursor_at_column(start, &at, column);
    return at;
}

template <int Bytes>
inline Masked_Pixel_Cursor* pixel_at(const Raster_Renderer* renderer, Masked_Pixel_Cursor* out, int32_t row,
                                     int32_t column) {
    out->pixel = renderer->Color_Buffer->rows_by_buffer_row[row] + intptr_t(column) * Bytes;
    out->mask = mask_at(renderer, row, column);
    return out;
}

template <int Bytes>
inline Masked_Depth_Cursor* depth_at(const Raster_Renderer* renderer, Masked_Depth_Cursor* out, int32_t row,
                                     int32_t column, const int32_t* z) {
    out->pixel = renderer->Color_Buffer->rows_by_buffer_row[row] + intptr_t(column) * Bytes;
    out->mask = mask_at(renderer, row, column);
    out->depth = reinterpret_cast<uint16_t*>(renderer->Depth_Buffer->rows_by_buffer_row[row]) + column;
    out->z = z;
    return out;
}

template <int Bytes>
inline void pixel_move(Masked_Pixel_Cursor& c, int32_t n) {
    c.pixel += intptr_t(n) * Bytes;
    mask_cursor_move(c.mask, n);
}

template <int Bytes>
inline void depth_move(Masked_Depth_Cursor& c, int32_t n) {
    c.pixel += intptr_t(n) * Bytes;
    mask_cursor_move(c.mask, n);
    c.depth += n;
}

template <int Bytes>
inline void pixel_next_row(Masked_Pixel_Cursor& c, const Row_Step& s) {
    c.pixel += intptr_t(s.pixel_step) * Bytes;
    mask_cursor_move(c.mask, s.mask_step);
}

template <int Bytes>
inline void pixel_prev_row(Masked_Pixel_Cursor& c, const Row_Step& s) {
    c.pixel -= intptr_t(s.pixel_step) * Bytes;
    mask_cursor_move(c.mask, int32_t(0u - uint32_t(s.mask_step)));
}

template <int Bytes>
inline void depth_next_row(Masked_Depth_Cursor& c, const Row_Step& s) {
    c.pixel += intptr_t(s.pixel_step) * Bytes;
    mask_cursor_move(c.mask, s.mask_step);
    c.depth += s.depth_step;
}

template <int Bytes>
inline void depth_prev_row(Masked_Depth_Cursor& c, const Row_Step& s) {
    c.pixel -= intptr_t(s.pixel_step) * Bytes;
    mask_cursor_move(c.mask, int32_t(0u - uint32_t(s.mask_step)));
    c.depth -= s.depth_step;
}

}  // namespace cursor_detail

// --- 8-bit buffer ------------------------------------------------------------------

inline Masked_Pixel_Cursor* masked_pixel_cursor_at_mapped8(const Raster_Renderer* renderer, Masked_Pixel_Cursor* out,
                                                           int32_t row, int32_t column) {
    return cursor_detail::pixel_at<1>(renderer, out, row, column);
}

inline Masked_Pixel_Cursor* masked_pixel_cursor_at_ex_mapped8(const Raster_Renderer* renderer,
                                                              Masked_Pixel_Cursor* out, const QK_DCI_Point*,
                                                              int32_t row, int32_t column) {
    return cursor_detail::pixel_at<1>(renderer, out, row, column);
}

inline Masked_Pixel_Cursor* masked_pixel_cursor_offset_mapped8(const Masked_Pixel_Cursor& c,
                                                               Masked_Pixel_Cursor* out, int32_t n) {
    Masked_Pixel_Cursor moved = c;
    cursor_detail::pixel_move<1>(moved, n);
    *out = moved;
    return out;
}

inline Masked_Pixel_Cursor& masked_pixel_cursor_advance_mapped8(Masked_Pixel_Cursor& c, int32_t n) {
    cursor_detail::pixel_move<1>(c, n);
    return c;
}

inline Masked_Pixel_Cursor& masked_pixel_cursor_next_row_mapped8(Masked_Pixel_Cursor& c, const Row_Step& s) {
    cursor_detail::pixel_next_row<1>(c, s);
    return c;
}

inline Masked_Pixel_Cursor& masked_pixel_cursor_prev_row_mapped8(Masked_Pixel_Cursor& c, const Row_Step& s) {
    cursor_detail::pixel_prev_row<1>(c, s);
    return c;
}

inline Masked_Depth_Cursor* masked_depth_cursor_at_mapped8(const Raster_Renderer* renderer, Masked_Depth_Cursor* out,
                                                           const void*, int32_t row, int32_t column,
                                                           const int32_t* z) {
    return cursor_detail::depth_at<1>(renderer, out, row, column, z);
}

inline Masked_Depth_Cursor* masked_depth_cursor_offset_mapped8(const Masked_Depth_Cursor& c,
                                                               Masked_Depth_Cursor* out, int32_t n) {
    Masked_Depth_Cursor moved = c;
    cursor_detail::depth_move<1>(moved, n);
    *out = moved;
    return out;
}

inline Masked_Depth_Cursor& masked_depth_cursor_advance_mapped8(Masked_Depth_Cursor& c, int32_t n) {
    cursor_detail::depth_move<1>(c, n);
    return c;
}

inline Masked_Depth_Cursor& masked_depth_cursor_next_row_mapped8(Masked_Depth_Cursor& c, const Row_Step& s) {
    cursor_detail::depth_next_row<1>(c, s);
    return c;
}

// One device row up: every step subtracted.
inline Masked_Depth_Cursor& masked_depth_cursor_prev_row_mapped8(Masked_Depth_Cursor& c, const Row_Step& s) {
    cursor_detail::depth_prev_row<1>(c, s);
    return c;
}

// The plots of both buffers ignore the renderer's depth options: they test
// less-or-equal against the stored depth and always write it.
using Masked_Depth_Cursor_Rule = Depth_Less_Equal_Write;

inline Masked_Depth_Cursor& masked_depth_cursor_plot_mapped8(Masked_Depth_Cursor& c, uint8_t index) {
    const uint16_t d = stored_depth(*c.z);
    if (Masked_Depth_Cursor_Rule::passes(d, *c.depth) && !mask_cursor_is_set(c.mask)) {
        *c.pixel = index;
        if constexpr (Masked_Depth_Cursor_Rule::writes) *c.depth = d;
    }
    return c;
}
inline Masked_Depth_Cursor& masked_depth_cursor_plot_mapped8(Masked_Depth_Cursor& c, const uint8_t* index) {
    return masked_depth_cursor_plot_mapped8(c, *index);
}

// --- 32-bit buffer -----------------------------------------------------------------

inline QK_RGB32* rgb32_pixel(const Masked_Pixel_Cursor& c) { return reinterpret_cast<QK_RGB32*>(c.pixel); }
inline QK_RGB32* rgb32_pixel(const Masked_Depth_Cursor& c) { return reinterpret_cast<QK_RGB32*>(c.pixel); }

inline Masked_Pixel_Cursor* masked_pixel_cursor_at_rgb32(const Raster_Renderer* renderer, Masked_Pixel_Cursor* out,
                                                         int32_t row, int32_t column) {
    return cursor_detail::pixel_at<4>(renderer, out, row, column);
}

inline Masked_Pixel_Cursor* masked_pixel_cursor_at_ex_rgb32(const Raster_Renderer* renderer, Masked_Pixel_Cursor* out,
                                                            const QK_DCI_Point*, int32_t row, int32_t column) {
    return cursor_detail::pixel_at<4>(renderer, out, row, column);
}

inline Masked_Pixel_Cursor* masked_pixel_cursor_at_row_rgb32(const Raster_Renderer* renderer,
                                                             Masked_Pixel_Cursor* out, int32_t row) {
    return cursor_detail::pixel_at<4>(renderer, out, row, 0);
}

inline Masked_Pixel_Cursor* masked_pixel_cursor_offset_rgb32(const Masked_Pixel_Cursor& c, Masked_Pixel_Cursor* out,
                                                             int32_t n) {
    Masked_Pixel_Cursor moved = c;
    cursor_detail::pixel_move<4>(moved, n);
    *out = moved;
    return out;
}

inline Masked_Pixel_Cursor& masked_pixel_cursor_advance_rgb32(Masked_Pixel_Cursor& c, int32_t n) {
    cursor_detail::pixel_move<4>(c, n);
    return c;
}

inline Masked_Pixel_Cursor& masked_pixel_cursor_next_row_rgb32(Masked_Pixel_Cursor& c, const Row_Step& s) {
    cursor_detail::pixel_next_row<4>(c, s);
    return c;
}

inline Masked_Pixel_Cursor& masked_pixel_cursor_prev_row_rgb32(Masked_Pixel_Cursor& c, const Row_Step& s) {
    cursor_detail::pixel_prev_row<4>(c, s);
    return c;
}

inline Masked_Depth_Cursor* masked_depth_cursor_at_rgb32(const Raster_Renderer* renderer, Masked_Depth_Cursor* out,
                                                         const void*, int32_t row, int32_t column, const int32_t* z) {
    return cursor_detail::depth_at<4>(renderer, out, row, column, z);
}

inline Masked_Depth_Cursor* masked_depth_cursor_offset_rgb32(const Masked_Depth_Cursor& c, Masked_Depth_Cursor* out,
                                                             int32_t n) {
    Masked_Depth_Cursor moved = c;
    cursor_detail::depth_move<4>(moved, n);
    *out = moved;
    return out;
}

inline Masked_Depth_Cursor& masked_depth_cursor_advance_rgb32(Masked_Depth_Cursor& c, int32_t n) {
    cursor_detail::depth_move<4>(c, n);
    return c;
}

inline Masked_Depth_Cursor& masked_depth_cursor_next_row_rgb32(Masked_Depth_Cursor& c, const Row_Step& s) {
    cursor_detail::depth_next_row<4>(c, s);
    return c;
}

inline Masked_Depth_Cursor& masked_depth_cursor_prev_row_rgb32(Masked_Depth_Cursor& c, const Row_Step& s) {
    cursor_detail::depth_prev_row<4>(c, s);
    return c;
}

// The whole color word, alpha included, is stored on a pass.
inline Masked_Depth_Cursor& masked_depth_cursor_plot_rgb32(Masked_Depth_Cursor& c, QK_RGB32 color) {
    const uint16_t d = stored_depth(*c.z);
    if (Masked_Depth_Cursor_Rule::passes(d, *c.depth) && !mask_cursor_is_set(c.mask)) {
        *rgb32_pixel(c) = color;
        if constexpr (Masked_Depth_Cursor_Rule::writes) *c.depth = d;
    }
    return c;
}
inline Masked_Depth_Cursor& masked_depth_cursor_plot_rgb32(Masked_Depth_Cursor& c, const QK_RGB32* color) {
    return masked_depth_cursor_plot_rgb32(c, *color);
}

// The Row_Step of the renderer's buffers and the current mask.
inline Row_Step row_step_of(const Raster_Renderer* renderer, int32_t pixel_bytes) {
    Row_Step s;
    s.pixel_step = renderer->Color_Buffer->bytes_per_row / pixel_bytes;
    s.depth_step = renderer->Depth_Buffer ? renderer->Depth_Buffer->bytes_per_row / 2 : 0;
    s.mask_step = current_mask(renderer)->mask_image->bytes_per_row * 8;
    return s;
}
