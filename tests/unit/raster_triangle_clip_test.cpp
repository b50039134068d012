/*
 * Checks the clipping of a triangle to an integer rectangle, from single steps up to whole
 * triangles with depth, colors, parameters and a per-vertex float. Fixed cases go through two
 * helpers: clip runs a whole triangle into arrays prefilled with marker values, and clip_edge runs
 * one edge against kRect. Corner insertion and the point-in-triangle test are called directly on
 * hand-filled contexts. The last test draws random triangles from a fixed seed and compares the
 * output with a separate polygon clipper and with barycentric interpolation in double precision.
 * Output is in triangle strip order, so that test restores the boundary order before comparing
 * directed areas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "facade.h"
#include "raster/triangle_clip.h"

namespace {

// Both bounds belong to the rectangle: clipped points land on 0 and on 100 exactly. The literal
// coordinates and side codes expected below are worked out for these bounds, so changing them
// invalidates those tables.
constexpr QK_Int_Rectangle kRect = {0, 100, 0, 100};

// Receives one clipping result. The constructor fills points, colors, parameters and floats with
// values that the fixed cases do not produce, so a test can tell an untouched slot from a written
// one. The count starts at -1, which makes "set to 0" distinguishable from "not set". Normals get
// no marker, and no test here reads them.
struct Clip_Output {
    int count = -1;
    QK_DCI_Point points[8];
    QK_RGB32 colors[8];
    QK_Parameter params[8];
    float floats[8];
    QK_Vector normals[8];

    Clip_Output() {
        for (int i = 0; i < 8; ++i) {
            points[i] = {-77, -77, -77};
            colors[i] = {7, 7, 7, 7};
            params[i] = {{-7.0f, -7.0f, -7.0f}};
            floats[i] = -7.0f;
        }
    }
};

// Colors and parameters are borrowed pointers to arrays of three. The arrays must outlive the call
// to clip, and null means that the triangle has no such attribute.
struct Triangle {
    QK_DCI_Point p[3];
    const QK_RGB32* colors = nullptr;      // three, or none
    const QK_Parameter* params = nullptr;  // three, or none
};

// Spreads the arrays of a Triangle into the one-pointer-per-vertex arguments of
// clip_triangle_to_rectangle; a missing array becomes three nulls. The per-vertex floats are
// passed as 0, which is why tests with parameters expect floats of 0 back. Normals are not
// supplied. With the default null rendition, parameters are interpolated linearly: a crossing at t
// = 0.8 between 0 and 1 gives 0.8.
Clip_Output clip(const Triangle& t, const QK_Int_Rectangle& rect = kRect, const QK_Rendition* rendition = nullptr) {
    Clip_Output out;
    const QK_RGB32* c = t.colors;
    const QK_Parameter* q = t.params;
    clip_triangle_to_rectangle(nullptr, rendition, t.p, c ? c : nullptr, c ? c + 1 : nullptr, c ? c + 2 : nullptr,
                               q ? q : nullptr, q ? q + 1 : nullptr, q ? q + 2 : nullptr, 0.0f, 0.0f, 0.0f, nullptr,
                               nullptr, nullptr, rect, &out.count, out.points, out.colors, out.params, out.normals,
                               out.floats);
    return out;
}

// The ASSERT on the count leaves this function only, not the calling test, and keeps the loop from
// comparing slots that were not filled.
void expect_points(const Clip_Output& out, std::vector<QK_DCI_Point> expected) {
    ASSERT_EQ(out.count, int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        EXPECT_EQ(out.points[i].x, expected[i].x);
        EXPECT_EQ(out.points[i].y, expected[i].y);
        EXPECT_EQ(out.points[i].z, expected[i].z);
    }
    // Slots past the expected count must still hold the marker, so a clipper that writes further
    // than the count it reports is caught too.
    for (size_t i = expected.size(); i < 8; ++i) EXPECT_EQ(out.points[i].x, -77) << "unwritten " << i;
}

// --- whole triangles ----------------------------------------------------------------

TEST(RasterTriangleClip, InsideTriangleComesBackAsVertexOneTwoZero) {
    // The order 1, 2, 0 follows from the edges 0-1, 1-2 and 2-0 each contributing their end point.
    // With three points the strip order equals the boundary order, so nothing is rearranged.
    const QK_RGB32 colors[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    const QK_Parameter params[3] = {{{0.1f, 0.2f, 0.3f}}, {{0.4f, 0.5f, 0.6f}}, {{0.7f, 0.8f, 0.9f}}};
    Triangle t{{{10, 10, 5}, {50, 20, 6}, {30, 40, 7}}, colors, params};
    const Clip_Output out = clip(t);
    expect_points(out, {{50, 20, 6}, {30, 40, 7}, {10, 10, 5}});
    const int from[3] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rgb32_word(out.colors[i]), rgb32_word(colors[from[i]]));
        // Exits are interpolated at t = 1 in single precision.
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(out.params[i].p[k], params[from[i]].p[k]);
        EXPECT_EQ(out.floats[i], 0.0f);
    }
}

// No edge of this triangle touches the rectangle, so all four output points are corners whose
// values come from the attribute planes. Colors list blue first, and their fractions are cut off:
// blue 127.5 becomes 127 and green 63.75 becomes 63. Depth shows the same planes at work: at (100,
// 100) it is 200 + 300 + 7 = 507.
TEST(RasterTriangleClip, ContainingTriangleGivesTheFourCornersFromThePlanes) {
    // z = 2x + 3y + 7; red (x + 1000) / 20; green (y + 1000) x 255 / 4000;
    // blue 255 x (2000 - x - y) / 4000; parameters (x / 4000, y / 4000, 0.5).
    const QK_RGB32 colors[3] = {{255, 0, 0, 255}, {0, 0, 200, 255}, {0, 255, 0, 255}};
    const QK_Parameter params[3] = {{{-0.25f, -0.25f, 0.5f}}, {{0.75f, -0.25f, 0.5f}}, {{-0.25f, 0.75f, 0.5f}}};
    Triangle t{{{-1000, -1000, -4993}, {3000, -1000, 3007}, {-1000, 3000, 7007}}, colors, params};
    const Clip_Output out = clip(t);
    expect_points(out, {{0, 0, 7}, {0, 100, 307}, {100, 0, 207}, {100, 100, 507}});
    const QK_RGB32 expected_colors[4] = {
        {127, 63, 50, 255},   // blue 127.5, green 63.75
        {121, 70, 50, 255},   // blue 121.125, green 70.125
        {121, 63, 55, 255},
        {114, 70, 55, 255},   // blue 114.75
    };
    // Same order as the expected points: x outermost, y innermost. Taken as a strip, these four
    // corners form two triangles that share the diagonal from (0, 100) to (100, 0).
    const double corner[4][2] = {{0, 0}, {0, 100}, {100, 0}, {100, 100}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "corner " << i);
        EXPECT_EQ(rgb32_word(out.colors[i]), rgb32_word(expected_colors[i]));
        EXPECT_NEAR(out.params[i].p[0], corner[i][0] / 4000.0, 1e-6);
        EXPECT_NEAR(out.params[i].p[1], corner[i][1] / 4000.0, 1e-6);
        EXPECT_NEAR(out.params[i].p[2], 0.5, 1e-6);
        EXPECT_EQ(out.floats[i], 0.0f);
    }
}

TEST(RasterTriangleClip, MissingTrianglesGiveNothing) {
    const Triangle cases[] = {
        {{{-50, 10, 0}, {-20, 10, 0}, {-30, 40, 0}}},
        // Its bounding box covers the rectangle's corner, its hypotenuse
        // x + y = -5 passes below it.
        {{{-100, 95, 0}, {95, -100, 0}, {-100, -100, 0}}},
        // Collinear: never taken as containing the rectangle.
        {{{-1000, 200, 0}, {0, 200, 0}, {1000, 200, 0}}},
        {{{200, -1000, 0}, {200, 0, 0}, {200, 1000, 0}}},
    };
    // A miss must set the count to 0, since it starts at -1, and must leave the first output point
    // alone.
    for (const Triangle& t : cases) {
        const Clip_Output out = clip(t);
        EXPECT_EQ(out.count, 0);
        EXPECT_EQ(out.points[0].x, -77);
    }
}

// The expected lists are boundaries rearranged into strips. A visible edge contributes its exit,
// preceded by its entry when it starts outside the rectangle. The degenerate case shows that
// repeated points are kept: edge 0-1 gives x = 0 and 100, edge 1-2 gives 100 and 50, edge 2-0
// gives 0. The boundary 0, 100, 100, 50, 0 read in strip order 0 1 4 2 3 becomes 0, 100, 0, 100,
// 50.
TEST(RasterTriangleClip, CrossingTrianglesFollowTheBoundaryInStripOrder) {
    struct Case {
        const char* what;
        Triangle t;
        std::vector<QK_DCI_Point> expected;
    };
    const Case cases[] = {
        // Two edges leave through x min: entry (0, 26) of edge 0-1, exit
        // (0, 73.08) of edge 2-0. List E01 v1 v2 E20 -> strip 0 1 3 2.
        {"one vertex left",
         {{{-200, 50, 0}, {50, 20, 0}, {60, 80, 0}}},
         {{0, 26, 0}, {50, 20, 0}, {0, 73, 0}, {60, 80, 0}}},
        // Edge 0-1 passes below the corner (invisible); the corner (0, 0)
        // closes the boundary from side x min back to side y min.
        {"corner inserted",
         {{{-200, 50, 0}, {50, -20, 0}, {60, 80, 0}}},
         {{52, 0, 0}, {60, 80, 0}, {0, 0, 0}, {0, 73, 0}}},
        // Every edge crosses: a heptagon (0,10) (10,0) (71.05,0) (100,55)
        // (100,100) (55,100) (0,71.05), the corner (100, 100) inserted
        // between sides x max and y max; strip 0 1 6 2 5 3 4.
        {"heptagon",
         {{{-40, 50, 0}, {50, -40, 0}, {150, 150, 0}}},
         {{0, 10, 0}, {10, 0, 0}, {0, 71, 0}, {71, 0, 0}, {55, 100, 0}, {100, 55, 0}, {100, 100, 0}}},
        // A vertex far enough that edge 0-1 becomes visible only within its
        // last thousandth: clipped from its other end, its points keep their
        // places (entry first).
        {"retried edge",
         {{{-100000, 50, 0}, {50, 40, 0}, {60, 80, 0}}},
         {{0, 40, 0}, {50, 40, 0}, {0, 80, 0}, {60, 80, 0}}},
        // Collinear, crossing: edge points only, no plane needed.
        {"degenerate",
         {{{-100, 50, 0}, {200, 50, 300}, {50, 50, 150}}},
         {{0, 50, 100}, {100, 50, 200}, {0, 50, 100}, {100, 50, 200}, {50, 50, 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_points(clip(c.t), c.expected);
    }
}

// Strip slots 0 and 2 hold the two edge points, slots 1 and 3 the vertices 1 and 2. Edge 2-0 runs
// from vertex 2, so its t = 3 / 13 is the share of vertex 0. Color channels are cut to whole
// numbers, which turns 7.69 into 7 where rounding would give 8.
TEST(RasterTriangleClip, EdgePointsInterpolateDepthColorsAndParameters) {
    // Vertex 0 far left; the entry of edge 0-1 at x = 0 is at t = 0.8, the
    // exit of edge 2-0 at t = 60 / 260.
    const QK_RGB32 colors[3] = {{0, 0, 250, 0}, {250, 100, 0, 255}, {10, 10, 10, 10}};
    const QK_Parameter params[3] = {{{0.0f, 1.0f, 0.0f}}, {{1.0f, 0.0f, 0.5f}}, {{0.5f, 0.5f, 1.0f}}};
    Triangle t{{{-200, 50, 1000}, {50, 20, 2000}, {60, 80, 3000}}, colors, params};
    const Clip_Output out = clip(t);
    ASSERT_EQ(out.count, 4);
    // E01 at t = 0.8: z 1800, blue 200, green 80, red 50, alpha 204.
    EXPECT_EQ(out.points[0].z, 1800);
    EXPECT_EQ(rgb32_word(out.colors[0]), rgb32_word(QK_RGB32{200, 80, 50, 204}));
    EXPECT_NEAR(out.params[0].p[0], 0.8f, 1e-6);
    EXPECT_NEAR(out.params[0].p[1], 0.2f, 1e-6);
    EXPECT_NEAR(out.params[0].p[2], 0.4f, 1e-6);
    // E20 (strip slot 2) at t = 3 / 13: z 3000 - 2000 x 3 / 13 = 2538.46,
    // red 10 + 240 x 3 / 13 = 65.38, the others 10 - 10 x 3 / 13 = 7.69.
    EXPECT_EQ(out.points[2].z, 2538);
    EXPECT_EQ(rgb32_word(out.colors[2]), rgb32_word(QK_RGB32{7, 7, 65, 7}));
    EXPECT_NEAR(out.params[2].p[0], 0.5f - 0.5f * 3.0f / 13.0f, 1e-6);
    EXPECT_NEAR(out.params[2].p[2], 1.0f - 3.0f / 13.0f, 1e-6);
    // The vertices keep their own values.
    EXPECT_EQ(rgb32_word(out.colors[1]), rgb32_word(colors[1]));
    EXPECT_EQ(rgb32_word(out.colors[3]), rgb32_word(colors[2]));
}

TEST(RasterTriangleClip, WithoutAttributesOnlyPointsAreWritten) {
    Triangle t{{{-200, 50, 0}, {50, 20, 0}, {60, 80, 0}}};
    const Clip_Output out = clip(t);
    ASSERT_EQ(out.count, 4);
    // The loop covers all eight slots, including the four whose points were written. The floats
    // stay untouched as well, although clip passes per-vertex floats of 0: without parameters they
    // are not written.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rgb32_word(out.colors[i]), 0x07070707u);
        EXPECT_EQ(out.params[i].p[0], -7.0f);
        EXPECT_EQ(out.floats[i], -7.0f);
    }
}

// --- inner steps --------------------------------------------------------------------

struct Edge_Out {
    // Collects what one edge clip reports. The starting values of -1 and 99 mark fields that were
    // not written; CLIP_SIDE_NONE is a real answer, meaning that the end point lies inside, so it
    // could not serve as the marker.
    bool visible;
    Clip_Point entry{-1, -1, -1}, exit{-1, -1, -1};
    QK_RGB32 color_entry{}, color_exit{};
    QK_Parameter param_entry{}, param_exit{};
    float float_entry = -1, float_exit = -1;
    uint16_t side_entry = 99, side_exit = 99;
};

// Clips the directed edge a to b against kRect. Color inputs and normals are passed as null, so
// tests through this helper cover geometry, sides, parameters and floats. The addresses of fa and
// fb refer to this function's own copies, and the output normals are discarded.
Edge_Out clip_edge(Clip_Point a, Clip_Point b, bool no_retry = false, const QK_Rendition* rendition = nullptr,
                   const QK_Parameter* pa = nullptr, const QK_Parameter* pb = nullptr, float fa = 0, float fb = 0) {
    Edge_Out e;
    QK_Vector na, nb;
    e.visible = clip_edge_to_rectangle(rendition, kRect, a, b, &e.entry, &e.exit, nullptr, nullptr, &e.color_entry,
                                       &e.color_exit, pa, pb, &e.param_entry, &e.param_exit, nullptr, nullptr, &na,
                                       &nb, &fa, &fb, &e.float_entry, &e.float_exit, &e.side_entry, &e.side_exit,
                                       no_retry);
    return e;
}

// At a rectangle corner the x and y crossings have the same t: the first edge reaches x = 0 and y
// = 0 together at t = 0.5. The side code has to settle the tie, because insert_rectangle_corners
// is steered by side codes and not by points; a different winner would change which corners it
// adds.
TEST(RasterTriangleClipEdge, ThroughACornerTheYSideWins) {
    Edge_Out in = clip_edge({-50, -50, 0}, {50, 50, 0});
    ASSERT_TRUE(in.visible);
    EXPECT_EQ(in.side_entry, CLIP_SIDE_Y_MIN);
    EXPECT_EQ(in.side_exit, CLIP_SIDE_NONE);
    EXPECT_EQ(in.entry.x, 0.0);
    EXPECT_EQ(in.entry.y, 0.0);
    EXPECT_EQ(in.exit.x, 50.0);

    Edge_Out out = clip_edge({50, 50, 0}, {150, 150, 0});
    ASSERT_TRUE(out.visible);
    EXPECT_EQ(out.side_entry, CLIP_SIDE_NONE);
    EXPECT_EQ(out.side_exit, CLIP_SIDE_Y_MAX);
    EXPECT_EQ(out.exit.x, 100.0);
    EXPECT_EQ(out.exit.y, 100.0);

    // Going the other way through the same corner.
    Edge_Out back = clip_edge({150, 150, 0}, {50, 50, 0});
    EXPECT_EQ(back.side_entry, CLIP_SIDE_Y_MAX);
}

// Swapping the direction of an edge swaps entry and exit. In the second case x falls from 150 to
// -50, so x max is crossed at t = 0.25, where y = 30, and x min at t = 0.75, where y = 50.
TEST(RasterTriangleClipEdge, SidesOfEachCrossing) {
    struct Case {
        Clip_Point a, b;
        uint16_t entry, exit;
        double entry_x, entry_y, exit_x, exit_y;
    };
    const Case cases[] = {
        {{-50, 50, 0}, {150, 50, 0}, CLIP_SIDE_X_MIN, CLIP_SIDE_X_MAX, 0, 50, 100, 50},
        {{150, 20, 0}, {-50, 60, 0}, CLIP_SIDE_X_MAX, CLIP_SIDE_X_MIN, 100, 30, 0, 50},
        {{30, -100, 0}, {30, 300, 0}, CLIP_SIDE_Y_MIN, CLIP_SIDE_Y_MAX, 30, 0, 30, 100},
        {{70, 300, 0}, {70, 50, 0}, CLIP_SIDE_Y_MAX, CLIP_SIDE_NONE, 70, 100, 70, 50},
    };
    for (const Case& c : cases) {
        const Edge_Out e = clip_edge(c.a, c.b);
        ASSERT_TRUE(e.visible);
        EXPECT_EQ(e.side_entry, c.entry);
        EXPECT_EQ(e.side_exit, c.exit);
        EXPECT_DOUBLE_EQ(e.entry.x, c.entry_x);
        EXPECT_DOUBLE_EQ(e.entry.y, c.entry_y);
        EXPECT_DOUBLE_EQ(e.exit.x, c.exit_x);
        EXPECT_DOUBLE_EQ(e.exit.y, c.exit_y);
    }
    // The first edge lies wholly left of x = 0. The one after it has a bounding box that overlaps
    // the rectangle, but at x = 0 it is already at y = 110, so comparing ranges is not enough to
    // reject it.
    EXPECT_FALSE(clip_edge({-50, 50, 0}, {-10, 80, 0}).visible);
    EXPECT_FALSE(clip_edge({-50, 60, 0}, {50, 160, 0}).visible);  // passes above the corner (0, 100)
}

TEST(RasterTriangleClipEdge, AnEdgeVisibleOnlyInItsLastThousandthIsRetriedFromItsOtherEnd) {
    // t0 = 100000 / 100050 > 0.999.
    const Clip_Point a = {-100000, 50, 0}, b = {50, 50, 100050};
    // Seen from b, the crossing at x = 0 is at t = 50 / 100050, about 0.0005, far from the limit.
    // In that direction it is an exit, yet the result must be reported for the direction a to b:
    // the entry carries side x min and the exit is b itself.
    const Edge_Out retried = clip_edge(a, b);
    ASSERT_TRUE(retried.visible);
    EXPECT_EQ(retried.side_entry, CLIP_SIDE_X_MIN);
    EXPECT_EQ(retried.side_exit, CLIP_SIDE_NONE);
    EXPECT_EQ(retried.entry.x, 0.0);
    EXPECT_DOUBLE_EQ(retried.entry.y, 50.0);
    EXPECT_NEAR(retried.entry.z, 100000.0, 1e-6);
    EXPECT_EQ(retried.exit.x, 50.0);
    EXPECT_EQ(retried.exit.z, 100050.0);

    // Without the retry such an edge is dropped.
    EXPECT_FALSE(clip_edge(a, b, true).visible);
    // Just under the limit it is clipped as it stands.
    EXPECT_TRUE(clip_edge({-49000, 50, 0}, {50, 50, 0}, true).visible);
}

TEST(RasterTriangleClipEdge, PerspectiveCorrectionWeighsParametersByThePerVertexFloats) {
    QK_Rendition rendition = qk::make_rendition(kRect);
    const QK_Parameter pa = {{0.0f, 0.0f, 0.0f}}, pb = {{3.0f, 3.0f, 3.0f}};
    // Entry at t = 0.5; with r = 2, t' = 0.5 / (-0.5 + 2) = 1/3.
    const Edge_Out linear = clip_edge({-100, 50, 0}, {100, 50, 0}, false, &rendition, &pa, &pb, 1.0f, 2.0f);
    EXPECT_NEAR(linear.param_entry.p[0], 1.5f, 1e-6);
    EXPECT_NEAR(linear.float_entry, 1.5f, 1e-6);

    // The flag stays set in this rendition, so the uncorrected clip has to run before this line.
    qk::mode_state(rendition).texture_flags = 1;
    const Edge_Out corrected = clip_edge({-100, 50, 0}, {100, 50, 0}, false, &rendition, &pa, &pb, 1.0f, 2.0f);
    EXPECT_NEAR(corrected.param_entry.p[0], 1.0f, 1e-6);
    EXPECT_NEAR(corrected.float_entry, 4.0f / 3.0f, 1e-6);
    EXPECT_NEAR(corrected.param_exit.p[0], 3.0f, 1e-6);
}

// Builds the small part of the context that corner insertion needs. Vertex 0 anchors the depth
// plane, so a corner's depth is 10 + x + 2y, for instance 310 at (100, 100). The zeroed count
// matters because corners are appended to the points already there, and the zeroed color flag
// means that no colors are computed unless a test turns them on.
Triangle_Clip_Context corner_context(bool winding) {
    Triangle_Clip_Context c{};
    c.vertex[0] = {0, 0, 10};
    c.winding = winding;
    c.z_dx = 1.0;
    c.z_dy = 2.0;
    return c;
}

// With y pointing up, winding false visits the sides in the order x min, y max, x max, y min, and
// winding true goes the opposite way. A corner is added at each change of side, so neighboring
// sides are one corner apart in one direction and three in the other. From a side to itself no
// corner is added, not a full round of four, and a side of NONE at either end adds nothing.
TEST(RasterTriangleClipCorners, WalkTheBoundaryInTheTriangleDirection) {
    struct Case {
        bool winding;
        uint16_t from, to;
        std::vector<std::pair<double, double>> corners;
    };
    const Case cases[] = {
        {false, CLIP_SIDE_X_MIN, CLIP_SIDE_Y_MIN, {{0, 100}, {100, 100}, {100, 0}}},
        {false, CLIP_SIDE_Y_MIN, CLIP_SIDE_X_MIN, {{0, 0}}},
        {false, CLIP_SIDE_X_MAX, CLIP_SIDE_Y_MAX, {{100, 0}, {0, 0}, {0, 100}}},
        {true, CLIP_SIDE_Y_MIN, CLIP_SIDE_X_MIN, {{100, 0}, {100, 100}, {0, 100}}},
        {true, CLIP_SIDE_X_MIN, CLIP_SIDE_Y_MIN, {{0, 0}}},
        {true, CLIP_SIDE_Y_MAX, CLIP_SIDE_X_MAX, {{0, 100}, {0, 0}, {100, 0}}},
        {false, CLIP_SIDE_NONE, CLIP_SIDE_X_MIN, {}},
        {true, CLIP_SIDE_X_MAX, CLIP_SIDE_NONE, {}},
        {true, CLIP_SIDE_X_MAX, CLIP_SIDE_X_MAX, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "winding " << k.winding << " " << k.from << " -> " << k.to);
        Triangle_Clip_Context c = corner_context(k.winding);
        insert_rectangle_corners(&c, kRect, k.from, k.to, false);
        // Fatal, so that the loop does not read positions or expected corners that do not exist.
        ASSERT_EQ(c.count, int(k.corners.size()));
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(c.position[i].x, k.corners[i].first);
            EXPECT_EQ(c.position[i].y, k.corners[i].second);
            EXPECT_EQ(c.position[i].z, 10 + k.corners[i].first + 2 * k.corners[i].second);
        }
    }
}

// The slopes are set by hand, and the three vertex colors are equal, so the results can come only
// from vertex 0 plus slope times distance. The first corner is at x = 0 and keeps the color
// unchanged; the second is 100 units away. Slopes are stored red, green, blue, alpha, whereas
// QK_RGB32 lists blue first. Without clamping, 350 and -95 would not fit a byte.
TEST(RasterTriangleClipCorners, CornerColorsAreClampedWherethePlaneOvershoots) {
    const QK_RGB32 c0 = {5, 128, 250, 255};
    Triangle_Clip_Context c = corner_context(false);
    c.has_colors = true;
    c.color[0] = c.color[1] = c.color[2] = &c0;
    // Per unit of x: red +1, green +0.5, blue -1, alpha +0.
    const float dx[4] = {1.0f, 0.5f, -1.0f, 0.0f};
    for (int k = 0; k < 4; ++k) c.color_dx[k] = dx[k], c.color_dy[k] = 0.0f;
    insert_rectangle_corners(&c, kRect, CLIP_SIDE_X_MIN, CLIP_SIDE_X_MAX, false);  // (0, 100), (100, 100)
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(rgb32_word(c.colors[0]), rgb32_word(c0));
    // red 350 -> 255, green 178, blue -95 -> 0.
    EXPECT_EQ(rgb32_word(c.colors[1]), rgb32_word(QK_RGB32{0, 178, 255, 255}));
}

// With these vertices t = x / 10 and s = y / 10. The point (0, 5) has t = 0 and is rejected, while
// (5, 0) with s = 0 and (5, 5) with s + t = 1 are accepted. Vertex 0 has t = 0, so it is outside
// too.
TEST(RasterTriangleClipPointInTriangle, InsideExcludesTheEdgeFromVertexZeroToTwo) {
    Triangle_Clip_Context c{};
    c.vertex[0] = {0, 0, 0};
    c.vertex[1] = {10, 0, 0};
    c.vertex[2] = {0, 10, 0};
    struct Case {
        double x, y;
        bool inside;
    };
    // p = P0 + t e1 + s e2 with t > 0, 0 <= s <= 1, s + t <= 1.
    const Case cases[] = {{2, 2, true},  {5, 5, true},   {0, 5, false}, {5, 0, true},
                          {6, 5, false}, {-1, 1, false}, {0, 0, false}, {1, -0.1, false}};
    for (const Case& k : cases) EXPECT_EQ(point_in_triangle(k.x, k.y, c), k.inside) << k.x << ", " << k.y;

    // Edge 0-1 vertical: the other formula.
    c.vertex[1] = {0, 10, 0};
    c.vertex[2] = {10, 0, 0};
    EXPECT_TRUE(point_in_triangle(2, 2, c));
    EXPECT_FALSE(point_in_triangle(6, 6, c));
    // The point (0, 2) lies between vertices 0 and 1, but a triangle without area contains
    // nothing.
    c.vertex[2] = {0, -5, 0};  // collinear
    EXPECT_FALSE(point_in_triangle(0, 2, c));
}

// --- against a reference: Sutherland-Hodgman on the four half-planes -------------------

struct Ref_Point {
    // Kept in double and not rounded, so that the rounding of the clipper's output can be measured
    // against it.
    double x, y;
};

// Cuts the polygon by one half-plane after another, each pass working on the result of the last. A
// pass walks the edges in order, keeps the points inside and adds a crossing where an edge changes
// sides, so the direction of the input is preserved. Points on a side count as inside; a triangle
// that merely touches the rectangle can therefore leave a polygon of zero area.
std::vector<Ref_Point> clip_polygon(std::vector<Ref_Point> poly, const QK_Int_Rectangle& r) {
    auto clip_by = [](const std::vector<Ref_Point>& in, auto inside, auto cross) {
        std::vector<Ref_Point> out;
        for (size_t i = 0; i < in.size(); ++i) {
            const Ref_Point& p = in[i];
            const Ref_Point& q = in[(i + 1) % in.size()];
            const bool pi = inside(p), qi = inside(q);
            if (pi) out.push_back(p);
            // The crossing is computed only when the two ends lie on different sides of the line,
            // so the coordinate difference that at_x and at_y divide by is not zero.
            if (pi != qi) out.push_back(cross(p, q));
        }
        return out;
    };
    auto at_x = [](double x) {
        return [x](const Ref_Point& p, const Ref_Point& q) {
            return Ref_Point{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)};
        };
    };
    auto at_y = [](double y) {
        return [y](const Ref_Point& p, const Ref_Point& q) {
            return Ref_Point{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y};
        };
    };
    poly = clip_by(poly, [&](const Ref_Point& p) { return p.x >= r.xmin; }, at_x(r.xmin));
    if (!poly.empty()) poly = clip_by(poly, [&](const Ref_Point& p) { return p.x <= r.xmax; }, at_x(r.xmax));
    if (!poly.empty()) poly = clip_by(poly, [&](const Ref_Point& p) { return p.y >= r.ymin; }, at_y(r.ymin));
    if (!poly.empty()) poly = clip_by(poly, [&](const Ref_Point& p) { return p.y <= r.ymax; }, at_y(r.ymax));
    return poly;
}

// Shoelace formula, positive for a counterclockwise polygon with y up and 0 for an empty one. It
// is a template because it serves both integer output points and reference points; both are
// converted to double before multiplying.
template <class P>
double signed_area(const std::vector<P>& poly) {
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const P& p = poly[i];
        const P& q = poly[(i + 1) % poly.size()];
        a += double(p.x) * double(q.y) - double(q.x) * double(p.y);
    }
    return a / 2;
}

// The triangle's attributes as exact barycentric interpolation.
struct Barycentric {
    // Members are initialized in the order of this declaration. The edge vectors use x0 and y0,
    // and det uses the edge vectors, so reordering the names would read values that are not set
    // yet.
    double x0, y0, e1x, e1y, e2x, e2y, det;
    explicit Barycentric(const QK_DCI_Point* p)
        : x0(p[0].x), y0(p[0].y), e1x(p[1].x - x0), e1y(p[1].y - y0), e2x(p[2].x - x0), e2y(p[2].y - y0),
          det(e1x * e2y - e2x * e1y) {}
    // Here u is the share of vertex 1 and v that of vertex 2. For the triangle (0, 0), (10, 0),
    // (0, 10) the point (2, 5) has u = 0.2 and v = 0.5, so values 0, 10, 20 give 2 + 10 = 12. The
    // determinant must not be 0.
    double at(double x, double y, double a0, double a1, double a2) const {
        const double qx = x - x0, qy = y - y0;
        const double u = (qx * e2y - e2x * qy) / det;
        const double v = (e1x * qy - qx * e1y) / det;
        return a0 + u * (a1 - a0) + v * (a2 - a0);
    }
    // Points on all three edges count as inside here, unlike in point_in_triangle, which leaves
    // out the edge from vertex 0 to 2.
    bool contains(double x, double y) const {
        const double qx = x - x0, qy = y - y0;
        const double u = (qx * e2y - e2x * qy) / det;
        const double v = (e1x * qy - qx * e1y) / det;
        return u >= 0 && v >= 0 && u + v <= 1;
    }
    // |x slope x (x - x0)| + |y slope x (y - y0)|: the size of the terms
    // whose single-precision slopes limit the corners' accuracy.
    double term_size(double x, double y, double a0, double a1, double a2) const {
        // The slopes of the attribute per unit of x and y. The terms are added by magnitude
        // because two large ones can cancel to a small value while their rounding errors remain.
        const double sx = ((a1 - a0) * e2y - (a2 - a0) * e1y) / det;
        const double sy = -((a1 - a0) * e2x - (a2 - a0) * e1x) / det;
        return std::fabs(sx * (x - x0)) + std::fabs(sy * (y - y0)) + std::fabs(a0);
    }
};

TEST(RasterTriangleClipReference, RandomTrianglesAgreeWithPolygonClipping) {
    // A fixed seed repeats the same run on one standard library. The distribution's algorithm is
    // left to the implementation, so another library may draw other triangles; the totals at the
    // end are therefore checked as lower bounds.
    std::mt19937 rng(20240611);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int compared = 0, empty = 0, far = 0;
    int by_count[9] = {};
    for (int iteration = 0; iteration < 4000; ++iteration) {
        QK_Int_Rectangle rect;
        rect.xmin = uniform(-50, 200);
        rect.xmax = rect.xmin + uniform(1, 300);
        rect.ymin = uniform(-50, 200);
        rect.ymax = rect.ymin + uniform(1, 300);
        QK_DCI_Point p[3];
        QK_RGB32 colors[3];
        QK_Parameter params[3];
        bool has_far = false;
        for (int i = 0; i < 3; ++i) {
            const int kind = uniform(0, 9);
            // Seven draws in ten stay within 300 units of the rectangle, two within 30000 and one
            // within 3000000. The widest range is what can push the visible part of an edge into
            // its last thousandth.
            const int spread = kind < 7 ? 300 : (kind < 9 ? 30000 : 3000000);
            has_far |= kind == 9;
            p[i].x = uniform(rect.xmin - spread, rect.xmax + spread);
            p[i].y = uniform(rect.ymin - spread, rect.ymax + spread);
            p[i].z = uniform(0, 60000);
            colors[i] = QK_RGB32{uint8_t(uniform(0, 255)), uint8_t(uniform(0, 255)), uint8_t(uniform(0, 255)),
                                 uint8_t(uniform(0, 255))};
            for (float& v : params[i].p) v = float(uniform(0, 1000)) / 1000.0f;
        }
        const Barycentric bary(p);
        // Must come before the first use of bary, whose functions divide by det.
        if (bary.det == 0) continue;
        SCOPED_TRACE(testing::Message() << "iteration " << iteration << ": (" << p[0].x << ", " << p[0].y << ") ("
                                        << p[1].x << ", " << p[1].y << ") (" << p[2].x << ", " << p[2].y
                                        << ") in [" << rect.xmin << ", " << rect.xmax << "] x [" << rect.ymin
                                        << ", " << rect.ymax << "]");

        std::vector<Ref_Point> ref = clip_polygon(
            {{double(p[0].x), double(p[0].y)}, {double(p[1].x), double(p[1].y)}, {double(p[2].x), double(p[2].y)}},
            rect);
        const double ref_area = ref.size() >= 3 ? signed_area(ref) : 0.0;
        double perimeter = 0;
        for (size_t i = 0; i < ref.size(); ++i)
            perimeter += std::hypot(ref[(i + 1) % ref.size()].x - ref[i].x, ref[(i + 1) % ref.size()].y - ref[i].y);
        // Rounding moves a vertex by at most 0.5 on each axis, about 0.71 in all, so the area can
        // change by roughly 0.71 times the perimeter. The whole perimeter plus 2 leaves some room
        // and still works for tiny polygons.
        const double area_tolerance = perimeter + 2.0;

        Triangle t{{p[0], p[1], p[2]}, colors, params};
        const Clip_Output out = clip(t, rect);
        if (std::fabs(ref_area) < 1e-9) {
            // Nothing, or a sliver along the boundary.
            if (out.count >= 3 && out.count <= 8) {
                std::vector<QK_DCI_Point> strip(out.points, out.points + out.count);
                EXPECT_LE(std::fabs(signed_area(strip)), area_tolerance);
            } else {
                EXPECT_EQ(out.count, 0);
            }
            ++empty;
            continue;
        }
        // Fatal because the count is used as an index below, into by_count, the output arrays and
        // the order table.
        ASSERT_GE(out.count, 3);
        ASSERT_LE(out.count, 8);
        const int n = out.count;
        ++compared;
        ++by_count[n];
        far += has_far;

        // Each output vertex is a reference vertex, rounded; each reference
        // vertex is among the output.
        const double near = 0.5 + 1e-6;
        auto close = [&](const QK_DCI_Point& a, const Ref_Point& b) {
            return std::fabs(a.x - b.x) <= near && std::fabs(a.y - b.y) <= near;
        };
        // The two loops complement each other: this one finds stray output vertices, the next one
        // finds missing ones. Neither notices repeated points; the area checks further down look
        // at the shape as a whole.
        for (int i = 0; i < n; ++i) {
            const bool found = std::any_of(ref.begin(), ref.end(), [&](const Ref_Point& r) { return close(out.points[i], r); });
            EXPECT_TRUE(found) << "output vertex " << i << " (" << out.points[i].x << ", " << out.points[i].y << ")";
        }
        for (const Ref_Point& r : ref) {
            const bool found = std::any_of(out.points, out.points + n, [&](const QK_DCI_Point& o) { return close(o, r); });
            EXPECT_TRUE(found) << "reference vertex (" << r.x << ", " << r.y << ")";
        }

        // Undoing the strip order gives the boundary in the triangle's own
        // direction, and the strip's triangles tile it without overlap. A
        // rectangle inside the triangle comes as its corners in their own
        // order, whatever the triangle's direction.
        const int order[8] = {0, 1, n - 1, 2, n - 2, 3, n - 3, 4};
        // For n = 5 the strip slots 0 to 4 go to boundary places 0, 1, 4, 2, 3. Only the first n
        // entries of the table are used, and for those each place is filled once.
        std::vector<QK_DCI_Point> boundary(n);
        for (int k = 0; k < n; ++k) boundary[order[k]] = out.points[k];
        // A triangle is convex, so having all four corners inside means that the whole rectangle
        // is inside.
        const bool contains_rectangle = bary.contains(rect.xmin, rect.ymin) && bary.contains(rect.xmin, rect.ymax) &&
                                        bary.contains(rect.xmax, rect.ymin) && bary.contains(rect.xmax, rect.ymax);
        if (contains_rectangle) {
            EXPECT_EQ(n, 4);
            EXPECT_NEAR(std::fabs(signed_area(boundary)), std::fabs(ref_area), area_tolerance);
        } else {
            // Compared with its sign, so a boundary that runs against the triangle's direction
            // fails unless its area is within the tolerance.
            EXPECT_NEAR(signed_area(boundary), ref_area, area_tolerance);
        }
        // Adds the n - 2 strip triangles by magnitude. If some overlapped or folded back, the sum
        // would exceed the polygon's area.
        double strip_area = 0;
        for (int k = 0; k + 2 < n; ++k)
            strip_area += std::fabs(signed_area(std::vector<QK_DCI_Point>{out.points[k], out.points[k + 1], out.points[k + 2]}));
        EXPECT_NEAR(strip_area, std::fabs(ref_area), area_tolerance);

        // Attributes at each output vertex, where its reference vertex is
        // unambiguous.
        for (int i = 0; i < n; ++i) {
            int match = -1, candidates = 0;
            for (size_t r = 0; r < ref.size(); ++r) {
                if (std::fabs(out.points[i].x - ref[r].x) <= 1.0 && std::fabs(out.points[i].y - ref[r].y) <= 1.0) {
                    ++candidates;
                    match = int(r);
                }
            }
            // Two reference vertices within one unit of the output point may carry quite different
            // attributes when the triangle is steep, so there would be no single value to expect.
            if (candidates != 1) continue;
            const double x = ref[match].x, y = ref[match].y;
            SCOPED_TRACE(testing::Message() << "at (" << x << ", " << y << ")");
            EXPECT_NEAR(out.points[i].z, bary.at(x, y, p[0].z, p[1].z, p[2].z), 0.5 + 1e-3);
            const uint8_t QK_RGB32::*channels[4] = {&QK_RGB32::r, &QK_RGB32::g, &QK_RGB32::b, &QK_RGB32::a};
            for (auto ch : channels) {
                const double a0 = colors[0].*ch, a1 = colors[1].*ch, a2 = colors[2].*ch;
                const double expected = std::clamp(bary.at(x, y, a0, a1, a2), 0.0, 255.0);
                // Cutting to a whole number can lose almost 1. The last part grows with the size
                // of the plane's terms: a total of 1000000 allows another 0.24.
                const double slack = 1.0 + 1e-6 + 2.4e-7 * bary.term_size(x, y, a0, a1, a2);
                EXPECT_NEAR(double(out.colors[i].*ch), expected, slack);
            }
            for (int k = 0; k < 3; ++k) {
                const double a0 = params[0].p[k], a1 = params[1].p[k], a2 = params[2].p[k];
                const double slack = 1e-5 + 2.4e-7 * bary.term_size(x, y, a0, a1, a2);
                EXPECT_NEAR(out.params[i].p[k], bary.at(x, y, a0, a1, a2), slack);
            }
            EXPECT_EQ(out.floats[i], 0.0f);
        }
        // Stops at the first failing triangle, whose coordinates the trace above reports, instead
        // of repeating similar failures for the rest of the sample.
        if (HasFailure()) break;
    }
    // The sample reaches every kind of case.
    EXPECT_GT(compared, 1000);
    EXPECT_GT(empty, 100);
    EXPECT_GT(far, 50);
    // Seven is the most a triangle can have here: it starts with three vertices, and each of the
    // four sides can add one.
    for (int n = 3; n <= 7; ++n) EXPECT_GT(by_count[n], 0) << n << " vertices";
}

}  // namespace
