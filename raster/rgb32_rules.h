// The pixel rules of the 32-bit buffer: the strip walk's workers
// (triangles/rgb32/), the single-triangle drawers (triangles/front_rgb32/)
// and the lines (lines/) draw through this one set.
//
// A rule provides
//   write(pixel, word)       - the primitive's pixel; word is the interpolated
//                              color word (byte 0 blue, 1 green, 2 red, 3
//                              alpha) of the shaded kinds and the lines,
//                              unused by the one-color rules
//   write_background(pixel)  - the face pattern's background
//   block_fill, fill         - whether fill(pixel, width) draws a whole solid
//                              span at once (the strip walk's flat spans)
//   of(record)               - the rule of a drawer record's triangle
// The lines take write alone: a line's pixel is its segment's color or its
// interpolated color, so the lines store and merge through the
// _Interpolated rules, which take that color as its bytes too (the lines'
// shades compose it byte by byte, cheaper than packing a word).
//
// Where the families treat a pixel differently, each way is a rule of its
// own, named after the difference: alpha 0 (Blend_Color leaves the pixel,
// Blend_Color_Every_Alpha makes it opaque), the pixel's alpha byte on a
// partial blend (the _Keep_Alpha rules keep it) and the pattern background
// (stored, unless a name or the rule's note says otherwise).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/pixel_rules.h"
#include "raster/unrolled.h"

namespace rgb32_rules {

inline void store_word(QK_RGB32* p, uint32_t word) { std::memcpy(p, &word, sizeof word); }

// A color blended over the pixel keeping the pixel's alpha byte on a partial
// blend; a transparent color leaves the pixel unwritten.
inline void blend_keep_alpha(QK_RGB32* p, QK_RGB32 c) {
    if (c.a) *p = blend_rgb32_keep_alpha(c, *p);
}

// An interpolated word over the pixel: opaque stored, partial blended by
// Blend, transparent left alone.
template <QK_RGB32 (*Blend)(QK_RGB32, QK_RGB32)>
inline void blend_interpolated_word(QK_RGB32* p, uint32_t word) {
    const QK_RGB32 c = rgb32_from_word(word);
    if (c.a == 255) store_word(p, word);
    else if (c.a != 0) *p = Blend(c, *p);
}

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
    template <class Record>
    static Store_Color of(const Record& rec) {
        return {*rec.color, rec.pattern.background};
    }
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
    template <class Record>
    static Store_Interpolated of(const Record& rec) {
        return {rec.pattern.background};
    }
    void write(QK_RGB32* p, uint32_t c) const { store_word(p, c); }
    void write(QK_RGB32* p, QK_RGB32 c) const { *p = c; }
    void write_background(QK_RGB32* p) const { *p = background; }
};

// The color blended over the pixel by its alpha, the pixel made opaque; an
// opaque color is stored as it is, a transparent one leaves the pixel.
struct Blend_Color {
    static constexpr bool block_fill = false;
    QK_RGB32 color;
    QK_RGB32 background;
    template <class Record>
    static Blend_Color of(const Record& rec) {
        return {*rec.color, rec.pattern.background};
    }
    void write(QK_RGB32* p, uint32_t) const { *p = blend_rgb32(color, *p); }
    void write_background(QK_RGB32* p) const { *p = background; }
};

// The same blend at every alpha, 0 included: at alpha 0 the color bytes stay
// and only the alpha byte changes. The products with alpha are formed once
// per triangle.
struct Blend_Color_Every_Alpha {
    static constexpr bool block_fill = false;
    uint32_t red, green, blue;  // source byte x alpha
    uint32_t inverse;           // 255 - alpha
    QK_RGB32 background;

    Blend_Color_Every_Alpha(QK_RGB32 color, QK_RGB32 pattern_background)
        : red(uint32_t(color.r) * color.a),
          green(uint32_t(color.g) * color.a),
          blue(uint32_t(color.b) * color.a),
          inverse(255u - color.a),
          background(pattern_background) {}
    template <class Record>
    static Blend_Color_Every_Alpha of(const Record& rec) {
        return Blend_Color_Every_Alpha(*rec.color, rec.pattern.background);
    }
    void write(QK_RGB32* p, uint32_t) const {
        const QK_RGB32 d = *p;
        *p = QK_RGB32{uint8_t((blue + d.b * inverse) / 255u), uint8_t((green + d.g * inverse) / 255u),
                      uint8_t((red + d.r * inverse) / 255u), 255};
    }
    void write_background(QK_RGB32* p) const { *p = background; }
};

// The blend that keeps the pixel's alpha byte on a partial blend: an opaque
// color is stored whole, a transparent one leaves the pixel. The background
// is blended the same way, by its own alpha.
struct Blend_Color_Keep_Alpha {
    static constexpr bool block_fill = false;
    QK_RGB32 color;
    QK_RGB32 background;
    template <class Record>
    static Blend_Color_Keep_Alpha of(const Record& rec) {
        return {*rec.color, rec.pattern.background};
    }
    void write(QK_RGB32* p, uint32_t) const { blend_keep_alpha(p, color); }
    void write_background(QK_RGB32* p) const { blend_keep_alpha(p, background); }
};

// Merge control: over the merge background the color, over the color itself
// nothing, over anything else what both share. The background merges too.
struct Merge_Color {
    static constexpr bool block_fill = false;
    uint32_t color;
    uint32_t background;
    uint32_t merge_background;
    template <class Record>
    static Merge_Color of(const Record& rec) {
        return {rgb32_word(*rec.color), rgb32_word(rec.pattern.background),
                rgb32_word(rec.renderer->merge_background_color)};
    }
    void write(QK_RGB32* p, uint32_t) const { merge_word_into_pixel(p, color, merge_background); }
    void write_background(QK_RGB32* p) const { merge_word_into_pixel(p, background, merge_background); }
};

// Merge control of the interpolated word (a line's color) against the
// renderer's merge background.
struct Merge_Interpolated {
    uint32_t merge_background;
    explicit Merge_Interpolated(const Raster_Renderer* renderer)
        : merge_background(rgb32_word(renderer->merge_background_color)) {}
    void write(QK_RGB32* p, uint32_t word) const { merge_word_into_pixel(p, word, merge_background); }
    void write(QK_RGB32* p, QK_RGB32 c) const { write(p, rgb32_word(c)); }
};

// Interpolated color and alpha: opaque stored, partial blended and made
// opaque, transparent left alone.
struct Blend_Interpolated {
    static constexpr bool block_fill = false;
    QK_RGB32 background;
    template <class Record>
    static Blend_Interpolated of(const Record& rec) {
        return {rec.pattern.background};
    }
    void write(QK_RGB32* p, uint32_t word) const { blend_interpolated_word<blend_rgb32>(p, word); }
    void write_background(QK_RGB32* p) const { *p = background; }
};

// Interpolated color and alpha, a partial blend keeping the pixel's alpha
// byte; the background is blended the same way, by its own alpha.
struct Blend_Interpolated_Keep_Alpha {
    static constexpr bool block_fill = false;
    QK_RGB32 background;
    template <class Record>
    static Blend_Interpolated_Keep_Alpha of(const Record& rec) {
        return {rec.pattern.background};
    }
    void write(QK_RGB32* p, uint32_t word) const { blend_interpolated_word<blend_rgb32_keep_alpha>(p, word); }
    void write_background(QK_RGB32* p) const { blend_keep_alpha(p, background); }
};

// The same, but the background is stored as it is.
struct Blend_Interpolated_Keep_Alpha_Stored_Background : Blend_Interpolated_Keep_Alpha {
    template <class Record>
    static Blend_Interpolated_Keep_Alpha_Stored_Background of(const Record& rec) {
        return {{rec.pattern.background}};
    }
    void write_background(QK_RGB32* p) const { *p = background; }
};

}  // namespace rgb32_rules
