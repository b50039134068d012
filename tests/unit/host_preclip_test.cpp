// The host's double-precision pre-clip at magnitudes up to the largest
// double: a triangle or segment reaching that far beyond the box is cut where
// its exact edges meet the box, and what the double-precision records then
// draw in a window is what the exact shape covers.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "front_fixture.h"

namespace {

using namespace front_test;

constexpr int32_t kBox = 1 << 30;
constexpr QK_Int_Rectangle kPreclipBox = {-kBox, kBox, -kBox, kBox};

// From 1e10 to the largest double; a unit in the last place passes the
// box's 2^31 between 1e25 and 1e26.
const double kMagnitudes[] = {1e10, 1e15, 1e20, 1e25, 1e26, 1e30, 1e50, 1e100, 1e200, 1e300, DBL_MAX};

std::string name(double m) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", m);
    return text;
}

using Point_Set = std::set<std::pair<int32_t, int32_t>>;

// The points of the pre-clipped strip, and the red byte the first vertex's
// color (0, 200 and 100) gives each.
Point_Set preclipped_triangle(const QK_Point_D (&triangle)[3], int& n, bool& visible,
                              std::map<std::pair<int32_t, int32_t>, int>* reds = nullptr) {
    const QK_RGB32 colors[3] = {rgba(0, 0, 0), rgba(200, 0, 0), rgba(100, 0, 0)};
    QK_DCI_Point out[8];
    QK_RGB32 out_colors[8];
    n = 0;
    visible = QN_Preclip_2D_Triangle(nullptr, nullptr, kPreclipBox, triangle, n, out, colors, out_colors, nullptr, 0,
                                     nullptr, nullptr, nullptr, nullptr, nullptr);
    Point_Set points;
    for (int k = 0; visible && k < n && k < 8; ++k) {
        EXPECT_EQ(out[k].z, 5);
        points.insert({out[k].x, out[k].y});
        if (reds) (*reds)[{out[k].x, out[k].y}] = out_colors[k].r;
    }
    return points;
}

TEST(HostPreclip, AHugeTriangleIsCutAtTheBoxWhereItsExactEdgesMeetIt) {
    for (const double m : kMagnitudes) {
        SCOPED_TRACE(name(m));
        int n = 0;
        bool visible = false;
        // Inside x + y >= 0: the box's half above its falling diagonal, whose
        // ends the edge (-m, m) - (m, -m) meets exactly at two corners. The
        // first corner lies 1/2 - 2^29 / m of the way along that edge, also
        // at the largest double, where the edge's span 2m is beyond a double.
        const QK_Point_D half[3] = {{-m, m, 5}, {m, -m, 5}, {m, m, 5}};
        std::map<std::pair<int32_t, int32_t>, int> reds;
        Point_Set points = preclipped_triangle(half, n, visible, &reds);
        ASSERT_TRUE(visible);
        EXPECT_EQ(n, 3);
        EXPECT_EQ(points, (Point_Set{{-kBox, kBox}, {kBox, -kBox}, {kBox, kBox}}));
        EXPECT_EQ((reds[{-kBox, kBox}]), int(std::floor(200 * (0.5 - 536870912.0 / m) + 0.5)));
        // Inside y >= 2x: the edge (-m/2, -m) - (m/2, m) meets y = -2^30 at
        // x = -2^29 and y = 2^30 at x = 2^29.
        const QK_Point_D steep[3] = {{-m / 2, -m, 5}, {m / 2, m, 5}, {-m / 2, m, 5}};
        points = preclipped_triangle(steep, n, visible);
        ASSERT_TRUE(visible);
        EXPECT_EQ(n, 4);
        EXPECT_EQ(points, (Point_Set{{-kBox, -kBox}, {-kBox / 2, -kBox}, {kBox / 2, kBox}, {-kBox, kBox}}));
        // The next double towards 0 from -m moves the edge off the corner: at
        // the box x + y is about half that step, 2^46 at 1e30, and the box
        // lies wholly outside once that passes the corner's 2^31.
        const double step = std::nextafter(-m, 0.0) + m;
        if (step / 2 > 4.0 * kBox) {
            const QK_Point_D missing[3] = {{-m, m, 5}, {m, std::nextafter(-m, 0.0), 5}, {m, m, 5}};
            preclipped_triangle(missing, n, visible);
            EXPECT_FALSE(visible);
        }
    }
}

TEST(HostPreclip, AHugeSegmentIsCutAtTheBoxWhereItMeetsIt) {
    for (const double m : kMagnitudes) {
        SCOPED_TRACE(name(m));
        QK_DCI_Point out[2];
        QK_RGB32 out_colors[2];
        const QK_RGB32 colors[2] = {rgba(0, 0, 0, 0), rgba(200, 100, 0, 255)};
        const int16_t codes[2] = {1 | 8, 2 | 4};
        // Falling diagonal, corner to corner; the cut ends lie 1/2 - 2^29 / m
        // and 1/2 + 2^29 / m of the way along.
        const QK_Point_D across[2] = {{-m, m, 0}, {m, -m, 100}};
        ASSERT_TRUE(QN_Preclip_Ends(codes, kPreclipBox, across, out, colors, out_colors));
        EXPECT_TRUE(out[0].x == -kBox && out[0].y == kBox) << out[0].x << ", " << out[0].y;
        EXPECT_TRUE(out[1].x == kBox && out[1].y == -kBox) << out[1].x << ", " << out[1].y;
        const double t0 = 0.5 - 536870912.0 / m, t1 = 0.5 + 536870912.0 / m;
        EXPECT_EQ(out[0].z, int32_t(std::floor(100 * t0 + 0.5)));
        EXPECT_EQ(out[1].z, int32_t(std::floor(100 * t1 + 0.5)));
        EXPECT_EQ(out_colors[0].r, int(std::floor(200 * t0 + 0.5)));
        EXPECT_EQ(out_colors[1].g, int(std::floor(100 * t1 + 0.5)));
        // In from the left end, out at the right one.
        const QK_Point_D in[2] = {{-m, m, 0}, {0, 0, 0}};
        QN_Preclip_Head(1 | 8, kPreclipBox, in, &out[0], nullptr, nullptr);
        EXPECT_TRUE(out[0].x == -kBox && out[0].y == kBox) << out[0].x << ", " << out[0].y;
        const QK_Point_D leave[2] = {{0, 0, 0}, {m / 2, m, 0}};
        QN_Preclip_Tail(8, kPreclipBox, leave, &out[0], nullptr, nullptr);
        EXPECT_TRUE(out[0].x == kBox / 2 && out[0].y == kBox) << out[0].x << ", " << out[0].y;
        // Level, far beyond both sides.
        const QK_Point_D level[2] = {{-m, 20, 0}, {m, 20, 0}};
        const int16_t level_codes[2] = {1, 2};
        ASSERT_TRUE(QN_Preclip_Ends(level_codes, kPreclipBox, level, out, nullptr, nullptr));
        EXPECT_TRUE(out[0].x == -kBox && out[0].y == 20) << out[0].x << ", " << out[0].y;
        EXPECT_TRUE(out[1].x == kBox && out[1].y == 20) << out[1].x << ", " << out[1].y;
        // Moved off the corners by the next double (see the triangle test):
        // the line x + y = half the step (to within 1e-6 across the box)
        // meets the top side at x = half - 2^30 and the right one at
        // y = half - 2^30 while half stays below the corner's 2^31 (up to
        // 1e25), and misses the box once it passes it.
        const double half = (std::nextafter(-m, 0.0) + m) / 2;
        const QK_Point_D off[2] = {{-m, m, 0}, {m, std::nextafter(-m, 0.0), 0}};
        if (half > 4.0 * kBox) {
            EXPECT_FALSE(QN_Preclip_Ends(codes, kPreclipBox, off, out, nullptr, nullptr));
        } else {
            ASSERT_LE(half, 1.0 * kBox);
            const int32_t shift = int32_t(std::floor(half + 0.5));
            ASSERT_TRUE(QN_Preclip_Ends(codes, kPreclipBox, off, out, nullptr, nullptr));
            EXPECT_TRUE(out[0].x == shift - kBox && out[0].y == kBox) << out[0].x << ", " << out[0].y;
            EXPECT_TRUE(out[1].x == kBox && out[1].y == shift - kBox) << out[1].x << ", " << out[1].y;
        }
    }
}

// --- what the double-precision records draw ---------------------------------------------------

constexpr int32_t kSize = 64;

// One side of an edge near the window: inside where nx x + ny y >= c. For
// an edge between two huge vertices through the origin this is its exact
// line; for one from a small vertex to a huge one, the line through the
// small vertex in the huge one's direction, which the edge stays within
// 1e-6 of across the window at every magnitude tested.
struct Half_Plane {
    int nx, ny, c;
};

// Every pixel whose center lies at least a pixel inside each half-plane
// 'X', at least a pixel outside one '.', '?' in between (where rounding the
// cut points and the rasterizer's rule for edges decide).
Picture expected_area(const std::vector<Half_Plane>& sides) {
    return test_picture::picture_of(kSize, kSize, [&](int32_t x, int32_t y) {
        double margin = 1e300;
        for (const Half_Plane& h : sides)
            margin = std::fmin(margin, (h.nx * x + h.ny * y - h.c) / std::hypot(h.nx, h.ny));
        return margin >= 1 ? 'X' : margin <= -1 ? '.' : '?';
    });
}

// The expected picture with '!' where the drawn one disagrees with it, or
// empty when they agree.
std::string disagreement(const Picture& drawn, const Picture& expected) {
    std::string out;
    bool any = false;
    for (std::size_t row = 0; row < expected.size(); ++row) {
        for (std::size_t k = 0; k < expected[row].size(); ++k) {
            const bool wrong = expected[row][k] != '?' && expected[row][k] != drawn[row][k];
            any = any || wrong;
            out += wrong ? '!' : expected[row][k];
        }
        out += '\n';
    }
    return any ? out : std::string();
}

struct Triangle_Case {
    const char* what;
    std::array<QK_Point_D, 3> (*points)(double m);
    std::vector<Half_Plane> area;
};

TEST(HostPreclip, HugeDoublePrecisionTrianglesCoverWhatTheirExactShapeCovers) {
    const Triangle_Case cases[] = {
        {"above the falling diagonal: the whole window",
         [](double m) { return std::array<QK_Point_D, 3>{{{-m, m, 0}, {m, -m, 0}, {m, m, 0}}}; }, {{1, 1, 0}}},
        {"below the falling diagonal: nothing",
         [](double m) { return std::array<QK_Point_D, 3>{{{-m, m, 0}, {-m, -m, 0}, {m, -m, 0}}}; }, {{-1, -1, 0}}},
        {"above the rising diagonal",
         [](double m) { return std::array<QK_Point_D, 3>{{{-m, -m, 0}, {m, m, 0}, {-m, m, 0}}}; }, {{-1, 1, 0}}},
        {"left of y = 2x",
         [](double m) { return std::array<QK_Point_D, 3>{{{-m / 2, -m, 0}, {m / 2, m, 0}, {-m / 2, m, 0}}}; },
         {{-2, 1, 0}}},
        {"a wedge from (32, 10) up to both huge corners",
         [](double m) { return std::array<QK_Point_D, 3>{{{32, 10, 0}, {m, m, 0}, {-m, m, 0}}}; },
         {{1, 1, 42}, {-1, 1, -22}}},
        {"a wedge from (-m, -m) to (20, 50) and (50, 20)",
         [](double m) { return std::array<QK_Point_D, 3>{{{-m, -m, 0}, {20, 50, 0}, {50, 20, 0}}}; },
         // the edges' lines through the small vertices towards (-1, -1),
         // and the edge between them
         {{1, -1, -30}, {-1, 1, -30}, {-1, -1, -70}}},
    };
    for (const Triangle_Case& c : cases) {
        const Picture expected = expected_area(c.area);
        for (const double m : kMagnitudes) {
            SCOPED_TRACE(testing::Message() << c.what << ", magnitude " << name(m));
            Front_Window w({.width = kSize, .height = kSize, .tiling = true});
            w.flat(3, c.points(m).data());
            EXPECT_EQ(disagreement(w.coverage(), expected), "");
        }
    }
}

// A segment and the piece of it inside the box, worked out by hand: its
// ends rounded to integer points.
struct Line_Case {
    const char* what;
    std::array<QK_Point_D, 2> (*points)(double m);
    std::array<QK_DCI_Point, 2> (*piece)(double m);
};

std::array<QK_DCI_Point, 2> piece(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return {{{x0, y0, 0}, {x1, y1, 0}}};
}

TEST(HostPreclip, HugeDoublePrecisionSegmentsDrawTheirPieceInsideTheBox) {
    const Line_Case cases[] = {
        {"the rising diagonal, in from far below",
         [](double m) { return std::array<QK_Point_D, 2>{{{-m, -m, 0}, {100, 100, 0}}}; },
         [](double) { return piece(-kBox, -kBox, 100, 100); }},
        {"the rising diagonal, out to far above",
         [](double m) { return std::array<QK_Point_D, 2>{{{-10, -10, 0}, {m, m, 0}}}; },
         [](double) { return piece(-10, -10, kBox, kBox); }},
        {"the rising diagonal, far beyond both ends",
         [](double m) { return std::array<QK_Point_D, 2>{{{-m, -m, 0}, {m, m, 0}}}; },
         [](double) { return piece(-kBox, -kBox, kBox, kBox); }},
        {"y = 2x, far beyond both ends",
         [](double m) { return std::array<QK_Point_D, 2>{{{-m / 2, -m, 0}, {m / 2, m, 0}}}; },
         [](double) { return piece(-kBox / 2, -kBox, kBox / 2, kBox); }},
        // In through the top side at x = 63 - 2^30 - 63 (2^30 + 7) / (m + 7):
        // 6.76 short of the line x + y = 63 at 1e10, within 1e-4 from 1e15.
        {"from (-m, m) to (70, -7)", [](double m) { return std::array<QK_Point_D, 2>{{{-m, m, 0}, {70, -7, 0}}}; },
         [](double m) {
             const double short_by = 63.0 * (kBox + 7.0) / (m + 7.0);
             return piece(-kBox + int32_t(std::floor(63.0 - short_by + 0.5)), kBox, 70, -7);
         }},
        {"level through row 20", [](double m) { return std::array<QK_Point_D, 2>{{{-m, 20, 0}, {m, 20, 0}}}; },
         [](double) { return piece(-kBox, 20, kBox, 20); }},
        {"upright through column 5", [](double m) { return std::array<QK_Point_D, 2>{{{5, m, 0}, {5, -m, 0}}}; },
         [](double) { return piece(5, kBox, 5, -kBox); }},
    };
    for (const Line_Case& c : cases) {
        for (const double m : kMagnitudes) {
            SCOPED_TRACE(testing::Message() << c.what << ", magnitude " << name(m));
            Front_Window huge({.width = kSize, .height = kSize, .tiling = true});
            huge.call<A_3D_POLYLINE>(2, c.points(m).data());
            Front_Window cut({.width = kSize, .height = kSize, .tiling = true});
            cut.call<A_2DI_POLYLINE>(2, c.piece(m).data());
            EXPECT_EQ(huge.coverage(), cut.coverage());
            EXPECT_FALSE(huge.coverage() == Front_Window({.width = kSize, .height = kSize}).coverage());
        }
    }
}

}  // namespace
