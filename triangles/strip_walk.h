// The one triangle-strip walk of both color buffers.
//
// Every DC and DCI strip worker, 32-bit or 8-bit, draws through `walk_strip`
// and `draw_triangle` below: the strip order, the sort on y, the 16.16 edges,
// the left and right rules, the rows, the spans and their narrow forms, the
// face patterns and the depth test. What the workers differ in is a policy,
// chosen at compile time, so that a pixel loop never asks which variant it
// belongs to:
//   Shade       - the interpolated channels: what a vertex seeds, how a span
//                 re-derives them, what a pixel is handed
//   Depth       - no depth, or a depth test with or without writing
//   Target      - row addressing (the row table, or cursors through the
//                 mask) for a pixel type
//   Pattern     - solid, or a face pattern with or without its background
//   Narrow      - which spans of widths 1 and 2 take their values from the
//                 edges instead of re-deriving them
//   Rule        - what a pixel becomes (stored, dithered, blended, merged),
//                 chosen per triangle; a rule may fix something per row
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/cursors.h"
#include "raster/depth_rule.h"
#include "raster/fixed_point.h"
#include "raster/pixel_rules.h"
#include "raster/row_addressing.h"
#include "triangles/face_pattern.h"
#include "triangles/span_vector.h"

// The walk's pieces are inlined into one loop per triangle: an edge, span
// or row routine left as a call keeps its values in memory and costs more
// than a small triangle's pixels.
#if defined(__GNUC__)
#define QDV_WALK_INLINE inline __attribute__((always_inline))
#define QDV_LAMBDA_INLINE __attribute__((always_inline))
#elif defined(_MSC_VER)
#define QDV_WALK_INLINE __forceinline
#define QDV_LAMBDA_INLINE
#else
#define QDV_WALK_INLINE inline
#define QDV_LAMBDA_INLINE
#endif

namespace strip_walk {

// The face pattern record and its solid and patterned policies.
using face_pattern::Pattern_Bits;
using face_pattern::Patterned;
using face_pattern::reduce_into;
using face_pattern::Solid;

// Everything a worker fixes once per call.
template <class Source>
struct Walk_Frame {
    QK_Owner owner = nullptr;
    QK_Rendition_Arg rendition = nullptr;
    const Raster_Renderer* renderer = nullptr;
    uint8_t* const* color_rows = nullptr;
    uint8_t* const* depth_rows = nullptr;
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    Source pattern;
    Row_Step row_step;  // set for the masked targets only, which alone read it
};

// A triangle vertex in strip order; z already carries the face depth offset.
struct Strip_Vertex {
    int32_t x, y, z;
    QK_RGB32 color;
};

// --- shades --------------------------------------------------------------------------
// A shade with channels provides
//   edge_channel(renderer, color, i): the vertex value an edge interpolates;
//   span_channel(l, r, count, narrow, start, step): a span's walk of it,
//                 its step by count.of(difference, precision) (Step_Count);
//   color(channels): what the pixel rule is handed.

// One color per triangle, held by the pixel rule.
struct Flat_Shade {
    static constexpr int channels = 0;
    static int32_t edge_channel(const Raster_Renderer*, QK_RGB32, int) { return 0; }
    template <class Count>
    static void span_channel(int32_t, int32_t, const Count&, bool, int32_t& start, int32_t& step) {
        start = step = 0;
    }
    static uint32_t color(const int32_t*) { return 0; }
};

// --- depth rules: No_Depth and Depth_Rule of raster/depth_rule.h ----------------------

// Which solid spans take widths 1 and 2 from the edges themselves: those of
// the unmasked workers only, or those of the masked ones as well. Patterned
// spans always re-derive their steps.
struct Narrow_Spans_Unmasked_Solid {
    template <class Pattern, class Target>
    static constexpr bool applies = !Pattern::patterned && !Target::masked;
};
struct Narrow_Spans_Solid {
    template <class Pattern, class Target>
    static constexpr bool applies = !Pattern::patterned;
};

// --- targets ---------------------------------------------------------------------------
// A target addresses the rows of one pixel type (raster/row_addressing.h).

// Rows straight from the images' row tables; the next row up is the next
// entry of the table.
template <class Pixel_Type, bool Depth>
struct Row_Table_Target {
    static constexpr bool masked = false;
    using Pixel = Pixel_Type;
    using Cursor = row_addressing::Table_Cursor<Pixel, Depth>;

    // The tables ride along with the row: a pixel store may alias the
    // frame, never a local copy.
    struct Row {
        Pixel* color;
        uint16_t* depth;
        int32_t index;  // buffer row
        uint8_t* const* color_rows;
        uint8_t* const* depth_rows;
    };

    static QDV_WALK_INLINE void place(Row& r, int32_t index) {
        r.index = index;
        r.color = row_addressing::table_row<Pixel>(r.color_rows, index);
        if constexpr (Depth) r.depth = row_addressing::table_row<uint16_t>(r.depth_rows, index);
        else r.depth = nullptr;
    }
    template <class Frame>
    static QDV_WALK_INLINE Row row_at(const Frame& f, int32_t index) {
        Row r;
        r.color_rows = f.color_rows;
        r.depth_rows = f.depth_rows;
        place(r, index);
        return r;
    }
    template <class Frame>
    static QDV_WALK_INLINE void next_row(const Frame&, Row& r) {
        place(r, r.index + 1);
    }
    static QDV_WALK_INLINE Cursor span_at(const Row& r, int32_t column) { return Cursor::at(r.color, r.depth, column); }
};

// Rows through the mask: a row cursor placed once per triangle at column 0
// of its first row and moved one row up by taking the row step away.
template <class Pixel_Type, bool Depth>
struct Mask_Cursor_Target {
    static constexpr bool masked = true;
    using Pixel = Pixel_Type;
    using Rows = row_addressing::Mask_Rows<Pixel, Depth>;
    using Cursor = typename Rows::Cursor;

    struct Row {
        typename Rows::Row_Cursor cursor;
        int32_t index;
    };

    template <class Frame>
    static Row row_at(const Frame& f, int32_t index) {
        Row r;
        r.index = index;
        Rows::start(f.renderer, r.cursor, index);
        return r;
    }
    template <class Frame>
    static void next_row(const Frame& f, Row& r) {
        ++r.index;
        Rows::next_row(r.cursor, f.row_step);
    }
    static Cursor span_at(const Row& r, int32_t column) { return Rows::at(r.cursor, column); }
};

// --- pixel rules ---------------------------------------------------------------------------
// rule.write(pixel, shade) draws the primitive's pixel (shade is what the
// Shade hands over, unused by the flat ones); rule.write_background(pixel)
// the pattern background; rule.fill(pixel, width) a whole solid span where
// Rule::block_fill says so. A rule that needs the row (a dither row) offers
// for_row(buffer row), whose result is used for the span instead
// (rule_for_row, raster/pixel_rules.h).

// --- edges and spans -------------------------------------------------------------------

// The step rule for a count known to be above 0 (an edge's rows, a span's
// width), decided once for every quantity stepped over that count: the
// shifting counts 1, 2, 4 and 8 shift, every other one divides. Each gives
// exactly what dda_step_for gives for that count.
struct Shifting_Count {
    int32_t width;
    int down;  // log2 of the count
    int32_t of(int32_t d, int k) const { return wrap_shl(d, k - down); }
};
struct Dividing_Count {
    int32_t width;
    int32_t of(int32_t d, int k) const { return wrap_shl(d, k) / width; }
};

struct Any_Count {
    int32_t width;
    int32_t of(int32_t d, int k) const { return dda_step_for(d, width, k); }
};

// Calls use(count) with the count's form.
template <class Use>
QDV_WALK_INLINE decltype(auto) with_step_count(int32_t n, Use&& use) {
    const uint32_t u = uint32_t(n);
    if (is_shifting_count(u)) return use(Shifting_Count{n, std::countr_zero(u)});
    return use(Dividing_Count{n});
}

template <class Shade, class Depth, class Target, class Pattern, class Narrow>
struct Walk_Config {
    using shade = Shade;
    using depth = Depth;
    using target = Target;
    using pattern = Pattern;
    static constexpr int channels = Shade::channels;
    static constexpr int channel_slots = channels > 0 ? channels : 1;
    static constexpr bool edge_short_forms = Narrow::template applies<Pattern, Target>;
};

// Wrapping 32-bit lanes, four or eight.
typedef uint32_t Edge_Lanes_4 __attribute__((vector_size(16)));
typedef uint32_t Edge_Lanes_8 __attribute__((vector_size(32)));

// An edge's quantities side by side, stepped together: lane 0 x, then the
// channels, then z.
template <class Cfg>
struct Strip_Edge {
    static constexpr int z_lane = 1 + Cfg::channels;
    using Lanes = std::conditional_t<(z_lane < 4), Edge_Lanes_4, Edge_Lanes_8>;
    Lanes value, steps;

    int32_t x() const { return int32_t(value[0]); }
    int32_t x_step() const { return int32_t(steps[0]); }
    int32_t channel(int i) const { return int32_t(value[1 + i]); }
    int32_t z() const { return int32_t(value[z_lane]); }
    void set(int lane, DDA_Step s) {
        value[lane] = uint32_t(s.value);
        steps[lane] = uint32_t(s.step);
    }
    QDV_WALK_INLINE void step() { value += steps; }
    void advance(int32_t n) { value += steps * uint32_t(n); }
};

// The edge from a to b over rows (above 0) rows.
template <class Cfg, class Frame>
QDV_WALK_INLINE Strip_Edge<Cfg> strip_edge(const Frame& f, const Strip_Vertex& a, const Strip_Vertex& b, int32_t rows) {
    using Shade = typename Cfg::shade;
    return with_step_count(rows, [&](const auto& count) QDV_LAMBDA_INLINE {
        auto seed = [&](int32_t from, int32_t to, int k) QDV_LAMBDA_INLINE {
            return DDA_Step{k == 16 ? fixed_16_16_start(from) : fixed_17_15_start(from),
                            count.of(wrap_sub(to, from), k)};
        };
        Strip_Edge<Cfg> e{};
        e.set(0, seed(wrap_sub(a.x, f.origin_x), wrap_sub(b.x, f.origin_x), 16));
        for (int i = 0; i < Cfg::channels; ++i)
            e.set(1 + i, seed(Shade::edge_channel(f.renderer, a.color, i), Shade::edge_channel(f.renderer, b.color, i),
                              16));
        if constexpr (Cfg::depth::enabled) e.set(Strip_Edge<Cfg>::z_lane, seed(a.z, b.z, 15));
        return e;
    });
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
// comes out as the left edge's integer depth either way; in the short forms
// the second pixel of a width-2 span takes the mean of the edge values,
// which is folded into the step so that the pixel loop stays the same.
template <class Cfg>
QDV_WALK_INLINE Span_Values<Cfg> span_values(const Strip_Edge<Cfg>& l, const Strip_Edge<Cfg>& r, int32_t width) {
    using Shade = typename Cfg::shade;
    auto values = [&](const auto& count) QDV_LAMBDA_INLINE {
        Span_Values<Cfg> s;
        for (int i = 0; i < Cfg::channels; ++i)
            Shade::span_channel(l.channel(i), r.channel(i), count, Cfg::edge_short_forms, s.channel[i],
                                s.channel_step[i]);
        if constexpr (Cfg::depth::enabled) {
            // The stored depths of the edges: once a face depth offset takes
            // a vertex below 0 (or above 65535) the span interpolates from
            // the wrapped value (0xFFFF for -1), in every buffer and every
            // drawer alike.
            const int32_t il = stored_depth(l.z());
            const int32_t ir = stored_depth(r.z());
            s.z = fixed_17_15_start(il);
            if (Cfg::edge_short_forms && width == 2) {
                const int32_t mean = stored_depth_mean(l.z(), r.z());
                s.z_step = wrap_sub(fixed_17_15_start(mean), s.z);
            } else {
                s.z_step = count.of(wrap_sub(ir, il), 15);
            }
        } else {
            s.z = 0;
            s.z_step = 0;
        }
        return s;
    };
    // A lone depth step gains nothing from deciding the form apart.
    if constexpr (Cfg::channels == 0) return values(Any_Count{width});
    else return with_step_count(width, values);
}

template <class Cfg, class Frame, class Rule>
QDV_WALK_INLINE void draw_span(const Frame& f, const typename Cfg::target::Row& row, const Strip_Edge<Cfg>& l,
                      const Strip_Edge<Cfg>& r, const Rule& rule) {
    using Target = typename Cfg::target;
    using Pattern = typename Cfg::pattern;
    using Depth = typename Cfg::depth;
    using Shade = typename Cfg::shade;

    const int32_t xl = int32_t(uint32_t(l.x()) >> 16);
    const int32_t xr = int32_t(uint32_t(r.x()) >> 16);
    const int32_t width = xr - xl;
    if (width <= 0) return;

    decltype(auto) pixel_rule = rule_for_row(rule, row.index);
    if constexpr (Rule::block_fill && Cfg::channels == 0 && !Depth::enabled && !Target::masked &&
                  !Pattern::patterned) {
        pixel_rule.fill(row.color + xl, width);
    } else {
        // Pixels first to width - 1, one at a time.
        auto pixels = [&](Span_Values<Cfg> v, typename Target::Cursor at, int32_t first) QDV_LAMBDA_INLINE {
            typename Pattern::Walk bits = Pattern::start(f.pattern, xl, row.index);
            for (int32_t i = first; i < width; ++i) {
                bool skip = false;
                bool background = false;
                if constexpr (Pattern::patterned) {
                    background = bits.background();
                    if constexpr (!Pattern::fill) skip = background;
                }
                if constexpr (Target::masked) skip = skip || at.is_masked();
                uint16_t depth = 0;
                if constexpr (Depth::enabled) {
                    depth = stored_depth(v.z);
                    skip = skip || !Depth::passes(depth, *at.depth());
                }
                if (!skip) {
                    if constexpr (Depth::writes) *at.depth() = depth;
                    if constexpr (Pattern::fill) {
                        if (background) pixel_rule.write_background(at.pixel());
                        else pixel_rule.write(at.pixel(), Shade::color(v.channel));
                    } else {
                        pixel_rule.write(at.pixel(), Shade::color(v.channel));
                    }
                }
                v.advance();
                at.next();
                if constexpr (Pattern::patterned) bits.next();
            }
        };
        if constexpr (span_vector::covers<Cfg, std::remove_cvref_t<decltype(pixel_rule)>>) {
            // Spans of one to seven pixels never reach the vector blocks, and
            // keep their values out of the blocks' hand-over.
            if (width >= span_vector::kShortestBlocked) {
                Span_Values<Cfg> v = span_values<Cfg>(l, r, width);
                const typename Target::Cursor at = Target::span_at(row, xl);
                const int32_t first = span_vector::draw<Cfg>(pixel_rule, at.pixel(), at.depth(), width, v);
                if (first < width) pixels(v, Target::span_at(row, xl + first), first);
                return;
            }
        }
        pixels(span_values<Cfg>(l, r, width), Target::span_at(row, xl), 0);
    }
}

// Stable sort on y: among equal y the earlier vertex of the strip comes
// first. Every triangle walk and drawer sorts its vertices with it.
template <class Vertex>
inline void sort_by_y(const Vertex (&v)[3], const Vertex*& low, const Vertex*& mid, const Vertex*& high) {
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

// n rows between two edges, each held here by value so that no pixel store
// can make the compiler re-read them.
template <class Cfg, class Frame, class Rule>
QDV_WALK_INLINE void walk_rows(const Frame& f, typename Cfg::target::Row& row, Strip_Edge<Cfg> left,
                               Strip_Edge<Cfg> right, int32_t n, const Rule& rule) {
    for (int32_t k = 0; k < n; ++k) {
        draw_span<Cfg>(f, row, left, right, rule);
        left.step();
        right.step();
        Cfg::target::next_row(f, row);
    }
}

// One triangle, row by row from its lowest y up to (not including) its
// highest. The long edge runs from the lowest vertex to the highest; the
// short edges from the lowest to the middle and on to the highest. The rule
// is asked for (make_rule()) only once the triangle is known to have rows,
// and copied: a local rule is not re-read after every pixel store.
template <class Cfg, class Frame, class Make_Rule>
inline void draw_triangle_with(const Frame& f, const Strip_Vertex (&v)[3], Make_Rule&& make_rule) {
    using Target = typename Cfg::target;
    const Strip_Vertex *low, *mid, *high;
    sort_by_y(v, low, mid, high);

    const int32_t rows = wrap_sub(high->y, low->y);
    if (rows <= 0) return;
    const auto rule = make_rule();
    Strip_Edge<Cfg> long_edge = strip_edge<Cfg>(f, *low, *high, rows);
    typename Target::Row row = Target::row_at(f, wrap_sub(low->y, f.origin_y));

    int32_t n = wrap_sub(mid->y, low->y);
    if (n > 0) {
        const Strip_Edge<Cfg> short_edge = strip_edge<Cfg>(f, *low, *mid, n);
        // Below the middle vertex the edges leave one point: the steeper
        // slope to the right is the right edge.
        const bool short_is_right = short_edge.x_step() > long_edge.x_step();
        walk_rows<Cfg>(f, row, short_is_right ? long_edge : short_edge, short_is_right ? short_edge : long_edge, n,
                       rule);
        // n wrapping steps at once.
        long_edge.advance(n);
    }

    n = wrap_sub(high->y, mid->y);
    if (n > 0) {
        const Strip_Edge<Cfg> short_edge = strip_edge<Cfg>(f, *mid, *high, n);
        // Above it the edges start apart: their positions decide.
        const bool short_is_right = uint32_t(short_edge.x()) >= uint32_t(long_edge.x());
        walk_rows<Cfg>(f, row, short_is_right ? long_edge : short_edge, short_is_right ? short_edge : long_edge, n,
                       rule);
    }
}

template <class Cfg, class Frame, class Rule>
inline void draw_triangle(const Frame& f, const Strip_Vertex (&v)[3], const Rule& rule) {
    draw_triangle_with<Cfg>(f, v, [&]() -> const Rule& { return rule; });
}

// --- the strip -------------------------------------------------------------------------

template <bool Depth>
inline Strip_Vertex strip_vertex(const QK_DCI_Point& p, int32_t depth_offset, QK_RGB32 color) {
    // Workers without depth never read z (the DC wrappers do not even set it).
    return Strip_Vertex{p.x, p.y, Depth ? wrap_add(p.z, depth_offset) : 0, color};
}

// Triangle t of the strip is (p[t], p[t+1], p[t+2]). The colorized kinds
// pass the triangle's color pointer (colors + t, or colors for a one-color
// strip); the gouraud kinds the three vertex colors from colors + t; the
// flat kinds have no colors at all. Triangles(...) is called once per
// triangle with the strip's pointers at that triangle.
template <class Triangles>
inline void walk_strip(Triangles& triangles, int count, const QK_DCI_Point* points, const QK_RGB32* colors,
                       bool single) {
    for (int t = 0; t + 2 < count; ++t) {
        const QK_RGB32* c = (Triangles::per_vertex_colors || !single) ? colors + t : colors;
        triangles(points + t, c);
    }
}

// Which pairs of strip-order colors must be near: the first with the second
// and the first with the third, or the first with the second and the second
// with the third.
enum class Near_Pairs { First_With_Others, Consecutive };

// The gouraud kinds: a triangle whose colors are nearly equal goes, as a
// three-point strip in its first color, to the colorized routine `flat`;
// every other is interpolated.
// A call that knows what the colorized routine would find (its chain's
// outcome and its per-call set-up are this call's) draws a near-flat
// triangle straight into its own frame instead (direct).
template <class Frame, class Cfg, class Rule, class Near, Near_Pairs Pairs>
struct Gouraud_Triangles {
    static constexpr bool per_vertex_colors = true;
    using Direct = void (*)(const Frame& frame, const QK_DCI_Point* p, const QK_RGB32* c, int32_t depth_offset);
    const Frame& frame;
    Rule rule;
    Colorized_2DI_Action flat;
    int32_t depth_offset;
    Direct direct = nullptr;

    void operator()(const QK_DCI_Point* p, const QK_RGB32* c) const {
        const bool near_flat = Pairs == Near_Pairs::First_With_Others
                                   ? Near::near(c[0], c[1]) && Near::near(c[0], c[2])
                                   : Near::near(c[0], c[1]) && Near::near(c[1], c[2]);
        if (near_flat) {
            if (direct) direct(frame, p, c, depth_offset);
            else flat(frame.owner, frame.rendition, 3, p, c, true);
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
template <class Frame, class Cfg, class Choose>
struct Colorized_Triangles {
    static constexpr bool per_vertex_colors = false;
    const Frame& frame;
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

// Every triangle drawn by one rule (the flat kinds, which read no colors).
template <class Frame, class Cfg, class Rule>
struct One_Rule_Triangles {
    static constexpr bool per_vertex_colors = false;
    const Frame& frame;
    Rule rule;
    int32_t depth_offset;

    void operator()(const QK_DCI_Point* p, const QK_RGB32*) const {
        constexpr bool depth = Cfg::depth::enabled;
        const QK_RGB32 none = {0, 0, 0, 0};
        const Strip_Vertex v[3] = {strip_vertex<depth>(p[0], depth_offset, none),
                                   strip_vertex<depth>(p[1], depth_offset, none),
                                   strip_vertex<depth>(p[2], depth_offset, none)};
        draw_triangle<Cfg>(frame, v, rule);
    }
};

}  // namespace strip_walk
