// Textured 2D and 2DI strips of the 32-bit buffer with depth: inside strips
// reach the textured DCI workers, crossing triangles the textured drawers,
// clamped to the clip rectangle and cut to the guard band.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "facade.h"
#include "material.h"
#include "strip_fixture.h"

namespace {

using namespace strip_test;

using Texels = std::vector<QK_RGB32>;

// Blue the column, green the memory row; alpha 0 in column 0.
QK_RGB32 numbered_texel(int32_t column, int32_t memory_row) {
    return QK_RGB32{uint8_t(10 + column), uint8_t(20 + memory_row), 0x40, uint8_t(column == 0 ? 0 : 0x90)};
}
Texels numbered(int32_t width, int32_t height) {
    Texels t;
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column) t.push_back(numbered_texel(column, row));
    return t;
}

void give_texture(Strip_Window& w, int32_t width, int32_t height, const Texels& texels, int32_t u_mode = 2,
                  int32_t v_mode = 2, bool modulate = false) {
    const QK_Shared_Image image = qk_make_texel_image(width, height, texels.data());
    const Counted_Handle<Material_Record> m = qk_make_textured_material(image, u_mode, v_mode, modulate);
    w.color().material.assign(m.get());
}

QK_Parameter at_texel(float u, float v, int32_t width, int32_t height) {
    return QK_Parameter{{u / float(width), v / float(height), 0.0f}};
}

void call(Strip_Window& w, int record, int count, const QK_DCI_Point* p, const QK_RGB32* c, const QK_Parameter* q,
          int width = 1, const QK_Vector* normals = nullptr) {
    qk_call_action<Textured_2DI_Action>(w.owner(), record, &w.rendition, count, p, c, q, width, nullptr, normals);
}
void call_2d(Strip_Window& w, int count, const QK_Point* p, const QK_RGB32* c, const QK_Parameter* q) {
    w.call<A_2D_TEXTURED_POLYTRIANGLE>(count, p, c, q, 1, nullptr, nullptr);
}

std::vector<std::string> host_calls() {
    std::vector<std::string> names;
    for (const qk::Logged_Call& c : qk::call_log()) names.push_back(c.function);
    return names;
}

// (0,0) (8,0) (0,8) with u = x and v = y: pixel (x, y) reads texel u = x,
// v = y, for x + y < 8.
const QK_DCI_Point kCorner[3] = {{0, 0, 40}, {8, 0, 40}, {0, 8, 40}};

// The same strip on record 22 as on record 23 when it lies inside; clipped
// to the rectangle's columns 0 to 4 when it crosses it, every drawn pixel the
// texel under it (the crossing drawer has no narrow span forms, and with
// u = x none is needed).
TEST(TexturedFront, InsideStripsAndCrossingTrianglesShowTheSameTexels) {
    const QK_Parameter q[3] = {at_texel(0, 0, 8, 8), at_texel(8, 0, 8, 8), at_texel(0, 8, 8, 8)};
    for (int32_t clip_right : {9, 4}) {
        for (bool blending : {false, true}) {
            SCOPED_TRACE(testing::Message() << "clip right " << clip_right << (blending ? ", blending" : ""));
            Strip_Window w({.width = 10, .height = 10, .depth_bits = 16, .blending = blending});
            give_texture(w, 8, 8, numbered(8, 8));
            w.clip().clip_rectangle = {0, clip_right, 0, 9};
            call(w, A_2DI_TEXTURED_POLYTRIANGLE, 3, kCorner, nullptr, q);
            EXPECT_TRUE(host_calls().empty());
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x) {
                    SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
                    const bool covered = x + y < 8 && x <= clip_right;
                    // Column 0 is transparent: the blended kinds leave it.
                    const bool drawn = covered && !(blending && x == 0);
                    QK_RGB32 expected = kUntouched;
                    if (drawn) {
                        const QK_RGB32 t = numbered_texel(x, 7 - y);
                        auto mix = [&](uint8_t s, uint8_t d) { return uint8_t((s * t.a + d * (255 - t.a)) / 255); };
                        expected = blending ? QK_RGB32{mix(t.b, kUntouched.b), mix(t.g, kUntouched.g),
                                                       mix(t.r, kUntouched.r), 255}
                                            : t;
                    }
                    EXPECT_RGBA(w.pixel(x, y), expected);
                    EXPECT_EQ(w.depth(x, y), drawn ? 40 : kFarDepth);
                }
        }
    }
}

// One texel and one vertex color over a crossing triangle (columns 0 to 2 of
// the 4 it covers): 8.8 colors in the opaque kind, scaled ones in the
// blended kind.
TEST(TexturedFront, CrossingTrianglesModulateLikeTheInsideRuns) {
    struct Case {
        const char* name;
        bool blending;
        QK_RGB32 texel, vertex;
        bool drawn;
        QK_RGB32 after;
    };
    const QK_RGB32 gray = rgba(40, 40, 40, 255);
    const Case cases[] = {
        {"opaque white on white", false, rgba(255, 255, 255), rgba(255, 255, 255), true, rgba(254, 254, 254)},
        {"opaque keeps alpha 255", false, rgba(128, 128, 128, 0), rgba(255, 255, 255, 0), true, rgba(127, 127, 127)},
        {"blended white on white", true, rgba(255, 255, 255), rgba(255, 255, 255), true, rgba(255, 255, 255)},
        {"blended vertex alpha 128", true, rgba(200, 200, 200), rgba(255, 255, 255, 128), true, rgba(120, 120, 120)},
        {"blended vertex alpha 0 hides", true, rgba(255, 255, 255), rgba(255, 255, 255, 0), false, gray},
    };
    const QK_DCI_Point p[3] = {{0, 0, 0}, {4, 0, 102}, {2, 4, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strip_Window w({.depth_bits = 16, .blending = c.blending});
        give_texture(w, 2, 2, Texels(4, c.texel), 2, 2, true);
        w.clip().clip_rectangle = {0, 2, 0, 7};
        w.fill(gray);
        const QK_Parameter q[3] = {at_texel(1, 1, 2, 2), at_texel(1, 1, 2, 2), at_texel(1, 1, 2, 2)};
        const QK_RGB32 colors[3] = {c.vertex, c.vertex, c.vertex};
        call(w, A_2DI_TEXTURED_POLYTRIANGLE, 3, p, colors, q);
        EXPECT_TRUE(host_calls().empty());
        EXPECT_RGBA(w.pixel(1, 1), c.after);
        EXPECT_RGBA(w.pixel(0, 0), c.after);
        EXPECT_RGBA(w.pixel(3, 0), gray);  // beyond the clip rectangle
        EXPECT_EQ(w.depth(1, 1), c.drawn ? 25 : kFarDepth);
    }
}

// A constant u just off the texture on a crossing triangle: mode 0 leaves
// pixels and depth, mode 2 wraps to the last column.
TEST(TexturedFront, CrossingTrianglesSkipOrWrapOutsideTexels) {
    const QK_DCI_Point p[3] = {{0, 0, 0}, {4, 0, 102}, {2, 4, 101}};
    for (int32_t mode : {0, 2}) {
        SCOPED_TRACE(mode);
        Strip_Window w({.depth_bits = 16});
        give_texture(w, 8, 1, numbered(8, 1), mode, 2);
        w.clip().clip_rectangle = {0, 2, 0, 7};
        const QK_Parameter q[3] = {at_texel(-1, 0, 8, 1), at_texel(-1, 0, 8, 1), at_texel(-1, 0, 8, 1)};
        call(w, A_2DI_TEXTURED_POLYTRIANGLE, 3, p, nullptr, q);
        EXPECT_RGBA(w.pixel(1, 1), mode == 0 ? kUntouched : numbered_texel(7, 0));
        EXPECT_EQ(w.depth(1, 1), mode == 0 ? kFarDepth : 25);
    }
}

// A triangle reaching beyond the guard band goes through the clipper, whose
// vertices carry one parameter each; the strip's own vertices are
// param_width parameters apart, with junk between them. v = y + 0.5 on the
// whole plane (so float rounding in the clipper cannot move a truncated v),
// and u = 3: pixel (x, y) reads texel (3, y mod 4).
TEST(TexturedFront, GuardBandTrianglesTakeTheClippersParameters) {
    const QK_DCI_Point p[3] = {{-4100, 0, 7}, {30, 0, 7}, {0, 41, 7}};
    const QK_Parameter junk = at_texel(6.5f, 2.5f, 8, 4);
    const QK_Parameter q[6] = {at_texel(3.5f, 0.5f, 8, 4), junk, at_texel(3.5f, 0.5f, 8, 4), junk,
                               at_texel(3.5f, 41.5f, 8, 4), junk};
    for (bool blending : {false, true}) {
        SCOPED_TRACE(blending);
        Strip_Window w({.width = 10, .height = 10, .depth_bits = 16, .blending = blending});
        give_texture(w, 8, 4, numbered(8, 4));
        call(w, A_2DI_TEXTURED_POLYTRIANGLE, 3, p, nullptr, q, 2);
        EXPECT_TRUE(host_calls().empty());
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
                // Blended by the texel's alpha 0x90 in the blended kind.
                const QK_RGB32 t = numbered_texel(3, 3 - (y & 3));
                auto mix = [&](uint8_t s, uint8_t d) { return uint8_t((s * t.a + d * (255 - t.a)) / 255); };
                const QK_RGB32 expected =
                    blending ? QK_RGB32{mix(t.b, kUntouched.b), mix(t.g, kUntouched.g), mix(t.r, kUntouched.r), 255}
                             : t;
                EXPECT_RGBA(w.pixel(x, y), expected);
                EXPECT_EQ(w.depth(x, y), 7);
            }
    }
}

// A strip whose first triangle crosses the clip rectangle's left side and
// whose second lies inside: the run starts one point (param_width
// parameters) on. With u = x and v = y on the whole plane every drawn pixel
// shows the texel under it, whichever path drew it.
TEST(TexturedFront, RunsAndCrossingTrianglesStepParametersByTheWidth) {
    const QK_DCI_Point p[4] = {{0, 0, 9}, {8, 0, 9}, {1, 8, 9}, {9, 8, 9}};
    const QK_Parameter junk = at_texel(13, 13, 16, 16);
    QK_Parameter q[8];
    for (int k = 0; k < 4; ++k) {
        q[2 * k] = at_texel(float(p[k].x), float(p[k].y), 16, 16);
        q[2 * k + 1] = junk;
    }
    for (bool modulated : {false, true}) {
        SCOPED_TRACE(modulated);
        Strip_Window w({.width = 10, .height = 10, .depth_bits = 16});
        std::vector<QK_RGB32> texels;
        for (int32_t row = 0; row < 16; ++row)
            for (int32_t column = 0; column < 16; ++column)
                texels.push_back(rgba(uint8_t(column * 16), uint8_t(row * 16), 0x40, 0x80));
        give_texture(w, 16, 16, texels, 2, 2, modulated);
        w.clip().clip_rectangle = {1, 9, 0, 9};
        const QK_RGB32 white[4] = {rgba(255, 255, 255), rgba(255, 255, 255), rgba(255, 255, 255),
                                   rgba(255, 255, 255)};
        call(w, A_2DI_TEXTURED_POLYTRIANGLE, 4, p, white, q, 2);
        int drawn = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
                if (same(w.pixel(x, y), kUntouched)) continue;
                ++drawn;
                EXPECT_GE(x, 1);
                // 8.8 white: a channel c becomes (c x 0xFF80) >> 16.
                auto shown = [&](int c) { return uint8_t(modulated ? (c * 0xFF80) >> 16 : c); };
                EXPECT_RGBA(w.pixel(x, y),
                            rgba(shown(x * 16), shown((15 - y) * 16), shown(0x40), modulated ? 255 : 0x80));
            }
        EXPECT_FALSE(same(w.pixel(2, 2), kUntouched));  // the crossing triangle
        EXPECT_FALSE(same(w.pixel(7, 6), kUntouched));  // the run
        EXPECT_GT(drawn, 30);
    }
}

// The dispatchers of records 20 and 22: textures the driver does not draw go
// to the host with the call as it came, the edges bit draws edges, and the
// transparency bit reaches the blended kinds.
TEST(TexturedFront, DispatchersSendWhatTheyDoNotDrawToTheHost) {
    static QK_Lighting light;
    const QK_Vector normals[3] = {};
    const QK_Parameter q[3] = {};
    struct Case {
        const char* name;
        void (*prepare)(Strip_Window&);
        bool normals;
        const char* expect;  // host function, or null when the driver draws
    };
    const Case cases[] = {
        {"accepted", [](Strip_Window&) {}, false, nullptr},
        {"texture flag", [](Strip_Window& w) { w.mode().texture_flags = 1; }, false, "Textured"},
        {"depth off", [](Strip_Window& w) { w.clip().depth_flag = 0; }, false, "Textured"},
        {"pattern 75", [](Strip_Window& w) { w.face().face_pattern = 75; }, false, "Textured"},
        {"lit with normals", [](Strip_Window& w) { w.color().lighting = &light; }, true, "Textured"},
        {"lit without normals", [](Strip_Window& w) { w.color().lighting = &light; }, false, nullptr},
        {"no material", [](Strip_Window& w) { w.color().material.release(); }, false, "Textured"},
    };
    for (const Case& c : cases)
        for (bool two_d : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (two_d ? ", 2D" : ", 2DI"));
            Strip_Window w({.depth_bits = 16});
            give_texture(w, 2, 2, Texels(4, rgba(1, 2, 3)));
            c.prepare(w);
            const int64_t live = qk::live_counted_objects();
            const std::vector<QK_Point> fp = to_float({{0, 0, 5}, {4, 0, 5}, {2, 4, 5}});
            const QK_DCI_Point p[3] = {{0, 0, 5}, {4, 0, 5}, {2, 4, 5}};
            if (two_d)
                w.call<A_2D_TEXTURED_POLYTRIANGLE>(3, fp.data(), nullptr, q, 1, nullptr, c.normals ? normals : nullptr);
            else call(w, A_2DI_TEXTURED_POLYTRIANGLE, 3, p, nullptr, q, 1, c.normals ? normals : nullptr);
            EXPECT_EQ(qk::live_counted_objects(), live);
            if (c.expect) {
                ASSERT_EQ(host_calls().size(), 1u);
                EXPECT_EQ(host_calls()[0], two_d ? "QN_Standard_Draw_2D_Textured_Polytriangle"
                                                 : "QN_Standard_Draw_2DI_Textured_Polytriangle");
                EXPECT_RGBA(w.pixel(1, 1), kUntouched);
            } else {
                EXPECT_TRUE(host_calls().empty());
                EXPECT_RGBA(w.pixel(1, 1), rgba(1, 2, 3));
            }
        }
}

TEST(TexturedFront, TransparencyBlendsAndStripEdgesDrawEdges) {
    const QK_DCI_Point p[3] = {{0, 0, 5}, {4, 0, 5}, {2, 4, 5}};
    const QK_Parameter q[3] = {};
    const QK_RGB32 texel = rgba(200, 40, 0, 128);  // over (5, 6, 7): (200 x 128 + 5 x 127) / 255 = 102 ...
    {
        Strip_Window w({.depth_bits = 16});
        give_texture(w, 2, 2, Texels(4, texel));
        w.mode().advanced_options = QK_ADVANCED_TRANSPARENCY;
        call(w, A_2DI_TEXTURED_POLYTRIANGLE, 3, p, nullptr, q);
        EXPECT_RGBA(w.pixel(1, 1), rgba(102, 23, 3, 255));
    }
    for (bool blending : {false, true}) {
        Strip_Window w({.depth_bits = 16, .blending = blending});
        give_texture(w, 2, 2, Texels(4, texel));
        w.color().color = rgba(9, 99, 199);
        w.mode().advanced_options = QK_ADVANCED_TRANSPARENCY | QK_ADVANCED_STRIP_EDGES;
        call(w, A_2DI_TEXTURED_POLYTRIANGLE, 3, p, nullptr, q);
        for (const std::string& f : host_calls()) EXPECT_EQ(f.find("Textured"), std::string::npos) << f;
        EXPECT_RGBA(w.pixel(0, 0), rgba(9, 99, 199));
        EXPECT_RGBA(w.pixel(2, 1), kUntouched);
    }
}

// A 2D strip is the 2DI strip of its rounded points.
TEST(TexturedFront, TwoDStripsDrawTheirRoundedPoints) {
    const QK_Parameter q[3] = {at_texel(0, 0, 8, 8), at_texel(8, 0, 8, 8), at_texel(0, 8, 8, 8)};
    const QK_Point fp[3] = {{0.4f, -0.3f, 39.6f}, {7.6f, 0.2f, 40.4f}, {-0.45f, 8.3f, 40.0f}};
    Strip_Window a({.width = 10, .height = 10, .depth_bits = 16});
    Strip_Window b({.width = 10, .height = 10, .depth_bits = 16});
    for (Strip_Window* w : {&a, &b}) {
        give_texture(*w, 8, 8, numbered(8, 8));
        w->clip().clip_rectangle = {0, 4, 0, 9};
    }
    call(a, A_2DI_TEXTURED_POLYTRIANGLE, 3, kCorner, nullptr, q);
    call_2d(b, 3, fp, nullptr, q);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
            EXPECT_RGBA(b.pixel(x, y), a.pixel(x, y));
            EXPECT_EQ(b.depth(x, y), a.depth(x, y));
        }
    EXPECT_RGBA(b.pixel(2, 2), numbered_texel(2, 5));
}

}  // namespace
