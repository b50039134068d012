// DCI polylines through the complex-clip mask: what a set mask bit keeps,
// and where the masked walks differ from the unmasked ones (the last
// point's depth and colors, the dither's column phase).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "core/mask_cache.h"
#include "lines/dci/dci_polylines.h"
#include "line_fixture.h"

using namespace line_test;

namespace {

constexpr uint8_t kCyan = 16 + 5 * 6 + 5, kYellow = 16 + 5 * 36 + 5 * 6, kGreen = 16 + 5 * 6;

Line_Setup masked_setup(int32_t color_system, int32_t depth_bits, int32_t width = 64) {
    Line_Setup s;
    s.color_system = color_system;
    s.depth_bits = depth_bits;
    s.width = width;
    s.height = 24;
    s.use_mask = true;
    s.origin = {6, -2};
    return s;
}

// The window minus the given buffer rectangles [x0, x1) x [y0, y1), which
// the mask then covers.
void mask_out(Line_Window& lw, const std::vector<std::array<int32_t, 4>>& holes) {
    const float ox = float(lw.setup.origin.x), oy = float(lw.setup.origin.y);
    auto rect = [&](float x0, float y0, float x1, float y1) {
        return std::vector<QK_Point>{{ox + x0, oy + y0, 0}, {ox + x1, oy + y0, 0}, {ox + x1, oy + y1, 0},
                                     {ox + x0, oy + y1, 0}};
    };
    std::vector<std::vector<QK_Point>> contours = {
        rect(-1, -1, float(lw.setup.width + 1), float(lw.setup.height + 1))};
    for (const auto& h : holes) contours.push_back(rect(float(h[0]), float(h[1]), float(h[2]), float(h[3])));
    qk::clip_state(lw.rendition).complex_clip = qk::make_contour_set(contours);
}

void draw(const Line_Window& lw, int record, const std::vector<QK_DCI_Point>& points,
          const std::vector<QK_RGB32>& colors) {
    if (record == A_DCI_POLYLINE) lw.polyline(points);
    else if (record == A_DCI_COLORIZED_POLYLINE) lw.colorized(points, colors, false);
    else lw.gouraud(points, colors);
}

// Stores (straight sequences of 16 or shorter, loops beyond) and merges
// skip the one masked column of a run and write its neighbours, in both
// directions; drawing mode 20 merges as the forced flag does.
TEST(LineMasked, AMaskedPixelInsideARunKeepsItsContent) {
    struct Mode {
        const char* name;
        bool force_flag;
        int32_t drawing_mode;
    };
    const Mode modes[] = {{"store", false, 0}, {"forced merge", true, 0}, {"drawing mode 20", false, QK_DRAWING_MODE_MERGE}};
    for (int32_t color_system : {1, 0})
        for (const Mode& mode : modes)
            for (int32_t length : {1, 15, 16, 17, 40})
                for (int32_t direction : {1, -1}) {
                    SCOPED_TRACE(testing::Message() << (color_system == 1 ? "32-bit " : "8-bit ") << mode.name
                                                    << ", length " << length << ", direction " << direction);
                    Line_Setup s = masked_setup(color_system, 0);
                    s.force_merge = mode.force_flag;
                    Line_Window lw(s);
                    qk::mode_state(lw.rendition).drawing_mode = mode.drawing_mode;
                    const QK_RGB32 c = rgba(0x3C, 0xFF, 0x81, 0x40);
                    qk::color_state(lw.rendition).color = c;
                    qk::color_state(lw.rendition).color_index = kCyan;
                    const int32_t x0 = direction > 0 ? 10 : 53, row = 5;
                    const int32_t hole = x0 + direction * (length / 2);
                    mask_out(lw, {{hole, 0, hole + 1, lw.setup.height}});
                    const uint32_t before = lw.rgb32() ? word(rgba(0xF0, 0x0F, 0xFF, 0x12)) : kYellow;
                    for (int32_t x = 0; x < lw.setup.width; ++x) lw.set_value(x, row, before);
                    const bool merge = mode.force_flag || mode.drawing_mode == QK_DRAWING_MODE_MERGE;
                    const uint32_t after = lw.rgb32() ? (merge ? word(rgba(0x30, 0x0F, 0x81, 0xFF)) : word(c))
                                                      : (merge ? kGreen : kCyan);
                    lw.polyline({lw.at(x0, row), lw.at(x0 + direction * length, row)});
                    for (int32_t k = 0; k <= length; ++k) {  // the run and the last point
                        const int32_t x = x0 + direction * k;
                        EXPECT_EQ(lw.value(x, row), x == hole ? before : after) << "column " << x;
                    }
                    EXPECT_EQ(lw.value(x0 - direction, row), before);
                    EXPECT_EQ(lw.value(x0 + direction * (length + 1), row), before);
                }
    EXPECT_TRUE(qk::image_guards_intact());
}

// Every masked path skips a masked joint (neither segment writes it) and a
// masked last point. The 8-bit colorized polyline without depth is the one
// DCI polyline that does not consult the mask.
TEST(LineMasked, AMaskedJointAndAMaskedLastPointAreNotWritten) {
    struct Path {
        int32_t color_system, depth_bits;
        int record;
        bool consults_mask;
    };
    const Path paths[] = {
        {1, 0, A_DCI_POLYLINE, true},           {1, 0, A_DCI_COLORIZED_POLYLINE, true},
        {1, 0, A_DCI_GOURAUD_POLYLINE, true},   {1, 16, A_DCI_POLYLINE, true},
        {1, 16, A_DCI_COLORIZED_POLYLINE, true}, {1, 16, A_DCI_GOURAUD_POLYLINE, true},
        {0, 0, A_DCI_POLYLINE, true},           {0, 0, A_DCI_COLORIZED_POLYLINE, false},
        {0, 0, A_DCI_GOURAUD_POLYLINE, true},   {0, 16, A_DCI_POLYLINE, true},
        {0, 16, A_DCI_COLORIZED_POLYLINE, true}, {0, 16, A_DCI_GOURAUD_POLYLINE, true},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(testing::Message() << "color system " << p.color_system << " depth " << p.depth_bits
                                        << " record " << p.record);
        Line_Window lw(masked_setup(p.color_system, p.depth_bits));
        mask_out(lw, {{8, 8, 9, 9}, {20, 3, 21, 4}});
        const std::vector<QK_RGB32> colors = {rgba(200, 0, 0), rgba(0, 200, 0), rgba(0, 0, 200), rgba(90, 90, 0)};
        // (2, 8) -> the masked joint (8, 8) -> (8, 14); then to the masked
        // last point (20, 3).
        draw(lw, p.record, {lw.at(2, 8, 10), lw.at(8, 8, 10), lw.at(8, 14, 10), lw.at(20, 3, 10)}, colors);
        EXPECT_EQ(lw.value(8, 8) != lw.untouched(), !p.consults_mask);
        EXPECT_EQ(lw.value(20, 3) != lw.untouched(), !p.consults_mask);
        EXPECT_NE(lw.value(7, 8), lw.untouched());
        EXPECT_NE(lw.value(8, 9), lw.untouched());
        if (p.depth_bits) {
            EXPECT_EQ(lw.depth(8, 8), p.consults_mask ? kFarDepth : 10);
            EXPECT_EQ(lw.depth(7, 8), 10);
        }
    }
}

// The colorized and one-color walks with depth test the last point at the
// running depth as the last segment left it: stepped after every pixel of a
// horizontal or x-major segment, before every pixel but the first of the
// others. The gouraud walks carry everything to the segment's end. The depth
// options are not read by any of them.
TEST(LineMasked, TheLastPointTakesTheDepthTheWalkCarriesOn) {
    struct Case {
        const char* name;
        std::vector<QK_DCI_Point> points;  // buffer columns and rows, with z
        uint16_t flat_depth, gouraud_depth;
    };
    const Case cases[] = {
        {"horizontal", {{0, 0, 0}, {4, 0, 400}}, 400, 400},
        {"vertical", {{0, 0, 0}, {0, 4, 400}}, 300, 400},
        {"diagonal", {{6, 0, 0}, {3, 3, 300}}, 200, 300},
        {"y-major", {{0, 0, 0}, {2, 10, 1000}}, 900, 1000},
        {"x-major", {{0, 0, 1000}, {20, 7, 9000}}, 9000, 9000},
        {"a last segment of two equal points", {{0, 0, 5}, {3, 0, 77}, {3, 0, 9999}}, 77, 77},
    };
    for (int32_t color_system : {1, 0})
        for (int record : {A_DCI_POLYLINE, A_DCI_COLORIZED_POLYLINE, A_DCI_GOURAUD_POLYLINE})
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << (color_system == 1 ? "32-bit " : "8-bit ") << "record " << record
                                                << ": " << c.name);
                Line_Window lw(masked_setup(color_system, 16));
                mask_out(lw, {{60, 20, 61, 21}});
                ASSERT_TRUE(lw.w.window.call_zbuffer_test(5));
                ASSERT_TRUE(lw.w.window.call_zbuffer_write(0));
                std::vector<QK_DCI_Point> points;
                for (const QK_DCI_Point& p : c.points) points.push_back(lw.at(p.x + 10, p.y + 5, p.z));
                draw(lw, record, points, {rgba(9, 9, 9), rgba(99, 99, 99), rgba(199, 199, 199)});
                const QK_DCI_Point& last = c.points.back();
                EXPECT_EQ(lw.depth(last.x + 10, last.y + 5), record == A_DCI_GOURAUD_POLYLINE ? c.gouraud_depth : c.flat_depth);
                EXPECT_EQ(lw.depth(c.points[0].x + 10, c.points[0].y + 5), c.points[0].z);
            }
}

// The masked gouraud walks show at the last point the last segment's
// channels interpolated all the way: its end color, or its start color
// after a segment of no length. No segment is drawn flat.
TEST(LineMasked, GouraudLastPointAndNearFlatSegments) {
    for (int32_t depth_bits : {0, 16}) {
        SCOPED_TRACE(testing::Message() << "depth " << depth_bits);
        Line_Window lw(masked_setup(1, depth_bits));
        mask_out(lw, {{60, 20, 61, 21}});
        lw.gouraud({lw.at(0, 0), lw.at(4, 0)}, {rgba(0, 0, 0, 3), rgba(200, 0, 0, 3)});
        const uint8_t reds[] = {0, 50, 100, 150, 200};
        for (int32_t x = 0; x <= 4; ++x) EXPECT_EQ(word(lw.pixel32(x, 0)), word(rgba(reds[x], 0, 0))) << x;
        // Colors within 3 of each other are still interpolated, opaque.
        lw.gouraud({lw.at(0, 2), lw.at(4, 2)}, {rgba(10, 10, 10, 9), rgba(13, 13, 13, 9)});
        EXPECT_EQ(word(lw.pixel32(0, 2)), word(rgba(10, 10, 10)));
        EXPECT_EQ(word(lw.pixel32(3, 2)), word(rgba(12, 12, 12)));
        EXPECT_EQ(word(lw.pixel32(4, 2)), word(rgba(13, 13, 13)));
        // A, A: the last point shows the first A's color.
        lw.gouraud({lw.at(0, 4), lw.at(7, 4), lw.at(7, 4)}, {rgba(1, 2, 3), rgba(40, 50, 60), rgba(250, 250, 250)});
        EXPECT_EQ(word(lw.pixel32(7, 4)), word(rgba(40, 50, 60)));
    }
    Line_Window lw(masked_setup(0, 0));
    mask_out(lw, {{60, 20, 61, 21}});
    const QK_Color_Cube& cube = lw.renderer().color_cube;
    const QK_RGB32 a = rgba(40, 50, 60), b = rgba(250, 250, 250);
    lw.gouraud({lw.at(0, 4), lw.at(7, 4), lw.at(7, 4)}, {rgba(1, 2, 3), a, b});
    EXPECT_EQ(lw.pixel8(7, 4), gouraud_index(cube, a, b, 0, 0, threshold(4, 7)));
}

// The masked 8-bit walks take the dither's column from the walk: the
// pixel's own column where a segment lights one pixel per row, the column
// the next run begins at for an x-major run, the first pixel's for the
// final run and the whole of a horizontal segment. (These are the
// reference model's phases, which the path tests compare the driver with.)
TEST(LineMasked, TheModelsColumnPhasesAreTheWalks) {
    auto phases = [](int32_t dx, int32_t dy) {
        std::vector<int32_t> out;
        for (const Lit& p : rule_pixels(8, 8, 8 + dx, 8 + dy)) out.push_back(p.phase & 7);
        return out;
    };
    EXPECT_EQ(phases(6, 3), (std::vector<int32_t>{1, 3, 3, 5, 5, 5}));
    EXPECT_EQ(phases(-6, 3), (std::vector<int32_t>{7, 5, 5, 3, 3, 3}));
    EXPECT_EQ(phases(-3, 3), (std::vector<int32_t>{0, 7, 6}));
    EXPECT_EQ(phases(5, 0), (std::vector<int32_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(phases(2, 7), (std::vector<int32_t>{0, 0, 1, 1, 1, 1, 2}));
}

// A walk given a cursor places it itself (its contents are never read) and
// leaves it at the last point; a caller's Row_Step is used as given.
TEST(LineMasked, WalksPlaceTheCursorTheyAreGiven) {
    Line_Window lw(masked_setup(1, 16));
    mask_out(lw, {{60, 20, 61, 21}});
    ASSERT_TRUE(mask_applies(&lw.renderer(), &lw.rendition));
    const Row_Step step = row_step_of(&lw.renderer(), 4);
    Masked_Depth_Cursor cursor;
    std::memset(&cursor, 0xA5, sizeof cursor);
    const QK_RGB32 color = rgba(1, 2, 3, 4);
    const std::vector<QK_DCI_Point> points = {lw.at(2, 3, 5), lw.at(9, 6, 5)};
    walk_dci_polyline_masked_rgb32_z(lw.owner(), 2, points.data(), &cursor, &color, &step);
    EXPECT_EQ(cursor.pixel, reinterpret_cast<uint8_t*>(&lw.pixel32(9, 6)));
    EXPECT_EQ(cursor.depth, &lw.depth(9, 6));
    EXPECT_EQ(word(lw.pixel32(9, 6)), word(color));
    EXPECT_EQ(lw.changed().size(), 8u);
}

}  // namespace
