// A 32-bit window with the linked driver established, a rendition covering
// it, and ways to call the strip records and look at the buffers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/mask_cache.h"
#include "support/driver_fixture.h"
#include "support/picture.h"
#include "triangles/rgb32/strips.h"

namespace strip_test {

using test_picture::describe;
using test_picture::rgba;
using test_picture::same;

#define EXPECT_RGBA(actual, expected) EXPECT_EQ(strip_test::describe(actual), strip_test::describe(expected))

using test_picture::Picture;

// What the buffers hold before a test draws.
constexpr QK_RGB32 kUntouched = {7, 6, 5, 4};
using test_picture::kFarDepth;

struct Window_Setup {
    int32_t width = 8;
    int32_t height = 8;
    int32_t depth_bits = 0;
    bool blending = false;
    QK_Int_Point origin = {0, 0};
    bool use_mask = false;
    bool force_merge = false;
};

class Strip_Window {
public:
    explicit Strip_Window(const Window_Setup& s) : setup(s), w(s.width, s.height) {
        w.options().set_window_origin(s.origin);
        if (s.use_mask) w.window.set_option("Use Mask", true);
        if (s.force_merge) w.window.set_option("Force Merge Control On", true);
        w.establish(1, s.depth_bits, s.blending);
        rendition = qk::make_rendition({s.origin.x, s.origin.x + s.width - 1, s.origin.y, s.origin.y + s.height - 1});
        fill(kUntouched);
        if (s.depth_bits > 0) fill_depth(kFarDepth);
        qk::clear_call_log();
    }

    Raster_Renderer& renderer() const { return w.renderer(); }
    QK_Owner owner() const { return &w.renderer(); }

    // Buffer coordinates: column = x - origin x, row = y - origin y.
    QK_RGB32& pixel(int32_t column, int32_t row) const {
        return reinterpret_cast<QK_RGB32*>(renderer().Color_Buffer->rows_by_buffer_row[row])[column];
    }
    uint16_t& depth(int32_t column, int32_t row) const {
        return reinterpret_cast<uint16_t*>(renderer().Depth_Buffer->rows_by_buffer_row[row])[column];
    }
    void fill(QK_RGB32 c) const {
        for (int32_t y = 0; y < setup.height; ++y)
            for (int32_t x = 0; x < setup.width; ++x) pixel(x, y) = c;
    }
    void fill_depth(uint16_t d) const {
        for (int32_t y = 0; y < setup.height; ++y)
            for (int32_t x = 0; x < setup.width; ++x) depth(x, y) = d;
    }

    // 'X' where the pixel no longer holds `before`, '.' where it does.
    Picture coverage(QK_RGB32 before = kUntouched) const {
        return test_picture::picture_of(setup.width, setup.height,
                                        [&](int32_t x, int32_t y) { return same(pixel(x, y), before) ? '.' : 'X'; });
    }
    // One character per pixel from the legend, '.' for an untouched pixel and
    // '?' for any other color.
    Picture picture(const std::vector<std::pair<char, QK_RGB32>>& legend) const {
        return test_picture::picture_of(setup.width, setup.height, [&](int32_t x, int32_t y) {
            char c = same(pixel(x, y), kUntouched) ? '.' : '?';
            for (const auto& [ch, color] : legend)
                if (same(pixel(x, y), color)) c = ch;
            return c;
        });
    }
    // 'X' where the depth no longer holds `before`.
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
    // A one-color strip.
    void colorized(const std::vector<QK_DCI_Point>& p, QK_RGB32 c) { colorized(int(p.size()), p.data(), &c, true); }

    // The rendition's state, made private to this window's handle.
    Rendition_Clip_State& clip() { return qk::clip_state(rendition); }
    Rendition_Color_State& color() { return qk::color_state(rendition); }
    Rendition_Face_State& face() { return qk::face_state(rendition); }
    Rendition_Mode_State& mode() { return qk::mode_state(rendition); }

    // A complex clip of rectangles (even-odd), as device x and y ranges.
    void clip_to(const std::vector<QK_Int_Rectangle>& rectangles) {
        clip().complex_clip = test_picture::rectangle_contours(rectangles);
    }

    Window_Setup setup;
    Driver_Window w;
    QK_Rendition rendition;
};

using test_picture::to_float;

}  // namespace strip_test
