// Conversions of float and double coordinates to integer device points.
//
// Every conversion is defined for every input: NaN and values whose
// truncation does not fit in 32 bits give INT32_MIN, the value the x86
// truncating conversions produce, so a wild coordinate becomes a far-away
// point instead of undefined behaviour.
#pragma once

#include <cstdint>
#include <cstring>

#include "quarrowkit.h"

// trunc(v) as a signed 32-bit integer, or INT32_MIN when it doesn't fit.
inline int32_t truncate_float_to_int32(float v) {
    // Both bounds are exact in single precision; NaN fails both tests.
    if (v >= -2147483648.0f && v < 2147483648.0f) return int32_t(v);
    return INT32_MIN;
}

inline int32_t truncate_double_to_int32(double v) {
    if (v > -2147483649.0 && v < 2147483648.0) return int32_t(v);
    return INT32_MIN;
}

// The bias for negative floats is just below one half, so that -0.5 rounds
// to 0 like +0.5 rounds away from it (bit pattern 0x3EFFFFDE).
inline float negative_rounding_bias_f() {
    const uint32_t bits = 0x3EFFFFDEu;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
inline constexpr double kNegativeRoundingBiasD = 0.49999999999;

// Single-precision rounding of one coordinate.
inline int32_t round_float_coordinate(float c) {
    if (c >= 0.0f) return truncate_float_to_int32(c + 0.5f);
    return truncate_float_to_int32(c - negative_rounding_bias_f());
}

// Double-precision rounding of one coordinate.
inline int32_t round_double_coordinate(double c) {
    if (c >= 0.0) return truncate_double_to_int32(c + 0.5);
    return truncate_double_to_int32(c - kNegativeRoundingBiasD);
}

// count points; nothing when count < 1.
void round_points_to_dci(const QK_Point* points, int count, QK_DCI_Point* out);

// As above in double precision, with the origin subtracted from x and y
// (not from z).
void round_points_d_to_dci(const QK_Point_D* points, int count, QK_DCI_Point* out, int origin_x, int origin_y);
