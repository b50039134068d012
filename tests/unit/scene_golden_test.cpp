// The expected images of the golden scenes, checked against pictures worked
// out by hand from the scenes' commands and the drawing rules: strips cover
// the rows from their lowest vertex up to, not including, their highest, and
// each span from its left edge up to, not including, its right one.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "facade.h"
#include "scene/parser.h"
#include "scene/png_codec.h"
#include "scene/png_io.h"
#include "scene/replayer.h"

extern "C" QK_Renderer_Data* QN_Renderer(const QK_Renderer_Data* const* creation);

namespace {

using Rgb = std::array<int, 3>;

std::string golden(const std::string& name) { return std::string(QDV_SCENES_DIR) + "/" + name; }

// A picture in device coordinates (y grows upward) of a window of the given
// size; a pixel may allow two colors where the hand rules leave the choice
// open (the shared diagonal of a strip's two triangles).
class Picture {
public:
    Picture(int width, int height, Rgb background)
        : width_(width), height_(height), colors_(std::size_t(width * height), {background, background}) {}

    // Columns x0..x1 and device rows y0..y1, inclusive.
    void fill(int x0, int x1, int y0, int y1, Rgb color) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) at(x, y) = {color, color};
    }
    void set(int x, int y, Rgb color) { at(x, y) = {color, color}; }
    void allow(int x, int y, Rgb first, Rgb second) { at(x, y) = {first, second}; }

    void expect_matches(const scene::Rgba_Image& image) const {
        ASSERT_EQ(image.width, width_);
        ASSERT_EQ(image.height, height_);
        int wrong = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const uint8_t* p = &image.rgba[std::size_t((height_ - 1 - y) * width_ + x) * 4];
                const Rgb got = {p[0], p[1], p[2]};
                const auto& want = colors_[std::size_t(y * width_ + x)];
                if (got != want[0] && got != want[1] && ++wrong <= 10)
                    ADD_FAILURE() << "device (" << x << ", " << y << "): " << got[0] << "," << got[1] << "," << got[2]
                                  << " where " << want[0][0] << "," << want[0][1] << "," << want[0][2] << " was worked out";
            }
        EXPECT_EQ(wrong, 0);
    }

private:
    std::array<Rgb, 2>& at(int x, int y) { return colors_[std::size_t(y * width_ + x)]; }
    int width_, height_;
    std::vector<std::array<Rgb, 2>> colors_;
};

scene::Rgba_Image load(const std::string& name) {
    scene::Rgba_Image image;
    std::string error;
    EXPECT_TRUE(scene::read_png_rgba(golden(name), &image, &error)) << error;
    // Every build reads the file alike: the built-in codec sees the same.
    std::vector<uint8_t> bytes;
    scene::Rgba_Image again;
    EXPECT_TRUE(scene::png_codec::read_file(golden(name), &bytes, 1 << 24, &error)) << error;
    EXPECT_TRUE(scene::png_codec::decode_rgba(bytes, &again, &error)) << error;
    EXPECT_EQ(again.rgba, image.rgba);
    return image;
}

TEST(SceneGolden, OpaqueStripsInTheDirectColorBuffer) {
    Picture p(40, 24, {10, 20, 30});
    // Flat: points (2,2) (2,10) (12,2) (12,10).
    p.fill(2, 11, 2, 9, {230, 200, 60});
    // Colorized: triangle (16,2) (16,10) (26,2) red, (16,10) (26,2) (26,10)
    // blue; along the shared diagonal either may own a pixel.
    for (int y = 2; y <= 9; ++y)
        for (int x = 16; x <= 25; ++x) {
            // The diagonal runs from (26,2) to (16,10): x = 26 - 10 (y - 2) / 8.
            const double diagonal = 26.0 - 10.0 * (y - 2) / 8.0;
            if (x + 1 <= diagonal - 1) p.set(x, y, {220, 40, 40});
            else if (x >= diagonal + 1) p.set(x, y, {40, 90, 220});
            else p.allow(x, y, {220, 40, 40}, {40, 90, 220});
        }
    // Gouraud: every row runs from black at column 30 to 200,0,80 at column
    // 38 in 8 equal steps, and the span stops before column 38.
    for (int y = 2; y <= 9; ++y)
        for (int x = 30; x <= 37; ++x) p.set(x, y, {25 * (x - 30), 0, 10 * (x - 30)});
    // DC: the points round to (2,15) (2,21) (10,15) (10,21).
    p.fill(2, 9, 15, 20, {90, 200, 120});
    // Single color: (14,14) to (38,22).
    p.fill(14, 37, 14, 21, {250, 250, 250});
    p.expect_matches(load("strips-rgb32.expected.png"));
}

TEST(SceneGolden, TheNearerStripWinsAndTheDepthImageHoldsEachStripsDepth) {
    Picture p(32, 16, {0, 0, 0});
    std::vector<int> depth(32 * 16, 65535);
    auto strip = [&](int x0, int x1, int y0, int y1, int z, Rgb color) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (z <= depth[std::size_t(y * 32 + x)]) {
                    depth[std::size_t(y * 32 + x)] = z;
                    p.set(x, y, color);
                }
    };
    strip(2, 21, 2, 11, 1000, {200, 40, 40});
    strip(12, 29, 4, 9, 500, {40, 200, 40});
    strip(6, 25, 6, 13, 2000, {40, 40, 200});
    p.expect_matches(load("depth-rgb32.expected.png"));

    scene::Gray16_Image image;
    std::string error;
    ASSERT_TRUE(scene::read_png_gray16(golden("depth-rgb32.expected-depth.png"), &image, &error)) << error;
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(image.values[std::size_t((15 - y) * 32 + x)], depth[std::size_t(y * 32 + x)])
                << "device (" << x << ", " << y << ")";
    // Spot checks in the file's own order, top row first.
    EXPECT_EQ(image.values[std::size_t(12 * 32 + 3)], 1000);   // (3, 3): the first strip alone
    EXPECT_EQ(image.values[std::size_t(9 * 32 + 15)], 500);    // (15, 6): the second over the first
    EXPECT_EQ(image.values[std::size_t(3 * 32 + 8)], 2000);    // (8, 12): the third alone
    EXPECT_EQ(image.values[std::size_t(15 * 32 + 0)], 65535);  // (0, 0): as cleared
}

TEST(SceneGolden, PaletteIndicesAreShownThroughThePalette) {
    const Rgb entry1 = {250, 250, 250}, entry2 = {20, 130, 230}, entry3 = {240, 170, 20};
    Picture p(24, 16, entry2);
    // The index image: 1 3 1 on row 12, 3 1 3 on row 11.
    p.set(2, 12, entry1);
    p.set(3, 12, entry3);
    p.set(4, 12, entry1);
    p.set(2, 11, entry3);
    p.set(3, 11, entry1);
    p.set(4, 11, entry3);
    p.set(10, 12, entry3);
    p.set(12, 12, entry3);
    // Red 255 on the 6-level cube (scale floor(5 x 256 / 255) = 5): the cube
    // coordinate 255 x 5 x 256 = 326400 is level 4 with fraction 64256, so
    // index 16 + 4 x 36 = 160 (red 204) is drawn where the threshold is
    // below 65535 - 64256 = 1279, that is only where the host's matrix holds
    // its smallest value (0 x 1024 + 512), at row & 7 = 0 and column & 7 =
    // 0; everywhere else index 196 (red 255).
    p.set(8, 8, {204, 0, 0});
    p.set(9, 8, {255, 0, 0});
    p.set(16, 0, {204, 0, 0});
    p.set(17, 1, {255, 0, 0});
    p.expect_matches(load("palette-dots.expected.png"));
}

TEST(SceneGolden, TheMaskKeepsTheRingAndTheBlendMixesHalfAndHalf) {
    Picture p(32, 24, {0, 0, 0});
    // Pixels whose centers lie inside the outer square (2..22) and outside
    // the hole (8..16), within the strip's columns and rows 0 to 22.
    for (int y = 0; y <= 22; ++y)
        for (int x = 0; x <= 22; ++x) {
            const bool outer = x >= 2 && x <= 21 && y >= 2 && y <= 21;
            const bool hole = x >= 8 && x <= 15 && y >= 8 && y <= 15;
            if (outer && !hole) p.set(x, y, {0, 200, 100});
        }
    // Red at alpha 128 over columns 12 to 29, rows 4 to 19:
    // (255 x 128 + c x 127) / 255, truncated, per channel.
    for (int y = 4; y <= 19; ++y)
        for (int x = 12; x <= 29; ++x) {
            const bool ring = x >= 2 && x <= 21 && y >= 2 && y <= 21 && !(x >= 8 && x <= 15 && y >= 8 && y <= 15);
            p.set(x, y, ring ? Rgb{128, 99, 49} : Rgb{128, 0, 0});
        }
    p.expect_matches(load("mask-and-blend.expected.png"));
}

// Three textured strips in the 8-bit buffer, each crossing the clip
// rectangle (4..35, 3..20), with u = x and v = y at every vertex (u = x - 24
// on the last): every drawn pixel shows the texel under it, and where the
// strips overlap the nearer one's. A checkerboard of cell c, first color at
// the top left of the texture, puts its first color at (x, y) exactly when
// (x / c) and (y / c) differ in parity (v counts texture rows from the
// bottom, and 8 / c is even). Drawn where the texel is inside the texture.
TEST(SceneGolden, TexturedStripsInThe8BitBufferShowTheTexelUnderEachPixel) {
    const Rgb gray = {51, 51, 51}, red = {255, 0, 0}, blue = {0, 0, 255}, green = {0, 255, 0}, black = {0, 0, 0};
    Picture p(40, 24, gray);
    std::vector<int> depth(40 * 24, 65535);
    auto first_color = [](int x, int y, int cell) { return ((x / cell) & 1) != ((y / cell) & 1); };
    auto strip = [&](int x0, int x1, int y0, int y1, int z, auto color_at) {
        for (int y = std::max(y0, 3); y <= std::min(y1, 20); ++y)
            for (int x = std::max(x0, 4); x <= std::min(x1, 35); ++x) {
                int& d = depth[std::size_t(y * 40 + x)];
                if (z > d) continue;
                const auto color = color_at(x, y);
                if (!color) continue;
                d = z;
                p.set(x, y, *color);
            }
    };
    // The 2DI strip: columns 0 to 19, rows 4 to 13, red and blue in cells of 4.
    strip(0, 19, 4, 13, 300, [&](int x, int y) { return std::optional<Rgb>(first_color(x, y, 4) ? red : blue); });
    // The 2D strip: columns 12 to 27, rows 9 up (the window ends at 23),
    // green and black in cells of 2, nearer.
    strip(12, 27, 9, 23, 100, [&](int x, int y) { return std::optional<Rgb>(first_color(x, y, 2) ? green : black); });
    // The double-precision strip: columns 24 to 37, rows 1 to 11, blue and
    // red; u = x - 24 lies on the texture for columns 24 to 31 only.
    strip(24, 37, 1, 11, 200, [&](int x, int y) {
        return x - 24 < 8 ? std::optional<Rgb>(first_color(x, y, 4) ? blue : red) : std::nullopt;
    });
    p.expect_matches(load("textured-mapped8.expected.png"));

    scene::Gray16_Image image;
    std::string error;
    ASSERT_TRUE(scene::read_png_gray16(golden("textured-mapped8.expected-depth.png"), &image, &error)) << error;
    ASSERT_EQ(image.width, 40);
    ASSERT_EQ(image.height, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(image.values[std::size_t((23 - y) * 40 + x)], depth[std::size_t(y * 40 + x)])
                << "device (" << x << ", " << y << ")";

    // Records 20, 22 and 24 (under tiling) are the driver's: the scene calls
    // no standard action.
    qk::clear_call_log();
    scene::Replayer replayer{&QN_Renderer};
    replayer.run(scene::load_scene(golden("textured-mapped8.scene")));
    for (const qk::Logged_Call& c : qk::call_log()) ADD_FAILURE() << "record " << c.record << ": " << c.function;
}

TEST(SceneGolden, AWindowAwayFromTheOriginShowsEachPrimitiveWhereItWasDrawn) {
    // The window's corner is device (100, 50): window column x - 100, row
    // y - 50.
    Picture p(32, 16, {10, 20, 30});
    // Flat: device (102,52) to (108,56).
    p.fill(2, 7, 2, 5, {230, 200, 60});
    // Device (90,40) to (104,54), clipped to the window at (100, 50).
    p.fill(0, 3, 0, 3, {40, 160, 90});
    // Device (112,52) to (120,56): the pattern counts from window column 0,
    // so even columns take the background.
    for (int x = 12; x <= 19; ++x) p.fill(x, x, 2, 5, x % 2 == 0 ? Rgb{40, 90, 220} : Rgb{220, 40, 40});
    // Device (131, 65).
    p.set(31, 15, {255, 255, 255});
    p.expect_matches(load("origin-rgb32.expected.png"));
}

}  // namespace
