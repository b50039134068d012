// A 32-bit window with the linked driver established, a rendition, the 2D,
// 2DI and double-precision strip records called as the host calls them, and
// a small reference rasterizer of a single triangle clamped to the clip
// rectangle: each edge and span value written in closed form (start plus
// rows times step, with plain division) rather than walked.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/mask_cache.h"
#include "support/record_window.h"

namespace front_test {

using test_picture::describe;
using test_picture::rgba;
using test_picture::same;

using test_picture::Picture;

// What the buffers hold before a test draws.
constexpr QK_RGB32 kUntouched = test_picture::kUntouchedRgb32;
using test_picture::kFarDepth;

struct Setup {
    int32_t width = 16;
    int32_t height = 12;
    int32_t depth_bits = 0;
    bool blending = false;
    QK_Int_Point origin = {0, 0};
    bool use_mask = false;
    bool force_merge = false;
    bool tiling = false;
};

class Front_Window : public test_support::Buffer_Window<QK_RGB32, test_support::Strip_Records> {
public:
    explicit Front_Window(const Setup& s) : Buffer_Window(s.width, s.height, kUntouched), setup(s) {
        open({1, s.depth_bits, s.blending, s.origin, s.use_mask, s.force_merge, s.tiling});
    }

    // The window in device coordinates.
    QK_Int_Rectangle window_rectangle() const {
        return {setup.origin.x, setup.origin.x + setup.width - 1, setup.origin.y, setup.origin.y + setup.height - 1};
    }

    std::vector<QK_RGB32> pixels() const {
        std::vector<QK_RGB32> out;
        for (int32_t y = 0; y < setup.height; ++y)
            for (int32_t x = 0; x < setup.width; ++x) out.push_back(pixel(x, y));
        return out;
    }

    Setup setup;
};

using test_picture::to_float;

inline std::vector<QK_Point_D> to_double(const std::vector<QK_DCI_Point>& p) {
    std::vector<QK_Point_D> out;
    for (const QK_DCI_Point& q : p) out.push_back({double(q.x), double(q.y), double(q.z)});
    return out;
}

// --- the reference triangle ------------------------------------------------------------

struct Ref_Vertex {
    int32_t x, y, z;
    QK_RGB32 color;
};

// What one pixel of the reference becomes: its color (the interpolated one,
// or the one color) and depth.
struct Ref_Pixel {
    QK_RGB32 color;
    uint16_t depth;
};
using Ref_Picture = std::map<std::pair<int32_t, int32_t>, Ref_Pixel>;  // (column, row)

// A 16.16 or 17.15 quantity from a to b over n rows, k rows in: plain
// division for every n, closed form for the k-th value.
inline int64_t ref_step(int64_t d, int64_t n, int bits) { return n == 0 ? d : (d * (int64_t(1) << bits)) / n; }
inline int32_t ref_value(int64_t a, int64_t b, int64_t n, int64_t k, int bits) {
    const int64_t start = a * (int64_t(1) << bits) + (int64_t(1) << (bits - 1));
    return int32_t(uint32_t(uint64_t(start + k * ref_step(b - a, n, bits))));
}

inline int ref_channel(QK_RGB32 c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }

struct Ref_Options {
    QK_Int_Rectangle clip;   // device coordinates
    QK_Int_Point origin;     // window origin
    int channels = 3;        // 0: one color (the first vertex's); 3: red, green, blue; 4: with alpha
    int32_t depth_offset = 0;
};

// The pixels of one triangle whose vertices lie in the guard band, with the
// rows and spans of the clip rectangle.
inline Ref_Picture reference_triangle(const Ref_Vertex (&in)[3], const Ref_Options& o) {
    Ref_Vertex v[3] = {in[0], in[1], in[2]};
    for (Ref_Vertex& q : v) q.z += o.depth_offset;
    std::stable_sort(v, v + 3, [](const Ref_Vertex& a, const Ref_Vertex& b) { return a.y < b.y; });
    const Ref_Vertex &f = v[0], &m = v[1], &l = v[2];

    struct Edge_At {
        int32_t x;
        int32_t channel[4];
        int32_t z;
        int64_t x_step;
    };
    const auto edge_at = [&](const Ref_Vertex& a, const Ref_Vertex& b, int32_t y) {
        Edge_At e;
        const int64_t n = b.y - a.y, k = y - a.y;
        e.x = ref_value(a.x - o.origin.x, b.x - o.origin.x, n, k, 16);
        e.x_step = ref_step(b.x - a.x, n, 16);
        for (int i = 0; i < 4; ++i) e.channel[i] = ref_value(ref_channel(a.color, i), ref_channel(b.color, i), n, k, 16);
        e.z = ref_value(a.z, b.z, n, k, 15);
        return e;
    };

    Ref_Picture out;
    const int32_t first = std::max(f.y, o.clip.ymin);
    const int32_t end = std::min(l.y, o.clip.ymax + 1);
    const int32_t first2 = std::max(m.y, o.clip.ymin);
    for (int32_t y = first; y < end; ++y) {
        const Edge_At lo = edge_at(f, l, y);
        Edge_At sh;
        bool long_left;
        if (y < m.y) {
            sh = edge_at(f, m, y);
            long_left = sh.x_step > lo.x_step;
        } else {
            sh = edge_at(m, l, y);
            long_left = edge_at(m, l, first2).x >= edge_at(f, l, first2).x;
        }
        const Edge_At& left = long_left ? lo : sh;
        const Edge_At& right = long_left ? sh : lo;
        const int32_t lx = int16_t(uint32_t(left.x) >> 16), rx = int16_t(uint32_t(right.x) >> 16);
        const int32_t from = std::max(lx, o.clip.xmin - o.origin.x), to = std::min(rx, o.clip.xmax - o.origin.x + 1);
        for (int32_t c = from; c < to; ++c) {
            Ref_Pixel p;
            const int64_t k = c - lx, w = rx - lx;
            uint8_t byte[4];
            for (int i = 0; i < 4; ++i) {
                const int64_t il = uint32_t(left.channel[i]) >> 16, ir = uint32_t(right.channel[i]) >> 16;
                byte[i] = uint8_t(uint32_t(ref_value(il, ir, w, k, 16)) >> 16);
            }
            if (o.channels == 0) p.color = f.color;  // the one color: every vertex carries it
            else p.color = QK_RGB32{byte[2], byte[1], byte[0], o.channels == 4 ? byte[3] : uint8_t(255)};
            const int64_t zl = (uint32_t(left.z) >> 15) & 0xFFFF, zr = (uint32_t(right.z) >> 15) & 0xFFFF;
            p.depth = uint16_t(uint32_t(ref_value(zl, zr, w, k, 15)) >> 15);
            out[{c, y - o.origin.y}] = p;
        }
    }
    return out;
}

// Every pixel of the window: the reference's color where it draws, the
// untouched color elsewhere.
inline void expect_reference_picture(const Front_Window& w, const Ref_Picture& ref) {
    for (int32_t row = 0; row < w.setup.height; ++row)
        for (int32_t column = 0; column < w.setup.width; ++column) {
            const auto it = ref.find({column, row});
            const QK_RGB32 expected = it == ref.end() ? kUntouched : it->second.color;
            if (!same(w.pixel(column, row), expected)) {
                ADD_FAILURE() << "column " << column << " row " << row << ": " << describe(w.pixel(column, row))
                              << ", expected " << describe(expected);
                return;
            }
        }
}

inline void expect_reference_depths(const Front_Window& w, const Ref_Picture& ref) {
    for (int32_t row = 0; row < w.setup.height; ++row)
        for (int32_t column = 0; column < w.setup.width; ++column) {
            const auto it = ref.find({column, row});
            const uint16_t expected = it == ref.end() ? kFarDepth : it->second.depth;
            if (w.depth(column, row) != expected) {
                ADD_FAILURE() << "column " << column << " row " << row << ": depth " << w.depth(column, row)
                              << ", expected " << expected;
                return;
            }
        }
}

// A triangle's edges drawn the other way: the polyline through its points and
// the one closing it, through the 2DI polyline record.
inline Picture triangle_edges(const Setup& setup, const QK_DCI_Point* p) {
    Front_Window reference(setup);
    const QK_DCI_Point closing[2] = {p[0], p[2]};
    reference.call<A_2DI_POLYLINE>(3, p);
    reference.call<A_2DI_POLYLINE>(2, closing);
    return reference.coverage();
}

}  // namespace front_test
