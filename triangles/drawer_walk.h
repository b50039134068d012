// The one single-triangle drawer of the front ends of both color buffers,
// and its span; each buffer brings its row addressing and pixel rules
// (front_rgb32/drawer_policies.h, front_mapped8/drawer_policies.h).
//
// Every drawer is `draw_clipped_triangle` with a row addressing and a span;
// every span is `walk_span` with small policies chosen at compile time:
//   Test    - the depth rule (raster/depth_rule.h): its test and whether a
//             passing pixel writes its depth
//   Pattern - solid, or a face pattern with or without its background
//   Rows    - the buffers' row tables, or cursors through the mask
//   Rule    - what a drawn pixel becomes (stored, blended, merged)
// The edge type of the record says which channels are interpolated and
// whether depth is.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/channels.h"
#include "raster/cursors.h"
#include "raster/depth_rule.h"
#include "raster/fixed_point.h"
#include "raster/guard_band.h"
#include "raster/pixel_rules.h"
#include "raster/triangle_clip.h"
#include "triangles/drawer_record.h"
#include "triangles/drawer_scan.h"
#include "triangles/strip_walk.h"
#include "triangles/front_common.h"

namespace front {

// --- face patterns ---------------------------------------------------------------------

// The shared record and policies; the record here is Pattern_Source, which
// adds the color background.
using face_pattern::Patterned;
using face_pattern::reduce_into;
using face_pattern::Solid;

// A patterned drawer draws the background or leaves it, as the call says.
template <class Run>
inline void with_pattern_fill(bool fill, Run&& run) {
    if (fill) run.template operator()<Patterned<true>>();
    else run.template operator()<Patterned<false>>();
}

// --- the span ---------------------------------------------------------------------------------

// `count` pixels from buffer column `start` of the current row. Channels and
// depth restart from the integer parts of the two edges, stepped over the
// full (unclamped) width from `left_x`, and are then pre-stepped to `start`.
template <class Test, class Pattern, class Rows, class Rule, class Edge, class Extra = No_Extra>
inline void walk_span(Triangle_Drawer_Record<Edge, Extra>& rec, int32_t left_x, int32_t full_width, int32_t start,
                      int32_t count) {
    if (count < 1) return;
    constexpr int C = Edge::channels;
    const uint32_t lead = uint32_t(start - left_x);
    const Rule rule = Rule::of(rec);

    int32_t channel[C > 0 ? C : 1], channel_step[C > 0 ? C : 1];
    for (int i = 0; i < C; ++i) {
        const int32_t il = int32_t(uint32_t(rec.left->channel[i].value) >> 16);
        const int32_t ir = int32_t(uint32_t(rec.right->channel[i].value) >> 16);
        channel_step[i] = dda_step_for(wrap_sub(ir, il), full_width, 16);
        channel[i] = wrap_add(fixed_16_16_start(il), int32_t(lead * uint32_t(channel_step[i])));
    }
    int32_t z = 0, z_step = 0;
    if constexpr (Edge::depth) {
        const int32_t zl = stored_depth(rec.left->z.value);
        const int32_t zr = stored_depth(rec.right->z.value);
        z_step = dda_step_for(zr - zl, full_width, 15);
        z = wrap_add(fixed_17_15_start(zl), int32_t(lead * uint32_t(z_step)));
    }

    typename Rows::Cursor at = Rows::at(rec, start);
    typename Pattern::Walk bits = Pattern::start(rec.pattern, start, rec.buffer_row);
    for (int32_t i = 0; i < count; ++i) {
        bool draw = true;
        bool background = false;
        if constexpr (Pattern::patterned) {
            background = bits.background();
            if constexpr (!Pattern::fill) draw = !background;
        }
        if constexpr (Rows::masked) draw = draw && !at.is_masked();
        uint16_t depth = 0;
        if constexpr (Edge::depth) {
            depth = stored_depth(z);
            draw = draw && Test::passes(depth, *at.depth());
        }
        if (draw) {
            if constexpr (Edge::depth && Test::writes) *at.depth() = depth;
            if (Pattern::fill && background) rule.write_background(at.pixel());
            // A rule that maps the accumulators itself (the palette-index
            // dithers) takes them as they are.
            else if constexpr (requires { rule.write_accumulators(at.pixel(), channel); })
                rule.write_accumulators(at.pixel(), channel);
            else rule.write(at.pixel(), shaded_word<C>(channel));
        }
        for (int k = 0; k < C; ++k) channel[k] = wrap_add(channel[k], channel_step[k]);
        if constexpr (Edge::depth) z = wrap_add(z, z_step);
        at.next();
        bits.next();
    }
}

template <class Test, class Pattern, class Rows, class Rule, class Edge, class Extra = No_Extra>
inline constexpr auto span = walk_span<Test, Pattern, Rows, Rule, Edge, Extra>;

// --- the drawer -------------------------------------------------------------------------------

// z carries the face depth offset of the depth families.
struct Drawer_Vertex {
    int32_t x, y, z;
    int32_t channel[4];  // the family's channel levels at this vertex
};

// Seeded from a towards b over `rows` rows: x as a buffer column, the
// family's channels from the vertex colors, depth from z.
template <class Edge>
inline void seed_edge(Edge& e, const Drawer_Vertex& a, const Drawer_Vertex& b, int32_t rows, int32_t origin_x) {
    const int32_t ax = wrap_sub(a.x, origin_x), bx = wrap_sub(b.x, origin_x);
    if constexpr (Edge::depth) seed_z_edge(e, ax, bx, a.z, b.z, rows);
    else dda_seed_16_16(&e.x, ax, bx, rows);
    for (int i = 0; i < Edge::channels; ++i)
        dda_seed_16_16(&e.channel[i], a.channel[i], b.channel[i], rows);
}

// The scan policy of the untextured drawer: its edges and the row
// addressing of Rows, with the buffer row counted beside it for the
// pattern.
template <class Rows>
struct Drawer_Scan {
    using Vertex = Drawer_Vertex;
    template <class Record, class Edge>
    static void seed(Record&, Edge& e, const Vertex& a, const Vertex& b, int32_t rows, int32_t origin_x) {
        seed_edge(e, a, b, rows, origin_x);
    }
    template <class Edge>
    static void pre_step(Edge& e, int32_t rows) {
        e.pre_step(rows);
    }
    template <class Record>
    static void start(Record& rec, int32_t buffer_row) {
        Rows::start(rec, buffer_row);
        rec.buffer_row = buffer_row;
    }
    template <class Record>
    static void next_row(Record& rec) {
        Rows::next_row(rec);
        ++rec.buffer_row;
    }
};

// The drawer: the triangle itself when it lies in the guard band, else the
// strip of 3 to 8 vertices the triangle clipper cuts from it; each triangle
// of that strip is scanned with its rows and spans clamped to the clip
// rectangle.
template <class Rows, auto Span, class Edge, class Extra>
inline void draw_clipped_triangle(QK_Owner owner, QK_Rendition_Arg rendition, Triangle_Drawer_Record<Edge, Extra>* rec,
                                  const int32_t* origin) {
    const Raster_Renderer* renderer = renderer_of(owner);
    QK_Int_Rectangle clip;
    if (!drawable_clip(renderer, rendition, &clip)) return;
    rec->renderer = renderer;

    constexpr bool shaded = Edge::channels > 0;
    const QK_DCI_Point* p = rec->points;
    const QK_RGB32* c = rec->color;
    int16_t codes[3];
    QN_Clip(Guard_Band::rectangle, 3, p, codes);

    QK_DCI_Point clipped[8];
    QK_RGB32 clipped_colors[8];
    const QK_DCI_Point* polygon = p;
    const QK_RGB32* polygon_colors = c;
    int n = 3;
    if ((codes[0] | codes[1] | codes[2]) != 0) {
        clip_triangle_to_rectangle(owner, rendition, p, shaded ? c : nullptr, shaded ? c + 1 : nullptr,
                                   shaded ? c + 2 : nullptr, nullptr, nullptr, nullptr, 0.0f, 0.0f, 0.0f, nullptr,
                                   nullptr, nullptr, Guard_Band::rectangle, &n, clipped, shaded ? clipped_colors : nullptr,
                                   nullptr, nullptr, nullptr);
        if (n < 3 || n > 8) return;
        polygon = clipped;
        polygon_colors = clipped_colors;
    }

    const Scan_Limits limits = scan_limits(clip, origin);
    const int32_t depth_offset = Edge::depth ? (*rendition)->face->depth_offset : 0;
    for (int k = 0; k + 2 < n; ++k) {
        Drawer_Vertex v[3];
        for (int j = 0; j < 3; ++j) {
            const QK_DCI_Point& q = polygon[k + j];
            v[j] = Drawer_Vertex{q.x, q.y, wrap_add(q.z, depth_offset), {}};
            // One-color families carry no channels (and may have no color).
            for (int i = 0; i < Edge::channels; ++i)
                v[j].channel[i] = rec->extra.channel_level(polygon_colors[k + j], i);
        }
        scan_triangle<Drawer_Scan<Rows>, Span>(*rec, v, limits);
    }
}

}  // namespace front
