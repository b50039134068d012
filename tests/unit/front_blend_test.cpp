// Blended 2D and 2DI strips: crossing triangles blended by their color's
// alpha or merged (one color, without depth), blended by interpolated alpha
// (gouraud), through the mask, and with depth.
#include <gtest/gtest.h>

#include <vector>

#include "front_fixture.h"

namespace {

using namespace front_test;

// The alpha byte is 0 on purpose: a pixel that was left alone keeps 0, while an unmasked partial
// blend makes it 255, so comparing all four bytes tells the two apart.
constexpr QK_RGB32 kWhite = rgba(255, 255, 255, 0);
constexpr QK_RGB32 kBlue = rgba(0, 30, 220, 255);

// Crosses the right side of the window.
const QK_DCI_Point kCross[3] = {{1, 1, 300}, {30, 2, 300}, {3, 10, 300}};
// The same corners as kCross in floats, so the 2D entries must give the same pixels as the 2DI
// ones.
const QK_Point kCrossFloat[3] = {{1, 1, 300}, {30, 2, 300}, {3, 10, 300}};
// On row 3 the triangle runs from about x = 1.4 to x = 26.6, so columns 3 and 8 both lie inside
// it, and the tests with a partial clip use the two as a pair.
constexpr int kColumn = 3, kRow = 3;  // inside it

// (c x a + d x (255 - a)) / 255 per channel; byte 3 as given.
QK_RGB32 blended(QK_RGB32 c, QK_RGB32 d, uint8_t alpha_byte) {
    // The integer division truncates, so expected values are rounded down. At alpha 0 the result
    // is exactly p, at 255 exactly s. The sum is at most 255 x 255, which fits an int.
    const auto mix = [&](int s, int p) { return uint8_t((s * c.a + p * (255 - c.a)) / 255); };
    return QK_RGB32{mix(c.b, d.b), mix(c.g, d.g), mix(c.r, d.r), alpha_byte};
}

TEST(FrontBlend, OneColorCrossingTrianglesBlendByTheirAlpha) {
    struct Case {
        QK_RGB32 color, expected;
    };
    // Alpha 51 in the last row weighs the color by 51 and white by 204: red stays 255, green is
    // 204, and blue is (51 x 51 + 255 x 204) / 255 = 214.2, cut to 214. Both partial blends end
    // with alpha 255 although kWhite has 0.
    const Case cases[] = {
        {rgba(0, 0, 0, 128), rgba(127, 127, 127, 255)},  // (255 x 127) / 255
        {rgba(10, 20, 30, 255), rgba(10, 20, 30, 255)},  // stored whole
        {rgba(10, 20, 30, 0), kWhite},                   // left alone
        {rgba(255, 0, 51, 51), rgba(255, 204, 214, 255)},
    };
    for (const int depth_bits : {0, 16}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << depth_bits << " " << describe(c.color));
            Front_Window w({.depth_bits = depth_bits, .blending = true});
            w.fill(kWhite);
            w.colorized(3, kCross, &c.color, true);
            EXPECT_RGBA(w.pixel(kColumn, kRow), c.expected);
            w.fill(kWhite);
            w.colorized(3, kCrossFloat, &c.color, true);
            EXPECT_RGBA(w.pixel(kColumn, kRow), c.expected);
            // The flat entries blend by the drawing color's own alpha.
            w.fill(kWhite);
            // flat() takes no color argument, so the case's color has to be set on the window
            // first. The refill above removes the previous draw, which would otherwise be blended
            // over.
            w.color().color = c.color;
            w.flat(3, kCross);
            EXPECT_RGBA(w.pixel(kColumn, kRow), c.expected);
        }
    }
}

TEST(FrontBlend, UnderMergeControlOneColorCrossingTrianglesMergeWhateverTheirAlpha) {
    // With alpha 0 a blend would leave the pixel as it was, so a changed pixel proves that merging
    // ignores alpha.
    const QK_RGB32 color = rgba(0x3C, 0xFF, 0x0F, 0);
    for (const bool masked : {false, true}) {
        // Merging is reached by two routes, the window's force_merge option or the drawing mode,
        // and both must give the same results with and without the mask.
        for (const bool forced : {false, true}) {
            SCOPED_TRACE(testing::Message() << masked << " " << forced);
            Front_Window w({.blending = true, .use_mask = masked, .force_merge = forced});
            // This rectangle contains the whole window, so the mask is in use but hides nothing at
            // the tested pixel.
            if (masked) w.clip_to({{-50, 50, -50, 50}});
            if (!forced) w.mode().drawing_mode = QK_DRAWING_MODE_MERGE;
            const QK_RGB32 background = w.renderer().merge_background_color;
            struct Case {
                QK_RGB32 before, after;
            };
            // Three outcomes, depending on the pixel already there. One equal to the merge
            // background takes the color with alpha 255, and one equal to the color is not
            // rewritten. Any other gets the bitwise AND of each channel: 0xF0 & 0x3C = 0x30, 0x0F
            // & 0xFF = 0x0F, 0x3C & 0x0F = 0x0C, with alpha 255 instead of an AND of the alpha
            // bytes.
            const Case cases[] = {
                {background, rgba(0x3C, 0xFF, 0x0F, 255)},                     // the color, opaque
                {color, color},                                                // stays, alpha 0 included
                {rgba(0xF0, 0x0F, 0x3C, 0x11), rgba(0x30, 0x0F, 0x0C, 255)},   // what both share
            };
            for (const Case& c : cases) {
                w.fill(c.before);
                w.colorized(3, kCross, &color, true);
                EXPECT_RGBA(w.pixel(kColumn, kRow), c.after);
                // The flat entry merges the drawing color the same way.
                w.fill(c.before);
                w.color().color = color;
                w.flat(3, kCross);
                EXPECT_RGBA(w.pixel(kColumn, kRow), c.after);
            }
        }
    }
}

TEST(FrontBlend, APatternBackgroundIsStoredOpaqueButBlendedThroughTheMask) {
    // Pattern 0 is all background; its color has alpha 0.
    const QK_RGB32 background = rgba(1, 2, 3, 0);
    // In the first draw this color must not show at all, as pattern 0 leaves no pixel to the
    // primitive. Later it serves as the background.
    const QK_RGB32 half = rgba(200, 100, 0, 128);
    for (const bool masked : {false, true}) {
        Front_Window w({.blending = true, .use_mask = masked});
        if (masked) w.clip_to({{-50, 50, -50, 50}});
        w.face().face_pattern = 0;
        w.mode().pattern_flags = QK_PATTERN_FILL_BACKGROUND;
        w.color().pattern_background = background;
        w.fill(kWhite);
        w.colorized(3, kCross, &half, true);
        // Unmasked, the background's four bytes are stored as they are, alpha 0 included. Through
        // the mask it is blended, and at alpha 0 that leaves white.
        EXPECT_RGBA(w.pixel(kColumn, kRow), masked ? kWhite : background);
        // The primitive's color blends either way; through the mask a
        // partial blend keeps the pixel's alpha byte.
        w.face().face_pattern = 64;
        w.mode().pattern_flags = QK_PATTERN_INVERT | QK_PATTERN_FILL_BACKGROUND;
        w.color().pattern_background = half;
        w.fill(kWhite);
        w.colorized(3, kCross, &kBlue, true);
        // The tested pixel shows the background, not kBlue. Masked, red is (200 x 128 + 255 x 127)
        // / 255 = 227, green 177 and blue 127, with kWhite's alpha byte 0 kept. Unmasked, the
        // pixel is simply (200, 100, 0, 128).
        EXPECT_RGBA(w.pixel(kColumn, kRow), masked ? blended(half, kWhite, 0) : half);
    }
}

TEST(FrontBlend, MaskedPixelsAreLeftAlsoUnderMergeControl) {
    const QK_RGB32 color = rgba(0x3C, 0xFF, 0x0F, 200);
    for (const bool merge : {false, true}) {
        Front_Window w({.blending = true, .use_mask = true, .force_merge = merge});
        // Only columns from 6 on are let through: column 3 is inside the triangle but masked,
        // column 8 is inside and visible.
        w.clip_to({{6, 50, -50, 50}});
        w.colorized(3, kCross, &color, true);
        EXPECT_RGBA(w.pixel(kColumn, kRow), kUntouched);
        // Without this check the test would also pass if nothing were drawn.
        EXPECT_FALSE(same(w.pixel(8, kRow), kUntouched));
        // The vertices differ by far more than the near-flat limit, so this draw really goes
        // through the interpolating path.
        const QK_RGB32 colors[3] = {rgba(0, 0, 0, 255), rgba(250, 0, 0, 100), rgba(0, 250, 0, 30)};
        // The first draw has changed column 8, so the window is reset before the same pair of
        // checks is made again.
        w.fill(kUntouched);
        w.gouraud(3, kCross, colors);
        EXPECT_RGBA(w.pixel(kColumn, kRow), kUntouched);
        EXPECT_FALSE(same(w.pixel(8, kRow), kUntouched));
    }
}

TEST(FrontBlend, GouraudCrossingTrianglesBlendByInterpolatedAlpha) {
    // Red, green and blue equal at every vertex, alpha 0 at one and 255 at
    // the others: not near-flat, so each pixel blends by its own alpha.
    const QK_RGB32 colors[3] = {rgba(100, 50, 200, 0), rgba(100, 50, 200, 255), rgba(100, 50, 200, 255)};
    const Ref_Vertex tri[3] = {{1, 1, 0, colors[0]}, {30, 2, 0, colors[1]}, {3, 10, 0, colors[2]}};
    for (const bool masked : {false, true}) {
        SCOPED_TRACE(masked);
        Front_Window w({.blending = true, .use_mask = masked});
        if (masked) w.clip_to({{-50, 50, -50, 50}});
        w.fill(kWhite);
        w.gouraud(3, kCross, colors);
        // The reference gives each covered pixel its interpolated color and alpha before any
        // blending. The loop below turns that into the expected picture. The zero depths do no
        // harm, as only colors are compared here.
        Ref_Picture ref = reference_triangle(tri, {w.window_rectangle(), {0, 0}, 4});
        int partial = 0;
        // Alpha 0 must leave all four bytes of the old pixel and alpha 255 stores the interpolated
        // color, so the entry needs no change in that case. Only the values between go through the
        // blend formula.
        for (auto& [at, p] : ref) {
            const uint8_t a = p.color.a;
            if (a == 0) {
                p.color = kWhite;
            } else if (a != 255) {
                // Unmasked the pixel becomes opaque; through the mask it keeps
                // its alpha byte.
                p.color = blended(p.color, kWhite, masked ? kWhite.a : 255);
                ++partial;
            }
        }
        // Guards against a reference holding only alphas 0 and 255, with which the blend formula
        // would never be tested.
        EXPECT_GT(partial, 10);
        // All 16 x 12 pixels are compared, so one drawn outside the reference triangle fails as
        // well: it must still be kWhite.
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 16; ++column) {
                const auto it = ref.find({column, row});
                ASSERT_TRUE(same(w.pixel(column, row), it == ref.end() ? kWhite : it->second.color))
                    << column << " " << row << ": " << describe(w.pixel(column, row));
            }
    }
}

TEST(FrontBlend, GouraudAlphasAllZeroLeaveThePictureAndAllOpaqueStoreIt) {
    // The channels differ by 250 between vertices, so neither set is near-flat and both are
    // interpolated.
    const QK_RGB32 clear[3] = {rgba(250, 0, 0, 0), rgba(0, 250, 0, 0), rgba(0, 0, 250, 0)};
    const QK_RGB32 opaque[3] = {rgba(250, 0, 0, 255), rgba(0, 250, 0, 255), rgba(0, 0, 250, 255)};
    Front_Window w({.blending = true});
    w.gouraud(3, kCross, clear);
    EXPECT_EQ(w.coverage(), Front_Window({}).coverage());
    // Drawn on the same window without a refill, which works only because the transparent triangle
    // has just been shown to change nothing.
    w.gouraud(3, kCross, opaque);
    const Ref_Vertex tri[3] = {{1, 1, 0, opaque[0]}, {30, 2, 0, opaque[1]}, {3, 10, 0, opaque[2]}};
    expect_reference_picture(w, reference_triangle(tri, {w.window_rectangle(), {0, 0}, 4}));
}

TEST(FrontBlend, NearFlatGouraudTrianglesMergeAndOthersDoNot) {
    // All four bytes within 3 between consecutive vertices: drawn flat in the
    // first color, merged.
    const QK_RGB32 gray = rgba(0xF0, 0x0F, 0x3C, 0x11);
    // Only neighbors in the list count: alpha goes 250, 253, 255, steps of 3 and 2, although first
    // and last differ by 5. The last color would merge to other values than the first, for example
    // 0x0F & 0xFC = 0x0C in green, so the result also shows which vertex is used.
    const QK_RGB32 near[3] = {rgba(0x3C, 0xFF, 0x0F, 250), rgba(0x3E, 0xFD, 0x0F, 253), rgba(0x3F, 0xFC, 0x12, 255)};
    const QK_RGB32 apart[3] = {rgba(0x3C, 0xFF, 0x0F, 255), rgba(0x3C, 0xFF, 0x0F, 251), rgba(0x3C, 0xFF, 0x0F, 255)};
    Front_Window w({.blending = true, .force_merge = true});
    w.fill(gray);
    w.gouraud(3, kCross, near);
    EXPECT_RGBA(w.pixel(kColumn, kRow), rgba(0x30, 0x0F, 0x0C, 255));
    // Alpha 255 and 251 differ by 4: interpolated, and not merged.
    w.fill(gray);
    w.gouraud(3, kCross, apart);
    // The exact blend is left open. The two checks only say that the pixel was drawn and that it
    // was not merged.
    EXPECT_FALSE(same(w.pixel(kColumn, kRow), rgba(0x30, 0x0F, 0x0C, 255)));
    EXPECT_FALSE(same(w.pixel(kColumn, kRow), gray));
}

TEST(FrontBlend, PatternedGouraudBackgroundsAreStoredOpaqueMaskedOrNot) {
    const QK_RGB32 background = rgba(1, 2, 3, 40);
    // These must not be near-flat: such a triangle is drawn by the one-color rule, where a
    // background seen through the mask is blended instead of stored.
    const QK_RGB32 colors[3] = {rgba(250, 0, 0, 90), rgba(0, 250, 0, 90), rgba(0, 0, 250, 200)};
    for (const bool masked : {false, true}) {
        Front_Window w({.blending = true, .use_mask = masked});
        if (masked) w.clip_to({{-50, 50, -50, 50}});
        w.face().face_pattern = 0;
        w.mode().pattern_flags = QK_PATTERN_FILL_BACKGROUND;
        w.color().pattern_background = background;
        w.gouraud(3, kCross, colors);
        // Alpha 40 would leave mostly the old pixel if the background were blended. Finding its
        // exact four bytes, alpha included, shows that it was stored.
        EXPECT_RGBA(w.pixel(kColumn, kRow), background);
    }
}

TEST(FrontBlend, ATransparentTriangleInFrontStillWritesItsDepth) {
    const QK_RGB32 invisible = rgba(10, 20, 30, 0);
    const QK_DCI_Point near[3] = {{1, 1, 100}, {30, 2, 100}, {3, 10, 100}};
    Front_Window w({.depth_bits = 16, .blending = true});
    w.colorized(3, near, &invisible, true);
    EXPECT_RGBA(w.pixel(kColumn, kRow), kUntouched);
    // A pixel of alpha 0 skips the color but not the depth: 100 replaces the far depth, and the
    // draws below depend on it.
    EXPECT_EQ(w.depth(kColumn, kRow), 100);
    // Behind it now, an opaque triangle fails the test.
    w.colorized(3, kCross, &kBlue, true);
    EXPECT_RGBA(w.pixel(kColumn, kRow), kUntouched);
    // At the same depth it passes.
    w.colorized(3, near, &kBlue, true);
    EXPECT_RGBA(w.pixel(kColumn, kRow), kBlue);
}

TEST(FrontBlend, WithDepthOneColorTrianglesFollowZBufferWriteAndGouraudOnesAlwaysWrite) {
    const QK_RGB32 shaded[3] = {rgba(250, 0, 0, 90), rgba(0, 250, 0, 90), rgba(0, 0, 250, 200)};
    const QK_RGB32 flat[3] = {rgba(250, 0, 0, 90), rgba(250, 0, 0, 90), rgba(250, 0, 0, 90)};
    Front_Window w({.depth_bits = 16, .blending = true});
    ASSERT_TRUE(w.w.window.call_zbuffer_write(0));
    ASSERT_TRUE(w.w.window.call_zbuffer_test(1));  // not read by these paths
    // Stored and incoming depth are now both 300. A strict less test, which mode 1 asks for, would
    // reject the triangle, so a drawn pixel shows that the mode is ignored.
    w.fill_depth(300);
    w.colorized(3, kCross, &kBlue, true);
    EXPECT_RGBA(w.pixel(kColumn, kRow), kBlue);
    EXPECT_EQ(w.depth(kColumn, kRow), 300);
    // With the far depth stored, a write of 300 would be visible, so an unchanged value shows that
    // the write flag was obeyed.
    w.fill_depth(kFarDepth);
    w.gouraud(3, kCross, flat);  // near-flat: the one-color rule
    EXPECT_EQ(w.depth(kColumn, kRow), kFarDepth);
    EXPECT_FALSE(same(w.pixel(kColumn, kRow), kBlue));
    w.gouraud(3, kCross, shaded);
    // The write flag is still 0, yet the interpolated triangle stores its depth.
    EXPECT_EQ(w.depth(kColumn, kRow), 300);
}

TEST(FrontBlend, WithDepthSwitchedOffTheStripsGoToTheBlendedEntriesWithoutDepthWhichUseTheMask) {
    for (const bool gouraud : {false, true}) {
        Front_Window w({.depth_bits = 16, .blending = true, .use_mask = true});
        w.clip_to({{6, 50, -50, 50}});
        w.clip().depth_flag = 0;
        // Depth 0 lies in front of the triangle's 300, so a depth test would reject every pixel.
        // Column 8 being drawn shows that no test ran, and its depth still being 0 shows that
        // nothing was written.
        w.fill_depth(0);
        const QK_RGB32 colors[3] = {kBlue, rgba(0, 0, 0, 255), rgba(250, 0, 0, 255)};
        if (gouraud) w.gouraud(3, kCross, colors);
        else w.colorized(3, kCross, &kBlue, true);
        EXPECT_RGBA(w.pixel(kColumn, kRow), kUntouched);
        EXPECT_FALSE(same(w.pixel(8, kRow), kUntouched));
        EXPECT_EQ(w.depth(8, kRow), 0);
    }
}

TEST(FrontBlend, BlendedDepthStripsDoNotUseTheMask) {
    Front_Window w({.depth_bits = 16, .blending = true, .use_mask = true});
    w.clip_to({{6, 50, -50, 50}});
    w.colorized(3, kCross, &kBlue, true);
    // Column 3 is outside the clip's columns 6 to 50 and is drawn all the same, in contrast to the
    // strips without depth.
    EXPECT_RGBA(w.pixel(kColumn, kRow), kBlue);
}

TEST(FrontBlend, UnsupportedPatternsGoToTheHostAndStripEdgesAreDrawn) {
    for (const int depth_bits : {0, 16}) {
        Front_Window w({.depth_bits = depth_bits, .blending = true});
        w.face().face_pattern = 75;
        // The last vertex differs from the others, so the strip is not near-flat and must be
        // reported under the gouraud function.
        const QK_RGB32 colors[3] = {kBlue, kBlue, kWhite};
        w.colorized(3, kCross, &kBlue, true);
        w.gouraud(3, kCross, colors);
        w.flat(3, kCrossFloat);
        // An ASSERT, because the lines below index three entries. The second pass expects three
        // again, so the log has to start empty for each window.
        ASSERT_EQ(qk::call_log().size(), 3u);
        EXPECT_EQ(qk::call_log()[0].function, "QN_Standard_Draw_2DI_Colorized_Polytriangle");
        EXPECT_EQ(qk::call_log()[1].function, "QN_Standard_Draw_2DI_Gouraud_Polytriangle");
        EXPECT_EQ(qk::call_log()[2].function, "QN_Standard_Draw_2D_Colorized_Polytriangle");
    }
    // The 2D entry leaves the bit to the 2DI entry, which sees it after
    // rounding; both draw the edges in the drawing color.
    const Picture edges = triangle_edges({.depth_bits = 16, .blending = true}, kCross);
    for (bool floats : {false, true}) {
        Front_Window w({.depth_bits = 16, .blending = true});
        w.mode().advanced_options = QK_ADVANCED_STRIP_EDGES;
        if (floats) w.colorized(3, kCrossFloat, &kBlue, true);
        else w.colorized(3, kCross, &kBlue, true);
        EXPECT_TRUE(qk::call_log().empty());
        EXPECT_EQ(w.coverage(), edges);
        // Rules out that both pictures agree merely because no edge was drawn in either.
        EXPECT_NE(w.coverage(), Front_Window({}).coverage());
    }
}

}  // namespace
