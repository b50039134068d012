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

// The triangle (20,0) (20,12) (4,16) cut at the clip's bottom row, 2: its
// long edge leaves column 20 one column a row to the left (column 20 - y),
// its short edges stand at column 20 up to row 12 and then leave it four
// columns a row (column 20 - 4 (y - 12)); each row runs from the left edge's
// column up to, not including, the right one's. Red at alpha 128 over the
// window color: (255 x 128) / 255 = 128 and (64 x 127) / 255 = 31.
TEST(SceneGolden, ABlendedStripCrossingTheClipFollowsBothEdgesOnEveryRow) {
    Picture p(32, 24, {0, 0, 64});
    for (int y = 2; y <= 15; ++y) {
        const int right = y < 12 ? 20 : 20 - 4 * (y - 12);
        for (int x = 20 - y; x < right; ++x) p.set(x, y, {128, 0, 31});
    }
    p.expect_matches(load("blended-crossing-rgb32.expected.png"));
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

// --- the gallery: one scene per family ---------------------------------------------------

// A pixel of a displayed image, by device coordinates (y grows upward).
Rgb pixel(const scene::Rgba_Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[std::size_t((image.height - 1 - y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

bool in_box(int x, int y, int x0, int x1, int y0, int y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

// Every pixel outside the inclusive rectangle holds `background`.
void expect_nothing_outside(const scene::Rgba_Image& image, int x0, int x1, int y0, int y1, Rgb background) {
    int wrong = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!in_box(x, y, x0, x1, y0, y1) && pixel(image, x, y) != background && ++wrong <= 5)
                ADD_FAILURE() << "device (" << x << ", " << y << ") drawn outside the clip rectangle";
    EXPECT_EQ(wrong, 0);
}

constexpr Rgb kBlack = {0, 0, 0};

// Runs `check` on the family's scene of each pixel format (FAMILY-rgb32 and
// FAMILY-mapped8), after checking the image's size.
template <class Check>
void for_both_formats(const std::string& family, int width, int height, Check check) {
    for (const bool rgb32 : {true, false}) {
        const std::string name = family + (rgb32 ? "-rgb32" : "-mapped8") + ".expected.png";
        SCOPED_TRACE(name);
        const scene::Rgba_Image image = load(name);
        ASSERT_EQ(image.width, width);
        ASSERT_EQ(image.height, height);
        check(image, rgb32);
    }
}

// How many pixels of the inclusive rectangle hold `color`.
int count(const scene::Rgba_Image& image, int x0, int x1, int y0, int y1, Rgb color) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += pixel(image, x, y) == color;
    return n;
}

TEST(SceneGolden, EightBitStripsDitherTheirPatternsAndMerge) {
    const scene::Rgba_Image image = load("strips-mapped8.expected.png");
    ASSERT_EQ(image.width, 48);
    ASSERT_EQ(image.height, 24);
    // Gray 128 on the 6-level cube: level 2 (102) with fraction one half, so
    // the lower level is drawn where the threshold lies below 65535 - 32768:
    // 32 of the 64 entries of the 8 x 8 matrix. Any 8 x 8 block of pixels
    // meets each entry once.
    EXPECT_EQ(count(image, 1, 8, 1, 8, {102, 102, 102}), 32);
    EXPECT_EQ(count(image, 1, 8, 1, 8, {153, 153, 153}), 32);
    // Red 255 is a cube level: no dither at the gouraud strip's left edge.
    EXPECT_EQ(pixel(image, 13, 1), (Rgb{255, 0, 0}));
    // Pattern 7: the foreground and the filled background only, both seen.
    const int foreground = count(image, 25, 34, 1, 10, {255, 255, 0});
    const int background = count(image, 25, 34, 1, 10, {0, 0, 255});
    EXPECT_GT(foreground, 0);
    EXPECT_GT(background, 0);
    EXPECT_EQ(foreground + background, 100);
    // The user pattern, row y & 3 and column x & 3 from the origin: a 0 is
    // drawn, a 1 left alone (no fill-background).
    const char* rows[4] = {"1100", "0110", "0011", "1001"};
    for (int y = 1; y <= 10; ++y)
        for (int x = 37; x <= 46; ++x)
            EXPECT_EQ(pixel(image, x, y), (rows[y & 3][x & 3] == '0' ? Rgb{0, 255, 0} : kBlack))
                << "device (" << x << ", " << y << ")";
    // Merge: yellow (columns 1 to 24, rows 13 to 22) over the black merge
    // background, magenta (13 to 36, 15 to 20) over both; yellow AND
    // magenta is red.
    for (int y = 12; y <= 23; ++y)
        for (int x = 0; x <= 47; ++x) {
            const bool yellow = in_box(x, y, 1, 24, 13, 22), magenta = in_box(x, y, 13, 36, 15, 20);
            const Rgb want = yellow && magenta ? Rgb{255, 0, 0}
                             : yellow          ? Rgb{255, 255, 0}
                             : magenta         ? Rgb{255, 0, 255}
                                               : kBlack;
            EXPECT_EQ(pixel(image, x, y), want) << "device (" << x << ", " << y << ")";
        }
}

TEST(SceneGolden, StripsCrossingTheClipStayInsideItInBothFormats) {
    for_both_formats("clipped-strips", 48, 32, [](const scene::Rgba_Image& image, bool rgb32) {
        const Rgb window = pixel(image, 0, 0);
        if (rgb32) {
            EXPECT_EQ(window, (Rgb{20, 20, 20}));
        }
        expect_nothing_outside(image, 4, 43, 4, 27, window);
        // The flat strip from (-10,-6) to (16,14), cut at the clip's corner:
        // columns 4 to 15, rows 4 to 13, where the colorized strip (from row
        // 8 and column 10 on) does not cover it.
        const Rgb flat = pixel(image, 4, 4);
        if (rgb32) {
            EXPECT_EQ(flat, (Rgb{240, 200, 40}));
        }
        for (int y = 4; y <= 13; ++y)
            for (int x = 4; x <= 15; ++x)
                if (y <= 7 || x <= 9) {
                    EXPECT_EQ(pixel(image, x, y), flat) << "device (" << x << ", " << y << ")";
                }
        EXPECT_EQ(pixel(image, 16, 5), window);
        // Depth 100 wins over 500 where the colorized strip lies over the flat one.
        if (rgb32) {
            EXPECT_EQ(pixel(image, 11, 9), (Rgb{40, 200, 40}));
        }
        EXPECT_NE(pixel(image, 11, 9), flat);
        // The second colorized triangle reaches the clip's last column, 43.
        EXPECT_NE(pixel(image, 43, 15), window);
        if (rgb32) {
            EXPECT_EQ(pixel(image, 43, 15), (Rgb{200, 40, 200}));
        }
        // The gouraud strip starts red at its left edge and stops at the
        // clip's top and right edges.
        EXPECT_EQ(pixel(image, 30, 18), (Rgb{255, 0, 0}));
        EXPECT_NE(pixel(image, 43, 27), window);
        EXPECT_EQ(pixel(image, 29, 20), window);
    });
}

TEST(SceneGolden, PolylinesClipHideBehindDepthAndFollowTheMaskInBothFormats) {
    for_both_formats("polylines", 48, 32, [](const scene::Rgba_Image& image, bool rgb32) {
        const Rgb white = {255, 255, 255}, red = {255, 0, 0}, green = {0, 255, 0};
        expect_nothing_outside(image, 2, 45, 2, 29, kBlack);
        // The flat DCI polyline (2,2) (20,2) (20,12), its last point included.
        for (int x = 2; x <= 20; ++x) EXPECT_EQ(pixel(image, x, 2), white) << x;
        for (int y = 2; y <= 12; ++y) EXPECT_EQ(pixel(image, 20, y), white) << y;
        // The colorized one: red along row 14, green up column 44, in front
        // of the strip (depth 500 over 1000).
        for (int x = 2; x <= 43; ++x) EXPECT_EQ(pixel(image, x, 14), red) << x;
        for (int y = 15; y <= 28; ++y)
            if (y != 25) {  // the gouraud 2DI line drawn later crosses row 25
                EXPECT_EQ(pixel(image, 44, y), green) << y;
            }
        // The flat 2DI line from (20,-4) to (36,40) at depth 2000 shows below
        // the strip and is hidden behind it (column 30 and 31 near its top).
        EXPECT_EQ(pixel(image, 29, 22), white);
        const Rgb strip = pixel(image, 40, 20);
        if (rgb32) {
            EXPECT_EQ(strip, (Rgb{60, 60, 60}));
        }
        EXPECT_EQ(pixel(image, 30, 25), strip);
        EXPECT_EQ(pixel(image, 31, 27), strip);
        // Through the ring (4..16 without 8..12, by pixel centres): the
        // horizontal line at row 22 and the vertical one at column 10.
        for (int x = 2; x <= 27; ++x) {
            if (x == 4 || x == 5) continue;  // where the 2DI line above meets row 22
            const bool drawn = (x >= 4 && x <= 7) || (x >= 12 && x <= 15);
            EXPECT_EQ(pixel(image, x, 22), drawn ? white : kBlack) << x;
        }
        for (int y = 16; y <= 28; ++y) {
            const bool drawn = (y >= 17 && y <= 19) || (y >= 24 && y <= 27);
            EXPECT_EQ(pixel(image, 10, y), drawn ? white : kBlack) << y;
        }
    });
}

// Even-odd inside test of one closed contour (a crossing count to the right).
bool inside(const std::vector<std::array<double, 2>>& polygon, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const auto& a = polygon[i];
        const auto& b = polygon[(i + 1) % n];
        if ((a[1] > y) != (b[1] > y) && x < a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1])) in = !in;
    }
    return in;
}

TEST(SceneGolden, PolygonsFillByTheEvenOddRule) {
    struct Shape {
        const char* name;
        std::vector<std::array<double, 2>> points;
        Rgb color;
    };
    const Shape shapes[] = {
        {"convex pentagon", {{2, 2}, {14, 2}, {16, 10}, {8, 16}, {0, 10}}, {250, 200, 40}},
        {"bow tie", {{20, 2}, {34, 14}, {34, 2}, {20, 14}}, {40, 200, 250}},
        {"five-point star", {{50, 30}, {58, 6}, {38, 21}, {62, 21}, {42, 6}}, {250, 80, 200}},
        {"concave L", {{2, 18}, {14, 18}, {14, 22}, {6, 22}, {6, 30}, {2, 30}}, {120, 250, 120}},
    };
    // A pixel whose whole square lies inside a shape has its color, one
    // wholly outside every shape the window's; one that an edge crosses
    // may have either.
    Picture p(64, 32, kBlack);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            for (const Shape& s : shapes) {
                int corners = 0;
                for (const double dy : {0.01, 0.99})
                    for (const double dx : {0.01, 0.99}) corners += inside(s.points, x + dx, y + dy);
                if (corners == 4) p.set(x, y, s.color);
                else if (corners > 0) p.allow(x, y, s.color, kBlack);
            }
    p.expect_matches(load("polygons.expected.png"));
    // And where the old ear clipping went wrong: both lobes, an empty centre.
    const scene::Rgba_Image image = load("polygons.expected.png");
    EXPECT_EQ(pixel(image, 22, 8), (Rgb{40, 200, 250}));
    EXPECT_EQ(pixel(image, 32, 8), (Rgb{40, 200, 250}));
    EXPECT_EQ(pixel(image, 27, 12), kBlack);
    EXPECT_EQ(pixel(image, 50, 15), kBlack);
}

TEST(SceneGolden, ImagesAndDepthRowsLandWhereTheyAreWrittenAndReadBackChangesNothing) {
    const scene::Rgba_Image image = load("images-and-read-back.expected.png");
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 16);
    // The four pixels, top row first.
    EXPECT_EQ(pixel(image, 1, 14), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(image, 2, 14), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel(image, 1, 13), (Rgb{0, 0, 255}));
    EXPECT_EQ(pixel(image, 2, 13), (Rgb{255, 255, 255}));
    // The checkerboard from (4,14) to (11,7), first color at the top left.
    for (int y = 7; y <= 14; ++y)
        for (int x = 4; x <= 11; ++x)
            EXPECT_EQ(pixel(image, x, y), (((x - 4) / 2 + (14 - y) / 2) % 2 == 0 ? Rgb{250, 250, 250} : Rgb{40, 40, 160}))
                << "device (" << x << ", " << y << ")";
    // The strip (columns 13 to 18, rows 11 to 14) at depth 1150 loses to the
    // depth rows 1000 and 1100 and wins over 1200 and 1300.
    const Rgb orange = {240, 160, 40};
    for (int y = 11; y <= 14; ++y)
        for (int x = 13; x <= 18; ++x) {
            const bool hidden = y >= 13 && (x == 14 || x == 15);
            EXPECT_EQ(pixel(image, x, y), hidden ? kBlack : orange) << "device (" << x << ", " << y << ")";
        }
    for (int y = 2; y <= 5; ++y)
        for (int x = 22; x <= 29; ++x) EXPECT_EQ(pixel(image, x, y), (Rgb{90, 200, 120}));

    scene::Gray16_Image depth;
    std::string error;
    ASSERT_TRUE(scene::read_png_gray16(golden("images-and-read-back.expected-depth.png"), &depth, &error)) << error;
    auto z = [&](int x, int y) { return int(depth.values[std::size_t((15 - y) * 32 + x)]); };
    EXPECT_EQ(z(1, 14), 100);
    EXPECT_EQ(z(11, 7), 200);
    EXPECT_EQ(z(14, 13), 1000);
    EXPECT_EQ(z(15, 14), 1100);
    EXPECT_EQ(z(16, 14), 1150);
    EXPECT_EQ(z(17, 13), 1150);
    EXPECT_EQ(z(13, 11), 1150);
    EXPECT_EQ(z(25, 3), 50);
    EXPECT_EQ(z(0, 0), 65535);
}

TEST(SceneGolden, DoublePrecisionRecordsRoundAndClipUnderTiling) {
    const scene::Rgba_Image image = load("tiling-double.expected.png");
    ASSERT_EQ(image.width, 40);
    ASSERT_EQ(image.height, 24);
    expect_nothing_outside(image, 2, 37, 2, 21, kBlack);
    // 3.4 rounds to 3, 9.5 to 10 and 12.6 to 13: columns 3 to 12, rows 3 to 9.
    for (int y = 2; y <= 10; ++y)
        for (int x = 2; x <= 13; ++x)
            EXPECT_EQ(pixel(image, x, y), (in_box(x, y, 3, 12, 3, 9) ? Rgb{230, 200, 60} : kBlack))
                << "device (" << x << ", " << y << ")";
    // The gouraud strip from x = -3e9: red at row 12, blue toward row 20,
    // each row one color from the clip's left edge to column 29.
    EXPECT_EQ(pixel(image, 2, 12), (Rgb{255, 0, 0}));
    for (int y = 12; y <= 19; ++y) {
        EXPECT_EQ(pixel(image, 2, y), pixel(image, 29, y)) << y;
        EXPECT_EQ(pixel(image, 30, y), kBlack) << y;
        EXPECT_EQ(pixel(image, 2, y)[1], 0) << y;
    }
    EXPECT_GT(pixel(image, 2, 19)[2], pixel(image, 2, 13)[2]);
    // The vertical polyline at column 16, cut at rows 2 and 21.
    for (int y = 2; y <= 21; ++y) EXPECT_EQ(pixel(image, 16, y), (Rgb{255, 255, 255})) << y;
    EXPECT_EQ(pixel(image, 21, 3), (Rgb{40, 200, 40}));
}

TEST(SceneGolden, TexturedStripsShowTheirCheckerboardInBothFormats) {
    const Rgb white = {255, 255, 255}, gray = {50, 50, 50};
    {
        const scene::Rgba_Image image = load("textured-rgb32.expected.png");
        ASSERT_EQ(image.width, 64);
        ASSERT_EQ(image.height, 24);
        // Each strip shows 2 x 2 cells: the cell centres alternate.
        for (const int left : {2, 48}) {
            SCOPED_TRACE(left);
            const int bottom = left == 2 ? 2 : 10;
            const Rgb a = pixel(image, left + 4, bottom + 4), b = pixel(image, left + 12, bottom + 4);
            EXPECT_TRUE((a == white && b == gray) || (a == gray && b == white));
            if (left == 2) {
                EXPECT_EQ(pixel(image, left + 12, bottom + 12), a);
            }
            EXPECT_EQ(pixel(image, left + 4, bottom + 12 > 21 ? 21 : bottom + 12), b);
        }
        // Modulated by red on the left, blue on the right: never green.
        for (int y = 2; y <= 17; ++y)
            for (int x = 22; x <= 37; ++x) EXPECT_EQ(pixel(image, x, y)[1], 0) << "device (" << x << ", " << y << ")";
        // The 2DI strip is cut by the clip rectangle.
        expect_nothing_outside(image, 2, 61, 2, 21, kBlack);
        EXPECT_NE(pixel(image, 61, 21), kBlack);
    }
    {
        const scene::Rgba_Image image = load("textured-dci-mapped8.expected.png");
        // Replace ignores vertex colors: 40 columns on (a multiple of the
        // dither's 8), the first strip again, pixel for pixel.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x <= 19; ++x)
                EXPECT_EQ(pixel(image, x + 40, y), pixel(image, x, y)) << "device (" << x << ", " << y << ")";
        EXPECT_NE(pixel(image, 6, 6), pixel(image, 14, 6));
        for (int y = 2; y <= 17; ++y)
            for (int x = 22; x <= 37; ++x) EXPECT_EQ(pixel(image, x, y)[1], 0) << "device (" << x << ", " << y << ")";
    }
}

TEST(SceneGolden, ColorSystemThreeLeavesGouraudToTheHostAndHasTheSecondImageRecord) {
    const scene::Rgba_Image image = load("color-system-3.expected.png");
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 16);
    const Rgb entry1 = {250, 250, 250}, entry2 = {20, 130, 230};
    Picture p(32, 16, kBlack);
    p.fill(1, 8, 1, 6, {255, 0, 0});
    p.fill(21, 28, 1, 6, {0, 255, 0});
    // Nothing at columns 11 to 18: the gouraud strip went to the host.
    // The second index image, rows 13 to 10 from the top: 1 2 1 2, 2 1 2 1, ...
    for (int y = 10; y <= 13; ++y)
        for (int x = 2; x <= 5; ++x) p.set(x, y, (x + y) % 2 == 1 ? entry1 : entry2);
    p.fill(10, 13, 10, 13, entry2);
    p.expect_matches(image);
}

}  // namespace
