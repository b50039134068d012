// The textured single-triangle drawer of the front ends of both color
// buffers, with depth.
//
// The untextured drawer (drawer_walk.h) interpolates up to four
// color channels seeded from vertex colors alone; a textured triangle
// carries texel coordinates besides them and seeds its channels in its own
// formats (8.8, or the scaled values of the blended kinds). So it scans its
// rows with the shared drawer scan (drawer_scan.h) over the edges, kinds and
// texel addressing of the textured strips (triangles/textured_walk.h). What differs between the buffers is the
// Format (the pixel type and the buffers a call needs) and the kind object,
// which carries the cube of the 8-bit buffer and fixes the dither row of
// each scanline (rule_for_row). Crossing triangles are always drawn solid.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/fixed_point.h"
#include "raster/guard_band.h"
#include "raster/texture.h"
#include "raster/triangle_clip.h"
#include "triangles/front_common.h"
#include "triangles/drawer_record.h"
#include "triangles/drawer_rows.h"
#include "triangles/drawer_scan.h"
#include "triangles/textured_walk.h"

namespace textured {


// What the strip hands its textured drawer for one crossing triangle: the
// sampler, which holds its own reference to the texel image, the
// triangle's pointers and the kind with its per-call constants.
template <class Format, class Kind>
struct Textured_Drawer_Record {
    using Pixel = typename Format::Target::Pixel;
    Texture_Sampler sampler;
    const QK_DCI_Point* points = nullptr;   // the triangle's first point in the strip
    const QK_RGB32* colors = nullptr;       // its first point's color (modulated kinds)
    const QK_Parameter* parameters = nullptr;  // its first point's parameters
    int32_t parameter_width = 1;
    Kind kind = {};

    // Filled by the drawer.
    const Raster_Renderer* renderer = nullptr;
    uint8_t* const* color_row = nullptr;
    uint8_t* const* depth_row = nullptr;
    Edge<Kind> short_edge = {};
    Edge<Kind> long_edge = {};
    const Edge<Kind>* left = nullptr;
    const Edge<Kind>* right = nullptr;
    int32_t row = 0;  // the buffer row of the scanline
};

template <class Format, class Kind>
using Textured_Drawer = void (*)(QK_Owner, QK_Rendition_Arg, Textured_Drawer_Record<Format, Kind>*,
                                 const int32_t* origin);

// `count` pixels from buffer column `start`; depth, u, v and the channels are
// set up over the full width from `left_x` and pre-stepped to `start`.
template <class Format, class Kind>
inline void textured_span(Textured_Drawer_Record<Format, Kind>& rec, int32_t left_x, int32_t full_width,
                          int32_t start, int32_t count) {
    using Pixel = typename Textured_Drawer_Record<Format, Kind>::Pixel;
    constexpr int slots = Edge<Kind>::slots;
    const Texture_Sampler& s = rec.sampler;
    const auto& l = *rec.left;
    const auto& r = *rec.right;
    const uint32_t lead = uint32_t(start - left_x);
    auto ahead = [lead](int32_t value, int32_t step) { return wrap_add(value, int32_t(lead * uint32_t(step))); };

    const int32_t zl = stored_depth(l.z.value), zr = stored_depth(r.z.value);
    const int32_t z_step = dda_step_for(zr - zl, full_width, 15);
    int32_t z = ahead(fixed_17_15_start(zl), z_step);
    const int32_t ul = texel_part(l.u.value), ur = texel_part(r.u.value);
    const int32_t vl = texel_part(l.v.value), vr = texel_part(r.v.value);
    const int32_t u_step = dda_step_for(wrap_sub(ur, ul), full_width, 16);
    const int32_t v_step = dda_step_for(wrap_sub(vr, vl), full_width, 16);
    int32_t u = ahead(fixed_16_16_start(ul), u_step);
    int32_t v = ahead(fixed_16_16_start(vl), v_step);
    int32_t c[slots] = {}, c_step[slots] = {};
    for (int i = 0; i < Kind::channels; ++i) {
        Int_Step st;
        int_step_seed(&st, l.channel[i].value, r.channel[i].value, full_width);
        c_step[i] = st.step;
        c[i] = ahead(st.start, st.step);
    }

    const auto& kind = rule_for_row(rec.kind, rec.row);
    const auto at = front::Row_Tables<Pixel, true>::at(rec, start);
    Pixel* pixel = at.pixel();
    uint16_t* depth = at.depth();
    for (int32_t i = 0; i < count; ++i) {
        textured_pixel(kind, s, pixel + i, depth + i, stored_depth(z),
                                       texel_part(u), texel_part(v), c, 16);
        z = wrap_add(z, z_step);
        u = wrap_add(u, u_step);
        v = wrap_add(v, v_step);
        for (int k = 0; k < Kind::channels; ++k) c[k] = wrap_add(c[k], c_step[k]);
    }
}

// The span of a record: (record, left x, full width, start column, count).
template <class Format, class Kind>
using Textured_Span = void (*)(Textured_Drawer_Record<Format, Kind>&, int32_t, int32_t, int32_t, int32_t);

// The scan policy of the textured drawer: the kind's edges, and rows from
// the buffers' row tables with the buffer row beside them for the kinds that
// dither by row.
template <class Format, class Kind>
struct Textured_Scan {
    using Vertex = Textured_Vertex;
    using Record = Textured_Drawer_Record<Format, Kind>;
    static void seed(const Record& rec, Edge<Kind>& e, const Vertex& a, const Vertex& b, int32_t rows,
                     int32_t origin_x) {
        e = edge(rec.kind, origin_x, a, b, rows);
    }
    // Every quantity ahead in integer steps, the float channels too.
    static void pre_step(Edge<Kind>& e, int32_t rows) {
        const uint32_t n = uint32_t(rows);
        auto ahead = [n](DDA_Step& s) { s.value = wrap_add(s.value, int32_t(n * uint32_t(s.step))); };
        ahead(e.x);
        ahead(e.z);
        ahead(e.u);
        ahead(e.v);
        for (int i = 0; i < Kind::channels; ++i) ahead(e.channel[i]);
    }
    using Rows = front::Row_Tables<typename Record::Pixel, true>;
    static void start(Record& rec, int32_t buffer_row) {
        rec.row = buffer_row;
        Rows::start(rec, buffer_row);
    }
    static void next_row(Record& rec) {
        ++rec.row;
        Rows::next_row(rec);
    }
};

// The triangle itself when it lies in the guard band, else the strip of 3 to
// 8 vertices the clipper cuts from it, with one interpolated parameter each.
template <class Format, class Kind, Textured_Span<Format, Kind> Span = textured_span<Format, Kind>>
inline void draw_clipped_textured_triangle(QK_Owner owner, QK_Rendition_Arg rendition,
                                           Textured_Drawer_Record<Format, Kind>* rec, const int32_t* origin) {
    const Raster_Renderer* renderer = renderer_of(owner);
    QK_Int_Rectangle clip;
    if (!front::drawable_clip(renderer, rendition, &clip)) return;
    rec->renderer = renderer;
    const Texture_Sampler& s = rec->sampler;
    constexpr bool colored = Kind::channels > 0;
    const QK_DCI_Point* p = rec->points;
    const QK_RGB32* c = rec->colors;
    const std::size_t width = std::size_t(rec->parameter_width);
    int16_t codes[3];
    QN_Clip(Guard_Band::rectangle, 3, p, codes);

    QK_DCI_Point clipped[8];
    QK_RGB32 clipped_colors[8];
    QK_Parameter clipped_parameters[8];
    float clipped_floats[8];
    const QK_DCI_Point* polygon = p;
    const QK_RGB32* polygon_colors = c;
    const QK_Parameter* polygon_parameters = rec->parameters;
    std::size_t stride = width;
    int n = 3;
    if ((codes[0] | codes[1] | codes[2]) != 0) {
        clip_triangle_to_rectangle(owner, rendition, p, colored ? c : nullptr, colored ? c + 1 : nullptr,
                                   colored ? c + 2 : nullptr, rec->parameters, rec->parameters + width,
                                   rec->parameters + 2 * width, 0.0f, 0.0f, 0.0f, nullptr, nullptr, nullptr,
                                   Guard_Band::rectangle, &n, clipped, colored ? clipped_colors : nullptr, clipped_parameters,
                                   nullptr, clipped_floats);
        if (n < 3 || n > 8) return;
        polygon = clipped;
        polygon_colors = clipped_colors;
        polygon_parameters = clipped_parameters;
        stride = 1;
    }

    const front::Scan_Limits limits = front::scan_limits(clip, origin);
    const int32_t offset = (*rendition)->face->depth_offset;
    for (int k = 0; k + 2 < n; ++k) {
        Textured_Vertex v[3];
        for (int j = 0; j < 3; ++j) {
            const QK_DCI_Point& q = polygon[k + j];
            const QK_Parameter& t = polygon_parameters[std::size_t(k + j) * stride];
            v[j] = Textured_Vertex{q.x, q.y, wrap_add(q.z, offset), texel_coordinate(t.p[0], s.width),
                                   texel_coordinate(t.p[1], s.height),
                                   colored ? polygon_colors[k + j] : QK_RGB32{0, 0, 0, 0}};
        }
        front::scan_triangle<Textured_Scan<Format, Kind>, Span>(*rec, v, limits);
    }
}

}  // namespace textured
