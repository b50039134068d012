// What value a pixel of a line takes: one color word, interpolated
// channels, one palette index, a four-candidate or a per-channel dither.
#pragma once

#include <cstdint>

#include "quarrowkit.h"
#include "raster/fixed_point.h"
#include "raster/pixel_rules.h"

namespace dci_lines {

// `constant` shades give every pixel of a segment the same value, so their
// runs can be stored without stepping anything; `dithers` shades need the
// pixel's threshold.

// One color word, stored whole (alpha included).
struct Flat_Word {
    static constexpr bool constant = true, dithers = false;
    using Value = QK_RGB32;
    QK_RGB32 color = {0, 0, 0, 0};
    void set(QK_RGB32 c) { color = c; }
    QK_RGB32 value(uint16_t) const { return color; }
    void step() {}
};

inline void channels_of(QK_RGB32 c, int32_t out[3]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
}

// Red, green and blue interpolated in 16.16; the pixel is opaque whatever
// the given colors' alpha.
struct Gouraud_Word {
    static constexpr bool constant = false, dithers = false;
    using Value = QK_RGB32;
    Color_DDA_3 dda = {};
    void seed(QK_RGB32 from, QK_RGB32 to, int32_t n) {
        int32_t a[3], b[3];
        channels_of(from, a);
        channels_of(to, b);
        color_dda_3_seed(&dda, a, b, n);
    }
    void hold(QK_RGB32 c) { seed(c, c, 1); }
    QK_RGB32 value(uint16_t) const {
        return gouraud_rgb32(dda.channel[0].value, dda.channel[1].value, dda.channel[2].value);
    }
    void step() {
        for (DDA_Step& c : dda.channel) c.value = wrap_add(c.value, c.step);
    }
};

// One palette index.
struct Flat_Index {
    static constexpr bool constant = true, dithers = false;
    using Value = uint8_t;
    uint8_t index = 0;
    uint8_t value(uint16_t) const { return index; }
    void step() {}
};

// The dithered shades: a palette index of the color cube, picked by the
// pixel's threshold.
struct Dithered_Index {
    static constexpr bool constant = false, dithers = true;
    using Value = uint8_t;
    const QK_Color_Cube* cube;
    explicit Dithered_Index(const QK_Color_Cube& c) : cube(&c) {}
};

// One color per segment through the four-candidate dither, its candidates
// worked out once per color.
struct Candidate_Index : Dithered_Index {
    using Dithered_Index::Dithered_Index;
    Four_Candidate_Dither candidates = {};
    void set(QK_RGB32 c) { candidates = four_candidate_dither(*cube, c); }
    uint8_t value(uint16_t threshold) const { return candidates.pick(threshold); }
    void step() {}
};

// Channels interpolated in cube coordinates (8.24, whose upper 24 bits are
// the 16.16 coordinate) and dithered channel by channel.
struct Gouraud_Index : Dithered_Index {
    using Dithered_Index::Dithered_Index;
    Color_DDA_3 dda = {};
    // The scales come from the host's cube description, so the products
    // wrap rather than overflow.
    static int32_t scaled(uint8_t channel, int32_t scale) { return int32_t(uint32_t(channel) * uint32_t(scale)); }
    void seed(QK_RGB32 from, QK_RGB32 to, int32_t n) {
        const int32_t a[3] = {scaled(from.r, cube->red_scale), scaled(from.g, cube->green_scale),
                              scaled(from.b, cube->blue_scale)};
        const int32_t b[3] = {scaled(to.r, cube->red_scale), scaled(to.g, cube->green_scale),
                              scaled(to.b, cube->blue_scale)};
        color_dda_3_seed(&dda, a, b, n);
    }
    void hold(QK_RGB32 c) { seed(c, c, 1); }
    static int32_t coordinate(int32_t accumulator) { return int32_t(uint32_t(accumulator) >> 8); }
    uint8_t value(uint16_t threshold) const {
        return dither_per_channel(*cube, coordinate(dda.channel[0].value), coordinate(dda.channel[1].value),
                                  coordinate(dda.channel[2].value), threshold);
    }
    void step() {
        for (DDA_Step& c : dda.channel) c.value = wrap_add(c.value, c.step);
    }
};

}  // namespace dci_lines
