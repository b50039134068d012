// What the DCI polyline functions test before they walk: the rendition's
// requests, and whether the buffers and the points let the walk address
// memory safely at all.
#pragma once

#include <cstdint>

#include "core/mask_cache.h"
#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/entry_checks.h"
#include "raster/walk_limit.h"

namespace dci_lines {

// --- the rendition's requests ------------------------------------------------------------

// A patterned or wide line is the host's to draw.
inline bool patterned_or_wide(QK_Rendition_Arg r) {
    return (*r)->line->line_pattern != 0 || (*r)->line->line_weight > 1;
}

// --- points ----------------------------------------------------------------------------------

// The host promises DCI points inside the clip rectangle. A point outside the
// color buffer would address memory beyond it, and one beyond the walks'
// reach (raster/walk_limit.h) would wrap their accumulators, so a call with
// such a point is not walked.
inline bool point_in_buffer(const Raster_Renderer* r, const QK_DCI_Point& p) {
    const int64_t column = int64_t(p.x) - r->window_origin_x;
    const int64_t row = int64_t(p.y) - r->window_origin_y;
    const Shared_Image_Record* c = r->Color_Buffer.get();
    return column >= 0 && column < c->width && row >= 0 && row < c->height && walk_reaches(column, row);
}

inline bool points_in_buffer(const Raster_Renderer* r, int count, const QK_DCI_Point* points) {
    for (int i = 0; i < count; ++i)
        if (!point_in_buffer(r, points[i])) return false;
    return true;
}

// A polyline needs two points; fewer, or missing arrays, draw nothing.
inline bool has_segments(int count, const QK_DCI_Point* points) { return count >= 2 && points != nullptr; }

// Everything a walk needs before it addresses a pixel.
inline bool walkable(const Raster_Renderer* r, int32_t pixel_bytes, bool depth, bool masked, int count,
                     const QK_DCI_Point* points) {
    if (!color_rows_hold_pixels(r, pixel_bytes) || !has_segments(count, points)) return false;
    if (depth && !depth_rows_cover_color_buffer(r)) return false;
    if (masked && !mask_rows_cover_color_buffer(r)) return false;
    return points_in_buffer(r, count, points);
}

}  // namespace dci_lines
