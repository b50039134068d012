// The chains of tests at the top of the 8-bit strip entries, the calls they
// hand to the host unchanged, the calls they refuse before reading anything,
// and the DC wrappers' conversion of their points.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "mapped8_fixture.h"

namespace {

using namespace mapped8_test;

// The strips have several different signatures; casting each to void* lets one table hold them all
// and compares them with the untyped function pointer of a record.
void* address(auto f) { return reinterpret_cast<void*>(f); }

// All three points lie inside the 8 x 8 windows used here, so this strip is not handed on because
// of its points; what happens to it follows from the state a test sets.
const std::vector<QK_DCI_Point> kTriangle = {{0, 0, 5}, {6, 0, 5}, {0, 6, 5}};
// One color a point, for strips of up to four.
const std::vector<QK_RGB32> kColors = {rgb(200, 40, 0), rgb(0, 90, 250), rgb(120, 120, 120), rgb(7, 7, 7)};

// --- what establish installs -------------------------------------------------------------

TEST(Mapped8Entries, EstablishInstallsTheStripsOfEvery8BitConfiguration) {
    struct Case {
        int32_t color_system, depth;
        bool blending;
        // Pairs of a record id and the function expected in it. A case may list only some of the
        // six records, and only those listed are checked.
        std::vector<std::pair<int, void*>> records;
    };
    const Case cases[] = {
        {0, 0, false,
         {{A_DC_POLYTRIANGLE, address(draw_dc_polytriangle_mapped8)},
          {A_DCI_POLYTRIANGLE, address(draw_dci_polytriangle_mapped8)},
          {A_DC_COLORIZED_POLYTRIANGLE, address(draw_dc_colorized_polytriangle_mapped8)},
          {A_DCI_COLORIZED_POLYTRIANGLE, address(draw_dci_colorized_polytriangle_mapped8)},
          {A_DC_GOURAUD_POLYTRIANGLE, address(draw_dc_gouraud_polytriangle_mapped8)},
          {A_DCI_GOURAUD_POLYTRIANGLE, address(draw_dci_gouraud_polytriangle_mapped8)}}},
        {2, 16, false,
         {{A_DC_POLYTRIANGLE, address(draw_dc_polytriangle_mapped8_z)},
          {A_DCI_POLYTRIANGLE, address(draw_dci_polytriangle_mapped8_z)},
          {A_DC_COLORIZED_POLYTRIANGLE, address(draw_dc_colorized_polytriangle_mapped8_z)},
          {A_DCI_COLORIZED_POLYTRIANGLE, address(draw_dci_colorized_polytriangle_mapped8_z)},
          {A_DC_GOURAUD_POLYTRIANGLE, address(draw_dc_gouraud_polytriangle_mapped8_z)},
          {A_DCI_GOURAUD_POLYTRIANGLE, address(draw_dci_gouraud_polytriangle_mapped8_z)}}},
        // Blending changes nothing for these records of the 8-bit buffer.
        {0, 16, true,
         {{A_DC_POLYTRIANGLE, address(draw_dc_polytriangle_mapped8_z)},
          {A_DCI_COLORIZED_POLYTRIANGLE, address(draw_dci_colorized_polytriangle_mapped8_z)},
          {A_DCI_GOURAUD_POLYTRIANGLE, address(draw_dci_gouraud_polytriangle_mapped8_z)}}},
        // Color system 3 with depth is like any other 8-bit system.
        {3, 16, false,
         {{A_DC_GOURAUD_POLYTRIANGLE, address(draw_dc_gouraud_polytriangle_mapped8_z)},
          {A_DCI_GOURAUD_POLYTRIANGLE, address(draw_dci_gouraud_polytriangle_mapped8_z)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "color system " << c.color_system << ", depth " << c.depth);
        // A new window for each case keeps functions installed by an earlier configuration from
        // satisfying this one.
        Driver_Window w(8, 8);
        w.establish(c.color_system, c.depth, c.blending);
        for (const auto& [record, function] : c.records) EXPECT_EQ(w.record(record).function, function) << record;
    }
    // Color system 3 without depth leaves the gouraud records as they were.
    Driver_Window w(8, 8);
    w.establish(3, 0);
    // Shows that establish did install an 8-bit strip in this configuration, so the two gouraud
    // checks that follow are not met merely because nothing was installed at all.
    EXPECT_EQ(w.record(A_DCI_COLORIZED_POLYTRIANGLE).function, address(draw_dci_colorized_polytriangle_mapped8));
    // The expected value is read from the renderer's own standard actions instead of being named,
    // so the check holds whichever function stands there.
    EXPECT_EQ(w.record(A_DCI_GOURAUD_POLYTRIANGLE).function,
              w.renderer().standard_actions[A_DCI_GOURAUD_POLYTRIANGLE].function);
    EXPECT_EQ(w.record(A_DC_GOURAUD_POLYTRIANGLE).function,
              w.renderer().standard_actions[A_DC_GOURAUD_POLYTRIANGLE].function);
}

// --- handed to the host --------------------------------------------------------------------

// One action record called with kTriangle (and kColors where it takes
// colors), DC or DCI.
struct Strip_Call {
    // Compared as text. The helper treats whatever is neither "flat" nor "colorized" as gouraud,
    // so a misspelt kind would silently take the gouraud branch.
    const char* kind;  // "flat", "colorized", "gouraud"
    // True passes float points, false integer points; it also decides which of the two logged
    // point arrays is examined.
    bool dc;
    // The name the log must show when this call reaches the host.
    const char* host_function;
};

const Strip_Call kCalls[] = {
    {"flat", true, "QN_Standard_Draw_DC_Polytriangle"},
    {"flat", false, "QN_Standard_Draw_DCI_Polytriangle"},
    {"colorized", true, "QN_Standard_Draw_DC_Colorized_Polytriangle"},
    {"colorized", false, "QN_Standard_Draw_DCI_Colorized_Polytriangle"},
    {"gouraud", true, "QN_Standard_Draw_DC_Gouraud_Polytriangle"},
    {"gouraud", false, "QN_Standard_Draw_DCI_Gouraud_Polytriangle"},
};

// Makes the one call that a table entry describes. The type of the point array selects the DC or
// DCI overload of the window's method, which is why the float copy is made for both forms. The
// gouraud form needs a color for each point, so points may hold at most the four that kColors has.
void call(Mapped8_Window& w, const Strip_Call& c, const std::vector<QK_DCI_Point>& points) {
    const std::vector<QK_Point> fp = to_float(points);
    const int n = int(points.size());
    // A std::string makes == compare characters; two const char pointers would be compared by
    // address.
    const std::string kind = c.kind;
    if (kind == "flat") c.dc ? w.flat(n, fp.data()) : w.flat(n, points.data());
    else if (kind == "colorized") c.dc ? w.colorized(n, fp.data(), kColors.data(), false)
                                       : w.colorized(n, points.data(), kColors.data(), false);
    else c.dc ? w.gouraud(n, fp.data(), kColors.data()) : w.gouraud(n, points.data(), kColors.data());
}

// The host's action received exactly the call.
void expect_forwarded(const Strip_Call& c, const std::vector<QK_DCI_Point>& points) {
    // The log must have been empty before the call. Exactly one entry means that the strip was
    // passed on as a whole, not triangle by triangle; the assertion also protects the access to
    // entry 0.
    ASSERT_EQ(qk::call_log().size(), 1u);
    const qk::Logged_Call& logged = qk::call_log()[0];
    EXPECT_EQ(logged.function, c.host_function);
    EXPECT_EQ(logged.count, int(points.size()));
    if (c.dc) {
        ASSERT_EQ(logged.points.size(), points.size());
        // The expected value is the integer converted to float, which is exact for coordinates
        // this small, so plain equality is enough.
        for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(logged.points[i].x, float(points[i].x));
    } else {
        ASSERT_EQ(logged.dci_points.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(logged.dci_points[i].x, points[i].x);
    }
    const std::string kind = c.kind;
    // Flat strips carry no colors. For the others the first color identifies the array, and the
    // single flag must still be false, as the helper passed it to the colorized strips.
    if (kind != "flat") {
        ASSERT_FALSE(logged.colors.empty());
        EXPECT_EQ(rgb32_word(logged.colors[0]), rgb32_word(kColors[0]));
        EXPECT_FALSE(logged.single);
    }
}

TEST(Mapped8Entries, PatternsTheDriverDoesNotDrawGoToTheHostBeforeAnyOtherTest) {
    // The face state keeps the address of a pattern, and the pattern that of its bits, so all of
    // them must outlive the draw that reads them.
    static const uint8_t bits[4] = {0x0F, 0x0F, 0x0F, 0x0F};
    static const User_Pattern no_bits = {nullptr, 8, 4, 1};
    static const User_Pattern too_narrow = {bits, 12, 2, 1};  // 12 columns need 2 bytes a row
    static const User_Pattern empty = {bits, 0, 4, 1};
    struct Pattern_Case {
        const char* name;
        Face_Pattern_Id id;
        const User_Pattern* user;
    };
    // Id 74 is the one that goes with a user pattern, so its four cases differ only in what the
    // pointer leads to. The other ids lie just above it, far above it and below zero, and carry no
    // user pattern.
    const Pattern_Case patterns[] = {
        {"id 75", 75, nullptr},         {"id 1000", 1000, nullptr},      {"id -1", -1, nullptr},
        {"user pattern null", 74, nullptr}, {"user pattern without bits", 74, &no_bits},
        {"user rows too short", 74, &too_narrow}, {"user pattern of width 0", 74, &empty},
    };
    for (int32_t depth : {0, 16})
        for (uint8_t depth_flag : {uint8_t(1), uint8_t(0)})
            for (const Strip_Call& c : kCalls)
                for (const Pattern_Case& p : patterns) {
                    SCOPED_TRACE(testing::Message() << c.host_function << ", " << p.name << ", depth " << depth
                                                    << ", depth flag " << int(depth_flag));
                    // Mask and depth are set up so that other paths are open as well. An engine
                    // chosen before the pattern test would draw into the window or log a different
                    // call.
                    Mapped8_Window w({.depth_bits = depth, .use_mask = true});
                    w.clip_to({{1, 1, 5, 5}});  // the mask would apply
                    // With the flag clear, a depth function draws as its sibling without depth.
                    // The pattern must still reach the host exactly once on that route.
                    w.clip().depth_flag = depth_flag;
                    w.face().face_pattern = p.id;
                    w.face().user_pattern = p.user;
                    call(w, c, kTriangle);
                    expect_forwarded(c, kTriangle);
                    // Eight empty rows: the call was only recorded, and the driver stored no pixel
                    // before passing it on.
                    EXPECT_EQ(w.coverage(), Picture(8, "........"));
                }
}

TEST(Mapped8Entries, PointsOutsideTheColorBufferGoToTheHostUnchanged) {
    // Valid columns and rows are 0 to 7, so x = 8, y = -1 and y = 8 each miss by one. In the last
    // strip points 0 to 2 form a triangle that fits; it must not be drawn either, since the host
    // receives all four points and would draw it a second time.
    const std::vector<std::vector<QK_DCI_Point>> strips = {
        {{0, 0, 0}, {8, 0, 0}, {0, 6, 0}},    // one column too far right
        {{0, -1, 0}, {6, 0, 0}, {0, 6, 0}},   // below row 0
        {{0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {3, 8, 0}},  // the second triangle leaves
    };
    for (int32_t depth : {0, 16})
        for (bool masked : {false, true})
            for (const Strip_Call& c : kCalls)
                for (const auto& points : strips) {
                    SCOPED_TRACE(testing::Message() << c.host_function << ", depth " << depth << ", masked "
                                                    << masked << ", " << points.size() << " points");
                    Mapped8_Window w({.depth_bits = depth, .use_mask = masked});
                    // The rectangle reaches past the window on every side, so the mask removes no
                    // pixel and cannot be the reason for the empty picture.
                    if (masked) w.clip_to({{-10, -10, 20, 20}});
                    call(w, c, points);
                    expect_forwarded(c, points);
                    EXPECT_EQ(w.coverage(), Picture(8, "........"));
                }
}

TEST(Mapped8Entries, WithoutAColorImageNothingIsDrawnOrForwarded) {
    // Never established, no image at all: nothing is drawn, not even a
    // pattern that would otherwise go to the host. A 32-bit image (which
    // color system 2 keeps) is one the 8-bit functions draw into, so there
    // the pattern goes to the host from every one of the 18 functions.
    Driver_Window w32(8, 8);
    w32.establish(1, 16);
    QK_Rendition r = qk::make_rendition({0, 7, 0, 7});
    qk::face_state(r).face_pattern = 75;
    // Copies the visible pixels through the row pointers, four bytes a pixel, leaving out any
    // padding between rows. It dereferences the image, so it may be called only for the window
    // that has one.
    auto pixels_of = [](const Driver_Window& w) {
        std::vector<uint8_t> bytes;
        const Shared_Image_Record* image = w.renderer().Color_Buffer.get();
        for (int32_t row = 0; row < image->height; ++row)
            bytes.insert(bytes.end(), image->rows_by_buffer_row[row], image->rows_by_buffer_row[row] + image->width * 4);
        return bytes;
    };
    const std::vector<uint8_t> before = pixels_of(w32);
    Driver_Window none(8, 8);
    for (const Driver_Window* w : {&none, &w32}) {
        // Each window is judged on its own calls; without this the count would include entries
        // left from before.
        qk::clear_call_log();
        const QK_Owner o = &w->renderer();
        const QK_DCI_Point* p = kTriangle.data();
        const std::vector<QK_Point> fp = to_float(kTriangle);
        const QK_RGB32* c = kColors.data();
        // The functions are called directly, not through the records, because neither window has
        // these 8-bit strips established. Three kinds, each as DC and DCI, with and without depth,
        // make 12; the masked ones exist only as DCI and add 6.
        draw_dc_polytriangle_mapped8(o, &r, 3, fp.data());
        draw_dci_polytriangle_mapped8(o, &r, 3, p);
        draw_dc_colorized_polytriangle_mapped8(o, &r, 3, fp.data(), c, true);
        draw_dci_colorized_polytriangle_mapped8(o, &r, 3, p, c, true);
        draw_dc_gouraud_polytriangle_mapped8(o, &r, 3, fp.data(), c);
        draw_dci_gouraud_polytriangle_mapped8(o, &r, 3, p, c);
        draw_dc_polytriangle_mapped8_z(o, &r, 3, fp.data());
        draw_dci_polytriangle_mapped8_z(o, &r, 3, p);
        draw_dc_colorized_polytriangle_mapped8_z(o, &r, 3, fp.data(), c, true);
        draw_dci_colorized_polytriangle_mapped8_z(o, &r, 3, p, c, true);
        draw_dc_gouraud_polytriangle_mapped8_z(o, &r, 3, fp.data(), c);
        draw_dci_gouraud_polytriangle_mapped8_z(o, &r, 3, p, c);
        draw_dci_polytriangle_masked_mapped8(o, &r, 3, p);
        draw_dci_colorized_polytriangle_masked_mapped8(o, &r, 3, p, c, true);
        draw_dci_gouraud_polytriangle_masked_mapped8(o, &r, 3, p, c);
        draw_dci_polytriangle_masked_mapped8_z(o, &r, 3, p);
        draw_dci_colorized_polytriangle_masked_mapped8_z(o, &r, 3, p, c, true);
        draw_dci_gouraud_polytriangle_masked_mapped8_z(o, &r, 3, p, c);
        if (w == &none) {
            EXPECT_TRUE(qk::call_log().empty());
            continue;
        }
        // One entry for each function: a DC wrapper that forwarded its call and then also ran the
        // DCI strip would push the count above 18.
        ASSERT_EQ(qk::call_log().size(), 18u);
        // rfind with position 0 can match only at the start of the string, so a result of 0 means
        // that the name begins with this prefix.
        for (const qk::Logged_Call& call : qk::call_log())
            EXPECT_EQ(call.function.rfind("QN_Standard_Draw_", 0), 0u) << call.function;
    }
    EXPECT_EQ(pixels_of(w32), before);
}

// Every function, called with a count and arrays that must not be read.
void call_every_function(Mapped8_Window& w, int count, const QK_DCI_Point* p, const QK_Point* fp,
                         const QK_RGB32* c) {
    // The window supplies a valid owner and rendition, so only the count and the arrays are left
    // for the caller to vary.
    const QK_Owner o = w.owner();
    QK_Rendition_Arg r = &w.rendition;
    draw_dc_polytriangle_mapped8(o, r, count, fp);
    draw_dci_polytriangle_mapped8(o, r, count, p);
    draw_dc_colorized_polytriangle_mapped8(o, r, count, fp, c, false);
    draw_dci_colorized_polytriangle_mapped8(o, r, count, p, c, false);
    draw_dc_gouraud_polytriangle_mapped8(o, r, count, fp, c);
    draw_dci_gouraud_polytriangle_mapped8(o, r, count, p, c);
    draw_dc_polytriangle_mapped8_z(o, r, count, fp);
    draw_dci_polytriangle_mapped8_z(o, r, count, p);
    draw_dc_colorized_polytriangle_mapped8_z(o, r, count, fp, c, false);
    draw_dci_colorized_polytriangle_mapped8_z(o, r, count, p, c, false);
    draw_dc_gouraud_polytriangle_mapped8_z(o, r, count, fp, c);
    draw_dci_gouraud_polytriangle_mapped8_z(o, r, count, p, c);
    draw_dci_polytriangle_masked_mapped8(o, r, count, p);
    draw_dci_colorized_polytriangle_masked_mapped8(o, r, count, p, c, false);
    draw_dci_gouraud_polytriangle_masked_mapped8(o, r, count, p, c);
    draw_dci_polytriangle_masked_mapped8_z(o, r, count, p);
    draw_dci_colorized_polytriangle_masked_mapped8_z(o, r, count, p, c, false);
    draw_dci_gouraud_polytriangle_masked_mapped8_z(o, r, count, p, c);
}

TEST(Mapped8Entries, FewerThanThreePointsReadNoArrayAndDrawNothing) {
    // With a mask and a depth buffer in place the masked and depth functions have all they need,
    // which leaves the count as the only reason to draw nothing.
    Mapped8_Window w({.depth_bits = 16, .use_mask = true});
    w.clip_to({{-10, -10, 20, 20}});
    // Two is the largest count without a triangle. The negative ones would turn into huge sizes if
    // converted to unsigned, and INT_MIN overflows in a test that first subtracts 2, so the count
    // has to be compared as it is.
    for (int count : {2, 1, 0, -1, -3, INT_MIN}) {
        SCOPED_TRACE(count);
        // The arrays are null, so a function that reads a point or color before testing the count
        // crashes here.
        call_every_function(w, count, nullptr, nullptr, nullptr);
        // The log is not cleared between counts, since no count may add to it.
        EXPECT_TRUE(qk::call_log().empty());
        EXPECT_EQ(w.coverage(), Picture(8, "........"));
        EXPECT_EQ(w.depth_coverage(), Picture(8, "........"));
    }
    // A masked engine reached without a current mask draws nothing either.
    Mapped8_Window plain({.depth_bits = 16});
    // Here the count and the arrays are valid, so the absent mask alone has to stop the six
    // engines.
    const QK_Owner o = plain.owner();
    QK_Rendition_Arg r = &plain.rendition;
    const QK_DCI_Point* p = kTriangle.data();
    draw_dci_polytriangle_masked_mapped8(o, r, 3, p);
    draw_dci_colorized_polytriangle_masked_mapped8(o, r, 3, p, kColors.data(), false);
    draw_dci_gouraud_polytriangle_masked_mapped8(o, r, 3, p, kColors.data());
    draw_dci_polytriangle_masked_mapped8_z(o, r, 3, p);
    draw_dci_colorized_polytriangle_masked_mapped8_z(o, r, 3, p, kColors.data(), false);
    draw_dci_gouraud_polytriangle_masked_mapped8_z(o, r, 3, p, kColors.data());
    EXPECT_TRUE(qk::call_log().empty());
    EXPECT_EQ(plain.coverage(), Picture(8, "........"));
}

// --- the depth flag ---------------------------------------------------------------------------

TEST(Mapped8Entries, DepthFunctionsWithTheDepthFlagClearDrawAsTheirSiblingsWithoutDepth) {
    // The indices are 226, 51 and 46. Merging keeps what both colors share, here the green
    // channel. It works on colors, not on index bits: 226 & 51 would be 34.
    const uint8_t yellow = cube_at(5, 5, 0), cyan = cube_at(0, 5, 5), green = cube_at(0, 5, 0);
    const std::vector<QK_DCI_Point> triangle = {{0, 0, 9}, {4, 0, 9}, {0, 4, 9}};
    struct Case {
        const char* kind;
        bool dc;
    };
    for (const Case& c : {Case{"flat", false}, Case{"flat", true}, Case{"colorized", false},
                          Case{"colorized", true}, Case{"gouraud", false}, Case{"gouraud", true}}) {
        for (uint8_t depth_flag : {uint8_t(1), uint8_t(0)}) {
            SCOPED_TRACE(testing::Message() << c.kind << (c.dc ? " DC" : " DCI") << ", depth flag "
                                            << int(depth_flag));
            Mapped8_Window w({.depth_bits = 16});
            w.clip().depth_flag = depth_flag;
            // Merging is what tells the two flat strips apart: one combines with the yellow below,
            // the other stores its index as it is.
            w.mode().drawing_mode = QK_DRAWING_MODE_MERGE;
            w.color().color_index = cyan;
            w.fill(yellow);
            w.fill_depth(5);  // nearer than the strip everywhere but one pixel
            // Smaller depth is nearer. The strip's 9 loses against 5 everywhere else and wins only
            // against the far value at this pixel.
            w.depth(0, 0) = kFarDepth;
            const std::string kind = c.kind;
            const std::vector<QK_Point> fp = to_float(triangle);
            const QK_RGB32 color = rgb(0, 255, 255);
            // Three equal colors make the gouraud triangle near-flat, so one expectation serves
            // both the colorized and the gouraud strips.
            const std::vector<QK_RGB32> colors(3, color);
            if (kind == "flat") c.dc ? w.flat(3, fp.data()) : w.flat(3, triangle.data());
            else if (kind == "colorized") c.dc ? w.colorized(3, fp.data(), &color, true)
                                               : w.colorized(3, triangle.data(), &color, true);
            else c.dc ? w.gouraud(3, fp.data(), colors.data()) : w.gouraud(3, triangle.data(), colors.data());

            // The last string is row 0. The slanted edge starts at 4.5 and moves one column left a
            // row, so rows 0 to 3 cover 4, 3, 2 and 1 pixels.
            const Picture drawn = {"........", "........", "........", "........",
                                   "X.......", "XX......", "XXX.....", "XXXX...."};
            // The flat strips store the drawing index, the others dither the
            // color (gouraud: a near-flat triangle, drawn as colorized).
            auto expected_at = [&](int32_t x, int32_t y) {
                // Even a full channel needs the dither: 255 x 5 x 256 = 326400 is level 4 with
                // fraction 64256, which rises to level 5 only for thresholds from 65535 - 64256 =
                // 1279 up. The index therefore depends on the pixel's own threshold.
                return kind == "flat" ? cyan : candidate_index(color, w.threshold_at(x, y));
            };
            if (depth_flag) {
                // With depth only the far pixel passes; the flat strip with
                // depth stores the drawing index unmerged.
                EXPECT_EQ(w.coverage(yellow), Picture({"........", "........", "........", "........", "........",
                                                       "........", "........", "X......."}));
                EXPECT_EQ(w.depth(0, 0), 9);
                EXPECT_EQ(w.pixel(0, 0), expected_at(0, 0));
            } else {
                // Without depth every pixel is drawn, depth untouched; only
                // the flat strip merges (cyan over yellow keeps green).
                EXPECT_EQ(w.coverage(yellow), drawn);
                // Two pixels show that depth is neither tested nor written: the far one keeps its
                // value although it was drawn, and (1, 0) was drawn although 5 is nearer than 9.
                EXPECT_EQ(w.depth(0, 0), kFarDepth);
                EXPECT_EQ(w.depth(1, 0), 5);
                EXPECT_EQ(w.pixel(1, 1), kind == "flat" ? green : expected_at(1, 1));
            }
        }
    }
}

// --- DC points -------------------------------------------------------------------------------

TEST(Mapped8DcWrappers, RoundTheirPointsAndDrawWhatTheDciStripDraws) {
    // Floats round half away from zero upward: 1.5 -> 2, 4.49 -> 4, 0.5 -> 1,
    // 6.6 -> 7; z 10.5 -> 11 in the depth wrappers.
    const std::vector<QK_Point> dc = {{1.5f, 0.5f, 10.5f}, {6.6f, 0.5f, 10.5f}, {1.5f, 4.49f, 10.5f},
                                      {6.6f, 6.5f, 10.5f}};
    // The halves tell this rounding from others: to even, 0.5, 6.5 and 10.5 would give 0, 6 and
    // 10, and truncation would turn 1.5 into 1 and 6.6 into 6.
    const std::vector<QK_DCI_Point> dci = {{2, 1, 11}, {7, 1, 11}, {2, 4, 11}, {7, 7, 11}};
    for (int32_t depth : {0, 16})
        for (const char* kind : {"flat", "colorized", "gouraud"}) {
            SCOPED_TRACE(testing::Message() << kind << ", depth " << depth);
            // The dither threshold depends on the low three bits of a pixel's byte address, so
            // comparing pixels between two windows needs both images to be aligned alike.
            Mapped8_Window a({.depth_bits = depth}), b({.depth_bits = depth});
            const std::vector<QK_RGB32> colors = {rgb(10, 200, 90), rgb(200, 10, 90), rgb(90, 10, 200),
                                                  rgb(250, 250, 0)};
            const std::string k = kind;
            if (k == "flat") {
                a.flat(4, dc.data());
                b.flat(4, dci.data());
            } else if (k == "colorized") {
                a.colorized(4, dc.data(), colors.data(), true);
                b.colorized(4, dci.data(), colors.data(), true);
            } else {
                a.gouraud(4, dc.data(), colors.data());
                b.gouraud(4, dci.data(), colors.data());
            }
            EXPECT_EQ(a.coverage(), b.coverage());
            // Two empty pictures would also be equal, so one of them must show that something was
            // drawn.
            EXPECT_NE(b.coverage(), Picture(8, "........"));
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
            // The windows without depth bits have no depth to compare. Pixel (2, 1) is the first
            // vertex, so its stored value shows directly how z was rounded.
            if (depth) {
                EXPECT_EQ(a.depth(2, 1), 11);
            }
            // The largest rounded coordinate is 7, the last column and row, so neither form leaves
            // the buffer. Had both gone to the host, the pictures would match without testing the
            // strips.
            EXPECT_TRUE(qk::call_log().empty());
        }
}

TEST(Mapped8DcWrappers, LongStripsAreConvertedWholeBeyondTheInlineBuffer) {
    // 70 points zig-zagging between the lowest and the highest row.
    std::vector<QK_DCI_Point> dci;
    // Even points lie on row 0 and odd ones on row 7, in column i % 8: (0,0), (1,7), (2,0) and so
    // on, starting over after (7,7). All 70 stay inside the window and form 68 triangles.
    for (int i = 0; i < 70; ++i) dci.push_back({i % 8, (i % 2) * 7, 0});
    const std::vector<QK_Point> dc = to_float(dci);
    for (int32_t depth : {0, 16}) {
        SCOPED_TRACE(depth);
        Mapped8_Window a({.depth_bits = depth}), b({.depth_bits = depth});
        const QK_RGB32 color = rgb(250, 0, 0);
        // The single flag lets one color serve the whole strip, so no array of colors has to match
        // its length.
        a.colorized(70, dc.data(), &color, true);
        b.colorized(70, dci.data(), &color, true);
        // A point lost or altered in the conversion can change the covered area or send the strip
        // to the host, and either would make the two pictures differ.
        EXPECT_EQ(a.coverage(), b.coverage());
        EXPECT_NE(b.coverage(), Picture(8, "........"));
    }
}

}  // namespace
