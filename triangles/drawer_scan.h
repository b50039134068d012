// The row scan of one triangle of a single-triangle drawer, shared by the
// untextured drawer (drawer_walk.h) and the textured one (textured_drawer.h).
//
// Both scan the same way: rows and columns clamped to the clip rectangle, row
// counts in 64 bits, the left edge decided below the middle vertex by the
// slopes and above it by the positions, the edges stepped in one order. What
// differs is a Scan policy:
//   Vertex                          - the vertex the drawer builds (z already
//                                     carries the face depth offset)
//   seed(rec, edge, a, b, rows, x0) - an edge from a to b over `rows` rows,
//                                     x as a buffer column (x0 is the
//                                     origin's x)
//   pre_step(edge, rows)            - that many rows ahead at once
//   start(rec, buffer_row)          - the row addressing of the first row
//   next_row(rec)                   - one device row up
// The record holds short_edge, long_edge, left and right; the span is called
// as Span(rec, left x, full width, first column, count).
#pragma once

#include <algorithm>
#include <cstdint>

#include "raster/fixed_point.h"
#include "quarrowkit.h"
#include "triangles/strip_walk.h"

namespace front {

// The limits of the scan: rows and columns of the clip rectangle.
struct Scan_Limits {
    int32_t row_begin, row_end;        // device y, end exclusive
    int32_t column_begin, column_end;  // buffer columns, end exclusive
    int32_t origin_x, origin_y;
};

inline Scan_Limits scan_limits(const QK_Int_Rectangle& clip, const int32_t* origin) {
    return Scan_Limits{clip.ymin, clip.ymax + 1, clip.xmin - origin[0], clip.xmax - origin[0] + 1, origin[0], origin[1]};
}

// The high 16 bits of an edge's 16.16 x, signed. It takes the value, which
// the caller reads through the edge (rec.left->x.value), not a reference to
// the edge's DDA_Step: with such a reference to *rec.left, GCC 12 at -O3
// (loop invariant motion under strict aliasing) took the read as independent
// of the steps that the row loop stores through the edge itself and moved
// the one or the other out of the loop, so that a half's rows were drawn at
// a stale column. The code was well defined (-fno-strict-aliasing or
// -fno-tree-loop-im hid the fault, and so did -O2); read through the edge,
// as the spans read z, u and v, every row reads the stepped value.
inline int32_t edge_column(int32_t x) { return int16_t(uint32_t(x) >> 16); }

// One triangle of the (possibly clipped) polygon, in increasing device y.
template <class Scan, auto Span, class Record>
inline void scan_triangle(Record& rec, const typename Scan::Vertex (&v)[3], const Scan_Limits& lim) {
    using Vertex = typename Scan::Vertex;
    const Vertex *f, *m, *l;
    strip_walk::sort_by_y(v, f, m, l);
    const int32_t first = std::max(f->y, lim.row_begin);
    // Row counts are taken in 64 bits: a window far from the device origin
    // puts the clip rows and the guard band 2^31 apart.
    if (int64_t(std::min(lim.row_end, l->y)) - first < 1) return;

    Scan::start(rec, first - lim.origin_y);
    Scan::seed(rec, rec.long_edge, *f, *l, l->y - f->y, lim.origin_x);
    Scan::pre_step(rec.long_edge, first - f->y);

    // Clamped once per row: the span gets the edges' own columns and the
    // part of them inside the clip rectangle.
    const auto draw_row = [&] {
        const int32_t lx = edge_column(rec.left->x.value), rx = edge_column(rec.right->x.value);
        const int32_t from = std::max(lx, lim.column_begin), to = std::min(rx, lim.column_end);
        if (to > from) Span(rec, lx, rx - lx, from, to - from);
    };

    int32_t rows = int32_t(std::max<int64_t>(0, int64_t(std::min(lim.row_end, m->y)) - first));
    if (rows >= 1) {
        Scan::seed(rec, rec.short_edge, *f, *m, m->y - f->y, lim.origin_x);
        Scan::pre_step(rec.short_edge, first - f->y);
        // Below the middle vertex both edges leave one point: the steeper
        // slope to the right is the right edge.
        const bool long_is_left = rec.short_edge.x.step > rec.long_edge.x.step;
        rec.left = long_is_left ? &rec.long_edge : &rec.short_edge;
        rec.right = long_is_left ? &rec.short_edge : &rec.long_edge;
        for (int32_t r = 0; r < rows; ++r) {
            draw_row();
            rec.long_edge.step();
            Scan::next_row(rec);
            if (r + 1 < rows) rec.short_edge.step();
        }
    }

    const int32_t first2 = std::max(m->y, lim.row_begin);
    rows = int32_t(std::max<int64_t>(0, int64_t(std::min(lim.row_end, l->y)) - first2));
    if (rows >= 1) {
        // The long edge already stands at row first2.
        Scan::seed(rec, rec.short_edge, *m, *l, l->y - m->y, lim.origin_x);
        Scan::pre_step(rec.short_edge, first2 - m->y);
        // Above it the edges start apart: their positions decide.
        const bool long_is_left = rec.short_edge.x.value >= rec.long_edge.x.value;
        rec.left = long_is_left ? &rec.long_edge : &rec.short_edge;
        rec.right = long_is_left ? &rec.short_edge : &rec.long_edge;
        for (int32_t r = 0; r < rows; ++r) {
            draw_row();
            if (r + 1 < rows) {
                rec.long_edge.step();
                rec.short_edge.step();
                Scan::next_row(rec);
            }
        }
    }
}

}  // namespace front
