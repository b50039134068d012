// The outcode split of a 2DI strip as every 32-bit front end runs it (the
// split itself is triangles/strip_split.h, its start triangles/front_split.h),
// with the drawer calls the 32-bit front ends share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/pixel_rules.h"
#include "raster/rounding.h"
#include "triangles/strip_edges.h"
#include "triangles/front_common.h"
#include "triangles/front_rgb32/triangle_drawers.h"
#include "triangles/front_split.h"
#include "triangles/strip_split.h"

namespace front::rgb32 {

// --- the split ---------------------------------------------------------------------------------

// The 32-bit rule: after a crossing triangle the next ones are tested only
// for all codes 0.
template <class Run, class Cross>
inline void split_strip(int count, const int16_t* codes, Run&& run, Cross&& cross) {
    strip_split::split_strip<strip_split::Drawer_After_Crossing>(count, codes, run, cross);
}

// What a crossing triangle is drawn with: the call's mode (solid or
// patterned) picks one drawer of the pair once.
template <class Edge>
struct Drawer_Pair {
    Triangle_Drawer<Edge> solid;
    Triangle_Drawer<Edge> pattern;
};

// The per-call part of every drawer call: the drawer of the mode and the
// pattern source, copied into each triangle's record.
template <class Edge>
struct Crossing_Drawer {
    Triangle_Drawer<Edge> draw;
    Pattern_Source pattern;

    Crossing_Drawer(const Drawer_Pair<Edge>& pair, bool solid, const Pattern_Source& source)
        : draw(solid ? pair.solid : pair.pattern), pattern(source) {}

    void operator()(QK_Owner owner, QK_Rendition_Arg rendition, const QK_DCI_Point* points, const QK_RGB32* color,
                    const int32_t* origin) const {
        Triangle_Drawer_Record<Edge> record;
        record.points = points;
        record.color = color;
        record.pattern = pattern;
        draw(owner, rendition, &record, origin);
    }
};

// How a strip reaches its DCI rasterizer: the whole strip when every point is
// inside, and each run.
template <class Action>
struct Inside_Targets {
    Action whole;
    Action run;
};

// A colorized strip: colors[i] for triangle i, or colors[0] for all when
// single.
template <class Edge>
inline void split_colorized_strip(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                                  const QK_RGB32* colors, bool single, Inside_Targets<Colorized_2DI_Action> inside,
                                  const Drawer_Pair<Edge>& drawers) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!arrays_given(points, colors)) return;
    Outcode_Buffer codes(count);
    Split_Start start;
    if (!start_split(renderer, rendition, count, points, codes.data(), &start)) return;
    if (start.all_inside) return inside.whole(owner, rendition, count, points, colors, single);

    const Crossing_Drawer<Edge> cross(drawers, start.solid, start.pattern);
    const int32_t origin[2] = {renderer->window_origin_x, renderer->window_origin_y};
    const auto color_of = [&](int t) { return single ? colors : colors + t; };
    split_strip(
        count, codes.data(),
        [&](int first, int triangles) {
            inside.run(owner, rendition, triangles + 2, points + first, color_of(first), single);
        },
        [&](int t) { cross(owner, rendition, points + t, color_of(t), origin); });
}


// The drawers of a gouraud strip: the shaded pair, and the one-color pair for
// near-flat triangles.
template <class Edge, class Flat_Edge>
struct Gouraud_Drawers {
    Drawer_Pair<Edge> shaded;
    Drawer_Pair<Flat_Edge> flat;
};

// A gouraud strip: colors[k] for point k. A crossing triangle whose first
// and second, and second and third, colors are near is drawn flat in its
// first color by the one-color drawers. pick() gives the drawers, asked only
// when the strip has triangles that cross.
template <class Near, class Pick>
inline void split_gouraud_strip(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                                const QK_RGB32* colors, Inside_Targets<Gouraud_2DI_Action> inside, Pick&& pick) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!arrays_given(points, colors)) return;
    Outcode_Buffer codes(count);
    Split_Start start;
    if (!start_split(renderer, rendition, count, points, codes.data(), &start)) return;
    if (start.all_inside) return inside.whole(owner, rendition, count, points, colors);

    const auto drawers = pick();
    const Crossing_Drawer cross(drawers.shaded, start.solid, start.pattern);
    const Crossing_Drawer cross_flat(drawers.flat, start.solid, start.pattern);
    const int32_t origin[2] = {renderer->window_origin_x, renderer->window_origin_y};
    split_strip(
        count, codes.data(),
        [&](int first, int triangles) {
            inside.run(owner, rendition, triangles + 2, points + first, colors + first);
        },
        [&](int t) {
            const QK_RGB32* c = colors + t;
            if (Near::near(c[0], c[1]) && Near::near(c[1], c[2])) cross_flat(owner, rendition, points + t, c, origin);
            else cross(owner, rendition, points + t, c, origin);
        });
}

// --- entries -------------------------------------------------------------------------------------

// The whole strip through the DCI record the establish installed.
inline void through_colorized_record(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                     const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    qk_call_action<Colorized_2DI_Action>(owner, A_DCI_COLORIZED_POLYTRIANGLE, rendition, count, points, colors,
                                         single);
}
inline void through_gouraud_record(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                                   const QK_RGB32* colors) {
    qk_call_action<Gouraud_2DI_Action>(owner, A_DCI_GOURAUD_POLYTRIANGLE, rendition, count, points, colors);
}

using strip_edges::draw_strip_edges;

}  // namespace front::rgb32
