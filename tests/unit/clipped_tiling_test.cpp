// Double-precision polylines: what records 27, 32 and 37 receive (pieces
// cut at a box of 2^30 around the window origin, rounded, relative to the
// origin, on a rendition copy clipped to the buffer, with the origin zero
// for the call), and the host's pre-clip of one segment.
#include <gtest/gtest.h>

#include <vector>

#include "clipped_fixture.h"

using namespace clipped_test;

namespace {

constexpr double kFar = 2147483648.0;  // 2^31
constexpr int32_t kBox = 1 << 30;

struct Forwarded {
    int record;
    std::vector<QK_DCI_Point> points;
    std::vector<QK_RGB32> colors;
    bool single;
    QK_Int_Rectangle clip;
    int32_t origin_x, origin_y;
};
std::vector<Forwarded> g_forwarded;

Forwarded forwarded(int record, QK_Owner owner, QK_Rendition_Arg r, int n, const QK_DCI_Point* p) {
    const Raster_Renderer* renderer = as_raster_renderer(owner);
    return {record, std::vector<QK_DCI_Point>(p, p + n), {}, false, (*r)->clip->clip_rectangle,
            renderer->window_origin_x, renderer->window_origin_y};
}
void capture_flat(QK_Owner owner, QK_Rendition_Arg r, int n, const QK_DCI_Point* p) {
    g_forwarded.push_back(forwarded(27, owner, r, n, p));
}
void capture_colorized(QK_Owner owner, QK_Rendition_Arg r, int n, const QK_DCI_Point* p, const QK_RGB32* c,
                       bool single) {
    Forwarded f = forwarded(32, owner, r, n, p);
    f.colors.assign(c, c + (single ? 1 : n - 1));
    f.single = single;
    g_forwarded.push_back(f);
}
void capture_gouraud(QK_Owner owner, QK_Rendition_Arg r, int n, const QK_DCI_Point* p, const QK_RGB32* c) {
    Forwarded f = forwarded(37, owner, r, n, p);
    f.colors.assign(c, c + n);
    g_forwarded.push_back(f);
}

// A window with "Enable Tiling" on, whose records 27, 32 and 37 record what
// they are handed.
struct Tiling_Window {
    explicit Tiling_Window(QK_Int_Point origin, QK_Int_Rectangle clip, int32_t color_system = 1)
        : w(64, 48) {
        w.options().set_window_origin(origin);
        w.window.set_option("Enable Tiling", true);
        w.establish(color_system, 0);
        rendition = qk::make_rendition(clip);
        g_forwarded.clear();
        qk::clear_call_log();
    }
    void capture() {
        w.renderer().action_table[A_2DI_POLYLINE].function = reinterpret_cast<void*>(capture_flat);
        w.renderer().action_table[A_2DI_COLORIZED_POLYLINE].function = reinterpret_cast<void*>(capture_colorized);
        w.renderer().action_table[A_2DI_GOURAUD_POLYLINE].function = reinterpret_cast<void*>(capture_gouraud);
    }
    void flat(const std::vector<QK_Point_D>& p) const {
        test_support::call_record<A_3D_POLYLINE>(&w.renderer(), &rendition, int(p.size()), p.data());
    }
    void colorized(const std::vector<QK_Point_D>& p, const std::vector<QK_RGB32>& c, bool single) const {
        test_support::call_record<A_3D_COLORIZED_POLYLINE>(&w.renderer(), &rendition, int(p.size()), p.data(), c.data(),
                                                           single);
    }
    void gouraud(const std::vector<QK_Point_D>& p, const std::vector<QK_RGB32>& c) const {
        test_support::call_record<A_3D_GOURAUD_POLYLINE>(&w.renderer(), &rendition, int(p.size()), p.data(), c.data());
    }
    Driver_Window w;
    QK_Rendition rendition;
};

bool same(const QK_DCI_Point& a, const QK_DCI_Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(const QK_Int_Rectangle& a, const QK_Int_Rectangle& b) {
    return a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax;
}

int preclip_calls() {
    int n = 0;
    for (const qk::Logged_Call& c : qk::call_log()) n += c.function.rfind("QN_Preclip_", 0) == 0;
    return n;
}

TEST(ClippedTiling, APolylineInsideTheBoxIsRoundedMovedByTheOriginAndForwardedWhole) {
    // Origin (100, 50) on a 64 x 48 buffer: the clip (90..180) x (40..120)
    // becomes (0..63) x (0..47) in the copy. 110.4 -> 110 - 100; 60.5 -> 61 -
    // 50; z 3.5 -> 4; -120.6 -> -121 - 100; 70.49999999999 -> 70 - 50; z -2.5
    // -> -2 (the negative bias is just below a half).
    const QK_Int_Rectangle caller_clip = {90, 180, 40, 120};
    Tiling_Window t({100, 50}, caller_clip);
    t.capture();
    const std::vector<QK_Point_D> p = {{110.4, 60.5, 3.5}, {-120.6, 70.49999999999, -2.5}};
    const std::vector<QK_RGB32> c = {rgba(1, 2, 3), rgba(4, 5, 6)};
    t.flat(p);
    t.colorized(p, c, true);
    t.gouraud(p, c);
    ASSERT_EQ(g_forwarded.size(), 3u);
    const int records[] = {27, 32, 37};
    for (int k = 0; k < 3; ++k) {
        const Forwarded& f = g_forwarded[std::size_t(k)];
        EXPECT_EQ(f.record, records[k]);
        ASSERT_EQ(f.points.size(), 2u);
        EXPECT_TRUE(same(f.points[0], {10, 11, 4}));
        EXPECT_TRUE(same(f.points[1], {-221, 20, -2}));
        EXPECT_TRUE(same(f.clip, {0, 63, 0, 47}));
        EXPECT_EQ(f.origin_x, 0);
        EXPECT_EQ(f.origin_y, 0);
    }
    EXPECT_TRUE(g_forwarded[1].single);
    EXPECT_EQ(word(g_forwarded[2].colors[1]), word(c[1]));
    EXPECT_EQ(t.w.renderer().window_origin_x, 100);
    EXPECT_EQ(t.w.renderer().window_origin_y, 50);
    EXPECT_TRUE(same(t.rendition->clip->clip_rectangle, caller_clip));
    EXPECT_EQ(preclip_calls(), 0);
}

TEST(ClippedTiling, PiecesAreCutWhereTheyLeaveAndEnterTheBox) {
    // (10, 10) -> (2^31, 10) -> (20, 20): the first segment leaves the box at
    // x = 2^30; the second enters it there at y = 10 + 10 t, t just above
    // one half, so 15. Colors of the cut ends are the host's interpolation,
    // here halfway: (200, 100, 50) to black gives (100, 50, 25).
    Tiling_Window t({0, 0}, {0, 63, 0, 47});
    t.capture();
    const std::vector<QK_Point_D> p = {{10, 10, 1}, {kFar, 10, 1}, {20, 20, 1}};
    const std::vector<QK_RGB32> c = {rgba(0, 0, 0), rgba(200, 100, 50), rgba(0, 0, 0)};
    t.flat(p);
    t.colorized(p, c, false);
    t.gouraud(p, c);
    ASSERT_EQ(g_forwarded.size(), 6u);
    for (int k = 0; k < 3; ++k) {
        const Forwarded& leaving = g_forwarded[std::size_t(2 * k)];
        const Forwarded& entering = g_forwarded[std::size_t(2 * k + 1)];
        ASSERT_EQ(leaving.points.size(), 2u);
        EXPECT_TRUE(same(leaving.points[0], {10, 10, 1}));
        EXPECT_TRUE(same(leaving.points[1], {kBox, 10, 1}));
        ASSERT_EQ(entering.points.size(), 2u);
        EXPECT_TRUE(same(entering.points[0], {kBox, 15, 1}));
        EXPECT_TRUE(same(entering.points[1], {20, 20, 1}));
    }
    // Colorized: each piece gets the colors of its own segments.
    EXPECT_EQ(word(g_forwarded[2].colors[0]), word(c[0]));
    EXPECT_EQ(word(g_forwarded[3].colors[0]), word(c[1]));
    // Gouraud: inside points keep their colors, cut ends get interpolated ones.
    EXPECT_EQ(word(g_forwarded[4].colors[0]), word(c[0]));
    EXPECT_EQ(word(g_forwarded[4].colors[1]), word(rgba(100, 50, 25)));
    EXPECT_EQ(word(g_forwarded[5].colors[0]), word(rgba(100, 50, 25)));
    EXPECT_EQ(word(g_forwarded[5].colors[1]), word(c[2]));
}

TEST(ClippedTiling, SegmentsBetweenOutsidePointsAreCutAtBothEndsOrSkipped) {
    // (-2^31, 0) -> (2^31, 10) crosses the box: cut at t = 1/4 and 3/4, y
    // 2.5 -> 3 and 7.5 -> 8. Then (2^31, 10) -> (2^31, 500) lies beyond one
    // side: not even pre-clipped. Then back in to (30, 40).
    Tiling_Window t({0, 0}, {0, 63, 0, 47});
    t.capture();
    const std::vector<QK_Point_D> p = {{-kFar, 0, 0}, {kFar, 10, 0}, {kFar, 500, 0}, {30, 40, 0}};
    const std::vector<QK_RGB32> c = {rgba(9, 9, 9), rgba(8, 8, 8), rgba(7, 7, 7), rgba(6, 6, 6)};
    t.colorized(p, c, false);
    ASSERT_EQ(g_forwarded.size(), 2u);
    EXPECT_TRUE(same(g_forwarded[0].points[0], {-kBox, 3, 0}));
    EXPECT_TRUE(same(g_forwarded[0].points[1], {kBox, 8, 0}));
    EXPECT_EQ(word(g_forwarded[0].colors[0]), word(c[0]));
    EXPECT_EQ(g_forwarded[1].points.size(), 2u);
    EXPECT_TRUE(same(g_forwarded[1].points[1], {30, 40, 0}));
    EXPECT_EQ(word(g_forwarded[1].colors[0]), word(c[2]));
    // One cut at both ends, one entry.
    EXPECT_EQ(preclip_calls(), 2);

    // Everything beyond one side: nothing at all.
    g_forwarded.clear();
    qk::clear_call_log();
    t.flat({{kFar, 0, 0}, {kFar, 100, 0}, {kFar + 5, 50, 0}});
    EXPECT_TRUE(g_forwarded.empty());
    EXPECT_TRUE(qk::call_log().empty());
}

TEST(ClippedTiling, ARunOfInsidePointsBetweenTwoCutsIsOnePiece) {
    // Outside, three inside, outside, inside: entry + 3 points + exit, then
    // entry + the last point. Gouraud colors of a long polyline (above 64
    // points the colors come from the host's allocator).
    for (int extra : {0, 70}) {
        Tiling_Window t({0, 0}, {0, 63, 0, 47});
        t.capture();
        std::vector<QK_Point_D> p = {{-kFar, 5, 0}, {1, 5, 0}, {2, 6, 0}, {3, 7, 0}, {kFar, 7, 0}};
        for (int k = 0; k < extra; ++k) p.push_back({double(k % 40), double(k % 30), 0});
        p.push_back({4, 8, 0});
        std::vector<QK_RGB32> c;
        for (std::size_t k = 0; k < p.size(); ++k) c.push_back(rgba(uint8_t(k), 0, 0));
        t.gouraud(p, c);
        ASSERT_EQ(g_forwarded.size(), 2u);
        const Forwarded& run = g_forwarded[0];
        ASSERT_EQ(run.points.size(), 5u);
        EXPECT_TRUE(same(run.points[0], {-kBox, 5, 0}));
        EXPECT_TRUE(same(run.points[3], {3, 7, 0}));
        EXPECT_TRUE(same(run.points[4], {kBox, 7, 0}));
        EXPECT_EQ(run.colors[1].r, 1);
        EXPECT_EQ(run.colors[3].r, 3);
        const Forwarded& last = g_forwarded[1];
        EXPECT_EQ(last.points.size(), std::size_t(extra + 2));
        EXPECT_EQ(last.colors.back().r, uint8_t(p.size() - 1));
    }
}

TEST(ClippedTiling, FewerThanTwoPointsForwardNothing) {
    Tiling_Window t({0, 0}, {0, 63, 0, 47});
    t.capture();
    const std::vector<QK_Point_D> one = {{1, 1, 1}};
    for (int count : {-3, 0, 1})
        test_support::call_record<A_3D_POLYLINE>(&t.w.renderer(), &t.rendition, count, one.data());
    EXPECT_TRUE(g_forwarded.empty());
}

TEST(ClippedTiling, DrawsThroughThe2diActionsAsTheRoundedPointsWould) {
    // With the driver's own records: the picture of the 2DI polyline of the
    // rounded device points on a window of the same origin and clip.
    for (int32_t color_system : {1, 0}) {
        const QK_Int_Rectangle clip = {10, 50, -1, 30};
        Tiling_Window t({7, -3}, clip, color_system);
        Line_Setup s;
        s.color_system = color_system;
        s.width = 64;
        s.height = 48;
        s.origin = {7, -3};
        Clipped_Window reference(s, clip);
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                if (color_system == 1) reinterpret_cast<QK_RGB32*>(t.w.renderer().Color_Buffer->rows_by_buffer_row[y])[x] = kUntouched;
                else t.w.renderer().Color_Buffer->rows_by_buffer_row[y][x] = kUntouchedIndex;
            }
        const std::vector<QK_Point_D> p = {{2.4, 5.6, 0}, {60.5, 20.2, 0}, {30.1, 40.7, 0}, {-kFar, 0, 0}};
        t.flat(p);
        reference.polyline_2di({{2, 6, 0}, {61, 20, 0}, {30, 41, 0}, {INT32_MIN, 0, 0}});
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                const uint32_t got = color_system == 1
                                         ? word(reinterpret_cast<QK_RGB32*>(t.w.renderer().Color_Buffer->rows_by_buffer_row[y])[x])
                                         : t.w.renderer().Color_Buffer->rows_by_buffer_row[y][x];
                ASSERT_EQ(got, reference.value(x, y)) << x << ", " << y;
            }
        EXPECT_FALSE(reference.changed().empty());
    }
}

TEST(ClippedHostPreclip, CutsOneSegmentAtTheBox) {
    const QK_Int_Rectangle box = {0, 100, 0, 100};
    const QK_RGB32 colors[2] = {rgba(0, 0, 0, 0), rgba(200, 100, 50, 255)};
    QK_DCI_Point out[2];
    QK_RGB32 out_colors[2];
    // Entering at t = 1/2.
    const QK_Point_D in[2] = {{-10, 0, 0}, {10, 20, 8}};
    QN_Preclip_Head(1, box, in, &out[0], colors, &out_colors[0]);
    EXPECT_TRUE(same(out[0], {0, 10, 4}));
    EXPECT_EQ(word(out_colors[0]), word(rgba(100, 50, 25, 128)));
    // Leaving at t = 1/2.
    const QK_Point_D leave[2] = {{50, 50, 0}, {150, 50, 0}};
    QN_Preclip_Tail(2, box, leave, &out[0], nullptr, nullptr);
    EXPECT_TRUE(same(out[0], {100, 50, 0}));
    // Both ends cut, and a miss.
    const QK_Point_D across[2] = {{-50, 50, 0}, {150, 50, 0}};
    const int16_t codes[2] = {1, 2};
    ASSERT_TRUE(QN_Preclip_Ends(codes, box, across, out, nullptr, nullptr));
    EXPECT_TRUE(same(out[0], {0, 50, 0}));
    EXPECT_TRUE(same(out[1], {100, 50, 0}));
    const QK_Point_D corner[2] = {{-50, 150, 0}, {50, 250, 0}};
    const int16_t corner_codes[2] = {1 | 8, 8};
    EXPECT_FALSE(QN_Preclip_Ends(corner_codes, box, corner, out, nullptr, nullptr));
    const QK_Point_D miss[2] = {{-50, 40, 0}, {40, 150, 0}};
    const int16_t miss_codes[2] = {1, 8};
    EXPECT_FALSE(QN_Preclip_Ends(miss_codes, box, miss, out, nullptr, nullptr));
}

}  // namespace
