// 2DI polylines through the complex-clip mask: the masked drivers light the
// pixels of the unmasked ones and leave every pixel whose mask bit is set;
// with depth the last point's dot ignores the mask. The 8-bit colorized and
// gouraud polylines, and the 8-bit one-color one with depth, walk their
// pieces without it.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "clipped_fixture.h"

using namespace clipped_test;

namespace {

Line_Setup masked_setup(int32_t color_system, int32_t depth_bits, bool use_mask) {
    Line_Setup s = picture_setup(color_system, depth_bits);
    s.use_mask = use_mask;
    return s;
}

// The window minus the given buffer rectangles [x0, x1) x [y0, y1), which
// the mask then covers; without holes every bit is clear.
void mask_out(Clipped_Window& w, const std::vector<std::array<int32_t, 4>>& holes) {
    const float ox = float(w.setup.origin.x), oy = float(w.setup.origin.y);
    auto rect = [&](float x0, float y0, float x1, float y1) {
        return std::vector<QK_Point>{{ox + x0, oy + y0, 0}, {ox + x1, oy + y0, 0}, {ox + x1, oy + y1, 0},
                                     {ox + x0, oy + y1, 0}};
    };
    std::vector<std::vector<QK_Point>> contours = {rect(-1, -1, float(w.setup.width + 1), float(w.setup.height + 1))};
    for (const auto& h : holes) contours.push_back(rect(float(h[0]), float(h[1]), float(h[2]), float(h[3])));
    qk::clip_state(w.rendition).complex_clip = qk::make_contour_set(contours);
}

// Stripes of masked columns, among them columns on both sides of mask-byte
// boundaries, and a few masked rows.
std::vector<std::array<int32_t, 4>> stripes() {
    std::vector<std::array<int32_t, 4>> holes;
    for (int32_t c = 101; c < 330; c += 13) holes.push_back({c, 0, c + 1 + (c % 3), 320});
    for (int32_t c : {135, 136, 199, 200}) holes.push_back({c, 0, c + 1, 320});
    for (int32_t r = 60; r < 260; r += 29) holes.push_back({0, r, 400, r + 2});
    return holes;
}

struct Config {
    const char* name;
    int32_t color_system, depth_bits, record;
};
const Config kMaskedConfigs[] = {
    {"32-bit one color", 1, 0, 27},        {"32-bit colorized", 1, 0, 32},        {"32-bit gouraud", 1, 0, 37},
    {"32-bit one color, depth", 1, 16, 27}, {"32-bit colorized, depth", 1, 16, 32}, {"32-bit gouraud, depth", 1, 16, 37},
    {"8-bit one color", 0, 0, 27},
};

void draw(const Clipped_Window& w, int record, const std::vector<QK_DCI_Point>& p, const std::vector<QK_RGB32>& c) {
    if (record == 27) w.polyline_2di(p);
    else if (record == 32) w.colorized_2di(p, c, false);
    else w.gouraud_2di(p, c);
}

TEST(ClippedMasked, AMaskWithEveryBitClearGivesTheUnmaskedPicture) {
    for (const Config& config : kMaskedConfigs) {
        Point_Source source(uint32_t(config.record + config.depth_bits + config.color_system));
        for (int trial = 0; trial < 60; ++trial) {
            // Several points for the one-color polylines without depth (their
            // masked runs light what the unmasked ones do), one crossing
            // segment otherwise.
            const bool several = config.record == 27 && config.depth_bits == 0;
            const std::vector<QK_DCI_Point> p =
                several ? source.polyline(2 + source.below(8)) : crossing_segment(source, source.below(9000), source.below(9000));
            std::vector<QK_RGB32> c = source.distinct_colors(int(p.size()));
            SCOPED_TRACE(testing::Message() << config.name << ", trial " << trial);
            Clipped_Window masked(masked_setup(config.color_system, config.depth_bits, true), kClip);
            Clipped_Window plain(masked_setup(config.color_system, config.depth_bits, false), kClip);
            mask_out(masked, {});
            draw(masked, config.record, p, c);
            draw(plain, config.record, p, c);
            ASSERT_TRUE(matches_inside_clip(masked, plain));
        }
    }
}

TEST(ClippedMasked, PixelsUnderSetMaskBitsAreLeftAndTheRestIsTheUnmaskedPicture) {
    // Interpolated colors and depths step on over masked pixels. With depth,
    // the last point's dot draws whatever the mask says.
    for (const Config& config : kMaskedConfigs) {
        Point_Source source(uint32_t(7 * config.record + config.depth_bits + config.color_system));
        for (int trial = 0; trial < 60; ++trial) {
            const std::vector<QK_DCI_Point> p = crossing_segment(source, source.below(9000), source.below(9000));
            const std::vector<QK_RGB32> c = source.distinct_colors(2);
            SCOPED_TRACE(testing::Message() << config.name << ", trial " << trial);
            Clipped_Window masked(masked_setup(config.color_system, config.depth_bits, true), kClip);
            Clipped_Window plain(masked_setup(config.color_system, config.depth_bits, false), kClip);
            mask_out(masked, stripes());
            draw(masked, config.record, p, c);
            draw(plain, config.record, p, c);
            int skipped = 0;
            for (int32_t row = 0; row < masked.setup.height; ++row)
                for (int32_t column = 0; column < masked.setup.width; ++column) {
                    const bool dot = config.depth_bits > 0 && column == p[1].x - kOrigin.x && row == p[1].y - kOrigin.y;
                    const bool kept = masked.masked(column, row) && !dot;
                    skipped += kept && plain.value(column, row) != plain.untouched();
                    ASSERT_EQ(masked.value(column, row), kept ? masked.untouched() : plain.value(column, row))
                        << column << ", " << row;
                    if (config.depth_bits > 0) {
                        ASSERT_EQ(masked.depth(column, row), kept ? kFarDepth : plain.depth(column, row));
                    }
                }
            if (trial == 0) {
                EXPECT_GT(skipped, 0);
            }
        }
    }
}

TEST(ClippedMasked, AMaskSetOverTheClipLeavesEverythingButTheDepthDot) {
    const std::vector<QK_DCI_Point> p = {{60, 100, 40}, {200, 150, 40}};  // the last point inside
    const std::vector<QK_RGB32> c = {rgba(10, 20, 30), rgba(200, 100, 50)};
    for (const Config& config : kMaskedConfigs) {
        SCOPED_TRACE(config.name);
        Clipped_Window w(masked_setup(config.color_system, config.depth_bits, true), kClip);
        mask_out(w, {{0, 0, 400, 320}});
        draw(w, config.record, p, c);
        const auto changed = w.changed();
        if (config.depth_bits == 0) {
            EXPECT_TRUE(changed.empty());
            continue;
        }
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed[0], std::make_pair(200 - kOrigin.x, 150 - kOrigin.y));
        EXPECT_EQ(w.depth_at_device(200, 150), 40);
    }
}

TEST(ClippedMasked, EightBitPiecesOtherThanOneColorWithoutDepthIgnoreTheMask) {
    struct Case {
        int32_t depth_bits, record;
    };
    const Case cases[] = {{0, 32}, {0, 37}, {16, 27}, {16, 32}, {16, 37}};
    const std::vector<QK_DCI_Point> p = {{200, 150, 40}, {350, 160, 40}};  // a piece, no run, no dot
    const std::vector<QK_RGB32> c = {rgba(10, 20, 30), rgba(200, 100, 50)};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "record " << k.record << ", depth " << k.depth_bits);
        Clipped_Window masked(masked_setup(0, k.depth_bits, true), kClip);
        Clipped_Window plain(masked_setup(0, k.depth_bits, false), kClip);
        mask_out(masked, {{0, 0, 400, 320}});
        draw(masked, k.record, p, c);
        draw(plain, k.record, p, c);
        EXPECT_EQ(masked.changed().size(), 101u);
        EXPECT_TRUE(matches_inside_clip(masked, plain));
    }
}

}  // namespace
