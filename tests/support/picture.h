// What the triangle fixtures share: pictures of a buffer as rows of
// characters, the 32-bit colors written red first, and the small helpers
// every window of them offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "facade.h"
#include "quarrowkit.h"

namespace test_picture {

// Rows of a picture, the highest buffer row first (as on the screen).
using Picture = std::vector<std::string>;

// What the depth buffer and a 32-bit color buffer hold before a test draws.
constexpr uint16_t kFarDepth = 0xFFFF;
constexpr QK_RGB32 kUntouchedRgb32 = {7, 6, 5, 4};

// Red, green, blue, alpha: easier to read than the buffer's byte order.
constexpr QK_RGB32 rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return QK_RGB32{b, g, r, a}; }

inline bool same(QK_RGB32 a, QK_RGB32 b) { return rgb32_word(a) == rgb32_word(b); }

inline std::string describe(QK_RGB32 c) {
    return "rgba(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// Two colors compared as what they read.
#define EXPECT_RGBA(actual, expected) EXPECT_EQ(test_picture::describe(actual), test_picture::describe(expected))

// One character per pixel, `at(column, row)` in buffer coordinates, the
// highest row first.
template <class At>
inline Picture picture_of(int32_t width, int32_t height, At&& at) {
    Picture p;
    for (int32_t y = height - 1; y >= 0; --y) {
        std::string row;
        for (int32_t x = 0; x < width; ++x) row += at(x, y);
        p.push_back(row);
    }
    return p;
}

// A complex clip of rectangles (even-odd), as device x and y ranges.
inline QK_Contour_Set rectangle_contours(const std::vector<QK_Int_Rectangle>& rectangles) {
    std::vector<std::vector<QK_Point>> contours;
    for (const QK_Int_Rectangle& r : rectangles) {
        const float x0 = float(r.xmin), x1 = float(r.xmax), y0 = float(r.ymin), y1 = float(r.ymax);
        contours.push_back({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
    }
    return qk::make_contour_set(contours);
}

inline std::vector<QK_Point> to_float(const std::vector<QK_DCI_Point>& p) {
    std::vector<QK_Point> out;
    for (const QK_DCI_Point& q : p) out.push_back({float(q.x), float(q.y), float(q.z)});
    return out;
}

}  // namespace test_picture
