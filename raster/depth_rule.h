// The depth test of every family: strips, single-triangle drawers, lines,
// dots, textured walks and the masked depth cursors.
//
// A depth policy is chosen at compile time, so a pixel loop never asks which
// test it runs; passes() is the one compare of the hot loop. Entries that
// honour the renderer's "ZBuffer Test" and "ZBuffer Write" pick the policy
// once per call through with_depth_options() (or with_depth_write_flag() for
// the paths that keep less-or-equal but honour the write flag); entries that
// ignore both name Depth_Less_Equal_Write.
#pragma once

#include <cstdint>

#include "core/raster_renderer.h"
#include "raster/depth_mode.h"

// No depth buffer in play: every pixel passes and nothing is stored.
struct No_Depth {
    static constexpr bool enabled = false;
    static constexpr bool writes = false;
    static bool passes(uint16_t, uint16_t) { return true; }
    static bool passes_point(int32_t, uint16_t) { return true; }
};

// The test of Mode against the stored depth; Write stores the depth of a
// passing pixel.
template <Depth_Mode Mode, bool Write>
struct Depth_Rule {
    static constexpr bool enabled = true;
    static constexpr Depth_Mode mode = Mode;
    static constexpr bool writes = Write;

    // An interpolated 16-bit depth against the stored one.
    static bool passes(uint16_t depth, uint16_t stored) {
        if constexpr (Mode == Depth_Mode::less) return depth < stored;
        else if constexpr (Mode == Depth_Mode::greater) return depth > stored;
        else return depth <= stored;
    }

    // A point's own z (dots, and the last point of a line) is compared as a
    // signed 32-bit value, so a z outside 0..65535 is not wrapped first; a
    // passing point stores its low 16 bits.
    static bool passes_point(int32_t z, uint16_t stored) {
        if constexpr (Mode == Depth_Mode::less) return z < int32_t(stored);
        else if constexpr (Mode == Depth_Mode::greater) return z > int32_t(stored);
        else return z <= int32_t(stored);
    }
};

// The fixed rule of the paths that ignore the renderer's depth options.
using Depth_Less_Equal_Write = Depth_Rule<Depth_Mode::less_equal, true>;

namespace depth_rule_detail {

template <Depth_Mode Mode, class Run>
inline void with_write_flag(bool write, Run& run) {
    if (write) run.template operator()<Depth_Rule<Mode, true>>();
    else run.template operator()<Depth_Rule<Mode, false>>();
}

}  // namespace depth_rule_detail

// Runs run.operator()<Depth_Rule<...>>() for the renderer's depth test mode
// and write flag, both read once per call.
template <class Run>
inline void with_depth_options(const Raster_Renderer* r, Run&& run) {
    const bool write = r->depth_write != 0;
    switch (depth_mode_of(r->depth_test_mode)) {
    case Depth_Mode::less: return depth_rule_detail::with_write_flag<Depth_Mode::less>(write, run);
    case Depth_Mode::greater: return depth_rule_detail::with_write_flag<Depth_Mode::greater>(write, run);
    case Depth_Mode::less_equal: break;
    }
    depth_rule_detail::with_write_flag<Depth_Mode::less_equal>(write, run);
}

// Less-or-equal always, with the renderer's write flag.
template <class Run>
inline void with_depth_write_flag(const Raster_Renderer* r, Run&& run) {
    depth_rule_detail::with_write_flag<Depth_Mode::less_equal>(r->depth_write != 0, run);
}
