// What the DCI polyline functions test before they walk: the rendition's
// requests, and whether the buffers and the points let the walk address
// memory safely at all.
#pragma once

#include <cstdint>

#include "core/mask_cache.h"
#include "core/raster_renderer.h"
#include "quarrowkit.h"

namespace dci_lines {

inline const Raster_Renderer* renderer_of(QK_Owner owner) { return as_raster_renderer(owner); }

// --- the rendition's requests ------------------------------------------------------------

// A patterned or wide line is the host's to draw.
inline bool patterned_or_wide(QK_Rendition_Arg r) {
    return (*r)->line->line_pattern != 0 || (*r)->line->line_weight > 1;
}
inline bool depth_switched_off(QK_Rendition_Arg r) { return (*r)->clip->depth_flag == 0; }
inline QK_RGB32 drawing_color(QK_Rendition_Arg r) { return (*r)->color->color; }
inline uint8_t drawing_index(QK_Rendition_Arg r) { return (*r)->color->color_index; }

// --- buffers -------------------------------------------------------------------------------

inline bool image_holds(const Shared_Image_Record* image, int32_t width, int32_t height, int64_t row_bytes) {
    return image && image->rows_by_buffer_row && image->width >= width && image->height >= height &&
           int64_t(image->bytes_per_row) >= row_bytes;
}

// The color image with rows wide enough for its pixels: a 32-bit walk needs
// a 32-bit image; an 8-bit walk writes bytes, which any image's rows hold.
inline bool has_color_buffer(const Raster_Renderer* r, int32_t pixel_bytes) {
    const Shared_Image_Record* c = r->Color_Buffer.get();
    if (!c || c->width < 1 || c->height < 1) return false;
    if (pixel_bytes == 4 && c->format != QK_IMAGE_RGB32) return false;
    return image_holds(c, 1, 1, int64_t(c->width) * pixel_bytes);
}

// A depth image covering the color image; only then does a depth walk run.
inline bool has_depth_buffer(const Raster_Renderer* r) {
    const Shared_Image_Record* c = r->Color_Buffer.get();
    return image_holds(r->Depth_Buffer.get(), c->width, c->height, int64_t(c->width) * 2);
}

// The current mask covering the color image; only then does a masked walk run.
inline bool has_mask_for_buffer(const Raster_Renderer* r) {
    const Frame_Buffer_Mask* mask = r->mask_cache ? r->mask_cache->head : nullptr;
    const Shared_Image_Record* c = r->Color_Buffer.get();
    return mask && image_holds(mask->mask_image.get(), c->width, c->height, (int64_t(c->width) + 7) / 8);
}

// --- points ----------------------------------------------------------------------------------

// The host promises DCI points inside the clip rectangle. A point outside the
// color buffer would address memory beyond it, and the walks' 16.16
// accumulators hold columns and lengths below 32768 only, so a call with such
// a point is not walked.
constexpr int64_t kLargestWalkedCoordinate = 32767;

inline bool point_in_buffer(const Raster_Renderer* r, const QK_DCI_Point& p) {
    const int64_t column = int64_t(p.x) - r->window_origin_x;
    const int64_t row = int64_t(p.y) - r->window_origin_y;
    const Shared_Image_Record* c = r->Color_Buffer.get();
    return column >= 0 && column < c->width && column <= kLargestWalkedCoordinate && row >= 0 && row < c->height &&
           row <= kLargestWalkedCoordinate;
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
    if (!has_color_buffer(r, pixel_bytes) || !has_segments(count, points)) return false;
    if (depth && !has_depth_buffer(r)) return false;
    if (masked && !has_mask_for_buffer(r)) return false;
    return points_in_buffer(r, count, points);
}

}  // namespace dci_lines
