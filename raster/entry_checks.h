// The tests every family's entries make before they address a pixel: which of
// the renderer's buffers can be drawn into, what the rendition asks for, and
// whether its face pattern can be drawn. Each is written once here; the
// entries still write out their own chains of them, in their own order.
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/mask_cache.h"
#include "core/raster_renderer.h"
#include "quarrowkit.h"

inline const Raster_Renderer* renderer_of(QK_Owner owner) { return as_raster_renderer(owner); }

// --- buffers -------------------------------------------------------------------------

// An image with rows and at least one pixel.
inline bool image_usable(const QK_Shared_Image& image) {
    return image && image->rows_by_buffer_row != nullptr && image->width > 0 && image->height > 0;
}

// No establish yet, or an empty image: nothing can be drawn. The strips and
// triangles draw into a kept image of the other format a byte a column,
// which stays inside its rows.
inline bool has_color_buffer(const Raster_Renderer* r) { return image_usable(r->Color_Buffer); }

// An image at least as wide and as high as the color image, so that it can be
// addressed wherever the color image is.
inline bool covers_color_buffer(const QK_Shared_Image& image, const Raster_Renderer* r) {
    return image_usable(image) && image->width >= r->Color_Buffer->width && image->height >= r->Color_Buffer->height;
}

// The depth paths address the depth image wherever they address the color
// image.
inline bool has_depth_buffer(const Raster_Renderer* r) { return covers_color_buffer(r->Depth_Buffer, r); }

// The masked paths read the current mask wherever they address a pixel.
inline bool has_mask_for_buffer(const Raster_Renderer* r) {
    const Frame_Buffer_Mask* mask = r->mask_cache ? r->mask_cache->head : nullptr;
    return mask != nullptr && covers_color_buffer(mask->mask_image, r);
}

// No complex clip is in force, so no mask can apply, however often asked.
// (A mask that is asked for but does not fit the window is rasterized anew
// at every asking, so that answer is not one to reuse.)
inline bool no_mask_requested(const Raster_Renderer* r, QK_Rendition_Arg rendition) {
    return !r->mask_cache || !(*rendition)->clip->complex_clip;
}

// The line walks also trust each image's pitch, so theirs are the stricter
// forms: rows that hold the pixels they address, and a 32-bit walk only on a
// 32-bit color image (an 8-bit walk writes bytes, which any image's rows
// hold).
inline bool image_rows_hold(const Shared_Image_Record* image, int32_t width, int32_t height, int64_t row_bytes) {
    return image && image->rows_by_buffer_row && image->width >= width && image->height >= height &&
           int64_t(image->bytes_per_row) >= row_bytes;
}

inline bool color_rows_hold_pixels(const Raster_Renderer* r, int32_t pixel_bytes) {
    const Shared_Image_Record* c = r->Color_Buffer.get();
    if (!c || c->width < 1 || c->height < 1) return false;
    if (pixel_bytes == 4 && c->format != QK_IMAGE_RGB32) return false;
    return image_rows_hold(c, 1, 1, int64_t(c->width) * pixel_bytes);
}

inline bool depth_rows_cover_color_buffer(const Raster_Renderer* r) {
    const Shared_Image_Record* c = r->Color_Buffer.get();
    return image_rows_hold(r->Depth_Buffer.get(), c->width, c->height, int64_t(c->width) * 2);
}

inline bool mask_rows_cover_color_buffer(const Raster_Renderer* r) {
    const Frame_Buffer_Mask* mask = r->mask_cache ? r->mask_cache->head : nullptr;
    const Shared_Image_Record* c = r->Color_Buffer.get();
    return mask && image_rows_hold(mask->mask_image.get(), c->width, c->height, (int64_t(c->width) + 7) / 8);
}

// --- the call's arrays ----------------------------------------------------------------

// The host always sends the arrays a call reads. One that would read an
// array it was not given (null, with a count that reaches into it) draws
// nothing, as the polylines, polymarker, polygons and double-precision
// strips do: the points, and every other pointer among the arguments that
// follow them (a strip's colors).
template <class T>
inline bool argument_given(const T& argument) {
    if constexpr (std::is_pointer_v<T>) return argument != nullptr;
    else return true;
}

template <class Point, class... Rest>
inline bool arrays_given(const Point* points, const Rest&... rest) {
    return points != nullptr && (argument_given(rest) && ...);
}

// --- the rendition's requests ------------------------------------------------------------

inline bool transparency_requested(QK_Rendition_Arg r) {
    return ((*r)->mode->advanced_options & QK_ADVANCED_TRANSPARENCY) != 0;
}
inline bool strip_edges_requested(QK_Rendition_Arg r) {
    return ((*r)->mode->advanced_options & QK_ADVANCED_STRIP_EDGES) != 0;
}
inline bool depth_switched_off(QK_Rendition_Arg r) { return (*r)->clip->depth_flag == 0; }
inline int32_t face_depth_offset(QK_Rendition_Arg r) { return (*r)->face->depth_offset; }
inline QK_RGB32 drawing_color(QK_Rendition_Arg r) { return (*r)->color->color; }
inline uint8_t drawing_index(QK_Rendition_Arg r) { return (*r)->color->color_index; }

// --- face patterns --------------------------------------------------------------------

inline constexpr Face_Pattern_Id kSolidPattern = 64;
inline constexpr Face_Pattern_Id kUserPattern = 74;

inline bool user_pattern_usable(const User_Pattern* p) {
    return p != nullptr && p->bits != nullptr && p->width >= 1 && p->height >= 1 &&
           int64_t(p->bytes_per_row) >= (int64_t(p->width) + 7) / 8;
}

// Ids beyond the host's built-in and user patterns, and negative ones.
inline bool face_pattern_id_unknown(QK_Rendition_Arg r) {
    const Face_Pattern_Id id = (*r)->face->face_pattern;
    return id < 0 || id > kUserPattern;
}

// A face pattern the driver cannot draw goes to the host: ids outside 0 to
// 74, a user pattern that cannot hold its own size, and a built-in pattern
// the host does not have.
inline bool face_pattern_unsupported(QK_Rendition_Arg r) {
    if (face_pattern_id_unknown(r)) return true;
    const Face_Pattern_Id id = (*r)->face->face_pattern;
    if (id == kUserPattern) return !user_pattern_usable((*r)->face->user_pattern);
    if (id == kSolidPattern && ((*r)->mode->pattern_flags & QK_PATTERN_INVERT) == 0) return false;
    return QUARROW.built_in_patterns == nullptr || QUARROW.built_in_patterns[id] == nullptr;
}
