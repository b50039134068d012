// DCI polylines of the 8-bit buffer (records 28, 33, 38, with and without
// depth): the drawing index and merge control, the four-candidate and the
// per-channel dither, the near-flat shortcut and the depth walks.
//
// The test window's cube: 6 x 6 x 6 levels from index 16, red step 36,
// green 6, blue 1, scale 5 per level (a channel byte v lies at level
// v * 5 / 256).
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "lines/dci/dci_polylines.h"
#include "line_fixture.h"

using namespace line_test;

namespace {

// The origin (3, -8) is not zero, so device and buffer coordinates differ: buffer column = x - 3,
// row = y + 8. A walk that mixed the two up would draw in the wrong place instead of passing by
// luck.
Line_Setup mapped8(int32_t depth_bits = 0) {
    Line_Setup s;
    s.color_system = 0;
    s.depth_bits = depth_bits;
    s.origin = {3, -8};
    return s;
}

// An index is 16 + 36 * red + 6 * green + blue with levels 0 to 5, so cyan (0, 5, 5) is 51, yellow
// (5, 5, 0) is 226 and green (0, 5, 0) is 46.
constexpr uint8_t kCyan = 16 + 5 * 6 + 5, kYellow = 16 + 5 * 36 + 5 * 6, kGreen = 16 + 5 * 6;
constexpr uint8_t kWhiteIndex = 16 + 5 * 36 + 5 * 6 + 5;  // the default merge background

// Colors whose channels lie between cube levels, so the dither has work.
constexpr QK_RGB32 kMixed = rgba(26, 77, 120, 0);
// kMixed scales to levels 0.51, 1.50 and 2.34, so its lowest candidate is (0, 1, 2). This one
// scales to 3.91, 0.20 and 1.93, lowest candidate (3, 0, 1), and carries a different alpha.
constexpr QK_RGB32 kOther = rgba(200, 10, 99, 255);

// Each of the three reasons alone must send the whole polyline to the host: one host call with all
// the points, and no pixel drawn by the driver.
TEST(LineMapped8Entries, PatternedWideAndUnaddressableLinesGoToTheHost) {
    struct Case {
        int record;
        int32_t depth_bits;
        const char* host;
    };
    const Case cases[] = {
        // The 8-bit flat entries hand the host its own action.
        {A_DCI_POLYLINE, 0, "QN_Standard_Draw_DCI_Polyline"},
        {A_DCI_POLYLINE, 16, "QN_Standard_Draw_DCI_Polyline"},
        {A_DCI_COLORIZED_POLYLINE, 0, "QN_Standard_Draw_DCI_Colorized_Polyline"},
        {A_DCI_COLORIZED_POLYLINE, 16, "QN_Standard_Draw_DCI_Colorized_Polyline"},
        {A_DCI_GOURAUD_POLYLINE, 0, "QN_Standard_Draw_DCI_Gouraud_Polyline"},
        {A_DCI_GOURAUD_POLYLINE, 16, "QN_Standard_Draw_DCI_Gouraud_Polyline"},
    };
    for (const Case& c : cases)
        for (int why : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << c.host << " depth " << c.depth_bits << " reason " << why);
            Line_Window lw(mapped8(c.depth_bits));
            std::vector<QK_DCI_Point> points = {lw.at(1, 1), lw.at(7, 4), lw.at(2, 9)};
            const std::vector<QK_RGB32> colors = {kMixed, kOther, kMixed};
            if (why == 0) qk::line_state(lw.rendition).line_weight = 2;
            if (why == 1) qk::line_state(lw.rendition).line_pattern = 0x5555;
            // The buffer's rows are 0 to 39, so row 40 (device y 32) is the first outside. The
            // first segment still lies wholly inside, which shows that the points are checked
            // before anything is drawn.
            if (why == 2) points[2] = lw.at(2, lw.setup.height);  // one row above the buffer
            if (c.record == A_DCI_POLYLINE) lw.polyline(points);
            else if (c.record == A_DCI_COLORIZED_POLYLINE) lw.colorized(points, colors, false);
            else lw.gouraud(points, colors);
            EXPECT_TRUE(lw.changed().empty());
            // ASSERT rather than EXPECT, because the lines below index entry 0 of the log.
            ASSERT_EQ(qk::call_log().size(), 1u);
            EXPECT_EQ(qk::call_log()[0].function, c.host);
            EXPECT_EQ(qk::call_log()[0].count, 3);
            // The host gets device coordinates, not buffer rows: 9 - 8 = 1 for the inside point,
            // 32 for the one outside.
            EXPECT_EQ(qk::call_log()[0].dci_points[2].y, points[2].y);
        }
}

// Both conditions must end in silence: no pixel drawn and no call to the host either.
TEST(LineMapped8Entries, FewerThanTwoPointsOrNoBuffersDrawNothing) {
    for (int32_t depth_bits : {0, 16}) {
        Line_Window lw(mapped8(depth_bits));
        // The pointers are null, so the count has to be rejected before a point or color is read.
        // It is signed: -7 must not turn into a huge length, and INT_MIN is where computing count
        // - 1 first would overflow.
        for (int count : {1, 0, -7, INT_MIN}) {
            lw.call<A_DCI_POLYLINE>(count, nullptr);
            lw.call<A_DCI_COLORIZED_POLYLINE>(count, nullptr, nullptr, true);
            lw.call<A_DCI_GOURAUD_POLYLINE>(count, nullptr, nullptr);
        }
        EXPECT_TRUE(lw.changed().empty());
        EXPECT_TRUE(qk::call_log().empty());
    }
    // establish() is not called on this window, so it has no buffers. The six entries are
    // therefore called directly, with valid points and colors, which leaves the missing buffers as
    // the only reason to stop.
    Driver_Window never_established(8, 8);
    QK_Rendition rendition = qk::make_rendition({0, 7, 0, 7});
    const QK_DCI_Point points[2] = {{1, 1, 0}, {5, 3, 0}};
    const QK_RGB32 colors[2] = {kMixed, kOther};
    QK_Owner none = &never_established.renderer();
    draw_dci_polyline_mapped8(none, &rendition, 2, points);
    draw_dci_polyline_mapped8_z(none, &rendition, 2, points);
    draw_dci_colorized_polyline_mapped8(none, &rendition, 2, points, colors, false);
    draw_dci_colorized_polyline_mapped8_z(none, &rendition, 2, points, colors, false);
    draw_dci_gouraud_polyline_mapped8(none, &rendition, 2, points, colors);
    draw_dci_gouraud_polyline_mapped8_z(none, &rendition, 2, points, colors);
    EXPECT_TRUE(qk::call_log().empty());
    // A depth walk needs the depth image.
    Line_Window no_depth(mapped8(0));
    // Both points lie inside the buffer and the color buffer exists, so only the absent depth
    // image can keep these three calls from drawing.
    const std::vector<QK_DCI_Point> inside = {no_depth.at(1, 1), no_depth.at(5, 3)};
    draw_dci_polyline_mapped8_z(no_depth.owner(), &no_depth.rendition, 2, inside.data());
    draw_dci_colorized_polyline_mapped8_z(no_depth.owner(), &no_depth.rendition, 2, inside.data(), colors, false);
    draw_dci_gouraud_polyline_mapped8_z(no_depth.owner(), &no_depth.rendition, 2, inside.data(), colors);
    EXPECT_TRUE(no_depth.changed().empty());
}

// --- one color ---------------------------------------------------------------------------

TEST(LineMapped8Flat, TheDrawingIndexIsStoredOrMerged) {
    struct Case {
        const char* name;
        bool force_flag;
        int32_t drawing_mode;
        uint8_t before, after;
    };
    // The merged results are those of keeping the lower level in each channel: cyan (0, 5, 5) over
    // yellow (5, 5, 0) gives (0, 5, 0), green, and over white (5, 5, 5) it gives cyan again.
    const Case cases[] = {
        {"stored over anything", false, 0, kYellow, kCyan},
        {"forced merge over the background: the index", true, 0, kWhiteIndex, kCyan},
        {"drawing mode 20 over the index itself: untouched", false, QK_DRAWING_MODE_MERGE, kCyan, kCyan},
        {"drawing mode 20 over yellow: what both share, green", false, QK_DRAWING_MODE_MERGE, kYellow, kGreen},
        {"forced merge over yellow", true, 0, kYellow, kGreen},
    };
    // Lengths 3, 16 and 17 put the run below, at and just past 16 pixels, so a walk that stores in
    // blocks of 16 is tested at its boundary too.
    for (const Case& c : cases)
        for (int32_t length : {3, 16, 17}) {
            SCOPED_TRACE(testing::Message() << c.name << ", length " << length);
            Line_Setup s = mapped8();
            s.force_merge = c.force_flag;
            Line_Window lw(s);
            qk::mode_state(lw.rendition).drawing_mode = c.drawing_mode;
            qk::color_state(lw.rendition).color_index = kCyan;
            // The whole row gets the starting index, so the neighbours at columns 1 and 3 + length
            // can be compared with it as well.
            for (int32_t x = 0; x < lw.setup.width; ++x) lw.pixel8(x, 6) = c.before;
            // The run and its last point, nothing either side.
            lw.polyline({lw.at(2, 6), lw.at(2 + length, 6)});
            // The segment lights length pixels and the last point adds one. For length 3, columns
            // 2 to 4 come from the run and column 5 from the last point.
            for (int32_t x = 2; x <= 2 + length; ++x) EXPECT_EQ(lw.pixel8(x, 6), c.after) << "column " << x;
            EXPECT_EQ(lw.pixel8(1, 6), c.before);
            EXPECT_EQ(lw.pixel8(3 + length, 6), c.before);
        }
}

TEST(LineMapped8Flat, WithDepthLessOrEqualWinsWhateverTheOptions) {
    Line_Window lw(mapped8(16));
    // These options ask for another comparison and for no depth writes. The expectations below
    // still hold less-or-equal with writes, so the line walk must not consult them.
    ASSERT_TRUE(lw.w.window.call_zbuffer_test(5));
    ASSERT_TRUE(lw.w.window.call_zbuffer_write(0));
    qk::color_state(lw.rendition).color_index = 77;
    qk::mode_state(lw.rendition).drawing_mode = QK_DRAWING_MODE_MERGE;  // no merge with depth
    // Stored depth 200 lets 0, 100 and 200 pass, the last by equality, and stops 300 onwards.
    // Passing columns take the line's depth; the others keep 200.
    for (int32_t x = 0; x < 10; ++x) lw.depth(x, 3) = 200;
    lw.pixel8(5, 3) = kYellow;
    // Depths 0, 100, ..., 900 along ten columns: the first three pass.
    lw.polyline({lw.at(0, 3, 0), lw.at(10, 3, 1000)});
    for (int32_t x = 0; x < 10; ++x) {
        EXPECT_EQ(lw.pixel8(x, 3), x <= 2 ? 77 : (x == 5 ? kYellow : kUntouchedIndex)) << x;
        EXPECT_EQ(lw.depth(x, 3), x <= 2 ? 100 * x : 200) << x;
    }
    // The last point: its own z, compared signed.
    struct Case {
        int32_t z;
        bool drawn;
        uint16_t depth_after;
    };
    // clear() leaves 0xFFFF as the stored depth. 65535 passes by equality. 70000 fails, though cut
    // to 16 bits first it would be 4464 and pass. -1 passes as a signed value, where an unsigned
    // compare would reject it, and its low 16 bits are stored as 0xFFFF.
    for (const Case& c : {Case{65535, true, 65535}, Case{70000, false, 0xFFFF}, Case{-1, true, 0xFFFF},
                          Case{12, true, 12}}) {
        SCOPED_TRACE(c.z);
        lw.clear();
        // Both points share one pixel, so the z of 5 on the first point goes unused and the result
        // comes from the last point alone.
        lw.polyline({lw.at(4, 8, 5), lw.at(4, 8, c.z)});  // the segment lights nothing
        EXPECT_EQ(lw.pixel8(4, 8), c.drawn ? 77 : kUntouchedIndex);
        EXPECT_EQ(lw.depth(4, 8), c.depth_after);
    }
    // Depth switched off: the walk without depth, merge control and all.
    lw.clear();
    qk::clip_state(lw.rendition).depth_flag = 0;
    // A stored depth of 0 would reject z 9 if the depth test were still running, so a drawn pixel
    // with its depth still 0 shows that depth is neither read nor written.
    lw.depth(1, 1) = 0;
    lw.pixel8(1, 1) = kWhiteIndex;
    lw.polyline({lw.at(1, 1, 9), lw.at(3, 1, 9)});
    EXPECT_EQ(lw.pixel8(1, 1), 77);  // merged over the background
    EXPECT_EQ(lw.depth(1, 1), 0);
}

// --- one color per segment -------------------------------------------------------------------

TEST(LineMapped8Colorized, EachPixelPicksACandidateByItsRowAndByteAddress) {
    for (int32_t shift : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "rows start " << shift << " bytes after an 8-byte boundary");
        Line_Setup s = mapped8();
        // Forty pixels moved on by 3 bytes end at byte 43, inside the 48-byte row.
        s.width = 40;  // rows of 48 bytes: room to move them on
        Line_Window lw(s);
        // Move every row a few bytes on, still within its pitch: only the
        // byte address changes, so does the threshold's column.
        for (int32_t r = 0; r < lw.setup.height; ++r) lw.renderer().Color_Buffer->rows_by_buffer_row[r] += shift;
        // The constructor cleared the rows at their old place, so the moved ones need clearing
        // again before changed or untouched pixels mean anything.
        lw.clear();
        const QK_Color_Cube& cube = lw.renderer().color_cube;
        // The three segments are horizontal, vertical and sloping with x as the long axis, each
        // with its own color.
        const std::vector<QK_DCI_Point> points = {lw.at(1, 1), lw.at(30, 1), lw.at(30, 17), lw.at(5, 9)};
        const std::vector<QK_RGB32> colors = {kMixed, kOther, kMixed};
        lw.colorized(points, colors, false);
        std::vector<uint32_t> expected(size_t(lw.setup.width * lw.setup.height), lw.untouched());
        // Later writes replace earlier ones, as on the screen. A joint belongs to the segment that
        // starts there, because the rule leaves out end pixels: (30, 1) takes kOther, not kMixed.
        auto expect = [&](int32_t x, int32_t y, QK_RGB32 c) {
            expected[size_t(y * lw.setup.width + x)] = candidate_index(cube, c, threshold(y, address_phase(&lw.pixel8(x, y))));
        };
        int pixels_low = 0;
        // Taking 3 from x and adding 8 to y undoes the origin, since the model works in buffer
        // coordinates: buffer (30, 17) is device (33, 9) and comes back as (30, 17).
        for (int i = 0; i < 3; ++i)
            for (const Lit& p : rule_pixels(points[i].x - 3, points[i].y + 8, points[i + 1].x - 3, points[i + 1].y + 8))
                expect(p.column, p.row, colors[size_t(i)]);
        expect(5, 9, colors[2]);  // the last point: the last segment's color
        for (int32_t y = 0; y < lw.setup.height; ++y)
            for (int32_t x = 0; x < lw.setup.width; ++x) {
                EXPECT_EQ(lw.value(x, y), expected[size_t(y * lw.setup.width + x)]) << x << "," << y;
                // Index 16 + 6 + 2 = 24 is kMixed with no channel raised. Untouched pixels hold 3,
                // so they cannot be counted by mistake.
                pixels_low += lw.value(x, y) == cube_levels(cube, 0, 1, 2);
            }
        // Both lowest and higher candidates occur: the thresholds vary.
        EXPECT_GT(pixels_low, 0);
        // The row table belongs to the window, so its pointers are put back before the window is
        // destroyed.
        for (int32_t r = 0; r < lw.setup.height; ++r) lw.renderer().Color_Buffer->rows_by_buffer_row[r] -= shift;
        EXPECT_TRUE(qk::image_guards_intact());
    }
}

TEST(LineMapped8Colorized, SingleColorAlphaAndExactLevels) {
    Line_Window lw(mapped8());
    const QK_Color_Cube& cube = lw.renderer().color_cube;
    // Single: colors[0] everywhere, and only it is read.
    const QK_RGB32 only[1] = {kMixed};
    const std::vector<QK_DCI_Point> points = {lw.at(0, 0), lw.at(12, 0), lw.at(12, 9)};
    lw.call<A_DCI_COLORIZED_POLYLINE>(3, points.data(), only, true);
    // changed() finds every drawn pixel here because cube indices start at 16 and so differ from
    // the untouched index 3. The count that follows (12 across, 9 along the column, 1 last point)
    // keeps this loop from passing on an empty list.
    for (auto [x, y] : lw.changed())
        EXPECT_EQ(lw.pixel8(x, y), candidate_index(cube, kMixed, threshold(y, address_phase(&lw.pixel8(x, y)))));
    EXPECT_EQ(lw.changed().size(), 12u + 9u + 1u);
    // Alpha plays no part.
    const std::vector<uint32_t> first = [&] {
        std::vector<uint32_t> v;
        for (auto [x, y] : lw.changed()) v.push_back(lw.value(x, y));
        return v;
    }();
    QK_RGB32 transparent = kMixed;
    transparent.a = 255;
    const QK_RGB32 other_alpha[1] = {transparent};
    lw.call<A_DCI_COLORIZED_POLYLINE>(3, points.data(), other_alpha, true);
    size_t i = 0;
    // changed() lists pixels row by row, so the same set comes back in the same order and can be
    // matched with the first picture by position.
    for (auto [x, y] : lw.changed()) EXPECT_EQ(lw.value(x, y), first[i++]);
    // On cube levels exactly (51 = one level) every pixel takes that index.
    lw.clear();
    // In the dither's arithmetic these bytes fall just short of their levels: 51 * 5 * 256 =
    // 0xFF00 is level 0 and a fraction that any threshold from 0xFF up lifts to 1. Blue 255 needs
    // the most, 0x4FF, to get from level 4 to 5.
    lw.colorized({lw.at(0, 4), lw.at(20, 4)}, {rgba(51, 102, 255)}, false);
    for (auto [x, y] : lw.changed()) EXPECT_EQ(lw.pixel8(x, y), cube_levels(cube, 1, 2, 5));
}

TEST(LineMapped8Colorized, WithDepthLessOrEqualAndTheLastPointAtItsOwnZ) {
    Line_Window lw(mapped8(16));
    const QK_Color_Cube& cube = lw.renderer().color_cube;
    ASSERT_TRUE(lw.w.window.call_zbuffer_test(1));  // not read here
    // Rows 0 to 3 pass with depths 0 to 300, the last by equality; rows 4 to 7 fail and keep both
    // index and depth.
    for (int32_t y = 0; y < 8; ++y) lw.depth(2, y) = 300;
    // Vertical, depths 0, 100, ..., 700 on rows 0 to 7; the last point at
    // its own z 800 against a stored 799.
    lw.depth(2, 8) = 799;
    lw.colorized({lw.at(2, 0, 0), lw.at(2, 8, 800)}, {kMixed}, false);
    for (int32_t y = 0; y < 8; ++y) {
        const bool drawn = 100 * y <= 300;
        const uint8_t index = candidate_index(cube, kMixed, threshold(y, address_phase(&lw.pixel8(2, y))));
        EXPECT_EQ(lw.pixel8(2, y), drawn ? index : kUntouchedIndex) << y;
        EXPECT_EQ(lw.depth(2, y), drawn ? 100 * y : 300) << y;
    }
    EXPECT_EQ(lw.pixel8(2, 8), kUntouchedIndex);
    EXPECT_EQ(lw.depth(2, 8), 799);
    // Raising the stored depth by one, to the point's own z, turns the failure into a pass, which
    // pins the comparison at less-or-equal.
    lw.depth(2, 8) = 800;
    lw.colorized({lw.at(2, 0, 0), lw.at(2, 8, 800)}, {kMixed}, false);
    EXPECT_EQ(lw.pixel8(2, 8), candidate_index(cube, kMixed, threshold(8, address_phase(&lw.pixel8(2, 8)))));
    EXPECT_EQ(lw.depth(2, 8), 800);
}

// --- one color per point --------------------------------------------------------------------

TEST(LineMapped8Gouraud, ChannelsAreInterpolatedInCubeCoordinatesAndDitheredPerChannel) {
    // Red and green rise while blue falls, so steps of both signs are covered.
    const QK_RGB32 a = rgba(0, 30, 250), b = rgba(255, 128, 40);
    struct Case {
        int32_t dx, dy;
    };
    // The targets cover both sloping kinds (x longer and y longer), vertical, horizontal and
    // diagonal. From (20, 15) all of them stay inside the 48 x 40 buffer.
    for (const Case& c : {Case{9, 3}, Case{-3, 10}, Case{0, -7}, Case{16, 0}, Case{5, -5}, Case{-11, -4}}) {
        SCOPED_TRACE(testing::Message() << "to (" << c.dx << ", " << c.dy << ")");
        Line_Window lw(mapped8());
        const QK_Color_Cube& cube = lw.renderer().color_cube;
        const int32_t x0 = 20, y0 = 15;
        lw.gouraud({lw.at(x0, y0), lw.at(x0 + c.dx, y0 + c.dy)}, {a, b});
        const std::vector<Lit> lit = rule_pixels(x0, y0, x0 + c.dx, y0 + c.dy);
        // The interpolation divides by the number of pixels the segment lights, which is its
        // longer extent: 9 for (9, 3), 10 for (-3, 10).
        const int32_t n = int32_t(lit.size());
        for (const Lit& p : lit) {
            const uint16_t t = threshold(p.row, address_phase(&lw.pixel8(p.column, p.row)));
            // For (9, 3), red after 3 of 9 steps is 108927 in 65536ths of a level, about 1.66, so
            // a threshold of 22145 or more gives level 2 and a smaller one level 1.
            EXPECT_EQ(lw.pixel8(p.column, p.row), gouraud_index(cube, a, b, n, p.k, t)) << "pixel " << p.k;
        }
        // The last point: its own color.
        const int32_t xe = x0 + c.dx, ye = y0 + c.dy;
        // Passing b as both ends with k = 0 makes the model return b's own value, without the
        // rounding that the truncated step gathers along the segment.
        EXPECT_EQ(lw.pixel8(xe, ye), gouraud_index(cube, b, b, 1, 0, threshold(ye, address_phase(&lw.pixel8(xe, ye)))));
        // The exact count also shows that nothing was drawn off the line.
        EXPECT_EQ(int32_t(lw.changed().size()), n + 1);
    }
}

TEST(LineMapped8Gouraud, NearFlatSegmentsAreDrawnAsTwoPointColorizedPolylines) {
    auto candidate_at = [](const Line_Window& lw, int32_t x, int32_t y, QK_RGB32 c) {
        return candidate_index(lw.renderer().color_cube, c, threshold(y, address_phase(&lw.pixel8(x, y))));
    };
    auto gouraud_at = [](const Line_Window& lw, int32_t x, int32_t y, QK_RGB32 a, QK_RGB32 b, int32_t n, int32_t k) {
        return gouraud_index(lw.renderer().color_cube, a, b, n, k, threshold(y, address_phase(&lw.pixel8(x, y))));
    };
    // Measured from c0, near differs by +3, -3 and +3, the largest difference still taken as flat,
    // in both directions. far differs from near only in blue, which is 4 away from c0.
    const QK_RGB32 c0 = kMixed, near = rgba(29, 74, 123), far = rgba(29, 74, 124), end = rgba(250, 250, 0);
    {
        SCOPED_TRACE("within 3 in every channel: the colorized walk in colors[i]");
        Line_Window lw(mapped8());
        lw.gouraud({lw.at(0, 2), lw.at(8, 2)}, {c0, near});
        // Column 8 is included: the two-point call draws its own last point in c0, so near does
        // not show at all.
        for (int32_t x = 0; x <= 8; ++x) EXPECT_EQ(lw.pixel8(x, 2), candidate_at(lw, x, 2, c0)) << x;
        EXPECT_EQ(lw.changed().size(), 9u);
    }
    {
        SCOPED_TRACE("4 in one channel: interpolated");
        Line_Window lw(mapped8());
        lw.gouraud({lw.at(0, 2), lw.at(8, 2)}, {c0, far});
        for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(lw.pixel8(x, 2), gouraud_at(lw, x, 2, c0, far, 8, x)) << x;
        EXPECT_EQ(lw.pixel8(8, 2), gouraud_at(lw, 8, 2, far, far, 1, 0));
    }
    {
        SCOPED_TRACE("near-flat in the middle: the next segment starts over its end pixel");
        Line_Window lw(mapped8());
        // The first segment's call leaves c0 at (8, 2). The vertical segment then starts on that
        // pixel with near at k = 0, which is why the second loop below begins at row 2.
        lw.gouraud({lw.at(0, 2), lw.at(8, 2), lw.at(8, 12)}, {c0, near, end});
        for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(lw.pixel8(x, 2), candidate_at(lw, x, 2, c0)) << x;
        for (int32_t y = 2; y < 12; ++y) EXPECT_EQ(lw.pixel8(8, y), gouraud_at(lw, 8, y, near, end, 10, y - 2)) << y;
        EXPECT_EQ(lw.pixel8(8, 12), gouraud_at(lw, 8, 12, end, end, 1, 0));
    }
    {
        SCOPED_TRACE("near-flat last segment: its call's last point ends the polyline");
        Line_Window lw(mapped8());
        // The same corner in reverse: the interpolated segment leaves (8, 2) unlit as its end
        // pixel, and the near-flat call then starts there in c0.
        lw.gouraud({lw.at(8, 12), lw.at(8, 2), lw.at(0, 2)}, {end, c0, near});
        EXPECT_EQ(lw.pixel8(0, 2), candidate_at(lw, 0, 2, c0));
        EXPECT_EQ(lw.pixel8(8, 2), candidate_at(lw, 8, 2, c0));
        // Red 50 and 53 straddle a level: at some thresholds the end color's
        // own index differs, and the last point still shows colors[i]'s.
        const QK_RGB32 below = rgba(50, 0, 0), above = rgba(53, 0, 0);
        int told_apart = 0;
        // Eight neighbouring columns on eight successive rows meet each of the 64 row and column
        // positions of the dither matrix once.
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                lw.gouraud({lw.at(x + 20, y + 10), lw.at(x, y + 10)}, {below, above});
                EXPECT_EQ(lw.pixel8(x, y + 10), candidate_at(lw, x, y + 10, below)) << x << "," << y;
                told_apart += candidate_at(lw, x, y + 10, below) != gouraud_at(lw, x, y + 10, above, above, 1, 0);
            }
        // If the two colors gave the same index at all 64 positions, the loop above could not show
        // which one was used.
        EXPECT_GT(told_apart, 0);
    }
    {
        SCOPED_TRACE("zero length: one pixel when near-flat, none of its own otherwise");
        Line_Window lw(mapped8());
        lw.gouraud({lw.at(4, 4), lw.at(4, 4), lw.at(9, 4)}, {c0, near, end});
        // Five pixels from the second segment and the last point make 6; the zero-length segment's
        // pixel falls on the first of them.
        EXPECT_EQ(lw.changed().size(), 6u);
        EXPECT_EQ(lw.pixel8(4, 4), gouraud_at(lw, 4, 4, near, end, 5, 0));  // redrawn by the next segment
        lw.clear();
        lw.gouraud({lw.at(4, 4), lw.at(4, 4)}, {c0, near});
        ASSERT_EQ(lw.changed().size(), 1u);
        EXPECT_EQ(lw.pixel8(4, 4), candidate_at(lw, 4, 4, c0));
        lw.clear();
        lw.gouraud({lw.at(4, 4), lw.at(4, 4)}, {c0, end});
        ASSERT_EQ(lw.changed().size(), 1u);  // the last point only, in its own color
        EXPECT_EQ(lw.pixel8(4, 4), gouraud_at(lw, 4, 4, end, end, 1, 0));
    }
}

TEST(LineMapped8Gouraud, WithDepthEverythingAtLessOrEqual) {
    Line_Window lw(mapped8(16));
    const QK_Color_Cube& cube = lw.renderer().color_cube;
    ASSERT_TRUE(lw.w.window.call_zbuffer_write(0));  // not read here
    const QK_RGB32 a = rgba(0, 0, 0), b = rgba(255, 255, 255), near = rgba(2, 2, 2);
    // Column 10 is inside this range, so the last point is tested against 500 as well.
    for (int32_t x = 0; x < 12; ++x) lw.depth(x, 5) = 500;
    // Depths 0, 100, ... along x; columns 0 to 5 pass.
    lw.gouraud({lw.at(0, 5, 0), lw.at(10, 5, 1000), lw.at(10, 5, 1000)}, {a, b, b});
    for (int32_t x = 0; x < 10; ++x) {
        const bool drawn = x <= 5;
        const uint16_t t = threshold(5, address_phase(&lw.pixel8(x, 5)));
        EXPECT_EQ(lw.pixel8(x, 5), drawn ? gouraud_index(cube, a, b, 10, x, t) : kUntouchedIndex) << x;
        EXPECT_EQ(lw.depth(x, 5), drawn ? 100 * x : 500) << x;
    }
    EXPECT_EQ(lw.pixel8(10, 5), kUntouchedIndex);  // own z 1000 > 500
    // A near-flat segment goes to the colorized depth entry.
    lw.clear();
    // clear() has put the far depth back everywhere, so column 3 is the only tight spot. The
    // line's depths run 10, 20, ..., 70 over columns 0 to 6, reaching 40 exactly there.
    lw.depth(3, 3) = 40;
    lw.gouraud({lw.at(0, 3, 10), lw.at(6, 3, 70)}, {a, near});
    EXPECT_EQ(lw.pixel8(0, 3), candidate_index(cube, a, threshold(3, address_phase(&lw.pixel8(0, 3)))));
    EXPECT_EQ(lw.depth(2, 3), 30);
    EXPECT_EQ(lw.depth(3, 3), 40);  // 40 stored, 40 drawn: equal passes
    EXPECT_EQ(lw.depth(4, 3), 50);
    EXPECT_EQ(lw.depth(6, 3), 70);  // the colorized call's last point, own z
}

}  // namespace
