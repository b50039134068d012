// 2DI polylines of the 32-bit buffer: inside the clip rectangle they give
// the picture the DCI polylines give the unclipped points (colors and
// depths), their entries take their tests in their own order, and the
// places where the clipped paths differ from the DCI ones (last point first,
// depth rules of the pieces) hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "clipped_fixture.h"

using namespace clipped_test;

namespace {

constexpr QK_RGB32 kDrawing = rgba(0x3C, 0xFF, 0x81, 0x40);

// --- pictures ------------------------------------------------------------------------------------

TEST(ClippedRgb32Picture, OneColorPolylinesMatchTheUnclippedLineInsideTheClip) {
    // Polylines of 2 to 70 points (above 64 the outcodes live on the heap),
    // leaving and re-entering the clip; with depth at one z, every test
    // passes and the depths are that z.
    for (int32_t depth_bits : {0, 16}) {
        Point_Source source(11 + depth_bits);
        for (int trial = 0; trial < 120; ++trial) {
            const int count = trial % 10 == 9 ? 70 : 2 + source.below(7);
            const std::vector<QK_DCI_Point> points = source.polyline(count, 777);
            SCOPED_TRACE(testing::Message() << "depth " << depth_bits << ", trial " << trial);
            Clipped_Window subject(picture_setup(1, depth_bits), kClip);
            Line_Window reference(picture_setup(1, depth_bits));
            qk::color_state(subject.rendition).color = kDrawing;
            qk::color_state(reference.rendition).color = kDrawing;
            subject.polyline_2di(points);
            reference.polyline(points);
            ASSERT_TRUE(matches_inside_clip(subject, reference));
        }
    }
}

TEST(ClippedRgb32Picture, CrossingSegmentsCarryTheUnclippedColorsAndDepths) {
    // One segment at a time, so that no pixel is drawn twice; its colors
    // and depths are interpolated from the unclipped ends.
    enum Kind { Colorized, Gouraud };
    for (int32_t depth_bits : {0, 16})
        for (Kind kind : {Colorized, Gouraud}) {
            Point_Source source(uint32_t(100 + depth_bits + kind));
            for (int trial = 0; trial < 160; ++trial) {
                const std::vector<QK_DCI_Point> points =
                    crossing_segment(source, source.below(60000), source.below(60000));
                std::vector<QK_RGB32> colors = source.distinct_colors(2);
                // The last point's dot keeps a given alpha, the DCI walk's
                // gouraud pixel is opaque (shown below).
                if (kind == Gouraud) colors[1].a = 255;
                SCOPED_TRACE(testing::Message() << "depth " << depth_bits << ", kind " << kind << ", trial " << trial
                                                << ": (" << points[0].x << ", " << points[0].y << ") to ("
                                                << points[1].x << ", " << points[1].y << ")");
                Clipped_Window subject(picture_setup(1, depth_bits), kClip);
                Line_Window reference(picture_setup(1, depth_bits));
                if (kind == Colorized) {
                    subject.colorized_2di(points, colors, false);
                    reference.colorized(points, colors, false);
                } else {
                    subject.gouraud_2di(points, colors);
                    reference.gouraud(points, colors);
                }
                ASSERT_TRUE(matches_inside_clip(subject, reference));
            }
        }
}

TEST(ClippedRgb32Picture, SegmentsFromBeyondTheGuardBandAreDrawnAlongTheirCutPair) {
    // (-20000, 100) to (200, 120) is cut to (-4000, y) with y = 100 +
    // R(20 x 16000 / 20200) = 116; inside the clip it lights that pair's line.
    Clipped_Window w(picture_setup(1, 0), kClip);
    qk::color_state(w.rendition).color = kDrawing;
    w.polyline_2di({{-20000, 100, 0}, {200, 120, 0}});
    std::vector<std::pair<int32_t, int32_t>> want;
    for (const Lit& p : rule_pixels(-4000, 116, 200, 120))
        if (inside(kClip, {p.column, p.row, 0})) want.push_back({p.column - kOrigin.x, p.row - kOrigin.y});
    want.push_back({200 - kOrigin.x, 120 - kOrigin.y});  // the last point, by the dot
    std::sort(want.begin(), want.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    EXPECT_EQ(w.changed(), want);
    for (const auto& [column, row] : want) EXPECT_EQ(word(w.pixel32(column, row)), word(kDrawing));
}

TEST(ClippedRgb32Picture, APairTheBandCutsToInsideTheClipIsADciPolylineOfTwoPoints) {
    // A clip reaching the band's right side at 28760: (28700, 50) to
    // (29700, 60) is cut at t = 0.06 to (28760, 51), inside, so the DCI
    // routine draws the pair and, as its last point, the cut end; a walked
    // piece would stop before it. The gouraud pair carries the cut color:
    // red 0 + 0.06 x 250 = 15.
    Line_Setup s = picture_setup(1, 0);
    s.origin = {28500, 0};
    s.width = 400;
    s.height = 100;
    const QK_Int_Rectangle clip = {28600, 28760, 10, 90};
    const std::vector<QK_DCI_Point> p = {{28700, 50, 0}, {29700, 60, 0}};
    for (bool gouraud : {false, true}) {
        SCOPED_TRACE(gouraud ? "gouraud" : "colorized");
        Clipped_Window w(s, clip);
        if (gouraud) w.gouraud_2di(p, {rgba(0, 0, 0), rgba(250, 0, 0)});
        else w.colorized_2di(p, {rgba(7, 8, 9)}, true);
        std::vector<std::pair<int32_t, int32_t>> want;
        for (const Lit& l : rule_pixels(28700, 50, 28760, 51)) want.push_back({l.column - 28500, l.row});
        want.push_back({260, 51});
        std::sort(want.begin(), want.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
        EXPECT_EQ(w.changed(), want);
        EXPECT_EQ(w.pixel32(260, 51).r, gouraud ? 15 : 7);
    }
}

// --- entries -------------------------------------------------------------------------------------

enum Record { Flat = 27, Colorized = 32, Gouraud = 37 };

void call_2di(const Clipped_Window& w, Record record, const std::vector<QK_DCI_Point>& p,
              const std::vector<QK_RGB32>& colors, bool single = false) {
    if (record == Flat) w.polyline_2di(p);
    else if (record == Colorized) w.colorized_2di(p, colors, single);
    else w.gouraud_2di(p, colors);
}

const char* standard_of(Record record) {
    return record == Flat ? "QN_Standard_Draw_2DI_Polyline"
                          : record == Colorized ? "QN_Standard_Draw_2DI_Colorized_Polyline"
                                                : "QN_Standard_Draw_2DI_Gouraud_Polyline";
}

const std::vector<QK_DCI_Point> kCrossing = {{90, 100, 5}, {150, 130, 5}, {320, 140, 5}, {200, 60, 5}};
const std::vector<QK_RGB32> kColors = {rgba(200, 10, 10), rgba(10, 200, 10), rgba(10, 10, 200), rgba(90, 90, 90)};

TEST(ClippedRgb32Entries, FewPointsOrNoColorImageDrawNothingAndCallNoOne) {
    for (int32_t depth_bits : {0, 16})
        for (Record record : {Flat, Colorized, Gouraud}) {
            SCOPED_TRACE(testing::Message() << "record " << record << ", depth " << depth_bits);
            Clipped_Window w(picture_setup(1, depth_bits), kClip);
            qk::line_state(w.rendition).line_weight = 3;
            for (int count : {-1, 0, 1}) {
                const std::vector<QK_DCI_Point> few(kCrossing.begin(), kCrossing.begin() + std::max(count, 0));
                if (record == Flat)
                    qk_call_action<Polyline_Action>(w.owner(), record, &w.rendition, count, few.data());
                else if (record == Colorized)
                    qk_call_action<Colorized_Polyline_Action>(w.owner(), record, &w.rendition, count, few.data(),
                                                              kColors.data(), false);
                else
                    qk_call_action<Gouraud_Polyline_Action>(w.owner(), record, &w.rendition, count, few.data(),
                                                            kColors.data());
            }
            w.renderer().Color_Buffer.release();
            call_2di(w, record, kCrossing, kColors);
            EXPECT_TRUE(qk::call_log().empty());
        }
}

TEST(ClippedRgb32Entries, PatternsAndWideLinesGoToTheHostWithTheirArguments) {
    for (int32_t depth_bits : {0, 16})
        for (Record record : {Flat, Colorized, Gouraud})
            for (bool pattern : {true, false}) {
                SCOPED_TRACE(testing::Message() << "record " << record << ", depth " << depth_bits);
                Clipped_Window w(picture_setup(1, depth_bits), kClip);
                if (pattern) qk::line_state(w.rendition).line_pattern = 5;
                else qk::line_state(w.rendition).line_weight = 2;
                call_2di(w, record, kCrossing, kColors, true);
                EXPECT_TRUE(w.changed().empty());
                ASSERT_EQ(qk::call_log().size(), 1u);
                const qk::Logged_Call& c = qk::call_log()[0];
                EXPECT_EQ(c.function, standard_of(record));
                ASSERT_EQ(c.dci_points.size(), kCrossing.size());
                EXPECT_EQ(c.dci_points[2].x, kCrossing[2].x);
                if (record == Colorized) {
                    EXPECT_TRUE(c.single);
                }
                if (record != Flat) {
                    EXPECT_EQ(word(c.colors[0]), word(kColors[0]));
                }
            }
}

TEST(ClippedRgb32Entries, DepthFlagOffDrawsAsTheEntryWithoutDepth) {
    for (Record record : {Flat, Colorized, Gouraud}) {
        SCOPED_TRACE(testing::Message() << "record " << record);
        Clipped_Window with(picture_setup(1, 16), kClip), without(picture_setup(1, 0), kClip);
        qk::clip_state(with.rendition).depth_flag = 0;
        call_2di(with, record, kCrossing, kColors);
        call_2di(without, record, kCrossing, kColors);
        EXPECT_FALSE(without.changed().empty());
        EXPECT_EQ(with.changed(), without.changed());
        for (const auto& [column, row] : with.changed()) {
            EXPECT_EQ(with.value(column, row), without.value(column, row));
            EXPECT_EQ(with.depth(column, row), kFarDepth);
        }
    }
}

TEST(ClippedRgb32Entries, WhollyInsidePolylinesWithDepthGoThroughTheDciRecord) {
    // The colorized and gouraud depth entries call what record 33 or 38
    // holds, with their own arguments; the one-color entry, and the runs of
    // a split polyline, call the DCI routines directly.
    const std::vector<QK_DCI_Point> in = {{110, 60, 9}, {290, 240, 9}, {150, 70, 9}};
    Clipped_Window w(picture_setup(1, 16), kClip);
    w.renderer().action_table[A_DCI_COLORIZED_POLYLINE].function =
        reinterpret_cast<void*>(QN_Standard_Draw_DCI_Colorized_Polyline);
    w.renderer().action_table[A_DCI_GOURAUD_POLYLINE].function =
        reinterpret_cast<void*>(QN_Standard_Draw_DCI_Gouraud_Polyline);
    w.colorized_2di(in, kColors, true);
    w.gouraud_2di(in, kColors);
    ASSERT_EQ(qk::call_log().size(), 2u);
    EXPECT_EQ(qk::call_log()[0].function, "QN_Standard_Draw_DCI_Colorized_Polyline");
    EXPECT_TRUE(qk::call_log()[0].single);
    EXPECT_EQ(qk::call_log()[1].function, "QN_Standard_Draw_DCI_Gouraud_Polyline");
    EXPECT_EQ(qk::call_log()[1].count, 3);
    EXPECT_EQ(qk::call_log()[1].dci_points[1].y, 240);
    EXPECT_TRUE(w.changed().empty());

    qk::clear_call_log();
    std::vector<QK_DCI_Point> split = in;
    split.push_back({350, 100, 9});
    w.colorized_2di(split, kColors, false);
    w.gouraud_2di(split, kColors);
    w.polyline_2di(in);
    EXPECT_TRUE(qk::call_log().empty());
    EXPECT_FALSE(w.changed().empty());
}

TEST(ClippedRgb32Polyline, TheLastPointIsDrawnFirstInTheColorOfItsSegment) {
    // (150, 100) -> (350, 100) -> (200, 100): the last point lies on the
    // first segment. Its dot comes first, in the color of segment 1; then
    // segment 0's piece paints over it; segment 1's piece stops before it.
    const std::vector<QK_DCI_Point> p = {{150, 100, 0}, {350, 100, 0}, {200, 100, 0}};
    const std::vector<QK_RGB32> c = {rgba(255, 0, 0), rgba(0, 0, 255)};
    for (bool single : {false, true}) {
        Clipped_Window w(picture_setup(1, 0), kClip);
        w.colorized_2di(p, c, single);
        EXPECT_EQ(w.at_device(200, 100), word(c[0]));
        EXPECT_EQ(w.at_device(201, 100), word(single ? c[0] : c[1]));
        EXPECT_EQ(w.at_device(300, 100), word(single ? c[0] : c[1]));
        EXPECT_EQ(w.at_device(301, 100), w.untouched());
    }
    // With the last point inside after an inside point, the run draws it.
    Clipped_Window w(picture_setup(1, 0), kClip);
    w.colorized_2di({{350, 100, 0}, {150, 100, 0}, {200, 100, 0}}, c, false);
    EXPECT_EQ(w.at_device(200, 100), word(c[1]));
    EXPECT_EQ(w.at_device(199, 100), word(c[1]));
    // A gouraud polyline's last point is the dot's too: the word of its own
    // color, alpha included, where the pieces are opaque.
    Clipped_Window g(picture_setup(1, 0), kClip);
    g.gouraud_2di({{90, 100, 0}, {150, 100, 0}}, {rgba(0, 0, 0, 9), rgba(120, 60, 30, 0x40)});
    EXPECT_EQ(g.at_device(150, 100), word(rgba(120, 60, 30, 0x40)));
    EXPECT_EQ(g.pixel32(149 - kOrigin.x, 100 - kOrigin.y).a, 255);
    // And an outside last point is not drawn at all.
    Clipped_Window out(picture_setup(1, 0), kClip);
    out.colorized_2di({{150, 200, 0}, {150, 280, 0}}, c, false);
    EXPECT_EQ(out.changed().size(), 51u);  // rows 200 to 250
}

TEST(ClippedRgb32Polyline, WalkedPiecesStoreTheWordWithItsAlphaAndDoNotMerge) {
    // Merge control merges the runs and the one-color pieces; the colorized
    // pieces store their word, alpha 0 included.
    const QK_RGB32 under = rgba(0xF0, 0x0F, 0xFF, 0x12), clear = rgba(0x11, 0x22, 0x33, 0);
    Line_Setup s = picture_setup(1, 0);
    s.force_merge = true;
    Clipped_Window w(s, kClip);
    for (int32_t x = 0; x < s.width; ++x) w.pixel32(x, 120 - kOrigin.y) = under;
    w.colorized_2di({{90, 120, 0}, {140, 120, 0}}, {clear}, true);
    EXPECT_EQ(w.at_device(100, 120), word(clear));
    EXPECT_EQ(w.at_device(139, 120), word(clear));
    // The last point is the dot's, which merges: AND, then opaque.
    EXPECT_EQ(w.at_device(140, 120), (word(under) & word(clear)) | 0xFF000000u);
    qk::color_state(w.rendition).color = clear;
    w.polyline_2di({{90, 120, 0}, {140, 120, 0}});
    EXPECT_EQ(w.at_device(100, 120), word(clear));  // merged: pixel equal to the color stays
    w.polyline_2di({{150, 120, 0}, {90, 120, 0}});
    EXPECT_EQ(w.at_device(145, 120), (word(under) & word(clear)) | 0xFF000000u);
}

// --- pieces: interpolation and depth rules -----------------------------------------------------------

TEST(ClippedRgb32Pieces, GouraudPiecesStartWithTheStepsTheyPassedOver) {
    struct Case {
        const char* name;
        QK_Int_Rectangle clip;
        QK_DCI_Point a, b;
        uint8_t red_b;
        std::vector<std::pair<int32_t, uint8_t>> reds;  // (x, red) on the row
        int32_t beyond;                                 // first x not drawn
    };
    const Case cases[] = {
        // 40 pixels from 0 to 200: 5 a pixel, 10 passed over before x = 100.
        {"left edge at 100", kClip, {90, 120, 0}, {130, 120, 0}, 200, {{100, 50}, {101, 55}, {129, 195}}, 131},
        // 4 pixels from 0 to 255: a step of 255 << 14, 64 and 128 after 0.
        {"right edge at 99", {50, 99, 50, 250}, {97, 120, 0}, {101, 120, 0}, 255, {{97, 0}, {98, 64}, {99, 128}}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clipped_Window w(picture_setup(1, 0), c.clip);
        w.gouraud_2di({c.a, c.b}, {rgba(0, 0, 0), rgba(c.red_b, 0, 0)});
        for (const auto& [x, red] : c.reds) EXPECT_EQ(w.pixel32(x - kOrigin.x, 120 - kOrigin.y).r, red) << x;
        EXPECT_EQ(w.at_device(c.beyond, 120), w.untouched());
    }
    // Nearly equal end colors are still interpolated by a piece.
    Clipped_Window w(picture_setup(1, 0), kClip);
    w.gouraud_2di({{90, 120, 0}, {190, 120, 0}}, {rgba(0, 0, 0), rgba(3, 0, 0)});
    EXPECT_EQ(w.pixel32(100 - kOrigin.x, 120 - kOrigin.y).r, 0);
    // 60 steps of (3 << 16) / 100 = 1966 from 0x8000: red 2.
    EXPECT_EQ(w.pixel32(150 - kOrigin.x, 120 - kOrigin.y).r, 2);
    EXPECT_EQ(w.pixel32(150 - kOrigin.x, 120 - kOrigin.y).a, 255);
}

TEST(ClippedRgb32Pieces, ASteepPieceStartsAtTheDepthOfTheRowsItPassedOver) {
    // (110, 20, 0) to (130, 120, 1000): 100 rows, depth step (1000 << 15) /
    // 100 = 327680; the piece starts on row 50 after 30 rows, depth
    // (0x4000 + 30 x 327680) >> 15 = 300, at x = 110 + (0x8000 + 30 x 13107) >> 16 = 116.
    for (Record record : {Flat, Colorized, Gouraud}) {
        SCOPED_TRACE(testing::Message() << "record " << record);
        Clipped_Window w(picture_setup(1, 16), kClip);
        call_2di(w, record, {{110, 20, 0}, {130, 120, 1000}}, kColors);
        EXPECT_EQ(w.depth_at_device(116, 50), 300);
        EXPECT_EQ(w.depth_at_device(116, 49), kFarDepth);
        EXPECT_EQ(w.depth_at_device(116, 51), 310);
    }
}

TEST(ClippedRgb32Pieces, ColorizedAndOneColorPiecesFollowTheDepthOptionsGouraudPiecesDoNot) {
    // A piece at depth 500 over a stored 500, and over 499: who draws, and
    // whether depth is written. The start is inside and the end outside, so
    // neither a dot nor a run takes part.
    struct Case {
        int32_t mode;
        bool write;
        uint16_t stored;
        bool colorized_draws, colorized_writes_depth;
    };
    const Case cases[] = {
        {2, true, 500, true, true},   {1, true, 500, false, false}, {5, true, 499, true, true},
        {5, true, 500, false, false}, {2, false, 500, true, false},
    };
    const std::vector<QK_DCI_Point> p = {{150, 120, 500}, {350, 120, 500}};
    for (const Case& c : cases)
        for (Record record : {Flat, Colorized, Gouraud}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", write " << c.write << ", stored " << c.stored
                                            << ", record " << record);
            Clipped_Window w(picture_setup(1, 16), kClip);
            w.w.window.call_zbuffer_test(c.mode);
            w.w.window.call_zbuffer_write(c.write ? 1 : 0);
            for (int32_t x = 0; x < w.setup.width; ++x) w.depth(x, 120 - kOrigin.y) = c.stored;
            call_2di(w, record, p, kColors, true);
            const bool gouraud = record == Gouraud;
            const bool draws = gouraud ? 500 <= c.stored : c.colorized_draws;
            const bool writes = gouraud ? draws : c.colorized_writes_depth;
            for (int32_t x : {150, 220, 300}) {
                EXPECT_EQ(w.at_device(x, 120) != w.untouched(), draws) << x;
                EXPECT_EQ(w.depth_at_device(x, 120), writes ? 500 : c.stored) << x;
            }
        }
}

TEST(ClippedRgb32Pieces, APixelThatFailsTheTestStillStepsDepthAndColor) {
    Clipped_Window w(picture_setup(1, 16), kClip);
    w.depth(120 - kOrigin.x, 120 - kOrigin.y) = 0;
    Clipped_Window clear(picture_setup(1, 16), kClip);
    for (const Clipped_Window* win : {&w, &clear})
        win->gouraud_2di({{90, 120, 0}, {190, 120, 10000}}, {rgba(0, 0, 0), rgba(200, 100, 50)});
    EXPECT_EQ(w.at_device(120, 120), w.untouched());
    for (int32_t x : {119, 121, 150})
        EXPECT_EQ(w.at_device(x, 120), clear.at_device(x, 120)) << x;
    EXPECT_EQ(w.depth_at_device(121, 120), clear.depth_at_device(121, 120));
}

}  // namespace
