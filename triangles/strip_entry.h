// What the strip entries of both color buffers share around the walk: the
// tests of their chains, the checks made before a worker draws, the face
// pattern a call draws with and the DC point conversion.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/mask_cache.h"
#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/cursors.h"
#include "raster/entry_checks.h"
#include "raster/rounding.h"
#include "raster/scratch.h"
#include "raster/walk_limit.h"
#include "triangles/strip_walk.h"

namespace strip_walk {

// --- points ----------------------------------------------------------------------------

// The host promises DC and DCI points inside the clip rectangle; a point
// outside the color buffer would address memory beyond it, and one beyond
// the walks' reach (a window wider or taller than 32767) would wrap their
// 16.16 columns, so such a call is handed back to the host instead. The
// bounds are read once per scan.
struct Buffer_Reach {
    int64_t origin_x, origin_y;
    // A column (row) is addressable from 0 up to, not including, this.
    uint64_t columns, rows;

    explicit Buffer_Reach(const Raster_Renderer* r)
        : origin_x(r->window_origin_x), origin_y(r->window_origin_y),
          columns(reach_of(r->Color_Buffer->width)), rows(reach_of(r->Color_Buffer->height)) {}

    static uint64_t reach_of(int32_t size) {
        return uint64_t(std::clamp<int64_t>(size, 0, kLargestWalkedCoordinate + 1));
    }
    // Below 0 wraps past every reach, so one unsigned test is both bounds.
    bool holds(int64_t x, int64_t y) const {
        return uint64_t(x - origin_x) < columns && uint64_t(y - origin_y) < rows;
    }
};

inline bool points_in_buffer(const Raster_Renderer* r, int count, const QK_DCI_Point* points) {
    const Buffer_Reach reach(r);
    for (int i = 0; i < count; ++i)
        if (!reach.holds(points[i].x, points[i].y)) return false;
    return true;
}

inline bool points_in_buffer(const Raster_Renderer* r, int count, const QK_Point* points) {
    const Buffer_Reach reach(r);
    for (int i = 0; i < count; ++i)
        if (!reach.holds(round_float_coordinate(points[i].x), round_float_coordinate(points[i].y))) return false;
    return true;
}

// A flat entry hands a strip that reaches outside the buffer to the host's
// flat action itself; without triangles, or without points, there is
// nothing to scan.
template <class Point>
inline bool strip_reaches_outside(const Raster_Renderer* r, int count, const Point* points) {
    return count >= 3 && arrays_given(points) && !points_in_buffer(r, count, points);
}

// --- face patterns -----------------------------------------------------------------------

using face_pattern::Face_Path;
using face_pattern::face_path;
using face_pattern::with_face_path;

// --- before a worker draws --------------------------------------------------------------

// A worker draws only a strip of at least one triangle, with the buffers its
// path reads, and whose points lie in the color buffer; a strip reaching
// outside goes to the host's action with the arguments unchanged. False when
// the call is finished without drawing. buffers_ready_to_draw is all of it
// but the point scan, for points an earlier entry of the call found inside.
inline bool buffers_ready_to_draw(const Raster_Renderer* r, int count, bool depth, bool masked) {
    if (count < 3) return false;
    if (depth && !has_depth_buffer(r)) return false;
    if (masked && !has_mask_for_buffer(r)) return false;
    return true;
}

// Points_Found_Inside: an earlier entry of the call has scanned these
// points (or their DC originals, rounded alike), so that the scan would pass.
template <bool Points_Found_Inside = false, class Standard, class... Rest>
inline bool ready_to_draw(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                          bool depth, bool masked, Standard standard, Rest... rest) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!buffers_ready_to_draw(r, count, depth, masked)) return false;
    if (!arrays_given(points, rest...)) return false;
    if (!Points_Found_Inside && !points_in_buffer(r, count, points)) {
        standard(owner, rendition, count, points, rest...);
        return false;
    }
    return true;
}

// The frame of a call, all but the family's pattern background.
template <class Frame>
inline Frame walk_frame(QK_Owner owner, QK_Rendition_Arg rendition, bool depth, bool masked, int32_t pixel_bytes) {
    const Raster_Renderer* r = renderer_of(owner);
    Frame f;
    f.owner = owner;
    f.rendition = rendition;
    f.renderer = r;
    f.color_rows = r->Color_Buffer->rows_by_buffer_row;
    f.depth_rows = depth ? r->Depth_Buffer->rows_by_buffer_row : nullptr;
    f.origin_x = r->window_origin_x;
    f.origin_y = r->window_origin_y;
    if (masked) f.row_step = row_step_of(r, pixel_bytes);
    return f;
}

// --- DC points ------------------------------------------------------------------------------

// The workers without depth never read z.
inline void round_xy_to_dci(const QK_Point* points, int count, QK_DCI_Point* out) {
    for (int i = 0; i < count; ++i)
        out[i] = QK_DCI_Point{round_float_coordinate(points[i].x), round_float_coordinate(points[i].y), 0};
}

// How many points a DC wrapper hands on: a triangle's three, or two where
// its worker tests the strip-edges bit, which draws two points as their
// edge (the worker's walk still needs three).
enum class Fewest_Points { Triangle = 3, Edge = 2 };

// A DC entry rounds its points and hands them to its DCI worker; points that
// round outside the color buffer send the call to the host's DC action as it
// came. Points too few for a triangle have nothing to scan: the worker sees
// them as its own caller would have sent them. Points_Found_Inside: an
// earlier entry of the call has scanned the same points.
template <bool Depth, Fewest_Points Fewest = Fewest_Points::Triangle, bool Points_Found_Inside = false, class Worker,
          class Standard, class... Rest>
inline void convert_and_draw(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points,
                             Worker worker, Standard standard, Rest... rest) {
    if (count < int(Fewest) || !points) return;
    Point_Buffer buffer(count);
    if constexpr (Depth) round_points_to_dci(points, count, buffer.data());
    else round_xy_to_dci(points, count, buffer.data());
    if (!Points_Found_Inside && count >= 3 && !points_in_buffer(renderer_of(owner), count, buffer.data())) {
        standard(owner, rendition, count, points, rest...);
        return;
    }
    worker(owner, rendition, count, buffer.data(), rest...);
}

}  // namespace strip_walk
