// The pixel rules that the rasterizers of both color systems share.
//
// Each rule is a small inline function (or a struct computed once per color)
// so that the strip, span and line walkers compose them at compile time and
// keep the per-pixel work to a few additions, compares and stores.
#pragma once

#include <cstdint>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/cursors.h"
#include "raster/fixed_point.h"

// --- the row a rule draws on -------------------------------------------------------

// A rule whose pixels depend on the buffer row (a dither row) offers
// for_row(buffer row), whose result draws the row's span instead; every
// other rule draws alike on each row.
template <class Rule>
inline decltype(auto) rule_for_row(const Rule& rule, int32_t buffer_row) {
    if constexpr (requires { rule.for_row(buffer_row); }) return rule.for_row(buffer_row);
    else return (rule);
}

// --- direct-color writes -----------------------------------------------------------

// A gouraud pixel: the integer parts of three 16.16 channel accumulators,
// opaque.
inline QK_RGB32 gouraud_rgb32(int32_t red, int32_t green, int32_t blue) {
    return QK_RGB32{uint8_t(blue >> 16), uint8_t(green >> 16), uint8_t(red >> 16), 255};
}

// --- blending ----------------------------------------------------------------------

inline uint8_t blend_channel(uint32_t source, uint32_t pixel, uint32_t alpha) {
    return uint8_t((source * alpha + pixel * (255u - alpha)) / 255u);
}

// Source over pixel by the source's alpha. The unmasked blending paths make
// the pixel opaque; an opaque source is stored as it is and a transparent
// one leaves the pixel.
inline QK_RGB32 blend_rgb32(QK_RGB32 source, QK_RGB32 pixel) {
    const uint32_t a = source.a;
    if (a >= 255) return source;
    if (a == 0) return pixel;
    return QK_RGB32{blend_channel(source.b, pixel.b, a), blend_channel(source.g, pixel.g, a),
                    blend_channel(source.r, pixel.r, a), 255};
}

// The same blend, but a partial blend keeps the pixel's own alpha byte (the
// rule of the masked blend).
inline QK_RGB32 blend_rgb32_keep_alpha(QK_RGB32 source, QK_RGB32 pixel) {
    const uint32_t a = source.a;
    if (a >= 255) return source;
    if (a == 0) return pixel;
    return QK_RGB32{blend_channel(source.b, pixel.b, a), blend_channel(source.g, pixel.g, a),
                    blend_channel(source.r, pixel.r, a), pixel.a};
}

// One blended pixel through the mask: a set mask bit leaves the pixel.
void masked_pixel_cursor_blend_rgb32(const Masked_Pixel_Cursor& cursor, const QK_RGB32& color);

// --- merge control (32-bit buffer) ----------------------------------------------------

// Over the merge background the pixel takes the color, a pixel already equal
// to the color stays as it is, any other keeps what both share (their AND);
// both writing cases are opaque. Whole words are compared.
inline uint32_t merge_rgb32_word(uint32_t pixel, uint32_t color, uint32_t background) {
    if (pixel == background) return color | 0xFF000000u;
    if (pixel == color) return pixel;
    return (pixel & color) | 0xFF000000u;
}

// A pixel that already holds the merged word is not written at all.
inline void merge_word_into_pixel(QK_RGB32* pixel, uint32_t color, uint32_t background) {
    const uint32_t old = rgb32_word(*pixel);
    const uint32_t merged = merge_rgb32_word(old, color, background);
    if (merged != old) *pixel = rgb32_from_word(merged);
}

inline void merge_pixel_rgb32(const Raster_Renderer* renderer, QK_RGB32* pixel, QK_RGB32 color) {
    merge_word_into_pixel(pixel, rgb32_word(color), rgb32_word(renderer->merge_background_color));
}

// The 32-bit write rules as policies of the walks are in rgb32_rules.h.

// --- color cube and dither (8-bit buffer) ---------------------------------------------

// A channel byte's position in the cube: 16.16, the integer part being the
// level.
inline int32_t cube_coordinate(uint32_t channel_byte, int32_t scale) {
    return int32_t((channel_byte * uint32_t(scale)) << 8);
}

// A gouraud channel accumulator: the position of the channel byte in 8.24,
// plus one half of the 16.16 coordinate's fraction; (accumulator >> 8) is its
// coordinate.
inline int32_t cube_channel_accumulator(uint32_t channel_byte, int32_t scale) {
    return int32_t(((channel_byte * uint32_t(scale)) << 16) + 0x8000u);
}

// The palette index of levels (lr, lg, lb). The blue level is added once,
// whatever the cube's blue multiplier.
inline uint8_t cube_index(const QK_Color_Cube& cube, int32_t lr, int32_t lg, int32_t lb) {
    return uint8_t(uint32_t(cube.base) + uint32_t(lr) * uint32_t(cube.red_multiplier) +
                   uint32_t(lg) * uint32_t(cube.green_multiplier) + uint32_t(lb));
}

// The ordered-dither thresholds of a row, reduced to its low three bits, and
// the threshold of (row, column), the column reduced likewise.
inline const uint16_t* dither_row(int32_t row) { return &SHARED.dither_matrix[(row & 7) * 8]; }
inline uint16_t dither_threshold(int32_t row, int32_t column) { return dither_row(row)[column & 7]; }

// The unmasked paths take the column from the pixel's byte address.
inline uint16_t dither_threshold_at(int32_t row, const uint8_t* pixel) {
    return dither_threshold(row, int32_t(reinterpret_cast<uintptr_t>(pixel) & 7));
}

// Per-channel ordered dither of three cube coordinates.
inline uint8_t dither_per_channel(const QK_Color_Cube& cube, int32_t red, int32_t green, int32_t blue,
                                  uint16_t threshold) {
    const int32_t t = threshold;
    return cube_index(cube, wrap_add(red, t) >> 16, wrap_add(green, t) >> 16, wrap_add(blue, t) >> 16);
}

// Four-candidate ordered dither of one color: the truncated index c0 and the
// indices one level up in each channel in turn, largest fraction first; the
// thresholds are where a pixel's threshold passes from one candidate to the
// next. Computed once per color; a pixel costs at most three compares.
struct Four_Candidate_Dither {
    uint8_t candidate[4];
    uint32_t limit[3];  // 0xFFFF - fraction, non-decreasing

    uint8_t pick(uint16_t t) const {
        if (t < limit[0]) return candidate[0];
        if (t < limit[1]) return candidate[1];
        if (t < limit[2]) return candidate[2];
        return candidate[3];
    }
};

inline Four_Candidate_Dither four_candidate_dither(const QK_Color_Cube& cube, QK_RGB32 color) {
    const int32_t coordinate[3] = {cube_coordinate(color.r, cube.red_scale), cube_coordinate(color.g, cube.green_scale),
                                   cube_coordinate(color.b, cube.blue_scale)};
    const int32_t multiplier[3] = {cube.red_multiplier, cube.green_multiplier, cube.blue_multiplier};
    uint32_t fraction[3];
    for (int i = 0; i < 3; ++i) fraction[i] = uint32_t(coordinate[i]) & 0xFFFFu;

    // A stable descending order of three: ties keep red, green, blue.
    int order[3] = {0, 1, 2};
    for (int i = 1; i < 3; ++i)
        for (int j = i; j > 0 && fraction[order[j]] > fraction[order[j - 1]]; --j) {
            const int k = order[j];
            order[j] = order[j - 1];
            order[j - 1] = k;
        }

    Four_Candidate_Dither d;
    uint32_t index = cube_index(cube, coordinate[0] >> 16, coordinate[1] >> 16, coordinate[2] >> 16);
    d.candidate[0] = uint8_t(index);
    for (int i = 0; i < 3; ++i) {
        index += uint32_t(multiplier[order[i]]);
        d.candidate[i + 1] = uint8_t(index);
        d.limit[i] = 0xFFFFu - fraction[order[i]];
    }
    return d;
}

// --- near-flat colors ---------------------------------------------------------------

inline bool bytes_near(uint8_t x, uint8_t y) { return uint32_t(int32_t(x) - int32_t(y) + 3) <= 6u; }

// Bytes 0 to 2 each within 3; alpha is not compared.
inline bool colors_near(QK_RGB32 a, QK_RGB32 b) {
    return bytes_near(a.b, b.b) && bytes_near(a.g, b.g) && bytes_near(a.r, b.r);
}

// All four bytes within 3, for the kinds that interpolate alpha too.
inline bool colors_near_with_alpha(QK_RGB32 a, QK_RGB32 b) { return colors_near(a, b) && bytes_near(a.a, b.a); }

// The near-flat tests as policies of the gouraud walks.
struct Near_RGB {
    static bool near(QK_RGB32 a, QK_RGB32 b) { return colors_near(a, b); }
};
struct Near_RGBA {
    static bool near(QK_RGB32 a, QK_RGB32 b) { return colors_near_with_alpha(a, b); }
};
