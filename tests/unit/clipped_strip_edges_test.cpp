// Triangle strips drawn as their edges, and where establish installs the
// clipped and double-precision polylines.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "clipped_fixture.h"
#include "triangles/strip_edges.h"

using namespace clipped_test;

namespace {

// The points zigzag between y 6 and y 30 as x grows by 4, so strip_points(3) gives (5, 6, 100),
// (9, 30, 101), (13, 6, 102). Each z is different, so a polyline built from the wrong indices
// can't pass same().
std::vector<QK_DCI_Point> strip_points(int count) {
    std::vector<QK_DCI_Point> p;
    for (int i = 0; i < count; ++i) p.push_back({5 + 4 * i, i % 2 == 0 ? 6 : 30, 100 + i});
    return p;
}

// The point lists of the polylines handed to the host, which draws a wide
// line's polylines.
std::vector<std::vector<QK_DCI_Point>> polylines_handed_on() {
    // The list keeps the order of the calls, which the tests rely on when they index it. A call of
    // another host function fails the test, but its points are still appended, so the size checks
    // count it too. Reading leaves the log as it was.
    std::vector<std::vector<QK_DCI_Point>> out;
    for (const qk::Logged_Call& c : qk::call_log()) {
        EXPECT_EQ(c.function, "QN_Standard_Draw_2DI_Polyline");
        out.push_back(c.dci_points);
    }
    return out;
}

// The indices must lie within p, since nothing here checks them. Their order is the order of the
// points in the result.
std::vector<QK_DCI_Point> pick(const std::vector<QK_DCI_Point>& p, std::vector<int> indices) {
    std::vector<QK_DCI_Point> out;
    for (int i : indices) out.push_back(p[std::size_t(i)]);
    return out;
}

bool same(const std::vector<QK_DCI_Point>& a, const std::vector<QK_DCI_Point>& b) {
    // The sizes are compared first because the loop indexes b by the length of a.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
    return true;
}

// A row of a table of records: the record's number and a call of it with
// these arguments.
template <QK_Action Record, class... Args>
std::pair<int, std::function<void()>> edge_call(Args... args) {
    // The lambda copies its arguments, but a copied pointer still refers to the caller's array or
    // rendition, so those must outlive the call. Record is a template argument because call_record
    // needs the number at compile time.
    return {Record, [=] { test_support::call_record<Record>(args...); }};
}

// The three polylines together draw each edge of the strip once: the first gives the edges between
// neighbours, the other two the edges between points two apart. With 5 points that is 4 + 2 + 1 =
// 7 edges for 3 triangles.
TEST(ClippedStripEdges, AllPointsThenTheEvenThenTheOddOnes) {
    struct Case {
        int count;
        // Indices into the strip's points, one list for each polyline expected at the host, in the
        // order of the calls.
        std::vector<std::vector<int>> polylines;
    };
    const Case cases[] = {
        {2, {{0, 1}}},  // the one-point polyline of the even points draws nothing
        {3, {{0, 1, 2}, {0, 2}}},
        {4, {{0, 1, 2, 3}, {0, 2}, {1, 3}}},
        {5, {{0, 1, 2, 3, 4}, {0, 2, 4}, {1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " points");
        Line_Setup s;
        s.depth_bits = 16;
        Line_Window w(s);
        // A weight of 2 makes the line wide, so its polylines go to the host and appear in the
        // log. At the default weight the driver draws them itself and the log stays empty, as the
        // next test checks.
        qk::line_state(w.rendition).line_weight = 2;
        const std::vector<QK_DCI_Point> p = strip_points(c.count);
        draw_2di_polytriangle_edges_rgb32_z(w.owner(), &w.rendition, c.count, p.data());
        const auto handed = polylines_handed_on();
        // This has to be an ASSERT: the loop below uses k for both lists and would run past the
        // shorter one if the sizes differed.
        ASSERT_EQ(handed.size(), c.polylines.size());
        for (std::size_t k = 0; k < handed.size(); ++k) EXPECT_TRUE(same(handed[k], pick(p, c.polylines[k]))) << k;
    }
    // Above 64 points the even and odd points are copied to the heap.
    Line_Setup s;
    s.depth_bits = 16;
    Line_Window w(s);
    qk::line_state(w.rendition).line_weight = 2;
    // Of the indices 0 to 70, 36 are even and 35 are odd, and the last odd one is 69. An odd count
    // makes the two halves differ in length, so a mix-up of the two shows in the sizes.
    std::vector<QK_DCI_Point> p = strip_points(71);
    draw_2di_polytriangle_edges_rgb32_z(w.owner(), &w.rendition, 71, p.data());
    const auto handed = polylines_handed_on();
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(handed[1].size(), 36u);
    EXPECT_EQ(handed[2].size(), 35u);
    EXPECT_EQ(handed[2].back().x, p[69].x);
}

TEST(ClippedStripEdges, TheStripEntriesDrawTheEdgesInTheDrawingColorAtTheirOwnDepth) {
    // Through the DCI and 2DI colorized and gouraud records with depth: the
    // picture of the three polylines drawn by the 2DI polyline with depth,
    // whatever the strip's colors; the caller's rendition keeps its bit, and
    // the depth-offset override is back to what it was.
    const std::vector<QK_DCI_Point> p = {{3, 4, 100}, {20, 30, 200}, {40, 2, 300}, {45, 35, 50}};
    const std::vector<QK_RGB32> colors = {rgba(1, 2, 3), rgba(4, 5, 6), rgba(7, 8, 9), rgba(10, 11, 12)};
    // The drawing color differs from all four strip colors, so an edge painted in one of those
    // fails the color check.
    const QK_RGB32 drawing = rgba(0x3C, 0xFF, 0x81, 0x40);
    for (int record : {A_DCI_COLORIZED_POLYTRIANGLE, A_DCI_GOURAUD_POLYTRIANGLE, A_2DI_COLORIZED_POLYTRIANGLE,
                       A_2DI_GOURAUD_POLYTRIANGLE}) {
        SCOPED_TRACE(testing::Message() << "record " << record);
        Line_Setup s;
        s.depth_bits = 16;
        Line_Window edges(s), reference(s);
        for (Line_Window* w : {&edges, &reference}) {
            qk::color_state(w->rendition).color = drawing;
            qk::face_state(w->rendition).depth_offset = 7;
        }
        // Two more bits are set beside the strip-edges bit, so the check at the end also catches a
        // call that rewrites the whole field.
        qk::mode_state(edges.rendition).advanced_options = QK_ADVANCED_STRIP_EDGES | 0x400 | 0x01;
        // This value differs from the depth offset of 7 set above, so the last check can tell a
        // restored override from one left at the face's offset.
        edges.renderer().Depth_Offset_Override = -3;
        const bool gouraud = record == A_DCI_GOURAUD_POLYTRIANGLE || record == A_2DI_GOURAUD_POLYTRIANGLE;
        // The record number is known only at run time, so the action type has to be chosen to
        // match it. The colorized action takes one more argument than the gouraud one, the
        // trailing bool.
        if (gouraud)
            qk_call_action<Gouraud_2DI_Action>(edges.owner(), record, &edges.rendition, 4, p.data(), colors.data());
        else
            qk_call_action<Colorized_2DI_Action>(edges.owner(), record, &edges.rendition, 4, p.data(), colors.data(),
                                                 false);
        // The reference draws the lines in the same order as the strip, so a pixel shared by two
        // of them, such as a common end point, goes through the same sequence of writes in both
        // windows.
        for (const std::vector<int>& line : std::vector<std::vector<int>>{{0, 1, 2, 3}, {0, 2}, {1, 3}}) {
            const std::vector<QK_DCI_Point> points = pick(p, line);
            draw_2di_polyline_rgb32_z(reference.owner(), &reference.rendition, int(points.size()), points.data());
        }
        EXPECT_TRUE(qk::call_log().empty());
        // Without this check, two windows in which nothing was drawn would count as equal.
        EXPECT_FALSE(reference.changed().empty());
        // Since the two sets of changed pixels are equal, the loop over the reference's pixels
        // also covers every pixel the strip touched.
        EXPECT_EQ(edges.changed(), reference.changed());
        for (const auto& [column, row] : reference.changed()) {
            EXPECT_EQ(edges.value(column, row), word(drawing));
            EXPECT_EQ(edges.depth(column, row), reference.depth(column, row));
        }
        EXPECT_EQ(edges.rendition->mode->advanced_options, QK_ADVANCED_STRIP_EDGES | 0x400u | 0x01u);
        EXPECT_EQ(edges.renderer().Depth_Offset_Override, -3);
    }
}

TEST(ClippedStripEdges, FloatStripsAreRoundedFirst) {
    Line_Setup s;
    s.depth_bits = 16;
    Line_Window w(s);
    qk::line_state(w.rendition).line_weight = 2;
    // Halves round upward, not away from zero: 1.5 becomes 2 and 9.5 becomes 10, but -0.5 becomes
    // 0 and -7.5 becomes -7. With three points the odd list has one point, so two polylines are
    // expected.
    const std::vector<QK_Point> p = {{1.5f, 2.4f, 3.6f}, {-0.5f, 9.5f, 0.0f}, {20.49f, 5.0f, -7.5f}};
    draw_2d_polytriangle_edges_rgb32_z(w.owner(), &w.rendition, 3, p.data());
    const auto handed = polylines_handed_on();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_TRUE(same(handed[0], {{2, 2, 4}, {0, 10, 0}, {20, 5, -7}}));
    EXPECT_TRUE(same(handed[1], {{2, 2, 4}, {20, 5, -7}}));
}

// Two points have no triangle, yet with the strip-edges bit every depth
// entry draws their edge p0 p1 (and the one-point polyline of the even
// points, which draws nothing): the DC and 2D wrappers and the
// double-precision actions hand the two points on to their DCI or 2DI
// entry, which draws the edges before it looks at the count.
TEST(ClippedStripEdges, TwoPointStripsDrawTheirEdgeThroughEveryDepthEntry) {
    // The same two points follow as float and double. Their coordinates are whole numbers, so
    // rounding leaves them unchanged and one expected list serves every entry.
    const QK_DCI_Point p[2] = {{3, 4, 100}, {20, 30, 200}};
    const QK_Point f[2] = {{3, 4, 100}, {20, 30, 200}};
    const QK_Point_D d[2] = {{3, 4, 100}, {20, 30, 200}};
    const QK_RGB32 colors[2] = {rgba(1, 2, 3), rgba(4, 5, 6)};
    const QK_Parameter params[2] = {};
    const float floats[2] = {};
    for (const bool blending : {false, true}) {
        Driver_Window w(48, 40);
        // The option must be set before establish, which installs the double-precision polylines
        // according to it, as the last test shows. The table below calls A_3D records too.
        w.window.set_option("Enable Tiling", true);
        w.establish(1, 16, blending);
        // The rectangle is given as xmin, xmax, ymin, ymax with inclusive bounds, so it covers the
        // whole 48 x 40 window.
        QK_Rendition rendition = qk::make_rendition({0, 47, 0, 39});
        qk::line_state(rendition).line_weight = 2;  // the polylines go to the host, which logs them
        qk::mode_state(rendition).advanced_options = QK_ADVANCED_STRIP_EDGES;
        const QK_Owner o = &w.renderer();
        const QK_Rendition* r = &rendition;
        // A typed null is needed because edge_call deduces its parameter types from the arguments,
        // and a bare nullptr would be deduced as std::nullptr_t.
        const QK_Vector* const no_vector = nullptr;
        // The entries hold the addresses of this pass's window and rendition, so the table is
        // built anew for each blending setting.
        const std::pair<int, std::function<void()>> calls[] = {
            edge_call<A_DC_POLYTRIANGLE>(o, r, 2, +f),
            edge_call<A_DCI_POLYTRIANGLE>(o, r, 2, +p),
            edge_call<A_DC_COLORIZED_POLYTRIANGLE>(o, r, 2, +f, +colors, false),
            edge_call<A_DCI_COLORIZED_POLYTRIANGLE>(o, r, 2, +p, +colors, false),
            edge_call<A_DC_GOURAUD_POLYTRIANGLE>(o, r, 2, +f, +colors),
            edge_call<A_DCI_GOURAUD_POLYTRIANGLE>(o, r, 2, +p, +colors),
            edge_call<A_DC_TEXTURED_POLYTRIANGLE>(o, r, 2, +f, +colors, +params, 1, +floats, no_vector),
            edge_call<A_DCI_TEXTURED_POLYTRIANGLE>(o, r, 2, +p, +colors, +params, 1, +floats, no_vector),
            edge_call<A_2D_POLYTRIANGLE>(o, r, 2, +f),
            edge_call<A_2DI_POLYTRIANGLE>(o, r, 2, +p),
            edge_call<A_3D_POLYTRIANGLE>(o, r, 2, +d),
            edge_call<A_2D_COLORIZED_POLYTRIANGLE>(o, r, 2, +f, +colors, false),
            edge_call<A_2DI_COLORIZED_POLYTRIANGLE>(o, r, 2, +p, +colors, false),
            edge_call<A_3D_COLORIZED_POLYTRIANGLE>(o, r, 2, +d, +colors, false),
            edge_call<A_2D_GOURAUD_POLYTRIANGLE>(o, r, 2, +f, +colors),
            edge_call<A_2DI_GOURAUD_POLYTRIANGLE>(o, r, 2, +p, +colors),
            edge_call<A_3D_GOURAUD_POLYTRIANGLE>(o, r, 2, +d, +colors),
            edge_call<A_2D_TEXTURED_POLYTRIANGLE>(o, r, 2, +f, +colors, +params, 1, +floats, no_vector),
            edge_call<A_2DI_TEXTURED_POLYTRIANGLE>(o, r, 2, +p, +colors, +params, 1, +floats, no_vector),
            edge_call<A_3D_TEXTURED_POLYTRIANGLE>(o, r, 2, +d, +colors, +params, 1, +floats, no_vector),
        };
        for (const auto& [record, call] : calls) {
            SCOPED_TRACE(testing::Message() << "record " << record << (blending ? ", blending" : ""));
            // The log grows from call to call, so without this the second record would be charged
            // with the first one's polyline as well.
            qk::clear_call_log();
            call();
            const auto handed = polylines_handed_on();
            ASSERT_EQ(handed.size(), 1u);
            EXPECT_TRUE(same(handed[0], {p[0], p[1]}));
        }
    }
}

// --- establish ---------------------------------------------------------------------------------------

TEST(ClippedEstablish, InstallsThe2diPolylinesOfEachConfigurationAndTheDoublePrecisionOnesWithTiling) {
    // The polyline functions have different signatures. Casting each to void* lets one table hold
    // them and compare them with the record's function field.
    auto address = [](auto f) { return reinterpret_cast<void*>(f); };
    struct Case {
        int32_t color_system, depth_bits;
        bool blending;
        void *flat, *colorized, *gouraud;
    };
    // Depth bits select the _z functions, and rows that differ only in blending expect the same
    // functions. Color system 1 expects the rgb32 family and 0, 2 and 3 the mapped8 one, except
    // that system 3 without depth has the host's own gouraud polyline.
    const Case cases[] = {
        {1, 0, false, address(draw_2di_polyline_rgb32), address(draw_2di_colorized_polyline_rgb32),
         address(draw_2di_gouraud_polyline_rgb32)},
        {1, 0, true, address(draw_2di_polyline_rgb32), address(draw_2di_colorized_polyline_rgb32),
         address(draw_2di_gouraud_polyline_rgb32)},
        {1, 16, false, address(draw_2di_polyline_rgb32_z), address(draw_2di_colorized_polyline_rgb32_z),
         address(draw_2di_gouraud_polyline_rgb32_z)},
        {1, 16, true, address(draw_2di_polyline_rgb32_z), address(draw_2di_colorized_polyline_rgb32_z),
         address(draw_2di_gouraud_polyline_rgb32_z)},
        {0, 0, false, address(draw_2di_polyline_mapped8), address(draw_2di_colorized_polyline_mapped8),
         address(draw_2di_gouraud_polyline_mapped8)},
        {3, 0, false, address(draw_2di_polyline_mapped8), address(draw_2di_colorized_polyline_mapped8),
         address(QN_Standard_Draw_2DI_Gouraud_Polyline)},
        {2, 16, false, address(draw_2di_polyline_mapped8_z), address(draw_2di_colorized_polyline_mapped8_z),
         address(draw_2di_gouraud_polyline_mapped8_z)},
        {3, 16, true, address(draw_2di_polyline_mapped8_z), address(draw_2di_colorized_polyline_mapped8_z),
         address(draw_2di_gouraud_polyline_mapped8_z)},
    };
    for (const Case& c : cases)
        for (bool tiling : {false, true}) {
            SCOPED_TRACE(testing::Message() << "color system " << c.color_system << " depth " << c.depth_bits
                                            << " blending " << c.blending << " tiling " << tiling);
            Driver_Window w(8, 8);
            w.window.set_option("Enable Tiling", tiling);
            w.establish(c.color_system, c.depth_bits, c.blending);
            EXPECT_EQ(w.record(A_2DI_POLYLINE).function, c.flat);
            EXPECT_EQ(w.record(A_2DI_COLORIZED_POLYLINE).function, c.colorized);
            EXPECT_EQ(w.record(A_2DI_GOURAUD_POLYLINE).function, c.gouraud);
            // The owner matters as much as the function: these functions take the renderer as
            // their first argument, as the direct calls in the tests above show.
            EXPECT_EQ(w.record(A_2DI_POLYLINE).owner, &w.renderer());
            // Comparing the match with tiling tests both directions: with tiling on the record
            // must hold this function, and with it off it must hold something else.
            EXPECT_EQ(w.record(A_3D_POLYLINE).function == address(draw_3d_polyline), tiling);
            EXPECT_EQ(w.record(A_3D_COLORIZED_POLYLINE).function == address(draw_3d_colorized_polyline), tiling);
            EXPECT_EQ(w.record(A_3D_GOURAUD_POLYLINE).function == address(draw_3d_gouraud_polyline), tiling);
        }
}

}  // namespace
