// The row addressing of the single-triangle drawers of both color buffers
// (drawer_walk.h), kept in the drawer record: straight from the images' row
// tables, or cursors through the complex-clip mask, over the pixel type of
// the buffer (raster/row_addressing.h).
#pragma once

#include <cstdint>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/cursors.h"
#include "raster/row_addressing.h"

namespace front {

// Straight from the images' row tables; the next device row up is the next
// entry of each table.
template <class Pixel, bool Depth>
struct Row_Tables {
    static constexpr bool masked = false;
    using Cursor = row_addressing::Table_Cursor<Pixel, Depth>;

    template <class Record>
    static void start(Record& rec, int32_t row) {
        rec.color_row = rec.renderer->Color_Buffer->rows_by_buffer_row + row;
        if constexpr (Depth) rec.depth_row = rec.renderer->Depth_Buffer->rows_by_buffer_row + row;
    }
    template <class Record>
    static void next_row(Record& rec) {
        ++rec.color_row;
        if constexpr (Depth) ++rec.depth_row;
    }
    template <class Record>
    static Cursor at(const Record& rec, int32_t column) {
        uint16_t* depth_row = nullptr;
        if constexpr (Depth) depth_row = row_addressing::table_row<uint16_t>(rec.depth_row, 0);
        return Cursor::at(row_addressing::table_row<Pixel>(rec.color_row, 0), depth_row, column);
    }
};

// Through the complex-clip mask: a row cursor at column 0 of the first drawn
// row, moved one device row up (one buffer row on) by taking the row step
// away; each span takes its pixels as offsets from it.
template <class Pixel, bool Depth>
struct Mask_Cursors {
    static constexpr bool masked = true;
    using Rows = row_addressing::Mask_Rows<Pixel, Depth>;
    using Cursor = typename Rows::Cursor;

    // The record's row cursor of this kind.
    template <class Record>
    static auto& row_cursor(Record& rec) {
        if constexpr (Depth) return rec.depth_cursor;
        else return rec.pixel_cursor;
    }
    template <class Record>
    static void start(Record& rec, int32_t row) {
        Rows::start(rec.renderer, row_cursor(rec), row);
        rec.row_step = row_step_of(rec.renderer, int32_t(sizeof(Pixel)));
    }
    template <class Record>
    static void next_row(Record& rec) {
        Rows::next_row(row_cursor(rec), rec.row_step);
    }
    template <class Record>
    static Cursor at(const Record& rec, int32_t column) {
        return Rows::at(row_cursor(rec), column);
    }
};

}  // namespace front

// Each buffer's drawers name the rows of their pixel type.
namespace front::rgb32 {
template <bool Depth> using Row_Tables = front::Row_Tables<QK_RGB32, Depth>;
template <bool Depth> using Mask_Cursors = front::Mask_Cursors<QK_RGB32, Depth>;
}  // namespace front::rgb32

namespace front::mapped8 {
template <bool Depth> using Row_Tables = front::Row_Tables<uint8_t, Depth>;
template <bool Depth> using Mask_Cursors = front::Mask_Cursors<uint8_t, Depth>;
}  // namespace front::mapped8
