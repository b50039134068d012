// The substitute host's geometry: triangulation, polygon ranking, outcodes.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quarrowkit/facade.h"

namespace {

// Holds the host's triangulation, polygon ranking and clip codes to answers worked out
// independently here. The triangulation tests build a contour set, fix its projection along z,
// then give triangulate a callback and an untyped context pointer: collect sums count and area,
// while keep stores the corners for later inspection. Stored triangles are compared with a
// crossing-count reference at sample points, or corner by corner. Ranking and clipping are direct
// calls on small shapes that can be checked by hand.
struct Collected {
    int triangles = 0;
    double area = 0;
};

// The context must point to a Collected, since the cast is unchecked. Each area is made absolute
// before it is added, so triangles of opposite winding cannot cancel and an overlap shows up as
// too large a sum.
void collect(const QK_Point& a, const QK_Point& b, const QK_Point& c, void* context) {
    auto* k = static_cast<Collected*>(context);
    ++k->triangles;
    k->area += std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) / 2;
}

// Shoelace sum; the modulo joins the last corner to the first, and the absolute value makes the
// winding irrelevant. It suits only contours that do not cross themselves, because lobes of
// opposite winding cancel: a symmetric bow tie gives 0.
double polygon_area(const std::vector<QK_Point>& p) {
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const QK_Point& a = p[i];
        const QK_Point& b = p[(i + 1) % p.size()];
        s += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::fabs(s) / 2;
}

TEST(HostGeometry, TriangulationOfAConcavePolygonCoversItExactly) {
    // A "comb" with two notches, clockwise, with depths kept.
    std::vector<QK_Point> comb = {{0, 0, 1},  {0, 10, 2}, {3, 10, 3}, {3, 4, 4},  {5, 4, 5},
                                  {5, 10, 6}, {8, 10, 7}, {8, 2, 8},  {10, 2, 9}, {10, 0, 1}};
    ASSERT_NE(QN_Rank_Polygon(int(comb.size()), comb.data()), 0);
    QK_Contour_Set set(int(comb.size()), comb.data(), false);
    // The projection has to be in place before triangulate runs. Along z, the shape is decided by
    // x and y alone, so the differing depths do not disturb the area.
    set.make_private()->force_projection({0, 0, 1});
    Collected k;
    set->triangulate(&collect, &k);
    // A simple polygon of n corners splits into n - 2 triangles without new points, here 10 - 2 =
    // 8. Their areas must sum to 72: the 10 by 10 square less a 2 by 6 and a 2 by 8 notch.
    EXPECT_EQ(k.triangles, int(comb.size()) - 2);
    EXPECT_NEAR(k.area, polygon_area(comb), 1e-9);
    EXPECT_EQ(set->points(0)[3].z, 4.0f);  // projection keeps the coordinates
}

struct Triangles {
    std::vector<std::array<QK_Point, 3>> list;
};

// Copies the corners, so the list does not depend on the references after the callback returns.
// The context must point to a Triangles.
void keep(const QK_Point& a, const QK_Point& b, const QK_Point& c, void* context) {
    static_cast<Triangles*>(context)->list.push_back({a, b, c});
}

// The reference: a crossing count along a ray to the right, parity over
// every contour.
bool inside_even_odd(const std::vector<std::vector<QK_Point>>& contours, double x, double y) {
    bool inside = false;
    for (const auto& c : contours)
        for (std::size_t i = 0, n = c.size(); i < n; ++i) {
            const QK_Point& a = c[i];
            const QK_Point& b = c[(i + 1) % n];
            // A corner exactly at height y counts as below, so an edge pair meeting there is not
            // counted twice. Level edges fail the first test, which also keeps the division from
            // seeing a zero height.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
        }
    return inside;
}

bool in_triangle(const std::array<QK_Point, 3>& t, double x, double y) {
    auto side = [&](const QK_Point& a, const QK_Point& b) {
        return (double(b.x) - a.x) * (y - a.y) - (double(b.y) - a.y) * (x - a.x);
    };
    const double d0 = side(t[0], t[1]), d1 = side(t[1], t[2]), d2 = side(t[2], t[0]);
    // Equal signs on all three sides mean inside, whichever way the triangle winds. The strict
    // comparisons leave points on an edge, and all of a zero-area triangle, uncovered.
    return (d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0);
}

std::vector<QK_Point> star(int points, double radius, double cx, double cy) {
    // Every second corner of a regular polygon: a pentagram for 5.
    std::vector<QK_Point> p;
    for (int i = 0; i < points; ++i) {
        // Five points give turns of 0, 144, 288, 72 and 216 degrees, plus a tilt of 0.3 radians.
        // The count must be odd: with an even one the second half of the points would repeat the
        // first.
        const double a = 2 * 3.14159265358979 * (2 * i) / points + 0.3;
        p.push_back({float(cx + std::cos(a) * radius), float(cy + std::sin(a) * radius), 0});
    }
    return p;
}

TEST(HostGeometry, TriangulationFillsWhatTheEvenOddRuleFills) {
    struct Case {
        const char* name;
        std::vector<std::vector<QK_Point>> contours;
    };
    const Case cases[] = {
        {"bow tie", {{{60, 10, 0}, {90, 40, 0}, {90, 10, 0}, {60, 40, 0}}}},
        {"asymmetric bow tie", {{{0, 0, 0}, {30, 24, 0}, {30, 4, 0}, {4, 30, 0}}}},
        {"five-point star: the centre is crossed twice", {star(5, 20, 25, 25)}},
        {"a pentagram drawn by hand", {{{25, 5, 0}, {38, 41, 0}, {6, 16, 0}, {44, 16, 0}, {12, 41, 0}}}},
        {"square ring, two contours", {{{2, 2, 0}, {22, 2, 0}, {22, 22, 0}, {2, 22, 0}}, {{8, 8, 0}, {16, 8, 0}, {16, 16, 0}, {8, 16, 0}}}},
        {"two overlapping squares: their overlap is out", {{{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}}, {{10, 10, 0}, {30, 10, 0}, {30, 30, 0}, {10, 30, 0}}}},
        {"concave comb", {{{0, 0, 0}, {0, 10, 0}, {3, 10, 0}, {3, 4, 0}, {5, 4, 0}, {5, 10, 0}, {8, 10, 0}, {8, 2, 0}, {10, 2, 0}, {10, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QK_Contour_Set set = qk::make_contour_set(c.contours);
        set.make_private()->force_projection({0, 0, 1});
        Triangles t;
        set->triangulate(&keep, &t);
        ASSERT_FALSE(t.list.empty());
        // Off-grid samples, so that none lies on an edge: each is covered
        // once where the rule says inside and never elsewhere.
        int wrong = 0;
        // The grid begins below and left of every shape and ends beyond it, so stray triangles
        // outside are caught too.
        for (double y = -5.37; y < 50; y += 0.5)
            for (double x = -5.21; x < 100; x += 0.5) {
                int covered = 0;
                // Counting instead of stopping at the first hit exposes overlaps: two triangles
                // over an inside sample give 2 where 1 is expected.
                for (const auto& tri : t.list) covered += in_triangle(tri, x, y);
                const int expected = inside_even_odd(c.contours, x, y) ? 1 : 0;
                // The increment runs only on a mismatch, so wrong holds the full total while just
                // the first five are printed.
                if (covered != expected && ++wrong <= 5)
                    ADD_FAILURE() << "(" << x << ", " << y << ") covered " << covered << " times, expected " << expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(HostGeometry, APointWhereEdgesCrossTakesTheDepthBetweenTheirEnds) {
    // The edges (0,0,0)-(4,4,8) and (4,0,0)-(0,4,8) cross halfway, at depth 4.
    const std::vector<QK_Point> bow = {{0, 0, 0}, {4, 4, 8}, {4, 0, 0}, {0, 4, 8}};
    QK_Contour_Set set(int(bow.size()), bow.data(), false);
    set.make_private()->force_projection({0, 0, 1});
    Triangles t;
    set->triangulate(&keep, &t);
    // Each lobe is one triangle: (0,4), (0,0), (2,2) on the left and (4,4), (4,0), (2,2) on the
    // right.
    ASSERT_EQ(t.list.size(), 2u);
    int crossings = 0;
    for (const auto& tri : t.list)
        for (const QK_Point& v : tri) {
            bool given = false;
            // Exact comparison is intended: a given corner must come back unchanged in all three
            // coordinates, and anything else is taken for a crossing point and checked below.
            for (const QK_Point& q : bow) given |= v.x == q.x && v.y == q.y && v.z == q.z;
            if (given) continue;
            ++crossings;
            EXPECT_FLOAT_EQ(v.x, 2.0f);
            EXPECT_FLOAT_EQ(v.y, 2.0f);
            EXPECT_FLOAT_EQ(v.z, 4.0f);
        }
    EXPECT_EQ(crossings, 2);  // a corner of each lobe
}

TEST(HostGeometry, AContourWithoutAFinitePlaceIsLeftOut) {
    const float nan = std::nanf("");
    Triangles t;
    QK_Contour_Set set = qk::make_contour_set({{{0, 0, 0}, {nan, 4, 0}, {4, 0, 0}}, {{10, 10, 0}, {14, 10, 0}, {14, 14, 0}}});
    set.make_private()->force_projection({0, 0, 1});
    set->triangulate(&keep, &t);
    ASSERT_EQ(t.list.size(), 1u);
    // The corner order is left open, so the x values are summed: 10 + 14 + 14 = 38. One bad
    // coordinate drops its whole contour, not just the point.
    EXPECT_EQ(t.list[0][0].x + t.list[0][1].x + t.list[0][2].x, 38.0f);
}

TEST(HostGeometry, RankPolygon) {
    std::vector<QK_Point> square = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    std::vector<QK_Point> pentagon = {{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {2, 5, 0}, {-1, 3, 0}};
    // The corner (1, 2) turns against the other three, which makes this outline concave.
    std::vector<QK_Point> arrow = {{0, 0, 0}, {4, 2, 0}, {0, 4, 0}, {1, 2, 0}};
    std::vector<QK_Point> bowtie = {{0, 0, 0}, {4, 4, 0}, {4, 0, 0}, {0, 4, 0}};
    // Five points visited twice around: every turn has the same sign.
    std::vector<QK_Point> star;
    for (int i = 0; i < 5; ++i) {
        double a = 2 * 3.14159265358979 * (2 * i) / 5;
        star.push_back({float(std::cos(a) * 10), float(std::sin(a) * 10), 0});
    }
    EXPECT_EQ(QN_Rank_Polygon(4, square.data()), 0);
    EXPECT_EQ(QN_Rank_Polygon(5, pentagon.data()), 0);
    EXPECT_NE(QN_Rank_Polygon(4, arrow.data()), 0);
    EXPECT_NE(QN_Rank_Polygon(4, bowtie.data()), 0);
    // Each turn is 144 degrees, 720 in total, so checking turn signs alone would wrongly pass this
    // as convex; a convex outline turns through 360.
    EXPECT_NE(QN_Rank_Polygon(5, star.data()), 0);
}

TEST(HostGeometry, ClipCodesAndResults) {
    const QK_Int_Rectangle r = {0, 9, 0, 9};
    int16_t codes[4];
    // The rectangle's bounds are inclusive: (9, 9) lies on both maxima and still gets code 0.
    QK_DCI_Point inside[3] = {{0, 0, 0}, {9, 9, 0}, {5, 5, 0}};
    EXPECT_EQ(QN_Clip(r, 3, inside, codes), 3);
    EXPECT_EQ(codes[0] | codes[1] | codes[2], 0);

    QK_DCI_Point corners[4] = {{-1, 5, 0}, {10, 5, 0}, {5, -1, 0}, {5, 10, 0}};
    int mixed = QN_Clip(r, 4, corners, codes);
    EXPECT_EQ(codes[0], 1);
    EXPECT_EQ(codes[1], 2);
    EXPECT_EQ(codes[2], 4);
    EXPECT_EQ(codes[3], 8);
    EXPECT_NE(mixed, 4);
    EXPECT_NE(mixed, 0);

    // Partly inside: neither count nor 0, and not the number inside (1).
    QK_DCI_Point partly[2] = {{5, 5, 0}, {20, 5, 0}};
    int one_inside = QN_Clip(r, 2, partly, codes);
    EXPECT_NE(one_inside, 2);
    EXPECT_NE(one_inside, 0);
    EXPECT_NE(one_inside, 1);

    // Beyond one edge together (AND non-zero): 0; outside but across corners: not 0.
    QK_Point_D left[2] = {{-5, -5, 0}, {-1, 20, 0}};
    // The codes are 5 and 9, whose AND is 1: both points lie left of the rectangle, so nothing
    // between them can touch it.
    EXPECT_EQ(QN_Clip(r, 2, left, codes), 0);
    EXPECT_EQ(codes[0], 1 | 4);
    EXPECT_EQ(codes[1], 1 | 8);
    QK_Point_D across[2] = {{-5, 5, 0}, {5, 20, 0}};
    // The codes 1 and 8 share no bit, so the result stays undecided, although this segment passes
    // x = 0 at y = 12.5 and misses the rectangle.
    EXPECT_NE(QN_Clip(r, 2, across, codes), 0);
}

}  // namespace
