// The 2D and 2DI triangle strips of the 8-bit buffer, called through their
// action records: what reaches the host, how a strip is split between the
// DCI rasterizers and the crossing-triangle drawers, and the safety limits. Expected pixels come from
// hand-worked coverage of simple triangles and the fixture's cube model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "mapped8_fixture.h"
#include "triangles/front_mapped8/front_strips.h"

namespace {

using namespace mapped8_test;

// --- the 2D and 2DI records ----------------------------------------------------------------

enum class Kind { one_color, colorized, gouraud };
enum class Flavor { integer_2di, float_2d };

const char* name_of(Kind k) {
    return k == Kind::one_color ? "one-color" : k == Kind::colorized ? "colorized" : "gouraud";
}

// Calls the record of kind and flavor with one color per point (gouraud),
// per triangle (colorized, or colors[0] when single) or none.
void draw(Mapped8_Window& w, Kind kind, Flavor flavor, const std::vector<QK_DCI_Point>& p,
          const std::vector<QK_RGB32>& colors, bool single = false) {
    const int n = int(p.size());
    const std::vector<QK_Point> f = to_float(p);
    const QK_RGB32* c = colors.empty() ? nullptr : colors.data();
    if (flavor == Flavor::integer_2di) {
        switch (kind) {
        case Kind::one_color:
            return w.call<A_2DI_POLYTRIANGLE>(n, p.data());
        case Kind::colorized:
            return w.call<A_2DI_COLORIZED_POLYTRIANGLE>(n, p.data(), c, single);
        case Kind::gouraud:
            return w.call<A_2DI_GOURAUD_POLYTRIANGLE>(n, p.data(), c);
        }
    }
    switch (kind) {
    case Kind::one_color:
        return w.call<A_2D_POLYTRIANGLE>(n, f.data());
    case Kind::colorized:
        return w.call<A_2D_COLORIZED_POLYTRIANGLE>(n, f.data(), c, single);
    case Kind::gouraud:
        return w.call<A_2D_GOURAUD_POLYTRIANGLE>(n, f.data(), c);
    }
}

// A picture from a per-pixel rule on buffer column and row: the rule gives
// the expected index, or kUntouched.
Picture expect(const Mapped8_Window& w, const std::function<uint8_t(int32_t, int32_t)>& rule,
               const std::vector<std::pair<char, uint8_t>>& legend) {
    Picture p;
    for (int32_t y = w.setup.height - 1; y >= 0; --y) {
        std::string row;
        for (int32_t x = 0; x < w.setup.width; ++x) {
            const uint8_t v = rule(x, y);
            char c = v == kUntouched ? '.' : '?';
            for (const auto& [ch, index] : legend)
                if (v == index) c = ch;
            row += c;
        }
        p.push_back(row);
    }
    return p;
}

// The per-channel dither of the crossing drawers: the color's 16.16 cube
// coordinates (byte x 5 x 256, plus 0x80) and one threshold for all three.
uint8_t per_channel(QK_RGB32 c, uint16_t t) {
    auto coordinate = [](uint8_t byte) { return int64_t(byte) * kScale * 256 + 0x80; };
    return coordinates_index(coordinate(c.r), coordinate(c.g), coordinate(c.b), t);
}

// --- the band: squares of 4 x 4 pixels on rows 1 to 4 -----------------------------------------
// Points (4k, 1), (4k, 5) for k = 0 .. squares; triangle 2k is the lower
// left half of square k (columns 4k to 4k + 3 - (row - 1)), 2k + 1 the
// upper right half.

std::vector<QK_DCI_Point> band(int squares) {
    std::vector<QK_DCI_Point> p;
    for (int k = 0; k <= squares; ++k) {
        p.push_back({4 * k, 1, 0});
        p.push_back({4 * k, 5, 0});
    }
    return p;
}

// The band triangle that owns buffer pixel (x, y), or -1.
int band_triangle(int32_t x, int32_t y, int squares) {
    if (y < 1 || y > 4 || x < 0 || x >= 4 * squares) return -1;
    const int k = x / 4;
    return (x - 4 * k) < 4 - (y - 1) ? 2 * k : 2 * k + 1;
}

// Runs are dithered by the four-candidate form, crossing triangles per
// channel; each triangle, in a run or not, takes its own color (or the one
// color of a single-color strip).
TEST(Front8Strip, RunsAndCrossingTrianglesEachDrawTheirTrianglesColor) {
    std::vector<QK_RGB32> colors;
    for (int t = 0; t < 6; ++t) colors.push_back(rgb(uint8_t(37 + 40 * t), uint8_t(10 + 40 * t), uint8_t(200 - 30 * t)));

    struct Case {
        const char* name;
        QK_Int_Rectangle clip;
        int first_run, last_run;  // the triangles drawn as a run, inclusive
        bool single;
    };
    const Case cases[] = {
        {"every point inside: the whole strip", {0, 15, 0, 11}, 0, 5, false},
        {"the last two points outside: triangles 0-3 run, 4 and 5 cross", {0, 9, 0, 11}, 0, 3, false},
        {"the first two points outside: 0 and 1 cross, 2-5 run", {2, 15, 0, 11}, 2, 5, false},
        {"single color, crossing at the end", {0, 9, 0, 11}, 0, 3, true},
    };
    for (const Case& c : cases) {
        for (const bool depth : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (depth ? ", with depth" : ""));
            Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12, .depth_bits = depth ? 16 : 0});
            w.clip().clip_rectangle = c.clip;
            draw(w, Kind::colorized, Flavor::integer_2di, band(3), colors, c.single);
            expect_pixels(w, [&](int32_t x, int32_t y) -> uint8_t {
                const int t = band_triangle(x, y, 3);
                if (t < 0 || x < c.clip.xmin || x > c.clip.xmax) return kUntouched;
                const QK_RGB32 color = colors[c.single ? 0 : t];
                const uint16_t threshold = w.threshold_at(x, y);
                return t >= c.first_run && t <= c.last_run ? candidate_index(color, threshold)
                                                           : per_channel(color, threshold);
            });
        }
    }
}

TEST(Front8Strip, TrianglesBeyondOneEdgeAreSkippedAndStripsOfAnyLengthAreSplitAlike) {
    // Left of the clip rectangle: three codes with a common side.
    {
        Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12});
        w.color().color_index = cube_at(1, 2, 3);
        w.clip().clip_rectangle = {2, 15, 0, 11};
        draw(w, Kind::one_color, Flavor::integer_2di, {{-10, 0, 0}, {-5, 5, 0}, {-8, 10, 0}, {0, 0, 0}}, {});
        EXPECT_EQ(w.coverage(), Picture(12, std::string(16, '.')));
        // Beyond the left and the bottom edge, without a common side: the
        // drawer gets it and finds no row to draw.
        w.clip().clip_rectangle = {0, 15, 0, 11};
        draw(w, Kind::one_color, Flavor::integer_2di, {{-30, 2, 0}, {2, -30, 0}, {-30, -30, 0}}, {});
        EXPECT_EQ(w.coverage(), Picture(12, std::string(16, '.')));
    }
    // 62 copies of one point and then the band: the first triangles have no
    // area, and one more lies inside square 0; the codes live on the heap.
    for (const Flavor flavor : {Flavor::integer_2di, Flavor::float_2d}) {
        SCOPED_TRACE(flavor == Flavor::integer_2di ? "2DI" : "2D");
        Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12});
        const uint8_t index = cube_at(4, 0, 2);
        w.color().color_index = index;
        w.clip().clip_rectangle = {0, 9, 0, 11};
        std::vector<QK_DCI_Point> p(62, QK_DCI_Point{3, 3, 0});
        for (const QK_DCI_Point& q : band(3)) p.push_back(q);
        ASSERT_EQ(p.size(), 70u);
        draw(w, Kind::one_color, flavor, p, {});
        EXPECT_EQ(w.picture({{'x', index}}), expect(w, [&](int32_t x, int32_t y) {
                      return band_triangle(x, y, 3) >= 0 && x <= 9 ? index : kUntouched;
                  }, {{'x', index}}));
    }
}

TEST(Front8Strip, UndrawableFacePatternsGoToTheHostWithTheCallUnchanged) {
    static const uint8_t kBits[3] = {0x1F, 0x1F, 0x1F};
    static const User_Pattern kTooNarrow = {kBits, 9, 3, 1};  // 9 columns need 2 bytes a row
    struct Case {
        const char* name;
        Face_Pattern_Id id;
        const User_Pattern* user;
    };
    const Case cases[] = {
        {"pattern 75", 75, nullptr},
        {"pattern -1", -1, nullptr},
        {"user pattern missing", 74, nullptr},
        {"user pattern too small for its width", 74, &kTooNarrow},
    };
    const std::vector<QK_DCI_Point> p = {{0, 0, 0}, {20, 0, 0}, {0, 20, 0}};
    const std::vector<QK_RGB32> colors = {rgb(1, 2, 3), rgb(4, 5, 6), rgb(7, 8, 9)};
    const char* names[2][3] = {
        {"QN_Standard_Draw_2DI_Polytriangle", "QN_Standard_Draw_2DI_Colorized_Polytriangle",
         "QN_Standard_Draw_2DI_Gouraud_Polytriangle"},
        {"QN_Standard_Draw_2D_Polytriangle", "QN_Standard_Draw_2D_Colorized_Polytriangle",
         "QN_Standard_Draw_2D_Gouraud_Polytriangle"},
    };
    for (const Case& c : cases)
        for (const bool depth : {false, true})
            for (const Flavor flavor : {Flavor::integer_2di, Flavor::float_2d})
                for (const Kind kind : {Kind::one_color, Kind::colorized, Kind::gouraud}) {
                    SCOPED_TRACE(std::string(c.name) + ", " + name_of(kind) + (depth ? ", depth" : "") +
                                 (flavor == Flavor::float_2d ? ", 2D" : ", 2DI"));
                    Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12, .depth_bits = depth ? 16 : 0});
                    w.face().face_pattern = c.id;
                    w.face().user_pattern = c.user;
                    draw(w, kind, flavor, p, colors);
                    ASSERT_EQ(qk::call_log().size(), 1u);
                    EXPECT_EQ(qk::call_log()[0].function, names[flavor == Flavor::float_2d][int(kind)]);
                    EXPECT_EQ(qk::call_log()[0].count, 3);
                    EXPECT_EQ(w.coverage(), Picture(12, std::string(16, '.')));
                }
}

TEST(Front8Strip, NothingIsReadOrDrawnWithoutAnEightBitImageOrThreePoints) {
    const std::vector<QK_DCI_Point> p = {{0, 0, 0}, {20, 0, 0}, {0, 20, 0}};
    const std::vector<QK_RGB32> colors = {rgb(1, 2, 3), rgb(4, 5, 6), rgb(7, 8, 9)};
    // Too few points, the arrays never touched.
    for (const int count : {2, 0, -1})
        for (const bool depth : {false, true}) {
            SCOPED_TRACE("count " + std::to_string(count) + (depth ? ", depth" : ""));
            Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12, .depth_bits = depth ? 16 : 0});
            w.call<A_2DI_POLYTRIANGLE>(count, nullptr);
            w.call<A_2D_POLYTRIANGLE>(count, nullptr);
            w.call<A_2DI_COLORIZED_POLYTRIANGLE>(count, nullptr, nullptr, false);
            w.call<A_2D_GOURAUD_POLYTRIANGLE>(count, nullptr, nullptr);
            EXPECT_TRUE(qk::call_log().empty());
            EXPECT_EQ(w.coverage(), Picture(12, std::string(16, '.')));
        }
    // Without any color image (never established) nothing is drawn.
    {
        Driver_Window w(8, 8);
        QK_Rendition rendition = qk::make_rendition({2, 7, 0, 7});
        qk::clear_call_log();
        draw_2di_polytriangle_mapped8(&w.renderer(), &rendition, 3, p.data());
        draw_2di_colorized_polytriangle_mapped8_z(&w.renderer(), &rendition, 3, p.data(), colors.data(), true);
        draw_2di_gouraud_polytriangle_masked_mapped8(&w.renderer(), &rendition, 3, p.data(), colors.data());
        EXPECT_TRUE(qk::call_log().empty());
        EXPECT_FALSE(w.renderer().Color_Buffer);
    }
    // A 32-bit image kept by color system 2 is drawn into a byte a column:
    // the crossing triangle (0,0) (20,0) (0,20), clipped to columns 2 to 7,
    // fills row 0 from column 2 to 7 in the drawing color's index, in the
    // first bytes of the row; the rest of the row is left alone.
    {
        Driver_Window w(8, 8);
        w.establish(1, 0, false);
        w.establish(2, 0, false);
        ASSERT_EQ(w.renderer().Color_Buffer->format, QK_IMAGE_RGB32);
        QK_Rendition rendition = qk::make_rendition({2, 7, 0, 7});
        qk::color_state(rendition).color_index = 9;
        const QK_Shared_Image& image = w.renderer().Color_Buffer;
        uint8_t* const row0 = image->rows_by_buffer_row[0];
        std::memset(row0, 0x5A, 32);
        draw_2di_polytriangle_mapped8(&w.renderer(), &rendition, 3, p.data());
        std::vector<uint8_t> expected(32, 0x5A);
        std::fill(expected.begin() + 2, expected.begin() + 8, uint8_t(9));
        EXPECT_EQ(std::vector<uint8_t>(row0, row0 + 32), expected);
    }
    // A depth entry without a depth image draws nothing.
    {
        Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12});
        draw_2di_polytriangle_mapped8_z(w.owner(), &w.rendition, 3, p.data());
        draw_2di_gouraud_polytriangle_mapped8_z(w.owner(), &w.rendition, 3, p.data(), colors.data());
        EXPECT_EQ(w.coverage(), Picture(12, std::string(16, '.')));
    }
}

TEST(Front8Strip, AClipRectangleBeyondTheWindowIsCutToTheBuffer) {
    // Far beyond the guard band as well: the drawer clips the triangle first.
    const std::vector<QK_DCI_Point> p = {{-20000, -20000, 0}, {60000, -20000, 0}, {-20000, 60000, 0}};
    for (const Kind kind : {Kind::one_color, Kind::colorized, Kind::gouraud})
        for (const bool depth : {false, true}) {
            SCOPED_TRACE(std::string(name_of(kind)) + (depth ? ", depth" : ""));
            Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12, .depth_bits = depth ? 16 : 0, .origin = {3, -2}});
            w.clip().clip_rectangle = {-100000, 100000, -100000, 100000};
            w.color().color_index = cube_at(2, 2, 2);
            draw(w, kind, Flavor::integer_2di, p, {rgb(102, 0, 50), rgb(10, 200, 90), rgb(250, 30, 0)});
            EXPECT_EQ(w.coverage(), Picture(12, std::string(16, 'X')));
        }
}

}  // namespace
