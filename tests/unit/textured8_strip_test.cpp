// Textured DC and DCI strips of the 8-bit palette-index buffer with depth:
// which calls the driver draws, how texels are addressed, modulated by the
// vertex colors and dithered into the color cube.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "texture_fixture.h"
#include "triangles/mapped8/textured_strips.h"
#include "triangles/mapped8/textured_walk.h"

namespace {

using namespace mapped8_test;

using namespace texture_test;
using namespace texture_test::mapped8;
using Window = Textured8_Window;

constexpr bool in_triangle(int column, int row) {
    constexpr int first[4] = {0, 1, 1, 2}, last[4] = {3, 3, 2, 2};
    return row >= 0 && row < 4 && column >= first[row] && column <= last[row];
}

// --- edges ----------------------------------------------------------------------------------

// One modulated edge from (x 3, z 100, u 0, v 32) to (x 11, z 36, u 16, v 8)
// with levels (51000, 0, 510) to (50000, 1, 509), over n rows. Start values
// do not depend on n: x and the texel coordinates are 16.16 plus a half,
// depth 17.15 plus a half, and a level L narrows to (L << 8) | 0x80 even
// where L << 16 has the sign bit set. Steps: the delta shifted for n = 1, 2,
// 4, 8, the raw delta for n = 0, signed division otherwise; a level's step
// is narrowed after the division, rounding down.
TEST(Textured8Edges, ModulatedEdgeSeedsEveryFieldOverItsRows) {
    struct Case {
        int32_t n;
        int32_t x, z, u, v;
        int32_t level[3];
    };
    const Case cases[] = {
        // Raw deltas 8, -64, 16, -24; levels -1000 >> 8, 1 >> 8, -1 >> 8.
        {0, 8, -64, 16, -24, {-4, 0, -1}},
        {1, 8 << 16, -64 * (1 << 15), 16 << 16, -24 * (1 << 16), {-1000 * 256, 256, -256}},
        {2, 8 << 15, -64 * (1 << 14), 16 << 15, -24 * (1 << 15), {-1000 * 128, 128, -128}},
        {4, 8 << 14, -64 * (1 << 13), 16 << 14, -24 * (1 << 14), {-1000 * 64, 64, -64}},
        {8, 8 << 13, -64 * (1 << 12), 16 << 13, -24 * (1 << 13), {-1000 * 32, 32, -32}},
        // 524288 / 3, -2097152 / 3, 1048576 / 3 truncate; -1572864 / 3 is exact.
        // Levels: -65536000 / 3 = -21845333, >> 8 = -85334; 65536 / 3 = 21845,
        // >> 8 = 85; -21845 >> 8 = -86.
        {3, 174762, -699050, 349525, -524288, {-85334, 85, -86}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n);
        textured::mapped8::Textured_Modulated_Edge_Mapped8 e;
        const int32_t top[3] = {51000, 0, 510}, bottom[3] = {50000, 1, 509};
        textured::mapped8::textured_modulated_edge_init_mapped8(&e, 3, 11, 100, 36, top, bottom, 0, 32, 16, 8, c.n);
        EXPECT_EQ(e.x.value, 0x38000);
        EXPECT_EQ(e.z.value, 100 * 32768 + 0x4000);
        EXPECT_EQ(e.u.value, 0x8000);
        EXPECT_EQ(e.v.value, 0x208000);
        EXPECT_EQ(e.channel[0].value, 51000 * 256 + 0x80);
        EXPECT_EQ(e.channel[1].value, 0x80);
        EXPECT_EQ(e.channel[2].value, 510 * 256 + 0x80);
        EXPECT_EQ(e.x.step, c.x);
        EXPECT_EQ(e.z.step, c.z);
        EXPECT_EQ(e.u.step, c.u);
        EXPECT_EQ(e.v.step, c.v);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(e.channel[i].step, c.level[i]) << "level " << i;
    }
}

// --- modulation and the cube ---------------------------------------------------------------

// One texel and one vertex color over the whole triangle: each pixel's index
// is that of the product, dithered with the pixel's own threshold.
TEST(Textured8Pixels, UniformTexelTimesUniformColor) {
    struct Case {
        const char* name;
        QK_RGB32 texel, vertex;
        bool modulate;
    };
    const Case cases[] = {
        {"white on white", rgb(255, 255, 255), rgb(255, 255, 255), true},
        {"channels stay apart", rgb(200, 0, 100), rgb(255, 255, 128), true},
        {"a vertex channel of 0 gives level 0", rgb(255, 255, 255), rgb(0, 255, 40), true},
        {"the vertex alpha is not read", rgb(130, 60, 250), rgb(90, 180, 255, 0), true},
        {"replace ignores the vertex colors", rgb(200, 0, 100), rgb(0, 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Texture_Spec t{.width = 4, .height = 4, .texels = uniform(4, 4, c.texel), .modulate = c.modulate};
        const QK_Parameter q[3] = {at_texel(1, 1, t), at_texel(1, 1, t), at_texel(1, 1, t)};
        const QK_RGB32 colors[3] = {c.vertex, c.vertex, c.vertex};
        Window w;
        give_texture(w, t);
        dci(w, 3, kTriangle, colors, q);
        EXPECT_TRUE(host_calls().empty());
        const Coordinates v = c.modulate ? of_color(c.vertex) : kWhite;
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 5; ++column) {
                SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
                const uint8_t expected =
                    in_triangle(column, row) ? textured_index(c.texel, v, w.threshold_at(column, row)) : kUntouched;
                EXPECT_EQ(w.pixel(column, row), expected);
            }
        EXPECT_EQ(w.depth(1, 1), 25);
        EXPECT_EQ(w.depth(3, 0), 77);
    }
}

// A white texel under white vertices: (255 x 255 x 5 + 127 + t) >> 16, level 4
// for the two lowest thresholds (512 and 1536) and 5 above them; a texel
// channel of 0 is level 0 whatever the vertex.
TEST(Textured8Pixels, WhiteTexelLevelsFollowTheThreshold) {
    for (bool modulate : {false, true}) {
        SCOPED_TRACE(modulate);
        const Texture_Spec t{.width = 2, .height = 2, .texels = uniform(2, 2, rgb(255, 0, 255)), .modulate = modulate};
        const QK_Parameter q[3] = {at_texel(0, 0, t), at_texel(0, 0, t), at_texel(0, 0, t)};
        const QK_RGB32 white[3] = {rgb(255, 255, 255), rgb(255, 255, 255), rgb(255, 255, 255)};
        const QK_DCI_Point p[3] = {{0, 0, 9}, {8, 0, 9}, {0, 8, 9}};
        Window w;
        give_texture(w, t);
        dci(w, 3, p, white, q);
        int low = 0;
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column + row < 8; ++column) {
                SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
                const int level = w.threshold_at(column, row) >= 2428 ? 5 : 4;
                low += level == 4;
                EXPECT_EQ(w.pixel(column, row), cube_at(level, 0, level));
            }
        EXPECT_GT(low, 0);
    }
}

// Red 0 at (0,0) and 255 at (4,0) under white texels: row 0 runs from the
// long edge's 128 to the upper short edge's 255 x 5 x 256 + 128 = 326528, in
// integer steps of 326400 >> 2 = 81600.
TEST(Textured8Pixels, ColorsStepAlongSpans) {
    const Texture_Spec t{.width = 4, .height = 4, .texels = uniform(4, 4, rgb(255, 255, 255)), .modulate = true};
    const QK_Parameter q[3] = {at_texel(1, 1, t), at_texel(1, 1, t), at_texel(1, 1, t)};
    const QK_RGB32 colors[3] = {rgb(0, 0, 0), rgb(255, 0, 0), rgb(0, 0, 0)};
    Window w;
    give_texture(w, t);
    dci(w, 3, kTriangle, colors, q);
    const int64_t red[4] = {128, 128 + 81600, 128 + 2 * 81600, 128 + 3 * 81600};
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(w.pixel(column, 0),
                  textured_index(rgb(255, 255, 255), {red[column], 128, 128}, w.threshold_at(column, 0)));
    }
}

// The threshold is read at the buffer row and at the low bits of the pixel's
// byte address, not at its column or its device row.
TEST(Textured8Pixels, DitherFollowsTheBufferRowAndTheByteAddress) {
    Window w(false, {.width = 10, .height = 10, .depth_bits = 16, .origin = {5, 3}});
    w.shift_rows(3);
    const Texture_Spec t{.width = 2, .height = 2, .texels = uniform(2, 2, rgb(255, 255, 255))};
    const QK_Parameter q[3] = {at_texel(0, 0, t), at_texel(0, 0, t), at_texel(0, 0, t)};
    const QK_DCI_Point p[3] = {{5, 3, 9}, {13, 3, 9}, {5, 11, 9}};
    give_texture(w, t);
    dci(w, 3, p, nullptr, q);
    int apart = 0;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column + row < 8; ++column) {
            SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
            const uint8_t expected = textured_index(rgb(255, 255, 255), kWhite, w.threshold_at(column, row));
            EXPECT_EQ(w.pixel(column, row), expected);
            apart += expected != textured_index(rgb(255, 255, 255), kWhite, threshold(row + 3, column));
        }
    EXPECT_GT(apart, 0) << "the case cannot tell the address from the column";
}

// --- depth and the alpha test ---------------------------------------------------------------

// With alpha blending on, a texel of alpha 0 leaves pixel and depth alone,
// in both workers; any other alpha draws the full index. With blending off
// alpha is not looked at.
TEST(Textured8AlphaTest, OnlyAlphaZeroIsSkipped) {
    const QK_RGB32 vertex = rgb(255, 128, 255);
    for (bool blending : {false, true})
        for (bool modulate : {false, true})
            for (uint8_t alpha : {0, 1, 255}) {
                SCOPED_TRACE(testing::Message() << "blending " << blending << " modulate " << modulate << " alpha "
                                                << int(alpha));
                const QK_RGB32 texel = rgb(250, 200, 90, alpha);
                const Texture_Spec t{.width = 2, .height = 2, .texels = uniform(2, 2, texel), .modulate = modulate};
                const QK_Parameter q[3] = {at_texel(0, 0, t), at_texel(0, 0, t), at_texel(0, 0, t)};
                const QK_RGB32 colors[3] = {vertex, vertex, vertex};
                Window w(blending);
                give_texture(w, t);
                dci(w, 3, kTriangle, colors, q);
                EXPECT_TRUE(host_calls().empty());
                const bool drawn = !blending || alpha != 0;
                const Coordinates v = modulate ? of_color(vertex) : kWhite;
                EXPECT_EQ(w.pixel(1, 1), drawn ? textured_index(texel, v, w.threshold_at(1, 1)) : kUntouched);
                EXPECT_EQ(w.depth(1, 1), drawn ? 25 : kFarDepth);
            }
}

// --- face patterns ----------------------------------------------------------------------------

// A user pattern of alternating columns with its background: odd buffer
// columns take the background index and a depth without the texture being
// read, even ones the texel, on every row whatever column its span starts
// on. Where the texel lies outside (mode 0) or fails the alpha test, the
// even columns stay untouched.
TEST(Textured8Pattern, BackgroundIsStoredWithoutTheTexture) {
    static const uint8_t bits[1] = {0x02};  // column 1 set
    static const User_Pattern user{bits, 2, 1, 1};
    constexpr uint8_t kBackground = 200;
    struct Case {
        const char* name;
        float u;
        uint8_t alpha;
        bool textured;
    };
    const Case cases[] = {{"inside", 1, 255, true}, {"outside", -1, 255, false}, {"alpha 0", 1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QK_RGB32 texel = rgb(0, 255, 0, c.alpha);
        const Texture_Spec t{.width = 4, .height = 4, .texels = uniform(4, 4, texel), .u_mode = 0};
        const QK_Parameter q = at_texel(c.u, 1, t);
        const QK_Parameter qs[3] = {q, q, q};
        Window w(true);
        give_texture(w, t);
        w.face().face_pattern = 74;
        w.face().user_pattern = &user;
        w.mode().pattern_flags = QK_PATTERN_FILL_BACKGROUND;
        w.color().pattern_background_index = kBackground;
        dci(w, 3, kTriangle, nullptr, qs);
        EXPECT_TRUE(host_calls().empty());
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                if (!in_triangle(column, row)) continue;
                SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
                const bool background = column % 2 == 1;
                const bool drawn = background || c.textured;
                EXPECT_EQ(w.pixel(column, row),
                          background ? kBackground
                                     : (drawn ? textured_index(texel, kWhite, w.threshold_at(column, row))
                                              : kUntouched));
                EXPECT_EQ(w.depth(column, row) == kFarDepth, !drawn);
            }
    }
}

// --- dispatch -------------------------------------------------------------------------------

// A modulated 2 x 2 texture whose alpha is 0, under vertices of a dark red:
// the modulated worker, the replace worker and the alpha test each show.
constexpr QK_RGB32 kTexel = rgb(255, 255, 255, 0);
constexpr QK_RGB32 kVertex = rgb(100, 255, 255);

// Lit: by the lit worker with alpha blending off, by the host with it on.
enum class Drawn { Host, Modulated, Replace, Lit, Nothing };

struct Dispatch_Case {
    const char* name;
    std::function<void(Window&, Texture_Spec&)> prepare;  // before the texture is given
    Drawn expected;
    bool colors = true;
    bool normals = false;
    int count = 3;
    int parameter_width = 1;
    bool parameters = true;
    int32_t x_shift = 0;
};

// The lit worker under a lighting of ambient 2 and nothing else: A is the
// vertex channel's cube coordinate doubled, so red reaches 1000 and green
// and blue clamp at the top level.
QK_Lighting doubling_light() {
    QK_Lighting l;
    for (float& a : l.ambient) a = 2.0f;
    return l;
}

// Per-channel level of the lit pixel for a uniform A (8.8 edge value
// (A << 8) | 0x80) and no additive term, clamped to the cube's 6 levels.
uint8_t lit_index(QK_RGB32 texel, const std::array<int64_t, 3>& a, uint16_t t) {
    auto level = [t](uint8_t x, int64_t value) {
        const int64_t l = (((int64_t(x) * ((value << 8) | 0x80)) >> 8) + t) >> 16;
        return int32_t(l < 0 ? 0 : (l > kScale ? kScale : l));
    };
    return cube_at(level(texel.r, a[0]), level(texel.g, a[1]), level(texel.b, a[2]));
}

void run_dispatch(const Dispatch_Case& c, bool dc_form, bool blending) {
    const int32_t dx = c.x_shift;
    const QK_DCI_Point p[4] = {{0 + dx, 0, 5}, {4 + dx, 0, 5}, {2 + dx, 4, 5}, {6 + dx, 4, 5}};
    const std::vector<QK_Point> fp = to_float({p[0], p[1], p[2], p[3]});
    const QK_RGB32 colors[4] = {kVertex, kVertex, kVertex, kVertex};
    const QK_Vector normals[4] = {};
    Window w(blending);
    Texture_Spec t{.width = 2, .height = 2, .texels = uniform(2, 2, kTexel), .modulate = true};
    if (c.prepare) c.prepare(w, t);
    give_texture(w, t);
    const QK_Parameter q[8] = {};
    const QK_RGB32* cs = c.colors ? colors : nullptr;
    const QK_Vector* ns = c.normals ? normals : nullptr;
    const QK_Parameter* qs = c.parameters ? q : nullptr;
    const int64_t live = qk::live_counted_objects();
    if (dc_form) dc(w, c.count, fp.data(), cs, qs, c.parameter_width, ns);
    else dci(w, c.count, p, cs, qs, c.parameter_width, ns);
    EXPECT_EQ(qk::live_counted_objects(), live) << "a reference was kept";

    const std::string host =
        dc_form ? "QN_Standard_Draw_DC_Textured_Polytriangle" : "QN_Standard_Draw_DCI_Textured_Polytriangle";
    const Drawn expected_drawn = (c.expected == Drawn::Lit && blending) ? Drawn::Host : c.expected;
    if (expected_drawn == Drawn::Host) {
        ASSERT_EQ(host_calls(), std::vector<std::string>{host});
        const qk::Logged_Call& call = qk::call_log()[0];
        EXPECT_EQ(call.count, c.count);
        EXPECT_EQ(call.data, qs);
        EXPECT_EQ(call.colors_null, cs == nullptr);
        if (dc_form) {
            EXPECT_EQ(call.points.size(), std::size_t(c.count));
        }
        EXPECT_EQ(w.pixel(1, 1), kUntouched);
        return;
    }
    EXPECT_TRUE(host_calls().empty());
    uint8_t expected = kUntouched;
    // Every texel has alpha 0: the alpha-test entries draw nothing.
    if (!blending && c.expected == Drawn::Modulated) expected = textured_index(kTexel, of_color(kVertex), w.threshold_at(1, 1));
    if (!blending && c.expected == Drawn::Replace) expected = textured_index(kTexel, kWhite, w.threshold_at(1, 1));
    // 100 x 5 x 2 = 1000; 255 x 5 x 2 = 2550.
    if (c.expected == Drawn::Lit) expected = lit_index(kTexel, {1000, 2550, 2550}, w.threshold_at(1, 1));
    EXPECT_EQ(w.pixel(1, 1), expected);
    EXPECT_EQ(w.depth(1, 1) == kFarDepth, expected == kUntouched);
}

TEST(Textured8Dispatch, EachEntryPicksTheHostOrAWorker) {
    using W = Window;
    using T = Texture_Spec;
    static const uint8_t bits[1] = {0x00};
    static const User_Pattern user{bits, 1, 1, 1};
    static QK_Lighting light = doubling_light();
    const Dispatch_Case cases[] = {
        {"modulated with colors", nullptr, Drawn::Modulated},
        {"modulated without colors draws the texels", nullptr, Drawn::Replace, false},
        {"replace texture", [](W&, T& t) { t.modulate = false; }, Drawn::Replace},
        {"face pattern 75", [](W& w, T&) { w.face().face_pattern = 75; }, Drawn::Host},
        {"face pattern 74", [](W& w, T&) { w.face().face_pattern = 74, w.face().user_pattern = &user; },
         Drawn::Modulated},
        {"depth flag off", [](W& w, T&) { w.clip().depth_flag = 0; }, Drawn::Host},
        {"texture flag bit 0", [](W& w, T&) { w.mode().texture_flags = 1; }, Drawn::Host},
        {"texture flag bit 1", [](W& w, T&) { w.mode().texture_flags = 2; }, Drawn::Modulated},
        {"u mode 2, v mode 0", [](W&, T& t) { t.u_mode = 2, t.v_mode = 0; }, Drawn::Modulated},
        {"u mode 1", [](W&, T& t) { t.u_mode = 1; }, Drawn::Host},
        {"u mode 3", [](W&, T& t) { t.u_mode = 3; }, Drawn::Host},
        {"v mode 1", [](W&, T& t) { t.v_mode = 1; }, Drawn::Host},
        {"lighting with normals", [](W& w, T&) { w.color().lighting = &light; }, Drawn::Lit, true, true},
        {"lighting mode 2 with normals",
         [](W& w, T&) { w.color().lighting = &light, w.mode().lighting_mode = 2; }, Drawn::Lit, true, true},
        {"lighting mode 3 with normals",
         [](W& w, T&) { w.color().lighting = &light, w.mode().lighting_mode = 3; }, Drawn::Host, true, true},
        {"lighting without normals", [](W& w, T&) { w.color().lighting = &light; }, Drawn::Modulated},
        {"normals without lighting", nullptr, Drawn::Modulated, true, true},
        {"two points", nullptr, Drawn::Nothing, true, false, 2},
        {"no parameters", nullptr, Drawn::Host, true, false, 3, 1, false},
        {"parameter width 0", nullptr, Drawn::Host, true, false, 3, 0},
        {"host-only texture", [](W&, T& t) { t.host_only = true; }, Drawn::Host},
        {"no material", [](W&, T& t) { t.material = T::No_Material; }, Drawn::Host},
        {"material without texture", [](W&, T& t) { t.material = T::Untextured_Material; }, Drawn::Host},
        {"a point outside the buffer", nullptr, Drawn::Host, true, false, 3, 1, true, 6},
        {"texel image not a power of two", [](W&, T& t) { t.width = 3, t.texels = uniform(3, 2, kTexel); },
         Drawn::Host},
    };
    for (const Dispatch_Case& c : cases)
        for (bool dc_form : {false, true})
            for (bool blending : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << (dc_form ? ", DC" : ", DCI")
                                                << (blending ? ", alpha test" : ""));
                run_dispatch(c, dc_form, blending);
            }
}

// --- lit strips ------------------------------------------------------------------------------

// A lighting that gives 1.0 on white and 0.0 on black leaves the texels as
// the unlit workers draw them: the replace worker without the modulate
// flag, the modulated one with it.
TEST(Textured8Lit, UnitLightingDrawsAsTheUnlitWorkers) {
    static QK_Lighting unit;  // ambient 1, nothing else
    const Texture_Spec base{.texels = numbered(8, 8)};
    const QK_DCI_Point p[4] = {{0, 0, 10}, {8, 0, 30}, {0, 8, 50}, {8, 8, 70}};
    const QK_RGB32 colors[4] = {rgb(255, 0, 90), rgb(30, 255, 200), rgb(120, 60, 255), rgb(255, 255, 255)};
    const QK_Parameter q[4] = {at_texel(0, 0, base), at_texel(8, 0, base), at_texel(0, 8, base), at_texel(8, 8, base)};
    const QK_Vector normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    for (bool modulate : {false, true}) {
        SCOPED_TRACE(modulate);
        Texture_Spec t = base;
        t.modulate = modulate;
        Window lit, unlit;
        give_texture(lit, t);
        give_texture(unlit, t);
        lit.color().lighting = &unit;
        dci(lit, 4, p, colors, q, 1, normals);
        dci(unlit, 4, p, colors, q);
        EXPECT_TRUE(host_calls().empty());
        int drawn = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
                EXPECT_EQ(lit.pixel(x, y), unlit.pixel(x, y));
                EXPECT_EQ(lit.depth(x, y), unlit.depth(x, y));
                drawn += lit.pixel(x, y) != kUntouched;
            }
        EXPECT_GT(drawn, 40);
    }
}

// Lit levels are clamped to the cube: ambient 2 on a white texel gives
// 2550 x 255 in every channel, far above the top level 5; a highlight of
// -1000 on a black texel gives the additive term -1000 x 1275, whose level
// is -1 at the low thresholds, held at 0. The highlight lights the black
// copy only (the white copy's material floats are 0): a highlight of 1 on
// a unit ambient leaves the white texel's levels as the replace worker's.
// The first triangle of the strip has no rows; the second is lit all the
// same.
TEST(Textured8Lit, LevelsAreClampedAndTheHighlightIsAdditive) {
    struct Case {
        const char* name;
        float ambient, highlight;
        QK_RGB32 texel;
        std::function<uint8_t(uint16_t)> expected;
    };
    const QK_RGB32 white = rgb(255, 255, 255), black = rgb(0, 0, 0);
    const Case cases[] = {
        {"ambient 2 clamps at the top", 2.0f, 0.0f, white, [](uint16_t) { return cube_at(5, 5, 5); }},
        {"a negative additive term clamps at 0", 1.0f, -1000.0f, black, [](uint16_t) { return cube_at(0, 0, 0); }},
        {"the highlight adds, it does not scale", 1.0f, 1.0f, white,
         [white](uint16_t t) { return textured_index(white, kWhite, t); }},
    };
    const QK_DCI_Point p[4] = {{8, 0, 10}, {8, 0, 10}, {0, 0, 10}, {0, 8, 10}};
    const QK_Vector normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QK_Lighting light;
        for (int i = 0; i < 3; ++i) light.ambient[i] = c.ambient, light.highlight[i] = c.highlight;
        const Texture_Spec t{.width = 2, .height = 2, .texels = uniform(2, 2, c.texel)};
        const QK_Parameter q[4] = {at_texel(0, 0, t), at_texel(0, 0, t), at_texel(0, 0, t), at_texel(0, 0, t)};
        Window w;
        give_texture(w, t);
        w.color().lighting = &light;
        const QK_RGB32 color_before = w.color().color;
        const Counted_Object* material_before = w.color().material.get();
        const int64_t live = qk::live_counted_objects();
        dci(w, 4, p, nullptr, q, 1, normals);
        EXPECT_EQ(qk::live_counted_objects(), live);
        EXPECT_TRUE(host_calls().empty());
        // The caller's rendition is not written.
        EXPECT_EQ(w.rendition->color->color.r, color_before.r);
        EXPECT_EQ(w.rendition->color->color.a, color_before.a);
        EXPECT_EQ(w.rendition->color->material.get(), material_before);
        int low = 0;
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column + row < 7; ++column) {
                SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
                low += w.threshold_at(column, row) < 2428;
                EXPECT_EQ(w.pixel(column, row), c.expected(w.threshold_at(column, row)));
            }
        EXPECT_GT(low, 0);
    }
}

// Without an 8-bit color image or without a depth image every entry and
// worker returns at once: nothing drawn, nothing handed to the host.
TEST(Textured8Dispatch, MissingBuffersDrawNothing) {
    const Texture_Spec t{.width = 2, .height = 2, .texels = uniform(2, 2, rgb(255, 255, 255))};
    const QK_Parameter q[3] = {at_texel(0, 0, t), at_texel(0, 0, t), at_texel(0, 0, t)};
    const QK_RGB32 colors[3] = {kVertex, kVertex, kVertex};
    const float floats[3] = {};
    const std::vector<QK_Point> fp = to_float({kTriangle[0], kTriangle[1], kTriangle[2]});
    for (const char* buffers : {"no depth", "32-bit color"}) {
        SCOPED_TRACE(buffers);
        Window w(false, {.width = 10, .height = 10, .depth_bits = 16});
        give_texture(w, t);
        if (std::string(buffers) == "no depth") w.renderer().Depth_Buffer.release();
        else w.renderer().Color_Buffer->format = QK_IMAGE_RGB32;
        const QK_Owner o = w.owner();
        QK_Rendition_Arg r = &w.rendition;
        draw_dci_textured_polytriangle_mapped8_z(o, r, 3, kTriangle, colors, q, 1, floats, nullptr);
        draw_dc_textured_polytriangle_mapped8_z(o, r, 3, fp.data(), colors, q, 1, floats, nullptr);
        draw_dci_textured_polytriangle_mapped8_z_alphatest(o, r, 3, kTriangle, colors, q, 1, floats, nullptr);
        draw_dc_textured_polytriangle_mapped8_z_alphatest(o, r, 3, fp.data(), colors, q, 1, floats, nullptr);
        draw_dci_textured_modulated_polytriangle_mapped8_z(o, r, 3, kTriangle, colors, q, 1);
        draw_dci_textured_replace_polytriangle_mapped8_z_alphatest(o, r, 3, kTriangle, q, 1);
        draw_dc_textured_replace_polytriangle_mapped8_z(o, r, 3, fp.data(), q, 1);
        EXPECT_TRUE(host_calls().empty());
        if (std::string(buffers) == "no depth") EXPECT_EQ(w.pixel(1, 1), kUntouched);
        else w.renderer().Color_Buffer->format = QK_IMAGE_MAPPED8;
    }
}

// Establish installs the entries only with a depth buffer: without one the
// textured records keep the host's actions.
TEST(Textured8Dispatch, RecordsNeedADepthBuffer) {
    Window w(false, {.width = 10, .height = 10, .depth_bits = 0});
    const Texture_Spec t{.width = 2, .height = 2, .texels = uniform(2, 2, rgb(255, 255, 255))};
    const QK_Parameter q[3] = {};
    give_texture(w, t);
    dci(w, 3, kTriangle, nullptr, q);
    EXPECT_EQ(host_calls(), std::vector<std::string>{"QN_Standard_Draw_DCI_Textured_Polytriangle"});
}

}  // namespace
