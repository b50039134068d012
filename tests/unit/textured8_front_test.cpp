// Textured 2D and 2DI strips of the 8-bit buffer with depth (records 20 and
// 22): what the dispatchers hand to the host, inside strips drawn as the DCI
// record draws them, and crossing triangles clamped to the clip rectangle
// with the texel, depth and dither index worked out for each pixel.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "facade.h"
#include "mapped8_fixture.h"
#include "texture_fixture.h"
#include "material.h"

namespace {

using namespace mapped8_test;

using Texels = std::vector<QK_RGB32>;

// Texel (column, memory row): red falls with the column, green climbs with
// the memory row; alpha 0 in column 0.
QK_RGB32 numbered_texel(int32_t column, int32_t memory_row) {
    return rgb(uint8_t(255 - 30 * column), uint8_t(40 + 70 * memory_row), 90, uint8_t(column == 0 ? 0 : 200));
}
Texels numbered(int32_t width, int32_t height) {
    Texels t;
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column) t.push_back(numbered_texel(column, row));
    return t;
}

struct Texture {
    int32_t width = 8, height = 1;
    int32_t u_mode = 2, v_mode = 2;
    bool modulate = false;
};

// An 8-bit window with 16-bit depth; with alpha blending on, establish
// installs the alpha-test dispatchers.
struct Window : Mapped8_Window {
    explicit Window(bool blending = false) : Mapped8_Window({.width = 10, .height = 10, .depth_bits = 16}) {
        if (blending) {
            w.establish(0, 16, true);
            fill(kUntouched);
            fill_depth(kFarDepth);
            qk::clear_call_log();
        }
    }
    void give(const Texture& t, const Texels& texels) {
        const QK_Shared_Image image = qk_make_texel_image(t.width, t.height, texels.data());
        const Counted_Handle<Material_Record> m = qk_make_textured_material(image, t.u_mode, t.v_mode, t.modulate);
        color().material.assign(m.get());
    }
    void textured(int record, int count, const QK_DCI_Point* p, const QK_RGB32* c, const QK_Parameter* q, int width = 1,
                  const QK_Vector* normals = nullptr) {
        static const float floats[16] = {};
        if (record == A_2D_TEXTURED_POLYTRIANGLE) {
            const std::vector<QK_Point> f = to_float(std::vector<QK_DCI_Point>(p, p + count));
            return qk_call_action<Textured_2D_Action>(owner(), record, &rendition, count, f.data(), c, q, width,
                                                      floats, normals);
        }
        qk_call_action<Textured_2DI_Action>(owner(), record, &rendition, count, p, c, q, width, floats, normals);
    }
};

QK_Parameter at_texel(float u, float v, const Texture& t) {
    return QK_Parameter{{u / float(t.width), v / float(t.height), 0.0f}};
}

std::vector<std::string> host_calls() {
    std::vector<std::string> names;
    for (const qk::Logged_Call& c : qk::call_log()) names.push_back(c.function);
    return names;
}

// The textured pixel, modelled: a channel's 8.8 cube coordinate is
// 256 c s + 128 for a vertex byte c (s = 5 on the fixture's cube); the level
// of a texel byte x is (((x V) >> 8) + t) >> 16 with the pixel's threshold
// t; replace draws as if every vertex were white.
using Coordinates = std::array<int64_t, 3>;
constexpr int64_t vertex_value(uint8_t c) { return int64_t(c) * kScale * 256 + 128; }
constexpr Coordinates of_color(QK_RGB32 c) { return {vertex_value(c.r), vertex_value(c.g), vertex_value(c.b)}; }
constexpr Coordinates kWhite = of_color(rgb(255, 255, 255));

uint8_t textured_index(QK_RGB32 texel, const Coordinates& v, uint16_t t) {
    auto level = [t](uint8_t x, int64_t value) { return int32_t((((int64_t(x) * value) >> 8) + t) >> 16); };
    return cube_at(level(texel.r, v[0]), level(texel.g, v[1]), level(texel.b, v[2]));
}

constexpr int kRecords[2] = {A_2D_TEXTURED_POLYTRIANGLE, A_2DI_TEXTURED_POLYTRIANGLE};
const char* name_of(int record) { return record == A_2D_TEXTURED_POLYTRIANGLE ? "2D" : "2DI"; }

// Rows 0 to 3 of (0,0) (4,0) (2,4) with u 0 at (0,0) and (2,4) and 8 at
// (4,0): the u each pixel reads and its depth (z 0, 102, 101), -1 where the
// triangle does not reach. Row 2 is a span of width 2, row 3 of width 1.
const QK_DCI_Point kTriangle[3] = {{0, 0, 0}, {4, 0, 102}, {2, 4, 101}};
constexpr int kU[4][4] = {{0, 2, 4, 6}, {-1, 0, 2, 4}, {-1, 0, 2, -1}, {-1, -1, 0, -1}};
constexpr int kDepth[4][4] = {{0, 26, 51, 77}, {-1, 25, 51, 76}, {-1, 51, 77, -1}, {-1, -1, 76, -1}};

// --- the dispatchers --------------------------------------------------------------------------

// What the driver does not draw goes to the host with the call as it came;
// every reference taken is given back.
TEST(Textured8Front, DispatchersSendWhatTheyDoNotDrawToTheHost) {
    static QK_Lighting light;
    const QK_Vector normals[3] = {};
    struct Case {
        const char* name;
        void (*prepare)(Window&);
        bool normals;
        bool host;
    };
    const Case cases[] = {
        {"accepted", [](Window&) {}, false, false},
        {"pattern 75", [](Window& w) { w.face().face_pattern = 75; }, false, true},
        {"depth flag 0", [](Window& w) { w.clip().depth_flag = 0; }, false, true},
        {"texture flag", [](Window& w) { w.mode().texture_flags = 1; }, false, true},
        {"lit with normals", [](Window& w) { w.color().lighting = &light; }, true, true},
        {"lit without normals", [](Window& w) { w.color().lighting = &light; }, false, false},
        {"no material", [](Window& w) { w.color().material.release(); }, false, true},
    };
    const Texture t{.width = 2, .height = 2};
    const QK_Parameter q[3] = {at_texel(1, 1, t), at_texel(1, 1, t), at_texel(1, 1, t)};
    const QK_DCI_Point p[3] = {{0, 0, 5}, {4, 0, 5}, {2, 4, 5}};
    for (const Case& c : cases)
        for (int record : kRecords)
            for (bool blending : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << name_of(record) << (blending ? ", alpha test" : ""));
                Window w(blending);
                w.give(t, Texels(4, rgb(255, 0, 0)));
                c.prepare(w);
                const int64_t live = qk::live_counted_objects();
                w.textured(record, 3, p, nullptr, q, 1, c.normals ? normals : nullptr);
                EXPECT_EQ(qk::live_counted_objects(), live);
                if (c.host) {
                    ASSERT_EQ(host_calls().size(), 1u);
                    EXPECT_EQ(host_calls()[0], record == A_2D_TEXTURED_POLYTRIANGLE
                                                   ? "QN_Standard_Draw_2D_Textured_Polytriangle"
                                                   : "QN_Standard_Draw_2DI_Textured_Polytriangle");
                    EXPECT_EQ(qk::call_log()[0].count, 3);
                    EXPECT_EQ(w.pixel(1, 1), kUntouched);
                } else {
                    EXPECT_TRUE(host_calls().empty());
                    EXPECT_EQ(w.pixel(1, 1), textured_index(rgb(255, 0, 0), kWhite, w.threshold_at(1, 1)));
                }
            }
    // u mode 1 is neither "nothing outside" nor "repeat".
    Window w;
    w.give(Texture{.width = 2, .height = 2, .u_mode = 1}, Texels(4, rgb(255, 0, 0)));
    w.textured(A_2DI_TEXTURED_POLYTRIANGLE, 3, p, nullptr, q);
    EXPECT_EQ(host_calls(), std::vector<std::string>{"QN_Standard_Draw_2DI_Textured_Polytriangle"});
}

// --- inside strips ----------------------------------------------------------------------------

// A strip wholly inside the clip rectangle is drawn as the DCI record draws
// it, with its colors and its param_width parameters a point.
TEST(Textured8Front, InsideStripsAreDrawnAsTheDciRecordDrawsThem) {
    const Texture t{.width = 8, .height = 8, .modulate = true};
    const QK_DCI_Point p[4] = {{0, 0, 9}, {0, 8, 30}, {8, 1, 9}, {9, 9, 50}};
    const QK_Parameter junk{{0.9f, 0.9f, 0.9f}};
    const QK_Parameter q[8] = {at_texel(0, 0, t), junk, at_texel(0, 8, t), junk,
                               at_texel(8, 1, t), junk, at_texel(9, 9, t), junk};
    const QK_RGB32 colors[4] = {rgb(255, 255, 255), rgb(40, 200, 90), rgb(255, 0, 128), rgb(10, 20, 30)};
    for (int record : kRecords)
        for (bool blending : {false, true}) {
            SCOPED_TRACE(testing::Message() << name_of(record) << (blending ? ", alpha test" : ""));
            Window front(blending), dci(blending);
            for (Window* w : {&front, &dci}) w->give(t, numbered(8, 8));
            front.textured(record, 4, p, colors, q, 2);
            dci.textured(A_DCI_TEXTURED_POLYTRIANGLE, 4, p, colors, q, 2);
            EXPECT_TRUE(host_calls().empty());
            int drawn = 0;
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x) {
                    SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
                    EXPECT_EQ(front.pixel(x, y), dci.pixel(x, y));
                    EXPECT_EQ(front.depth(x, y), dci.depth(x, y));
                    drawn += front.pixel(x, y) != kUntouched;
                }
            EXPECT_GT(drawn, 40);
        }
}

// --- crossing triangles -------------------------------------------------------------------------

// The triangle cut at the clip rectangle's right side (column 2): every pixel
// left of it carries the texel, depth and dither of the whole triangle; in
// the alpha-test forms texel column 0 (alpha 0) leaves pixel and depth, and
// any other alpha draws as the plain forms do. Modulated by a white vertex
// the index is the replace index; by another color, that color's product.
TEST(Textured8Front, CrossingTrianglesCarryTheWholeTrianglesValues) {
    struct Case {
        const char* name;
        bool modulate;
        QK_RGB32 vertex;
    };
    const Case cases[] = {
        {"replace", false, rgb(0, 0, 0)},
        {"modulated by white", true, rgb(255, 255, 255)},
        {"modulated by a color", true, rgb(200, 100, 40)},
    };
    for (const Case& c : cases)
        for (int record : kRecords)
            for (bool alpha_test : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << name_of(record) << (alpha_test ? ", alpha test" : ""));
                const Texture t{.width = 8, .height = 1, .modulate = c.modulate};
                const QK_Parameter q[3] = {at_texel(0, 0, t), at_texel(8, 0, t), at_texel(0, 0, t)};
                const QK_RGB32 colors[3] = {c.vertex, c.vertex, c.vertex};
                const Coordinates v = c.modulate ? of_color(c.vertex) : kWhite;
                Window w(alpha_test);
                w.give(t, numbered(8, 1));
                w.clip().clip_rectangle = {0, 2, 0, 9};
                w.textured(record, 3, kTriangle, colors, q);
                EXPECT_TRUE(host_calls().empty());
                for (int row = 0; row < 5; ++row)
                    for (int column = 0; column < 5; ++column) {
                        SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
                        const int u = row < 4 && column < 4 ? kU[row][column] : -1;
                        const bool drawn = u >= 0 && column <= 2 && !(alpha_test && u == 0);
                        EXPECT_EQ(w.pixel(column, row),
                                  drawn ? textured_index(numbered_texel(u, 0), v, w.threshold_at(column, row))
                                        : kUntouched);
                        EXPECT_EQ(w.depth(column, row), drawn ? kDepth[row][column] : kFarDepth);
                    }
            }
}

// One texel coordinate held over a crossing triangle, just past the image's
// ends: "nothing outside" leaves pixel and depth, "repeat" wraps; v = 0 is
// the image's bottom row, the last in memory.
TEST(Textured8Front, CrossingTrianglesSkipOrWrapOutsideTexels) {
    const texture_test::Outside_Case cases[] = {
        {"u -1, nothing outside", 0, 2, -1, 1, false, 0, 0}, {"u 8, nothing outside", 0, 2, 8, 1, false, 0, 0},
        {"u -1 repeats", 2, 0, -1, 1, true, 7, 2},           {"u 8 repeats", 2, 0, 8, 1, true, 0, 2},
        {"v 0 is the bottom row", 0, 0, 3, 0, true, 3, 3},
    };
    const QK_DCI_Point p[3] = {{-3, 0, 0}, {4, 0, 102}, {2, 4, 101}};
    for (const texture_test::Outside_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Texture t{.width = 8, .height = 4, .u_mode = c.u_mode, .v_mode = c.v_mode};
        const QK_Parameter q = at_texel(c.u, c.v, t);
        const QK_Parameter qs[3] = {q, q, q};
        Window w;
        w.give(t, numbered(8, 4));
        w.clip().clip_rectangle = {0, 9, 0, 9};
        w.textured(A_2DI_TEXTURED_POLYTRIANGLE, 3, p, nullptr, qs);
        EXPECT_TRUE(host_calls().empty());
        for (const auto& [column, row] : {std::pair{0, 0}, {1, 1}, {2, 3}}) {
            SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
            EXPECT_EQ(w.pixel(column, row), c.drawn ? textured_index(numbered_texel(c.column, c.memory_row), kWhite,
                                                                     w.threshold_at(column, row))
                                                    : kUntouched);
            EXPECT_NE(w.depth(column, row) == kFarDepth, c.drawn);
        }
    }
}

// Under "Enable Tiling" the double-precision record draws through record
// 22: the same crossing triangle, the same pixels.
TEST(Textured8Front, TheDoublePrecisionRecordDrawsThroughRecord22) {
    const Texture t{.width = 8, .height = 1};
    const QK_Parameter q[3] = {at_texel(0, 0, t), at_texel(8, 0, t), at_texel(0, 0, t)};
    const QK_Point_D d[3] = {{0, 0, 0}, {4, 0, 102}, {2, 4, 101}};
    Window tiled, direct;
    tiled.w.window.set_option("Enable Tiling", true);
    tiled.w.establish(0, 16, false);
    for (Window* w : {&tiled, &direct}) {
        w->give(t, numbered(8, 1));
        w->clip().clip_rectangle = {0, 2, 0, 9};
        w->fill(kUntouched);
        w->fill_depth(kFarDepth);
    }
    qk::clear_call_log();
    tiled.call<A_3D_TEXTURED_POLYTRIANGLE>(3, d, nullptr, q, 1, nullptr, nullptr);
    direct.textured(A_2DI_TEXTURED_POLYTRIANGLE, 3, kTriangle, nullptr, q);
    EXPECT_TRUE(host_calls().empty());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
            EXPECT_EQ(tiled.pixel(x, y), direct.pixel(x, y));
            EXPECT_EQ(tiled.depth(x, y), direct.depth(x, y));
        }
    EXPECT_NE(direct.pixel(1, 1), kUntouched);
}

}  // namespace
