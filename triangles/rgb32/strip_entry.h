// What the strip entries of the 32-bit buffer share around the walk: the
// tests of their chains, the checks made before a worker draws, the DC point
// conversion and the per-call set-up of the walk. The checks common to both
// color buffers are in triangles/strip_entry.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/mask_cache.h"
#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/cursors.h"
#include "raster/rounding.h"
#include "triangles/strip_edges.h"
#include "triangles/rgb32/strip_walk.h"
#include "triangles/strip_entry.h"

namespace strip_walk::rgb32 {

inline Strip_Frame strip_frame(QK_Owner owner, QK_Rendition_Arg rendition, bool depth, bool masked) {
    Strip_Frame f = strip_walk::walk_frame<Strip_Frame>(owner, rendition, depth, masked, int32_t(sizeof(QK_RGB32)));
    f.pattern.background = (*rendition)->color->pattern_background;
    return f;
}

// --- strips drawn as their edges ----------------------------------------------------------

using strip_edges::draw_strip_edges;

// --- the walks --------------------------------------------------------------------------

// Picks the rule of an opaque colorized triangle: its color word.
struct Store_Choice {
    template <class Cfg>
    void draw(const Strip_Frame& f, const Strip_Vertex (&v)[3], QK_RGB32 color) const {
        draw_triangle<Cfg>(f, v, Store_Color{color, f.pattern.background});
    }
};

template <class Depth, class Target, class Choose>
inline void draw_colorized_strip(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                                 const QK_RGB32* colors, bool single, Choose choose) {
    Strip_Frame frame = strip_frame(owner, rendition, Depth::enabled, Target::masked);
    const Face_Path path = face_path(rendition, frame.pattern);
    const int32_t offset = Depth::enabled ? face_depth_offset(rendition) : 0;
    with_face_path(path, [&]<class Pattern>() {
        using Cfg = Strip_Config<Flat_Shade, Depth, Target, Pattern>;
        Colorized_Triangles<Cfg, Choose> triangles{frame, choose, offset};
        walk_strip(triangles, count, points, colors, single);
    });
}

// A near-flat triangle as the unmasked opaque colorized worker of the same
// depth draws it: one three-point strip in its first color.
template <class Depth, class Pattern>
void store_near_flat(const Strip_Frame& f, const QK_DCI_Point* p, const QK_RGB32* c, int32_t offset) {
    using Cfg = Strip_Config<Flat_Shade, Depth, Unmasked_Target<Depth::enabled>, Pattern>;
    Colorized_Triangles<Cfg, Store_Choice> triangle{f, Store_Choice{}, offset};
    triangle(p, c);
}

// The same, following the renderer's depth test mode and write flag as the
// colorized depth worker does.
template <class Pattern>
void store_near_flat_with_depth_options(const Strip_Frame& f, const QK_DCI_Point* p, const QK_RGB32* c,
                                        int32_t offset) {
    with_depth_options(f.renderer, [&]<class Depth>() { store_near_flat<Depth, Pattern>(f, p, c, offset); });
}

// Where the near-flat triangles of a gouraud call go: through the colorized
// entry (or worker) passed in, or, when the call knows that worker would be
// the unmasked opaque one, straight into the call's frame (the worker
// without depth, or the one that follows the renderer's depth options).
enum class Near_Flat_Route { Through_Action, Store, Store_With_Depth_Options };

template <class Shade, class Depth, class Target, class Rule, class Near, Near_Pairs Pairs>
inline void draw_gouraud_strip(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                               const QK_RGB32* colors, Colorized_2DI_Action near_flat,
                               Near_Flat_Route route = Near_Flat_Route::Through_Action) {
    Strip_Frame frame = strip_frame(owner, rendition, Depth::enabled, Target::masked);
    const Face_Path path = face_path(rendition, frame.pattern);
    const int32_t offset = Depth::enabled ? face_depth_offset(rendition) : 0;
    with_face_path(path, [&]<class Pattern>() {
        using Cfg = Strip_Config<Shade, Depth, Target, Pattern>;
        using Triangles = Gouraud_Triangles<Cfg, Rule, Near, Pairs>;
        Triangles triangles{frame, Rule{frame.pattern.background}, near_flat, offset};
        if constexpr (!Depth::enabled && !Target::masked) {
            if (route == Near_Flat_Route::Store) triangles.direct = &store_near_flat<No_Depth, Pattern>;
        } else if constexpr (Depth::enabled && !Target::masked) {
            if (route == Near_Flat_Route::Store_With_Depth_Options)
                triangles.direct = &store_near_flat_with_depth_options<Pattern>;
        }
        walk_strip(triangles, count, points, colors, false);
    });
}

}  // namespace strip_walk::rgb32
