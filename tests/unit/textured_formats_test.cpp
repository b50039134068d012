// What textured strips do the same in both pixel formats: how they address
// their texels, test depth, leave a pattern's set bits and round DC points.
// Each format says what a texel drawn at a pixel becomes (the 32-bit buffer
// stores it, the 8-bit one dithers it into the cube at the pixel's
// threshold) and what it numbers its images with.
#include <gtest/gtest.h>

#include <string>
#include <algorithm>
#include <utility>
#include <vector>

#include "strip_fixture.h"
#include "texture_fixture.h"

namespace {

using namespace texture_test;
using test_picture::kFarDepth;
using test_picture::Picture;

struct Rgb32_Format {
    static constexpr const char* kName = "Rgb32";
    using Window = strip_test::Strip_Window;
    using Pixel = QK_RGB32;
    static constexpr Pixel kUntouched = strip_test::kUntouched;
    // A texel that draws the same value at every pixel.
    static constexpr QK_RGB32 kSolidTexel = strip_test::rgba(5, 6, 7, 255);
    static Window window(bool blending = false) {
        return Window({.width = 10, .height = 10, .depth_bits = 16, .blending = blending});
    }
    static QK_RGB32 numbered_texel(int32_t column, int32_t memory_row) {
        return rgb32::numbered_texel(column, memory_row);
    }
    static Texels numbered(int32_t width, int32_t height) { return rgb32::numbered(width, height); }
    // A replaced texel at a pixel: stored, its alpha byte included.
    static Pixel drawn(const Window&, QK_RGB32 texel, int32_t, int32_t) { return texel; }
    // Blended by the texel's own alpha.
    static Pixel blended(const Window&, QK_RGB32 texel, int32_t, int32_t) { return rgb32::over(texel, kUntouched); }
    // Solid spans of width one and two take the edges' own values, patterned
    // ones re-derive them: the width-two row's second pixel has depth 76 or 77.
    static uint16_t width_two_second_depth(bool patterned) { return patterned ? 77 : 76; }
};

struct Mapped8_Format {
    static constexpr const char* kName = "Mapped8";
    using Window = Textured8_Window;
    using Pixel = uint8_t;
    static constexpr Pixel kUntouched = mapped8_test::kUntouched;
    // A texel that draws the same index at every threshold.
    static constexpr QK_RGB32 kSolidTexel = mapped8_test::rgb(0, 0, 0);
    static Window window(bool blending = false) { return Window(blending); }
    static QK_RGB32 numbered_texel(int32_t column, int32_t memory_row) {
        return mapped8::numbered_texel(column, memory_row);
    }
    static Texels numbered(int32_t width, int32_t height) { return mapped8::numbered(width, height); }
    // A replaced texel at a pixel: its index at the pixel's threshold.
    static Pixel drawn(const Window& w, QK_RGB32 texel, int32_t column, int32_t row) {
        return mapped8::textured_index(texel, mapped8::kWhite, w.threshold_at(column, row));
    }
    // The alpha test: any texel alpha but 0 draws as if opaque.
    static Pixel blended(const Window& w, QK_RGB32 texel, int32_t column, int32_t row) {
        return drawn(w, texel, column, row);
    }
    // Every span, solid or patterned, re-derives its values from the edges'
    // integer parts.
    static uint16_t width_two_second_depth(bool) { return 77; }
};

std::string describe(QK_RGB32 c) { return test_picture::describe(c); }
std::string describe(uint8_t index) { return "index " + std::to_string(index); }

#define EXPECT_PIXEL(actual, expected) EXPECT_EQ(describe(actual), describe(expected))

using Formats = testing::Types<Rgb32_Format, Mapped8_Format>;
template <class Format>
class Textured_Test : public testing::Test {};
template <class Format> using TexturedAddressing = Textured_Test<Format>;
template <class Format> using TexturedDepth = Textured_Test<Format>;
template <class Format> using TexturedPattern = Textured_Test<Format>;
template <class Format> using TexturedDC = Textured_Test<Format>;
TYPED_TEST_SUITE(TexturedAddressing, Formats, test_support::Format_Names);
TYPED_TEST_SUITE(TexturedDepth, Formats, test_support::Format_Names);
TYPED_TEST_SUITE(TexturedPattern, Formats, test_support::Format_Names);
TYPED_TEST_SUITE(TexturedDC, Formats, test_support::Format_Names);

// With u = x and v = y at the corners of (0,0) (8,0) (0,8) every pixel (x, y)
// reads texel u = x, v = y exactly, v counting rows from the image's bottom.
// The rows narrow from 8 pixels to 1, so the width-two and width-one forms are
// covered too. Blended, the texel alpha 0 of column 0 leaves pixel and depth.
TYPED_TEST(TexturedAddressing, TexelsMapOntoTheTriangleBottomRowFirst) {
    using F = TypeParam;
    const Texture_Spec t{.texels = F::numbered(8, 8)};
    const QK_DCI_Point p[3] = {{0, 0, 40}, {8, 0, 40}, {0, 8, 40}};
    const QK_Parameter q[3] = {at_texel(0, 0, t), at_texel(8, 0, t), at_texel(0, 8, t)};
    for (bool blending : {false, true}) {
        SCOPED_TRACE(blending);
        typename F::Window w = F::window(blending);
        give_texture(w, t);
        dci(w, 3, p, nullptr, q);
        EXPECT_TRUE(host_calls().empty());
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
                if (x + y < 8) {
                    const QK_RGB32 texel = F::numbered_texel(x, 7 - y);
                    if (!blending) EXPECT_PIXEL(w.pixel(x, y), F::drawn(w, texel, x, y));
                    else if (x == 0) EXPECT_PIXEL(w.pixel(x, y), F::kUntouched);
                    else EXPECT_PIXEL(w.pixel(x, y), F::blended(w, texel, x, y));
                    EXPECT_EQ(w.depth(x, y), (blending && x == 0) ? kFarDepth : 40);
                } else {
                    EXPECT_PIXEL(w.pixel(x, y), F::kUntouched);
                    EXPECT_EQ(w.depth(x, y), kFarDepth);
                }
            }
    }
}

// u runs 0 -> 8 along the bottom and back to 0 at the apex; the texel column
// of each pixel is its u, whether the spans are solid or patterned.
TYPED_TEST(TexturedAddressing, SpansInterpolateUAndDepth) {
    using F = TypeParam;
    const Texture_Spec t{.width = 8, .height = 1, .texels = F::numbered(8, 1)};
    const QK_Parameter q[3] = {at_texel(0, 0, t), at_texel(8, 0, t), at_texel(0, 0, t)};
    const int u_of[4][4] = {{0, 2, 4, 6}, {-1, 0, 2, 4}, {-1, 0, 2, -1}, {-1, -1, 0, -1}};
    // The width-two row's second pixel (column 2 of row 2) is the format's.
    const int depth_of[4][4] = {{0, 26, 51, 77}, {-1, 25, 51, 76}, {-1, 51, -1, -1}, {-1, -1, 76, -1}};
    for (bool patterned : {false, true}) {
        SCOPED_TRACE(patterned);
        typename F::Window w = F::window();
        give_texture(w, t);
        if (patterned) {
            w.face().face_pattern = 0;                   // all background: every bit set ...
            w.mode().pattern_flags = QK_PATTERN_INVERT;  // ... read complemented, so every pixel is textured
        }
        dci(w, 3, kTriangle, nullptr, q);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
                if (u_of[row][column] < 0) {
                    EXPECT_PIXEL(w.pixel(column, row), F::kUntouched);
                    continue;
                }
                EXPECT_PIXEL(w.pixel(column, row), F::drawn(w, F::numbered_texel(u_of[row][column], 0), column, row));
                const int d = (row == 2 && column == 2) ? F::width_two_second_depth(patterned) : depth_of[row][column];
                EXPECT_EQ(w.depth(column, row), d);
            }
    }
}

// One texel coordinate held over the whole triangle, at or just past the
// image's ends: mode 0 draws nothing there and keeps the depth, mode 2 wraps.
TYPED_TEST(TexturedAddressing, OutsideCoordinatesAreSkippedOrWrapped) {
    using F = TypeParam;
    // An 8 x 4 image: v = 0 is memory row 3, v = 3 memory row 0.
    const Outside_Case cases[] = {
        {"u -1 mode 0", 0, 2, -1, 1, false, 0, 0}, {"u 8 mode 0", 0, 2, 8, 1, false, 0, 0},
        {"u -1 mode 2", 2, 0, -1, 1, true, 7, 2},  {"u 8 mode 2", 2, 0, 8, 1, true, 0, 2},
        {"u 7 mode 0", 0, 0, 7, 0, true, 7, 3},    {"v 4 mode 0", 2, 0, 1, 4, false, 0, 0},
        {"v -1 mode 0", 2, 0, 1, -1, false, 0, 0}, {"v 4 mode 2", 0, 2, 1, 4, true, 1, 3},
        {"v 3 mode 0", 0, 0, 1, 3, true, 1, 0},    {"v -1 mode 2", 0, 2, 1, -1, true, 1, 0},
    };
    for (const Outside_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Texture_Spec t{
            .width = 8, .height = 4, .texels = F::numbered(8, 4), .u_mode = c.u_mode, .v_mode = c.v_mode};
        const QK_Parameter q = at_texel(c.u, c.v, t);
        const QK_Parameter qs[3] = {q, q, q};
        typename F::Window w = F::window();
        give_texture(w, t);
        dci(w, 3, kTriangle, nullptr, qs);
        EXPECT_TRUE(host_calls().empty());
        for (const auto& [column, row] : {std::pair{1, 1}, {2, 3}}) {
            const auto expected = c.drawn ? F::drawn(w, F::numbered_texel(c.column, c.memory_row), column, row)
                                          : F::kUntouched;
            EXPECT_PIXEL(w.pixel(column, row), expected);
        }
        EXPECT_EQ(w.depth(1, 1), c.drawn ? 25 : kFarDepth);
    }
}

// Parameters of point k start at parameters + k x width; only the first
// entry's two values are read.
TYPED_TEST(TexturedAddressing, ParameterWidthStridesThePoints) {
    using F = TypeParam;
    const Texture_Spec t{.width = 8, .height = 1, .texels = F::numbered(8, 1)};
    const QK_Parameter junk{{0.5f, 0.5f, 0.5f}};
    const QK_Parameter q[9] = {at_texel(0, 0, t), junk, junk, at_texel(8, 0, t), junk, junk, at_texel(0, 0, t),
                               junk, junk};
    typename F::Window w = F::window();
    give_texture(w, t);
    dci(w, 3, kTriangle, nullptr, q, 3);
    const int u_of_row0[4] = {0, 2, 4, 6};
    for (int column = 0; column < 4; ++column)
        EXPECT_PIXEL(w.pixel(column, 0), F::drawn(w, F::numbered_texel(u_of_row0[column], 0), column, 0));
}

TYPED_TEST(TexturedDepth, NearerPixelsWinAndFaceOffsetApplies) {
    using F = TypeParam;
    const Texture_Spec t{.width = 2, .height = 2, .texels = uniform(2, 2, F::kSolidTexel)};
    const QK_Parameter q[3] = {at_texel(0, 0, t), at_texel(0, 0, t), at_texel(0, 0, t)};
    const QK_DCI_Point p[3] = {{0, 0, 100}, {4, 0, 100}, {2, 4, 100}};
    struct Case {
        uint16_t stored;
        int32_t offset;
        bool drawn;
    };
    for (const Case& c : {Case{100, 0, true}, Case{99, 0, false}, Case{110, 10, true}, Case{109, 10, false}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " offset " << c.offset);
        typename F::Window w = F::window();
        give_texture(w, t);
        w.fill_depth(c.stored);
        w.face().depth_offset = c.offset;
        dci(w, 3, p, nullptr, q);
        EXPECT_PIXEL(w.pixel(1, 1), c.drawn ? F::drawn(w, F::kSolidTexel, 1, 1) : F::kUntouched);
        EXPECT_EQ(w.depth(1, 1), c.stored);  // a pixel at the stored depth passes
    }
}

// Without the background flag a set bit leaves the pixel and its depth.
TYPED_TEST(TexturedPattern, WithoutBackgroundSetBitsAreLeftAlone) {
    using F = TypeParam;
    static const uint8_t bits[1] = {0x02};
    static const User_Pattern user{bits, 2, 1, 1};
    const Texture_Spec t{.width = 2, .height = 2, .texels = uniform(2, 2, F::kSolidTexel)};
    const QK_Parameter q[3] = {at_texel(0, 0, t), at_texel(0, 0, t), at_texel(0, 0, t)};
    typename F::Window w = F::window();
    give_texture(w, t);
    w.face().face_pattern = 74;
    w.face().user_pattern = &user;
    dci(w, 3, kTriangle, nullptr, q);
    EXPECT_EQ(w.picture({{'T', F::drawn(w, F::kSolidTexel, 0, 0)}}),
              (Picture{"..........", "..........", "..........", "..........", "..........", "..........",
                       "..T.......", "..T.......", "..T.......", "T.T......."}));
    EXPECT_EQ(w.depth(1, 0), kFarDepth);
}

// A DC strip is the DCI strip of its rounded points, z included, past the 64
// points a strip keeps on the stack too.
TYPED_TEST(TexturedDC, StripsDrawTheirRoundedPoints) {
    using F = TypeParam;
    for (int count : {3, 64, 65}) {
        SCOPED_TRACE(count);
        std::vector<QK_DCI_Point> p;
        std::vector<QK_Point> fp;
        std::vector<QK_Parameter> q;
        const Texture_Spec t{.width = 8, .height = 8, .texels = F::numbered(8, 8)};
        for (int k = 0; k < count; ++k) {
            // A zig-zag strip over the bottom rows, z rising along it.
            const int32_t x = std::min(k, 9), y = (k % 2) * 5;
            p.push_back({x, y, 100 + k});
            fp.push_back({float(x) + (k % 3 == 0 ? 0.4f : -0.4f), float(y) - 0.3f, float(100 + k) + 0.45f});
            q.push_back(at_texel(float(k % 8), float(y), t));
        }
        typename F::Window a = F::window(), b = F::window();
        give_texture(a, t);
        give_texture(b, t);
        dci(a, count, p.data(), nullptr, q.data());
        dc(b, count, fp.data(), nullptr, q.data());
        EXPECT_TRUE(host_calls().empty());
        int drawn = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
                EXPECT_PIXEL(b.pixel(x, y), a.pixel(x, y));
                EXPECT_EQ(b.depth(x, y), a.depth(x, y));
                drawn += !test_support::same_pixel(a.pixel(x, y), F::kUntouched);
            }
        EXPECT_GT(drawn, 3);
    }
}

}  // namespace
