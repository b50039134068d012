// How far into a buffer the strip and line walks can reach. They hold a
// buffer column in the upper half of a 32-bit 16.16 value (and the lines
// their lengths too), so columns and rows stay below 32768: the points of a
// window-sized buffer always do until a window is wider or taller than that.
// A call with a point beyond is not walked but handed to the host's
// standard action as it came.
#pragma once

#include <cstdint>

inline constexpr int64_t kLargestWalkedCoordinate = 32767;

// A buffer column and row (both already known to be at least 0) that a walk
// can address.
inline bool walk_reaches(int64_t column, int64_t row) {
    return column <= kLargestWalkedCoordinate && row <= kLargestWalkedCoordinate;
}
