// Row addressing of the color and depth buffers for the walkers that draw
// along buffer rows: a row straight from the images' row tables, or cursors
// through the complex-clip mask (raster/cursors.h). A walker keeps its rows
// as suits it (a row table entry, a row cursor per triangle); how a pixel of
// a row is reached, and how a cursor moves along the row and from row to
// row, is written here once for both pixel formats.
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/cursors.h"

namespace row_addressing {

// --- row tables -------------------------------------------------------------------

// The pixels of buffer row `row`: that entry of an image's row table.
template <class Pixel>
inline Pixel* table_row(uint8_t* const* rows, int32_t row) {
    return reinterpret_cast<Pixel*>(rows[row]);
}

// A pixel of a row-table row and, with Depth, its depth value; the next pixel
// is the next in memory.
template <class Pixel, bool Depth>
struct Table_Cursor {
    Pixel* color;
    uint16_t* depth_value;

    // Column `column` of a row and its depth row (unused without Depth).
    static Table_Cursor at(Pixel* row, uint16_t* depth_row, int32_t column) {
        return Table_Cursor{row + column, Depth ? depth_row + column : nullptr};
    }
    static constexpr bool is_masked() { return false; }
    Pixel* pixel() const { return color; }
    uint16_t* depth() const { return depth_value; }
    void next() {
        ++color;
        if constexpr (Depth) ++depth_value;
    }
};

// --- through the mask -------------------------------------------------------------

// The masked cursor routines of a pixel format: its named wrappers of
// raster/cursors.h (the 32-bit buffer's, or the 8-bit buffer's).
template <class Pixel>
struct Masked_Format {
    static constexpr bool rgb32 = std::is_same_v<Pixel, QK_RGB32>;
    static_assert(rgb32 || std::is_same_v<Pixel, uint8_t>);

    static void row_start(const Raster_Renderer* r, Masked_Pixel_Cursor* c, int32_t row) {
        if constexpr (rgb32) masked_pixel_cursor_at_row_rgb32(r, c, row);
        else masked_pixel_cursor_at_mapped8(r, c, row, 0);
    }
    static void row_start(const Raster_Renderer* r, Masked_Depth_Cursor* c, int32_t row) {
        if constexpr (rgb32) masked_depth_cursor_at_rgb32(r, c, nullptr, row, 0, nullptr);
        else masked_depth_cursor_at_mapped8(r, c, nullptr, row, 0, nullptr);
    }
    static void row_up(Masked_Pixel_Cursor& c, const Row_Step& s) {
        if constexpr (rgb32) masked_pixel_cursor_prev_row_rgb32(c, s);
        else masked_pixel_cursor_prev_row_mapped8(c, s);
    }
    static void row_up(Masked_Depth_Cursor& c, const Row_Step& s) {
        if constexpr (rgb32) masked_depth_cursor_prev_row_rgb32(c, s);
        else masked_depth_cursor_prev_row_mapped8(c, s);
    }
    static void offset(const Masked_Pixel_Cursor& c, Masked_Pixel_Cursor* out, int32_t n) {
        if constexpr (rgb32) masked_pixel_cursor_offset_rgb32(c, out, n);
        else masked_pixel_cursor_offset_mapped8(c, out, n);
    }
    static void offset(const Masked_Depth_Cursor& c, Masked_Depth_Cursor* out, int32_t n) {
        if constexpr (rgb32) masked_depth_cursor_offset_rgb32(c, out, n);
        else masked_depth_cursor_offset_mapped8(c, out, n);
    }
    // What the line walks add: a cursor placed at any column (a depth one
    // reading the walk's running depth), a row down and a move along the row.
    static void place(const Raster_Renderer* r, Masked_Pixel_Cursor* c, int32_t row, int32_t column) {
        if constexpr (rgb32) masked_pixel_cursor_at_ex_rgb32(r, c, nullptr, row, column);
        else masked_pixel_cursor_at_ex_mapped8(r, c, nullptr, row, column);
    }
    static void place(const Raster_Renderer* r, Masked_Depth_Cursor* c, int32_t row, int32_t column,
                      const int32_t* z) {
        if constexpr (rgb32) masked_depth_cursor_at_rgb32(r, c, nullptr, row, column, z);
        else masked_depth_cursor_at_mapped8(r, c, nullptr, row, column, z);
    }
    static void row_down(Masked_Pixel_Cursor& c, const Row_Step& s) {
        if constexpr (rgb32) masked_pixel_cursor_next_row_rgb32(c, s);
        else masked_pixel_cursor_next_row_mapped8(c, s);
    }
    static void row_down(Masked_Depth_Cursor& c, const Row_Step& s) {
        if constexpr (rgb32) masked_depth_cursor_next_row_rgb32(c, s);
        else masked_depth_cursor_next_row_mapped8(c, s);
    }
    static void advance(Masked_Pixel_Cursor& c, int32_t n) {
        if constexpr (rgb32) masked_pixel_cursor_advance_rgb32(c, n);
        else masked_pixel_cursor_advance_mapped8(c, n);
    }
    static void advance(Masked_Depth_Cursor& c, int32_t n) {
        if constexpr (rgb32) masked_depth_cursor_advance_rgb32(c, n);
        else masked_depth_cursor_advance_mapped8(c, n);
    }
};

// Rows through the mask: a row cursor placed at column 0 of a buffer row and
// moved one buffer row on (one device row up) by taking the row step away;
// the pixels of a span are cursors offset from it, which step pixel, mask bit
// and depth value together.
template <class Pixel, bool Depth>
struct Mask_Rows {
    using Row_Cursor = std::conditional_t<Depth, Masked_Depth_Cursor, Masked_Pixel_Cursor>;
    using Format = Masked_Format<Pixel>;

    struct Cursor {
        Row_Cursor at;
        bool is_masked() const { return mask_cursor_is_set(at.mask); }
        Pixel* pixel() const { return reinterpret_cast<Pixel*>(at.pixel); }
        uint16_t* depth() const {
            if constexpr (Depth) return at.depth;
            else return nullptr;
        }
        void next() {
            Mask_Cursor before;
            at.pixel += sizeof(Pixel);
            mask_cursor_post_increment(at.mask, &before);
            if constexpr (Depth) ++at.depth;
        }
    };

    static void start(const Raster_Renderer* r, Row_Cursor& c, int32_t row) { Format::row_start(r, &c, row); }
    static void next_row(Row_Cursor& c, const Row_Step& s) { Format::row_up(c, s); }
    static Cursor at(const Row_Cursor& c, int32_t column) {
        Cursor out;
        Format::offset(c, &out.at, column);
        return out;
    }
};

}  // namespace row_addressing
