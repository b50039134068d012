// The 32-bit color buffer's policies for the one triangle-strip walk
// (triangles/strip_walk.h): its pixel format, its shades and its pixel
// rules. Its quirk against the 8-bit walk: the narrow span forms hold in
// the unmasked workers only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/channels.h"
#include "raster/cursors.h"
#include "raster/fixed_point.h"
#include "raster/pixel_rules.h"
#include "raster/rgb32_rules.h"
#include "triangles/strip_walk.h"

namespace strip_walk::rgb32 {

// What a patterned call keeps of the face pattern.
using Pattern_Source = face_pattern::Pattern_Source<QK_RGB32>;

// Everything a worker fixes once per call.
using Strip_Frame = strip_walk::Walk_Frame<Pattern_Source>;

// --- row addressing ---------------------------------------------------------------------

template <bool Depth>
using Unmasked_Target = strip_walk::Row_Table_Target<QK_RGB32, Depth>;
template <bool Depth>
using Masked_Target = strip_walk::Mask_Cursor_Target<QK_RGB32, Depth>;

template <class Shade, class Depth, class Target, class Pattern>
using Strip_Config = strip_walk::Walk_Config<Shade, Depth, Target, Pattern, strip_walk::Narrow_Spans_Unmasked_Solid>;

template <class Cfg, class Rule, class Near, Near_Pairs Pairs>
using Gouraud_Triangles = strip_walk::Gouraud_Triangles<Strip_Frame, Cfg, Rule, Near, Pairs>;
template <class Cfg, class Choose>
using Colorized_Triangles = strip_walk::Colorized_Triangles<Strip_Frame, Cfg, Choose>;

// --- shades ------------------------------------------------------------------------
// Channel accumulators are kept in the order red, green, blue, alpha.

// The edges carry the channel bytes themselves; a span restarts from their
// integer parts (read unsigned), a narrow width-2 span's second pixel takes
// the mean of the two edge values.
struct Byte_Channels {
    static int32_t edge_channel(const Raster_Renderer*, QK_RGB32 c, int i) { return rgb32_channel(c, i); }
    template <class Count>
    static void span_channel(int32_t l, int32_t r, const Count& count, bool narrow, int32_t& start, int32_t& step) {
        const int32_t width = count.width;
        const int32_t il = int32_t(uint32_t(l) >> 16);
        const int32_t ir = int32_t(uint32_t(r) >> 16);
        start = fixed_16_16_start(il);
        if (narrow && width == 2) {
            const uint32_t mean = ((uint32_t(l) + uint32_t(r)) >> 1) >> 16;
            step = wrap_sub(fixed_16_16_start(int32_t(mean)), start);
        } else {
            step = count.of(wrap_sub(ir, il), 16);
        }
    }
};

// The interpolated kinds hand their pixel to the rule as one word
// (shaded_word, raster/channels.h), stored with a single write.

// Red, green and blue interpolated; the vertices' alpha never reaches a pixel.
struct Gouraud_Shade : Byte_Channels {
    static constexpr int channels = 3;
    static constexpr bool opaque_rgb_word = true;  // what the vector spans form
    static uint32_t color(const int32_t* c) { return shaded_word<3>(c); }
};

// All four channels interpolated, alpha for the blend.
struct Gouraud_Alpha_Shade : Byte_Channels {
    static constexpr int channels = 4;
    static uint32_t color(const int32_t* c) { return shaded_word<4>(c); }
};

// --- pixel rules: the 32-bit set of raster/rgb32_rules.h -------------------------

using rgb32_rules::Blend_Color_Every_Alpha;
using rgb32_rules::Blend_Color_Keep_Alpha;
using rgb32_rules::Blend_Interpolated;
using rgb32_rules::Blend_Interpolated_Keep_Alpha;
using rgb32_rules::Merge_Color;
using rgb32_rules::Store_Color;
using rgb32_rules::Store_Interpolated;

}  // namespace strip_walk::rgb32
