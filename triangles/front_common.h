// What the front ends of both color buffers and their drawers read: the renderer's
// buffers, the part of the clip rectangle that lies in them, and the
// rendition's requests (the face pattern's path is triangles/face_pattern.h).
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/mask_cache.h"
#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/entry_checks.h"
#include "raster/rounding.h"
#include "raster/walk_limit.h"
#include "triangles/drawer_record.h"

namespace front {

// The rendition's clip rectangle as far as it lies in the color buffer. The
// host promises a clip rectangle inside the window; one that reaches beyond
// would have the drawers write outside the buffer. False when nothing of it
// is left.
inline bool drawable_clip(const Raster_Renderer* r, QK_Rendition_Arg rendition, QK_Int_Rectangle* out) {
    const QK_Int_Rectangle& c = (*rendition)->clip->clip_rectangle;
    const int64_t left = r->window_origin_x, bottom = r->window_origin_y;
    const int64_t right = left + r->Color_Buffer->width - 1, top = bottom + r->Color_Buffer->height - 1;
    const int64_t xmin = std::max<int64_t>(c.xmin, left), xmax = std::min<int64_t>(c.xmax, right);
    const int64_t ymin = std::max<int64_t>(c.ymin, bottom), ymax = std::min<int64_t>(c.ymax, top);
    if (xmin > xmax || ymin > ymax) return false;
    // Every bound lies within the rendition's own rectangle, so it fits.
    *out = QK_Int_Rectangle{int32_t(xmin), int32_t(xmax), int32_t(ymin), int32_t(ymax)};
    return true;
}

// The points inside the clip rectangle are drawn by the DCI rasterizers,
// which reach no column or row beyond 32767 (raster/walk_limit.h); the
// crossing triangles stay within the guard band. True when a point inside
// the drawable clip lies beyond that reach, as in a window wider or taller
// than 32767.
inline int64_t device_coordinate(int32_t v) { return v; }
inline int64_t device_coordinate(float v) { return round_float_coordinate(v); }

template <class Point>
inline bool points_beyond_walk_reach(const Raster_Renderer* r, QK_Rendition_Arg rendition, int count,
                                     const Point* points) {
    QK_Int_Rectangle clip;
    if (!drawable_clip(r, rendition, &clip)) return false;
    const int64_t ox = r->window_origin_x, oy = r->window_origin_y;
    if (walk_reaches(int64_t(clip.xmax) - ox, int64_t(clip.ymax) - oy)) return false;
    for (int i = 0; i < count; ++i) {
        const int64_t x = device_coordinate(points[i].x), y = device_coordinate(points[i].y);
        const bool inside = x >= clip.xmin && x <= clip.xmax && y >= clip.ymin && y <= clip.ymax;
        if (inside && !walk_reaches(x - ox, y - oy)) return true;
    }
    return false;
}

// --- counts ----------------------------------------------------------------------------

// A strip entry draws nothing for fewer than two points (a negative count
// included), before any array is read. Two points have no triangle, yet a 2D
// wrapper or a double-precision action still hands them on, so that the 2DI
// entry can draw them as the strip's edge; the split and the DCI walkers
// find no triangle in them (those walkers guard three points themselves).
inline bool too_few_for_strip(int count) { return count < 2; }

}  // namespace front
