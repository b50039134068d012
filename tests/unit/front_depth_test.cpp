// Crossing triangles with depth: the interpolated depth, the renderer's depth
// test mode and write flag where the one-color drawers honour them, the
// fixed rule of the gouraud drawers and the face depth offset.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "front_fixture.h"

namespace {

using namespace front_test;

// Alpha 77 with blending off: the byte is expected back unchanged, which shows that nothing blends
// in these tests.
constexpr QK_RGB32 kRed = rgba(200, 10, 20, 77);
constexpr QK_RGB32 kBlue = rgba(0, 30, 220, 255);

// Crosses the right side of the window; every pixel at depth 300.
const QK_DCI_Point kLevel[3] = {{1, 1, 300}, {30, 2, 300}, {3, 10, 300}};
// Column 3 of row 3 lies inside it, and so does column 4.
constexpr int kColumn = 3, kRow = 3;

// The ASSERTs need a function returning void, and a failure leaves only this helper: the calling
// test runs on with whatever options were set.
void set_depth_options(Front_Window& w, int32_t mode, bool write) {
    ASSERT_TRUE(w.w.window.call_zbuffer_test(mode));
    ASSERT_TRUE(w.w.window.call_zbuffer_write(write ? 1 : 0));
}

TEST(FrontDepth, OneColorTrianglesFollowTheDepthTestMode) {
    struct Case {
        int32_t mode;
        uint16_t stored;
        bool drawn;
    };
    // The triangle always comes in at 300, so a stored 299, 300 or 301 puts it behind, level with
    // or in front of what is there. Mode 1 draws only over 301 and mode 5 only over 299.
    const Case cases[] = {
        {1, 300, false}, {1, 301, true},  {1, 299, false},  // less
        {5, 300, false}, {5, 299, true},  {5, 301, false},  // greater
        {2, 300, true},  {2, 299, false}, {0, 300, true},   // less or equal
        {7, 301, true},  {7, 299, false},
    };
    for (const Case& c : cases) {
        for (const bool patterned : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " stored " << c.stored << " " << patterned);
            Front_Window w({.depth_bits = 16});
            set_depth_options(w, c.mode, true);
            if (patterned) {
                w.face().face_pattern = 64;
                w.mode().pattern_flags = QK_PATTERN_INVERT | QK_PATTERN_FILL_BACKGROUND;
                // Primitive and background have the same color, so one expected value holds for
                // either pattern bit, and the patterned drawer is checked for the depth rule
                // alone.
                w.color().pattern_background = kRed;
            }
            w.fill_depth(c.stored);
            w.colorized(3, kLevel, &kRed, true);
            EXPECT_RGBA(w.pixel(kColumn, kRow), c.drawn ? kRed : kUntouched);
            // A rejected pixel must keep its stored depth too: color and depth change together or
            // not at all.
            EXPECT_EQ(w.depth(kColumn, kRow), c.drawn ? 300 : c.stored);
        }
    }
}

TEST(FrontDepth, WithWritingOffOneColorTrianglesLeaveTheDepthBuffer) {
    for (const bool patterned : {false, true}) {
        Front_Window w({.depth_bits = 16});
        set_depth_options(w, 2, false);
        if (patterned) {
            // Pattern 0 makes every pixel a background pixel, so this pass checks that backgrounds
            // obey the write flag as well.
            w.face().face_pattern = 0;
            w.mode().pattern_flags = QK_PATTERN_FILL_BACKGROUND;
            w.color().pattern_background = kBlue;
        }
        w.colorized(3, kLevel, &kRed, true);
        EXPECT_RGBA(w.pixel(kColumn, kRow), patterned ? kBlue : kRed);
        // The whole depth buffer is compared with that of a new window, so a stray write anywhere
        // fails, not just one at the tested pixel.
        EXPECT_EQ(w.depth_coverage(), Front_Window({.depth_bits = 16}).depth_coverage());
    }
}

TEST(FrontDepth, GouraudTrianglesTestLessOrEqualAndAlwaysWrite) {
    // Whatever the options: mode 5 and writing off change nothing for them.
    const QK_RGB32 colors[3] = {kRed, kBlue, rgba(0, 250, 0)};
    for (const uint16_t stored : {uint16_t(299), uint16_t(300), uint16_t(301)}) {
        SCOPED_TRACE(stored);
        Front_Window w({.depth_bits = 16});
        // Mode 5 would give the opposite result for the one-color drawers: 300 would pass over 299
        // and fail against 301. That makes any use of the option show up here.
        set_depth_options(w, 5, false);
        w.fill_depth(stored);
        w.gouraud(3, kLevel, colors);
        const bool drawn = stored >= 300;
        EXPECT_EQ(same(w.pixel(kColumn, kRow), kUntouched), !drawn);
        // The only rejected case is a stored 299, which must survive. Over 300 and 301 the depth
        // becomes 300 although writing is off.
        EXPECT_EQ(w.depth(kColumn, kRow), drawn ? 300 : 299);
    }
}

TEST(FrontDepth, NearFlatGouraudTrianglesFollowTheOneColorRules) {
    // Drawn by the one-color drawer, so writing off keeps the depth buffer.
    const QK_RGB32 colors[3] = {kRed, kRed, kRed};
    Front_Window w({.depth_bits = 16});
    set_depth_options(w, 2, false);
    w.gouraud(3, kLevel, colors);
    EXPECT_RGBA(w.pixel(kColumn, kRow), kRed);
    // No depth was filled in, so this is the new window's own value. The interpolating drawer
    // would have stored 300.
    EXPECT_EQ(w.depth(kColumn, kRow), kFarDepth);
}

TEST(FrontDepth, APixelFailingTheTestKeepsColorAndDepthWhateverItsPatternBit) {
    const uint8_t stripes[1] = {0b01010101};
    // The face keeps only a pointer to this pattern, so it must outlive every draw in the loop
    // below.
    const User_Pattern pattern = {stripes, 8, 1, 1};
    for (const bool gouraud : {false, true}) {
        Front_Window w({.depth_bits = 16});
        w.face().face_pattern = 74;
        w.face().user_pattern = &pattern;
        w.mode().pattern_flags = QK_PATTERN_FILL_BACKGROUND;
        w.color().pattern_background = kBlue;
        // Stored depth 100 is in front of the triangle's 300, so every pixel fails. A drawer that
        // painted backgrounds before testing depth would leave kBlue in the striped columns.
        w.fill_depth(100);
        const QK_RGB32 colors[3] = {kRed, rgba(1, 2, 3), rgba(4, 5, 6)};
        if (gouraud) w.gouraud(3, kLevel, colors);
        else w.colorized(3, kLevel, colors, true);
        EXPECT_EQ(w.coverage(), Front_Window({}).coverage());
        EXPECT_EQ(w.depth(kColumn, kRow), 100);
        // In front, both kinds of pixel are drawn with their depth.
        w.fill_depth(kFarDepth);
        if (gouraud) w.gouraud(3, kLevel, colors);
        else w.colorized(3, kLevel, colors, true);
        // Column 3 reads bit 3 of 0b01010101 (0: the primitive), column 4
        // bit 4 (1: the background).
        EXPECT_FALSE(same(w.pixel(kColumn, kRow), kBlue));
        EXPECT_FALSE(same(w.pixel(kColumn, kRow), kUntouched));
        EXPECT_RGBA(w.pixel(kColumn + 1, kRow), kBlue);
        EXPECT_EQ(w.depth(kColumn, kRow), 300);
        EXPECT_EQ(w.depth(kColumn + 1, kRow), 300);
    }
}

TEST(FrontDepth, DepthIsInterpolatedAcrossRowsAndSpans) {
    // The seed is fixed, so with the same standard library a failing triangle comes back under the
    // same index in the trace.
    std::mt19937 rng(99);
    // The range reaches past the 16 x 12 window on every side, so triangles are cut at all four
    // borders and some miss the clip entirely.
    std::uniform_int_distribution<int> coordinate(-10, 28);
    std::uniform_int_distribution<int> z(0, 60000);
    // Smaller than the window, so the clip rectangle and not the window's border decides where
    // spans start and end.
    const QK_Int_Rectangle clip = {2, 13, 1, 10};
    int drawn = 0;
    for (int i = 0; i < 150; ++i) {
        Ref_Vertex tri[3];
        QK_DCI_Point p[3];
        QK_RGB32 colors[3] = {kRed, kBlue, rgba(0, 250, 0)};
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            p[k] = {coordinate(rng), coordinate(rng), z(rng)};
            tri[k] = {p[k].x, p[k].y, p[k].z, colors[k]};
            inside = inside && p[k].x >= clip.xmin && p[k].x <= clip.xmax && p[k].y >= clip.ymin && p[k].y <= clip.ymax;
        }
        // A triangle with all three corners in the clip, its borders included, does not cross it
        // and is not the subject here.
        if (inside) continue;
        SCOPED_TRACE(testing::Message() << "triangle " << i);
        for (const bool gouraud : {false, true}) {
            Front_Window w({.depth_bits = 16});
            w.clip().clip_rectangle = clip;
            if (gouraud) w.gouraud(3, p, colors);
            else w.colorized(3, p, colors, true);
            const Ref_Picture ref = reference_triangle(tri, {clip, {0, 0}, gouraud ? 3 : 0});
            expect_reference_depths(w, ref);
            // Counts each triangle up to twice, once per drawer. The check after the loop needs
            // more than 60 of at most 300, so the test cannot pass on empty references alone.
            drawn += !ref.empty();
        }
        // Stops after the first bad triangle, since a failure reported inside the comparison
        // helper does not end this loop.
        if (HasFailure()) return;
    }
    EXPECT_GT(drawn, 60);
}

TEST(FrontDepth, TheFaceDepthOffsetIsAddedToEveryVertex) {
    const QK_DCI_Point p[3] = {{-4, 0, 10}, {25, 3, 2000}, {6, 14, 700}};
    const QK_RGB32 colors[3] = {kRed, kBlue, rgba(0, 250, 0)};
    for (const bool gouraud : {false, true}) {
        Front_Window w({.depth_bits = 16});
        w.face().depth_offset = 100;
        if (gouraud) w.gouraud(3, p, colors);
        else w.colorized(3, p, colors, true);
        const Ref_Vertex tri[3] = {{-4, 0, 10, kRed}, {25, 3, 2000, kBlue}, {6, 14, 700, colors[2]}};
        Ref_Options o{w.window_rectangle(), {0, 0}, gouraud ? 3 : 0};
        // The reference gets the same offset, so the corner depths 10, 2000 and 700 count as 110,
        // 2100 and 800 before interpolation.
        o.depth_offset = 100;
        expect_reference_depths(w, reference_triangle(tri, o));
    }
}

TEST(FrontDepth, TheOffsetAppliesAfterTheCutToTheGuardBand) {
    // A level triangle cut to the band keeps its level, moved by the offset.
    const QK_DCI_Point far[3] = {{-90000, -5, 500}, {90000, -5, 500}, {3, 90000, 500}};
    for (const bool gouraud : {false, true}) {
        Front_Window w({.depth_bits = 16});
        w.face().depth_offset = 100;
        const QK_RGB32 colors[3] = {kRed, kBlue, rgba(0, 250, 0)};
        if (gouraud) w.gouraud(3, far, colors);
        else w.colorized(3, far, colors, true);
        // The triangle covers the whole window, so each of its pixels must hold 500 + 100 = 600.
        // Corners cut to the band without keeping their level, or an offset applied twice, would
        // show as another value.
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 16; ++column) ASSERT_EQ(w.depth(column, row), 600) << column << " " << row;
    }
}

TEST(FrontDepth, WithoutADepthImageTheDepthEntriesDrawNothing) {
    Front_Window w({.depth_bits = 16});
    // Released only after the window was set up with depth, so the draws still go to the depth
    // entries and find no image there. They must then leave the colors alone too, rather than draw
    // without a depth test.
    w.renderer().Depth_Buffer.release();
    w.colorized(3, kLevel, &kRed, true);
    const QK_RGB32 colors[3] = {kRed, kBlue, rgba(0, 250, 0)};
    w.gouraud(3, kLevel, colors);
    w.flat(3, kLevel);
    EXPECT_EQ(w.coverage(), Front_Window({}).coverage());
}

}  // namespace
