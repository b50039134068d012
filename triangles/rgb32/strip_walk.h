// The 32-bit color buffer's policies for the one triangle-strip walk
// (triangles/strip_walk.h): its pixel format, its shades and its pixel
// rules. Its quirk against the 8-bit walk: the narrow span forms hold in
// the unmasked workers only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/channels.h"
#include "raster/cursors.h"
#include "raster/fixed_point.h"
#include "raster/pixel_rules.h"
#include "raster/unrolled.h"
#include "triangles/strip_walk.h"

namespace strip_walk::rgb32 {

// What a patterned call keeps of the face pattern.
using Pattern_Source = face_pattern::Pattern_Source<QK_RGB32>;

// Everything a worker fixes once per call.
using Strip_Frame = strip_walk::Walk_Frame<Pattern_Source>;

// --- the pixel format --------------------------------------------------------------------

struct Rgb32_Pixels {
    using Pixel = QK_RGB32;
    static void row_cursor_at(const Raster_Renderer* r, Masked_Pixel_Cursor* c, int32_t row) {
        masked_pixel_cursor_at_row_rgb32(r, c, row);
    }
    static void row_cursor_at(const Raster_Renderer* r, Masked_Depth_Cursor* c, int32_t row) {
        masked_depth_cursor_at_rgb32(r, c, nullptr, row, 0, nullptr);
    }
    static void row_up(Masked_Pixel_Cursor& c, const Row_Step& s) { masked_pixel_cursor_prev_row_rgb32(c, s); }
    static void row_up(Masked_Depth_Cursor& c, const Row_Step& s) { masked_depth_cursor_prev_row_rgb32(c, s); }
    static void offset(const Masked_Pixel_Cursor& c, Masked_Pixel_Cursor* out, int32_t n) {
        masked_pixel_cursor_offset_rgb32(c, out, n);
    }
    static void offset(const Masked_Depth_Cursor& c, Masked_Depth_Cursor* out, int32_t n) {
        masked_depth_cursor_offset_rgb32(c, out, n);
    }
};

template <bool Depth>
using Unmasked_Target = strip_walk::Row_Table_Target<Rgb32_Pixels, Depth>;
template <bool Depth>
using Masked_Target = strip_walk::Mask_Cursor_Target<Rgb32_Pixels, Depth>;

template <class Shade, class Depth, class Target, class Pattern>
using Strip_Config = strip_walk::Walk_Config<Shade, Depth, Target, Pattern, strip_walk::Narrow_Spans_Unmasked_Solid>;

template <class Cfg, class Rule, class Near, Near_Pairs Pairs>
using Gouraud_Triangles = strip_walk::Gouraud_Triangles<Strip_Frame, Cfg, Rule, Near, Pairs>;
template <class Cfg, class Choose>
using Colorized_Triangles = strip_walk::Colorized_Triangles<Strip_Frame, Cfg, Choose>;

// --- shades ------------------------------------------------------------------------
// Channel accumulators are kept in the order red, green, blue, alpha.

// The edges carry the channel bytes themselves; a span restarts from their
// integer parts (read unsigned), a narrow width-2 span's second pixel takes
// the mean of the two edge values.
struct Byte_Channels {
    static int32_t edge_channel(const Raster_Renderer*, QK_RGB32 c, int i) { return rgb32_channel(c, i); }
    template <class Count>
    static void span_channel(int32_t l, int32_t r, const Count& count, bool narrow, int32_t& start, int32_t& step) {
        const int32_t width = count.width;
        const int32_t il = int32_t(uint32_t(l) >> 16);
        const int32_t ir = int32_t(uint32_t(r) >> 16);
        start = fixed_16_16_start(il);
        if (narrow && width == 2) {
            const uint32_t mean = ((uint32_t(l) + uint32_t(r)) >> 1) >> 16;
            step = wrap_sub(fixed_16_16_start(int32_t(mean)), start);
        } else {
            step = count.of(wrap_sub(ir, il), 16);
        }
    }
};

// The interpolated kinds hand their pixel to the rule as one word (byte 0
// blue, 1 green, 2 red, 3 alpha), stored with a single write; a channel is
// bits 16 to 23 of its accumulator.

// Red, green and blue interpolated; the vertices' alpha never reaches a pixel.
struct Gouraud_Shade : Byte_Channels {
    static constexpr int channels = 3;
    static constexpr bool opaque_rgb_word = true;  // what the vector spans form
    static uint32_t color(const int32_t* c) {
        return (uint32_t(c[0]) & 0xFF0000u) | ((uint32_t(c[1]) >> 8) & 0xFF00u) | ((uint32_t(c[2]) >> 16) & 0xFFu) |
               0xFF000000u;
    }
};

// All four channels interpolated, alpha for the blend.
struct Gouraud_Alpha_Shade : Byte_Channels {
    static constexpr int channels = 4;
    static uint32_t color(const int32_t* c) {
        return (uint32_t(c[0]) & 0xFF0000u) | ((uint32_t(c[1]) >> 8) & 0xFF00u) | ((uint32_t(c[2]) >> 16) & 0xFFu) |
               ((uint32_t(c[3]) << 8) & 0xFF000000u);
    }
};

inline void store_word(QK_RGB32* p, uint32_t word) { std::memcpy(p, &word, sizeof word); }

// --- pixel rules ---------------------------------------------------------------------
// write(pixel, c) draws the primitive's color (c is the interpolated color
// word of the gouraud shades and unused by the flat ones);
// write_background(pixel) draws the pattern background.

// A solid span of one color word: straight-line stores up to 16 pixels, one
// block fill beyond.
inline void fill_span_rgb32(QK_RGB32* p, int32_t width, QK_RGB32 color) {
    if (!unrolled_up_to<16>(width, [&](int32_t i) { p[i] = color; })) std::fill_n(p, width, color);
}

// The triangle's color word, alpha byte included.
struct Store_Color {
    static constexpr bool block_fill = true;
    QK_RGB32 color;
    QK_RGB32 background;
    void write(QK_RGB32* p, uint32_t) const { *p = color; }
    void write_background(QK_RGB32* p) const { *p = background; }
    void fill(QK_RGB32* p, int32_t width) const { fill_span_rgb32(p, width, color); }
    uint32_t vector_word() const { return rgb32_word(color); }
};

// The interpolated color as it comes.
struct Store_Interpolated {
    static constexpr bool block_fill = false;
    static constexpr bool stores_interpolated = true;
    QK_RGB32 background;
    void write(QK_RGB32* p, uint32_t c) const { store_word(p, c); }
    void write_background(QK_RGB32* p) const { *p = background; }
};

// One color blended over the pixel by its alpha, the pixel made opaque. The
// products with alpha are formed once per triangle; at alpha 0 the color
// bytes stay and only the alpha byte changes. The background is not blended.
struct Blend_Color {
    static constexpr bool block_fill = false;
    uint32_t red, green, blue;  // source byte x alpha
    uint32_t inverse;           // 255 - alpha
    QK_RGB32 background;

    Blend_Color(QK_RGB32 color, QK_RGB32 pattern_background)
        : red(uint32_t(color.r) * color.a),
          green(uint32_t(color.g) * color.a),
          blue(uint32_t(color.b) * color.a),
          inverse(255u - color.a),
          background(pattern_background) {}
    void write(QK_RGB32* p, uint32_t) const {
        const QK_RGB32 d = *p;
        *p = QK_RGB32{uint8_t((blue + d.b * inverse) / 255u), uint8_t((green + d.g * inverse) / 255u),
                      uint8_t((red + d.r * inverse) / 255u), 255};
    }
    void write_background(QK_RGB32* p) const { *p = background; }
};

// Merge control: over the merge background the color, over the color itself
// nothing, over anything else what both share. The background merges too.
struct Merge_Color {
    static constexpr bool block_fill = false;
    uint32_t color;
    uint32_t background;
    uint32_t merge_background;
    void write(QK_RGB32* p, uint32_t) const { merge_word_into_pixel(p, color, merge_background); }
    void write_background(QK_RGB32* p) const { merge_word_into_pixel(p, background, merge_background); }
};

// The blend of the masked paths: an opaque color is stored whole, a partial
// one keeps the pixel's alpha byte, a transparent one leaves the pixel. The
// background is blended by its own alpha.
struct Blend_Color_Through_Mask {
    static constexpr bool block_fill = false;
    QK_RGB32 color;
    QK_RGB32 background;
    void write(QK_RGB32* p, uint32_t) const {
        if (color.a) *p = blend_rgb32_keep_alpha(color, *p);
    }
    void write_background(QK_RGB32* p) const {
        if (background.a) *p = blend_rgb32_keep_alpha(background, *p);
    }
};

// Interpolated color and alpha: opaque stored, partial blended and made
// opaque, transparent left alone. The background is stored unblended.
struct Blend_Interpolated {
    static constexpr bool block_fill = false;
    QK_RGB32 background;
    void write(QK_RGB32* p, uint32_t word) const {
        const QK_RGB32 c = rgb32_from_word(word);
        if (c.a == 255) store_word(p, word);
        else if (c.a != 0) *p = blend_rgb32(c, *p);
    }
    void write_background(QK_RGB32* p) const { *p = background; }
};

// Interpolated color and alpha through the mask, background blended by its
// own alpha.
struct Blend_Interpolated_Through_Mask {
    static constexpr bool block_fill = false;
    QK_RGB32 background;
    void write(QK_RGB32* p, uint32_t word) const {
        const QK_RGB32 c = rgb32_from_word(word);
        if (c.a == 255) store_word(p, word);
        else if (c.a != 0) *p = blend_rgb32_keep_alpha(c, *p);
    }
    void write_background(QK_RGB32* p) const {
        if (background.a) *p = blend_rgb32_keep_alpha(background, *p);
    }
};

}  // namespace strip_walk::rgb32
