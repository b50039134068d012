// The 32-bit policies of the one single-triangle walker (drawer_walk.h): row
// addressing of the word buffer, straight or through the mask, and what a
// drawn pixel becomes (stored, blended or merged).
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/cursors.h"
#include "raster/pixel_rules.h"
#include "triangles/drawer_record.h"
#include "triangles/rgb32_rules.h"

namespace front::rgb32 {

// --- row addressing ----------------------------------------------------------------------

// Straight from the images' row tables; the next device row up is the next
// entry of each table.
template <bool Depth>
struct Row_Tables {
    static constexpr bool masked = false;

    struct Cursor {
        QK_RGB32* color;
        uint16_t* depth_value;
        static constexpr bool masked() { return false; }
        QK_RGB32* pixel() const { return color; }
        uint16_t* depth() const { return depth_value; }
        void next() {
            ++color;
            if constexpr (Depth) ++depth_value;
        }
    };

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
        Cursor c{reinterpret_cast<QK_RGB32*>(*rec.color_row) + column, nullptr};
        if constexpr (Depth) c.depth_value = reinterpret_cast<uint16_t*>(*rec.depth_row) + column;
        return c;
    }
};

// Through the complex-clip mask: a row cursor at column 0 of the first row,
// moved one device row up (one buffer row on) by taking the row step away.
template <bool Depth>
struct Mask_Cursors {
    static constexpr bool masked = true;

    struct Cursor {
        std::conditional_t<Depth, Masked_Depth_Cursor, Masked_Pixel_Cursor> at;
        bool masked() const { return mask_cursor_is_set(at.mask); }
        QK_RGB32* pixel() const { return rgb32_pixel(at); }
        uint16_t* depth() const {
            if constexpr (Depth) return at.depth;
            else return nullptr;
        }
        void next() {
            if constexpr (Depth) masked_depth_cursor_advance_rgb32(at, 1);
            else masked_pixel_cursor_advance_rgb32(at, 1);
        }
    };

    template <class Record>
    static void start(Record& rec, int32_t row) {
        if constexpr (Depth) masked_depth_cursor_at_rgb32(rec.renderer, &rec.depth_cursor, nullptr, row, 0, nullptr);
        else masked_pixel_cursor_at_row_rgb32(rec.renderer, &rec.pixel_cursor, row);
        rec.row_step = row_step_of(rec.renderer, int32_t(sizeof(QK_RGB32)));
    }
    template <class Record>
    static void next_row(Record& rec) {
        if constexpr (Depth) masked_depth_cursor_prev_row_rgb32(rec.depth_cursor, rec.row_step);
        else masked_pixel_cursor_prev_row_rgb32(rec.pixel_cursor, rec.row_step);
    }
    template <class Record>
    static Cursor at(const Record& rec, int32_t column) {
        Cursor c;
        if constexpr (Depth) masked_depth_cursor_offset_rgb32(rec.depth_cursor, &c.at, column);
        else masked_pixel_cursor_offset_rgb32(rec.pixel_cursor, &c.at, column);
        return c;
    }
};
// --- pixel rules: the 32-bit set of triangles/rgb32_rules.h -------------------------
// of(record) builds the rule for one span.

using rgb32_rules::Blend_Color;
using rgb32_rules::Blend_Color_Keep_Alpha;
using rgb32_rules::Blend_Interpolated;
using rgb32_rules::Blend_Interpolated_Keep_Alpha_Stored_Background;
using rgb32_rules::Merge_Color;
using rgb32_rules::Store_Color;
using rgb32_rules::Store_Interpolated;

// The one-color span without depth, mask or pattern: a plain store loop.
template <class Edge>
inline void fill_span(Triangle_Drawer_Record<Edge>& rec, int32_t, int32_t, int32_t start, int32_t count) {
    std::fill_n(reinterpret_cast<QK_RGB32*>(*rec.color_row) + start, std::max(count, 0), *rec.color);
}

}  // namespace front::rgb32
