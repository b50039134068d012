// The 2D and 2DI strip entries of the 32-bit buffer: the chain of tests at
// entry, the split of a strip into inside runs, skipped triangles and drawer
// triangles, the near-flat rule, face patterns and the 2D wrappers.
#include <gtest/gtest.h>

#include <vector>

#include "core/raster_renderer.h"
#include "front_fixture.h"
#include "triangles/front_rgb32/front_strips.h"

namespace {

using namespace front_test;

// Checks the strip entries mostly by comparing two ways to the same picture: a strip against its
// triangles drawn singly, a 2D strip against its rounded 2DI twin, a strip inside the window
// against the DCI record, and a crossing triangle against the closed-form reference. Where drawing
// should be handed on or refused, the tests look at the host's call log or at spies put into the
// action table. State such as clip, pattern, options and drawing color is set on the window before
// the draw that depends on it, and buffers are refilled between draws whose results are checked
// separately.
constexpr QK_RGB32 kRed = rgba(200, 10, 20, 77);
constexpr QK_RGB32 kBlue = rgba(0, 30, 220, 255);
constexpr QK_RGB32 kGreen = rgba(10, 190, 40, 128);

// One color for each strip point, more than the 11 triangles need. The alphas differ, so a color
// word stored with a changed alpha shows up in the comparisons.
const std::vector<QK_RGB32> kPalette = {kRed, kBlue, kGreen, rgba(90, 90, 0, 3), rgba(0, 90, 90, 200),
                                        rgba(250, 250, 250, 0), rgba(1, 2, 3, 4), rgba(120, 0, 120, 50),
                                        rgba(60, 160, 60, 60), rgba(33, 66, 99, 255), rgba(200, 100, 0, 1),
                                        rgba(0, 0, 0, 0), rgba(255, 255, 0, 90)};

// A strip of 13 points over a clip rectangle x 4..11, y 2..9 (R: right of
// it): triangle 0 lies wholly right and is skipped; 1 and 2 cross; 3 and 4
// are inside (one run); 5 and 6 cross; 7 lies wholly right but follows a
// crossing triangle; 8 and 9 cross back in; 10 is inside.
const std::vector<QK_DCI_Point> kWanderingStrip = {
    {14, 4, 5}, {15, 9, 9}, {13, 3, 1},  {9, 7, 40}, {6, 4, 7},  {8, 8, 3}, {5, 3, 20},
    {20, 6, 11}, {22, 2, 30}, {21, 9, 2}, {7, 5, 13}, {10, 3, 8}, {6, 8, 17}};
constexpr QK_Int_Rectangle kWanderingClip = {4, 11, 2, 9};

TEST(FrontStrip, AStripIsDrawnAsItsTrianglesOneByOneInStripOrder) {
    // Runs, skipped and drawer triangles together give the picture of each
    // triangle drawn on its own, in order, with its own color.
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single);
        Front_Window strip({});
        strip.clip().clip_rectangle = kWanderingClip;
        // With single false the strip reads one color per triangle, entry t for triangle t; with
        // single true only entry 0 counts.
        strip.colorized(int(kWanderingStrip.size()), kWanderingStrip.data(), kPalette.data(), single);

        Front_Window one_by_one({});
        one_by_one.clip().clip_rectangle = kWanderingClip;
        // Writing t + 2 < size avoids subtracting from an unsigned size. Each triangle is sent as
        // a one-color strip of three points pointing into the shared arrays, so the triangle
        // order, and with it which one ends on top, stays that of the strip.
        for (std::size_t t = 0; t + 2 < kWanderingStrip.size(); ++t)
            one_by_one.colorized(3, &kWanderingStrip[t], &kPalette[single ? 0 : t], true);
        EXPECT_EQ(strip.pixels().size(), one_by_one.pixels().size());
        for (std::size_t i = 0; i < strip.pixels().size(); ++i)
            ASSERT_TRUE(same(strip.pixels()[i], one_by_one.pixels()[i])) << "pixel " << i;
        // Nothing beyond the clip rectangle.
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 16; ++column)
                if (column < 4 || column > 11 || row < 2 || row > 9) {
                    EXPECT_RGBA(strip.pixel(column, row), kUntouched);
                }
    }
}

TEST(FrontStrip, GouraudStripsSplitLikeTheirTriangles) {
    std::vector<QK_RGB32> colors;
    // Neighboring points differ by 30, 25 and 15 before the cast, and wrapping at 256 never brings
    // them within 3 of each other, so no triangle falls under the near-flat rule. Point 12, for
    // example, has red 360, stored as 104.
    for (std::size_t i = 0; i < kWanderingStrip.size(); ++i)
        colors.push_back(rgba(uint8_t(30 * i), uint8_t(250 - 25 * i), uint8_t(100 + 15 * i)));
    for (const int depth_bits : {0, 16}) {
        SCOPED_TRACE(depth_bits);
        Front_Window strip({.depth_bits = depth_bits});
        strip.clip().clip_rectangle = kWanderingClip;
        strip.gouraud(int(kWanderingStrip.size()), kWanderingStrip.data(), colors.data());
        Front_Window one_by_one({.depth_bits = depth_bits});
        one_by_one.clip().clip_rectangle = kWanderingClip;
        // Gouraud colors belong to points, not triangles: triangle t reads colors t to t + 2, so
        // the color pointer moves along with the point pointer.
        for (std::size_t t = 0; t + 2 < kWanderingStrip.size(); ++t)
            one_by_one.gouraud(3, &kWanderingStrip[t], &colors[t]);
        for (std::size_t i = 0; i < strip.pixels().size(); ++i)
            ASSERT_TRUE(same(strip.pixels()[i], one_by_one.pixels()[i])) << "pixel " << i;
    }
}

TEST(FrontStrip, AStripWhollyInsideIsDrawnAsTheDciRecordDrawsIt) {
    const std::vector<QK_DCI_Point> p = {{1, 1, 3}, {5, 10, 9}, {9, 0, 1}, {14, 9, 40}, {15, 2, 7}};
    const QK_RGB32 colors[5] = {kRed, kBlue, kGreen, kRed, kBlue};
    for (const int depth_bits : {0, 16}) {
        SCOPED_TRACE(depth_bits);
        Front_Window front({.depth_bits = depth_bits});
        front.gouraud(5, p.data(), colors);
        // Starts at the third point, so this is the single triangle (9,0), (14,9), (15,2), drawn
        // over the first strip in colors[0]. One comparison at the end then covers both entries.
        front.colorized(3, p.data() + 2, colors, false);
        Front_Window dci({.depth_bits = depth_bits});
        dci.call<A_DCI_GOURAUD_POLYTRIANGLE>(5, p.data(), colors);
        dci.call<A_DCI_COLORIZED_POLYTRIANGLE>(3, p.data() + 2, colors, false);
        for (std::size_t i = 0; i < front.pixels().size(); ++i)
            ASSERT_TRUE(same(front.pixels()[i], dci.pixels()[i])) << "pixel " << i;
    }
}

// The depth entries hand a strip wholly inside to whatever records 8 and 13
// hold.
struct Record_Spy {
    // Static, because an action table record is a plain function with no object to carry state.
    // Nothing resets the counters, so the counts expected below add up over the whole test.
    static inline int colorized_calls = 0, gouraud_calls = 0, last_count = 0;
    static inline const QK_RGB32* last_colors = nullptr;
    static inline bool last_single = false;
    // The table calls this through an untyped pointer, so the parameter list has to match that of
    // the record it replaces. It draws nothing, which lets a drawn pixel show that the record was
    // not used.
    static void colorized(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point*, const QK_RGB32* colors,
                          bool single) {
        ++colorized_calls;
        last_count = count;
        last_colors = colors;
        last_single = single;
    }
    static void gouraud(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point*, const QK_RGB32* colors) {
        ++gouraud_calls;
        last_count = count;
        last_colors = colors;
    }
};

TEST(FrontStrip, DepthEntriesReachTheInstalledDciRecordsForAStripWhollyInside) {
    Front_Window w({.depth_bits = 16});
    // Replaced after the window has been opened, so the spies are what the entries find when they
    // look up the record at draw time.
    w.renderer().action_table[A_DCI_COLORIZED_POLYTRIANGLE].function = reinterpret_cast<void*>(&Record_Spy::colorized);
    w.renderer().action_table[A_DCI_GOURAUD_POLYTRIANGLE].function = reinterpret_cast<void*>(&Record_Spy::gouraud);
    const QK_DCI_Point inside[4] = {{1, 1, 0}, {5, 9, 0}, {9, 2, 0}, {12, 8, 0}};
    const QK_RGB32 colors[4] = {kRed, kBlue, kGreen, kRed};
    w.colorized(4, inside, colors, false);
    EXPECT_EQ(Record_Spy::colorized_calls, 1);
    EXPECT_EQ(Record_Spy::last_count, 4);
    // Compares addresses, not colors: the caller's array must arrive itself, not a copy of it.
    EXPECT_EQ(Record_Spy::last_colors, colors);
    EXPECT_FALSE(Record_Spy::last_single);
    w.gouraud(4, inside, colors);
    EXPECT_EQ(Record_Spy::gouraud_calls, 1);
    // The flat entry arrives as a one-color strip.
    w.flat(4, inside);
    EXPECT_EQ(Record_Spy::colorized_calls, 2);
    EXPECT_TRUE(Record_Spy::last_single);
    // A strip that crosses draws its runs itself.
    const QK_DCI_Point crossing[4] = {{1, 1, 0}, {5, 9, 0}, {9, 2, 0}, {30, 8, 0}};
    w.colorized(4, crossing, colors, false);
    // The count stays at 2, yet (5, 4) is red. That pixel belongs to the first triangle alone,
    // which lies inside; since the spy paints nothing, the entry must have drawn this run without
    // the record.
    EXPECT_EQ(Record_Spy::colorized_calls, 2);
    EXPECT_RGBA(w.pixel(5, 4), kRed);
}

// Fewer than two points read nothing; two points (crossing the clip
// rectangle or not) have no triangle and draw nothing.
TEST(FrontStrip, ShortOrNegativeCountsDrawNothingAndReadNothing) {
    // The second pair begins at column -10, left of the window, so that two points are tried both
    // inside and across the clip rectangle.
    const QK_DCI_Point two[2][2] = {{{1, 1, 0}, {5, 6, 0}}, {{-10, 1, 0}, {5, 6, 0}}};
    const QK_Point two_float[2][2] = {{{1, 1, 0}, {5, 6, 0}}, {{-10, 1, 0}, {5, 6, 0}}};
    const QK_RGB32 colors[2] = {kRed, kBlue};
    for (const int depth_bits : {0, 16}) {
        Front_Window w({.depth_bits = depth_bits});
        // The null arrays turn any read of a point or color into a crash, so getting through these
        // calls is itself part of the check.
        for (const int count : {1, 0, -1, -1000}) {
            w.colorized(count, static_cast<const QK_DCI_Point*>(nullptr), nullptr, false);
            w.colorized(count, static_cast<const QK_Point*>(nullptr), nullptr, true);
            w.gouraud(count, static_cast<const QK_DCI_Point*>(nullptr), nullptr);
            w.gouraud(count, static_cast<const QK_Point*>(nullptr), nullptr);
            w.flat(count, static_cast<const QK_DCI_Point*>(nullptr));
            w.flat(count, static_cast<const QK_Point*>(nullptr));
        }
        for (int k = 0; k < 2; ++k) {
            w.colorized(2, two[k], colors, false);
            w.colorized(2, two_float[k], colors, true);
            w.gouraud(2, two[k], colors);
            w.gouraud(2, two_float[k], colors);
            w.flat(2, two[k]);
            w.flat(2, two_float[k]);
        }
        EXPECT_EQ(w.coverage(), Front_Window({}).coverage());
        // Drawing nothing is not enough: the call must not be passed on to the host either.
        EXPECT_TRUE(qk::call_log().empty());
    }
}

TEST(FrontStrip, NothingIsDrawnBeforeTheFirstEstablish) {
    // Only the host window is made here; the driver has not been given an image to draw into. The
    // entries are therefore called by name and not through a Front_Window, whose constructor opens
    // the driver.
    qk::Host_Window host(&QN_Renderer, 8, 8);
    QK_Rendition r = qk::make_rendition({0, 7, 0, 7});
    qk::face_state(r).face_pattern = 80;  // would go to the host, were there an image
    const QK_DCI_Point p[3] = {{0, 0, 0}, {20, 0, 0}, {0, 20, 0}};
    const QK_Point f[3] = {{0, 0, 0}, {20, 0, 0}, {0, 20, 0}};
    // Leaves only the draws below to be counted by the final check.
    qk::clear_call_log();
    draw_2di_colorized_polytriangle_rgb32_z(host.renderer(), &r, 3, p, &kRed, true);
    const QK_RGB32 colors[3] = {kRed, kBlue, kGreen};
    draw_2di_gouraud_polytriangle_rgb32(host.renderer(), &r, 3, p, colors);
    draw_2d_polytriangle_rgb32(host.renderer(), &r, 3, f);
    draw_2di_colorized_polytriangle_rgb32_blend(host.renderer(), &r, 3, p, &kRed, true);
    EXPECT_TRUE(qk::call_log().empty());
}

TEST(FrontStrip, UnsupportedFacePatternsGoToTheHostUnchanged) {
    const QK_DCI_Point p[3] = {{1, 1, 0}, {30, 2, 0}, {3, 9, 0}};
    const QK_Point f[3] = {{1.4f, 1, 0}, {30, 2, 0}, {3, 9, 0}};
    // Nine columns need two bytes per row, but this pattern declares one.
    const User_Pattern too_small = {reinterpret_cast<const uint8_t*>("\x01"), 9, 1, 1};
    // The size is valid here, so the null bit pointer alone makes the pattern unusable.
    const User_Pattern no_bits = {nullptr, 8, 8, 1};
    struct Case {
        Face_Pattern_Id id;
        const User_Pattern* user;
    };
    for (const int depth_bits : {0, 16}) {
        // Id 74 selects the user pattern, so it is tried with one too narrow in bytes, none at
        // all, and one without bits. The other ids lie just above 74, far above it, and below
        // zero.
        for (const Case c : {Case{75, nullptr}, Case{1000, nullptr}, Case{-1, nullptr}, Case{74, &too_small},
                             Case{74, nullptr}, Case{74, &no_bits}}) {
            SCOPED_TRACE(testing::Message() << depth_bits << " " << c.id);
            Front_Window w({.depth_bits = depth_bits});
            w.face().face_pattern = c.id;
            w.face().user_pattern = c.user;
            w.colorized(3, p, &kRed, true);
            w.gouraud(3, p, kPalette.data());
            w.colorized(3, f, &kRed, false);
            w.gouraud(3, f, kPalette.data());
            w.flat(3, p);
            w.flat(3, f);
            const auto& log = qk::call_log();
            // Six draws give six entries, which counts on the log being empty when each case
            // starts. An ASSERT is needed, since the lines below index up to entry 5.
            ASSERT_EQ(log.size(), 6u);
            EXPECT_EQ(log[0].function, "QN_Standard_Draw_2DI_Colorized_Polytriangle");
            // Column 30 lies outside the window and must arrive unclipped.
            EXPECT_EQ(log[0].dci_points[1].x, 30);
            EXPECT_TRUE(log[0].single);
            EXPECT_EQ(log[1].function, "QN_Standard_Draw_2DI_Gouraud_Polytriangle");
            EXPECT_EQ(log[2].function, "QN_Standard_Draw_2D_Colorized_Polytriangle");
            EXPECT_FLOAT_EQ(log[2].points[0].x, 1.4f);  // not rounded
            EXPECT_FALSE(log[2].single);
            EXPECT_EQ(log[3].function, "QN_Standard_Draw_2D_Gouraud_Polytriangle");
            // The flat entries reach the host through the colorized ones.
            EXPECT_EQ(log[4].function, "QN_Standard_Draw_2DI_Colorized_Polytriangle");
            // No drawing color was set, so the white seen here is the default one, passed on as a
            // color list by the flat entry.
            EXPECT_RGBA(log[4].colors.at(0), rgba(255, 255, 255));
            EXPECT_EQ(log[5].function, "QN_Standard_Draw_2D_Colorized_Polytriangle");
            EXPECT_EQ(w.coverage(), Front_Window({}).coverage());
        }
    }
}

TEST(FrontStrip, TheDepthEntriesHandStripsWithDepthSwitchedOffToTheirTwinsWithout) {
    const QK_DCI_Point p[3] = {{1, 1, 50}, {30, 2, 50}, {3, 9, 50}};
    const QK_Point f[3] = {{1, 1, 50}, {30, 2, 50}, {3, 9, 50}};
    Front_Window w({.depth_bits = 16});
    w.clip().depth_flag = 0;
    // The strips lie at depth 50, so with the depth test still active each of them would be
    // rejected against 10.
    w.fill_depth(10);  // in front of every pixel of the strips
    w.colorized(3, p, &kRed, true);
    EXPECT_RGBA(w.pixel(3, 3), kRed);
    w.fill(kUntouched);
    w.gouraud(3, f, kPalette.data());
    // The exact interpolated color does not matter here, only that something was drawn in spite of
    // the nearer depth.
    EXPECT_FALSE(same(w.pixel(3, 3), kUntouched));
    w.fill(kUntouched);
    w.flat(3, f);
    EXPECT_RGBA(w.pixel(3, 3), rgba(255, 255, 255));
    // The stored depth must still be 10: with depth switched off it is neither tested nor written.
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 16; ++column) EXPECT_EQ(w.depth(column, row), 10);
}

TEST(FrontStrip, TheDepthEntriesTestTheEdgesBitFirst) {
    // Drawn as its edges, even when transparent too.
    const QK_DCI_Point p[3] = {{1, 1, 0}, {30, 2, 0}, {3, 9, 0}};
    // Expected picture from the polyline record, drawn on a window of its own, so it does not rely
    // on the strip code.
    const Picture edges = triangle_edges({.depth_bits = 16}, p);
    for (bool gouraud : {false, true}) {
        Front_Window w({.depth_bits = 16});
        w.mode().advanced_options = QK_ADVANCED_STRIP_EDGES | QK_ADVANCED_TRANSPARENCY;
        if (gouraud) w.gouraud(3, p, kPalette.data());
        else w.colorized(3, p, &kRed, true);
        EXPECT_TRUE(qk::call_log().empty());
        EXPECT_EQ(w.coverage(), edges);
        // Without this, two empty pictures would agree and the test would pass with no edge drawn.
        EXPECT_NE(w.coverage(), Front_Window({}).coverage());
    }
}

TEST(FrontStrip, TransparentStripsAreDrawnByTheBlendedTwins) {
    // Black at alpha 128 over white, a crossing triangle: 255 x 127 / 255.
    const QK_DCI_Point p[3] = {{1, 1, 0}, {30, 2, 0}, {3, 9, 0}};
    const QK_RGB32 half_black = rgba(0, 0, 0, 128);
    for (const int depth_bits : {0, 16}) {
        Front_Window w({.depth_bits = depth_bits});
        // The fill has alpha 0 while the result must have 255, so the check also shows that
        // blending writes the pixel opaque.
        w.fill(rgba(255, 255, 255, 0));
        w.mode().advanced_options = QK_ADVANCED_TRANSPARENCY;
        w.colorized(3, p, &half_black, true);
        EXPECT_RGBA(w.pixel(3, 3), rgba(127, 127, 127, 255));
        // Blending reads what is there: over the first result, 127, the second draw would give
        // about 63 and not 127, so white has to be put back.
        w.fill(rgba(255, 255, 255, 0));
        const QK_Point f[3] = {{1, 1, 0}, {30, 2, 0}, {3, 9, 0}};
        w.colorized(3, f, &half_black, true);
        EXPECT_RGBA(w.pixel(3, 3), rgba(127, 127, 127, 255));
    }
}

TEST(FrontStrip, NearFlatGouraudTrianglesAreDrawnInTheirFirstColor) {
    // Consecutive pairs within 3 (the first and third may differ by 6): the
    // first color, alpha byte included; one step more and the triangle is
    // interpolated, opaque.
    const QK_DCI_Point p[3] = {{1, 1, 0}, {30, 2, 0}, {3, 11, 0}};
    for (const int depth_bits : {0, 16}) {
        SCOPED_TRACE(depth_bits);
        Front_Window w({.depth_bits = depth_bits});
        // Red goes 10, 13, 16: each step is exactly 3, the largest still counted as near, while
        // green and blue do not change. The three alphas differ to show that the first one is
        // stored.
        const QK_RGB32 near[3] = {rgba(10, 10, 10, 9), rgba(13, 10, 10, 0), rgba(16, 10, 10, 200)};
        w.gouraud(3, p, near);
        const Ref_Vertex flat[3] = {{1, 1, 0, near[0]}, {30, 2, 0, near[0]}, {3, 11, 0, near[0]}};
        expect_reference_picture(w, reference_triangle(flat, {w.window_rectangle(), {0, 0}, 0}));

        w.fill(kUntouched);
        // Restores the far depth, so that the second triangle is not tested against the depths the
        // first one left behind.
        if (depth_bits) w.fill_depth(kFarDepth);
        // Only the first step grows, from 3 to 4, and one pair beyond the limit is enough to bring
        // back interpolation.
        const QK_RGB32 apart[3] = {rgba(10, 10, 10, 9), rgba(14, 10, 10, 0), rgba(16, 10, 10, 200)};
        w.gouraud(3, p, apart);
        const Ref_Vertex shaded[3] = {{1, 1, 0, apart[0]}, {30, 2, 0, apart[1]}, {3, 11, 0, apart[2]}};
        expect_reference_picture(w, reference_triangle(shaded, {w.window_rectangle(), {0, 0}, 3}));
    }
}

TEST(FrontStrip, AOneColorStripUsesItsColorForRunsAndCrossingTriangles) {
    Front_Window w({});
    w.clip().clip_rectangle = kWanderingClip;
    w.colorized(kWanderingStrip, kGreen);
    int drawn = 0;
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 16; ++column) {
            if (same(w.pixel(column, row), kUntouched)) continue;
            EXPECT_RGBA(w.pixel(column, row), kGreen);
            ++drawn;
        }
    // Undrawn pixels are skipped in the loop, so this count makes sure that green was really
    // checked.
    EXPECT_GT(drawn, 20);
}

TEST(FrontStrip, FlatStripsDrawTheDrawingColor) {
    const QK_DCI_Point p[4] = {{1, 1, 0}, {30, 2, 0}, {3, 9, 0}, {12, 9, 0}};
    for (const int depth_bits : {0, 16}) {
        Front_Window w({.depth_bits = depth_bits});
        // The flat entry takes its color from the rendition, so it has to be set before the draw;
        // the colorized strip gets the same color as an argument.
        w.color().color = kGreen;
        w.flat(4, p);
        Front_Window c({.depth_bits = depth_bits});
        c.colorized(4, p, &kGreen, true);
        EXPECT_EQ(w.coverage(), c.coverage());
        EXPECT_RGBA(w.pixel(3, 3), kGreen);  // alpha unchanged
    }
}

TEST(FrontStrip, A2DStripIsRoundedAndDrawnLikeTheEquivalent2DIStrip) {
    // 65 points and more are rounded into a heap buffer.
    for (const int n : {3, 64, 65, 200}) {
        SCOPED_TRACE(n);
        std::vector<QK_Point> f;
        std::vector<QK_DCI_Point> rounded;
        std::vector<QK_RGB32> colors;
        for (int i = 0; i < n; ++i) {
            // x wanders across the right side of the window; -0.5 rounds to 0.
            const float x = (i % 2 ? 17.5f : -0.5f) + float(i % 5) * 0.2f;
            // Stays below 11.49, which rounds to at most row 11, so no point leaves the window at
            // the top or bottom.
            const float y = float(i) * 10.0f / float(n) + (i % 2 ? 1.49f : 0.51f);
            f.push_back({x, y, float(i)});
            // The cast cuts toward zero, hence the offset by sign: 17.5 + 0.5 gives 18, and -0.5 -
            // 0.49999899 is just short of -1 and gives 0. A plain 0.5 in the negative branch would
            // turn -0.5 into -1.
            rounded.push_back({x >= 0 ? int32_t(x + 0.5f) : int32_t(x - 0.49999899f),
                               y >= 0 ? int32_t(y + 0.5f) : int32_t(y - 0.49999899f), i});
            colors.push_back(kPalette[std::size_t(i) % kPalette.size()]);
        }
        for (const int depth_bits : {0, 16}) {
            // Both windows get the colorized and then the gouraud strip in the same order, so the
            // pixels left at the end can be compared directly.
            Front_Window a({.depth_bits = depth_bits}), b({.depth_bits = depth_bits});
            a.colorized(n, f.data(), colors.data(), false);
            b.colorized(n, rounded.data(), colors.data(), false);
            a.gouraud(n, f.data(), colors.data());
            b.gouraud(n, rounded.data(), colors.data());
            for (std::size_t i = 0; i < a.pixels().size(); ++i)
                ASSERT_TRUE(same(a.pixels()[i], b.pixels()[i])) << "pixel " << i;
        }
    }
}

TEST(FrontStrip, UnderMergeControlThe2DIFlatStripMergesAndThe2DFlatStripDoesNot) {
    // A crossing triangle over a gray picture in a drawing color of alpha 0:
    // the 2DI flat entry merges it opaque (gray AND color); the 2D one stores
    // the color word as a colorized crossing triangle does.
    const QK_RGB32 gray = rgba(0xF0, 0x0F, 0x3C, 0x11);
    const QK_RGB32 drawing = rgba(0x3C, 0xFF, 0x0F, 0);
    const QK_DCI_Point p[3] = {{1, 1, 0}, {30, 2, 0}, {3, 9, 0}};
    const QK_Point f[3] = {{1, 1, 0}, {30, 2, 0}, {3, 9, 0}};
    for (const bool forced : {false, true}) {
        Front_Window w({.force_merge = forced});
        // Merging can come from the rendition's drawing mode or be forced by the setup; the two
        // are tried one at a time and must give the same result.
        if (!forced) w.mode().drawing_mode = QK_DRAWING_MODE_MERGE;
        w.color().color = drawing;
        w.fill(gray);
        w.flat(3, p);
        // Channel by channel: F0 and 3C give 30, 0F and FF give 0F, 3C and 0F give 0C. Alpha
        // becomes 255 whatever the two inputs hold.
        EXPECT_RGBA(w.pixel(3, 3), rgba(0x30, 0x0F, 0x0C, 255));
        w.fill(gray);
        w.flat(3, f);
        EXPECT_RGBA(w.pixel(3, 3), drawing);
    }
}

TEST(FrontStrip, AllBackgroundPatternsWithoutFillDrawNothingWhenTheStripCrosses) {
    const QK_DCI_Point p[3] = {{1, 1, 0}, {30, 2, 0}, {3, 9, 0}};
    struct Case {
        Face_Pattern_Id id;
        uint32_t flags;
        bool draws;
        bool background_only;
    };
    // A set pattern bit is background. Pattern 0 as it is and pattern 64 inverted have background
    // at every pixel, so they draw only when the background is filled; pattern 64 not inverted is
    // the control that draws in the foreground.
    for (const Case c : {Case{0, 0, false, false}, Case{64, QK_PATTERN_INVERT, false, false},
                         Case{0, QK_PATTERN_FILL_BACKGROUND, true, true},
                         Case{64, QK_PATTERN_INVERT | QK_PATTERN_FILL_BACKGROUND, true, true},
                         Case{64, 0, true, false}}) {
        for (const int depth_bits : {0, 16}) {
            SCOPED_TRACE(testing::Message() << c.id << " " << c.flags << " " << depth_bits);
            Front_Window w({.depth_bits = depth_bits});
            w.face().face_pattern = c.id;
            w.mode().pattern_flags = c.flags;
            w.color().pattern_background = kBlue;
            w.colorized(3, p, &kRed, true);
            w.gouraud(3, p, kPalette.data());
            // One look after both draws is enough: had either the colorized or the gouraud strip
            // painted this pixel, it would no longer be untouched.
            EXPECT_EQ(!same(w.pixel(3, 3), kUntouched), c.draws);
            if (c.background_only) {
                EXPECT_RGBA(w.pixel(3, 3), kBlue);
            }
        }
    }
}

// The pattern bit of buffer column x and row y: least significant bit first,
// rows and columns taken from the pattern origin and wrapped.
bool pattern_bit(const User_Pattern& p, int x, int y, int origin_x, int origin_y, bool invert) {
    // The remainder of a negative number is negative in C++, so the width is added and the
    // remainder taken again. Column 0 with origin 3 and width 12 gives -3, then 9; column 8 gives
    // 5, then 17, then 5.
    const int px = ((x - origin_x) % p.width + p.width) % p.width;
    const int py = ((y - origin_y) % p.height + p.height) % p.height;
    // Inverting flips the whole byte before the bit is picked. In a 12-column pattern, column 9 is
    // bit 1 of the row's second byte.
    const uint8_t byte = uint8_t(p.bits[py * p.bytes_per_row + px / 8] ^ (invert ? 0xFF : 0));
    return ((byte >> (px % 8)) & 1) != 0;
}

TEST(FrontStrip, UserPatternsAreAnchoredToBufferCoordinates) {
    // A 12 x 3 pattern: byte 1 of each row holds columns 8 to 11.
    const uint8_t bits[6] = {0b10110001, 0b0101, 0b00001111, 0b1100, 0b11100110, 0b0011};
    const User_Pattern pattern = {bits, 12, 3, 2};
    // Not zero on purpose: a pattern anchored to device coordinates would be shifted by 3 columns
    // and 5 rows against the expected one, which neither the width 12 nor the height 3 hides.
    const QK_Int_Point origin = {-3, 5};
    const QK_DCI_Point p[3] = {{-30, 4, 0}, {40, 6, 0}, {2, 18, 0}};
    const QK_RGB32 colors[3] = {kRed, rgba(0, 0, 250), rgba(0, 250, 0)};
    for (const bool gouraud : {false, true}) {
        for (const uint32_t flags : {0u, uint32_t(QK_PATTERN_FILL_BACKGROUND), uint32_t(QK_PATTERN_INVERT)}) {
            SCOPED_TRACE(testing::Message() << gouraud << " " << flags);
            Front_Window w({.origin = origin});
            w.face().face_pattern = 74;
            w.face().user_pattern = &pattern;
            w.mode().pattern_flags = flags;
            w.mode().pattern_origin_x = -1;
            w.mode().pattern_origin_y = 2;
            w.color().pattern_background = kBlue;
            if (gouraud) w.gouraud(3, p, colors);
            else w.colorized(3, p, colors, true);
            const Ref_Vertex tri[3] = {{-30, 4, 0, colors[0]}, {40, 6, 0, gouraud ? colors[1] : colors[0]},
                                       {2, 18, 0, gouraud ? colors[2] : colors[0]}};
            Ref_Picture ref = reference_triangle(tri, {w.window_rectangle(), origin, gouraud ? 3 : 0});
            ASSERT_GT(ref.size(), 20u);
            for (auto it = ref.begin(); it != ref.end();) {
                // The reference's keys are already buffer columns and rows. Pixel (0, 0) with
                // pattern origin (-1, 2) reads pattern column 1, row 1, from byte 2 of the table;
                // that bit is set, so it is background unless inverted.
                if (!pattern_bit(pattern, it->first.first, it->first.second, -1, 2, flags & QK_PATTERN_INVERT)) {
                    ++it;
                } else if (flags & QK_PATTERN_FILL_BACKGROUND) {
                    // A covered background pixel takes the one background color even in a gouraud
                    // triangle; without the fill flag it is erased from the reference and so
                    // expected untouched.
                    it->second.color = kBlue;
                    ++it;
                } else {
                    it = ref.erase(it);
                }
            }
            expect_reference_picture(w, ref);
        }
    }
}

TEST(FrontStrip, BuiltInPatternsAreEightByEight) {
    const QK_DCI_Point p[3] = {{-5, -1, 0}, {40, 0, 0}, {3, 20, 0}};
    const Face_Pattern_Id id = 17;
    // Describes the table entry as a user pattern of one byte per row, so that pattern_bit can
    // read both kinds.
    const User_Pattern built_in = {QUARROW.built_in_patterns[id], 8, 8, 1};
    Front_Window w({});
    w.face().face_pattern = id;
    w.mode().pattern_flags = QK_PATTERN_FILL_BACKGROUND;
    w.color().pattern_background = kBlue;
    w.colorized(3, p, &kRed, true);
    int background = 0, foreground = 0;
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 16; ++column) {
            if (same(w.pixel(column, row), kUntouched)) continue;
            const bool bit = pattern_bit(built_in, column, row, 0, 0, false);
            EXPECT_RGBA(w.pixel(column, row), bit ? kBlue : kRed);
            (bit ? background : foreground)++;
        }
    // Both colors must occur, or a pattern that was ignored could pass.
    EXPECT_GT(background, 0);
    EXPECT_GT(foreground, 0);
}

TEST(FrontStrip, AClipRectangleBeyondTheWindowIsCutToIt) {
    for (const int depth_bits : {0, 16}) {
        Front_Window w({.depth_bits = depth_bits, .origin = {100, -50}});
        // At these limits, adding one to INT32_MAX or taking the origin's 100 from INT32_MIN would
        // overflow, so the result also depends on the rectangle being cut before such sums.
        w.clip().clip_rectangle = {INT32_MIN, INT32_MAX, -1000, 1000};
        const QK_DCI_Point p[3] = {{50, -80, 0}, {200, -60, 0}, {110, 0, 0}};
        w.colorized(3, p, &kRed, true);
        // Drawn over the colorized triangle at the same depth 0, so in the 16-bit case it matches
        // the reference only if equal depths pass.
        w.gouraud(3, p, kPalette.data());
        const Ref_Vertex tri[3] = {{50, -80, 0, kRed}, {200, -60, 0, kPalette[1]}, {110, 0, 0, kPalette[2]}};
        expect_reference_picture(w, reference_triangle(tri, {w.window_rectangle(), {100, -50}, 3}));
        // The triangle reaches far beyond the image on several sides; a write outside the buffer
        // would damage the guards without showing in the picture.
        EXPECT_TRUE(qk::image_guards_intact());
    }
}

}  // namespace
