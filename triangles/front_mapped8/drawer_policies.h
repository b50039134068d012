// The 8-bit policies of the one single-triangle walker (drawer_walk.h): what
// a drawn pixel becomes (a dithered or a fixed palette index, stored or
// merged). The rows of the byte buffer are triangles/drawer_rows.h.
#pragma once

#include <cstdint>

#include "core/merge.h"
#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/pixel_rules.h"
#include "triangles/drawer_rows.h"
#include "triangles/front_mapped8/triangle_drawers.h"

namespace front::mapped8 {

// --- pixel rules ---------------------------------------------------------------------------
// write_accumulators(pixel, channels) draws the primitive; write_background
// draws the pattern background. The threshold's row is the buffer row, its
// column the low three bits of the pixel's byte address. The rules of one
// index per triangle also tell the index (index_at) and the background, so
// that Merged can merge them in.

// The triangle's one color dithered per channel: one threshold serves all
// three channels. (The DCI rasterizer of inside runs uses the four-candidate
// form instead, so a crossing strip mixes both.)
struct Dither_Color {
    const QK_Color_Cube* cube;
    const int32_t* coordinate;
    int32_t row;
    uint8_t background;
    template <class Rec>
    static Dither_Color of(const Rec& rec) {
        return {&rec.extra.cube, rec.extra.coordinate, rec.buffer_row, rec.extra.background_index};
    }
    uint8_t index_at(const uint8_t* p, const int32_t*) const {
        return dither_per_channel(*cube, coordinate[0], coordinate[1], coordinate[2], dither_threshold_at(row, p));
    }
    void write_accumulators(uint8_t* p, const int32_t* c) const { *p = index_at(p, c); }
    void write_background(uint8_t* p) const { *p = background; }
};

// Gouraud accumulators hold levels (256 a cube step) in 16.16; their top 24
// bits, taken unsigned, are the 16.16 cube coordinates that are dithered.
struct Dither_Shaded {
    const QK_Color_Cube* cube;
    int32_t row;
    uint8_t background;
    template <class Rec>
    static Dither_Shaded of(const Rec& rec) {
        return {&rec.extra.cube, rec.buffer_row, rec.extra.background_index};
    }
    void write_accumulators(uint8_t* p, const int32_t* channel) const {
        const auto coordinate = [&](int i) { return int32_t(uint32_t(channel[i]) >> 8); };
        *p = dither_per_channel(*cube, coordinate(0), coordinate(1), coordinate(2), dither_threshold_at(row, p));
    }
    void write_background(uint8_t* p) const { *p = background; }
};

// The drawing color's index, stored.
struct Store_Index {
    uint8_t index, background;
    template <class Rec>
    static Store_Index of(const Rec& rec) {
        return {rec.extra.index, rec.extra.background_index};
    }
    uint8_t index_at(const uint8_t*, const int32_t*) const { return index; }
    void write_accumulators(uint8_t* p, const int32_t*) const { *p = index; }
    void write_background(uint8_t* p) const { *p = background; }
};

// Merge control: the index Rule would store at the pixel, and the
// background, go through the palette merge instead.
template <class Rule>
struct Merged {
    const Raster_Renderer* renderer;
    Rule rule;
    template <class Rec>
    static Merged of(const Rec& rec) {
        return {rec.renderer, Rule::of(rec)};
    }
    void write_accumulators(uint8_t* p, const int32_t* c) const {
        merge_pixel_mapped8(renderer, p, rule.index_at(p, c));
    }
    void write_background(uint8_t* p) const { merge_pixel_mapped8(renderer, p, rule.background); }
};

}  // namespace front::mapped8
