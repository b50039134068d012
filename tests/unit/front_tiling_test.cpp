// Double-precision strips: what they hand the 2DI records (converted runs,
// pre-clipped pieces, the rendition copy with the clip rectangle moved by
// the window origin, the origin zeroed for the call), what that draws, and
// the host's pre-clip itself.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/establish_table.h"
#include "front_fixture.h"
#include "triangles/front_rgb32/front_strips.h"

namespace {

using namespace front_test;

constexpr QK_RGB32 kRed = rgba(200, 10, 20, 77);
constexpr QK_RGB32 kBlue = rgba(0, 30, 220, 255);
constexpr QK_RGB32 kGreen = rgba(10, 190, 40, 128);

// What a 2DI record received.
struct Forwarded {
    int record;
    std::vector<QK_DCI_Point> points;
    const QK_RGB32* colors;
    std::vector<QK_RGB32> color_values;  // as many as the record's kind reads
    bool single;
    const void* rendition_record;
    QK_Int_Rectangle clip;
    int32_t origin_x, origin_y;  // the renderer's, during the call
};

struct Spy {
    static inline std::vector<Forwarded> calls;
    static inline const Raster_Renderer* renderer = nullptr;

    static Forwarded take(int record, QK_Owner owner, QK_Rendition_Arg r, int n, const QK_DCI_Point* p) {
        EXPECT_EQ(owner, renderer);
        return Forwarded{record, std::vector<QK_DCI_Point>(p, p + n), nullptr, {}, false, r->get(),
                         (*r)->clip->clip_rectangle, renderer->window_origin_x, renderer->window_origin_y};
    }
    static void flat(QK_Owner o, QK_Rendition_Arg r, int n, const QK_DCI_Point* p) { calls.push_back(take(2, o, r, n, p)); }
    static void colorized(QK_Owner o, QK_Rendition_Arg r, int n, const QK_DCI_Point* p, const QK_RGB32* c, bool s) {
        Forwarded f = take(7, o, r, n, p);
        f.colors = c;
        f.color_values.assign(c, c + (s ? 1 : n - 2));
        f.single = s;
        calls.push_back(f);
    }
    static void gouraud(QK_Owner o, QK_Rendition_Arg r, int n, const QK_DCI_Point* p, const QK_RGB32* c) {
        Forwarded f = take(12, o, r, n, p);
        f.colors = c;
        f.color_values.assign(c, c + n);
        calls.push_back(f);
    }
    static void install(Front_Window& w) {
        calls.clear();
        renderer = &w.renderer();
        w.renderer().action_table[A_2DI_POLYTRIANGLE].function = reinterpret_cast<void*>(&flat);
        w.renderer().action_table[A_2DI_COLORIZED_POLYTRIANGLE].function = reinterpret_cast<void*>(&colorized);
        w.renderer().action_table[A_2DI_GOURAUD_POLYTRIANGLE].function = reinterpret_cast<void*>(&gouraud);
    }
};

bool same_rectangle(const QK_Int_Rectangle& a, const QK_Int_Rectangle& b) {
    return a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax;
}

int preclip_calls() {
    int n = 0;
    for (const qk::Logged_Call& c : qk::call_log()) n += c.function == "QN_Preclip_2D_Triangle";
    return n;
}

TEST(FrontTiling, TheDoublePrecisionRecordsAreInstalledWithTilingInEveryConfiguration) {
    for (const int color_system : {0, 1, 2}) {
        for (const int depth : {0, 16}) {
            SCOPED_TRACE(testing::Message() << color_system << " " << depth);
            Driver_Window w;
            w.window.set_option("Enable Tiling", true);
            w.establish(color_system, depth);
            EXPECT_EQ(w.record(A_3D_POLYTRIANGLE).function, reinterpret_cast<void*>(&draw_3d_polytriangle));
            EXPECT_EQ(w.record(A_3D_COLORIZED_POLYTRIANGLE).function,
                      reinterpret_cast<void*>(&draw_3d_colorized_polytriangle));
            EXPECT_EQ(w.record(A_3D_GOURAUD_POLYTRIANGLE).function,
                      reinterpret_cast<void*>(&draw_3d_gouraud_polytriangle));
        }
    }
    Driver_Window plain;
    plain.establish(1, 16);
    EXPECT_NE(plain.record(A_3D_POLYTRIANGLE).function, reinterpret_cast<void*>(&draw_3d_polytriangle));
}

TEST(FrontTiling, AStripInsideTheBoxIsConvertedOnceAndForwardedWithTheMovedClip) {
    Front_Window w({.origin = {5, 7}, .tiling = true});
    Spy::install(w);
    w.clip().clip_rectangle = {8, 12, 9, 30};
    const QK_Point_D p[4] = {{5.5, 7.49, 3.5}, {-0.5, 20.6, -2.5}, {1e6, -1e6, 0.2}, {9.2, 10, 1e4}};
    const QK_RGB32 colors[4] = {kRed, kBlue, kGreen, kRed};
    w.colorized(4, p, colors, false);
    ASSERT_EQ(Spy::calls.size(), 1u);
    const Forwarded& f = Spy::calls[0];
    EXPECT_EQ(f.record, 7);
    // x - 5 and y - 7 after rounding; z rounded as it is.
    const std::vector<QK_DCI_Point> expected = {{1, 0, 4}, {-5, 14, -2}, {999995, -1000007, 0}, {4, 3, 10000}};
    ASSERT_EQ(f.points.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.points[std::size_t(i)].x, expected[std::size_t(i)].x);
        EXPECT_EQ(f.points[std::size_t(i)].y, expected[std::size_t(i)].y);
        EXPECT_EQ(f.points[std::size_t(i)].z, expected[std::size_t(i)].z);
    }
    EXPECT_EQ(f.colors, colors);
    EXPECT_FALSE(f.single);
    EXPECT_EQ(f.origin_x, 0);
    EXPECT_EQ(f.origin_y, 0);
    // {8, 12, 9, 30} minus the origin, each bound clamped into the window.
    EXPECT_TRUE(same_rectangle(f.clip, {3, 7, 2, 11}));
    EXPECT_NE(f.rendition_record, w.rendition.get());
    // The caller's rendition and the renderer are as they were.
    EXPECT_TRUE(same_rectangle(w.rendition->clip->clip_rectangle, {8, 12, 9, 30}));
    EXPECT_EQ(w.renderer().window_origin_x, 5);
    EXPECT_EQ(w.renderer().window_origin_y, 7);
    EXPECT_EQ(preclip_calls(), 0);
}

TEST(FrontTiling, ClipRectanglesAreClampedToTheWindow) {
    struct Case {
        QK_Int_Rectangle clip, forwarded;
    };
    const Case cases[] = {
        {{-100, 100, -100, 100}, {0, 15, 0, 11}},
        {{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}, {0, 15, 0, 11}},
        {{6, 7, 8, 9}, {1, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        Front_Window w({.origin = {5, 7}, .tiling = true});
        Spy::install(w);
        w.clip().clip_rectangle = c.clip;
        const QK_Point_D p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        w.flat(3, p);
        ASSERT_EQ(Spy::calls.size(), 1u);
        EXPECT_TRUE(same_rectangle(Spy::calls[0].clip, c.forwarded));
    }
}

TEST(FrontTiling, CrossingTrianglesArePreclippedAndRunsConverted) {
    // Triangle 0 inside the box, 1 to 3 reach beyond 2^30, 4 inside again.
    const double far = 3e9;
    const QK_Point_D p[7] = {{10, 10, 1}, {20, 10, 2}, {10, 20, 3}, {far, 15, 4},
                             {30, 30, 5}, {40, 20, 6}, {35, 40, 7}};
    const QK_RGB32 colors[7] = {kRed, kBlue, kGreen, kRed, kBlue, kGreen, kRed};
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single);
        Front_Window w({.origin = {4, 6}, .tiling = true});
        Spy::install(w);
        w.colorized(7, p, colors, single);
        ASSERT_EQ(Spy::calls.size(), 5u);
        // The run of triangle 0: three points, its color, the caller's flag.
        EXPECT_EQ(Spy::calls[0].points.size(), 3u);
        EXPECT_EQ(Spy::calls[0].points[0].x, 6);
        EXPECT_EQ(Spy::calls[0].points[0].y, 4);
        EXPECT_EQ(Spy::calls[0].colors, colors);
        EXPECT_EQ(Spy::calls[0].single, single);
        // The pieces: one color each, single.
        for (int k : {1, 2, 3}) {
            const Forwarded& f = Spy::calls[std::size_t(k)];
            EXPECT_TRUE(f.single);
            EXPECT_RGBA(f.color_values[0], colors[single ? 0 : k]);
            EXPECT_GE(f.points.size(), 3u);
            for (const QK_DCI_Point& q : f.points) EXPECT_LE(q.x, 1 << 30);
            EXPECT_EQ(f.origin_x, 0);
        }
        // The last run: triangle 4 from point 4 on (relative to the origin).
        EXPECT_EQ(Spy::calls[4].points.size(), 3u);
        EXPECT_EQ(Spy::calls[4].points[0].x, 26);
        EXPECT_EQ(Spy::calls[4].points[0].y, 24);
        EXPECT_EQ(Spy::calls[4].colors, single ? colors : colors + 4);
        // The pre-clip had the triangles relative to the origin, z unchanged.
        int preclips = 0;
        for (const qk::Logged_Call& c : qk::call_log()) {
            if (c.function != "QN_Preclip_2D_Triangle") continue;
            ASSERT_EQ(c.points_d.size(), 3u);
            EXPECT_DOUBLE_EQ(c.points_d[0].x, p[1 + preclips].x - 4);
            EXPECT_DOUBLE_EQ(c.points_d[0].y, p[1 + preclips].y - 6);
            EXPECT_DOUBLE_EQ(c.points_d[0].z, p[1 + preclips].z);
            ++preclips;
        }
        EXPECT_EQ(preclips, 3);
        qk::clear_call_log();
    }
}

TEST(FrontTiling, GouraudPiecesCarryThePreclipsColors) {
    // One triangle reaching 2^31 along x: the cut at 2^30 falls near the
    // middle of the red ramp along the bottom edge.
    const double far = 2147483648.0;
    const QK_Point_D p[3] = {{0, 0, 0}, {far, 0, 0}, {0, 100, 0}};
    const QK_RGB32 colors[3] = {rgba(0, 0, 0), rgba(200, 0, 0), rgba(0, 0, 200)};
    Front_Window w({.tiling = true});
    Spy::install(w);
    w.gouraud(3, p, colors);
    ASSERT_EQ(Spy::calls.size(), 1u);
    const Forwarded& f = Spy::calls[0];
    ASSERT_GE(f.points.size(), 3u);
    bool cut_found = false;
    for (std::size_t i = 0; i < f.points.size(); ++i)
        if (f.points[i].y == 0 && f.points[i].x == 1 << 30) {
            EXPECT_RGBA(f.color_values[i], rgba(100, 0, 0));
            cut_found = true;
        }
    EXPECT_TRUE(cut_found);
}

TEST(FrontTiling, TheOriginComesBackAlsoWhenNothingIsDrawn) {
    Front_Window w({.origin = {-3, 9}, .tiling = true});
    Spy::install(w);
    const QK_Point_D outside[3] = {{-2e9, 0, 0}, {-3e9, 5, 0}, {-2.5e9, 10, 0}};
    w.flat(3, outside);
    w.flat(2, outside);
    w.flat(-5, static_cast<const QK_Point_D*>(nullptr));
    EXPECT_TRUE(Spy::calls.empty());
    EXPECT_EQ(w.renderer().window_origin_x, -3);
    EXPECT_EQ(w.renderer().window_origin_y, 9);
}

TEST(FrontTiling, AStripInsideTheBoxDrawsWhatTheEquivalent2DIStripDraws) {
    const QK_Int_Point origin = {6, -4};
    const std::vector<QK_DCI_Point> device = {{3, -6, 10}, {30, -1, 90}, {9, 9, 40}, {14, 2, 5}};
    const QK_RGB32 colors[4] = {kRed, kBlue, kGreen, kRed};
    for (const int depth_bits : {0, 16}) {
        Front_Window tiled({.depth_bits = depth_bits, .origin = origin, .tiling = true});
        tiled.clip().clip_rectangle = {7, 18, -3, 6};
        const std::vector<QK_Point_D> d = to_double(device);
        tiled.gouraud(4, d.data(), colors);
        Front_Window direct({.depth_bits = depth_bits, .origin = origin});
        direct.clip().clip_rectangle = {7, 18, -3, 6};
        direct.gouraud(4, device.data(), colors);
        for (std::size_t i = 0; i < tiled.pixels().size(); ++i)
            ASSERT_TRUE(same(tiled.pixels()[i], direct.pixels()[i])) << "pixel " << i;
        EXPECT_FALSE(same(direct.pixel(5, 5), kUntouched));
    }
}

TEST(FrontTiling, APreclippedTriangleShowsTheVisiblePartOfTheWholeOne) {
    // (1,2), (1,10) and a third vertex far right on the level of row 6: the
    // edges are all but flat over the window, and both cuts round them flat,
    // so rows 2..9 are covered from column 1 on, with the vertex at 3e9
    // (pre-clipped) as at 5e5 (inside the box, cut to the guard band by the
    // drawer).
    Picture pictures[2];
    int k = 0;
    for (const double x : {3e9, 5e5}) {
        Front_Window w({.depth_bits = 16, .tiling = true});
        const QK_Point_D p[3] = {{1, 2, 7}, {1, 10, 7}, {x, 6, 7}};
        w.colorized(3, p, &kRed, true);
        pictures[k++] = w.coverage();
        EXPECT_EQ(w.depth(10, 5), 7);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[0][2], ".XXXXXXXXXXXXXXX");  // row 9
    EXPECT_EQ(pictures[0][9], ".XXXXXXXXXXXXXXX");  // row 2
    EXPECT_EQ(pictures[0][10], "................");  // row 1
}

TEST(FrontTiling, WithoutAColorImageNothingIsForwarded) {
    Front_Window w({.tiling = true});
    Spy::install(w);
    w.renderer().Color_Buffer.release();
    const QK_Point_D p[3] = {{0, 0, 0}, {5, 0, 0}, {0, 5, 0}};
    w.flat(3, p);
    w.colorized(3, p, &kRed, true);
    const QK_RGB32 colors[3] = {kRed, kBlue, kGreen};
    w.gouraud(3, p, colors);
    EXPECT_TRUE(Spy::calls.empty());
}

TEST(FrontTiling, ThePreclipCutsTheTriangleAndInterpolatesItsColors) {
    // (0,0), (10,0), (0,10) cut at x = 2: (2,0) a fifth of the way from
    // the first vertex to the second, (2,8) a fifth of the way back from the
    // third to the second.
    const QK_Point_D triangle[3] = {{0, 0, 0}, {10, 0, 50}, {0, 10, 100}};
    const QK_RGB32 colors[3] = {rgba(0, 0, 0, 0), rgba(100, 0, 0, 200), rgba(200, 50, 0, 100)};
    QK_DCI_Point out[8];
    QK_RGB32 out_colors[8];
    int n = 0;
    ASSERT_TRUE(QN_Preclip_2D_Triangle(nullptr, nullptr, {2, 100, -100, 100}, triangle, n, out, colors, out_colors,
                                       nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
    ASSERT_EQ(n, 3);
    const QK_DCI_Point expected[3] = {{2, 0, 10}, {10, 0, 50}, {2, 8, 90}};
    const QK_RGB32 expected_colors[3] = {rgba(20, 0, 0, 40), rgba(100, 0, 0, 200), rgba(180, 40, 0, 120)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i].x, expected[i].x);
        EXPECT_EQ(out[i].y, expected[i].y);
        EXPECT_EQ(out[i].z, expected[i].z);
        EXPECT_RGBA(out_colors[i], expected_colors[i]);
    }
    // A triangle clear of the box: nothing.
    EXPECT_FALSE(QN_Preclip_2D_Triangle(nullptr, nullptr, {20, 100, -100, 100}, triangle, n, out, nullptr, nullptr,
                                        nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
    // A box inside the triangle: its four corners, as a strip.
    const QK_Point_D big[3] = {{-100, -100, 0}, {300, -100, 0}, {-100, 300, 0}};
    ASSERT_TRUE(QN_Preclip_2D_Triangle(nullptr, nullptr, {0, 10, 0, 10}, big, n, out, nullptr, nullptr, nullptr, 0,
                                       nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(n, 4);
}

}  // namespace
