// Polygons (records 62 to 65): what they hand to the polytriangle records.
//
// The polytriangle records of the established renderer are replaced by spies
// that keep each strip, so the tests see exactly what a polygon draws
// through the table, whatever rasterizers are installed there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "support/driver_fixture.h"

namespace {

// One call that reached a polytriangle record. A float spy fills points and an integer spy fills
// dci_points; the other vector stays empty. The flat spies leave has_color and single false.
struct Strip_Call {
    int record;
    const void* owner;
    std::vector<QK_Point> points;
    std::vector<QK_DCI_Point> dci_points;
    bool has_color;
    QK_RGB32 color;
    bool single;
    // Kept only to compare addresses. The rendition may have been a temporary copy that is
    // released before the test looks at the strip, so this pointer must not be followed.
    const Rendition_Record* rendition;
    int32_t depth_offset;  // of the rendition the strip was drawn with, read during the call
};

// Global because the spies are plain functions in the action table and can carry no state of their
// own. The Polygon_Window constructor empties it, so building a second window discards the strips
// of the first.
std::vector<Strip_Call> g_strips;

// Fills in what the four spies have in common. The empty braces zero every other field, which is
// what lets a flat spy skip the color fields.
Strip_Call begin(int record, QK_Owner owner, QK_Rendition_Arg rendition) {
    Strip_Call c{};
    c.record = record;
    c.owner = owner;
    c.rendition = rendition->get();
    // Read during the call, while the rendition handed over is certain to exist; a copy made for
    // the depth offset is gone once the polygon function returns.
    c.depth_offset = (*rendition)->face->depth_offset;
    return c;
}

// A spy is not told which record it was called through, so the record number is baked in as R.
// Each table entry gets its own instantiation, and that is how a test can tell a 2D strip from a
// DC strip.
template <int R>
void spy_flat(QK_Owner o, QK_Rendition_Arg r, int n, const QK_Point* p) {
    Strip_Call c = begin(R, o, r);
    // The points are copied because the polygon function may have built them in storage that ends
    // with the call.
    c.points.assign(p, p + n);
    g_strips.push_back(c);
}
template <int R>
void spy_colorized(QK_Owner o, QK_Rendition_Arg r, int n, const QK_Point* p, const QK_RGB32* color, bool single) {
    Strip_Call c = begin(R, o, r);
    c.points.assign(p, p + n);
    c.has_color = true;
    // Needs a non-null color. Only the first one is kept, even when single is false and the array
    // holds one color per triangle.
    c.color = *color;
    c.single = single;
    g_strips.push_back(c);
}
template <int R>
void spy_flat_dci(QK_Owner o, QK_Rendition_Arg r, int n, const QK_DCI_Point* p) {
    Strip_Call c = begin(R, o, r);
    c.dci_points.assign(p, p + n);
    g_strips.push_back(c);
}
template <int R>
void spy_colorized_dci(QK_Owner o, QK_Rendition_Arg r, int n, const QK_DCI_Point* p, const QK_RGB32* color,
                       bool single) {
    Strip_Call c = begin(R, o, r);
    c.dci_points.assign(p, p + n);
    c.has_color = true;
    c.color = *color;
    c.single = single;
    g_strips.push_back(c);
}

// The table stores its functions as untyped pointers. A template spy must be named with its record
// number, as in spy_flat<A_2D_POLYTRIANGLE>, so that the parameter type can be deduced.
void* address(auto f) { return reinterpret_cast<void*>(f); }

// An established renderer whose polygon functions are the real ones, while the eight polytriangle
// records they draw through are spies. Tests build a fresh one per case, which also gives them an
// empty strip list and call log.
struct Polygon_Window {
    Driver_Window w{32, 32};
    QK_Rendition rendition = qk::make_rendition({0, 31, 0, 31});

    explicit Polygon_Window(int32_t color_system = 1, int32_t depth = 16) {
        // Has to run before the spies go in, since establishing writes functions into this same
        // table.
        w.establish(color_system, depth);
        Action_Record* t = w.renderer().action_table;
        // Only the function is swapped. The owner set by establish stays, so a spy receives the
        // same owner as the rasterizer it replaces.
        t[A_2D_POLYTRIANGLE].function = address(spy_flat<A_2D_POLYTRIANGLE>);
        t[A_DC_POLYTRIANGLE].function = address(spy_flat<A_DC_POLYTRIANGLE>);
        t[A_2DI_POLYTRIANGLE].function = address(spy_flat_dci<A_2DI_POLYTRIANGLE>);
        t[A_DCI_POLYTRIANGLE].function = address(spy_flat_dci<A_DCI_POLYTRIANGLE>);
        t[A_2D_COLORIZED_POLYTRIANGLE].function = address(spy_colorized<A_2D_COLORIZED_POLYTRIANGLE>);
        t[A_DC_COLORIZED_POLYTRIANGLE].function = address(spy_colorized<A_DC_COLORIZED_POLYTRIANGLE>);
        t[A_2DI_COLORIZED_POLYTRIANGLE].function = address(spy_colorized_dci<A_2DI_COLORIZED_POLYTRIANGLE>);
        t[A_DCI_COLORIZED_POLYTRIANGLE].function = address(spy_colorized_dci<A_DCI_COLORIZED_POLYTRIANGLE>);
        // Cleared last, so that strips of an earlier window and calls logged while establishing do
        // not count towards the test.
        g_strips.clear();
        qk::clear_call_log();
    }

    // Sends a float polygon through the given record. Any negative count stands for the size of
    // the vector, so a negative count cannot reach the polygon function this way.
    void polygon(int record, const std::vector<QK_Point>& points, const QK_RGB32* color = nullptr, int count = -1) {
        qk_call_action<Polygon_2D_Action>(&w.renderer(), record, &rendition, count < 0 ? int(points.size()) : count,
                                          points.empty() ? nullptr : points.data(), color);
    }
    // The integer counterpart. It is separate because the integer records take QK_DCI_Point
    // arrays; a record of the wrong kind would read the points as the wrong type.
    void polygon_i(int record, const std::vector<QK_DCI_Point>& points, const QK_RGB32* color = nullptr) {
        qk_call_action<Polygon_2DI_Action>(&w.renderer(), record, &rendition, int(points.size()), points.data(),
                                           color);
    }
};

// Exact comparison without a tolerance, because vertices must arrive unchanged, depth included.
bool same_point(const QK_Point& a, const QK_Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Half the cross product of the two edges that leave t[0], ignoring z. The absolute value makes
// the winding irrelevant: (0,0), (2,0), (2,1) gives |2 * 1 - 2 * 0| / 2 = 1 in either direction.
// Needs at least three points, so callers assert the size first.
double triangle_area(const std::vector<QK_Point>& t) {
    return std::fabs((double(t[1].x) - t[0].x) * (double(t[2].y) - t[0].y) -
                     (double(t[2].x) - t[0].x) * (double(t[1].y) - t[0].y)) /
           2;
}

// Each corner has its own z, so a strip that mixes up depths fails same_point even where x and y
// are right.
const std::vector<QK_Point> kSquare = {{1, 1, 5}, {9, 1, 6}, {9, 9, 7}, {1, 9, 8}};
const std::vector<QK_Point> kPentagon = {{10, 2, 0}, {18, 8, 1}, {15, 17, 2}, {5, 17, 3}, {2, 8, 4}};
const std::vector<QK_Point> kTriangle = {{1, 1, 0}, {9, 1, 0}, {5, 9, 0}};
// An L of area 3: not convex, so it is triangulated.
const std::vector<QK_Point> kEll = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};

// A strip draws a triangle for every three consecutive vertices, so the order alternates between
// the two ends of the outline. For five points, 0 1 4 2 3 gives the triangles 0 1 4, 1 4 2 and 4 2
// 3, which cover the pentagon once.
TEST(SimplePolygons, ConvexPolygonsBecomeOneZigZagStrip) {
    struct Case {
        const char* name;
        const std::vector<QK_Point>* points;
        // order[k] is the index in the polygon of the strip's vertex k.
        std::vector<int> order;
    };
    const Case cases[] = {
        {"triangle", &kTriangle, {0, 1, 2}},
        {"four points: p0 p1 p3 p2", &kSquare, {0, 1, 3, 2}},
        {"five points: p0 p1 p4 p2 p3", &kPentagon, {0, 1, 4, 2, 3}},
    };
    const QK_RGB32 color = {1, 2, 3, 4};
    struct Route {
        int polygon, flat, colorized;
    };
    const Route routes[] = {{A_2D_POLYGON, A_2D_POLYTRIANGLE, A_2D_COLORIZED_POLYTRIANGLE},
                            {A_DC_POLYGON, A_DC_POLYTRIANGLE, A_DC_COLORIZED_POLYTRIANGLE}};
    for (const Route& route : routes)
        for (const Case& c : cases)
            for (const bool with_color : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << " record " << route.polygon << " color " << with_color);
                Polygon_Window p;
                p.polygon(route.polygon, *c.points, with_color ? &color : nullptr);
                ASSERT_EQ(g_strips.size(), 1u);
                const Strip_Call& s = g_strips[0];
                EXPECT_EQ(s.record, with_color ? route.colorized : route.flat);
                EXPECT_EQ(s.owner, &p.w.renderer());
                EXPECT_EQ(s.rendition, p.rendition.get());
                ASSERT_EQ(s.points.size(), c.order.size());
                for (std::size_t k = 0; k < c.order.size(); ++k)
                    EXPECT_TRUE(same_point(s.points[k], (*c.points)[std::size_t(c.order[k])])) << k;
                if (with_color) {
                    EXPECT_EQ(rgb32_word(s.color), rgb32_word(color));
                    // The one color applies to the whole strip; with single false it would be read
                    // as an array with a color per triangle.
                    EXPECT_TRUE(s.single);
                }
                // The host's standard functions log their calls, so an empty log shows that the
                // polygon was not passed on to them.
                EXPECT_TRUE(qk::call_log().empty());
            }
}

// Checks a triangulation without fixing which diagonals it picks: n - 2 triangles, every vertex
// taken from the polygon, and areas that add up to the polygon's. An overlap would raise the sum
// and a gap would lower it.
TEST(SimplePolygons, OtherPolygonsAreTriangulatedIntoSingleTriangles) {
    // A regular 65-gon is convex, but too long for one strip.
    std::vector<QK_Point> circle;
    for (int i = 0; i < 65; ++i) {
        const double a = 2 * 3.14159265358979 * i / 65;
        circle.push_back({float(16 + 12 * std::cos(a)), float(16 + 12 * std::sin(a)), 0});
    }
    double circle_area = 0;
    // Shoelace formula over the stored float points, so the expected area is that of the rounded
    // polygon and not of the ideal one. It is signed and comes out positive only because the
    // points run counterclockwise.
    for (std::size_t i = 0; i < circle.size(); ++i) {
        const QK_Point& a = circle[i];
        const QK_Point& b = circle[(i + 1) % circle.size()];
        circle_area += (double(a.x) * b.y - double(b.x) * a.y) / 2;
    }
    struct Case {
        const char* name;
        const std::vector<QK_Point>* points;
        double area;
    };
    const Case cases[] = {{"an L", &kEll, 3.0}, {"65 points", &circle, circle_area}};
    const QK_RGB32 color = {9, 8, 7, 6};
    for (const Case& c : cases)
        for (const bool with_color : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << " color " << with_color);
            Polygon_Window p;
            p.polygon(A_2D_POLYGON, *c.points, with_color ? &color : nullptr);
            // The L has 6 points and gives 4 triangles; the 65-gon gives 63.
            ASSERT_EQ(g_strips.size(), c.points->size() - 2);
            double area = 0;
            for (const Strip_Call& s : g_strips) {
                EXPECT_EQ(s.record, with_color ? A_2D_COLORIZED_POLYTRIANGLE : A_2D_POLYTRIANGLE);
                ASSERT_EQ(s.points.size(), 3u);
                if (with_color) {
                    EXPECT_TRUE(s.single);
                    EXPECT_EQ(rgb32_word(s.color), rgb32_word(color));
                }
                for (const QK_Point& v : s.points) {
                    bool from_polygon = false;
                    for (const QK_Point& q : *c.points) from_polygon |= same_point(v, q);
                    EXPECT_TRUE(from_polygon);
                }
                area += triangle_area(s.points);
            }
            EXPECT_NEAR(area, c.area, 1e-3);
        }
    // The DC polygon triangulates through the DC records.
    Polygon_Window p;
    p.polygon(A_DC_POLYGON, kEll, &color);
    ASSERT_EQ(g_strips.size(), 4u);
    for (const Strip_Call& s : g_strips) EXPECT_EQ(s.record, A_DC_COLORIZED_POLYTRIANGLE);
}

// Every count below three must be ignored, negative ones included. The arrays do hold three usable
// points, so the count alone decides.
TEST(SimplePolygons, TooFewPointsDrawNothing) {
    for (const int record : {A_2D_POLYGON, A_DC_POLYGON, A_2DI_POLYGON, A_DCI_POLYGON}) {
        SCOPED_TRACE(record);
        Polygon_Window p;
        const QK_Point points2[] = {{1, 1, 0}, {5, 1, 0}, {3, 4, 0}};
        const QK_DCI_Point pointsi[] = {{1, 1, 0}, {5, 1, 0}, {3, 4, 0}};
        // These go straight through qk_call_action, since the polygon helper would replace -1 and
        // -100 by the vector's size.
        for (const int count : {2, 1, 0, -1, -100}) {
            if (record == A_2D_POLYGON || record == A_DC_POLYGON)
                qk_call_action<Polygon_2D_Action>(&p.w.renderer(), record, &p.rendition, count, points2,
                                                  static_cast<const QK_RGB32*>(nullptr));
            else
                qk_call_action<Polygon_2DI_Action>(&p.w.renderer(), record, &p.rendition, count, pointsi,
                                                   static_cast<const QK_RGB32*>(nullptr));
        }
        EXPECT_TRUE(g_strips.empty());
        EXPECT_TRUE(qk::call_log().empty());
    }
}

// For a pattern outside the supported range the polygon must reach the matching host function
// exactly once, with its rendition, count and color intact, and no strip may be drawn as well.
TEST(SimplePolygons, UnsupportedFacePatternsGoToTheHost) {
    struct Case {
        int record;
        const char* function;
    };
    const Case cases[] = {{A_2D_POLYGON, "QN_Standard_Draw_2D_Polygon"},
                          {A_DC_POLYGON, "QN_Standard_Draw_DC_Polygon"},
                          {A_2DI_POLYGON, "QN_Standard_Draw_2DI_Polygon"},
                          {A_DCI_POLYGON, "QN_Standard_Draw_DCI_Polygon"}};
    const QK_RGB32 color = {5, 5, 5, 5};
    for (const Case& c : cases)
        for (const Face_Pattern_Id pattern : {75, 1000, -1}) {
            SCOPED_TRACE(testing::Message() << c.function << " pattern " << pattern);
            Polygon_Window p;
            qk::face_state(p.rendition).face_pattern = pattern;
            qk::clear_call_log();
            if (c.record == A_2D_POLYGON || c.record == A_DC_POLYGON) p.polygon(c.record, kSquare, &color);
            else p.polygon_i(c.record, {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}}, &color);
            EXPECT_TRUE(g_strips.empty());
            ASSERT_EQ(qk::call_log().size(), 1u);
            const qk::Logged_Call& call = qk::call_log()[0];
            EXPECT_EQ(call.function, c.function);
            EXPECT_EQ(call.rendition, p.rendition.get());
            EXPECT_EQ(call.count, 4);
            ASSERT_EQ(call.colors.size(), 1u);
            EXPECT_EQ(rgb32_word(call.colors[0]), rgb32_word(color));
        }
    // Pattern 74 (the user pattern) is the rasterizers' to draw.
    Polygon_Window p;
    // With 75 in the loop above, this pins the upper limit: 74 still becomes a strip, 75 goes to
    // the host.
    qk::face_state(p.rendition).face_pattern = 74;
    qk::clear_call_log();
    p.polygon(A_2D_POLYGON, kSquare);
    EXPECT_EQ(g_strips.size(), 1u);
    EXPECT_TRUE(qk::call_log().empty());
}

// An override of 0 means none. A nonzero override that differs from the rendition's own offset is
// drawn through a temporary copy, so 7 over 0 draws with 7 on a copy, while 7 over 7 and 0 over 4
// use the caller's rendition as it is.
TEST(SimplePolygons, DepthOffsetOverrideReachesFloatPolygonsOnACopy) {
    struct Case {
        const char* name;
        int record;
        const std::vector<QK_Point>* points;
        int32_t override_offset, rendition_offset;
        int32_t drawn_offset;
        bool copied;
    };
    const Case cases[] = {
        {"2D strip, override 7 over offset 0", A_2D_POLYGON, &kSquare, 7, 0, 7, true},
        {"2D triangle", A_2D_POLYGON, &kTriangle, 7, 0, 7, true},
        {"2D triangulated", A_2D_POLYGON, &kEll, 7, 0, 7, true},
        {"DC strip", A_DC_POLYGON, &kPentagon, -3, 2, -3, true},
        {"override equal to the offset", A_2D_POLYGON, &kSquare, 7, 7, 7, false},
        {"no override", A_2D_POLYGON, &kSquare, 0, 4, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Polygon_Window p;
        qk::face_state(p.rendition).depth_offset = c.rendition_offset;
        const Rendition_Record* caller_record = p.rendition.get();
        const Rendition_Face_State* caller_face = p.rendition->face.get();
        // Baseline for finding a leaked copy. The comparison at the end works only because
        // Strip_Call keeps a raw pointer; a counted reference there would hold the copy alive and
        // raise the count.
        const int64_t live_before = qk::live_counted_objects();
        p.w.renderer().Depth_Offset_Override = c.override_offset;
        p.polygon(c.record, *c.points);
        p.w.renderer().Depth_Offset_Override = 0;
        ASSERT_FALSE(g_strips.empty());
        for (const Strip_Call& s : g_strips) {
            EXPECT_EQ(s.depth_offset, c.drawn_offset);
            // The caller's record lives throughout the call, so a copy cannot share its address
            // and a differing pointer is proof of a copy.
            EXPECT_EQ(s.rendition != caller_record, c.copied);
        }
        // The caller's rendition is untouched and the copy is gone.
        EXPECT_EQ(p.rendition.get(), caller_record);
        EXPECT_EQ(p.rendition->face.get(), caller_face);
        EXPECT_EQ(p.rendition->face->depth_offset, c.rendition_offset);
        EXPECT_EQ(qk::live_counted_objects(), live_before);
    }
}

// Integer polygons take one of two paths. Three points go unchanged to the integer record; more
// points are converted to floats, triangulated and sent to the float record of the same coordinate
// kind, 2D for 2DI and DC for DCI.
TEST(SimplePolygons, IntegerPolygonsTriangulateThroughTheFloatRecords) {
    const QK_RGB32 color = {3, 3, 3, 3};
    struct Route {
        int polygon, flat_i, colorized_i, flat, colorized;
    };
    const Route routes[] = {
        {A_2DI_POLYGON, A_2DI_POLYTRIANGLE, A_2DI_COLORIZED_POLYTRIANGLE, A_2D_POLYTRIANGLE,
         A_2D_COLORIZED_POLYTRIANGLE},
        {A_DCI_POLYGON, A_DCI_POLYTRIANGLE, A_DCI_COLORIZED_POLYTRIANGLE, A_DC_POLYTRIANGLE,
         A_DC_COLORIZED_POLYTRIANGLE},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.polygon);
        // Three points keep their integer record; a color is one per
        // triangle there, not the single color of a strip.
        for (const bool with_color : {false, true}) {
            Polygon_Window p;
            const std::vector<QK_DCI_Point> points = {{1, 1, 4}, {9, 1, 5}, {5, 9, 6}};
            p.polygon_i(route.polygon, points, with_color ? &color : nullptr);
            ASSERT_EQ(g_strips.size(), 1u);
            EXPECT_EQ(g_strips[0].record, with_color ? route.colorized_i : route.flat_i);
            ASSERT_EQ(g_strips[0].dci_points.size(), 3u);
            EXPECT_EQ(g_strips[0].dci_points[2].y, 9);
            // For the flat call this is just the zeroed default; for the colorized call it is the
            // value the polygon function passed.
            EXPECT_FALSE(g_strips[0].single);
        }
        // A convex square is still triangulated (never a zig-zag strip), its
        // points as floats, and the depth-offset override plays no part.
        Polygon_Window p;
        p.w.renderer().Depth_Offset_Override = 7;
        // The same corners as kSquare. Small integers convert to float exactly, so the strips can
        // be compared with kSquare below.
        p.polygon_i(route.polygon, {{1, 1, 5}, {9, 1, 6}, {9, 9, 7}, {1, 9, 8}}, &color);
        p.w.renderer().Depth_Offset_Override = 0;
        ASSERT_EQ(g_strips.size(), 2u);
        double area = 0;
        for (const Strip_Call& s : g_strips) {
            EXPECT_EQ(s.record, route.colorized);
            EXPECT_TRUE(s.single);
            EXPECT_EQ(s.rendition, p.rendition.get());
            // The rendition's own offset, which shows that the override of 7 was not applied.
            EXPECT_EQ(s.depth_offset, 0);
            ASSERT_EQ(s.points.size(), 3u);
            for (const QK_Point& v : s.points) {
                bool from_polygon = false;
                for (const QK_Point& q : kSquare) from_polygon |= same_point(v, q);
                EXPECT_TRUE(from_polygon);
            }
            area += triangle_area(s.points);
        }
        // Exact equality holds here: either diagonal splits the 8 x 8 square into two triangles of
        // 32, with no rounding.
        EXPECT_DOUBLE_EQ(area, 64.0);
    }
}

// The coordinates reach far outside the 32 x 32 window, which does no harm because the spies
// rasterize nothing.
TEST(SimplePolygons, LongIntegerPolygonsUseTheHeap) {
    // 100 points on a circle: more than the local array holds.
    std::vector<QK_DCI_Point> points;
    for (int i = 0; i < 100; ++i) {
        const double a = 2 * 3.14159265358979 * i / 100;
        // At radius 1000 neighbouring points lie about 63 units apart, so rounding to integers
        // cannot make two of them coincide.
        points.push_back({int32_t(std::lround(1000 * std::cos(a))), int32_t(std::lround(1000 * std::sin(a))), i});
    }
    Polygon_Window p;
    p.polygon_i(A_2DI_POLYGON, points);
    // 100 points make 98 triangles, so a polygon cut off at the size of the local array would show
    // up as a smaller count.
    ASSERT_EQ(g_strips.size(), 98u);
    for (const Strip_Call& s : g_strips) EXPECT_EQ(s.record, A_2D_POLYTRIANGLE);
}

}  // namespace
