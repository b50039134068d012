// The one triangle-strip walk of the 32-bit color buffer.
//
// Every DC and DCI strip worker draws through `walk_strip` and
// `draw_triangle` below. What the workers differ in is a policy, chosen at
// compile time, so that a pixel loop never asks which variant it belongs to:
//   Shade   - the interpolated channels (none, red-green-blue, or with alpha)
//   Depth   - no depth, or a depth test with or without writing
//   Target  - row addressing: the row table, or cursors through the mask
//   Pattern - solid, or a face pattern with or without its background
//   Rule    - what a pixel becomes (stored, blended, merged), chosen per
//             triangle
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/cursors.h"
#include "raster/fixed_point.h"
#include "raster/pixel_rules.h"

namespace rgb32_strips {

// What a patterned call keeps of the face pattern.
struct Pattern_Source {
    const uint8_t* bits = nullptr;
    int32_t width = 8;
    int32_t height = 8;
    int32_t bytes_per_row = 1;
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    uint8_t invert = 0;  // 0xFF when the pattern is read complemented
    bool fill = false;
    QK_RGB32 background = {0, 0, 0, 0};
};

// Everything a worker fixes once per call.
struct Strip_Frame {
    QK_Owner owner = nullptr;
    QK_Rendition_Arg rendition = nullptr;
    const Raster_Renderer* renderer = nullptr;
    uint8_t* const* color_rows = nullptr;
    uint8_t* const* depth_rows = nullptr;
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    Pattern_Source pattern;
    Row_Step row_step = {0, 0, 0};  // the masked targets only
};

// A triangle vertex in strip order; z already carries the face depth offset.
struct Strip_Vertex {
    int32_t x, y, z;
    QK_RGB32 color;
};

// --- shades ------------------------------------------------------------------------
// Channel accumulators are kept in the order red, green, blue, alpha.

inline uint8_t vertex_channel(QK_RGB32 c, int i) {
    switch (i) {
    case 0: return c.r;
    case 1: return c.g;
    case 2: return c.b;
    default: return c.a;
    }
}

// The interpolated kinds hand their pixel to the rule as one word (byte 0
// blue, 1 green, 2 red, 3 alpha), stored with a single write; a channel is
// bits 16 to 23 of its accumulator.

// One color per triangle, held by the pixel rule.
struct Flat_Shade {
    static constexpr int channels = 0;
    static uint32_t color(const int32_t*) { return 0; }
};

// Red, green and blue interpolated; the vertices' alpha never reaches a pixel.
struct Gouraud_Shade {
    static constexpr int channels = 3;
    static uint32_t color(const int32_t* c) {
        return (uint32_t(c[0]) & 0xFF0000u) | ((uint32_t(c[1]) >> 8) & 0xFF00u) | ((uint32_t(c[2]) >> 16) & 0xFFu) |
               0xFF000000u;
    }
};

// All four channels interpolated, alpha for the blend.
struct Gouraud_Alpha_Shade {
    static constexpr int channels = 4;
    static uint32_t color(const int32_t* c) {
        return (uint32_t(c[0]) & 0xFF0000u) | ((uint32_t(c[1]) >> 8) & 0xFF00u) | ((uint32_t(c[2]) >> 16) & 0xFFu) |
               ((uint32_t(c[3]) << 8) & 0xFF000000u);
    }
};

inline void store_word(QK_RGB32* p, uint32_t word) { std::memcpy(p, &word, sizeof word); }

// --- depth rules -------------------------------------------------------------------

struct No_Depth {
    static constexpr bool enabled = false;
    static constexpr bool writes = false;
    static bool passes(uint16_t, uint16_t) { return true; }
};

// Mode 1 less, 5 greater, anything else less-or-equal; Write stores the depth
// of a passing pixel.
template <int Mode, bool Write>
struct Depth_Rule {
    static constexpr bool enabled = true;
    static constexpr bool writes = Write;
    static bool passes(uint16_t depth, uint16_t stored) {
        if constexpr (Mode == 1) return depth < stored;
        else if constexpr (Mode == 5) return depth > stored;
        else return depth <= stored;
    }
};

// The fixed rule of the paths that do not read the renderer's depth options.
using Depth_Less_Equal = Depth_Rule<2, true>;

// --- targets -----------------------------------------------------------------------

// Rows straight from the images' row tables; the next row up is the next
// entry of the table.
template <bool Depth>
struct Unmasked_Target {
    static constexpr bool masked = false;

    struct Row {
        QK_RGB32* color;
        uint16_t* depth;
        int32_t index;  // buffer row
    };

    struct Cursor {
        QK_RGB32* color;
        uint16_t* depth_value;
        static constexpr bool is_masked() { return false; }
        QK_RGB32* pixel() const { return color; }
        uint16_t* depth() const { return depth_value; }
        void next() {
            ++color;
            if constexpr (Depth) ++depth_value;
        }
    };

    static void place(const Strip_Frame& f, Row& r, int32_t index) {
        r.index = index;
        r.color = reinterpret_cast<QK_RGB32*>(f.color_rows[index]);
        if constexpr (Depth) r.depth = reinterpret_cast<uint16_t*>(f.depth_rows[index]);
        else r.depth = nullptr;
    }
    static Row row_at(const Strip_Frame& f, int32_t index) {
        Row r;
        place(f, r, index);
        return r;
    }
    static void next_row(const Strip_Frame& f, Row& r) { place(f, r, r.index + 1); }
    static Cursor span_at(const Row& r, int32_t column) {
        return Cursor{r.color + column, Depth ? r.depth + column : nullptr};
    }
};

// Rows through the mask: a row cursor placed once per triangle at column 0
// of its first row and moved one row up by taking the row step away.
template <bool Depth>
struct Masked_Target {
    static constexpr bool masked = true;
    using Row_Cursor = std::conditional_t<Depth, Masked_Depth_Cursor, Masked_Pixel_Cursor>;

    struct Row {
        Row_Cursor cursor;
        int32_t index;
    };

    struct Cursor {
        Row_Cursor at;
        bool is_masked() const { return mask_cursor_is_set(at.mask); }
        QK_RGB32* pixel() const { return rgb32_pixel(at); }
        uint16_t* depth() const {
            if constexpr (Depth) return at.depth;
            else return nullptr;
        }
        void next() {
            Mask_Cursor before;
            at.pixel += sizeof(QK_RGB32);
            mask_cursor_post_increment(at.mask, &before);
            if constexpr (Depth) ++at.depth;
        }
    };

    static Row row_at(const Strip_Frame& f, int32_t index) {
        Row r;
        r.index = index;
        if constexpr (Depth) masked_depth_cursor_at_rgb32(f.renderer, &r.cursor, nullptr, index, 0, nullptr);
        else masked_pixel_cursor_at_row_rgb32(f.renderer, &r.cursor, index);
        return r;
    }
    static void next_row(const Strip_Frame& f, Row& r) {
        ++r.index;
        if constexpr (Depth) {
            r.cursor.pixel -= intptr_t(f.row_step.pixel_step) * intptr_t(sizeof(QK_RGB32));
            mask_cursor_move(r.cursor.mask, int32_t(0u - uint32_t(f.row_step.mask_step)));
            r.cursor.depth -= f.row_step.depth_step;
        } else {
            masked_pixel_cursor_prev_row_rgb32(r.cursor, f.row_step);
        }
    }
    static Cursor span_at(const Row& r, int32_t column) {
        Cursor c;
        if constexpr (Depth) masked_depth_cursor_offset_rgb32(r.cursor, &c.at, column);
        else masked_pixel_cursor_offset_rgb32(r.cursor, &c.at, column);
        return c;
    }
};

// --- face patterns -----------------------------------------------------------------

inline int32_t reduce_into(int64_t v, int32_t size) {
    int64_t m = v % size;
    if (m < 0) m += size;
    return int32_t(m);
}

struct Solid {
    static constexpr bool patterned = false;
    static constexpr bool fill = false;
    struct Span {
        static constexpr bool background() { return false; }
        void next() {}
    };
    static Span span(const Pattern_Source&, int32_t, int32_t) { return Span{}; }
};

// Bit 1 of the (possibly complemented) pattern selects the background;
// Fill says whether the background is drawn or the pixel left alone.
template <bool Fill>
struct Patterned {
    static constexpr bool patterned = true;
    static constexpr bool fill = Fill;
    struct Span {
        const uint8_t* row;
        int32_t column;
        int32_t width;
        uint8_t invert;
        bool background() const { return (((row[column >> 3] ^ invert) >> (column & 7)) & 1) != 0; }
        void next() {
            if (++column == width) column = 0;
        }
    };
    static Span span(const Pattern_Source& s, int32_t column, int32_t row) {
        const int32_t px = reduce_into(int64_t(column) - s.origin_x, s.width);
        const int32_t py = reduce_into(int64_t(row) - s.origin_y, s.height);
        return Span{s.bits + std::size_t(py) * std::size_t(s.bytes_per_row), px, s.width, s.invert};
    }
};

// --- pixel rules ---------------------------------------------------------------------
// write(pixel, c) draws the primitive's color (c is the interpolated color
// word of the gouraud shades and unused by the flat ones);
// write_background(pixel) draws the pattern background.

// The triangle's color word, alpha byte included.
struct Store_Color {
    static constexpr bool block_fill = true;
    QK_RGB32 color;
    QK_RGB32 background;
    void write(QK_RGB32* p, uint32_t) const { *p = color; }
    void write_background(QK_RGB32* p) const { *p = background; }
};

// The interpolated color as it comes.
struct Store_Interpolated {
    static constexpr bool block_fill = false;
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
    static void merge(QK_RGB32* p, uint32_t word, uint32_t merge_background) {
        const uint32_t old = rgb32_word(*p);
        const uint32_t merged = merge_rgb32_word(old, word, merge_background);
        if (merged != old) *p = rgb32_from_word(merged);
    }
    void write(QK_RGB32* p, uint32_t) const { merge(p, color, merge_background); }
    void write_background(QK_RGB32* p) const { merge(p, background, merge_background); }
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

// --- edges and spans -------------------------------------------------------------

template <class Shade, class Depth, class Target, class Pattern>
struct Strip_Config {
    using shade = Shade;
    using depth = Depth;
    using target = Target;
    using pattern = Pattern;
    static constexpr int channels = Shade::channels;
    static constexpr int channel_slots = channels > 0 ? channels : 1;
    // Solid spans of the unmasked workers take widths 1 and 2 from the edges
    // themselves; every other span re-derives its steps.
    static constexpr bool edge_short_forms = !Pattern::patterned && !Target::masked;
};

template <class Cfg>
struct Strip_Edge {
    DDA_Step x;
    DDA_Step channel[Cfg::channel_slots];
    DDA_Step z;

    void step() {
        x.value = wrap_add(x.value, x.step);
        for (int i = 0; i < Cfg::channels; ++i) channel[i].value = wrap_add(channel[i].value, channel[i].step);
        if constexpr (Cfg::depth::enabled) z.value = wrap_add(z.value, z.step);
    }
};

template <class Cfg>
inline Strip_Edge<Cfg> strip_edge(const Strip_Frame& f, const Strip_Vertex& a, const Strip_Vertex& b, int32_t rows) {
    Strip_Edge<Cfg> e;
    dda_seed_16_16(&e.x, wrap_sub(a.x, f.origin_x), wrap_sub(b.x, f.origin_x), rows);
    for (int i = 0; i < Cfg::channels; ++i)
        dda_seed_16_16(&e.channel[i], vertex_channel(a.color, i), vertex_channel(b.color, i), rows);
    if constexpr (Cfg::depth::enabled) dda_seed_17_15(&e.z, a.z, b.z, rows);
    return e;
}

// The running values of one span.
template <class Cfg>
struct Span_Values {
    int32_t channel[Cfg::channel_slots];
    int32_t channel_step[Cfg::channel_slots];
    int32_t z;
    int32_t z_step;

    void advance() {
        for (int i = 0; i < Cfg::channels; ++i) channel[i] = wrap_add(channel[i], channel_step[i]);
        if constexpr (Cfg::depth::enabled) z = wrap_add(z, z_step);
    }
};

// Each quantity restarts from the integer parts of the two edges. Width 1
// comes out as the left edge's integer parts either way; in the short forms
// the second pixel of a width-2 span takes the mean of the edge values, which
// is folded into the step so that the pixel loop stays the same.
template <class Cfg>
inline Span_Values<Cfg> span_values(const Strip_Edge<Cfg>& l, const Strip_Edge<Cfg>& r, int32_t width) {
    Span_Values<Cfg> s;
    for (int i = 0; i < Cfg::channels; ++i) {
        const int32_t il = int32_t(uint32_t(l.channel[i].value) >> 16);
        const int32_t ir = int32_t(uint32_t(r.channel[i].value) >> 16);
        s.channel[i] = fixed_16_16_start(il);
        if (Cfg::edge_short_forms && width == 2) {
            const uint32_t mean = ((uint32_t(l.channel[i].value) + uint32_t(r.channel[i].value)) >> 1) >> 16;
            s.channel_step[i] = wrap_sub(fixed_16_16_start(int32_t(mean)), s.channel[i]);
        } else {
            s.channel_step[i] = dda_step_for(wrap_sub(ir, il), width, 16);
        }
    }
    if constexpr (Cfg::depth::enabled) {
        const int32_t il = l.z.value >> 15;
        const int32_t ir = r.z.value >> 15;
        s.z = fixed_17_15_start(il);
        if (Cfg::edge_short_forms && width == 2) {
            const uint32_t mean = (((uint32_t(l.z.value) >> 1) + (uint32_t(r.z.value) >> 1)) >> 15) & 0xFFFFu;
            s.z_step = wrap_sub(fixed_17_15_start(int32_t(mean)), s.z);
        } else {
            s.z_step = dda_step_for(wrap_sub(ir, il), width, 15);
        }
    } else {
        s.z = 0;
        s.z_step = 0;
    }
    return s;
}

// A solid span of one color word: straight-line stores up to 16 pixels, one
// block fill beyond.
inline void fill_span_rgb32(QK_RGB32* p, int32_t width, QK_RGB32 color) {
    switch (width) {
    case 16: p[15] = color; [[fallthrough]];
    case 15: p[14] = color; [[fallthrough]];
    case 14: p[13] = color; [[fallthrough]];
    case 13: p[12] = color; [[fallthrough]];
    case 12: p[11] = color; [[fallthrough]];
    case 11: p[10] = color; [[fallthrough]];
    case 10: p[9] = color; [[fallthrough]];
    case 9: p[8] = color; [[fallthrough]];
    case 8: p[7] = color; [[fallthrough]];
    case 7: p[6] = color; [[fallthrough]];
    case 6: p[5] = color; [[fallthrough]];
    case 5: p[4] = color; [[fallthrough]];
    case 4: p[3] = color; [[fallthrough]];
    case 3: p[2] = color; [[fallthrough]];
    case 2: p[1] = color; [[fallthrough]];
    case 1: p[0] = color; return;
    default: std::fill_n(p, width, color); return;
    }
}

template <class Cfg, class Rule>
inline void draw_span(const Strip_Frame& f, const typename Cfg::target::Row& row, const Strip_Edge<Cfg>& l,
                      const Strip_Edge<Cfg>& r, const Rule& rule) {
    using Target = typename Cfg::target;
    using Pattern = typename Cfg::pattern;
    using Depth = typename Cfg::depth;
    using Shade = typename Cfg::shade;

    const int32_t xl = int32_t(uint32_t(l.x.value) >> 16);
    const int32_t xr = int32_t(uint32_t(r.x.value) >> 16);
    const int32_t width = xr - xl;
    if (width <= 0) return;

    if constexpr (Rule::block_fill && Cfg::channels == 0 && !Depth::enabled && !Target::masked &&
                  !Pattern::patterned) {
        fill_span_rgb32(row.color + xl, width, rule.color);
    } else {
        Span_Values<Cfg> v = span_values<Cfg>(l, r, width);
        typename Target::Cursor at = Target::span_at(row, xl);
        typename Pattern::Span bits = Pattern::span(f.pattern, xl, row.index);
        for (int32_t i = 0; i < width; ++i) {
            bool skip = false;
            bool background = false;
            if constexpr (Pattern::patterned) {
                background = bits.background();
                if constexpr (!Pattern::fill) skip = background;
            }
            if constexpr (Target::masked) skip = skip || at.is_masked();
            uint16_t depth = 0;
            if constexpr (Depth::enabled) {
                depth = uint16_t(uint32_t(v.z) >> 15);
                skip = skip || !Depth::passes(depth, *at.depth());
            }
            if (!skip) {
                if constexpr (Depth::writes) *at.depth() = depth;
                if constexpr (Pattern::fill) {
                    if (background) rule.write_background(at.pixel());
                    else rule.write(at.pixel(), Shade::color(v.channel));
                } else {
                    rule.write(at.pixel(), Shade::color(v.channel));
                }
            }
            v.advance();
            at.next();
            if constexpr (Pattern::patterned) bits.next();
        }
    }
}

// Stable sort on y: among equal y the earlier vertex of the strip comes first.
inline void sort_by_y(const Strip_Vertex (&v)[3], const Strip_Vertex*& low, const Strip_Vertex*& mid,
                      const Strip_Vertex*& high) {
    const int32_t y0 = v[0].y, y1 = v[1].y, y2 = v[2].y;
    int l, m, h;
    if (y0 <= y1) {
        if (y1 <= y2) l = 0, m = 1, h = 2;
        else if (y0 <= y2) l = 0, m = 2, h = 1;
        else l = 2, m = 0, h = 1;
    } else {
        if (y0 <= y2) l = 1, m = 0, h = 2;
        else if (y1 <= y2) l = 1, m = 2, h = 0;
        else l = 2, m = 1, h = 0;
    }
    low = &v[l];
    mid = &v[m];
    high = &v[h];
}

// One triangle, row by row from its lowest y up to (not including) its
// highest. The long edge runs from the lowest vertex to the highest; the
// short edges from the lowest to the middle and on to the highest.
template <class Cfg, class Rule>
inline void draw_triangle(const Strip_Frame& f, const Strip_Vertex (&v)[3], const Rule& rule) {
    using Target = typename Cfg::target;
    const Strip_Vertex *low, *mid, *high;
    sort_by_y(v, low, mid, high);

    const int32_t rows = wrap_sub(high->y, low->y);
    if (rows <= 0) return;
    Strip_Edge<Cfg> long_edge = strip_edge<Cfg>(f, *low, *high, rows);
    typename Target::Row row = Target::row_at(f, wrap_sub(low->y, f.origin_y));

    int32_t n = wrap_sub(mid->y, low->y);
    if (n > 0) {
        Strip_Edge<Cfg> short_edge = strip_edge<Cfg>(f, *low, *mid, n);
        // Below the middle vertex the edges leave one point: the steeper
        // slope to the right is the right edge.
        const bool short_is_right = short_edge.x.step > long_edge.x.step;
        const Strip_Edge<Cfg>& left = short_is_right ? long_edge : short_edge;
        const Strip_Edge<Cfg>& right = short_is_right ? short_edge : long_edge;
        for (int32_t k = 0; k < n; ++k) {
            draw_span<Cfg>(f, row, left, right, rule);
            long_edge.step();
            short_edge.step();
            Target::next_row(f, row);
        }
    }

    n = wrap_sub(high->y, mid->y);
    if (n > 0) {
        Strip_Edge<Cfg> short_edge = strip_edge<Cfg>(f, *mid, *high, n);
        // Above it the edges start apart: their positions decide.
        const bool short_is_right = uint32_t(short_edge.x.value) >= uint32_t(long_edge.x.value);
        const Strip_Edge<Cfg>& left = short_is_right ? long_edge : short_edge;
        const Strip_Edge<Cfg>& right = short_is_right ? short_edge : long_edge;
        for (int32_t k = 0; k < n; ++k) {
            draw_span<Cfg>(f, row, left, right, rule);
            long_edge.step();
            short_edge.step();
            Target::next_row(f, row);
        }
    }
}

// --- the strip -------------------------------------------------------------------

template <bool Depth>
inline Strip_Vertex strip_vertex(const QK_DCI_Point& p, int32_t depth_offset, QK_RGB32 color) {
    // Workers without depth never read z (the DC wrappers do not even set it).
    return Strip_Vertex{p.x, p.y, Depth ? wrap_add(p.z, depth_offset) : 0, color};
}

// Triangle t of the strip is (p[t], p[t+1], p[t+2]). The colorized kinds
// pass the triangle's color (colors[t], or colors[0] for a one-color strip);
// the gouraud kinds the three vertex colors from colors[t]. Triangles(...)
// is called once per triangle with the strip's pointers at that triangle.
template <class Triangles>
inline void walk_strip(Triangles& triangles, int count, const QK_DCI_Point* points, const QK_RGB32* colors,
                       bool single) {
    for (int t = 0; t + 2 < count; ++t) {
        const QK_RGB32* c = (Triangles::per_vertex_colors || !single) ? colors + t : colors;
        triangles(points + t, c);
    }
}

// Near-flat colors: red, green and blue within 3 (the opaque gouraud kinds),
// or all four bytes within 3 (the blended ones, which carry alpha).
struct Near_RGB {
    static bool near(QK_RGB32 a, QK_RGB32 b) { return colors_near(a, b); }
};
struct Near_RGBA {
    static bool near(QK_RGB32 a, QK_RGB32 b) {
        auto within = [](uint8_t x, uint8_t y) { return uint32_t(int32_t(x) - int32_t(y) + 3) <= 6u; };
        return within(a.b, b.b) && within(a.g, b.g) && within(a.r, b.r) && within(a.a, b.a);
    }
};

// Which pairs of strip-order colors must be near: the first with the second
// and the first with the third, or the first with the second and the second
// with the third.
enum class Near_Pairs { First_With_Others, Consecutive };

// The gouraud kinds: a triangle whose colors are nearly equal goes, as a
// three-point strip in its first color, to the colorized routine `Flat`;
// every other is interpolated.
template <class Cfg, class Rule, class Near, Near_Pairs Pairs>
struct Gouraud_Triangles {
    static constexpr bool per_vertex_colors = true;
    const Strip_Frame& frame;
    Rule rule;
    Colorized_2DI_Action flat;
    int32_t depth_offset;

    void operator()(const QK_DCI_Point* p, const QK_RGB32* c) const {
        const bool near_flat = Pairs == Near_Pairs::First_With_Others
                                   ? Near::near(c[0], c[1]) && Near::near(c[0], c[2])
                                   : Near::near(c[0], c[1]) && Near::near(c[1], c[2]);
        if (near_flat) {
            flat(frame.owner, frame.rendition, 3, p, c, true);
            return;
        }
        constexpr bool depth = Cfg::depth::enabled;
        const Strip_Vertex v[3] = {strip_vertex<depth>(p[0], depth_offset, c[0]),
                                   strip_vertex<depth>(p[1], depth_offset, c[1]),
                                   strip_vertex<depth>(p[2], depth_offset, c[2])};
        draw_triangle<Cfg>(frame, v, rule);
    }
};

// The colorized kinds: Choose(frame, vertices, color) picks the pixel rule
// for the triangle's color and draws it.
template <class Cfg, class Choose>
struct Colorized_Triangles {
    static constexpr bool per_vertex_colors = false;
    const Strip_Frame& frame;
    Choose choose;
    int32_t depth_offset;

    void operator()(const QK_DCI_Point* p, const QK_RGB32* c) const {
        constexpr bool depth = Cfg::depth::enabled;
        const Strip_Vertex v[3] = {strip_vertex<depth>(p[0], depth_offset, *c),
                                   strip_vertex<depth>(p[1], depth_offset, *c),
                                   strip_vertex<depth>(p[2], depth_offset, *c)};
        choose.template draw<Cfg>(frame, v, *c);
    }
};

}  // namespace rgb32_strips
