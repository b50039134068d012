// An 8-bit window with the linked driver established over a 6 x 6 x 6 color
// cube from index 16, a rendition covering it, the device strip records, and
// a small model of the cube and the ordered dither to work out expected
// indices independently of the driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/mask_cache.h"
#include "support/record_window.h"
#include "triangles/mapped8/strips.h"

namespace mapped8_test {

using test_picture::Picture;

// What the buffers hold before a test draws: an index outside the cube.
constexpr uint8_t kUntouched = 3;
using test_picture::kFarDepth;

// Red, green, blue: easier to read than the buffer's byte order.
constexpr QK_RGB32 rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return QK_RGB32{b, g, r, a}; }

// --- the cube and the dither, modelled ----------------------------------------------------

// The index of cube levels in the 6 x 6 x 6 cube from 16.
constexpr uint8_t cube_at(int32_t lr, int32_t lg, int32_t lb) { return uint8_t(16 + lr * 36 + lg * 6 + lb); }

inline int32_t address_phase(const void* pixel) { return int32_t(reinterpret_cast<uintptr_t>(pixel) & 7); }
inline uint16_t threshold(int32_t row, int32_t phase) { return SHARED.dither_matrix[(row & 7) * 8 + (phase & 7)]; }

// The cube's scale for 6 levels: five levels over the 255 steps of a byte,
// in 8.8 and floored.
constexpr int32_t kScale = 5;

// One color over many pixels: a channel goes one level up exactly when the
// threshold reaches 0xFFFF minus the fraction of its 16.16 coordinate.
inline uint8_t candidate_index(QK_RGB32 color, uint16_t t) {
    const int64_t q[3] = {int64_t(color.r) * kScale * 256, int64_t(color.g) * kScale * 256,
                          int64_t(color.b) * kScale * 256};
    int32_t level[3];
    for (int i = 0; i < 3; ++i) level[i] = int32_t(q[i] >> 16) + (t >= 0xFFFF - (q[i] & 0xFFFF) ? 1 : 0);
    return cube_at(level[0], level[1], level[2]);
}

// Per-channel dither of three 16.16 cube coordinates.
inline uint8_t coordinates_index(int64_t red, int64_t green, int64_t blue, uint16_t t) {
    auto level = [t](int64_t c) { return int32_t((c + t) >> 16); };
    return cube_at(level(red), level(green), level(blue));
}

// --- the window -----------------------------------------------------------------------------

struct Mapped8_Setup {
    int32_t width = 8;
    int32_t height = 8;
    int32_t depth_bits = 0;
    int32_t color_system = 0;
    QK_Int_Point origin = {0, 0};
    bool use_mask = false;
    bool force_merge = false;
};

class Mapped8_Window : public test_support::Buffer_Window<uint8_t, test_support::Device_Strip_Records> {
public:
    explicit Mapped8_Window(const Mapped8_Setup& s) : Buffer_Window(s.width, s.height, kUntouched), setup(s) {
        w.options().set_palette(qk::make_cube_palette({6, 6, 6}, 16));
        open({s.color_system, s.depth_bits, false, s.origin, s.use_mask, s.force_merge, false});
    }

    // Moves every row of the color image a few bytes on within its pitch, so
    // that a pixel's byte address no longer has its column's low bits.
    void shift_rows(int32_t bytes) const {
        ASSERT_LE(setup.width + bytes, renderer().Color_Buffer->bytes_per_row);
        for (int32_t r = 0; r < setup.height; ++r) renderer().Color_Buffer->rows_by_buffer_row[r] += bytes;
    }
    // The threshold the dither reads for a pixel: its buffer row, its byte
    // address.
    uint16_t threshold_at(int32_t column, int32_t row) const {
        return threshold(row, address_phase(&pixel(column, row)));
    }

    Mapped8_Setup setup;
};

using test_picture::to_float;

// A per-pixel comparison with rule(x, y) that names the first few differing
// pixels.
inline void expect_pixels(const Mapped8_Window& w, const std::function<uint8_t(int32_t, int32_t)>& rule) {
    int wrong = 0;
    for (int32_t y = 0; y < w.setup.height; ++y)
        for (int32_t x = 0; x < w.setup.width; ++x)
            if (w.pixel(x, y) != rule(x, y) && wrong++ < 4)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << int(w.pixel(x, y)) << ", expected "
                              << int(rule(x, y));
    EXPECT_EQ(wrong, 0);
}

}  // namespace mapped8_test
