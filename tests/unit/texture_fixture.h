// What the textured strip tests of both pixel formats share: a texture and
// its material given to a window's rendition, the parameters that put a
// vertex at a texel, the textured records called as the host calls them, and
// the 8-bit window those tests draw in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "facade.h"
#include "mapped8_fixture.h"
#include "material.h"
#include "support/record_window.h"

namespace texture_test {

// Texels in memory order (top row first), width texels a row.
using Texels = std::vector<QK_RGB32>;

inline Texels uniform(int32_t width, int32_t height, QK_RGB32 texel) {
    return Texels(std::size_t(width * height), texel);
}

struct Texture_Spec {
    int32_t width = 8, height = 8;
    Texels texels;
    int32_t u_mode = 2, v_mode = 2;
    bool modulate = false;
    bool host_only = false;
    enum { Textured, No_Material, Untextured_Material } material = Textured;
};

inline void give_texture(test_support::Record_Window& w, const Texture_Spec& t) {
    if (t.material == Texture_Spec::No_Material) return w.color().material.release();
    if (t.material == Texture_Spec::Untextured_Material) return w.color().material.assign(QK_Basic_Material().get());
    const QK_Shared_Image image = qk_make_texel_image(t.width, t.height, t.texels.empty() ? nullptr : t.texels.data());
    const Counted_Handle<Material_Record> m = qk_make_textured_material(image, t.u_mode, t.v_mode, t.modulate);
    m->texture->host_only = t.host_only ? 1 : 0;
    w.color().material.assign(m.get());
}

// The parameters that put a vertex at texel (u, v) of a width x height image.
inline QK_Parameter at_texel(float u, float v, const Texture_Spec& t) {
    return QK_Parameter{{u / float(t.width), v / float(t.height), 0.0f}};
}

// The DCI and DC textured records, with no lighting floats.
inline void dci(test_support::Record_Window& w, int count, const QK_DCI_Point* p, const QK_RGB32* c,
                const QK_Parameter* q, int width = 1, const QK_Vector* normals = nullptr) {
    static const float floats[16] = {};
    w.call<A_DCI_TEXTURED_POLYTRIANGLE>(count, p, c, q, width, floats, normals);
}
inline void dc(test_support::Record_Window& w, int count, const QK_Point* p, const QK_RGB32* c, const QK_Parameter* q,
               int width = 1, const QK_Vector* normals = nullptr) {
    static const float floats[16] = {};
    w.call<A_DC_TEXTURED_POLYTRIANGLE>(count, p, c, q, width, floats, normals);
}

// One texel coordinate held over a whole triangle, and the texel it draws.
struct Outside_Case {
    const char* name;
    int32_t u_mode, v_mode;
    float u, v;
    bool drawn;
    int32_t column, memory_row;
};

inline std::vector<std::string> host_calls() {
    std::vector<std::string> names;
    for (const qk::Logged_Call& c : qk::call_log()) names.push_back(c.function);
    return names;
}

// An 8-bit window with 16-bit depth; with alpha blending on, establish
// installs the alpha-test entries.
struct Textured8_Window : mapped8_test::Mapped8_Window {
    explicit Textured8_Window(bool blending = false,
                              mapped8_test::Mapped8_Setup s = {.width = 10, .height = 10, .depth_bits = 16})
        : Mapped8_Window(s) {
        if (blending) {
            w.establish(s.color_system, s.depth_bits, true);
            fill(mapped8_test::kUntouched);
            fill_depth(mapped8_test::kFarDepth);
            qk::clear_call_log();
        }
    }
};

// Rows 0 to 3 of (0,0) (4,0) (2,4): columns 0-3, 1-3, 1-2 and 2. Row 2 is a
// span of width 2, row 3 of width 1.
inline constexpr QK_DCI_Point kTriangle[3] = {{0, 0, 0}, {4, 0, 102}, {2, 4, 101}};

namespace rgb32 {

// Texel (column, memory row) of a numbered image: blue the column, green the
// memory row; the alpha byte is 0 in column 0 so that an opaque path shows
// it stores the alpha it reads.
inline QK_RGB32 numbered_texel(int32_t column, int32_t memory_row) {
    return QK_RGB32{uint8_t(10 + column), uint8_t(20 + memory_row), 0x40, uint8_t(column == 0 ? 0 : 0x90)};
}
inline Texels numbered(int32_t width, int32_t height) {
    Texels t;
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column) t.push_back(numbered_texel(column, row));
    return t;
}
// The blend of a partly transparent source over a pixel, made opaque.
inline QK_RGB32 over(QK_RGB32 s, QK_RGB32 d) {
    auto mix = [&](uint8_t a, uint8_t b) { return uint8_t((a * s.a + b * (255 - s.a)) / 255); };
    return QK_RGB32{mix(s.b, d.b), mix(s.g, d.g), mix(s.r, d.r), 255};
}

}  // namespace rgb32

namespace mapped8 {

using mapped8_test::rgb;

// Texel (column, memory row) of a numbered image: red climbs with the
// column, green with the memory row, so that neighbours dither apart.
inline QK_RGB32 numbered_texel(int32_t column, int32_t memory_row) {
    return rgb(uint8_t(255 - 30 * column), uint8_t(40 + 70 * memory_row), 90, uint8_t(column == 0 ? 0 : 200));
}
inline Texels numbered(int32_t width, int32_t height) {
    Texels t;
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column) t.push_back(numbered_texel(column, row));
    return t;
}

// --- the textured pixel, modelled ------------------------------------------------------------
// A channel's 8.8 cube coordinate V is 256 c s + 128 for a vertex byte c; the
// level of a texel byte x is (((x V) >> 8) + t) >> 16 with the pixel's
// threshold t; a replace strip draws as if every vertex were white.

using Coordinates = std::array<int64_t, 3>;  // red, green, blue

constexpr int64_t vertex_value(uint8_t c) { return int64_t(c) * mapped8_test::kScale * 256 + 128; }
constexpr Coordinates of_color(QK_RGB32 c) { return {vertex_value(c.r), vertex_value(c.g), vertex_value(c.b)}; }
constexpr Coordinates kWhite = of_color(rgb(255, 255, 255));

inline uint8_t textured_index(QK_RGB32 texel, const Coordinates& v, uint16_t t) {
    auto level = [t](uint8_t x, int64_t value) { return int32_t((((int64_t(x) * value) >> 8) + t) >> 16); };
    return mapped8_test::cube_at(level(texel.r, v[0]), level(texel.g, v[1]), level(texel.b, v[2]));
}

}  // namespace mapped8

}  // namespace texture_test
