// How a line's pixel value lands in the buffer: stored, or merged.
#pragma once

#include <cstdint>

#include "core/merge.h"
#include "core/raster_renderer.h"
#include "quarrowkit.h"

namespace dci_lines {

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

}  // namespace dci_lines
