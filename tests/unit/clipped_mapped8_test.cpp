// 2DI polylines of the 8-bit buffer. The one-color ones give, inside the
// clip, the DCI picture of the unclipped points. The colorized and gouraud
// pieces light the unclipped line's pixels too, but dither channel by
// channel with the threshold of the pixel's device row and byte address,
// while their last point is the dot's four-candidate dither at its buffer
// row; depths follow the unclipped line.
#include <gtest/gtest.h>

#include <vector>

#include "clipped_fixture.h"

using namespace clipped_test;

namespace {

constexpr uint8_t kIndex = 16 + 2 * 36 + 3 * 6 + 4;

TEST(ClippedMapped8Picture, OneColorPolylinesMatchTheUnclippedLineInsideTheClip) {
    // Stored, and merged (a pixel merges the same way whichever walk reaches
    // it; the segments drawn here light each pixel once).
    for (int32_t depth_bits : {0, 16})
        for (bool merge : {false, true}) {
            if (merge && depth_bits) continue;  // the depth paths never merge
            Point_Source source(uint32_t(31 + depth_bits + merge));
            for (int trial = 0; trial < 100; ++trial) {
                const std::vector<QK_DCI_Point> points =
                    merge ? crossing_segment(source) : source.polyline(trial % 10 == 9 ? 70 : 2 + source.below(7), 321);
                SCOPED_TRACE(testing::Message() << "depth " << depth_bits << ", merge " << merge << ", trial " << trial);
                Clipped_Window subject(picture_setup(0, depth_bits), kClip);
                Line_Window reference(picture_setup(0, depth_bits));
                for (Line_Window* w : {static_cast<Line_Window*>(&subject), &reference}) {
                    qk::color_state(w->rendition).color_index = kIndex;
                    if (merge) qk::mode_state(w->rendition).drawing_mode = QK_DRAWING_MODE_MERGE;
                    // Something to merge with: a band of the cube's colors.
                    for (int32_t row = 0; row < w->setup.height; ++row)
                        for (int32_t column = 0; column < w->setup.width; ++column)
                            if (merge && (column / 5 + row / 7) % 3 != 0) w->pixel8(column, row) = uint8_t(16 + (column + row) % 216);
                }
                subject.polyline_2di(points);
                reference.polyline(points);
                if (!merge) {
                    ASSERT_TRUE(matches_inside_clip(subject, reference));
                    continue;
                }
                for (int32_t row = 0; row < subject.setup.height; ++row)
                    for (int32_t column = 0; column < subject.setup.width; ++column)
                        if (subject.in_clip(column, row)) {
                            ASSERT_EQ(subject.pixel8(column, row), reference.pixel8(column, row)) << column << ", " << row;
                        }
            }
        }
}

// The expected picture of one segment [a, b] (one end outside the clip):
// each pixel of the line inside the clip but the end, dithered channel by
// channel at its device row and byte address; the end, when inside, the
// dot's four-candidate dither of its color at its buffer row.
struct Segment_Model {
    QK_RGB32 from, to;  // colorized: both the segment's color
    QK_RGB32 dot_color;
};

testing::AssertionResult matches_model(const Clipped_Window& w, const QK_DCI_Point& a, const QK_DCI_Point& b,
                                       const Segment_Model& m) {
    const QK_Color_Cube& cube = w.renderer().color_cube;
    const std::vector<Lit> lit = rule_pixels(a.x, a.y, b.x, b.y);
    const int32_t n = int32_t(lit.size());
    std::vector<uint32_t> want(std::size_t(w.setup.width) * std::size_t(w.setup.height), w.untouched());
    auto slot = [&](int32_t x, int32_t y) -> uint32_t& {
        return want[std::size_t(y - w.setup.origin.y) * std::size_t(w.setup.width) + std::size_t(x - w.setup.origin.x)];
    };
    for (const Lit& p : lit) {
        if (!inside(kClip, {p.column, p.row, 0})) continue;
        const uint8_t* pixel = &w.pixel8(p.column - w.setup.origin.x, p.row - w.setup.origin.y);
        slot(p.column, p.row) = gouraud_index(cube, m.from, m.to, n, p.k, threshold(p.row, address_phase(pixel)));
    }
    if (inside(kClip, b)) {
        const int32_t row = b.y - w.setup.origin.y;
        const uint8_t* pixel = &w.pixel8(b.x - w.setup.origin.x, row);
        slot(b.x, b.y) = candidate_index(cube, m.dot_color, threshold(row, address_phase(pixel)));
    }
    for (int32_t row = 0; row < w.setup.height; ++row)
        for (int32_t column = 0; column < w.setup.width; ++column) {
            const uint32_t expected = want[std::size_t(row) * std::size_t(w.setup.width) + std::size_t(column)];
            if (w.value(column, row) != expected)
                return testing::AssertionFailure() << "index at device (" << column + w.setup.origin.x << ", "
                                                   << row + w.setup.origin.y << ") is " << w.value(column, row)
                                                   << ", expected " << expected;
        }
    return testing::AssertionSuccess();
}

TEST(ClippedMapped8Picture, PiecesDitherChannelByChannelAtTheirDeviceRow) {
    // With and without depth; a cube base that makes the index wrap past 255
    // for bright colors.
    enum Kind { Colorized, Gouraud };
    for (int32_t depth_bits : {0, 16})
        for (Kind kind : {Colorized, Gouraud}) {
            Point_Source source(uint32_t(200 + depth_bits + kind));
            for (int trial = 0; trial < 150; ++trial) {
                const std::vector<QK_DCI_Point> p = crossing_segment(source, source.below(60000), source.below(60000));
                const std::vector<QK_RGB32> colors = source.distinct_colors(2);
                SCOPED_TRACE(testing::Message() << "depth " << depth_bits << ", kind " << kind << ", trial " << trial
                                                << ": (" << p[0].x << ", " << p[0].y << ") to (" << p[1].x << ", "
                                                << p[1].y << ")");
                Clipped_Window w(picture_setup(0, depth_bits), kClip);
                w.renderer().color_cube.base = 150;
                if (kind == Colorized) {
                    w.colorized_2di(p, colors, false);
                    ASSERT_TRUE(matches_model(w, p[0], p[1], {colors[0], colors[0], colors[0]}));
                } else {
                    w.gouraud_2di(p, colors);
                    ASSERT_TRUE(matches_model(w, p[0], p[1], {colors[0], colors[1], colors[1]}));
                }
                if (depth_bits == 0) continue;
                // Depths are those of the unclipped line.
                Line_Window reference(picture_setup(0, depth_bits));
                reference.gouraud(p, colors);
                for (int32_t row = 0; row < w.setup.height; ++row)
                    for (int32_t column = 0; column < w.setup.width; ++column)
                        ASSERT_EQ(w.depth(column, row), w.in_clip(column, row) ? reference.depth(column, row) : kFarDepth)
                            << column << ", " << row;
            }
        }
}

TEST(ClippedMapped8Picture, RunsKeepTheFourCandidateDither) {
    // A polyline whose first segment lies inside: that run is the DCI
    // routine's, the crossing segment after it a piece.
    Clipped_Window w(picture_setup(0, 0), kClip);
    Line_Window reference(picture_setup(0, 0));
    const std::vector<QK_DCI_Point> p = {{120, 100, 0}, {200, 140, 0}, {380, 160, 0}};
    const std::vector<QK_RGB32> c = {rgba(90, 140, 200), rgba(30, 220, 60)};
    w.colorized_2di(p, c, false);
    reference.colorized({p[0], p[1]}, {c[0]}, true);
    for (const Lit& l : rule_pixels(120, 100, 200, 140))
        EXPECT_EQ(w.at_device(l.column, l.row), reference.value(l.column - kOrigin.x, l.row - kOrigin.y));
    Clipped_Window piece(picture_setup(0, 0), kClip);
    piece.colorized_2di({p[1], p[2]}, {c[1]}, true);
    for (const Lit& l : rule_pixels(200, 140, 380, 160))
        if (l.column <= kClip.xmax) {
            EXPECT_EQ(w.at_device(l.column, l.row), piece.at_device(l.column, l.row));
        }
}

TEST(ClippedMapped8Entries, TestsInTheirOrder) {
    const std::vector<QK_DCI_Point> p = {{90, 100, 5}, {150, 130, 5}, {320, 140, 5}};
    const std::vector<QK_RGB32> c = {rgba(200, 10, 10), rgba(10, 200, 10), rgba(10, 10, 200)};
    for (int32_t depth_bits : {0, 16})
        for (int record : {27, 32, 37}) {
            SCOPED_TRACE(testing::Message() << "record " << record << ", depth " << depth_bits);
            auto call = [&](const Clipped_Window& w, int count) {
                if (record == 27) qk_call_action<Polyline_Action>(w.owner(), record, &w.rendition, count, p.data());
                else if (record == 32)
                    qk_call_action<Colorized_Polyline_Action>(w.owner(), record, &w.rendition, count, p.data(),
                                                              c.data(), false);
                else
                    qk_call_action<Gouraud_Polyline_Action>(w.owner(), record, &w.rendition, count, p.data(),
                                                            c.data());
            };
            // Too few points, then no color image, even with a wide line.
            Clipped_Window w(picture_setup(0, depth_bits), kClip);
            qk::line_state(w.rendition).line_weight = 2;
            call(w, 1);
            EXPECT_TRUE(w.changed().empty());
            w.renderer().Color_Buffer.release();
            call(w, 3);
            EXPECT_TRUE(qk::call_log().empty());
            // A wide line goes to the host.
            Clipped_Window wide(picture_setup(0, depth_bits), kClip);
            qk::line_state(wide.rendition).line_weight = 2;
            call(wide, 3);
            ASSERT_EQ(qk::call_log().size(), 1u);
            EXPECT_EQ(qk::call_log()[0].count, 3);
            EXPECT_TRUE(wide.changed().empty());
            // Without depth for the primitive, the picture of the entry
            // without depth.
            if (depth_bits == 0) continue;
            Clipped_Window off(picture_setup(0, 16), kClip), plain(picture_setup(0, 0), kClip);
            qk::clip_state(off.rendition).depth_flag = 0;
            call(off, 3);
            call(plain, 3);
            EXPECT_FALSE(plain.changed().empty());
            EXPECT_EQ(off.changed(), plain.changed());
            for (const auto& [column, row] : off.changed()) {
                EXPECT_EQ(off.value(column, row), plain.value(column, row));
                EXPECT_EQ(off.depth(column, row), kFarDepth);
            }
        }
}

TEST(ClippedMapped8Pieces, OneColorPiecesFollowTheDepthOptionsTheOthersDoNot) {
    // A piece at depth 500 over a stored 500: under "ZBuffer Test" 1 only
    // the colorized and gouraud pieces draw; with "ZBuffer Write" off the
    // one-color piece leaves the depths.
    const std::vector<QK_DCI_Point> p = {{150, 120, 500}, {350, 120, 500}};
    const std::vector<QK_RGB32> c = {rgba(10, 20, 30), rgba(200, 100, 0)};
    for (int record : {27, 32, 37})
        for (int32_t mode : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "record " << record << ", mode " << mode);
            Clipped_Window w(picture_setup(0, 16), kClip);
            w.w.window.call_zbuffer_test(mode);
            w.w.window.call_zbuffer_write(0);
            for (int32_t x = 0; x < w.setup.width; ++x) w.depth(x, 120 - kOrigin.y) = 500;
            if (record == 27) w.polyline_2di(p);
            else if (record == 32) w.colorized_2di(p, c, true);
            else w.gouraud_2di(p, c);
            const bool draws = record != 27 || mode != 1;
            EXPECT_EQ(w.at_device(200, 120) != w.untouched(), draws);
            EXPECT_EQ(w.depth_at_device(200, 120), 500);
        }
    // Write off on a nearer piece: the one-color piece keeps the stored 900,
    // the others store their 500.
    for (int record : {27, 32, 37}) {
        Clipped_Window w(picture_setup(0, 16), kClip);
        w.w.window.call_zbuffer_write(0);
        for (int32_t x = 0; x < w.setup.width; ++x) w.depth(x, 120 - kOrigin.y) = 900;
        if (record == 27) w.polyline_2di(p);
        else if (record == 32) w.colorized_2di(p, c, true);
        else w.gouraud_2di(p, c);
        EXPECT_NE(w.at_device(200, 120), w.untouched()) << record;
        EXPECT_EQ(w.depth_at_device(200, 120), record == 27 ? 900 : 500) << record;
    }
}

}  // namespace
