// The clipped-segment walker: the part of a crossing segment that lies in
// the clip rectangle, lit with the pixels the DCI line rule gives the whole
// segment, without stepping through what lies outside.
//
// draw_clipped_segment() is the one setup and row loop of every clipped
// polyline. It works in device coordinates (the clipped pair lies in the
// guard band, so every 16.16 value fits) and hands the plotter buffer rows
// and columns to address, and device rows for the dither threshold. The
// plotter is a dci_lines::Line_Plotter (or anything with its interface)
// plus skip(k), which advances the interpolated quantities over k pixels
// that are not drawn; the caller has seeded them over the pair's length.
#pragma once

#include <algorithm>
#include <cstdint>

#include "lines/clipped/guard_band.h"
#include "lines/dci/line_rule.h"
#include "quarrowkit.h"
#include "raster/fixed_point.h"

namespace clipped_lines {

// dx = x1 - x0, dy = y1 - y0; dy < 0 runs down the picture. The numbers are
// the walker's kind field. The sloped kinds come in four directions of three
// slopes each, the slope counting fastest.
enum class Line_Kind : int32_t {
    Point = 0,
    Left = 1,
    Right = 2,
    Down = 3,
    Up = 4,
    Down_Left_X_Major = 5,
    Down_Left_Diagonal = 6,
    Down_Left_Y_Major = 7,
    Down_Right_X_Major = 8,
    Down_Right_Diagonal = 9,
    Down_Right_Y_Major = 10,
    Up_Left_X_Major = 11,
    Up_Left_Diagonal = 12,
    Up_Left_Y_Major = 13,
    Up_Right_X_Major = 14,
    Up_Right_Diagonal = 15,
    Up_Right_Y_Major = 16,
};

// |dx| > |dy|, |dx| = |dy| or |dx| < |dy|.
enum class Line_Slope : int32_t { X_Major = 0, Diagonal = 1, Y_Major = 2 };

// The kind's number in the walker's field. The predicates below compare
// numbers through it rather than enumerators: GCC then merges their range
// tests later, which keeps the walker's setups a few instructions shorter.
constexpr int32_t kind_number(Line_Kind k) { return int32_t(k); }

// The kind of a direction's x-major kind with the given slope.
constexpr Line_Kind with_slope(Line_Kind x_major, Line_Slope s) { return Line_Kind(kind_number(x_major) + int32_t(s)); }
static_assert(with_slope(Line_Kind::Down_Right_X_Major, Line_Slope::Diagonal) == Line_Kind::Down_Right_Diagonal);
static_assert(with_slope(Line_Kind::Up_Right_X_Major, Line_Slope::Y_Major) == Line_Kind::Up_Right_Y_Major);

// A point or a horizontal line.
inline bool is_flat(Line_Kind k) { return kind_number(k) < kind_number(Line_Kind::Down); }

// Of a sloped kind only (neither flat nor vertical):
inline Line_Slope slope_of(Line_Kind k) {
    return Line_Slope((kind_number(k) - kind_number(Line_Kind::Down_Left_X_Major)) % 3);
}
inline bool is_x_major(Line_Kind k) { return slope_of(k) == Line_Slope::X_Major; }
inline bool is_y_major(Line_Kind k) { return slope_of(k) == Line_Slope::Y_Major; }
inline bool is_downward(Line_Kind k) {
    return kind_number(k) >= kind_number(Line_Kind::Down_Left_X_Major) &&
           kind_number(k) <= kind_number(Line_Kind::Down_Right_Y_Major);
}
inline bool is_leftward(Line_Kind k) {
    const int32_t n = kind_number(k);
    return (n >= kind_number(Line_Kind::Down_Left_X_Major) && n <= kind_number(Line_Kind::Down_Left_Y_Major)) ||
           (n >= kind_number(Line_Kind::Up_Left_X_Major) && n <= kind_number(Line_Kind::Up_Left_Y_Major));
}
// Down and left, or up and right: the line meets the right edge of the clip
// rectangle at its larger row. False for every kind that is not sloped.
inline bool rises_rightward(Line_Kind k) {
    const int32_t n = kind_number(k);
    return (n >= kind_number(Line_Kind::Down_Left_X_Major) && n <= kind_number(Line_Kind::Down_Left_Y_Major)) ||
           n >= kind_number(Line_Kind::Up_Right_X_Major);
}

struct Line_Walker {
    int32_t x;     // 16.16
    int32_t step;  // change of x per row, (dx << 16) / |dy|
    Line_Kind kind;
    int32_t x0, y0;
    int32_t n;  // |dy|; set for the sloped kinds only
};

inline Line_Kind line_walker_init(Line_Walker* w, const QK_DCI_Point pair[2]) {
    w->x0 = pair[0].x;
    w->y0 = pair[0].y;
    const int32_t dx = pair[1].x - pair[0].x, dy = pair[1].y - pair[0].y;
    if (dy == 0) {
        w->kind = dx == 0 ? Line_Kind::Point : dx > 0 ? Line_Kind::Right : Line_Kind::Left;
        return w->kind;
    }
    if (dx == 0) {
        w->kind = dy < 0 ? Line_Kind::Down : Line_Kind::Up;
        return w->kind;
    }
    const int32_t n = dci_lines::magnitude(dy), m = dci_lines::magnitude(dx);
    const Line_Slope slope = m > n ? Line_Slope::X_Major : m == n ? Line_Slope::Diagonal : Line_Slope::Y_Major;
    const Line_Kind x_major = dy < 0 ? (dx < 0 ? Line_Kind::Down_Left_X_Major : Line_Kind::Down_Right_X_Major)
                                     : (dx < 0 ? Line_Kind::Up_Left_X_Major : Line_Kind::Up_Right_X_Major);
    w->kind = with_slope(x_major, slope);
    w->n = n;
    w->x = wrap_shl(w->x0, 16);
    const int32_t shifted = wrap_shl(dx, 16);
    switch (n) {
    case 1: w->step = shifted; break;
    case 2: w->step = shifted >> 1; break;
    case 4: w->step = shifted >> 2; break;
    case 8: w->step = shifted >> 3; break;
    default: w->step = wrap_div(shifted, n); break;
    }
    return w->kind;
}

namespace detail {

inline int32_t unsigned_quotient(int32_t numerator, int32_t divisor) {
    return int32_t(uint32_t(numerator) / uint32_t(divisor));
}

// The row of the walked line at column c. For an x-major kind, the row whose
// run holds column c; for a diagonal or y-major kind, the last row inside
// the edge where the line leaves through it and the first row inside where
// it enters. Each follows the row loop's own seeds and rounding.
inline int32_t intercept_row(const Line_Walker& w, int32_t c, bool right_edge) {
    const int32_t s = w.step, y0 = w.y0;
    const int32_t D = wrap_sub(w.x0, c), E = wrap_sub(c, w.x0);
    const int32_t D16 = wrap_shl(D, 16), E16 = wrap_shl(E, 16);
    switch (w.kind) {
    case Line_Kind::Down_Left_X_Major:
        return y0 - unsigned_quotient(wrap_add(D16, wrap_sub(-1, s) >> 1), -s);
    case Line_Kind::Down_Left_Diagonal: return y0 + E;
    case Line_Kind::Down_Left_Y_Major:
        return right_edge ? y0 - 1 + wrap_div(wrap_sub(D16, 0x8000), s) : y0 + wrap_div(wrap_add(D16, 0x8000), s);
    case Line_Kind::Down_Right_X_Major:
        return y0 - unsigned_quotient(wrap_add(E16, wrap_sub(s, 1) >> 1), s);
    case Line_Kind::Down_Right_Diagonal: return y0 + D;
    case Line_Kind::Down_Right_Y_Major:
        return right_edge ? y0 - wrap_div(wrap_add(E16, 0x7FFF), s)
                          : y0 - 1 - wrap_div(wrap_sub(E16, 0x8001), s);
    case Line_Kind::Up_Left_X_Major:
        return y0 + unsigned_quotient(wrap_add(D16, wrap_sub(1, s) >> 1), -s);
    case Line_Kind::Up_Left_Diagonal: return y0 + D;
    case Line_Kind::Up_Left_Y_Major:
        return right_edge ? y0 + 1 - wrap_div(wrap_sub(D16, 0x8000), s) : y0 - wrap_div(wrap_add(D16, 0x8000), s);
    case Line_Kind::Up_Right_X_Major:
        return y0 + unsigned_quotient(wrap_add(E16, wrap_add(s, 1) >> 1), s);
    case Line_Kind::Up_Right_Diagonal: return y0 + E;
    case Line_Kind::Up_Right_Y_Major:
        return right_edge ? y0 + wrap_div(wrap_add(E16, 0x7FFF), s) : y0 + 1 + wrap_div(wrap_sub(E16, 0x8001), s);
    case Line_Kind::Down:
    case Line_Kind::Up: return y0 + D;
    default: return c;
    }
}

// Where the line enters at an edge the row may lie beyond the clip's y
// range (the start is beyond a corner); it is held to the side the line
// comes from. A flat line has no row there; the vertical kinds never ask.
inline int32_t clamp_right_row(const Line_Walker& w, int32_t row, const QK_Int_Rectangle& clip) {
    const Line_Kind k = w.kind;
    if (is_flat(k)) return row;
    const bool at_most_top = k == Line_Kind::Up || rises_rightward(k);
    return at_most_top ? std::min(row, clip.ymax) : std::max(row, clip.ymin);
}

inline int32_t clamp_left_row(const Line_Walker& w, int32_t row, const QK_Int_Rectangle& clip) {
    const Line_Kind k = w.kind;
    if (is_flat(k)) return row;
    const bool at_least_bottom = rises_rightward(k);
    return at_least_bottom ? std::max(row, clip.ymin) : std::min(row, clip.ymax);
}

}  // namespace detail

inline int32_t line_walker_row_at_right_edge(const Line_Walker& w, const QK_Int_Rectangle& clip) {
    return detail::clamp_right_row(w, detail::intercept_row(w, clip.xmax, true), clip);
}

inline int32_t line_walker_row_at_left_edge(const Line_Walker& w, const QK_Int_Rectangle& clip) {
    return detail::clamp_left_row(w, detail::intercept_row(w, clip.xmin, false), clip);
}

// The row a clipped end's code stands for: an x side gives the row at that
// edge, a y side alone the edge's own row.
inline int32_t row_of_code(const Line_Walker& w, int16_t code, const QK_Int_Rectangle& clip) {
    if (code & CODE_LEFT) return line_walker_row_at_left_edge(w, clip);
    if (code & CODE_RIGHT) return line_walker_row_at_right_edge(w, clip);
    return (code & CODE_TOP) ? clip.ymax : clip.ymin;
}

// Where the buffers start: device (x, y) is buffer column x - x, row y - y.
struct Buffer_Origin {
    int32_t x, y;
};

namespace detail {

// x-major: one run a row, each starting where the unclipped walk puts it.
template <class Plotter>
void x_major_rows(Plotter& p, const Line_Walker& w, const QK_DCI_Point pair[2], int16_t c0, int16_t c1,
                  int32_t first, int32_t last, const QK_Int_Rectangle& clip, Buffer_Origin o) {
    const int32_t s = w.step, x0 = w.x0, y0 = w.y0;
    const bool down = is_downward(w.kind), left = is_leftward(w.kind);
    const int32_t sy = down ? -1 : 1, sx = left ? -1 : 1;
    const int32_t origin = wrap_shl(x0, 16);
    int32_t seed;
    switch (w.kind) {
    case Line_Kind::Up_Right_X_Major: seed = wrap_add(wrap_add(origin, 0xFFFF), s >> 1); break;
    case Line_Kind::Up_Left_X_Major: seed = wrap_sub(origin, int32_t(0u - uint32_t(s)) >> 1); break;
    case Line_Kind::Down_Right_X_Major: seed = wrap_add(wrap_add(origin, 0x10000), s >> 1); break;
    default: seed = wrap_add(wrap_sub(origin, 1), wrap_add(s, 1) >> 1); break;
    }

    int32_t acc = seed, x = x0;
    if (c0 != 0) {
        const int32_t skipped_rows = dci_lines::magnitude(first - y0);
        acc = wrap_add(wrap_sub(seed, s), int32_t(uint32_t(skipped_rows) * uint32_t(s)));
        x = acc >> 16;
        x = left ? std::min(x, clip.xmax) : std::max(x, clip.xmin);
        acc = wrap_add(acc, s);
    }
    p.skip(dci_lines::magnitude(x - x0));

    auto at = p.place(first - o.y, x - o.x);
    int32_t y = first;
    const int32_t d = last - first;
    const int32_t rows = (d * sy > 0) ? dci_lines::magnitude(d) : 0;
    for (int32_t k = 0; k < rows; ++k) {
        const int32_t next = acc >> 16;
        p.run(at, sx, (next - x) * sx, y, next);
        p.advance(at, next - x);
        p.row_toward(at, sy);
        y += sy;
        x = next;
        acc = wrap_add(acc, s);
    }
    int32_t end = pair[1].x;
    if (c1 != 0) end = left ? std::max(acc >> 16, clip.xmin - 1) : std::min(acc >> 16, clip.xmax + 1);
    p.run(at, sx, (end - x) * sx, y, x);
}

// y-major and diagonal: one pixel a row, from the first row on.
template <class Plotter>
void one_pixel_rows(Plotter& p, const Line_Walker& w, int32_t first, int32_t last, int32_t include_last,
                    Buffer_Origin o) {
    const bool down = is_downward(w.kind);
    const int32_t sy = down ? -1 : 1, sx = is_leftward(w.kind) ? -1 : 1;
    const int32_t count = (down ? first - last : last - first) + include_last;
    if (count < 1) return;
    const int32_t skipped_rows = dci_lines::magnitude(first - w.y0);
    p.skip(skipped_rows);
    int32_t y = first;
    if (is_y_major(w.kind)) {
        // Unlike the DCI rule, a downward-left line starts from the pixel
        // centre too, without taking off what the truncated slope dropped.
        int32_t acc =
            wrap_add(wrap_add(wrap_shl(w.x0, 16), 0x8000), int32_t(uint32_t(skipped_rows) * uint32_t(w.step)));
        auto row = p.place(first - o.y, 0);
        for (int32_t k = 1;; ++k) {
            const int32_t x = acc >> 16;
            p.pixel(p.offset(row, x - o.x), y, x);
            if (k == count) break;
            p.row_toward(row, sy);
            y += sy;
            acc = wrap_add(acc, w.step);
        }
        return;
    }
    int32_t x = w.x0 + sx * skipped_rows;
    auto at = p.place(first - o.y, x - o.x);
    for (int32_t k = 1;; ++k) {
        p.pixel(at, y, x);
        if (k == count) break;
        p.row_toward(at, sy);
        p.column_toward(at, sx);
        y += sy;
        x += sx;
    }
}

// A horizontal piece: the pixels [from, to) walked by sx from `from`.
template <class Plotter>
void row_piece(Plotter& p, int32_t x0, int32_t y, int32_t from, int32_t length, int32_t sx, Buffer_Origin o) {
    if (length <= 0) return;
    p.skip(dci_lines::magnitude(from - x0));
    p.run(p.place(y - o.y, from - o.x), sx, length, y, from);
}

// A vertical piece: length rows walked by sy from row `from`.
template <class Plotter>
void column_piece(Plotter& p, int32_t x, int32_t y0, int32_t from, int32_t length, int32_t sy, Buffer_Origin o) {
    if (length <= 0) return;
    p.skip(dci_lines::magnitude(from - y0));
    auto at = p.place(from - o.y, x - o.x);
    int32_t y = from;
    for (int32_t k = 1;; ++k) {
        p.pixel(at, y, x);
        if (k == length) break;
        p.row_toward(at, sy);
        y += sy;
    }
}

}  // namespace detail

// Draws the piece of the clipped pair inside the clip rectangle; c0 and c1
// are its ends' codes (clipped_end_code), not both 0 and sharing no bit. A
// piece never lights its end pixel when that end is inside.
template <class Plotter>
void draw_clipped_segment(Plotter& p, Line_Walker& w, const QK_DCI_Point pair[2], int16_t c0, int16_t c1,
                          const QK_Int_Rectangle& clip, Buffer_Origin o) {
    const Line_Kind kind = line_walker_init(&w, pair);
    const int32_t x0 = pair[0].x, y0 = pair[0].y, x1 = pair[1].x, y1 = pair[1].y;
    switch (kind) {
    case Line_Kind::Point: return;
    case Line_Kind::Left: {
        const int32_t from = std::min(x0, clip.xmax);
        return detail::row_piece(p, x0, y0, from, from - std::max(x1, clip.xmin - 1), -1, o);
    }
    case Line_Kind::Right: {
        const int32_t from = std::max(x0, clip.xmin);
        return detail::row_piece(p, x0, y0, from, std::min(x1, clip.xmax + 1) - from, 1, o);
    }
    case Line_Kind::Down: {
        const int32_t from = std::min(y0, clip.ymax);
        return detail::column_piece(p, x0, y0, from, from - std::max(y1, clip.ymin - 1), -1, o);
    }
    case Line_Kind::Up: {
        const int32_t from = std::max(y0, clip.ymin);
        return detail::column_piece(p, x0, y0, from, std::min(y1, clip.ymax + 1) - from, 1, o);
    }
    default: break;
    }

    const int32_t first = c0 == 0 ? y0 : row_of_code(w, c0, clip);
    const int32_t last = c1 == 0 ? y1 : row_of_code(w, c1, clip);
    const int32_t include_last = c1 == 0 ? 0 : 1;
    // Where one code has a y side, the line may meet the x edge beyond it:
    // then nothing of it is inside.
    if (is_downward(kind)) {
        if (first < clip.ymin || last > clip.ymax) return;
    } else {
        if (first > clip.ymax || last < clip.ymin) return;
    }
    if (is_x_major(kind)) return detail::x_major_rows(p, w, pair, c0, c1, first, last, clip, o);
    detail::one_pixel_rows(p, w, first, last, include_last, o);
}

}  // namespace clipped_lines
