// Row addressing of the line walks: where a pixel (and its depth value) is
// and how the walk moves to the next row or column. A target is plain
// pointers moved by the pitch, or cursors through the complex-clip mask;
// both start from raster/row_addressing.h. Unlike the walkers along buffer
// rows, a line moves in either direction along x and y.
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/cursors.h"
#include "raster/row_addressing.h"

namespace dci_lines {

// The row table is read where a cursor is placed; every further row is one
// pitch away (buffer row + 1 lies one pitch lower in memory). The images
// establish keeps have their rows contiguous at one pitch.
template <class Pixel, bool With_Depth>
struct Pitch_Target {
    static constexpr bool masked = false;
    struct Position {
        Pixel* pixel;
        uint16_t* depth;
    };

    uint8_t* const* color_rows;
    uint8_t* const* depth_rows;
    intptr_t color_pitch;  // in pixels
    intptr_t depth_pitch;  // in depth values

    Pitch_Target(const Raster_Renderer* r)
        : color_rows(r->Color_Buffer->rows_by_buffer_row),
          depth_rows(With_Depth ? r->Depth_Buffer->rows_by_buffer_row : nullptr),
          color_pitch(intptr_t(r->Color_Buffer->bytes_per_row) / intptr_t(sizeof(Pixel))),
          depth_pitch(With_Depth ? intptr_t(r->Depth_Buffer->bytes_per_row) / 2 : 0) {}

    Position place(int32_t row, int32_t column) const {
        Position p;
        p.pixel = row_addressing::table_row<Pixel>(color_rows, row) + column;
        p.depth = With_Depth ? row_addressing::table_row<uint16_t>(depth_rows, row) + column : nullptr;
        return p;
    }
    void row_toward(Position& p, int32_t sy) const {
        p.pixel -= sy * color_pitch;
        if constexpr (With_Depth) p.depth -= sy * depth_pitch;
    }
    void column_toward(Position& p, int32_t sx) const { advance(p, sx); }
    void advance(Position& p, int32_t n) const {
        p.pixel += n;
        if constexpr (With_Depth) p.depth += n;
    }
    Position offset(Position p, int32_t n) const {
        advance(p, n);
        return p;
    }
    static bool skipped(const Position&) { return false; }
    static Pixel* pixel_of(const Position& p) { return p.pixel; }
    static uint16_t* depth_of(const Position& p) { return p.depth; }
};

// Cursors through the current mask: pixel, mask bit and depth value move
// together, and a set mask bit skips the pixel before anything is tested.
// A walk given a cursor of its caller's keeps the last placed one there.
template <class Pixel, bool With_Depth>
struct Masked_Target {
    static constexpr bool masked = true;
    using Position = std::conditional_t<With_Depth, Masked_Depth_Cursor, Masked_Pixel_Cursor>;
    using Format = row_addressing::Masked_Format<Pixel>;

    const Raster_Renderer* renderer;
    Row_Step step;
    Position* given = nullptr;
    const int32_t* running_depth = nullptr;

    Masked_Target(const Raster_Renderer* r, const Row_Step& s, Position* cursor = nullptr)
        : renderer(r), step(s), given(cursor) {}

    Position place(int32_t row, int32_t column) const {
        Position p;
        if constexpr (With_Depth) Format::place(renderer, &p, row, column, running_depth);
        else Format::place(renderer, &p, row, column);
        if (given) *given = p;
        return p;
    }
    // sy = +1 is one device row up: the Row_Step subtracted.
    void row_toward(Position& p, int32_t sy) const {
        if (sy > 0) Format::row_up(p, step);
        else Format::row_down(p, step);
    }
    void column_toward(Position& p, int32_t sx) const {
        Mask_Cursor was;
        p.pixel += sx * intptr_t(sizeof(Pixel));
        if (sx > 0) mask_cursor_post_increment(p.mask, &was);
        else mask_cursor_post_decrement(p.mask, &was);
        if constexpr (With_Depth) p.depth += sx;
    }
    void advance(Position& p, int32_t n) const { Format::advance(p, n); }
    Position offset(const Position& p, int32_t n) const {
        Position moved;
        Format::offset(p, &moved, n);
        return moved;
    }
    static bool skipped(const Position& p) { return mask_cursor_is_set(p.mask); }
    static Pixel* pixel_of(const Position& p) { return reinterpret_cast<Pixel*>(p.pixel); }
    static uint16_t* depth_of(const Position& p) {
        if constexpr (With_Depth) return p.depth;
        else return nullptr;
    }
};

}  // namespace dci_lines
