// A window with the linked driver established for one polyline
// configuration, the DCI polyline records, and
// a small reference model of the line rule that the tests compute expected
// pictures from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/mask_cache.h"
#include "support/record_window.h"

namespace line_test {

using test_picture::rgba;
inline uint32_t word(QK_RGB32 c) { return rgb32_word(c); }

constexpr QK_RGB32 kUntouched = test_picture::kUntouchedRgb32;
constexpr uint8_t kUntouchedIndex = 3;
using test_picture::kFarDepth;

struct Line_Setup {
    int32_t color_system = 1;  // 1: 32-bit; 0 (or any other): 8-bit
    int32_t depth_bits = 0;
    int32_t width = 48;
    int32_t height = 40;
    QK_Int_Point origin = {0, 0};
    bool use_mask = false;
    bool force_merge = false;
};

class Line_Window : public test_support::Record_Window {
public:
    explicit Line_Window(const Line_Setup& s) : Record_Window(s.width, s.height), setup(s) {
        w.options().set_window_origin(s.origin);
        if (s.use_mask) w.window.set_option("Use Mask", true);
        if (s.force_merge) w.window.set_option("Force Merge Control On", true);
        w.establish(s.color_system, s.depth_bits);
        rendition = qk::make_rendition({s.origin.x, s.origin.x + s.width - 1, s.origin.y, s.origin.y + s.height - 1});
        clear();
        qk::clear_call_log();
    }

    bool rgb32() const { return setup.color_system == 1; }
    // Buffer coordinates: column = x - origin x, row = y - origin y.
    QK_RGB32& pixel32(int32_t column, int32_t row) const { return ::pixel32(w, column, row); }
    uint8_t& pixel8(int32_t column, int32_t row) const { return ::pixel8(w, column, row); }
    uint16_t& depth(int32_t column, int32_t row) const { return depth_at(w, column, row); }
    // The pixel as one number: the color word, or the palette index.
    uint32_t value(int32_t column, int32_t row) const {
        return rgb32() ? word(pixel32(column, row)) : pixel8(column, row);
    }
    void set_value(int32_t column, int32_t row, uint32_t v) const {
        if (rgb32()) pixel32(column, row) = rgb32_from_word(v);
        else pixel8(column, row) = uint8_t(v);
    }
    uint32_t untouched() const { return rgb32() ? word(kUntouched) : kUntouchedIndex; }

    void clear() const {
        for (int32_t y = 0; y < setup.height; ++y)
            for (int32_t x = 0; x < setup.width; ++x) {
                set_value(x, y, untouched());
                if (setup.depth_bits > 0) depth(x, y) = kFarDepth;
            }
    }

    // A device point at buffer column and row.
    QK_DCI_Point at(int32_t column, int32_t row, int32_t z = 0) const {
        return {column + setup.origin.x, row + setup.origin.y, z};
    }

    void polyline(const std::vector<QK_DCI_Point>& p) const { call<A_DCI_POLYLINE>(int(p.size()), p.data()); }
    void colorized(const std::vector<QK_DCI_Point>& p, const std::vector<QK_RGB32>& c, bool single) const {
        call<A_DCI_COLORIZED_POLYLINE>(int(p.size()), p.data(), c.data(), single);
    }
    void gouraud(const std::vector<QK_DCI_Point>& p, const std::vector<QK_RGB32>& c) const {
        call<A_DCI_GOURAUD_POLYLINE>(int(p.size()), p.data(), c.data());
    }

    // The current mask's bit at a buffer pixel (set: not drawn).
    bool masked(int32_t column, int32_t row) const {
        const Frame_Buffer_Mask* m = renderer().mask_cache->head;
        return (m->mask_image->rows_by_buffer_row[row][column >> 3] & (0x80u >> (column & 7))) != 0;
    }

    // The buffer pixels that no longer hold what clear() put there.
    std::vector<std::pair<int32_t, int32_t>> changed() const {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t y = 0; y < setup.height; ++y)
            for (int32_t x = 0; x < setup.width; ++x)
                if (value(x, y) != untouched()) out.push_back({x, y});
        return out;
    }

    Line_Setup setup;
};

// --- the reference model -------------------------------------------------------------

inline int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
inline int64_t trunc_div(int64_t a, int64_t b) { return a / b; }
inline int32_t sign(int32_t v) { return v < 0 ? -1 : 1; }
inline int32_t absolute(int32_t v) { return v < 0 ? -v : v; }

// One pixel a segment lights: where, its index k along the segment (the
// count of quantity steps before it), and the column the masked walks take
// its dither threshold from.
struct Lit {
    int32_t column, row, k, phase;
};

// The line rule, computed in 64 bits with explicit floors from the rule's
// formulas: start pixel lit, end pixel not.
inline std::vector<Lit> rule_pixels(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    std::vector<Lit> out;
    const int32_t dx = x1 - x0, dy = y1 - y0, sx = sign(dx), sy = sign(dy);
    const int32_t adx = absolute(dx), ady = absolute(dy);
    if (dx == 0 && dy == 0) return out;
    if (dy == 0) {
        for (int32_t k = 0; k < adx; ++k) out.push_back({x0 + k * sx, y0, k, x0});
        return out;
    }
    if (dx == 0 || adx == ady) {
        for (int32_t k = 0; k < ady; ++k) {
            const int32_t x = dx == 0 ? x0 : x0 + k * sx;
            out.push_back({x, y0 + k * sy, k, x});
        }
        return out;
    }
    const int64_t s = trunc_div(int64_t(dx) * 65536, ady);
    if (ady > adx) {
        int64_t acc = int64_t(x0) * 65536 + 0x8000;
        // Down and left: the remainder the truncated slope dropped.
        if (dy < 0 && dx < 0) acc -= (int64_t(adx) * 65536) % ady;
        for (int32_t k = 0; k < ady; ++k) {
            const int32_t x = int32_t(floor_div(acc + k * s, 65536));
            out.push_back({x, y0 + k * sy, k, x});
        }
        return out;
    }
    int64_t acc = int64_t(x0) * 65536;
    if (dy > 0 && dx > 0) acc += 0xFFFF + floor_div(s, 2);
    else if (dy > 0) acc += floor_div(s + 1, 2);
    else if (dx > 0) acc += 0x10000 + floor_div(s, 2);
    else acc += -1 + floor_div(s + 1, 2);
    int32_t x = x0, k = 0;
    for (int32_t j = 0; j < ady; ++j) {
        const int32_t next = int32_t(floor_div(acc + j * s, 65536));
        for (int32_t c = x; c != next; c += sx) out.push_back({c, y0 + j * sy, k++, next});
        x = next;
    }
    for (int32_t c = x; c != x1; c += sx) out.push_back({c, y1, k++, x});
    return out;
}

// A small deterministic generator of polylines that exercise every segment
// kind, zero-length segments and runs longer than 16.
class Polyline_Source {
public:
    explicit Polyline_Source(uint32_t seed) : state_(seed) {}
    uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    int32_t below(int32_t n) { return int32_t(next() % uint32_t(n)); }

    // Buffer columns and rows inside width x height.
    std::vector<std::pair<int32_t, int32_t>> polyline(int32_t count, int32_t width, int32_t height) {
        std::vector<std::pair<int32_t, int32_t>> p;
        p.push_back({below(width), below(height)});
        while (int32_t(p.size()) < count) {
            auto [x, y] = p.back();
            int32_t nx = below(width), ny = below(height);
            switch (below(6)) {
            case 0: ny = y; break;                   // horizontal
            case 1: nx = x; break;                   // vertical
            case 2: {                                // diagonal, as far as it fits
                const int32_t d = below(12) + 1;
                const int32_t ex = x + (below(2) ? d : -d), ey = y + (below(2) ? d : -d);
                if (ex >= 0 && ex < width && ey >= 0 && ey < height) nx = ex, ny = ey;
                break;
            }
            case 3: if (below(3) == 0) nx = x, ny = y; break;  // sometimes no length at all
            default: break;
            }
            p.push_back({nx, ny});
        }
        return p;
    }

private:
    uint32_t state_;
};

}  // namespace line_test

namespace line_test {

// --- the color cube, modelled from its description ---------------------------------------

inline uint16_t threshold(int32_t row, int32_t phase) { return SHARED.dither_matrix[(row & 7) * 8 + (phase & 7)]; }
inline int32_t address_phase(const void* pixel) { return int32_t(reinterpret_cast<uintptr_t>(pixel) & 7); }

inline uint8_t cube_levels(const QK_Color_Cube& c, int32_t lr, int32_t lg, int32_t lb) {
    return uint8_t(c.base + lr * c.red_multiplier + lg * c.green_multiplier + lb);
}

// The four-candidate dither in closed form: a channel goes one level up
// exactly when the threshold reaches 0xFFFF minus its fraction.
inline uint8_t candidate_index(const QK_Color_Cube& c, QK_RGB32 color, uint16_t t) {
    const int32_t q[3] = {color.r * c.red_scale * 256, color.g * c.green_scale * 256, color.b * c.blue_scale * 256};
    const int32_t m[3] = {c.red_multiplier, c.green_multiplier, c.blue_multiplier};
    int32_t index = cube_levels(c, q[0] >> 16, q[1] >> 16, q[2] >> 16);
    for (int i = 0; i < 3; ++i)
        if (t >= 0xFFFF - (q[i] & 0xFFFF)) index += m[i];
    return uint8_t(index);
}

// A gouraud channel after k of n steps from byte a to byte b, in cube
// coordinates times 256 (8.24).
inline int64_t gouraud_accumulator(int32_t a, int32_t b, int32_t scale, int32_t n, int32_t k) {
    const int64_t start = int64_t(a) * scale * 65536 + 0x8000;
    if (n == 0) return start;
    return start + k * trunc_div(int64_t(b - a) * scale * 65536, n);
}

// The per-channel dither of three such accumulators.
inline uint8_t gouraud_index(const QK_Color_Cube& c, QK_RGB32 a, QK_RGB32 b, int32_t n, int32_t k, uint16_t t) {
    auto level = [&](int32_t from, int32_t to, int32_t scale) {
        return int32_t(((uint64_t(uint32_t(gouraud_accumulator(from, to, scale, n, k))) >> 8) + t) >> 16);
    };
    return cube_levels(c, level(a.r, b.r, c.red_scale), level(a.g, b.g, c.green_scale),
                       level(a.b, b.b, c.blue_scale));
}

}  // namespace line_test
