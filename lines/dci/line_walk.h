// The one line rule of every DCI polyline, and the policies that make one
// walker of it serve every path.
//
// walk_segment() decides which pixels a segment lights, in which order, and
// which threshold column each belongs to. What happens at a pixel is the
// plotter's business, composed at compile time from:
//   Target - row addressing: pointers moved by the pitch, or cursors through
//            the complex-clip mask (pixel, mask bit and depth together)
//   Shade  - what value a pixel takes: one color word, interpolated
//            channels, one palette index, a four-candidate or a per-channel
//            dither
//   Write  - how that value lands: stored, or merged
//   Depth  - a depth rule (raster/depth_rule.h): none, or a test of a mode,
//            writing or not
//   Phase  - where a dither threshold takes its column: the pixel's byte
//            address, or the column the masked walks assign
// walk_polyline() strings the segments together and draws the last point;
// which depth (and which gouraud color) that point takes differs between
// the paths and is a policy too (Last_Depth, Last_Color).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/merge.h"
#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/cursors.h"
#include "raster/depth_rule.h"
#include "raster/fixed_point.h"
#include "raster/pixel_rules.h"
#include "raster/unrolled.h"

namespace dci_lines {

enum class Segment_Kind : uint8_t { Empty, Horizontal, Vertical, Diagonal, Y_Major, X_Major };

inline int32_t magnitude(int32_t v) { return v < 0 ? int32_t(0u - uint32_t(v)) : v; }

// The pixels a segment lights, which is also the count its quantities are
// interpolated over: one per column along x, one per row otherwise.
inline int32_t segment_pixel_count(int32_t dx, int32_t dy) { return std::max(magnitude(dx), magnitude(dy)); }

// Segments that light one pixel per row step their quantities before each
// pixel but the first, the others after each pixel; it matters only where a
// walk carries the running depth on to the last point.
inline bool one_pixel_per_row(Segment_Kind k) {
    return k == Segment_Kind::Vertical || k == Segment_Kind::Diagonal || k == Segment_Kind::Y_Major;
}

// The x accumulator of an x-major segment. Each direction starts from the
// pixel edge it leaves by, so that exact halves go to the row of larger
// device y whichever way the segment runs.
inline DDA_Step x_major_accumulator(int32_t x0, int32_t dx, int32_t dy, int32_t rows) {
    DDA_Step acc;
    if (dy > 0 && dx > 0) {
        acc.step = dda_step_for(dx, rows, 16);
        acc.value = wrap_add(wrap_add(wrap_shl(x0, 16), 0xFFFF), acc.step >> 1);
    } else if (dy > 0) {
        dda_seed_x_major_down_left(&acc, x0, dx, rows);
    } else if (dx > 0) {
        dda_seed_x_major_up_right(&acc, x0, dx, rows);
    } else {
        dda_seed_x_major_up_left(&acc, x0, dx, rows);
    }
    return acc;
}

// The x accumulator of a y-major segment. Going down and left, the part of
// the slope that the truncation dropped is taken off the start, so that the
// segment lights the pixels of its reverse.
inline DDA_Step y_major_accumulator(int32_t x0, int32_t x1, int32_t dx, int32_t dy, int32_t rows) {
    DDA_Step acc;
    dda_seed_16_16(&acc, x0, x1, rows);
    if (dy < 0 && dx < 0) {
        const uint32_t dropped = (0u - uint32_t(acc.step) * uint32_t(dy)) & 0xFFFFu;
        acc.value = int32_t(uint32_t(acc.value) - dropped);
    }
    return acc;
}

// Lights the pixels of the segment from (x0, y0) to (x1, y1) (columns and
// buffer rows): its start pixel, never its end pixel, max(|dx|, |dy|) in all.
// The plotter sees single pixels as pixel(at, row, column) and horizontal
// runs as run(at, sx, length, row, phase_column), in walking order; a run's
// phase column is the column the masked dither assigns to all its pixels.
template <class Plotter>
inline Segment_Kind walk_segment(Plotter& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return Segment_Kind::Empty;
    const int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int32_t columns = magnitude(dx), rows = magnitude(dy);

    if (dy == 0) {
        p.run(p.place(y0, x0), sx, columns, y0, x0);
        return Segment_Kind::Horizontal;
    }
    if (dx == 0 || columns == rows) {
        auto at = p.place(y0, x0);
        int32_t x = x0, y = y0;
        for (int32_t k = 1;; ++k) {
            p.pixel(at, y, x);
            if (k == rows) break;
            p.row_toward(at, sy);
            y += sy;
            if (dx != 0) {
                p.column_toward(at, sx);
                x += sx;
            }
        }
        return dx == 0 ? Segment_Kind::Vertical : Segment_Kind::Diagonal;
    }
    if (rows > columns) {
        DDA_Step acc = y_major_accumulator(x0, x1, dx, dy, rows);
        auto row = p.place(y0, 0);
        int32_t y = y0;
        for (int32_t k = 1;; ++k) {
            const int32_t x = acc.value >> 16;
            p.pixel(p.offset(row, x), y, x);
            if (k == rows) break;
            p.row_toward(row, sy);
            y += sy;
            acc.value = wrap_add(acc.value, acc.step);
        }
        return Segment_Kind::Y_Major;
    }
    // X-major: one run per row; the run of every row before y1 ends where
    // the accumulator says the next begins, and is never empty.
    DDA_Step acc = x_major_accumulator(x0, dx, dy, rows);
    auto row = p.place(y0, x0);
    int32_t x = x0, y = y0;
    for (int32_t k = 0; k < rows; ++k) {
        const int32_t next = acc.value >> 16;
        p.run(row, sx, (next - x) * sx, y, next);
        p.advance(row, next - x);
        p.row_toward(row, sy);
        x = next;
        y += sy;
        acc.value = wrap_add(acc.value, acc.step);
    }
    p.run(row, sx, (x1 - x) * sx, y, x);  // may be empty
    return Segment_Kind::X_Major;
}

// --- targets: row addressing ---------------------------------------------------------

// The row table is read where a cursor is placed; every further row is one
// pitch away (buffer row + 1 lies one pitch lower in memory). The images
// establish keeps have their rows contiguous at one pitch.
template <class Pixel, bool With_Depth>
struct Pitch_Target {
    static constexpr bool masked = false;
    struct Position {
        Pixel* pixel;
        uint16_t* depth;
    };

    uint8_t* const* color_rows;
    uint8_t* const* depth_rows;
    intptr_t color_pitch;  // in pixels
    intptr_t depth_pitch;  // in depth values

    Pitch_Target(const Raster_Renderer* r)
        : color_rows(r->Color_Buffer->rows_by_buffer_row),
          depth_rows(With_Depth ? r->Depth_Buffer->rows_by_buffer_row : nullptr),
          color_pitch(intptr_t(r->Color_Buffer->bytes_per_row) / intptr_t(sizeof(Pixel))),
          depth_pitch(With_Depth ? intptr_t(r->Depth_Buffer->bytes_per_row) / 2 : 0) {}

    Position place(int32_t row, int32_t column) const {
        Position p;
        p.pixel = reinterpret_cast<Pixel*>(color_rows[row]) + column;
        p.depth = With_Depth ? reinterpret_cast<uint16_t*>(depth_rows[row]) + column : nullptr;
        return p;
    }
    void row_toward(Position& p, int32_t sy) const {
        p.pixel -= sy * color_pitch;
        if constexpr (With_Depth) p.depth -= sy * depth_pitch;
    }
    void column_toward(Position& p, int32_t sx) const { advance(p, sx); }
    void advance(Position& p, int32_t n) const {
        p.pixel += n;
        if constexpr (With_Depth) p.depth += n;
    }
    Position offset(Position p, int32_t n) const {
        advance(p, n);
        return p;
    }
    static bool skipped(const Position&) { return false; }
    static Pixel* pixel_of(const Position& p) { return p.pixel; }
    static uint16_t* depth_of(const Position& p) { return p.depth; }
};

// Cursors through the current mask: pixel, mask bit and depth value move
// together, and a set mask bit skips the pixel before anything is tested.
// A walk given a cursor of its caller's keeps the last placed one there.
template <class Pixel, bool With_Depth>
struct Masked_Target {
    static constexpr bool masked = true;
    static constexpr bool rgb32 = std::is_same_v<Pixel, QK_RGB32>;
    using Position = std::conditional_t<With_Depth, Masked_Depth_Cursor, Masked_Pixel_Cursor>;

    const Raster_Renderer* renderer;
    Row_Step step;
    Position* given = nullptr;
    const int32_t* running_depth = nullptr;

    Masked_Target(const Raster_Renderer* r, const Row_Step& s, Position* cursor = nullptr)
        : renderer(r), step(s), given(cursor) {}

    Position place(int32_t row, int32_t column) const {
        Position p;
        if constexpr (With_Depth) {
            if constexpr (rgb32) masked_depth_cursor_at_rgb32(renderer, &p, nullptr, row, column, running_depth);
            else masked_depth_cursor_at_mapped8(renderer, &p, nullptr, row, column, running_depth);
        } else {
            if constexpr (rgb32) masked_pixel_cursor_at_ex_rgb32(renderer, &p, nullptr, row, column);
            else masked_pixel_cursor_at_ex_mapped8(renderer, &p, nullptr, row, column);
        }
        if (given) *given = p;
        return p;
    }
    // sy = +1 is one device row up: the Row_Step subtracted.
    void row_toward(Position& p, int32_t sy) const {
        if constexpr (With_Depth) {
            if constexpr (rgb32) {
                if (sy > 0) masked_depth_cursor_prev_row_rgb32(p, step);
                else masked_depth_cursor_next_row_rgb32(p, step);
            } else {
                if (sy > 0) masked_depth_cursor_prev_row_mapped8(p, step);
                else masked_depth_cursor_next_row_mapped8(p, step);
            }
        } else {
            if constexpr (rgb32) {
                if (sy > 0) masked_pixel_cursor_prev_row_rgb32(p, step);
                else masked_pixel_cursor_next_row_rgb32(p, step);
            } else {
                if (sy > 0) masked_pixel_cursor_prev_row_mapped8(p, step);
                else masked_pixel_cursor_next_row_mapped8(p, step);
            }
        }
    }
    void column_toward(Position& p, int32_t sx) const {
        Mask_Cursor was;
        p.pixel += sx * intptr_t(sizeof(Pixel));
        if (sx > 0) mask_cursor_post_increment(p.mask, &was);
        else mask_cursor_post_decrement(p.mask, &was);
        if constexpr (With_Depth) p.depth += sx;
    }
    void advance(Position& p, int32_t n) const {
        if constexpr (With_Depth) {
            if constexpr (rgb32) masked_depth_cursor_advance_rgb32(p, n);
            else masked_depth_cursor_advance_mapped8(p, n);
        } else {
            if constexpr (rgb32) masked_pixel_cursor_advance_rgb32(p, n);
            else masked_pixel_cursor_advance_mapped8(p, n);
        }
    }
    Position offset(const Position& p, int32_t n) const {
        Position moved;
        if constexpr (With_Depth) {
            if constexpr (rgb32) masked_depth_cursor_offset_rgb32(p, &moved, n);
            else masked_depth_cursor_offset_mapped8(p, &moved, n);
        } else {
            if constexpr (rgb32) masked_pixel_cursor_offset_rgb32(p, &moved, n);
            else masked_pixel_cursor_offset_mapped8(p, &moved, n);
        }
        return moved;
    }
    static bool skipped(const Position& p) { return mask_cursor_is_set(p.mask); }
    static Pixel* pixel_of(const Position& p) { return reinterpret_cast<Pixel*>(p.pixel); }
    static uint16_t* depth_of(const Position& p) {
        if constexpr (With_Depth) return p.depth;
        else return nullptr;
    }
};

// --- shades ----------------------------------------------------------------------------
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

// One color per segment through the four-candidate dither, its candidates
// worked out once per color.
struct Candidate_Index {
    static constexpr bool constant = false, dithers = true;
    using Value = uint8_t;
    const QK_Color_Cube* cube;
    Four_Candidate_Dither candidates = {};
    explicit Candidate_Index(const QK_Color_Cube& c) : cube(&c) {}
    void set(QK_RGB32 c) { candidates = four_candidate_dither(*cube, c); }
    uint8_t value(uint16_t threshold) const { return candidates.pick(threshold); }
    void step() {}
};

// Channels interpolated in cube coordinates (8.24, whose upper 24 bits are
// the 16.16 coordinate) and dithered channel by channel.
struct Gouraud_Index {
    static constexpr bool constant = false, dithers = true;
    using Value = uint8_t;
    const QK_Color_Cube* cube;
    Color_DDA_3 dda = {};
    explicit Gouraud_Index(const QK_Color_Cube& c) : cube(&c) {}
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

// --- writes ----------------------------------------------------------------------------

struct Store_Pixel {
    template <class P, class V>
    void put(P* pixel, V value) const {
        *pixel = value;
    }
};

// Rgb32_Merge_Rule (pixel_rules.h) merges a color word; this merges an index.
struct Mapped8_Merge_Rule {
    const Raster_Renderer* renderer;
    void put(uint8_t* pixel, uint8_t index) const { merge_pixel_mapped8(renderer, pixel, index); }
};

// The one-color pieces merge while merge control is in force and store
// otherwise: walk(rule) with the rule that holds, Merge_Rule built from the
// renderer.
template <class Merge_Rule, class Walk>
void with_merge_rule(const Raster_Renderer* r, const QK_Rendition* rendition, Walk walk) {
    if (merge_control_in_force(r, rendition))
        walk(Merge_Rule{r});
    else
        walk(Store_Pixel{});
}

// --- depth -------------------------------------------------------------------------------
// The walks take a depth rule of raster/depth_rule.h; the plotter keeps the
// running 17.15 depth beside it.

template <class Depth>
struct Running_Depth {
    DDA_Step z = {0, 0};
    void seed(int32_t z0, int32_t z1, int32_t n) { dda_seed_17_15(&z, z0, z1, n); }
    void step() { z.value = wrap_add(z.value, z.step); }
    void unstep() { z.value = wrap_sub(z.value, z.step); }
    uint16_t current() const { return uint16_t(uint32_t(z.value) >> 15); }
};

template <>
struct Running_Depth<No_Depth> {
    void seed(int32_t, int32_t, int32_t) {}
    void step() {}
    void unstep() {}
};

// --- dither phase ----------------------------------------------------------------------------

// The unmasked walks take the threshold's column from the pixel's byte
// address, so the pattern follows the image's row alignment.
struct Phase_From_Address {
    static constexpr bool per_run = false;
    template <class P>
    static uint16_t threshold(const P* pixel, int32_t row, int32_t) {
        return dither_threshold_at(row, reinterpret_cast<const uint8_t*>(pixel));
    }
};

// The masked walks take it from a column: the pixel's own where a segment
// lights one pixel per row, one column for a whole run otherwise.
struct Phase_From_Walk {
    static constexpr bool per_run = true;
    template <class P>
    static uint16_t threshold(const P*, int32_t row, int32_t column) {
        return dither_threshold(row, column);
    }
};

// --- the plotter -------------------------------------------------------------------------------

template <class W>
inline constexpr bool plain_store_v = std::is_same_v<W, Store_Pixel>;

// A run of at most 16 is a jump into a straight sequence of 16 stores;
// longer runs are a block fill.
template <class P>
inline void store_run(P* first, int32_t n, P value) {
    if (!unrolled_up_to<16>(n, [&](int32_t i) { first[i] = value; })) std::fill_n(first, n, value);
}

template <class Target, class Shade, class Write, class Depth, class Phase = Phase_From_Address>
struct Line_Plotter {
    using Position = typename Target::Position;
    using Pixel = std::remove_pointer_t<decltype(Target::pixel_of(std::declval<const Position&>()))>;

    Target target;
    Shade shade;
    Write write;
    Running_Depth<Depth> depth;

    Line_Plotter(Target t, Shade s, Write w) : target(t), shade(s), write(w) {
        if constexpr (Target::masked && Depth::enabled) target.running_depth = &depth.z.value;
    }
    // The running depth lives here, and masked depth cursors point at it.
    Line_Plotter(const Line_Plotter&) = delete;

    Position place(int32_t row, int32_t column) const { return target.place(row, column); }
    void row_toward(Position& at, int32_t sy) const { target.row_toward(at, sy); }
    void column_toward(Position& at, int32_t sx) const { target.column_toward(at, sx); }
    void advance(Position& at, int32_t n) const { target.advance(at, n); }
    Position offset(const Position& at, int32_t n) const { return target.offset(at, n); }

    uint16_t threshold(const Position& at, int32_t row, int32_t phase_column) const {
        if constexpr (Shade::dithers) return Phase::threshold(Target::pixel_of(at), row, phase_column);
        else return 0;
    }

    // Writes one pixel at the running depth, without stepping.
    void put(const Position& at, uint16_t threshold) {
        if constexpr (Target::masked)
            if (Target::skipped(at)) return;
        if constexpr (Depth::enabled) {
            uint16_t* stored = Target::depth_of(at);
            const uint16_t d = depth.current();
            if (!Depth::passes(d, *stored)) return;
            write.put(Target::pixel_of(at), shade.value(threshold));
            if constexpr (Depth::writes) *stored = d;
        } else {
            write.put(Target::pixel_of(at), shade.value(threshold));
        }
    }

    // Writes one pixel at a point's own z: compared signed, its low 16 bits
    // stored.
    void put_at_z(const Position& at, uint16_t threshold, int32_t point_z) {
        if constexpr (Target::masked)
            if (Target::skipped(at)) return;
        if constexpr (Depth::enabled) {
            uint16_t* stored = Target::depth_of(at);
            if (!Depth::passes_point(point_z, *stored)) return;
            write.put(Target::pixel_of(at), shade.value(threshold));
            if constexpr (Depth::writes) *stored = uint16_t(point_z);
        } else {
            write.put(Target::pixel_of(at), shade.value(threshold));
        }
    }

    void pixel(const Position& at, int32_t row, int32_t column) {
        put(at, threshold(at, row, column));
        shade.step();
        depth.step();
    }

    void run(Position at, int32_t sx, int32_t length, int32_t row, int32_t phase_column) {
        if (length <= 0) return;
        if constexpr (Shade::constant && !Depth::enabled && plain_store_v<Write>) {
            const typename Shade::Value v = shade.value(0);
            if constexpr (!Target::masked) {
                Pixel* p = Target::pixel_of(at);
                store_run(sx > 0 ? p : p - (length - 1), length, v);
                return;
            } else if (length <= 16) {
                // The same straight sequence for the cursor, each store
                // behind its mask test.
                unrolled_up_to<16>(length, [&](int32_t) {
                    if (!Target::skipped(at)) *Target::pixel_of(at) = v;
                    target.column_toward(at, sx);
                });
                return;
            }
        }
        // Every other run goes pixel by pixel, the quantities stepping after
        // each; a run of the masked dither shares one threshold.
        uint16_t shared = 0;
        if constexpr (Shade::dithers && Phase::per_run) shared = Phase::threshold(Target::pixel_of(at), row, phase_column);
        for (;;) {
            if constexpr (Shade::dithers && Phase::per_run) put(at, shared);
            else put(at, threshold(at, row, phase_column));
            shade.step();
            depth.step();
            if (--length == 0) break;
            target.column_toward(at, sx);
        }
    }
};

// --- polylines -----------------------------------------------------------------------------------

// The depth of a polyline's last point: its own z; the running depth as the
// last segment left it (one step short after a segment of one pixel per
// row); or the last segment's full interpolation, value + n * step.
enum class Last_Depth { Own_Z, As_Walked, Accumulated };

// Colors of a polyline. Each source sets the shade up for segment i and says
// whether the walk lights it; finish() sets up the last point and says
// whether it is drawn.

// One color per segment (or one for all).
struct Segment_Colors {
    const QK_RGB32* colors;
    bool single;
    template <class P>
    bool begin(P& p, int i, int32_t) const {
        p.shade.set(colors[single ? 0 : i]);
        return true;
    }
    template <class P>
    bool finish(P&, int) const {
        return true;
    }
};

// One palette index for everything.
struct One_Index {
    template <class P>
    bool begin(P&, int, int32_t) const {
        return true;
    }
    template <class P>
    bool finish(P&, int) const {
        return true;
    }
};

// What a gouraud polyline's last point shows: the last point's own color, or
// the last segment's channels interpolated all the way (which is its end
// color, or its start color when the segment has no length).
enum class Last_Color { Own, Accumulated };

template <Last_Color Last>
struct Point_Colors {
    const QK_RGB32* colors;
    template <class P>
    bool begin(P& p, int i, int32_t n) const {
        p.shade.seed(colors[i], colors[i + 1], n);
        return true;
    }
    template <class P>
    bool finish(P& p, int count) const {
        if constexpr (Last == Last_Color::Own) p.shade.hold(colors[count - 1]);
        return true;
    }
};

// The unmasked gouraud walks hand a segment whose end colors nearly agree to
// the colorized action as a two-point polyline, which also lights the
// segment's end pixel. Whether the last point is drawn after a near-flat last
// segment differs between the buffers: Last_Point_After_Near_Flat says it is.
template <Last_Color Last, bool Last_Point_After_Near_Flat>
struct Near_Flat_Colors {
    QK_Owner owner;
    QK_Rendition_Arg rendition;
    const QK_DCI_Point* points;
    const QK_RGB32* colors;
    Colorized_Polyline_Action colorized;
    bool last_was_near_flat = false;

    template <class P>
    bool begin(P& p, int i, int32_t n) {
        last_was_near_flat = colors_near(colors[i], colors[i + 1]);
        if (last_was_near_flat) {
            colorized(owner, rendition, 2, points + i, colors + i, true);
            return false;
        }
        p.shade.seed(colors[i], colors[i + 1], n);
        return true;
    }
    template <class P>
    bool finish(P& p, int count) const {
        if (!Last_Point_After_Near_Flat && last_was_near_flat) return false;
        if constexpr (Last == Last_Color::Own) p.shade.hold(colors[count - 1]);
        return true;
    }
};

// Walks the count - 1 segments of a polyline and then lights its last
// point. count is at least 2 and every point lies in the buffers.
template <Last_Depth Last, class Plotter, class Colors>
inline void walk_polyline(Plotter& p, Colors& colors, const Raster_Renderer* r, int count,
                          const QK_DCI_Point* points) {
    const int32_t ox = r->window_origin_x, oy = r->window_origin_y;
    Segment_Kind kind = Segment_Kind::Empty;
    for (int i = 0; i + 1 < count; ++i) {
        const QK_DCI_Point& a = points[i];
        const QK_DCI_Point& b = points[i + 1];
        const int32_t x0 = a.x - ox, y0 = a.y - oy, x1 = b.x - ox, y1 = b.y - oy;
        const int32_t n = segment_pixel_count(x1 - x0, y1 - y0);
        kind = Segment_Kind::Empty;
        if (!colors.begin(p, i, n)) continue;
        p.depth.seed(a.z, b.z, n);
        kind = walk_segment(p, x0, y0, x1, y1);
    }
    if (!colors.finish(p, count)) return;
    const QK_DCI_Point& last = points[count - 1];
    const int32_t row = last.y - oy, column = last.x - ox;
    const auto at = p.place(row, column);
    const uint16_t t = p.threshold(at, row, column);
    if constexpr (Last == Last_Depth::Own_Z) {
        p.put_at_z(at, t, last.z);
    } else {
        if constexpr (Last == Last_Depth::As_Walked)
            if (one_pixel_per_row(kind)) p.depth.unstep();
        p.put(at, t);
    }
}

}  // namespace dci_lines

namespace dci_lines {

// One call's walk: the plotter of the given policies over the polyline.
template <Last_Depth Last, class Depth, class Phase = Phase_From_Address, class Target, class Shade, class Write,
          class Colors>
inline void walk_with(const Raster_Renderer* r, int count, const QK_DCI_Point* points, Target target, Shade shade,
                      Write write, Colors colors) {
    Line_Plotter<Target, Shade, Write, Depth, Phase> plotter(target, shade, write);
    walk_polyline<Last>(plotter, colors, r, count, points);
}

}  // namespace dci_lines
