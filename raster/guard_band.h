// The band that every crossing triangle and polyline segment is cut to
// before it is scan-converted in fixed point.
//
// Its bounds are the same on both axes and inclusive. A coordinate inside
// it shifted left by 16 stays below 2^31, so 16.16 edges, line accumulators
// and intercept arithmetic on clipped points never overflow.
#pragma once

#include <cstdint>

#include "quarrowkit.h"

struct Guard_Band {
    static constexpr int32_t low = -4000;
    static constexpr int32_t high = 28760;
    // The band as the host's clip functions take it.
    static constexpr QK_Int_Rectangle rectangle = {low, high, low, high};
};

static_assert(int64_t(Guard_Band::high) << 16 < (int64_t(1) << 31), "16.16 values of the band fit in 32 bits");
static_assert(int64_t(Guard_Band::low) << 16 >= -(int64_t(1) << 31), "16.16 values of the band fit in 32 bits");
