// The running depth of a line walk, beside the depth rule
// (raster/depth_rule.h) that tests and writes it.
#pragma once

#include <cstdint>

#include "raster/depth_rule.h"
#include "raster/fixed_point.h"

namespace dci_lines {

template <class Depth>
struct Running_Depth {
    DDA_Step z = {0, 0};
    void seed(int32_t z0, int32_t z1, int32_t n) { dda_seed_17_15(&z, z0, z1, n); }
    void step() { z.value = wrap_add(z.value, z.step); }
    void unstep() { z.value = wrap_sub(z.value, z.step); }
    uint16_t current() const { return stored_depth(z.value); }
};

template <>
struct Running_Depth<No_Depth> {
    void seed(int32_t, int32_t, int32_t) {}
    void step() {}
    void unstep() {}
};

}  // namespace dci_lines
