// The textured single-triangle drawer of the front ends of both color
// buffers, with depth.
//
// The untextured drawer (drawer_walk.h) interpolates up to four
// color channels seeded from vertex colors alone; a textured triangle
// carries texel coordinates besides them and seeds its channels in its own
// formats (8.8, or the scaled values of the blended kinds). So its rows are
// scanned here, with the same clamping to the clip rectangle, on the edges,
// kinds and texel addressing of the textured strips
// (triangles/textured_walk.h). What differs between the buffers is the
// Format (the pixel type and the buffers a call needs) and the kind object,
// which carries the cube of the 8-bit buffer and fixes the dither row of
// each scanline (kind_for_row). Crossing triangles are always drawn solid.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/fixed_point.h"
#include "raster/texture.h"
#include "raster/triangle_clip.h"
#include "triangles/front_common.h"
#include "triangles/drawer_record.h"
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

template <class Edge>
inline void pre_step(Edge& e, int32_t rows) {
    const uint32_t n = uint32_t(rows);
    auto ahead = [n](DDA_Step& s) { s.value = wrap_add(s.value, int32_t(n * uint32_t(s.step))); };
    ahead(e.x);
    ahead(e.z);
    ahead(e.u);
    ahead(e.v);
    for (int i = 0; i < Edge::channels; ++i) ahead(e.channel[i]);
}

inline int32_t edge_column(const DDA_Step& x) { return int16_t(uint32_t(x.value) >> 16); }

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

    const int32_t zl = int32_t((uint32_t(l.z.value) >> 15) & 0xFFFFu), zr = int32_t((uint32_t(r.z.value) >> 15) & 0xFFFFu);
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

    const auto& kind = kind_for_row(rec.kind, rec.row);
    Pixel* pixel = reinterpret_cast<Pixel*>(*rec.color_row) + start;
    uint16_t* depth = reinterpret_cast<uint16_t*>(*rec.depth_row) + start;
    for (int32_t i = 0; i < count; ++i) {
        textured_pixel(kind, s, pixel + i, depth + i, depth_part(z),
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

// One triangle of the (possibly clipped) polygon, rows and spans clamped to
// the clip rectangle; z already carries the face depth offset.
template <class Format, class Kind, Textured_Span<Format, Kind> Span>
inline void scan_textured_triangle(Textured_Drawer_Record<Format, Kind>& rec, const Raster_Renderer* renderer,
                                   const Textured_Vertex (&v)[3], const QK_Int_Rectangle& clip, const int32_t* origin) {
    const Textured_Vertex *lo, *mi, *hi;
    strip_walk::sort_by_y(v, lo, mi, hi);
    const Textured_Vertex& f = *lo;
    const Textured_Vertex& m = *mi;
    const Textured_Vertex& l = *hi;

    const int32_t row_end = clip.ymax + 1;
    const int32_t column_begin = clip.xmin - origin[0], column_end = clip.xmax - origin[0] + 1;
    const int32_t first = std::max(f.y, clip.ymin);
    if (int64_t(std::min(row_end, l.y)) - first < 1) return;

    const Kind& kind = rec.kind;
    rec.row = first - origin[1];
    rec.color_row = renderer->Color_Buffer->rows_by_buffer_row + rec.row;
    rec.depth_row = renderer->Depth_Buffer->rows_by_buffer_row + rec.row;
    rec.long_edge = edge(kind, origin[0], f, l, l.y - f.y);
    pre_step(rec.long_edge, first - f.y);

    const auto draw_row = [&] {
        const int32_t lx = edge_column(rec.left->x), rx = edge_column(rec.right->x);
        const int32_t from = std::max(lx, column_begin), to = std::min(rx, column_end);
        if (to > from) Span(rec, lx, rx - lx, from, to - from);
    };
    const auto next_row = [&] {
        ++rec.row;
        ++rec.color_row;
        ++rec.depth_row;
    };

    int32_t rows = int32_t(std::max<int64_t>(0, int64_t(std::min(row_end, m.y)) - first));
    if (rows >= 1) {
        rec.short_edge = edge(kind, origin[0], f, m, m.y - f.y);
        pre_step(rec.short_edge, first - f.y);
        const bool long_is_left = rec.short_edge.x.step > rec.long_edge.x.step;
        rec.left = long_is_left ? &rec.long_edge : &rec.short_edge;
        rec.right = long_is_left ? &rec.short_edge : &rec.long_edge;
        for (int32_t r = 0; r < rows; ++r) {
            draw_row();
            rec.long_edge.step();
            next_row();
            if (r + 1 < rows) rec.short_edge.step();
        }
    }
    const int32_t first2 = std::max(m.y, clip.ymin);
    rows = int32_t(std::max<int64_t>(0, int64_t(std::min(row_end, l.y)) - first2));
    if (rows >= 1) {
        // The long edge already stands at row first2.
        rec.short_edge = edge(kind, origin[0], m, l, l.y - m.y);
        pre_step(rec.short_edge, first2 - m.y);
        const bool long_is_left = rec.short_edge.x.value >= rec.long_edge.x.value;
        rec.left = long_is_left ? &rec.long_edge : &rec.short_edge;
        rec.right = long_is_left ? &rec.short_edge : &rec.long_edge;
        for (int32_t r = 0; r < rows; ++r) {
            draw_row();
            if (r + 1 < rows) {
                rec.long_edge.step();
                rec.short_edge.step();
                next_row();
            }
        }
    }
}

// The triangle itself when it lies in the guard band, else the strip of 3 to
// 8 vertices the clipper cuts from it, with one interpolated parameter each.
template <class Format, class Kind, Textured_Span<Format, Kind> Span = textured_span<Format, Kind>>
inline void draw_clipped_textured_triangle(QK_Owner owner, QK_Rendition_Arg rendition,
                                           Textured_Drawer_Record<Format, Kind>* rec, const int32_t* origin) {
    const Raster_Renderer* renderer = renderer_of(owner);
    QK_Int_Rectangle clip;
    if (!front::drawable_clip(renderer, rendition, &clip)) return;
    const Texture_Sampler& s = rec->sampler;
    constexpr bool colored = Kind::channels > 0;
    const QK_DCI_Point* p = rec->points;
    const QK_RGB32* c = rec->colors;
    const std::size_t width = std::size_t(rec->parameter_width);
    int16_t codes[3];
    QN_Clip(front::kGuardBand, 3, p, codes);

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
                                   front::kGuardBand, &n, clipped, colored ? clipped_colors : nullptr, clipped_parameters,
                                   nullptr, clipped_floats);
        if (n < 3 || n > 8) return;
        polygon = clipped;
        polygon_colors = clipped_colors;
        polygon_parameters = clipped_parameters;
        stride = 1;
    }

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
        scan_textured_triangle<Format, Kind, Span>(*rec, renderer, v, clip, origin);
    }
}

}  // namespace textured
