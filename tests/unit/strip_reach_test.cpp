// Every strip record of both buffers in windows wider or taller than the
// walks can address, and called without the arrays it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "facade.h"
#include "material.h"
#include "support/record_window.h"

namespace {

using test_support::call_record;

struct Configuration {
    const char* name;
    int32_t color_system, depth_bits;
    bool blending;
};

// Every set of strip workers establish installs: both buffers, with and
// without depth, opaque and blended.
constexpr Configuration kConfigurations[] = {
    {"rgb32", 1, 0, false},          {"rgb32 blend", 1, 0, true},   {"rgb32 z", 1, 16, false},
    {"rgb32 z blend", 1, 16, true},  {"mapped8", 0, 0, false},      {"mapped8 z", 0, 16, false},
    {"mapped8 z blend", 0, 16, true},
};

enum class Flavor { DC, DCI, D2, D2I, D3 };
enum class Kind { Flat, Colorized, Gouraud, Textured };

constexpr Flavor kFlavors[] = {Flavor::DC, Flavor::DCI, Flavor::D2, Flavor::D2I, Flavor::D3};
constexpr Kind kKinds[] = {Kind::Flat, Kind::Colorized, Kind::Gouraud, Kind::Textured};

const char* name_of(Flavor f) {
    switch (f) {
    case Flavor::DC: return "DC";
    case Flavor::DCI: return "DCI";
    case Flavor::D2: return "2D";
    case Flavor::D2I: return "2DI";
    case Flavor::D3: return "3D";
    }
    return "?";
}
const char* name_of(Kind k) {
    switch (k) {
    case Kind::Flat: return "flat";
    case Kind::Colorized: return "colorized";
    case Kind::Gouraud: return "gouraud";
    case Kind::Textured: return "textured";
    }
    return "?";
}

// The arrays of one call, each null on request.
struct Arrays {
    std::vector<QK_DCI_Point> points;
    std::vector<QK_RGB32> colors;
    bool null_points = false;
    bool null_colors = false;
};

// Record `kind` of `flavor` called as the host calls it, with the points
// given as integers (converted exactly to the float and double flavors).
void call(const Driver_Window& w, const QK_Rendition* r, Flavor flavor, Kind kind, const Arrays& a) {
    const int count = int(a.points.size());
    std::vector<QK_Point> f;
    std::vector<QK_Point_D> d;
    for (const QK_DCI_Point& p : a.points) {
        f.push_back({float(p.x), float(p.y), float(p.z)});
        d.push_back({double(p.x), double(p.y), double(p.z)});
    }
    const QK_DCI_Point* pi = a.null_points ? nullptr : a.points.data();
    const QK_Point* pf = a.null_points ? nullptr : f.data();
    const QK_Point_D* pd = a.null_points ? nullptr : d.data();
    const QK_RGB32* c = a.null_colors ? nullptr : a.colors.data();
    std::vector<QK_Parameter> params;
    for (int i = 0; i < count; ++i) params.push_back({{0.25f * float(i % 3), 0.5f, 0.0f}});
    const float floats[4] = {};
    const QK_Vector* normals = nullptr;
    const QK_Owner o = &w.renderer();
    switch (kind) {
    case Kind::Flat:
        switch (flavor) {
        case Flavor::DC: return call_record<A_DC_POLYTRIANGLE>(o, r, count, pf);
        case Flavor::DCI: return call_record<A_DCI_POLYTRIANGLE>(o, r, count, pi);
        case Flavor::D2: return call_record<A_2D_POLYTRIANGLE>(o, r, count, pf);
        case Flavor::D2I: return call_record<A_2DI_POLYTRIANGLE>(o, r, count, pi);
        case Flavor::D3: return call_record<A_3D_POLYTRIANGLE>(o, r, count, pd);
        }
        return;
    case Kind::Colorized:
        switch (flavor) {
        case Flavor::DC: return call_record<A_DC_COLORIZED_POLYTRIANGLE>(o, r, count, pf, c, false);
        case Flavor::DCI: return call_record<A_DCI_COLORIZED_POLYTRIANGLE>(o, r, count, pi, c, false);
        case Flavor::D2: return call_record<A_2D_COLORIZED_POLYTRIANGLE>(o, r, count, pf, c, false);
        case Flavor::D2I: return call_record<A_2DI_COLORIZED_POLYTRIANGLE>(o, r, count, pi, c, false);
        case Flavor::D3: return call_record<A_3D_COLORIZED_POLYTRIANGLE>(o, r, count, pd, c, false);
        }
        return;
    case Kind::Gouraud:
        switch (flavor) {
        case Flavor::DC: return call_record<A_DC_GOURAUD_POLYTRIANGLE>(o, r, count, pf, c);
        case Flavor::DCI: return call_record<A_DCI_GOURAUD_POLYTRIANGLE>(o, r, count, pi, c);
        case Flavor::D2: return call_record<A_2D_GOURAUD_POLYTRIANGLE>(o, r, count, pf, c);
        case Flavor::D2I: return call_record<A_2DI_GOURAUD_POLYTRIANGLE>(o, r, count, pi, c);
        case Flavor::D3: return call_record<A_3D_GOURAUD_POLYTRIANGLE>(o, r, count, pd, c);
        }
        return;
    case Kind::Textured:
        switch (flavor) {
        case Flavor::DC:
            return call_record<A_DC_TEXTURED_POLYTRIANGLE>(o, r, count, pf, c, params.data(), 1, +floats, normals);
        case Flavor::DCI:
            return call_record<A_DCI_TEXTURED_POLYTRIANGLE>(o, r, count, pi, c, params.data(), 1, +floats, normals);
        case Flavor::D2:
            return call_record<A_2D_TEXTURED_POLYTRIANGLE>(o, r, count, pf, c, params.data(), 1, +floats, normals);
        case Flavor::D2I:
            return call_record<A_2DI_TEXTURED_POLYTRIANGLE>(o, r, count, pi, c, params.data(), 1, +floats, normals);
        case Flavor::D3:
            return call_record<A_3D_TEXTURED_POLYTRIANGLE>(o, r, count, pd, c, params.data(), 1, +floats, normals);
        }
        return;
    }
}

// A window of one configuration with tiling on (so that the
// double-precision records are installed), its color buffer filled with a
// value no strip here draws, its depth buffer cleared, and a rendition
// whose material has an 8 x 8 texture of one opaque texel.
struct Window {
    Window(const Configuration& c, int32_t width, int32_t height) : w(width, height), width(width), height(height) {
        w.window.set_option("Enable Tiling", true);
        w.establish(c.color_system, c.depth_bits, c.blending);
        rendition = qk::make_rendition({0, width - 1, 0, height - 1});
        const std::vector<QK_RGB32> texels(64, QK_RGB32{0x30, 0x90, 0xC0, 0xFF});
        const QK_Shared_Image image = qk_make_texel_image(8, 8, texels.data());
        const Counted_Handle<Material_Record> m = qk_make_textured_material(image, 2, 2, true);
        qk::color_state(rendition).material.assign(m.get());
        qk::color_state(rendition).color = QK_RGB32{0x20, 0x80, 0xE0, 0xFF};
        qk::color_state(rendition).color_index = 40;
        rgb32 = c.color_system == 1;
        depth = c.depth_bits != 0;
    }

    void reset() const {
        const Raster_Renderer& r = w.renderer();
        for (int32_t row = 0; row < height; ++row) {
            uint8_t* p = r.Color_Buffer->rows_by_buffer_row[row];
            if (rgb32) std::fill_n(reinterpret_cast<uint32_t*>(p), width, kUntouched32);
            else std::memset(p, kUntouched8, std::size_t(width));
            if (depth)
                std::fill_n(reinterpret_cast<uint16_t*>(r.Depth_Buffer->rows_by_buffer_row[row]), width,
                            uint16_t(0xFFFF));
        }
        qk::clear_call_log();
    }

    // Every (column, row) whose color changed.
    std::vector<std::pair<int32_t, int32_t>> changed() const {
        std::vector<std::pair<int32_t, int32_t>> out;
        const Raster_Renderer& r = w.renderer();
        for (int32_t row = 0; row < height; ++row) {
            const uint8_t* p = r.Color_Buffer->rows_by_buffer_row[row];
            for (int32_t column = 0; column < width; ++column) {
                const bool same = rgb32 ? reinterpret_cast<const uint32_t*>(p)[column] == kUntouched32
                                        : p[column] == kUntouched8;
                if (!same) out.push_back({column, row});
            }
        }
        return out;
    }

    static constexpr uint32_t kUntouched32 = 0x01020304u;
    static constexpr uint8_t kUntouched8 = 3;  // below the color cube, which starts at 16

    Driver_Window w;
    int32_t width, height;
    QK_Rendition rendition;
    bool rgb32 = true, depth = false;
};

// The hand-worked triangle (c, r), (c + 4, r), (c, r + 4): its lowest edge
// has no lower part, and row r + k holds columns c to c + 3 - k (k = 0 to 3);
// the top row r + 4 is never drawn.
std::vector<QK_DCI_Point> triangle_at(int32_t c, int32_t r) { return {{c, r, 10}, {c + 4, r, 10}, {c, r + 4, 10}}; }
std::vector<std::pair<int32_t, int32_t>> covered_by_triangle_at(int32_t c, int32_t r) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t k = 0; k < 4; ++k)
        for (int32_t column = c; column <= c + 3 - k; ++column) out.push_back({column, r + k});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    return out;
}

bool only_standard_strip_actions_logged() {
    if (qk::call_log().empty()) return false;
    for (const qk::Logged_Call& c : qk::call_log())
        if (c.function.rfind("QN_Standard_Draw_", 0) != 0 || c.function.find("Polytriangle") == std::string::npos)
            return false;
    return true;
}

// The walks hold a column in the upper half of a 16.16 value: a triangle whose
// points lie within columns and rows 0 to 32767 is drawn exactly as anywhere
// else, one with a point beyond goes to the host's standard action and draws
// nothing, in every strip record of both buffers. The windows are thin, so
// that the largest stays small.
TEST(StripReach, WindowsPastColumnOrRow32767DrawEachTriangleExactlyOrHandItToTheHost) {
    struct Case {
        int32_t width, height;  // of the window
        int32_t column, row;    // of the triangle's lowest left corner
        bool drawn;
    };
    const Case cases[] = {
        {32767, 5, 32767 - 5, 0, true},   // up to the last column of a window of 32767
        {32768, 5, 32768 - 5, 0, true},   // its point on column 32767
        {65536, 5, 32767 - 4, 0, true},   // the same, in the widest window the host makes
        {65536, 5, 32768 - 4, 0, false},  // a point on column 32768
        {65536, 5, 65536 - 5, 0, false},  // at the far end
        {5, 32767, 0, 32767 - 5, true},
        {5, 32768, 0, 32768 - 5, true},
        {5, 65536, 0, 32767 - 4, true},
        {5, 65536, 0, 32768 - 4, false},
        {5, 65536, 0, 65536 - 5, false},
    };
    for (const Configuration& config : kConfigurations)
        for (const Case& c : cases) {
            const Window window(config, c.width, c.height);
            Arrays a;
            a.points = triangle_at(c.column, c.row);
            a.colors = {QK_RGB32{0xF0, 0x40, 0x20, 0xFF}, QK_RGB32{0x10, 0xE0, 0x20, 0xFF},
                        QK_RGB32{0x20, 0x40, 0xF0, 0xFF}};
            const auto expected = covered_by_triangle_at(c.column, c.row);
            for (const Flavor flavor : kFlavors)
                for (const Kind kind : kKinds) {
                    // The textured records draw only with depth.
                    if (kind == Kind::Textured && !window.depth) continue;
                    SCOPED_TRACE(testing::Message() << config.name << ", " << name_of(flavor) << " "
                                                    << name_of(kind) << ", window " << c.width << " x " << c.height
                                                    << ", triangle at " << c.column << ", " << c.row);
                    window.reset();
                    call(window.w, &window.rendition, flavor, kind, a);
                    if (c.drawn) {
                        EXPECT_EQ(window.changed(), expected);
                        EXPECT_TRUE(qk::call_log().empty());
                    } else {
                        EXPECT_TRUE(window.changed().empty());
                        EXPECT_TRUE(only_standard_strip_actions_logged());
                    }
                }
        }
}

// The host never sends a null array with a count that reaches into it; a
// strip record given one draws nothing and reads nothing (the sanitizer
// build shows the latter), as the polylines and polygons do. A null color
// array matters only to the records that read colors: the flat records have
// none, and a modulated textured strip without colors is drawn as replace.
TEST(StripArrays, ANullPointOrColorArrayDrawsNothingInEveryStripRecord) {
    for (const Configuration& config : kConfigurations) {
        const Window window(config, 24, 20);
        for (const Flavor flavor : kFlavors)
            for (const Kind kind : kKinds)
                for (const int count : {3, 4, 70})  // 70 points: scratch arrays beyond the inline ones
                    for (const bool null_points : {true, false}) {
                        const bool null_colors = !null_points;
                        if (null_colors && (kind == Kind::Flat || kind == Kind::Textured)) continue;
                        SCOPED_TRACE(testing::Message()
                                     << config.name << ", " << name_of(flavor) << " " << name_of(kind) << ", "
                                     << count << " points, null " << (null_points ? "points" : "colors"));
                        Arrays a;
                        for (int i = 0; i < count; ++i) a.points.push_back({2 + (i * 3) % 19, i % 2 ? 15 : 3, 10});
                        a.colors.assign(std::size_t(count), QK_RGB32{0xF0, 0x40, 0x20, 0xFF});
                        a.null_points = null_points;
                        a.null_colors = null_colors;
                        window.reset();
                        call(window.w, &window.rendition, flavor, kind, a);
                        EXPECT_TRUE(window.changed().empty());
                    }
    }
}

// A texel image whose rows overlap (a pitch that cannot hold its width) is
// refused where the texture is first taken: every textured record, whatever
// its flavor, hands the call to the host and no texel is read.
TEST(StripTextures, ATexelImageWhoseRowsCannotHoldItsWidthGoesToTheHost) {
    for (const Configuration& config : kConfigurations) {
        if (config.depth_bits == 0) continue;  // the textured records draw only with depth
        Window window(config, 24, 20);
        const std::vector<QK_RGB32> texels(64, QK_RGB32{0x30, 0x90, 0xC0, 0xFF});
        const QK_Shared_Image image = qk_make_texel_image(8, 8, texels.data());
        uint8_t* const top = image->rows_in_memory_order[0];
        image->bytes_per_row = 16;  // four texels of eight
        for (int32_t i = 0; i < 8; ++i) {
            image->rows_in_memory_order[i] = top + 16 * i;
            image->rows_by_buffer_row[7 - i] = top + 16 * i;
        }
        const Counted_Handle<Material_Record> m = qk_make_textured_material(image, 2, 2, true);
        qk::color_state(window.rendition).material.assign(m.get());
        for (const Flavor flavor : kFlavors) {
            SCOPED_TRACE(testing::Message() << config.name << ", " << name_of(flavor));
            Arrays a;
            a.points = {{2, 2, 10}, {20, 3, 10}, {4, 17, 10}, {21, 16, 10}};
            a.colors.assign(4, QK_RGB32{0xF0, 0x40, 0x20, 0xFF});
            window.reset();
            call(window.w, &window.rendition, flavor, Kind::Textured, a);
            EXPECT_TRUE(window.changed().empty());
            EXPECT_TRUE(only_standard_strip_actions_logged());
        }
    }
}

}  // namespace
