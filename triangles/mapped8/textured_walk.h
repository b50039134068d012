// The 8-bit palette-index buffer's side of the textured strip walk
// (triangles/textured_walk.h): its format and its kinds.
//
// Against the 32-bit buffer:
//   - every span, solid or patterned, one pixel wide or many, re-derives its
//     values from the edges' integer parts (no narrow forms);
//   - a texel becomes an index: each channel, times its 8.8 cube coordinate,
//     is dithered into the color cube on its own, all three with the one
//     threshold of the pixel (buffer row, low bits of its byte address).
#pragma once

#include <cstdint>

#include "core/raster_renderer.h"
#include "raster/fixed_point.h"
#include "raster/pixel_rules.h"
#include "triangles/mapped8/strip_entry.h"
#include "triangles/textured_walk.h"

namespace textured::mapped8 {


struct Mapped8_Format {
    using Frame = strip_walk::mapped8::Strip_Frame;
    using Target = strip_walk::mapped8::Unmasked_Target<true>;
    static constexpr bool narrow_solid_spans = false;
    static bool buffers_ready(const Raster_Renderer* r) {
        return has_color_buffer(r) && has_depth_buffer(r);
    }
    static Frame frame(QK_Owner owner, QK_Rendition_Arg rendition) {
        return strip_walk::mapped8::strip_frame(owner, rendition, true, false);
    }
};

using Dither = strip_walk::mapped8::Dither_At_Buffer_Row;

// The pixel of both kinds: the texel's channels times the three 8.8 cube
// coordinates c, one threshold for all three. A texel with alpha 0 is not
// drawn under the alpha test; with any other alpha it is drawn in full, as
// the buffer cannot blend.
template <bool Alpha_Test>
struct Dithered_Texel {
    const QK_Color_Cube* cube;
    const uint16_t* thresholds;
    void plot(uint8_t* p, uint16_t* z, uint16_t depth, QK_RGB32 t, const int32_t* c, int) const {
        if constexpr (Alpha_Test) {
            if (t.a == 0) return;
        }
        *p = dither_per_channel(*cube, (int32_t(t.r) * c[0]) >> 8, (int32_t(t.g) * c[1]) >> 8,
                                (int32_t(t.b) * c[2]) >> 8, Dither::at(thresholds, p));
        *z = depth;
    }
};

// The edge of the modulated kinds: red, green and blue levels (8.8), u and
// v (16.16), depth (17.15), x (16.16).
using Textured_Modulated_Edge_Mapped8 = Textured_Channel_Edge<3>;

// An edge from its top vertex to its bottom one over n rows. A level is the
// vertex's channel byte times the cube's scale of that channel; it is seeded
// as 16.16 and narrowed to 8.8, so a level L starts at (L << 8) | 0x80.
inline void textured_modulated_edge_init_mapped8(Textured_Modulated_Edge_Mapped8* edge, int32_t x_top,
                                                 int32_t x_bottom, int32_t z_top, int32_t z_bottom,
                                                 const int32_t (&levels_top)[3], const int32_t (&levels_bottom)[3],
                                                 int32_t u_top, int32_t v_top, int32_t u_bottom, int32_t v_bottom,
                                                 int32_t n) {
    for (int i = 0; i < 3; ++i) dda_seed_8_8(&edge->channel[i], levels_top[i], levels_bottom[i], n);
    seed_textured_edge(*edge, x_top, x_bottom, z_top, z_bottom, u_top, v_top, u_bottom, v_bottom, n);
}

// Texel times the vertex colors, each channel's cube coordinate carried by
// the edges.
template <bool Alpha_Test>
struct Modulated {
    static constexpr int channels = 3;
    const QK_Color_Cube* cube;

    void init_edge(Textured_Modulated_Edge_Mapped8& e, int32_t origin_x, const Textured_Vertex& a,
                   const Textured_Vertex& b, int32_t rows) const {
        int32_t top[3], bottom[3];
        for (int i = 0; i < 3; ++i) {
            top[i] = int32_t(rgb32_channel(a.color, i)) * cube_scale(*cube, i);
            bottom[i] = int32_t(rgb32_channel(b.color, i)) * cube_scale(*cube, i);
        }
        textured_modulated_edge_init_mapped8(&e, wrap_sub(a.x, origin_x), wrap_sub(b.x, origin_x), a.z, b.z, top,
                                             bottom, a.u, a.v, b.u, b.v, rows);
    }
    using Row = Dithered_Texel<Alpha_Test>;
    Row for_row(int32_t buffer_row) const { return Row{cube, Dither::row(buffer_row)}; }
};

// The level a white vertex carries in channel i, as the modulated edges
// hold it.
inline int32_t white_level(const QK_Color_Cube& cube, int i) { return cube_scale(cube, i) * 0xFF00 + 0x80; }

// The texel alone: every channel under the constant a white vertex would
// carry, so a replace strip draws what a modulated one draws under white.
template <bool Alpha_Test>
struct Replace {
    static constexpr int channels = 0;
    const QK_Color_Cube* cube = nullptr;
    int32_t white[3] = {};

    Replace() = default;
    explicit Replace(const QK_Color_Cube* c) : cube(c) {
        for (int i = 0; i < 3; ++i) white[i] = white_level(*c, i);
    }
    void seed(DDA_Step&, const Textured_Vertex&, const Textured_Vertex&, int, int32_t) const {}

    struct Row {
        Dithered_Texel<Alpha_Test> texel;
        const int32_t* white;
        void plot(uint8_t* p, uint16_t* z, uint16_t depth, QK_RGB32 t, const int32_t*, int) const {
            texel.plot(p, z, depth, t, white, 16);
        }
    };
    Row for_row(int32_t buffer_row) const { return Row{{cube, Dither::row(buffer_row)}, white}; }
};

}  // namespace textured::mapped8
