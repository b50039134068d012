// How a line's pixel value lands in the buffer: stored, or merged. The
// 32-bit buffer's rules are the _Interpolated rules of raster/rgb32_rules.h
// (a line's color word is its segment's or its interpolated color); these
// are the 8-bit buffer's, in the same vocabulary.
#pragma once

#include <cstdint>

#include "core/merge.h"
#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/rgb32_rules.h"

namespace dci_lines {

using rgb32_rules::Merge_Interpolated;
using rgb32_rules::Store_Interpolated;

struct Store_Index {
    void write(uint8_t* pixel, uint8_t index) const { *pixel = index; }
};

struct Merge_Index {
    const Raster_Renderer* renderer;
    void write(uint8_t* pixel, uint8_t index) const { merge_pixel_mapped8(renderer, pixel, index); }
};

// The one-color pieces merge while merge control is in force and store
// otherwise: walk(rule) with the rule that holds, Merge_Rule built from the
// renderer.
template <class Store_Rule, class Merge_Rule, class Walk>
void with_merge_rule(const Raster_Renderer* r, const QK_Rendition* rendition, Walk walk) {
    if (merge_control_in_force(r, rendition))
        walk(Merge_Rule{r});
    else
        walk(Store_Rule{});
}

}  // namespace dci_lines
