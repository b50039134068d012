// The depth comparisons the renderer's "ZBuffer Test" selects, by its own
// codes, apart from the depth rule (raster/depth_rule.h) so that the renderer
// object can name its default without the rule's dependencies.
#pragma once

#include <cstdint>

// The comparison against the stored depth. The values are the renderer's own
// codes of the three tests.
enum class Depth_Mode : int32_t { less = 1, less_equal = 2, greater = 5 };

// The test a new renderer runs until the host sets one.
inline constexpr Depth_Mode kDefaultDepthMode = Depth_Mode::less_equal;

// The renderer's depth test mode value: 1 less, 5 greater, any other
// less-or-equal.
constexpr Depth_Mode depth_mode_of(int32_t value) {
    return value == 1 ? Depth_Mode::less : value == 5 ? Depth_Mode::greater : Depth_Mode::less_equal;
}
