// An 8-bit window with the linked driver established over a 6 x 6 x 6 color
// cube from index 16, a rendition covering it, ways to call the strip
// records as the host does, and a small model of the cube and the ordered
// dither to work out expected indices independently of the driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/mask_cache.h"
#include "support/driver_fixture.h"
#include "support/picture.h"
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

class Mapped8_Window {
public:
    explicit Mapped8_Window(const Mapped8_Setup& s) : setup(s), w(s.width, s.height) {
        w.options().set_palette(qk::make_cube_palette({6, 6, 6}, 16));
        w.options().set_window_origin(s.origin);
        if (s.use_mask) w.window.set_option("Use Mask", true);
        if (s.force_merge) w.window.set_option("Force Merge Control On", true);
        w.establish(s.color_system, s.depth_bits, false);
        rendition = qk::make_rendition({s.origin.x, s.origin.x + s.width - 1, s.origin.y, s.origin.y + s.height - 1});
        fill(kUntouched);
        if (s.depth_bits > 0) fill_depth(kFarDepth);
        qk::clear_call_log();
    }

    Raster_Renderer& renderer() const { return w.renderer(); }
    QK_Owner owner() const { return &w.renderer(); }

    // Buffer coordinates: column = x - origin x, row = y - origin y.
    uint8_t& pixel(int32_t column, int32_t row) const {
        return renderer().Color_Buffer->rows_by_buffer_row[row][column];
    }
    uint16_t& depth(int32_t column, int32_t row) const {
        return reinterpret_cast<uint16_t*>(renderer().Depth_Buffer->rows_by_buffer_row[row])[column];
    }
    void fill(uint8_t index) const {
        for (int32_t y = 0; y < setup.height; ++y)
            for (int32_t x = 0; x < setup.width; ++x) pixel(x, y) = index;
    }
    void fill_depth(uint16_t d) const {
        for (int32_t y = 0; y < setup.height; ++y)
            for (int32_t x = 0; x < setup.width; ++x) depth(x, y) = d;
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

    // 'X' where the pixel no longer holds `before`, '.' where it does.
    Picture coverage(uint8_t before = kUntouched) const {
        return test_picture::picture_of(setup.width, setup.height,
                                        [&](int32_t x, int32_t y) { return pixel(x, y) == before ? '.' : 'X'; });
    }
    // One character per pixel from the legend, '.' for an untouched pixel
    // and '?' for any other index.
    Picture picture(const std::vector<std::pair<char, uint8_t>>& legend) const {
        return test_picture::picture_of(setup.width, setup.height, [&](int32_t x, int32_t y) {
            char c = pixel(x, y) == kUntouched ? '.' : '?';
            for (const auto& [ch, index] : legend)
                if (pixel(x, y) == index) c = ch;
            return c;
        });
    }
    Picture depth_coverage(uint16_t before = kFarDepth) const {
        return test_picture::picture_of(setup.width, setup.height,
                                        [&](int32_t x, int32_t y) { return depth(x, y) == before ? '.' : 'X'; });
    }

    // The records, called as the host calls them.
    void flat(int count, const QK_DCI_Point* p) {
        qk_call_action<Polytriangle_2DI_Action>(owner(), A_DCI_POLYTRIANGLE, &rendition, count, p);
    }
    void flat(int count, const QK_Point* p) {
        qk_call_action<Polytriangle_2D_Action>(owner(), A_DC_POLYTRIANGLE, &rendition, count, p);
    }
    void colorized(int count, const QK_DCI_Point* p, const QK_RGB32* c, bool single) {
        qk_call_action<Colorized_2DI_Action>(owner(), A_DCI_COLORIZED_POLYTRIANGLE, &rendition, count, p, c, single);
    }
    void colorized(int count, const QK_Point* p, const QK_RGB32* c, bool single) {
        qk_call_action<Colorized_2D_Action>(owner(), A_DC_COLORIZED_POLYTRIANGLE, &rendition, count, p, c, single);
    }
    void gouraud(int count, const QK_DCI_Point* p, const QK_RGB32* c) {
        qk_call_action<Gouraud_2DI_Action>(owner(), A_DCI_GOURAUD_POLYTRIANGLE, &rendition, count, p, c);
    }
    void gouraud(int count, const QK_Point* p, const QK_RGB32* c) {
        qk_call_action<Gouraud_2D_Action>(owner(), A_DC_GOURAUD_POLYTRIANGLE, &rendition, count, p, c);
    }
    void flat(const std::vector<QK_DCI_Point>& p) { flat(int(p.size()), p.data()); }
    void colorized(const std::vector<QK_DCI_Point>& p, QK_RGB32 c) { colorized(int(p.size()), p.data(), &c, true); }
    void gouraud(const std::vector<QK_DCI_Point>& p, const std::vector<QK_RGB32>& c) {
        gouraud(int(p.size()), p.data(), c.data());
    }

    // The rendition's state, made private to this window's handle.
    Rendition_Clip_State& clip() { return qk::clip_state(rendition); }
    Rendition_Color_State& color() { return qk::color_state(rendition); }
    Rendition_Face_State& face() { return qk::face_state(rendition); }
    Rendition_Mode_State& mode() { return qk::mode_state(rendition); }

    // A complex clip of rectangles (even-odd), as device x and y ranges.
    void clip_to(const std::vector<QK_Int_Rectangle>& rectangles) {
        clip().complex_clip = test_picture::rectangle_contours(rectangles);
    }

    Mapped8_Setup setup;
    Driver_Window w;
    QK_Rendition rendition;
};

using test_picture::to_float;

}  // namespace mapped8_test
