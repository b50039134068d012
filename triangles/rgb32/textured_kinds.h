// The textured kinds and the format of the 32-bit buffer, for the textured
// walk (triangles/textured_walk.h) and the textured drawer.
#pragma once

#include <cstdint>

#include "raster/fixed_point.h"
#include "raster/pixel_rules.h"
#include "triangles/rgb32/strip_entry.h"
#include "triangles/textured_walk.h"

namespace textured::rgb32 {

// The texel byte scaled by a channel value; values that stray off the ends
// of a long edge are held to a byte.
inline uint32_t modulated(uint8_t texel, int32_t value, int shift) {
    const int32_t p = (int32_t(texel) * value) >> shift;
    return uint32_t(p < 0 ? 0 : (p > 255 ? 255 : p));
}

inline void blend_into(QK_RGB32* p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    const QK_RGB32 d = *p;
    *p = QK_RGB32{blend_channel(b, d.b, a), blend_channel(g, d.g, a), blend_channel(r, d.r, a), 255};
}

// Vertex colors as 8.8: seeded as 16.16 and narrowed, so that white times a
// full texel gives 254.
struct Modulated_Opaque {
    static constexpr int channels = 3;
    static void seed(DDA_Step& s, const Textured_Vertex& a, const Textured_Vertex& b, int i, int32_t n) {
        dda_seed_8_8(&s, rgb32_channel(a.color, i), rgb32_channel(b.color, i), n);
    }
    static void plot(QK_RGB32* p, uint16_t* z, uint16_t depth, QK_RGB32 t, const int32_t* c, int shift) {
        *p = QK_RGB32{uint8_t(modulated(t.b, c[2], shift)), uint8_t(modulated(t.g, c[1], shift)),
                      uint8_t(modulated(t.r, c[0], shift)), 255};
        *z = depth;
    }
};

// Floor division, for the scaled steps.
inline int32_t floor_div(int32_t d, int32_t n) {
    const int32_t q = wrap_div(d, n);
    return (q * n != d && ((d < 0) != (n < 0))) ? q - 1 : q;
}

// Colors and alpha scaled to c x 257 + 1, so that an opaque texel under an
// opaque white vertex gives exactly 255.
struct Modulated_Blended {
    static constexpr int channels = 4;
    static void seed(DDA_Step& s, const Textured_Vertex& a, const Textured_Vertex& b, int i, int32_t n) {
        const int32_t ca = rgb32_channel(a.color, i), cb = rgb32_channel(b.color, i);
        s.value = ca * 257 + 1;
        s.step = n > 0 ? floor_div((cb - ca) * 257, n) : (cb - ca) * 257;
    }
    static void plot(QK_RGB32* p, uint16_t* z, uint16_t depth, QK_RGB32 t, const int32_t* c, int shift) {
        const uint32_t a = modulated(t.a, c[3], shift);
        if (a == 0) return;
        const uint32_t r = modulated(t.r, c[0], shift), g = modulated(t.g, c[1], shift),
                       b = modulated(t.b, c[2], shift);
        if (a == 255) *p = QK_RGB32{uint8_t(b), uint8_t(g), uint8_t(r), 255};
        else blend_into(p, r, g, b, a);
        *z = depth;
    }
};

// The texel word itself, alpha byte included.
struct Replace_Opaque {
    static constexpr int channels = 0;
    static void seed(DDA_Step&, const Textured_Vertex&, const Textured_Vertex&, int, int32_t) {}
    static void plot(QK_RGB32* p, uint16_t* z, uint16_t depth, QK_RGB32 t, const int32_t*, int) {
        *p = t;
        *z = depth;
    }
};

// The texel blended by its own alpha.
struct Replace_Blended {
    static constexpr int channels = 0;
    static void seed(DDA_Step&, const Textured_Vertex&, const Textured_Vertex&, int, int32_t) {}
    static void plot(QK_RGB32* p, uint16_t* z, uint16_t depth, QK_RGB32 t, const int32_t*, int) {
        if (t.a == 0) return;
        if (t.a == 255) *p = t;
        else blend_into(p, t.r, t.g, t.b, t.a);
        *z = depth;
    }
};

// --- the format ------------------------------------------------------------------------

// The 32-bit buffer: solid spans of one or two pixels take their values
// from the edges.
struct Rgb32_Format {
    using Frame = strip_walk::rgb32::Strip_Frame;
    using Target = strip_walk::rgb32::Unmasked_Target<true>;
    static constexpr bool narrow_solid_spans = true;
    static bool buffers_ready(const Raster_Renderer* r) {
        return has_color_buffer(r) && has_depth_buffer(r);
    }
    static Frame frame(QK_Owner owner, QK_Rendition_Arg rendition) {
        return strip_walk::rgb32::strip_frame(owner, rendition, true, false);
    }
};

template <class Kind>
inline void draw_textured_strip(QK_Owner owner, QK_Rendition_Arg rendition, const Textured_Strip& strip) {
    draw_textured_strip_with<Rgb32_Format>(owner, rendition, strip, Kind{});
}

}  // namespace textured::rgb32
