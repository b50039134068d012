// Short runs as a jump into one straight sequence of stores: most spans and
// runs of small primitives are a few pixels wide, where a loop's branches
// cost more than the stores.
#pragma once

#include <cstdint>

// put(i) for i = n - 1 down to 0, unrolled, when n is at most Max (16 or
// less); false, with nothing done, for a longer run, which is the caller's
// to draw. A run of no pixels does nothing and counts as done.
template <int32_t Max, class Put>
inline bool unrolled_up_to(int32_t n, Put&& put) {
    static_assert(Max >= 1 && Max <= 16, "the straight sequence holds 16 stores");
    if (n > Max) return false;
    switch (n) {
    case 16: put(15); [[fallthrough]];
    case 15: put(14); [[fallthrough]];
    case 14: put(13); [[fallthrough]];
    case 13: put(12); [[fallthrough]];
    case 12: put(11); [[fallthrough]];
    case 11: put(10); [[fallthrough]];
    case 10: put(9); [[fallthrough]];
    case 9: put(8); [[fallthrough]];
    case 8: put(7); [[fallthrough]];
    case 7: put(6); [[fallthrough]];
    case 6: put(5); [[fallthrough]];
    case 5: put(4); [[fallthrough]];
    case 4: put(3); [[fallthrough]];
    case 3: put(2); [[fallthrough]];
    case 2: put(1); [[fallthrough]];
    case 1: put(0); [[fallthrough]];
    default: return true;
    }
}
