// The textured strip walk, with depth, of both color buffers.
//
// The shared strip walk (triangles/strip_walk.h) interpolates its channels
// from vertex colors alone and re-derives them per span as 16.16 values;
// textured triangles carry texel coordinates per vertex, re-derive their
// color channels as plain integer steps and (32-bit buffer) fold the width-2
// mean into the texel product instead. So the triangles are walked here, on
// the shared vertex sort, row addressing and face-pattern bits. What differs
// between the workers is a Kind: the channels the edges carry and what a
// fetched texel becomes. What differs between the buffers is a Format: the
// pixel type and frame and whether narrow solid spans come from the edges
// (the 32-bit kinds and format are triangles/rgb32/textured_kinds.h, the
// 8-bit ones triangles/mapped8/textured_walk.h).
#pragma once

#include <bit>
#include <cstdint>

#include "raster/depth_rule.h"
#include "raster/channels.h"
#include "raster/fixed_point.h"
#include "raster/pixel_rules.h"
#include "raster/texture.h"
#include "triangles/strip_entry.h"
#include "triangles/strip_walk.h"

namespace textured {

// The fetched texture of one call, held for the call: the handle keeps the
// record, the sampler the texel image; both are released by their
// destructors on every way out.
struct Texture_In_Use {
    Texture_Handle handle;
    Texture_Sampler sampler;

    explicit Texture_In_Use(QK_Rendition_Arg rendition) {
        rendition_get_texture(&(*rendition)->color->material, &handle);
        texture_sampler_init(&sampler, &handle);
    }
    Texture_In_Use(const Texture_In_Use&) = delete;
    Texture_In_Use& operator=(const Texture_In_Use&) = delete;
};

inline bool power_of_two(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

// The walk addresses texels with size - 1 masks, so only 32-bit texel images
// whose sizes are powers of two can be drawn here; anything else (no
// material, no record, no image) belongs to the host.
inline bool texture_drawable(const Texture_In_Use& t) {
    const Shared_Image_Record* image = t.sampler.image.get();
    return t.handle.record && image && image->format == QK_IMAGE_RGB32 && image->rows_in_memory_order &&
           power_of_two(image->width) && power_of_two(image->height);
}

inline bool parameters_usable(const QK_Parameter* parameters, int width) { return parameters && width >= 1; }

// What the driver requires of a texture to draw it itself: bit 0 of the
// mode state's texture flags clear, the record's must-be-zero byte zero and
// both modes 0 (nothing outside) or 2 (repeat). Whatever the bits mean to the
// host, anything else is the host's to draw.
inline bool texture_accepted(QK_Rendition_Arg rendition, const Texture_Record& record) {
    constexpr uint32_t host_texture_flag = 0x01;
    if (((*rendition)->mode->texture_flags & host_texture_flag) != 0) return false;
    if (record.host_only != 0) return false;
    return (record.u_mode & ~2) == 0 && (record.v_mode & ~2) == 0;
}

// Neither buffer has a lit textured path: lighting with normals to light is
// the host's.
inline bool lighting_requested(QK_Rendition_Arg rendition, const QK_Vector* normals) {
    return (*rendition)->color->lighting != nullptr && normals != nullptr;
}

// A triangle vertex: z carries the face depth offset, u and v are texel
// coordinates.
struct Textured_Vertex {
    int32_t x, y, z;
    int32_t u, v;
    QK_RGB32 color;
};

// --- kinds ----------------------------------------------------------------------------
// A kind provides
//   channels: how many color channels the edges carry (red, green, blue, alpha);
//   seed(step, a, b, i, n): an edge's channel i from vertex a to b over n rows,
//     or init_edge(edge, origin x, a, b, n): the whole edge from a to b;
//   plot(pixel, depth_value, depth, texel, channels, shift): a texel that
//     passed the depth and outside tests; channels hold the channel values,
//     or the sum of two edges' values when shift is 17;
//   optionally for_row(buffer_row): the kind as it draws on that row;
//   optionally begin_triangle(low, mid, high point indices, low, mid, high):
//     told of each triangle that has rows, before its edges are seeded;
//   optionally float_channels_from: the channels from this one on are
//     single-precision values kept as their bits; they step as floats along
//     the edges, and a span interpolates their truncated values.
// A kind is an object, built once per call, so that it can carry per-call
// constants.

// --- edges and spans -----------------------------------------------------------------

template <class Kind>
constexpr int float_channels_from() {
    if constexpr (requires { Kind::float_channels_from; }) return Kind::float_channels_from;
    else return Kind::channels;
}

inline float float_of(int32_t bits) { return std::bit_cast<float>(bits); }
inline int32_t bits_of(float f) { return std::bit_cast<int32_t>(f); }

// An edge of a textured triangle: the color channels a kind carries, then
// u and v (16.16 texel coordinates), depth (17.15) and x (16.16, buffer
// columns), each {value, step}. Channels from Float_From on are floats kept
// as their bits.
template <int Channels, int Float_From = Channels>
struct Textured_Channel_Edge {
    static constexpr int channels = Channels;
    static constexpr int slots = Channels > 0 ? Channels : 1;
    static constexpr int float_from = Float_From;
    DDA_Step channel[slots];
    DDA_Step u, v, z, x;

    void step() {
        x.value = wrap_add(x.value, x.step);
        z.value = wrap_add(z.value, z.step);
        u.value = wrap_add(u.value, u.step);
        v.value = wrap_add(v.value, v.step);
        for (int i = 0; i < float_from; ++i) channel[i].value = wrap_add(channel[i].value, channel[i].step);
        for (int i = float_from; i < Channels; ++i)
            channel[i].value = bits_of(float_of(channel[i].value) + float_of(channel[i].step));
    }
    // What a span interpolates of channel i.
    int32_t span_value(int i) const {
        return i < float_from ? channel[i].value : truncate_float_to_int32(float_of(channel[i].value));
    }
};

template <class Kind>
using Edge = Textured_Channel_Edge<Kind::channels, float_channels_from<Kind>()>;

// A kind may seed a whole edge with a routine of its own; the others seed
// their channels one by one beside the shared x, depth and texel seeds.
template <class Kind>
inline Edge<Kind> edge(const Kind& kind, int32_t origin_x, const Textured_Vertex& a, const Textured_Vertex& b,
                       int32_t rows) {
    Edge<Kind> e;
    if constexpr (requires { kind.init_edge(e, origin_x, a, b, rows); }) {
        kind.init_edge(e, origin_x, a, b, rows);
    } else {
        seed_textured_edge(e, wrap_sub(a.x, origin_x), wrap_sub(b.x, origin_x), a.z, b.z, a.u, a.v, b.u, b.v, rows);
        for (int i = 0; i < Kind::channels; ++i) kind.seed(e.channel[i], a, b, i, rows);
    }
    return e;
}

// The integer part of a 16.16 texel coordinate, as an unsigned 16-bit value.
inline int32_t texel_part(int32_t value) { return int32_t(uint32_t(value) >> 16); }

// A kind whose pixels depend on the buffer row fixes that row once per span
// (rule_for_row, raster/pixel_rules.h); the others draw alike on every row.

// Textured strips ignore the renderer's depth options: less-or-equal, and a
// drawn texel (or pattern background) always stores its depth; the kinds'
// plots store it.
using Textured_Depth = Depth_Less_Equal_Write;

// Depth test, then the outside test, then the kind's pixel.
template <class Row_Kind, class Pixel>
inline void textured_pixel(const Row_Kind& k, const Texture_Sampler& s, Pixel* p, uint16_t* z, uint16_t depth,
                           int32_t u, int32_t v, const int32_t* c, int shift) {
    if (!Textured_Depth::passes(depth, *z)) return;
    if (texel_outside(s, u, v)) return;
    k.plot(p, z, depth, texel_at(s, u, v), c, shift);
}

// A span restarted from the edges' integer parts; the color channels step
// from the left edge's value to the right edge's.
template <class Format, class Kind, class Pattern>
inline void general_span(const typename Format::Frame& f, const Kind& kind, const Texture_Sampler& s,
                         const typename Format::Target::Row& row, int32_t xl, int32_t width, const Edge<Kind>& l,
                         const Edge<Kind>& r) {
    using Target = typename Format::Target;
    constexpr int slots = Edge<Kind>::slots;
    const int32_t zl = stored_depth(l.z.value), zr = stored_depth(r.z.value);
    int32_t z = fixed_17_15_start(zl);
    const int32_t z_step = dda_step_for(wrap_sub(zr, zl), width, 15);
    const int32_t ul = texel_part(l.u.value), ur = texel_part(r.u.value);
    const int32_t vl = texel_part(l.v.value), vr = texel_part(r.v.value);
    int32_t u = fixed_16_16_start(ul);
    const int32_t u_step = dda_step_for(wrap_sub(ur, ul), width, 16);
    int32_t v = fixed_16_16_start(vl);
    const int32_t v_step = dda_step_for(wrap_sub(vr, vl), width, 16);
    int32_t c[slots] = {};
    int32_t c_step[slots] = {};
    for (int i = 0; i < Kind::channels; ++i) {
        Int_Step st;
        int_step_seed(&st, l.span_value(i), r.span_value(i), width);
        c[i] = st.start;
        c_step[i] = st.step;
    }

    const auto& k = rule_for_row(kind, row.index);
    typename Target::Cursor at = Target::span_at(row, xl);
    typename Pattern::Walk bits = Pattern::start(f.pattern, xl, row.index);
    for (int32_t i = 0; i < width; ++i) {
        const uint16_t depth = stored_depth(z);
        if constexpr (Pattern::patterned) {
            if (bits.background()) {
                if constexpr (Pattern::fill) {
                    if (Textured_Depth::passes(depth, *at.depth())) {
                        *at.pixel() = f.pattern.background;
                        *at.depth() = depth;
                    }
                }
            } else {
                textured_pixel(k, s, at.pixel(), at.depth(), depth, texel_part(u), texel_part(v), c, 16);
            }
            bits.next();
        } else {
            textured_pixel(k, s, at.pixel(), at.depth(), depth, texel_part(u), texel_part(v), c, 16);
        }
        z = wrap_add(z, z_step);
        u = wrap_add(u, u_step);
        v = wrap_add(v, v_step);
        for (int k = 0; k < Kind::channels; ++k) c[k] = wrap_add(c[k], c_step[k]);
        at.next();
    }
}

template <class Format, class Kind, class Pattern>
inline void span(const typename Format::Frame& f, const Kind& kind, const Texture_Sampler& s,
                 const typename Format::Target::Row& row, const Edge<Kind>& l, const Edge<Kind>& r) {
    using Target = typename Format::Target;
    const int32_t xl = int32_t(uint32_t(l.x.value) >> 16);
    const int32_t width = int32_t(uint32_t(r.x.value) >> 16) - xl;
    if (width <= 0) return;
    if constexpr (!Pattern::patterned && Format::narrow_solid_spans) {
        // Solid spans of one or two pixels take their values from the edges.
        if (width <= 2) {
            const auto& k = rule_for_row(kind, row.index);
            constexpr int slots = Edge<Kind>::slots;
            int32_t c[slots] = {};
            for (int i = 0; i < Kind::channels; ++i) c[i] = l.channel[i].value;
            typename Target::Cursor at = Target::span_at(row, xl);
            textured_pixel(k, s, at.pixel(), at.depth(), stored_depth(l.z.value), texel_part(l.u.value),
                           texel_part(l.v.value), c, 16);
            if (width == 2) {
                at.next();
                const uint16_t depth = stored_depth_mean(l.z.value, r.z.value);
                const int32_t u = int32_t((uint32_t(l.u.value) + uint32_t(r.u.value)) >> 17);
                const int32_t v = int32_t((uint32_t(l.v.value) + uint32_t(r.v.value)) >> 17);
                for (int i = 0; i < Kind::channels; ++i) c[i] = wrap_add(l.channel[i].value, r.channel[i].value);
                textured_pixel(k, s, at.pixel(), at.depth(), depth, u, v, c, 17);
            }
            return;
        }
    }
    general_span<Format, Kind, Pattern>(f, kind, s, row, xl, width, l, r);
}

// The n rows of one half of a triangle between its long and short edges,
// the short one on the side short_is_right says; both edges step per row.
template <class Format, class Kind, class Pattern>
QDV_WALK_INLINE void half_rows(const typename Format::Frame& f, const Kind& kind, const Texture_Sampler& s,
                               typename Format::Target::Row& row, Edge<Kind>& long_edge, Edge<Kind>& short_edge,
                               bool short_is_right, int32_t n) {
    const Edge<Kind>& left = short_is_right ? long_edge : short_edge;
    const Edge<Kind>& right = short_is_right ? short_edge : long_edge;
    for (int32_t k = 0; k < n; ++k) {
        span<Format, Kind, Pattern>(f, kind, s, row, left, right);
        long_edge.step();
        short_edge.step();
        Format::Target::next_row(f, row);
    }
}

// One triangle, from its lowest row up to (not including) its highest, with
// the left and right rules of the shared walk.
// v[j] is point first_point + j of the strip.
template <class Format, class Kind, class Pattern>
inline void triangle(const typename Format::Frame& f, const Kind& kind, const Texture_Sampler& s,
                     const Textured_Vertex (&v)[3], int32_t first_point) {
    using Target = typename Format::Target;
    const Textured_Vertex *lo, *mi, *hi;
    strip_walk::sort_by_y(v, lo, mi, hi);
    const Textured_Vertex& low = *lo;
    const Textured_Vertex& mid = *mi;
    const Textured_Vertex& high = *hi;

    const int32_t rows = wrap_sub(high.y, low.y);
    if (rows <= 0) return;
    if constexpr (requires { kind.begin_triangle(0, 0, 0, low, mid, high); })
        kind.begin_triangle(first_point + int32_t(lo - v), first_point + int32_t(mi - v),
                            first_point + int32_t(hi - v), low, mid, high);
    Edge<Kind> long_edge = edge(kind, f.origin_x, low, high, rows);
    typename Target::Row row = Target::row_at(f, wrap_sub(low.y, f.origin_y));

    int32_t n = wrap_sub(mid.y, low.y);
    if (n > 0) {
        Edge<Kind> short_edge = edge(kind, f.origin_x, low, mid, n);
        const bool short_is_right = short_edge.x.step > long_edge.x.step;
        half_rows<Format, Kind, Pattern>(f, kind, s, row, long_edge, short_edge, short_is_right, n);
    }
    n = wrap_sub(high.y, mid.y);
    if (n > 0) {
        Edge<Kind> short_edge = edge(kind, f.origin_x, mid, high, n);
        const bool short_is_right = uint32_t(short_edge.x.value) >= uint32_t(long_edge.x.value);
        half_rows<Format, Kind, Pattern>(f, kind, s, row, long_edge, short_edge, short_is_right, n);
    }
}

// Everything a textured worker receives, past the owner and the rendition.
struct Textured_Strip {
    int count;
    const QK_DCI_Point* points;
    const QK_RGB32* colors;  // null for the replace kinds
    const QK_Parameter* parameters;
    int parameter_width;
};

// Point k with its texel coordinates, computed once as the walk reaches it.
inline Textured_Vertex textured_vertex(const Textured_Strip& strip, const Texture_Sampler& s, int32_t depth_offset,
                                       int k) {
    const QK_DCI_Point& p = strip.points[k];
    const QK_Parameter& q = strip.parameters[std::size_t(k) * std::size_t(strip.parameter_width)];
    const QK_RGB32 color = strip.colors ? strip.colors[k] : QK_RGB32{0, 0, 0, 0};
    return Textured_Vertex{p.x, p.y, wrap_add(p.z, depth_offset), texel_coordinate(q.p[0], s.width),
                           texel_coordinate(q.p[1], s.height), color};
}

// A worker's whole call. The worker draws only what its caller accepted;
// the checks here keep a direct call with a strip it cannot draw from
// reading or writing past what it was given.
template <class Format, class Kind>
inline void draw_textured_strip_with(QK_Owner owner, QK_Rendition_Arg rendition, const Textured_Strip& strip,
                                     const Kind& kind) {
    const Raster_Renderer* r = renderer_of(owner);
    if (strip.count < 3 || !arrays_given(strip.points)) return;
    if (!Format::buffers_ready(r)) return;
    if (!parameters_usable(strip.parameters, strip.parameter_width)) return;
    if (!strip_walk::points_in_buffer(r, strip.count, strip.points)) return;
    if (face_pattern_unsupported(rendition)) return;
    const Texture_In_Use texture(rendition);
    if (!texture_drawable(texture)) return;
    const Texture_Sampler& s = texture.sampler;

    typename Format::Frame frame = Format::frame(owner, rendition);
    const strip_walk::Face_Path path = strip_walk::face_path(rendition, frame.pattern);
    const int32_t offset = face_depth_offset(rendition);
    strip_walk::with_face_path(path, [&]<class Pattern>() {
        Textured_Vertex v[3] = {textured_vertex(strip, s, offset, 0), textured_vertex(strip, s, offset, 1),
                                textured_vertex(strip, s, offset, 2)};
        for (int t = 0;; ++t) {
            triangle<Format, Kind, Pattern>(frame, kind, s, v, t);
            if (t + 3 >= strip.count) break;
            v[0] = v[1];
            v[1] = v[2];
            v[2] = textured_vertex(strip, s, offset, t + 3);
        }
    });
}

}  // namespace textured
