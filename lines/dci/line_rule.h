// The one line rule of every DCI polyline: which pixels a segment lights,
// in which order, and which column each run's dither takes. What happens at
// a pixel is the plotter's business (line_plotter.h).
#pragma once

#include <algorithm>
#include <cstdint>

#include "raster/fixed_point.h"

namespace dci_lines {

enum class Segment_Kind : uint8_t { Empty, Horizontal, Vertical, Diagonal, Y_Major, X_Major };

inline int32_t magnitude(int32_t v) { return v < 0 ? int32_t(0u - uint32_t(v)) : v; }

// The pixels a segment lights, which is also the count its quantities are
// interpolated over: one per column along x, one per row otherwise.
inline int32_t segment_pixel_count(int32_t dx, int32_t dy) { return std::max(magnitude(dx), magnitude(dy)); }

// Segments that light one pixel per row step their quantities before each
// pixel but the first, the others after each pixel; it matters only where a
// walk carries the running depth on to the last point.
inline bool one_pixel_per_row(Segment_Kind k) {
    return k == Segment_Kind::Vertical || k == Segment_Kind::Diagonal || k == Segment_Kind::Y_Major;
}

// The x accumulator of an x-major segment. Each direction starts from the
// pixel edge it leaves by, so that exact halves go to the row of larger
// device y whichever way the segment runs.
inline DDA_Step x_major_accumulator(int32_t x0, int32_t dx, int32_t dy, int32_t rows) {
    DDA_Step acc;
    if (dy > 0 && dx > 0) {
        acc.step = dda_step_for(dx, rows, 16);
        acc.value = wrap_add(wrap_add(wrap_shl(x0, 16), 0xFFFF), acc.step >> 1);
    } else if (dy > 0) {
        dda_seed_x_major_down_left(&acc, x0, dx, rows);
    } else if (dx > 0) {
        dda_seed_x_major_up_right(&acc, x0, dx, rows);
    } else {
        dda_seed_x_major_up_left(&acc, x0, dx, rows);
    }
    return acc;
}

// The x accumulator of a y-major segment. Going down and left, the part of
// the slope that the truncation dropped is taken off the start, so that the
// segment lights the pixels of its reverse.
inline DDA_Step y_major_accumulator(int32_t x0, int32_t x1, int32_t dx, int32_t dy, int32_t rows) {
    DDA_Step acc;
    dda_seed_16_16(&acc, x0, x1, rows);
    if (dy < 0 && dx < 0) {
        const uint32_t dropped = (0u - uint32_t(acc.step) * uint32_t(dy)) & 0xFFFFu;
        acc.value = int32_t(uint32_t(acc.value) - dropped);
    }
    return acc;
}

// Lights the pixels of the segment from (x0, y0) to (x1, y1) (columns and
// buffer rows): its start pixel, never its end pixel, max(|dx|, |dy|) in all.
// The plotter sees single pixels as pixel(at, row, column) and horizontal
// runs as run(at, sx, length, row, phase_column), in walking order; a run's
// phase column is the column the masked dither assigns to all its pixels.
template <class Plotter>
inline Segment_Kind walk_segment(Plotter& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return Segment_Kind::Empty;
    const int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int32_t columns = magnitude(dx), rows = magnitude(dy);

    if (dy == 0) {
        p.run(p.place(y0, x0), sx, columns, y0, x0);
        return Segment_Kind::Horizontal;
    }
    if (dx == 0 || columns == rows) {
        auto at = p.place(y0, x0);
        int32_t x = x0, y = y0;
        for (int32_t k = 1;; ++k) {
            p.pixel(at, y, x);
            if (k == rows) break;
            p.row_toward(at, sy);
            y += sy;
            if (dx != 0) {
                p.column_toward(at, sx);
                x += sx;
            }
        }
        return dx == 0 ? Segment_Kind::Vertical : Segment_Kind::Diagonal;
    }
    if (rows > columns) {
        DDA_Step acc = y_major_accumulator(x0, x1, dx, dy, rows);
        auto row = p.place(y0, 0);
        int32_t y = y0;
        for (int32_t k = 1;; ++k) {
            const int32_t x = acc.value >> 16;
            p.pixel(p.offset(row, x), y, x);
            if (k == rows) break;
            p.row_toward(row, sy);
            y += sy;
            acc.value = wrap_add(acc.value, acc.step);
        }
        return Segment_Kind::Y_Major;
    }
    // X-major: one run per row; the run of every row before y1 ends where
    // the accumulator says the next begins, and is never empty.
    DDA_Step acc = x_major_accumulator(x0, dx, dy, rows);
    auto row = p.place(y0, x0);
    int32_t x = x0, y = y0;
    for (int32_t k = 0; k < rows; ++k) {
        const int32_t next = acc.value >> 16;
        p.run(row, sx, (next - x) * sx, y, next);
        p.advance(row, next - x);
        p.row_toward(row, sy);
        x = next;
        y += sy;
        acc.value = wrap_add(acc.value, acc.step);
    }
    p.run(row, sx, (x1 - x) * sx, y, x);  // may be empty
    return Segment_Kind::X_Major;
}

}  // namespace dci_lines
