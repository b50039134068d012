// A color's channels by index, in the order every interpolating walk keeps
// them: red, green, blue, alpha.
#pragma once

#include <cstdint>

#include "quarrowkit.h"

inline uint8_t rgb32_channel(QK_RGB32 c, int i) {
    switch (i) {
    case 0: return c.r;
    case 1: return c.g;
    case 2: return c.b;
    default: return c.a;
    }
}

inline void set_rgb32_channel(QK_RGB32& c, int i, uint8_t value) {
    switch (i) {
    case 0: c.r = value; break;
    case 1: c.g = value; break;
    case 2: c.b = value; break;
    default: c.a = value; break;
    }
}

// The color word (byte 0 blue, 1 green, 2 red, 3 alpha) of interpolated
// 16.16 channel accumulators in the order red, green, blue and, with four
// channels, alpha: each channel is bits 16 to 23 of its accumulator, moved
// into its byte. Without an alpha channel the word is opaque.
template <int Channels>
inline uint32_t shaded_word(const int32_t* c) {
    if constexpr (Channels == 0) {
        return 0;
    } else {
        const uint32_t alpha = Channels == 4 ? (uint32_t(c[3]) << 8) & 0xFF000000u : 0xFF000000u;
        return (uint32_t(c[0]) & 0xFF0000u) | ((uint32_t(c[1]) >> 8) & 0xFF00u) | ((uint32_t(c[2]) >> 16) & 0xFFu) |
               alpha;
    }
}

// The color cube's scale of channel i (red, green, blue).
inline int32_t cube_scale(const QK_Color_Cube& cube, int i) {
    return i == 0 ? cube.red_scale : (i == 1 ? cube.green_scale : cube.blue_scale);
}

// A gouraud channel's level in the cube: the channel byte times the cube's
// scale of that channel, so that 256 is one step of the cube.
inline int32_t cube_channel_level(const QK_Color_Cube& cube, QK_RGB32 c, int i) {
    return int32_t(uint32_t(rgb32_channel(c, i)) * uint32_t(cube_scale(cube, i)));
}
