// Textured DC and DCI strips of the 32-bit buffer with depth: which calls the
// driver draws, how texels are addressed, modulated and blended.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "strip_fixture.h"
#include "texture_fixture.h"
#include "triangles/rgb32/textured_strips.h"

namespace {

using namespace strip_test;

using namespace texture_test;
using namespace texture_test::rgb32;

// --- modulation and blending ---------------------------------------------------------------

// One texel and one vertex color over the whole triangle; every pixel shows
// the same result. Worked by hand from the 8.8 channels (c << 8) + 0x80 of
// the opaque path and the scaled c x 257 + 1 of the blended one.
TEST(TexturedModulation, UniformTexelTimesUniformColor) {
    struct Case {
        const char* name;
        bool blended;
        QK_RGB32 texel, vertex, before;
        bool drawn;
        QK_RGB32 after;
    };
    const QK_RGB32 gray = rgba(40, 40, 40, 255);
    const Case cases[] = {
        {"opaque: white on white is 254", false, rgba(255, 255, 255), rgba(255, 255, 255), gray, true,
         rgba(254, 254, 254)},
        {"opaque: 128 under white is 127", false, rgba(128, 128, 128, 7), rgba(255, 255, 255), gray, true,
         rgba(127, 127, 127)},
        {"opaque: black vertices give 0", false, rgba(200, 100, 50, 0), rgba(0, 0, 0, 0), gray, true,
         rgba(0, 0, 0)},
        {"opaque: channels stay apart", false, rgba(255, 255, 255), rgba(255, 0, 128), gray, true, rgba(254, 0, 127)},
        {"blended: white on white is 255", true, rgba(255, 255, 255), rgba(255, 255, 255), gray, true,
         rgba(255, 255, 255)},
        {"blended: 128 under white is 128", true, rgba(128, 128, 128), rgba(255, 255, 255), gray, true,
         rgba(128, 128, 128)},
        // a = 255 x (128 x 257 + 1) >> 16 = 128; (200 x 128 + 40 x 127) / 255 = 120.
        {"blended: vertex alpha 128", true, rgba(200, 200, 200), rgba(255, 255, 255, 128), gray, true,
         rgba(120, 120, 120)},
        {"blended: texel alpha 0", true, rgba(200, 200, 200, 0), rgba(255, 255, 255), gray, false, gray},
        {"blended: vertex alpha 0", true, rgba(200, 200, 200), rgba(255, 255, 255, 0), gray, false, gray},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Texture_Spec t{.width = 4, .height = 4, .texels = uniform(4, 4, c.texel), .modulate = true};
        const QK_Parameter q[3] = {at_texel(1, 1, t), at_texel(1, 1, t), at_texel(1, 1, t)};
        const QK_RGB32 colors[3] = {c.vertex, c.vertex, c.vertex};
        Strip_Window w({.depth_bits = 16, .blending = c.blended});
        give_texture(w, t);
        w.fill(c.before);
        dci(w, 3, kTriangle, colors, q);
        for (const auto& [column, row] : {std::pair{0, 0}, {3, 0}, {2, 1}, {1, 2}, {2, 2}, {2, 3}}) {
            SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
            EXPECT_RGBA(w.pixel(column, row), c.after);
        }
        EXPECT_EQ(w.depth(1, 1), c.drawn ? 25 : kFarDepth);
        EXPECT_EQ(w.depth(3, 0), c.drawn ? 77 : kFarDepth);
    }
}

// Red 255 at (4,0) and 0 at the other corners, under full white texels: the
// channel climbs along each row from the long edge to the short one. Worked
// by hand from the edge values at each row and the span's integer steps; the
// width-2 row's second pixel takes (texel x (l + r)) >> 17.
TEST(TexturedModulation, ColorsStepAlongSpans) {
    const int red_of[4][4] = {{0, 63, 127, 191}, {-1, 0, 63, 127}, {-1, 0, 63, -1}, {-1, -1, 0, -1}};
    for (bool blended : {false, true}) {
        SCOPED_TRACE(blended);
        const Texture_Spec t{.width = 4, .height = 4, .texels = uniform(4, 4, rgba(255, 255, 255)), .modulate = true};
        const QK_Parameter q[3] = {at_texel(1, 1, t), at_texel(1, 1, t), at_texel(1, 1, t)};
        const QK_RGB32 colors[3] = {rgba(0, 0, 0), rgba(255, 0, 0), rgba(0, 0, 0)};
        Strip_Window w({.depth_bits = 16, .blending = blended});
        give_texture(w, t);
        dci(w, 3, kTriangle, colors, q);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
                if (red_of[row][column] < 0) EXPECT_RGBA(w.pixel(column, row), kUntouched);
                else EXPECT_RGBA(w.pixel(column, row), rgba(uint8_t(red_of[row][column]), 0, 0));
            }
    }
}

// Red 6 falling to 0 over the 4 rows of the left edge: scaled from 1543 by
// floor(-1542 / 4) = -386 per row, so column 0 reads 1543, 1157, 771, 385,
// which white texels turn into 6, 4, 2, 1 (a truncated step would give 3 on
// row 2).
TEST(TexturedModulation, BlendedEdgeStepsRoundTowardMinusInfinity) {
    const Texture_Spec t{.width = 4, .height = 4, .texels = uniform(4, 4, rgba(255, 255, 255)), .modulate = true};
    const QK_Parameter q[3] = {at_texel(1, 1, t), at_texel(1, 1, t), at_texel(1, 1, t)};
    const QK_DCI_Point p[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    const QK_RGB32 colors[3] = {rgba(6, 0, 0), rgba(6, 0, 0), rgba(0, 0, 0)};
    Strip_Window w({.depth_bits = 16, .blending = true});
    give_texture(w, t);
    dci(w, 3, p, colors, q);
    const int red_of_row[4] = {6, 4, 2, 1};
    for (int row = 0; row < 4; ++row) EXPECT_RGBA(w.pixel(0, row), rgba(uint8_t(red_of_row[row]), 0, 0)) << row;
}

TEST(TexturedReplace, BlendedTexelsFollowTheirOwnAlpha) {
    struct Case {
        const char* name;
        QK_RGB32 texel;
        bool drawn;
        QK_RGB32 after;
    };
    const QK_RGB32 before = rgba(40, 40, 40, 9);
    const Case cases[] = {
        {"alpha 255 stored exactly", rgba(1, 2, 3, 255), true, rgba(1, 2, 3, 255)},
        {"alpha 0 leaves the pixel", rgba(1, 2, 3, 0), false, before},
        {"alpha 128 blends and makes the pixel opaque", rgba(200, 40, 0, 128), true, rgba(120, 40, 19, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Texture_Spec t{.width = 2, .height = 2, .texels = uniform(2, 2, c.texel)};
        const QK_Parameter q[3] = {at_texel(0, 0, t), at_texel(0, 0, t), at_texel(0, 0, t)};
        Strip_Window w({.depth_bits = 16, .blending = true});
        give_texture(w, t);
        w.fill(before);
        dci(w, 3, kTriangle, nullptr, q);
        EXPECT_RGBA(w.pixel(1, 1), c.after);
        EXPECT_EQ(w.depth(1, 1), c.drawn ? 25 : kFarDepth);
    }
}

// A transparent texel leaves the depth, so a farther strip still draws there.
TEST(TexturedReplace, TransparentTexelsLeaveRoomBehind) {
    Strip_Window w({.depth_bits = 16, .blending = true});
    const Texture_Spec clear{.width = 2, .height = 2, .texels = uniform(2, 2, rgba(9, 9, 9, 0))};
    const Texture_Spec solid{.width = 2, .height = 2, .texels = uniform(2, 2, rgba(0, 90, 0, 255))};
    const QK_Parameter q[3] = {at_texel(0, 0, clear), at_texel(0, 0, clear), at_texel(0, 0, clear)};
    const QK_DCI_Point near[3] = {{0, 0, 10}, {4, 0, 10}, {2, 4, 10}};
    const QK_DCI_Point far[3] = {{0, 0, 500}, {4, 0, 500}, {2, 4, 500}};
    give_texture(w, clear);
    dci(w, 3, near, nullptr, q);
    give_texture(w, solid);
    dci(w, 3, far, nullptr, q);
    EXPECT_RGBA(w.pixel(1, 1), rgba(0, 90, 0, 255));
    EXPECT_EQ(w.depth(1, 1), 500);
}

// A one-row span of 4 pixels whose left edge lies at z' = -1 (z 0, offset
// -1): the span restarts from the integer depths truncated to 16 bits, 65535
// and 10, stepping ((10 - 65535) << 15) / 4 = -536780800 from 65535 << 15 |
// 0x4000: 65535, 49154, 32773, 16391 (the signed reading, -1, would give
// 65535, 2, 5, 7). Every worker, modulated or replace, opaque or blended.
TEST(TexturedDepth, SpansReadTheEdgesIntegerDepthsAsSixteenBitValues) {
    const QK_DCI_Point row[3] = {{0, 0, 0}, {4, 0, 11}, {0, 1, 0}};
    const QK_RGB32 white[3] = {rgba(255, 255, 255), rgba(255, 255, 255), rgba(255, 255, 255)};
    for (bool modulate : {false, true})
        for (bool blended : {false, true}) {
            SCOPED_TRACE(testing::Message() << (modulate ? "modulated" : "replace") << (blended ? ", blended" : ""));
            const Texture_Spec t{
                .width = 2, .height = 2, .texels = uniform(2, 2, rgba(5, 6, 7, 255)), .modulate = modulate};
            const QK_Parameter q[3] = {at_texel(0, 0, t), at_texel(0, 0, t), at_texel(0, 0, t)};
            Strip_Window w({.depth_bits = 16, .blending = blended});
            give_texture(w, t);
            w.face().depth_offset = -1;
            dci(w, 3, row, modulate ? white : nullptr, q);
            const int expected[4] = {65535, 49154, 32773, 16391};
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ(w.depth(column, 0), expected[column]) << "column " << column;
        }
}

// --- face patterns ----------------------------------------------------------------------------

// A user pattern of alternating columns with its background: odd columns
// take the pattern background word and a depth, even ones the texel; where
// the texel lies outside (mode 0) the even columns stay untouched.
TEST(TexturedPattern, BackgroundIsStoredUnmodulatedAndOutsideTexelsSkipped) {
    static const uint8_t bits[1] = {0x02};  // column 1 set
    static const User_Pattern user{bits, 2, 1, 1};
    const QK_RGB32 background = rgba(1, 2, 3, 4);
    for (bool outside : {false, true}) {
        for (bool blended : {false, true}) {
            SCOPED_TRACE(testing::Message() << "outside " << outside << " blended " << blended);
            const Texture_Spec t{.width = 4, .height = 4, .texels = uniform(4, 4, rgba(255, 255, 255)),
                                 .u_mode = 0, .modulate = true};
            const QK_Parameter q = at_texel(outside ? -1.0f : 1.0f, 1, t);
            const QK_Parameter qs[3] = {q, q, q};
            const QK_RGB32 colors[3] = {rgba(255, 255, 255), rgba(255, 255, 255), rgba(255, 255, 255)};
            Strip_Window w({.depth_bits = 16, .blending = blended});
            give_texture(w, t);
            w.face().face_pattern = 74;
            w.face().user_pattern = &user;
            w.mode().pattern_flags = QK_PATTERN_FILL_BACKGROUND;
            w.color().pattern_background = background;
            dci(w, 3, kTriangle, colors, qs);
            const QK_RGB32 textured = outside ? kUntouched : (blended ? rgba(255, 255, 255) : rgba(254, 254, 254));
            EXPECT_RGBA(w.pixel(0, 0), textured);
            EXPECT_RGBA(w.pixel(1, 0), background);
            EXPECT_RGBA(w.pixel(2, 0), textured);
            EXPECT_RGBA(w.pixel(3, 0), background);
            EXPECT_EQ(w.depth(1, 0), 26);
            EXPECT_EQ(w.depth(2, 0), outside ? kFarDepth : 51);
        }
    }
}

// --- dispatch -------------------------------------------------------------------------------

// A modulated 2 x 2 texture of gray 128 with alpha 128 under vertices of red
// 128: each worker shows something the others do not.
constexpr QK_RGB32 kTexel = rgba(128, 128, 128, 128);
constexpr QK_RGB32 kVertex = rgba(128, 255, 255, 255);

enum class Drawn { Host, Modulated, Modulated_Blended, Replace, Replace_Blended, Nothing };

struct Dispatch_Case {
    const char* name;
    std::function<void(Strip_Window&, Texture_Spec&)> prepare;  // before the texture is given
    Drawn expected;
    bool colors = true;
    bool normals = false;
    int count = 3;
    int parameter_width = 1;
    bool parameters = true;
    int32_t x_shift = 0;
};

QK_RGB32 shown(Drawn d) {
    // Over the untouched pixel (red 5, green 6, blue 7): blend channel by channel.
    switch (d) {
    // 8.8: 128 x ((128 << 8) + 0x80) >> 16 = 64, 128 x 0xFF80 >> 16 = 127.
    case Drawn::Modulated: return rgba(64, 127, 127, 255);
    // Scaled: 128 x (128 x 257 + 1) >> 16 = 64, 128 x 65536 >> 16 = 128.
    case Drawn::Modulated_Blended: return over(rgba(64, 128, 128, 128), kUntouched);
    case Drawn::Replace: return kTexel;
    case Drawn::Replace_Blended: return over(kTexel, kUntouched);
    default: return kUntouched;
    }
}

void run_dispatch(const Dispatch_Case& c, bool dc_form, bool blending) {
    const int32_t dx = c.x_shift;
    const QK_DCI_Point p[4] = {{0 + dx, 0, 5}, {4 + dx, 0, 5}, {2 + dx, 4, 5}, {6 + dx, 4, 5}};
    const std::vector<QK_Point> fp = to_float({p[0], p[1], p[2], p[3]});
    const QK_RGB32 colors[4] = {kVertex, kVertex, kVertex, kVertex};
    const QK_Vector normals[4] = {};
    Strip_Window w({.depth_bits = 16, .blending = blending});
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

    const std::string host = dc_form ? "QN_Standard_Draw_DC_Textured_Polytriangle"
                                     : "QN_Standard_Draw_DCI_Textured_Polytriangle";
    if (c.expected == Drawn::Host) {
        ASSERT_EQ(host_calls(), std::vector<std::string>{host});
        const qk::Logged_Call& call = qk::call_log()[0];
        EXPECT_EQ(call.count, c.count);
        EXPECT_EQ(call.data, qs);
        EXPECT_EQ(call.colors_null, cs == nullptr);
        if (dc_form) {
            EXPECT_EQ(call.points.size(), std::size_t(c.count));
        }
        EXPECT_RGBA(w.pixel(1, 1), kUntouched);
        return;
    }
    EXPECT_TRUE(host_calls().empty());
    EXPECT_RGBA(w.pixel(1, 1), shown(c.expected));
}

TEST(TexturedDispatch, EachEntryPicksTheHostOrAWorker) {
    using W = Strip_Window;
    using T = Texture_Spec;
    static const uint8_t bits[1] = {0x00};
    static const User_Pattern user{bits, 1, 1, 1};
    static QK_Lighting light;
    // What the opaque entries draw when the driver draws; the blended entries
    // draw the blended form of the same worker.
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
        {"v mode 3", [](W&, T& t) { t.v_mode = 3; }, Drawn::Host},
        {"lighting with normals", [](W& w, T&) { w.color().lighting = &light; }, Drawn::Host, true, true},
        {"lighting without normals", [](W& w, T&) { w.color().lighting = &light; }, Drawn::Modulated},
        {"normals without lighting", nullptr, Drawn::Modulated, true, true},
        {"two points", nullptr, Drawn::Nothing, true, false, 2},
        {"no parameters", nullptr, Drawn::Host, true, false, 3, 1, false},
        {"parameter width 0", nullptr, Drawn::Host, true, false, 3, 0},
        {"host-only texture", [](W&, T& t) { t.host_only = true; }, Drawn::Host},
        {"no material", [](W&, T& t) { t.material = T::No_Material; }, Drawn::Host},
        {"material without texture", [](W&, T& t) { t.material = T::Untextured_Material; }, Drawn::Host},
        {"a point outside the buffer", nullptr, Drawn::Host, true, false, 3, 1, true, 4},
        {"texel image not a power of two", [](W&, T& t) { t.width = 3, t.texels = uniform(3, 2, kTexel); },
         Drawn::Host},
    };
    for (const Dispatch_Case& c : cases)
        for (bool dc_form : {false, true})
            for (bool blending : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << (dc_form ? ", DC" : ", DCI")
                                                << (blending ? ", blending" : ""));
                Dispatch_Case k = c;
                if (blending && k.expected == Drawn::Modulated) k.expected = Drawn::Modulated_Blended;
                if (blending && k.expected == Drawn::Replace) k.expected = Drawn::Replace_Blended;
                run_dispatch(k, dc_form, blending);
            }
}

// The opaque entries hand a transparent strip to the blended entry, which
// draws it with a blended worker.
TEST(TexturedDispatch, TransparencyGoesToTheBlendedEntry) {
    const Dispatch_Case transparent{"transparency", [](Strip_Window& w, Texture_Spec&) {
                                        w.mode().advanced_options = QK_ADVANCED_TRANSPARENCY;
                                    },
                                    Drawn::Modulated_Blended};
    for (bool dc_form : {false, true}) {
        SCOPED_TRACE(dc_form);
        run_dispatch(transparent, dc_form, false);
    }
}

// The strip-edges bit wins over transparency on every entry: the edges are
// drawn in the drawing color and the textured faces are not.
TEST(TexturedDispatch, StripEdgesWinOverTransparency) {
    const QK_DCI_Point p[3] = {{0, 0, 5}, {4, 0, 5}, {2, 4, 5}};
    const std::vector<QK_Point> fp = to_float({p[0], p[1], p[2]});
    const QK_Parameter q[3] = {};
    const QK_RGB32 edge_color = rgba(9, 99, 199);
    for (bool dc_form : {false, true})
        for (bool blending : {false, true}) {
            SCOPED_TRACE(testing::Message() << (dc_form ? "DC" : "DCI") << (blending ? ", blending" : ""));
            Strip_Window w({.depth_bits = 16, .blending = blending});
            give_texture(w, Texture_Spec{.width = 2, .height = 2, .texels = uniform(2, 2, kTexel)});
            w.color().color = edge_color;
            w.mode().advanced_options = QK_ADVANCED_TRANSPARENCY | QK_ADVANCED_STRIP_EDGES;
            if (dc_form) dc(w, 3, fp.data(), nullptr, q);
            else dci(w, 3, p, nullptr, q);
            for (const std::string& f : host_calls()) EXPECT_EQ(f.find("Textured"), std::string::npos) << f;
            EXPECT_RGBA(w.pixel(0, 0), edge_color);
            EXPECT_RGBA(w.pixel(2, 1), kUntouched);
        }
}

// Establish installs the entries only with a depth buffer; their blended
// forms when alpha blending is on.
TEST(TexturedDispatch, RecordsFollowTheDepthAndBlendingConfiguration) {
    const QK_DCI_Point p[3] = {{0, 0, 5}, {4, 0, 5}, {2, 4, 5}};
    const QK_Parameter q[3] = {};
    {
        Strip_Window w({.depth_bits = 0});
        give_texture(w, Texture_Spec{.width = 2, .height = 2, .texels = uniform(2, 2, kTexel)});
        dci(w, 3, p, nullptr, q);
        EXPECT_EQ(host_calls(), std::vector<std::string>{"QN_Standard_Draw_DCI_Textured_Polytriangle"});
    }
    for (bool blending : {false, true}) {
        Strip_Window w({.depth_bits = 16, .blending = blending});
        give_texture(w, Texture_Spec{.width = 2, .height = 2, .texels = uniform(2, 2, kTexel)});
        dci(w, 3, p, nullptr, q);
        EXPECT_RGBA(w.pixel(1, 1), blending ? over(kTexel, kUntouched) : kTexel);
    }
}

}  // namespace
