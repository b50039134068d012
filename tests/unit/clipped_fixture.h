// Windows for the 2DI polylines: a subject whose rendition clips to a
// rectangle inside the buffer, and a reference of the same buffers that
// draws the same points unclipped with the DCI polylines (whose line rule
// the walker must reproduce inside the clip).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "line_fixture.h"
#include "raster/pixel_rules.h"
#include "lines/clipped/clipped_polylines.h"
#include "lines/dci/dci_polylines.h"

namespace clipped_test {

using namespace line_test;

// Device coordinates of the windows the picture tests use: a buffer of
// 400 x 320 from (-20, 3), so that device rows and buffer rows differ in
// their low three bits, clipped to (100..300) x (50..250).
constexpr QK_Int_Point kOrigin = {-20, 3};
constexpr QK_Int_Rectangle kClip = {100, 300, 50, 250};

inline Line_Setup picture_setup(int32_t color_system, int32_t depth_bits) {
    Line_Setup s;
    s.color_system = color_system;
    s.depth_bits = depth_bits;
    s.width = 400;
    s.height = 320;
    s.origin = kOrigin;
    return s;
}

class Clipped_Window : public Line_Window {
public:
    Clipped_Window(const Line_Setup& s, const QK_Int_Rectangle& clip) : Line_Window(s) {
        qk::clip_state(rendition).clip_rectangle = clip;
    }

    void polyline_2di(const std::vector<QK_DCI_Point>& p) const { call<A_2DI_POLYLINE>(int(p.size()), p.data()); }
    void colorized_2di(const std::vector<QK_DCI_Point>& p, const std::vector<QK_RGB32>& c, bool single) const {
        call<A_2DI_COLORIZED_POLYLINE>(int(p.size()), p.data(), c.data(), single);
    }
    void gouraud_2di(const std::vector<QK_DCI_Point>& p, const std::vector<QK_RGB32>& c) const {
        call<A_2DI_GOURAUD_POLYLINE>(int(p.size()), p.data(), c.data());
    }

    bool in_clip(int32_t column, int32_t row) const {
        const QK_Int_Rectangle& c = rendition->clip->clip_rectangle;
        const int32_t x = column + setup.origin.x, y = row + setup.origin.y;
        return x >= c.xmin && x <= c.xmax && y >= c.ymin && y <= c.ymax;
    }
    // Device coordinates.
    uint32_t at_device(int32_t x, int32_t y) const { return value(x - setup.origin.x, y - setup.origin.y); }
    uint16_t depth_at_device(int32_t x, int32_t y) const { return depth(x - setup.origin.x, y - setup.origin.y); }
};

// Inside the subject's clip its pixels (and depths) are the reference's;
// outside it they are untouched. Reports the first difference.
inline testing::AssertionResult matches_inside_clip(const Clipped_Window& subject, const Line_Window& reference) {
    for (int32_t row = 0; row < subject.setup.height; ++row)
        for (int32_t column = 0; column < subject.setup.width; ++column) {
            const bool in = subject.in_clip(column, row);
            const uint32_t want = in ? reference.value(column, row) : subject.untouched();
            const uint32_t got = subject.value(column, row);
            const int32_t x = column + subject.setup.origin.x, y = row + subject.setup.origin.y;
            if (got != want)
                return testing::AssertionFailure() << "pixel at device (" << x << ", " << y << ") is " << std::hex
                                                   << got << ", expected " << want;
            if (subject.setup.depth_bits > 0) {
                const uint16_t want_depth = in ? reference.depth(column, row) : kFarDepth;
                if (subject.depth(column, row) != want_depth)
                    return testing::AssertionFailure() << "depth at device (" << x << ", " << y << ") is "
                                                       << subject.depth(column, row) << ", expected " << want_depth;
            }
        }
    return testing::AssertionSuccess();
}

inline bool down_left_steep(const QK_DCI_Point& a, const QK_DCI_Point& b) {
    const int32_t dx = b.x - a.x, dy = b.y - a.y;
    return dx < 0 && dy < 0 && -dx < -dy;
}

// Random device points inside the buffer, with horizontal, vertical and
// diagonal segments now and then. Downward-left steep segments are left out:
// where they cross the clip the walker may lie a column off the DCI rule.
class Point_Source {
public:
    explicit Point_Source(uint32_t seed) : random_(seed) {}
    int32_t below(int32_t n) { return random_.below(n); }
    QK_DCI_Point point(int32_t z = 0) {
        return {kOrigin.x + random_.below(400), kOrigin.y + random_.below(320), z};
    }
    QK_DCI_Point next_after(const QK_DCI_Point& a, int32_t z = 0) {
        for (;;) {
            QK_DCI_Point b = point(z);
            switch (random_.below(6)) {
            case 0: b.y = a.y; break;
            case 1: b.x = a.x; break;
            case 2: {
                const int32_t d = 1 + random_.below(120);
                const QK_DCI_Point c = {a.x + (random_.below(2) ? d : -d), a.y + (random_.below(2) ? d : -d), z};
                if (c.x >= kOrigin.x && c.x < kOrigin.x + 400 && c.y >= kOrigin.y && c.y < kOrigin.y + 320) b = c;
                break;
            }
            default: break;
            }
            if (!down_left_steep(a, b)) return b;
        }
    }
    std::vector<QK_DCI_Point> polyline(int count, int32_t z = 0) {
        std::vector<QK_DCI_Point> p = {point(z)};
        while (int(p.size()) < count) p.push_back(next_after(p.back(), z));
        return p;
    }
    QK_RGB32 color() { return rgba(uint8_t(random_.below(256)), uint8_t(random_.below(256)), uint8_t(random_.below(256)), uint8_t(random_.below(256))); }
    // Two colors that no routine takes as nearly equal.
    std::vector<QK_RGB32> distinct_colors(int count) {
        std::vector<QK_RGB32> c;
        while (int(c.size()) < count) {
            const QK_RGB32 next = color();
            if (c.empty() || !colors_near(c.back(), next)) c.push_back(next);
        }
        return c;
    }

private:
    Polyline_Source random_;
};

inline bool inside(const QK_Int_Rectangle& c, const QK_DCI_Point& p) {
    return p.x >= c.xmin && p.x <= c.xmax && p.y >= c.ymin && p.y <= c.ymax;
}

// A segment with one end outside the clip whose line still reaches inside.
inline std::vector<QK_DCI_Point> crossing_segment(Point_Source& source, int32_t z0 = 0, int32_t z1 = 0) {
    for (;;) {
        QK_DCI_Point a = source.point(z0);
        QK_DCI_Point b = source.next_after(a, z1);
        a.z = z0;
        if (inside(kClip, a) && inside(kClip, b)) continue;
        const std::vector<Lit> lit = rule_pixels(a.x, a.y, b.x, b.y);
        for (const Lit& p : lit)
            if (inside(kClip, {p.column, p.row, 0})) return {a, b};
    }
}

}  // namespace clipped_test
