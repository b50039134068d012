// The 32-bit policies of the one single-triangle walker (drawer_walk.h): what
// a drawn pixel becomes (stored, blended or merged). The rows of the word
// buffer are triangles/drawer_rows.h.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/pixel_rules.h"
#include "raster/rgb32_rules.h"
#include "triangles/drawer_record.h"
#include "triangles/drawer_rows.h"

namespace front::rgb32 {

// --- pixel rules: the 32-bit set of raster/rgb32_rules.h -------------------------
// of(record) builds the rule for one span.

using rgb32_rules::Blend_Color;
using rgb32_rules::Blend_Color_Keep_Alpha;
using rgb32_rules::Blend_Interpolated;
using rgb32_rules::Blend_Interpolated_Keep_Alpha_Stored_Background;
using rgb32_rules::Merge_Color;
using rgb32_rules::Store_Color;
using rgb32_rules::Store_Interpolated;

// The one-color span without depth, mask or pattern: a plain store loop.
template <class Edge>
inline void fill_span(Triangle_Drawer_Record<Edge>& rec, int32_t, int32_t, int32_t start, int32_t count) {
    std::fill_n(reinterpret_cast<QK_RGB32*>(*rec.color_row) + start, std::max(count, 0), *rec.color);
}

}  // namespace front::rgb32
