// The substitute host's geometry: triangulation, polygon ranking, outcodes.
#include <cmath>

#include <gtest/gtest.h>

#include "quarrowkit/facade.h"

namespace {

struct Collected {
    int triangles = 0;
    double area = 0;
};

void collect(const QK_Point& a, const QK_Point& b, const QK_Point& c, void* context) {
    auto* k = static_cast<Collected*>(context);
    ++k->triangles;
    k->area += std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) / 2;
}

double polygon_area(const std::vector<QK_Point>& p) {
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const QK_Point& a = p[i];
        const QK_Point& b = p[(i + 1) % p.size()];
        s += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::fabs(s) / 2;
}

TEST(HostGeometry, EarClippingOfAConcavePolygonCoversItExactly) {
    // A "comb" with two notches, clockwise, with depths kept.
    std::vector<QK_Point> comb = {{0, 0, 1},  {0, 10, 2}, {3, 10, 3}, {3, 4, 4},  {5, 4, 5},
                                  {5, 10, 6}, {8, 10, 7}, {8, 2, 8},  {10, 2, 9}, {10, 0, 1}};
    ASSERT_NE(QN_Rank_Polygon(int(comb.size()), comb.data()), 0);
    QK_Contour_Set set(int(comb.size()), comb.data(), false);
    set.make_private()->force_projection({0, 0, 1});
    Collected k;
    set->triangulate(&collect, &k);
    EXPECT_EQ(k.triangles, int(comb.size()) - 2);
    EXPECT_NEAR(k.area, polygon_area(comb), 1e-9);
    EXPECT_EQ(set->points(0)[3].z, 4.0f);  // projection keeps the coordinates
}

TEST(HostGeometry, RankPolygon) {
    std::vector<QK_Point> square = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    std::vector<QK_Point> pentagon = {{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {2, 5, 0}, {-1, 3, 0}};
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
    EXPECT_NE(QN_Rank_Polygon(5, star.data()), 0);
}

TEST(HostGeometry, ClipCodesAndResults) {
    const QK_Int_Rectangle r = {0, 9, 0, 9};
    int16_t codes[4];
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
    EXPECT_EQ(QN_Clip(r, 2, left, codes), 0);
    EXPECT_EQ(codes[0], 1 | 4);
    EXPECT_EQ(codes[1], 1 | 8);
    QK_Point_D across[2] = {{-5, 5, 0}, {5, 20, 0}};
    EXPECT_NE(QN_Clip(r, 2, across, codes), 0);
}

}  // namespace
