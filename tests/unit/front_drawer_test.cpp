// Crossing triangles of 2DI strips: the rows and spans a drawer covers, with
// every row clamped to the clip rectangle, the values it interpolates, and
// the cut to the guard band.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "front_fixture.h"

namespace {

using namespace front_test;

constexpr QK_RGB32 kRed = rgba(200, 10, 20, 77);

bool within_three(QK_RGB32 a, QK_RGB32 b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

TEST(FrontDrawer, RowsAndSpansAreClampedToTheClipRectangle) {
    // (0,0), (8,0), (0,8): the long edge stays at x = 0.5, the short one runs
    // from x = 8 down to 0, so row y covers columns 0 .. 7 - y before the
    // clip rectangle (x 2..5, y 1..6) cuts it.
    Front_Window w({});
    w.clip().clip_rectangle = {2, 5, 1, 6};
    w.colorized({{0, 0, 0}, {8, 0, 0}, {0, 8, 0}}, kRed);
    EXPECT_EQ(w.coverage(), (Picture{
                                "................",
                                "................",
                                "................",
                                "................",
                                "................",
                                "................",
                                "..X.............",
                                "..XX............",
                                "..XXX...........",
                                "..XXXX..........",
                                "..XXXX..........",
                                "................",
                            }));
    // The color word is stored as it is, alpha included.
    EXPECT_RGBA(w.pixel(2, 2), kRed);
}

TEST(FrontDrawer, EachHalfOfATriangleIsCutByTheClipRows) {
    // Vertex rows 1, 5 and 10: a clip from y 3 to 7 starts the long edge and
    // the upper half's short edge two rows in and ends in the lower half.
    const Ref_Vertex tri[3] = {{1, 1, 0, kRed}, {14, 5, 0, kRed}, {3, 10, 0, kRed}};
    for (const QK_Int_Rectangle clip : {QK_Int_Rectangle{0, 15, 3, 7}, QK_Int_Rectangle{4, 9, 0, 11},
                                        QK_Int_Rectangle{0, 15, 6, 6}, QK_Int_Rectangle{0, 15, 0, 4}}) {
        SCOPED_TRACE(testing::Message() << clip.xmin << " " << clip.xmax << " " << clip.ymin << " " << clip.ymax);
        Front_Window w({});
        w.clip().clip_rectangle = clip;
        const QK_DCI_Point p[3] = {{1, 1, 0}, {14, 5, 0}, {3, 10, 0}};
        w.colorized(3, p, &kRed, true);
        expect_reference_picture(w, reference_triangle(tri, {clip, {0, 0}, 0}));
    }
}

TEST(FrontDrawer, TrianglesWithAHorizontalEdgeAreDrawnByOneHalf) {
    const std::vector<std::vector<Ref_Vertex>> cases = {
        {{2, 3, 0, kRed}, {12, 3, 0, kRed}, {6, 11, 0, kRed}},   // flat bottom: the upper half is empty
        {{6, -2, 0, kRed}, {1, 8, 0, kRed}, {13, 8, 0, kRed}},   // flat top: the lower half is empty
        {{13, 8, 0, kRed}, {6, -2, 0, kRed}, {1, 8, 0, kRed}},   // the same, another strip order
    };
    for (const auto& c : cases) {
        Front_Window w({});
        w.clip().clip_rectangle = {0, 15, 0, 9};
        const QK_DCI_Point p[3] = {{c[0].x, c[0].y, 0}, {c[1].x, c[1].y, 0}, {c[2].x, c[2].y, 0}};
        w.colorized(3, p, &kRed, true);
        const Ref_Vertex tri[3] = {c[0], c[1], c[2]};
        const Ref_Picture ref = reference_triangle(tri, {{0, 15, 0, 9}, {0, 0}, 0});
        EXPECT_FALSE(ref.empty());
        expect_reference_picture(w, ref);
    }
}

TEST(FrontDrawer, GouraudChannelsRestartFromTheEdgesAtEveryRow) {
    // A span starting k columns right of its left edge begins k steps into
    // its channel walk; one pixel wide it takes the left edge's channels.
    const Ref_Vertex tri[3] = {{-3, 0, 0, rgba(0, 0, 0)}, {17, 2, 0, rgba(250, 0, 90)}, {5, 11, 0, rgba(0, 240, 30)}};
    const QK_DCI_Point p[3] = {{-3, 0, 0}, {17, 2, 0}, {5, 11, 0}};
    const QK_RGB32 colors[3] = {tri[0].color, tri[1].color, tri[2].color};
    for (const QK_Int_Point origin : {QK_Int_Point{0, 0}, QK_Int_Point{-2, 3}}) {
        SCOPED_TRACE(testing::Message() << origin.x << " " << origin.y);
        Front_Window w({.origin = origin});
        const QK_Int_Rectangle clip = {origin.x + 2, origin.x + 12, origin.y + 1, origin.y + 9};
        w.clip().clip_rectangle = clip;
        w.gouraud(3, p, colors);
        expect_reference_picture(w, reference_triangle(tri, {clip, origin, 3}));
    }
}

TEST(FrontDrawer, GouraudPixelValuesByHand) {
    // (0,0) black, (4,0) red 200, (0,4) green 100; clip x 1..15: row 0 spans
    // columns 0..3, red 0.5 + 50 per column, so column 1 is red 50; row 1
    // spans columns 0..2 between red 0 / green 25 and red 150 / green 25.
    Front_Window w({});
    w.clip().clip_rectangle = {1, 15, 0, 11};
    const QK_DCI_Point p[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    const QK_RGB32 colors[3] = {rgba(0, 0, 0, 9), rgba(200, 0, 0, 9), rgba(0, 100, 0, 9)};
    w.gouraud(3, p, colors);
    EXPECT_RGBA(w.pixel(0, 0), kUntouched);
    EXPECT_RGBA(w.pixel(1, 0), rgba(50, 0, 0));
    EXPECT_RGBA(w.pixel(3, 0), rgba(150, 0, 0));
    EXPECT_RGBA(w.pixel(1, 1), rgba(50, 25, 0));
    EXPECT_RGBA(w.pixel(2, 1), rgba(100, 25, 0));
    EXPECT_RGBA(w.pixel(3, 1), kUntouched);
}

TEST(FrontDrawer, RandomCrossingTrianglesMatchTheReference) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> coordinate(-12, 30);
    std::uniform_int_distribution<int> byte(0, 255);
    const QK_Int_Point origin = {-4, 3};
    const QK_Int_Rectangle clip = {origin.x + 3, origin.x + 19, origin.y + 2, origin.y + 14};
    int drawn = 0;
    for (int i = 0; i < 300; ++i) {
        Ref_Vertex tri[3];
        QK_DCI_Point p[3];
        QK_RGB32 colors[3];
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            p[k] = {coordinate(rng), coordinate(rng), 0};
            colors[k] = rgba(uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)));
            tri[k] = {p[k].x, p[k].y, 0, colors[k]};
            inside = inside && p[k].x >= clip.xmin && p[k].x <= clip.xmax && p[k].y >= clip.ymin && p[k].y <= clip.ymax;
        }
        // Inside triangles are the DCI rasterizer's; near-flat ones are drawn flat.
        if (inside || (within_three(colors[0], colors[1]) && within_three(colors[1], colors[2]))) continue;
        SCOPED_TRACE(testing::Message() << "triangle " << i);
        Front_Window w({.width = 24, .height = 20, .origin = origin});
        w.clip().clip_rectangle = clip;
        w.gouraud(3, p, colors);
        const Ref_Picture ref = reference_triangle(tri, {clip, origin, 3});
        expect_reference_picture(w, ref);
        drawn += !ref.empty();
        if (HasFailure()) return;
    }
    EXPECT_GT(drawn, 100);
}

TEST(FrontDrawer, AOneColorCrossingTriangleMatchesTheDciRasterizerInsideTheClip) {
    // The same rules: within the clip rectangle a crossing triangle has the
    // pixels the DCI rasterizer gives the whole triangle.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coordinate(0, 15);
    const QK_Int_Rectangle clip = {3, 11, 2, 8};
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(testing::Message() << "triangle " << i);
        const QK_DCI_Point p[3] = {{coordinate(rng), coordinate(rng) % 12, 0},
                                   {coordinate(rng), coordinate(rng) % 12, 0},
                                   {coordinate(rng), coordinate(rng) % 12, 0}};
        Front_Window clipped({});
        clipped.clip().clip_rectangle = clip;
        clipped.colorized(3, p, &kRed, true);
        Front_Window whole({});
        whole.call<A_DCI_COLORIZED_POLYTRIANGLE>(3, p, &kRed, true);
        for (int32_t row = 0; row < 12; ++row)
            for (int32_t column = 0; column < 16; ++column) {
                const bool in_clip = column >= clip.xmin && column <= clip.xmax && row >= clip.ymin && row <= clip.ymax;
                const QK_RGB32 expected = in_clip ? whole.pixel(column, row) : kUntouched;
                ASSERT_TRUE(same(clipped.pixel(column, row), expected)) << column << " " << row;
            }
    }
}

TEST(FrontDrawer, ATriangleBeyondTheGuardBandIsCutToItFirst) {
    // One vertex far right (x 100000, beyond 28760): after the cut the
    // triangle still covers its part of the window. Rows 3..9 between the
    // edges (1,2)-(100000,6) and (1,10)-(100000,6), which are all but flat
    // over the window's 16 columns (row 2, the top vertex's, is empty).
    for (const bool gouraud : {false, true}) {
        SCOPED_TRACE(gouraud);
        Front_Window w({});
        const QK_DCI_Point p[3] = {{1, 2, 0}, {1, 10, 0}, {100000, 6, 0}};
        const QK_RGB32 colors[3] = {kRed, rgba(0, 0, 200), rgba(0, 200, 0)};
        if (gouraud) w.gouraud(3, p, colors);
        else w.colorized(3, p, &kRed, true);
        EXPECT_EQ(w.coverage(), (Picture{
                                    "................",
                                    "................",
                                    ".XXXXXXXXXXXXXXX",
                                    ".XXXXXXXXXXXXXXX",
                                    ".XXXXXXXXXXXXXXX",
                                    ".XXXXXXXXXXXXXXX",
                                    ".XXXXXXXXXXXXXXX",
                                    ".XXXXXXXXXXXXXXX",
                                    ".XXXXXXXXXXXXXXX",
                                    "................",
                                    "................",
                                    "................",
                                }));
        EXPECT_TRUE(qk::image_guards_intact());
    }
}

TEST(FrontDrawer, ATriangleAroundTheWholeWindowFillsTheClipRectangle) {
    // No edge comes near the window: the clipper hands back the guard band's
    // corners, and every pixel of the clip rectangle is drawn.
    Front_Window w({});
    w.clip().clip_rectangle = {1, 14, 2, 10};
    w.colorized({{-200000, -200000, 0}, {300000, -200000, 0}, {0, 300000, 0}}, kRed);
    Picture expected(12, std::string(16, '.'));
    for (int row = 2; row <= 10; ++row)
        for (int column = 1; column <= 14; ++column) expected[std::size_t(11 - row)][std::size_t(column)] = 'X';
    EXPECT_EQ(w.coverage(), expected);
}

TEST(FrontDrawer, TrianglesThatReachTheDrawerButLieOutsideDrawNothing) {
    // The second triangle lies wholly left of the clip rectangle but follows
    // a crossing one, so it reaches the drawer: nothing of it is drawn.
    Front_Window w({});
    w.clip().clip_rectangle = {4, 15, 0, 11};
    const QK_DCI_Point p[4] = {{2, 0, 0}, {6, 0, 0}, {0, 8, 0}, {1, 9, 0}};
    const QK_RGB32 colors[2] = {kRed, rgba(0, 0, 250)};
    w.colorized(4, p, colors, false);
    const Ref_Vertex first[3] = {{2, 0, 0, kRed}, {6, 0, 0, kRed}, {0, 8, 0, kRed}};
    expect_reference_picture(w, reference_triangle(first, {{4, 15, 0, 11}, {0, 0}, 0}));
}

}  // namespace
