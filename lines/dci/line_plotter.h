// The plotter: what the line rule (line_rule.h) does at each pixel and run,
// composed at compile time from a target (line_targets.h), a shade
// (line_shades.h), a write (line_writes.h), a depth rule with its running
// depth (line_depth.h) and the dither phase below.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "lines/dci/line_depth.h"
#include "lines/dci/line_writes.h"
#include "raster/pixel_rules.h"
#include "raster/unrolled.h"

namespace dci_lines {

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
inline constexpr bool plain_store_v = std::is_same_v<W, Store_Index> || std::is_same_v<W, Store_Interpolated>;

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
            write.write(Target::pixel_of(at), shade.value(threshold));
            if constexpr (Depth::writes) *stored = d;
        } else {
            write.write(Target::pixel_of(at), shade.value(threshold));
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
            write.write(Target::pixel_of(at), shade.value(threshold));
            if constexpr (Depth::writes) *stored = uint16_t(point_z);
        } else {
            write.write(Target::pixel_of(at), shade.value(threshold));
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

}  // namespace dci_lines
