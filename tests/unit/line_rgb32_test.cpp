// DCI polylines of the 32-bit buffer (records 28, 33, 38, with and without
// depth): their chains of tests, merge control, gouraud interpolation and
// the depth walks.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "lines/dci/dci_polylines.h"
#include "line_fixture.h"

using namespace line_test;

namespace {

// Every bit is set, so ANDing a color into a pixel preset to this value gives back the color's own
// channels (0x3C & 0xFF = 0x3C). A merge over it therefore differs from a plain store in the alpha
// alone.
constexpr QK_RGB32 kWhite = rgba(255, 255, 255, 255);  // the default merge background

// A clip whose mask applies: everything but a 2-pixel border.
QK_Contour_Set inner_clip(const Line_Window& lw) {
    // The contour is given in device coordinates, so the window origin is added to both corners.
    // With the origin (-5, 11) that rgb32() sets, the lower corner is (-3, 13), which is buffer
    // column 2, row 2.
    const float x0 = float(lw.setup.origin.x + 2), y0 = float(lw.setup.origin.y + 2);
    const float x1 = float(lw.setup.origin.x + lw.setup.width - 2), y1 = float(lw.setup.origin.y + lw.setup.height - 2);
    return qk::make_contour_set({{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}});
}

// The origin is nonzero and differs in x and y, so a walk that forgot to subtract it, or swapped
// its parts, would light the wrong pixels. use_mask only sets up the window for a mask; a test
// must also install a complex clip such as inner_clip() before the mask applies.
Line_Setup rgb32(int32_t depth_bits = 0, bool use_mask = false) {
    Line_Setup s;
    s.color_system = 1;
    s.depth_bits = depth_bits;
    s.use_mask = use_mask;
    s.origin = {-5, 11};
    return s;
}

// Calls a record with three points (and two segment colors or three point
// colors).
struct Three_Points {
    // Left open to change: the out-of-buffer test overwrites points[1] after construction. The z
    // values 10, 20 and 30 differ, so a host call that mixed up the points would be noticed.
    std::vector<QK_DCI_Point> points;
    std::vector<QK_RGB32> segment_colors = {rgba(1, 2, 3, 4), rgba(5, 6, 7, 8)};
    // Neighboring reds are 90 and 100 apart, far above the difference of 3 up to which a gouraud
    // segment counts as near-flat, so both segments are interpolated ones.
    std::vector<QK_RGB32> point_colors = {rgba(10, 0, 0), rgba(100, 0, 0), rgba(200, 50, 0)};
    explicit Three_Points(const Line_Window& lw) : points{lw.at(3, 3, 10), lw.at(9, 5, 20), lw.at(4, 12, 30)} {}
    // A flat polyline carries no color argument; its color comes from the rendition's color state,
    // which the caller sets beforehand when it matters. Any record other than the two tested here
    // is drawn as gouraud.
    void call(const Line_Window& lw, int record) const {
        if (record == A_DCI_POLYLINE) lw.polyline(points);
        else if (record == A_DCI_COLORIZED_POLYLINE) lw.colorized(points, segment_colors, false);
        else lw.gouraud(points, point_colors);
    }
};

// Turns colors into whole 32-bit words so that two lists compare in one expectation, alpha
// included.
std::vector<uint32_t> words(const std::vector<QK_RGB32>& colors) {
    std::vector<uint32_t> out;
    for (QK_RGB32 c : colors) out.push_back(word(c));
    return out;
}

// --- the chains of tests -----------------------------------------------------------------

TEST(LineRgb32Entries, PatternedOrWideLinesGoToTheHost) {
    // There is no name for a flat host action here: wide or patterned flat polylines are expected
    // to arrive at the colorized one, with the color attached.
    const char* const kColorized = "QN_Standard_Draw_DCI_Colorized_Polyline";
    const char* const kGouraud = "QN_Standard_Draw_DCI_Gouraud_Polyline";
    struct Case {
        const char* name;
        int record;
        int32_t depth_bits;
        int32_t pattern, weight;
        uint8_t depth_flag;
        bool mask_applies;
        const char* host;  // null: the driver draws
    };
    // Any nonzero pattern counts, -1 included, and so does any weight above 1. The weight test is
    // signed: -4 read as unsigned would be 4294967292 and would wrongly go to the host. The rows
    // with depth off show that a weight of 2 or 9 still reaches the host when the depth walk is
    // not wanted.
    const Case cases[] = {
        {"flat, wide: the colorized host action", A_DCI_POLYLINE, 0, 0, 2, 1, false, kColorized},
        {"flat, patterned, masked", A_DCI_POLYLINE, 0, 3, 1, 1, true, kColorized},
        {"flat depth, wide", A_DCI_POLYLINE, 16, 0, 2, 1, false, kColorized},
        {"flat depth, wide, masked", A_DCI_POLYLINE, 16, 0, 2, 1, true, kColorized},
        {"flat depth, depth off, wide", A_DCI_POLYLINE, 16, 0, 2, 0, false, kColorized},
        {"colorized, patterned", A_DCI_COLORIZED_POLYLINE, 0, 1, 1, 1, false, kColorized},
        {"colorized, wide, masked", A_DCI_COLORIZED_POLYLINE, 0, 0, 5, 1, true, kColorized},
        {"colorized depth, wide", A_DCI_COLORIZED_POLYLINE, 16, 0, 3, 1, false, kColorized},
        {"colorized depth, patterned, masked", A_DCI_COLORIZED_POLYLINE, 16, -1, 1, 1, true, kColorized},
        {"gouraud, wide", A_DCI_GOURAUD_POLYLINE, 0, 0, 2, 1, false, kGouraud},
        {"gouraud, patterned, masked", A_DCI_GOURAUD_POLYLINE, 0, 7, 1, 1, true, kGouraud},
        {"gouraud depth, patterned", A_DCI_GOURAUD_POLYLINE, 16, 7, 1, 1, false, kGouraud},
        {"gouraud depth, depth off, wide", A_DCI_GOURAUD_POLYLINE, 16, 0, 9, 0, false, kGouraud},
        {"weight 1 is drawn", A_DCI_COLORIZED_POLYLINE, 0, 0, 1, 1, false, nullptr},
        {"weight 0 is drawn", A_DCI_POLYLINE, 16, 0, 0, 1, false, nullptr},
        {"a negative weight is drawn (signed test)", A_DCI_GOURAUD_POLYLINE, 16, 0, -4, 1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is set up for a mask in every case, so the unmasked rows differ from the
        // masked ones only in the complex clip installed below.
        Line_Window lw(rgb32(c.depth_bits, true));
        qk::line_state(lw.rendition).line_pattern = c.pattern;
        qk::line_state(lw.rendition).line_weight = c.weight;
        qk::clip_state(lw.rendition).depth_flag = c.depth_flag;
        if (c.mask_applies) qk::clip_state(lw.rendition).complex_clip = inner_clip(lw);
        qk::color_state(lw.rendition).color = rgba(40, 50, 60, 70);
        const Three_Points call(lw);
        call.call(lw, c.record);
        // For a row the driver draws, both halves matter: an empty log alone would also fit a call
        // that did nothing.
        if (!c.host) {
            EXPECT_TRUE(qk::call_log().empty());
            EXPECT_FALSE(lw.changed().empty());
            continue;
        }
        // Handing over must leave the image alone; pixels drawn before the decision would end up
        // drawn twice, once by each side.
        EXPECT_TRUE(lw.changed().empty());
        // Fatal on purpose: the next line takes a reference to entry 0, which an empty log does
        // not have. The check on the count below protects the indexing of the points in the same
        // way.
        ASSERT_EQ(qk::call_log().size(), 1u);
        const qk::Logged_Call& host = qk::call_log()[0];
        EXPECT_EQ(host.function, c.host);
        // Compares the handle itself, so the host must receive the caller's rendition and not a
        // substitute.
        EXPECT_EQ(host.rendition, lw.rendition.get());
        ASSERT_EQ(host.count, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(host.dci_points[i].x, call.points[i].x);
            EXPECT_EQ(host.dci_points[i].z, call.points[i].z);
        }
        if (c.record == A_DCI_POLYLINE) {
            // The flat entries hand over the drawing color as a one-color
            // colorized polyline.
            EXPECT_EQ(words(host.colors), std::vector<uint32_t>{word(rgba(40, 50, 60, 70))});
            EXPECT_TRUE(host.single);
        } else if (c.record == A_DCI_COLORIZED_POLYLINE) {
            EXPECT_EQ(words(host.colors), words(call.segment_colors));
            EXPECT_FALSE(host.single);
        } else {
            EXPECT_EQ(words(host.colors), words(call.point_colors));
        }
    }
}

// A point beyond the color buffer would be written out of bounds: the call
// goes to the host's own action of the record, as it came.
TEST(LineRgb32Entries, PointsOutsideTheBufferGoToTheHostUnchanged) {
    struct Case {
        int record;
        const char* host;
    };
    // Here the flat record keeps its own host action, unlike the wide and patterned case, where it
    // is turned into a colorized polyline.
    const Case records[] = {{A_DCI_POLYLINE, "QN_Standard_Draw_DCI_Polyline"},
                            {A_DCI_COLORIZED_POLYLINE, "QN_Standard_Draw_DCI_Colorized_Polyline"},
                            {A_DCI_GOURAUD_POLYLINE, "QN_Standard_Draw_DCI_Gouraud_Polyline"}};
    for (const Case& c : records)
        for (int32_t depth_bits : {0, 16})
            for (bool masked : {false, true})
                for (int outside : {0, 1, 2, 3}) {
                    SCOPED_TRACE(testing::Message() << c.host << " depth " << depth_bits << " masked " << masked
                                                    << " outside " << outside);
                    Line_Window lw(rgb32(depth_bits, true));
                    if (masked) qk::clip_state(lw.rendition).complex_clip = inner_clip(lw);
                    Three_Points call(lw);
                    const int32_t w = lw.setup.width, h = lw.setup.height;
                    // The first three lie exactly one step outside: valid columns run from 0 to w
                    // - 1 and valid rows from 0 to h - 1. The last is a raw device point: taking
                    // the origin (-5, 11) from it gives INT32_MAX + 5 and INT32_MIN - 11, neither
                    // of which fits in 32 bits, so the range test must hold up at the extremes
                    // too.
                    const QK_DCI_Point beyond[] = {lw.at(w, 4), lw.at(-1, 4), lw.at(4, h), {INT32_MAX, INT32_MIN, 0}};
                    // The middle point is replaced, so the first and last are still inside. A
                    // range test that looked at the ends alone would let this polyline through.
                    call.points[1] = beyond[outside];
                    call.call(lw, c.record);
                    // The check has to come before any drawing: the start of the first segment is
                    // inside the buffer, and even that pixel must stay untouched.
                    EXPECT_TRUE(lw.changed().empty());
                    ASSERT_EQ(qk::call_log().size(), 1u);
                    EXPECT_EQ(qk::call_log()[0].function, c.host);
                    EXPECT_EQ(qk::call_log()[0].dci_points[1].x, call.points[1].x);
                    EXPECT_EQ(qk::call_log()[0].dci_points[1].y, call.points[1].y);
                }
    EXPECT_TRUE(qk::image_guards_intact());
}

TEST(LineRgb32Entries, FewerThanTwoPointsReadNothingAndDrawNothing) {
    for (int32_t depth_bits : {0, 16}) {
        Line_Window lw(rgb32(depth_bits, true));
        // With two or more points this weight would send the call to the host, so an empty log
        // proves that the count is tested before the weight.
        qk::line_state(lw.rendition).line_weight = 2;  // not even the host is asked
        // INT_MIN is the case where computing count - 1 before the test would overflow. The null
        // pointers below make any read of points or colors fail.
        for (int count : {1, 0, -1, INT_MIN}) {
            SCOPED_TRACE(testing::Message() << "depth " << depth_bits << " count " << count);
            lw.call<A_DCI_POLYLINE>(count, nullptr);
            lw.call<A_DCI_COLORIZED_POLYLINE>(count, nullptr, nullptr, false);
            lw.call<A_DCI_GOURAUD_POLYLINE>(count, nullptr, nullptr);
            EXPECT_TRUE(qk::call_log().empty());
            EXPECT_TRUE(lw.changed().empty());
        }
    }
}

// Without a color image (no establish yet) every entry returns at once; a
// depth walk without a depth image does too.
TEST(LineRgb32Entries, MissingBuffersDrawNothing) {
    // establish() is not called on this window, so no image exists and no records are installed.
    // That is why the entries are called directly below instead of through a record.
    Driver_Window never_established(8, 8);
    QK_Rendition rendition = qk::make_rendition({0, 7, 0, 7});
    const std::vector<QK_DCI_Point> points = {{1, 1, 0}, {5, 3, 0}};
    const std::vector<QK_RGB32> colors = {rgba(1, 2, 3), rgba(4, 5, 6)};
    QK_Owner none = &never_established.renderer();
    // The log outlives single calls, so it is emptied here to make the check after the seven calls
    // speak for these calls only.
    qk::clear_call_log();
    draw_dci_polyline_rgb32(none, &rendition, 2, points.data());
    draw_dci_polyline_rgb32_z(none, &rendition, 2, points.data());
    draw_dci_colorized_polyline_rgb32(none, &rendition, 2, points.data(), colors.data(), false);
    draw_dci_colorized_polyline_rgb32_z(none, &rendition, 2, points.data(), colors.data(), false);
    // The merge walk takes no rendition, so it has to notice the missing image by itself; the
    // other entries are handed one.
    draw_dci_colorized_polyline_rgb32_merge(none, 2, points.data(), colors.data(), false);
    draw_dci_gouraud_polyline_rgb32(none, &rendition, 2, points.data(), colors.data());
    draw_dci_gouraud_polyline_rgb32_z(none, &rendition, 2, points.data(), colors.data());
    EXPECT_TRUE(qk::call_log().empty());

    // This window has a color image but no depth image. Its installed records would be the entries
    // without depth, so the depth entries are again called by name to reach this state.
    Line_Window no_depth(rgb32(0));
    const std::vector<QK_DCI_Point> inside = {no_depth.at(1, 1), no_depth.at(5, 3)};
    draw_dci_polyline_rgb32_z(no_depth.owner(), &no_depth.rendition, 2, inside.data());
    draw_dci_colorized_polyline_rgb32_z(no_depth.owner(), &no_depth.rendition, 2, inside.data(), colors.data(), false);
    draw_dci_gouraud_polyline_rgb32_z(no_depth.owner(), &no_depth.rendition, 2, inside.data(), colors.data());
    EXPECT_TRUE(no_depth.changed().empty());
    // The same call with depth switched off is drawn without it.
    qk::clip_state(no_depth.rendition).depth_flag = 0;
    draw_dci_polyline_rgb32_z(no_depth.owner(), &no_depth.rendition, 2, inside.data());
    // From (1, 1) to (5, 3) the longer side is 4 columns, which gives 4 pixels for the segment,
    // and the last point adds the fifth.
    EXPECT_EQ(no_depth.changed().size(), 5u);
}

TEST(LineRgb32Entries, EstablishInstallsTheDciPolylinesOfEachConfiguration) {
    // The entries have different signatures; casting each to void* lets them share one table and
    // be compared with the function pointer stored in a record.
    auto address = [](auto f) { return reinterpret_cast<void*>(f); };
    struct Case {
        int32_t color_system, depth_bits;
        bool blending;
        void *flat, *colorized, *gouraud;
    };
    // Depth bits choose between an entry and its _z form, and the color system chooses the family:
    // 1 gives rgb32, while 0 and 2 both give mapped8. Blending changes nothing, which is why rows
    // appear in pairs that differ only in that flag.
    const Case cases[] = {
        {1, 0, false, address(draw_dci_polyline_rgb32), address(draw_dci_colorized_polyline_rgb32),
         address(draw_dci_gouraud_polyline_rgb32)},
        {1, 0, true, address(draw_dci_polyline_rgb32), address(draw_dci_colorized_polyline_rgb32),
         address(draw_dci_gouraud_polyline_rgb32)},
        {1, 16, false, address(draw_dci_polyline_rgb32_z), address(draw_dci_colorized_polyline_rgb32_z),
         address(draw_dci_gouraud_polyline_rgb32_z)},
        {1, 16, true, address(draw_dci_polyline_rgb32_z), address(draw_dci_colorized_polyline_rgb32_z),
         address(draw_dci_gouraud_polyline_rgb32_z)},
        {0, 0, false, address(draw_dci_polyline_mapped8), address(draw_dci_colorized_polyline_mapped8),
         address(draw_dci_gouraud_polyline_mapped8)},
        {2, 16, false, address(draw_dci_polyline_mapped8_z), address(draw_dci_colorized_polyline_mapped8_z),
         address(draw_dci_gouraud_polyline_mapped8_z)},
        {2, 16, true, address(draw_dci_polyline_mapped8_z), address(draw_dci_colorized_polyline_mapped8_z),
         address(draw_dci_gouraud_polyline_mapped8_z)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "color system " << c.color_system << " depth " << c.depth_bits
                                        << " blending " << c.blending);
        Driver_Window w(8, 8);
        w.establish(c.color_system, c.depth_bits, c.blending);
        EXPECT_EQ(w.record(A_DCI_POLYLINE).function, c.flat);
        EXPECT_EQ(w.record(A_DCI_COLORIZED_POLYLINE).function, c.colorized);
        EXPECT_EQ(w.record(A_DCI_GOURAUD_POLYLINE).function, c.gouraud);
        // The record also carries its owner, and it must be this window's renderer, since the
        // entries find their buffers through it.
        EXPECT_EQ(w.record(A_DCI_POLYLINE).owner, &w.renderer());
    }
}

// --- merge control ------------------------------------------------------------------------

TEST(LineRgb32Colorized, MergeControlMergesEveryPixelAndTheLastPoint) {
    // The alpha 0x40 is neither 0 nor 0xFF, so a pixel forced opaque can be told from one stored
    // as it came.
    const QK_RGB32 c = rgba(0x3C, 0xFF, 0x81, 0x40);
    struct Case {
        const char* name;
        QK_RGB32 before, after;
    };
    // The third row worked through: 0x3C & 0xF0 = 0x30, 0xFF & 0x0F = 0x0F, 0x81 & 0xFF = 0x81,
    // and the alpha becomes 0xFF whatever the two alphas were. "The color itself" means the whole
    // word: a pixel with equal red, green and blue but alpha 0x41 is not left alone, and ends up
    // opaque.
    const Case cases[] = {
        {"over the background: the color, opaque", kWhite, rgba(0x3C, 0xFF, 0x81, 0xFF)},
        {"over the color itself: untouched", c, c},
        {"over another color: the AND, opaque", rgba(0xF0, 0x0F, 0xFF, 0x12), rgba(0x30, 0x0F, 0x81, 0xFF)},
        {"over the color with another alpha: the AND", rgba(0x3C, 0xFF, 0x81, 0x41), rgba(0x3C, 0xFF, 0x81, 0xFF)},
    };
    struct Way {
        const char* name;
        bool force_flag;
        int32_t drawing_mode;
        bool flat;
    };
    // Merging is switched on either by the window's force flag or by the rendition's drawing mode.
    // Each switch is tried with both records, because one is enough on its own and the flat entry
    // must honor it as well.
    const Way ways[] = {{"forced, colorized", true, 0, false},
                        {"drawing mode 20, colorized", false, QK_DRAWING_MODE_MERGE, false},
                        {"drawing mode 20, flat", false, QK_DRAWING_MODE_MERGE, true},
                        {"forced, flat", true, 0, true}};
    for (const Way& way : ways)
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << way.name << ": " << k.name);
            Line_Setup s = rgb32();
            s.force_merge = way.force_flag;
            Line_Window lw(s);
            qk::mode_state(lw.rendition).drawing_mode = way.drawing_mode;
            // The flat record reads its color from here and the colorized one gets the same color
            // as an argument, so one table of expected values serves both.
            qk::color_state(lw.rendition).color = c;
            // Columns 2 to 4 belong to the segment and column 5 is the last point, which is stored
            // separately and must merge in the same way.
            for (int32_t x = 2; x <= 5; ++x) lw.pixel32(x, 4) = k.before;
            const std::vector<QK_DCI_Point> points = {lw.at(2, 4), lw.at(5, 4)};
            if (way.flat) lw.polyline(points);
            else lw.colorized(points, {c}, false);
            for (int32_t x = 2; x <= 5; ++x) EXPECT_EQ(word(lw.pixel32(x, 4)), word(k.after)) << "column " << x;
        }
    // Without merge control the word is stored as it is.
    Line_Window lw(rgb32());
    // The same starting pixel as the AND case above, so the result differs only because merging is
    // off: alpha 0x40 survives.
    lw.pixel32(2, 4) = rgba(0xF0, 0x0F, 0xFF, 0x12);
    lw.colorized({lw.at(2, 4), lw.at(5, 4)}, {c}, false);
    EXPECT_EQ(word(lw.pixel32(2, 4)), word(c));
}

// --- gouraud ------------------------------------------------------------------------------------

TEST(LineRgb32Gouraud, ChannelsStepFromTheStartColorAndTheEndTakesItsOwn) {
    struct Case {
        const char* name;
        int32_t dx, dy;
        QK_RGB32 from, to;
        std::vector<std::pair<int32_t, int32_t>> pixels;
        std::vector<QK_RGB32> colors;  // of the pixels, then the last point
    };
    // Results are rounded to the nearest value, not cut off: over 3 columns red reaches 33.33 and
    // then 66.67, stored as 33 and 67. The step is taken once per pixel along the longer side, so
    // green over (5, -2) rises by 250 / 5 = 50 per column, even where the row stays the same.
    // Interpolated pixels are opaque. The near-flat test ignores alpha: the last row goes from 17
    // to 200 there and is still drawn flat.
    const Case cases[] = {
        {"red over 4 columns", 4, 0, rgba(0, 0, 0, 7), rgba(100, 0, 0, 9),
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
         {rgba(0, 0, 0), rgba(25, 0, 0), rgba(50, 0, 0), rgba(75, 0, 0), rgba(100, 0, 0)}},
        {"blue over 4 rows of a y-major segment", 1, 4, rgba(0, 0, 0), rgba(0, 0, 200),
         {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}},
         {rgba(0, 0, 0), rgba(0, 0, 50), rgba(0, 0, 100), rgba(0, 0, 150), rgba(0, 0, 200)}},
        // (100 << 16) / 3 truncates to 2184533
        {"red over 3 columns, by division", 3, 0, rgba(0, 0, 0), rgba(100, 0, 0),
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {rgba(0, 0, 0), rgba(33, 0, 0), rgba(67, 0, 0), rgba(100, 0, 0)}},
        {"red falling over 3 columns leftwards", -3, 0, rgba(100, 0, 0), rgba(0, 0, 0),
         {{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}}, {rgba(100, 0, 0), rgba(67, 0, 0), rgba(33, 0, 0), rgba(0, 0, 0)}},
        {"green over an x-major segment steps once per pixel", 5, -2, rgba(0, 0, 0), rgba(0, 250, 0),
         {{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -2}, {5, -2}},
         {rgba(0, 0, 0), rgba(0, 50, 0), rgba(0, 100, 0), rgba(0, 150, 0), rgba(0, 200, 0), rgba(0, 250, 0)}},
        {"4 in one channel is interpolated", 4, 0, rgba(100, 100, 100, 3), rgba(100, 100, 104, 3),
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
         {rgba(100, 100, 100), rgba(100, 100, 101), rgba(100, 100, 102), rgba(100, 100, 103),
          rgba(100, 100, 104)}},
        // Near-flat: the colorized walk draws the start color as it is,
        // alpha included; the last point then takes the end color, opaque.
        {"3 in every channel is drawn flat", 3, 0, rgba(100, 103, 100, 17), rgba(103, 100, 97, 200),
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         {rgba(100, 103, 100, 17), rgba(100, 103, 100, 17), rgba(100, 103, 100, 17), rgba(103, 100, 97, 255)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line_Window lw(rgb32());
        const int32_t x0 = 20, y0 = 20;
        lw.gouraud({lw.at(x0, y0), lw.at(x0 + c.dx, y0 + c.dy)}, {c.from, c.to});
        // With the count fixed, checking the listed pixels is enough to show that no other pixel
        // was lit. It is fatal because a wrong pixel set makes the color checks meaningless.
        ASSERT_EQ(lw.changed().size(), c.pixels.size());
        for (size_t i = 0; i < c.pixels.size(); ++i)
            EXPECT_EQ(word(lw.pixel32(x0 + c.pixels[i].first, y0 + c.pixels[i].second)), word(c.colors[i]))
                << "pixel " << i;
    }
}

// One polyline can mix both kinds of segment, because the choice is made per segment. A near-flat
// one goes through the colorized entry and so obeys merge control; an interpolated one stores its
// pixels even while merging is on.
TEST(LineRgb32Gouraud, NearFlatSegmentsFollowTheColorizedEntry) {
    // The high bits are set and the low bits clear, so an AND leaves a visible trace: 0x3C & 0xF0
    // = 0x30.
    const QK_RGB32 background_like = rgba(0xF0, 0xF0, 0xF0, 0x11);
    Line_Window lw(rgb32());
    qk::mode_state(lw.rendition).drawing_mode = QK_DRAWING_MODE_MERGE;
    for (int32_t x = 0; x < 20; ++x) lw.pixel32(x, 6) = background_like;
    // Near-flat first segment: merged (the AND); far-apart second: stored.
    const QK_RGB32 c0 = rgba(0x3C, 0x3C, 0x3C, 0x22), c1 = rgba(0x3E, 0x3E, 0x3F, 0x22), c2 = rgba(0x3E, 0x3E, 0xFF);
    lw.gouraud({lw.at(0, 6), lw.at(4, 6), lw.at(8, 6)}, {c0, c1, c2});
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(word(lw.pixel32(x, 6)), word(rgba(0x30, 0x30, 0x30, 0xFF))) << x;
    // The joint: first the near-flat call's last point, then the next
    // segment's start pixel in its own start color.
    EXPECT_EQ(word(lw.pixel32(4, 6)), word(rgba(0x3E, 0x3E, 0x3F, 0xFF)));
    // One step of (0xFF - 0x3F) / 4 = 48 gives 0x6F. Had this pixel been merged, the background
    // would have cut it to 0x60.
    EXPECT_EQ(lw.pixel32(5, 6).b, 0x3F + (0xFF - 0x3F) / 4);
    EXPECT_EQ(word(lw.pixel32(8, 6)), word(rgba(0x3E, 0x3E, 0xFF, 0xFF)));
    // Column 9 lies just past the last point and must keep its preset value.
    EXPECT_EQ(word(lw.pixel32(9, 6)), word(background_like));

    // Two equal points: the end color, opaque, near-flat or not.
    for (QK_RGB32 second : {rgba(11, 12, 13, 14), rgba(200, 12, 13, 14)}) {
        lw.clear();
        lw.gouraud({lw.at(3, 3), lw.at(3, 3)}, {rgba(10, 12, 13, 50), second});
        ASSERT_EQ(lw.changed().size(), 1u);
        QK_RGB32 expected = second;
        expected.a = 255;
        EXPECT_EQ(word(lw.pixel32(3, 3)), word(expected));
    }
}

// --- with depth ---------------------------------------------------------------------------------

TEST(LineRgb32Depth, DepthIsInterpolatedPerPixelAlongTheMajorAxis) {
    struct Case {
        const char* name;
        QK_DCI_Point from, to;  // buffer column and row, with z
        // The last point is left out, since it is checked separately with its own z. Horizontally
        // from 0 to 400 over 4 columns the list is therefore 0, 100, 200, 300.
        std::vector<int32_t> depths;  // of the pixels in walking order
    };
    // Builds the expected depths of an evenly stepping segment: stepping(1000, 400, 20) runs from
    // 1000 to 8600, one step short of the end value 9000.
    auto stepping = [](int32_t first, int32_t step, int32_t n) {
        std::vector<int32_t> d;
        for (int32_t k = 0; k < n; ++k) d.push_back(first + step * k);
        return d;
    };
    // In the division row the added 0x4000 is half a unit, so the result is rounded: k = 2 gives
    // 21861716 >> 15 = 667, where the plain product would give 666. For k = 0 the half shifts out
    // again and leaves 0.
    const Case cases[] = {
        {"horizontal", {0, 0, 0}, {4, 0, 400}, {0, 100, 200, 300}},
        {"vertical, downwards", {0, 10, 400}, {0, 6, 0}, {400, 300, 200, 100}},
        {"x-major: one depth per column", {0, 0, 1000}, {20, 7, 9000}, stepping(1000, 400, 20)},
        {"y-major: one depth per row", {0, 0, 0}, {3, 10, 1000}, stepping(0, 100, 10)},
        // (1000 << 15) / 3 = 10922666; (0x4000 + k * 10922666) >> 15
        {"a step by division", {0, 0, 0}, {3, 0, 1000}, {0, 333, 667}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line_Window lw(rgb32(16));
        const int32_t x0 = 10, y0 = 12;
        const QK_RGB32 color = rgba(1, 2, 3, 4);
        lw.colorized({lw.at(x0 + c.from.x, y0 + c.from.y, c.from.z), lw.at(x0 + c.to.x, y0 + c.to.y, c.to.z)},
                     {color}, false);
        const std::vector<Lit> lit = rule_pixels(x0 + c.from.x, y0 + c.from.y, x0 + c.to.x, y0 + c.to.y);
        ASSERT_EQ(lit.size(), c.depths.size());
        for (const Lit& p : lit) {
            // Indexed by p.k, the pixel's place along the walk, so the check does not depend on
            // the order in which the model lists its pixels. For leftward or downward segments,
            // depths assigned from the wrong end would show up here.
            EXPECT_EQ(lw.depth(p.column, p.row), c.depths[size_t(p.k)]) << "pixel " << p.k;
            EXPECT_EQ(word(lw.pixel32(p.column, p.row)), word(color));
        }
        // The last point is tested and written at its own z.
        EXPECT_EQ(lw.depth(x0 + c.to.x, y0 + c.to.y), c.to.z);
        EXPECT_EQ(lw.changed().size(), lit.size() + 1);
    }
}

// The colorized and flat depth walks follow "ZBuffer Test" and "ZBuffer
// Write"; the gouraud depth walk always tests less-or-equal and writes.
TEST(LineRgb32Depth, ColorizedWalksFollowTheDepthOptionsAndGouraudDoesNot) {
    struct Case {
        int32_t mode;
        bool write;
        int32_t z;  // against a stored 1000
        bool colorized_drawn;
        uint16_t colorized_depth_after;
        bool gouraud_drawn;
    };
    // Read against the stored 1000, mode 2 passes equal and nearer values, mode 1 only nearer
    // ones, and mode 5 only larger ones. The gouraud column ignores the mode and is true exactly
    // where z is at most 1000. In the rows with writing off, a colorized pixel is drawn while its
    // depth stays 1000.
    const Case cases[] = {
        {2, true, 1000, true, 1000, true},   {2, true, 1001, false, 1000, false},
        {2, true, 999, true, 999, true},     {1, true, 1000, false, 1000, true},
        {1, true, 999, true, 999, true},     {5, true, 1000, false, 1000, true},
        {5, true, 1001, true, 1001, false},  {7, true, 1000, true, 1000, true},
        {2, false, 999, true, 1000, true},   {5, false, 1001, true, 1000, false},
    };
    for (const Case& c : cases)
        for (int record : {A_DCI_POLYLINE, A_DCI_COLORIZED_POLYLINE, A_DCI_GOURAUD_POLYLINE}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " write " << c.write << " z " << c.z
                                            << " record " << record);
            Line_Window lw(rgb32(16));
            // Fatal, because if an option were refused the default would stay in force and the
            // rows below would test the wrong mode.
            ASSERT_TRUE(lw.w.window.call_zbuffer_test(c.mode));
            ASSERT_TRUE(lw.w.window.call_zbuffer_write(c.write ? 1 : 0));
            // Both ends of the line get the same z, so interpolation plays no part and every
            // column meets the stored 1000 with exactly c.z.
            for (int32_t x = 0; x < 8; ++x) lw.depth(x, 5) = 1000;
            const QK_RGB32 color = rgba(9, 8, 7, 6);
            qk::color_state(lw.rendition).color = color;
            const std::vector<QK_DCI_Point> points = {lw.at(1, 5, c.z), lw.at(5, 5, c.z)};
            if (record == A_DCI_POLYLINE) lw.polyline(points);
            else if (record == A_DCI_COLORIZED_POLYLINE) lw.colorized(points, {color}, false);
            else lw.gouraud(points, {color, color});
            const bool gouraud = record == A_DCI_GOURAUD_POLYLINE;
            const bool drawn = gouraud ? c.gouraud_drawn : c.colorized_drawn;
            // A drawn gouraud pixel is expected to write its z even when the write option is off;
            // the colorized value comes from the table because there the option counts.
            const uint16_t depth_after = gouraud ? (drawn ? uint16_t(c.z) : 1000) : c.colorized_depth_after;
            // Equal end colors are still interpolated: the pixel is opaque.
            const QK_RGB32 stored = gouraud ? rgba(9, 8, 7, 255) : color;
            for (int32_t x = 1; x <= 5; ++x) {  // the segment and the last point alike
                EXPECT_EQ(word(lw.pixel32(x, 5)), drawn ? word(stored) : word(kUntouched)) << "column " << x;
                EXPECT_EQ(lw.depth(x, 5), depth_after) << "column " << x;
            }
        }
}

TEST(LineRgb32Depth, TheLastPointIsTestedAtItsOwnZ) {
    for (int record : {A_DCI_COLORIZED_POLYLINE, A_DCI_GOURAUD_POLYLINE}) {
        // The last point has z 400, so less-or-equal passes against 400 and fails against 399. The
        // segment's final pixel is at z 300 and would pass both, so reusing that depth for the
        // last point would be caught.
        for (uint16_t stored : {399, 400}) {
            SCOPED_TRACE(testing::Message() << "record " << record << " stored " << stored);
            Line_Window lw(rgb32(16));
            lw.depth(4, 2) = stored;
            const std::vector<QK_DCI_Point> points = {lw.at(0, 2, 0), lw.at(4, 2, 400)};
            const QK_RGB32 a = rgba(0, 0, 0, 1), b = rgba(200, 0, 0, 1);
            if (record == A_DCI_COLORIZED_POLYLINE) lw.colorized(points, {b}, false);
            else lw.gouraud(points, {a, b});
            const bool drawn = stored == 400;
            EXPECT_EQ(lw.pixel32(4, 2).r, drawn ? 200 : kUntouched.r);
            // The colorized walk stores the word as given, alpha 1, while the gouraud walk forces
            // 255.
            EXPECT_EQ(lw.pixel32(4, 2).a, drawn ? (record == A_DCI_GOURAUD_POLYLINE ? 255 : 1) : kUntouched.a);
        }
    }
}

// Depth switched off by the rendition: exactly the action without depth,
// merge control included, and the depth buffer is left alone.
TEST(LineRgb32Depth, DepthFlagOffDrawsAsTheActionWithoutDepth) {
    for (int record : {A_DCI_POLYLINE, A_DCI_COLORIZED_POLYLINE, A_DCI_GOURAUD_POLYLINE}) {
        SCOPED_TRACE(record);
        Line_Window lw(rgb32(16));
        // The window does have a depth buffer and its records are the depth entries, so this flag
        // alone has to turn them to the path without depth.
        qk::clip_state(lw.rendition).depth_flag = 0;
        qk::mode_state(lw.rendition).drawing_mode = QK_DRAWING_MODE_MERGE;
        const QK_RGB32 c = rgba(0x0F, 0x0F, 0x0F, 0x0F);
        qk::color_state(lw.rendition).color = c;
        for (int32_t x = 0; x < 8; ++x) lw.depth(x, 1) = 0;  // nothing would pass a depth test
        // Over white the AND returns the color's own channels, so the opaque alpha in the result
        // is what shows that the pixel was merged and not merely stored.
        for (int32_t x = 0; x < 8; ++x) lw.pixel32(x, 1) = kWhite;
        const std::vector<QK_DCI_Point> points = {lw.at(0, 1, 500), lw.at(4, 1, 500)};
        if (record == A_DCI_POLYLINE) lw.polyline(points);
        else if (record == A_DCI_COLORIZED_POLYLINE) lw.colorized(points, {c}, false);
        else lw.gouraud(points, {c, c});  // near-flat: through the colorized entry, merged
        for (int32_t x = 0; x <= 3; ++x) {
            EXPECT_EQ(word(lw.pixel32(x, 1)), word(rgba(0x0F, 0x0F, 0x0F, 0xFF))) << x;
            // Still 0, and not the line's 500: the depth buffer is neither consulted nor written.
            EXPECT_EQ(lw.depth(x, 1), 0);
        }
    }
}

}  // namespace
