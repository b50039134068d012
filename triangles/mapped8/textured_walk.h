// The 8-bit palette-index buffer's side of the textured strip walk
// (triangles/rgb32/textured_walk.h): its format and its kinds.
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
    using Frame = mapped8_strips::Strip_Frame;
    using Target = strip_walk::Row_Table_Target<mapped8_strips::Mapped8_Pixels, true>;
    static constexpr bool narrow_solid_spans = false;
    static bool buffers_ready(const Raster_Renderer* r) {
        return mapped8_strips::has_color_buffer(r) && strip_walk::has_depth_buffer(r);
    }
    static Frame frame(QK_Owner owner, QK_Rendition_Arg rendition) {
        return mapped8_strips::strip_frame(owner, rendition, true, false);
    }
};

using Dither = mapped8_strips::Dither_At_Buffer_Row;

inline int32_t cube_scale(const QK_Color_Cube& cube, int i) {
    return i == 0 ? cube.red_scale : (i == 1 ? cube.green_scale : cube.blue_scale);
}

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

// Texel times the vertex colors. An edge carries each channel's cube
// coordinate (byte times scale) in 8.8: seeded as 16.16 and narrowed, so a
// vertex channel c starts at (c x scale << 8) | 0x80.
template <bool Alpha_Test>
struct Modulated {
    static constexpr int channels = 3;
    const QK_Color_Cube* cube;

    void seed(DDA_Step& s, const Textured_Vertex& a, const Textured_Vertex& b, int i, int32_t n) const {
        const int32_t scale = cube_scale(*cube, i);
        DDA_Step wide;
        dda_seed_16_16(&wide, int32_t(channel_of(a.color, i)) * scale,
                       int32_t(channel_of(b.color, i)) * scale, n);
        s.value = int32_t(uint32_t(wide.value) >> 8);
        s.step = wide.step >> 8;
    }
    using Row = Dithered_Texel<Alpha_Test>;
    Row for_row(int32_t buffer_row) const { return Row{cube, Dither::row(buffer_row)}; }
};

// The texel alone: every channel under the constant a white vertex would
// carry, so a replace strip draws what a modulated one draws under white.
template <bool Alpha_Test>
struct Replace {
    static constexpr int channels = 0;
    const QK_Color_Cube* cube;
    int32_t white[3];

    explicit Replace(const QK_Color_Cube* c) : cube(c) {
        for (int i = 0; i < 3; ++i) white[i] = cube_scale(*c, i) * 0xFF00 + 0x80;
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
