// The 8-bit palette-index buffer's policies for the one triangle-strip walk
// (triangles/strip_walk.h): its pixel format, the color-cube shades of its
// gouraud kinds, the ordered dither and its pixel rules.
//
// Its quirks against the 32-bit walk, each a policy below or in the walk:
//   - the narrow span forms (widths 1 and 2 from the edges) hold in the
//     masked engines too (Narrow_Spans_Solid);
//   - the gouraud engine without depth walks its spans in 8.8, the one with
//     depth in 16.16 (Gouraud_8_8_Shade, Gouraud_16_16_Shade), and their
//     narrow spans take the edges' full values, not their integer parts;
//   - the dither row is the buffer row and the dither column the pixel's
//     byte address (Dither_At_Buffer_Row);
//   - near-flat gouraud triangles compare the first color with the other
//     two in every engine, depth or not.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/merge.h"
#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/channels.h"
#include "raster/cursors.h"
#include "raster/fixed_point.h"
#include "raster/pixel_rules.h"
#include "raster/unrolled.h"
#include "triangles/strip_walk.h"

namespace strip_walk::mapped8 {

// What a patterned call keeps of the face pattern: the background is a
// palette index.
using Pattern_Source = face_pattern::Pattern_Source<uint8_t>;

using Strip_Frame = strip_walk::Walk_Frame<Pattern_Source>;

// --- row addressing ---------------------------------------------------------------------

template <bool Depth>
using Unmasked_Target = strip_walk::Row_Table_Target<uint8_t, Depth>;
template <bool Depth>
using Masked_Target = strip_walk::Mask_Cursor_Target<uint8_t, Depth>;

template <class Shade, class Depth, class Target, class Pattern>
using Strip_Config = strip_walk::Walk_Config<Shade, Depth, Target, Pattern, strip_walk::Narrow_Spans_Solid>;

// Every engine of this buffer compares the first color with the second and
// with the third, with depth as without.
template <class Cfg, class Rule>
using Gouraud_Triangles =
    strip_walk::Gouraud_Triangles<Strip_Frame, Cfg, Rule, Near_RGB, Near_Pairs::First_With_Others>;
template <class Cfg, class Rule>
using One_Rule_Triangles = strip_walk::One_Rule_Triangles<Strip_Frame, Cfg, Rule>;

// --- the ordered dither ------------------------------------------------------------------

// The threshold row is the span's buffer row, the column the low three bits
// of the pixel's byte address in the color image (not its column), masked
// or not.
struct Dither_At_Buffer_Row {
    static constexpr bool by_address = true;
    static const uint16_t* row(int32_t buffer_row) { return dither_row(buffer_row); }
    static uint16_t at(const uint16_t* row, const uint8_t* pixel) {
        return row[reinterpret_cast<uintptr_t>(pixel) & 7];
    }
};

// --- gouraud shades ------------------------------------------------------------------------
// An edge carries each channel's cube coordinate: the channel byte times the
// cube's scale, the level in 8.8, seeded as 16.16 over the edge's rows. A
// pixel is handed the three 16.16 cube coordinates (level in the integer
// part) that the dither adds its threshold to.

struct Cube_Coordinates {
    int32_t red, green, blue;
};

struct Cube_Channels {
    static constexpr int channels = 3;
    static int32_t edge_channel(const Raster_Renderer* r, QK_RGB32 c, int i) {
        return cube_channel_level(r->color_cube, c, i);
    }
    // A narrow span's coordinates come from the edges' full values: width 1
    // the left edge's, the second pixel of width 2 the sum of both halves.
    static uint32_t narrow_left(int32_t l) { return uint32_t(l) >> 8; }
    static uint32_t narrow_mean(int32_t l, int32_t r) { return (uint32_t(l) >> 9) + (uint32_t(r) >> 9); }
};

// The engines without depth walk a span in 8.8: the re-derived start and
// step each lose their low 8 bits once per span, so a wide span drifts from
// the exact walk by up to its width in the coordinate's last place.
struct Gouraud_8_8_Shade : Cube_Channels {
    static constexpr int coordinate_shift = 0;  // what color() hands over, for the vector spans
    template <class Count>
    static void span_channel(int32_t l, int32_t r, const Count& count, bool narrow, int32_t& start, int32_t& step) {
        const int32_t width = count.width;
        if (narrow && width <= 2) {
            start = int32_t(narrow_left(l));
            step = width == 2 ? wrap_sub(int32_t(narrow_mean(l, r)), start) : 0;
            return;
        }
        const int32_t il = int32_t(uint32_t(l) >> 16);
        const int32_t ir = int32_t(uint32_t(r) >> 16);
        start = int32_t(uint32_t(fixed_16_16_start(il)) >> 8);
        step = count.of(wrap_sub(ir, il), 16) >> 8;
    }
    static Cube_Coordinates color(const int32_t* c) { return {c[0], c[1], c[2]}; }
};

// The engines with depth keep the 16.16 walk and take the coordinate from
// it at every pixel.
struct Gouraud_16_16_Shade : Cube_Channels {
    static constexpr int coordinate_shift = 8;  // what color() hands over, for the vector spans
    template <class Count>
    static void span_channel(int32_t l, int32_t r, const Count& count, bool narrow, int32_t& start, int32_t& step) {
        const int32_t width = count.width;
        if (narrow && width <= 2) {
            start = l;
            step = width == 2 ? wrap_sub(int32_t(narrow_mean(l, r) << 8), l) : 0;
            return;
        }
        const int32_t il = int32_t(uint32_t(l) >> 16);
        const int32_t ir = int32_t(uint32_t(r) >> 16);
        start = fixed_16_16_start(il);
        step = count.of(wrap_sub(ir, il), 16);
    }
    static Cube_Coordinates color(const int32_t* c) {
        return {int32_t(uint32_t(c[0]) >> 8), int32_t(uint32_t(c[1]) >> 8), int32_t(uint32_t(c[2]) >> 8)};
    }
};

// --- pixel rules ---------------------------------------------------------------------------
// write(pixel, shade) draws the primitive's index, write_background(pixel)
// the pattern background index; the dithered rules fix their threshold row
// per span (for_row).

// Unrolled up to 8 pixels, a loop from the left beyond.
template <class Put>
inline void straight_span(uint8_t* p, int32_t width, Put put) {
    if (!unrolled_up_to<8>(width, [&](int32_t i) { put(p + i); }))
        for (int32_t i = 0; i < width; ++i) put(p + i);
}

// The flat strips' drawing color index, stored as it is.
struct Store_Index {
    static constexpr bool block_fill = true;
    uint8_t index;
    uint8_t background;
    void write(uint8_t* p, uint32_t) const { *p = index; }
    void write_background(uint8_t* p) const { *p = background; }
    void fill(uint8_t* p, int32_t width) const {
        if (width > 8) std::memset(p, index, std::size_t(width));
        else straight_span(p, width, [this](uint8_t* q) { *q = index; });
    }
};

// Merge control of the flat strip without depth: the primitive's index and
// the filled background index both merge into the pixel.
struct Merge_Index {
    static constexpr bool block_fill = false;
    const Raster_Renderer* renderer;
    uint8_t index;
    uint8_t background;
    void write(uint8_t* p, uint32_t) const { merge_pixel_mapped8(renderer, p, index); }
    void write_background(uint8_t* p) const { merge_pixel_mapped8(renderer, p, background); }
};

// A colorized triangle's four candidate indices and the thresholds between
// them.
using Dither_Candidates = Four_Candidate_Dither;

// One color of a colorized triangle: its candidates are fixed once per
// triangle, a pixel picks one by its threshold.
template <class Dither>
struct Dither_Color {
    static constexpr bool block_fill = true;
    Dither_Candidates candidates;
    uint8_t background;

    struct Row {
        const Dither_Candidates* candidates;
        uint8_t background;
        const uint16_t* thresholds;
        uint8_t index_at(const uint8_t* p) const { return candidates->pick(Dither::at(thresholds, p)); }
        void write(uint8_t* p, uint32_t) const { *p = index_at(p); }
        void write_background(uint8_t* p) const { *p = background; }
        void fill(uint8_t* p, int32_t width) const {
            straight_span(p, width, [this](uint8_t* q) { *q = index_at(q); });
        }
    };
    Row for_row(int32_t buffer_row) const { return Row{&candidates, background, Dither::row(buffer_row)}; }
};

// Interpolated channels, each dithered on its own: level = (coordinate + t)
// >> 16.
template <class Dither>
struct Dither_Interpolated {
    static constexpr bool block_fill = false;
    const QK_Color_Cube* cube;
    uint8_t background;

    struct Row {
        static constexpr bool dithers_by_address = Dither::by_address;
        const QK_Color_Cube* cube;
        uint8_t background;
        const uint16_t* thresholds;
        void write(uint8_t* p, Cube_Coordinates c) const {
            *p = dither_per_channel(*cube, c.red, c.green, c.blue, Dither::at(thresholds, p));
        }
        void write_background(uint8_t* p) const { *p = background; }
    };
    Row for_row(int32_t buffer_row) const { return Row{cube, background, Dither::row(buffer_row)}; }
};

// --- colorized triangles -------------------------------------------------------------------

// A colorized triangle's candidates are formed only once it is known to have
// rows, so a triangle without rows reads no color; under the single flag the
// first color's candidates serve the whole strip.
template <class Cfg>
struct Dithered_Colorized_Triangles {
    static constexpr bool per_vertex_colors = false;
    using Rule = Dither_Color<Dither_At_Buffer_Row>;

    const Strip_Frame& frame;
    bool single;
    int32_t depth_offset;
    Rule rule{};
    bool have_rule = false;

    void operator()(const QK_DCI_Point* p, const QK_RGB32* c) {
        constexpr bool depth = Cfg::depth::enabled;
        const QK_RGB32 none = {0, 0, 0, 0};
        const Strip_Vertex v[3] = {strip_vertex<depth>(p[0], depth_offset, none),
                                   strip_vertex<depth>(p[1], depth_offset, none),
                                   strip_vertex<depth>(p[2], depth_offset, none)};
        draw_triangle_with<Cfg>(frame, v, [&]() -> const Rule& {
            if (!single || !have_rule) {
                rule = Rule{four_candidate_dither(frame.renderer->color_cube, *c), frame.pattern.background};
                have_rule = true;
            }
            return rule;
        });
    }
};

}  // namespace strip_walk::mapped8
