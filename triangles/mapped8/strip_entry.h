// What the strip entries of the 8-bit buffer share around the walk: the
// buffer check, the per-call set-up and the three strip kinds. The checks
// common to both color buffers are in triangles/strip_entry.h.
#pragma once

#include <cstdint>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "triangles/mapped8/strip_walk.h"
#include "triangles/strip_entry.h"

namespace strip_walk::mapped8 {

inline Strip_Frame strip_frame(QK_Owner owner, QK_Rendition_Arg rendition, bool depth, bool masked) {
    Strip_Frame f = strip_walk::walk_frame<Strip_Frame>(owner, rendition, depth, masked, 1);
    f.pattern.background = (*rendition)->color->pattern_background_index;
    return f;
}

// The flat kinds: one index for the whole call. Merge says whether merge
// control is in force for this call; only the strips without depth merge.
template <class Depth, class Target>
inline void draw_flat_strip(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                            bool merge) {
    Strip_Frame f = strip_frame(owner, rendition, Depth::enabled, Target::masked);
    const Face_Path path = face_path(rendition, f.pattern);
    const int32_t offset = Depth::enabled ? face_depth_offset(rendition) : 0;
    const uint8_t index = drawing_index(rendition);
    with_face_path(path, [&]<class Pattern>() {
        using Cfg = Strip_Config<Flat_Shade, Depth, Target, Pattern>;
        if constexpr (!Depth::enabled) {
            if (merge) {
                One_Rule_Triangles<Cfg, Merge_Index> triangles{
                    f, Merge_Index{f.renderer, index, f.pattern.background}, offset};
                walk_strip(triangles, count, points, nullptr, true);
                return;
            }
        }
        One_Rule_Triangles<Cfg, Store_Index> triangles{f, Store_Index{index, f.pattern.background}, offset};
        walk_strip(triangles, count, points, nullptr, true);
    });
}

template <class Depth, class Target>
inline void draw_colorized_strip(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                                 const QK_RGB32* colors, bool single) {
    Strip_Frame frame = strip_frame(owner, rendition, Depth::enabled, Target::masked);
    const Face_Path path = face_path(rendition, frame.pattern);
    const int32_t offset = Depth::enabled ? face_depth_offset(rendition) : 0;
    with_face_path(path, [&]<class Pattern>() {
        using Cfg = Strip_Config<Flat_Shade, Depth, Target, Pattern>;
        Dithered_Colorized_Triangles<Cfg> triangles{frame, single, offset};
        walk_strip(triangles, count, points, colors, single);
    });
}

// Near-flat triangles go, one at a time, to `near_flat`: the colorized
// function of the same depth and mask variant.
template <class Shade, class Depth, class Target>
inline void draw_gouraud_strip(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                               const QK_RGB32* colors, Colorized_2DI_Action near_flat) {
    Strip_Frame frame = strip_frame(owner, rendition, Depth::enabled, Target::masked);
    const Face_Path path = face_path(rendition, frame.pattern);
    const int32_t offset = Depth::enabled ? face_depth_offset(rendition) : 0;
    using Rule = Dither_Interpolated<Dither_At_Buffer_Row>;
    const Rule rule{&frame.renderer->color_cube, frame.pattern.background};
    with_face_path(path, [&]<class Pattern>() {
        using Cfg = Strip_Config<Shade, Depth, Target, Pattern>;
        Gouraud_Triangles<Cfg, Rule> triangles{frame, rule, near_flat, offset};
        walk_strip(triangles, count, points, colors, false);
    });
}

}  // namespace strip_walk::mapped8
