// The crossing-triangle drawers of the 8-bit strips, reached through the 2D
// and 2DI records with a clip rectangle that cuts the triangle: coverage,
// the per-channel dither of colorized and gouraud triangles, face patterns,
// merge control, depth and the complex-clip mask. Expected values are worked
// out by hand for right triangles whose edges step by whole pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/mask_cache.h"
#include "mapped8_fixture.h"

namespace {

using namespace mapped8_test;

enum class Kind { one_color, colorized, gouraud };

void draw_2di(Mapped8_Window& w, Kind kind, const std::vector<QK_DCI_Point>& p, const std::vector<QK_RGB32>& c) {
    const int n = int(p.size());
    switch (kind) {
    case Kind::one_color:
        return w.call<A_2DI_POLYTRIANGLE>(n, p.data());
    case Kind::colorized:
        return w.call<A_2DI_COLORIZED_POLYTRIANGLE>(n, p.data(), c.data(), true);
    case Kind::gouraud:
        return w.call<A_2DI_GOURAUD_POLYTRIANGLE>(n, p.data(), c.data());
    }
}

void draw_2d(Mapped8_Window& w, Kind kind, const std::vector<QK_DCI_Point>& p, const std::vector<QK_RGB32>& c) {
    const std::vector<QK_Point> f = to_float(p);
    const int n = int(p.size());
    switch (kind) {
    case Kind::one_color:
        return w.call<A_2D_POLYTRIANGLE>(n, f.data());
    case Kind::colorized:
        return w.call<A_2D_COLORIZED_POLYTRIANGLE>(n, f.data(), c.data(), true);
    case Kind::gouraud:
        return w.call<A_2D_GOURAUD_POLYTRIANGLE>(n, f.data(), c.data());
    }
}

Picture picture_of(const Mapped8_Window& w, const std::function<bool(int32_t, int32_t)>& covered) {
    Picture p;
    for (int32_t y = w.setup.height - 1; y >= 0; --y) {
        std::string row;
        for (int32_t x = 0; x < w.setup.width; ++x) row += covered(x, y) ? 'X' : '.';
        p.push_back(row);
    }
    return p;
}

uint8_t per_channel(QK_RGB32 c, uint16_t t) {
    auto coordinate = [](uint8_t byte) { return int64_t(byte) * kScale * 256 + 0x80; };
    return coordinates_index(coordinate(c.r), coordinate(c.g), coordinate(c.b), t);
}

// --- the triangle (0, 0) (10, 0) (0, 10) --------------------------------------------------------
// Its row y covers columns 0 to 9 - y (rows 0 to 9). The clip rectangle
// {2, 12, 1, 8} cuts it on three sides, so it always reaches a drawer.

constexpr QK_Int_Rectangle kCut = {2, 12, 1, 8};

std::vector<QK_DCI_Point> corner(QK_Int_Point at, int32_t z = 0) {
    return {{at.x, at.y, z}, {at.x + 10, at.y, z}, {at.x, at.y + 10, z}};
}

// Buffer pixel (x, y) of the corner triangle at the buffer origin, cut by
// kCut (in buffer coordinates).
bool corner_covers(int32_t x, int32_t y) {
    return y >= kCut.ymin && y <= kCut.ymax && x >= kCut.xmin && x <= kCut.xmax && x < 10 - y;
}

QK_Int_Rectangle shifted(QK_Int_Rectangle r, QK_Int_Point by) {
    return {r.xmin + by.x, r.xmax + by.x, r.ymin + by.y, r.ymax + by.y};
}

const std::vector<QK_RGB32> kShades = {rgb(200, 40, 90), rgb(10, 250, 30), rgb(90, 90, 250)};

TEST(Front8Drawer, ACrossingTriangleCoversItsRowsFromFirstToLastCutToTheClipRectangle) {
    for (const QK_Int_Point origin : {QK_Int_Point{0, 0}, QK_Int_Point{5, -3}})
        for (const Kind kind : {Kind::one_color, Kind::colorized, Kind::gouraud})
            for (const bool depth : {false, true})
                for (const bool two_d : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "origin " << origin.x << "," << origin.y << " kind "
                                                    << int(kind) << (depth ? " depth" : "") << (two_d ? " 2D" : ""));
                    Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12, .depth_bits = depth ? 16 : 0,
                                                   .origin = origin});
                    w.clip().clip_rectangle = shifted(kCut, origin);
                    w.color().color_index = cube_at(3, 1, 4);
                    if (two_d) draw_2d(w, kind, corner(origin), kShades);
                    else draw_2di(w, kind, corner(origin), kShades);
                    EXPECT_EQ(w.coverage(), picture_of(w, corner_covers));
                    if (depth) {
                        EXPECT_EQ(w.depth_coverage(), picture_of(w, corner_covers));
                    }
                }
}

TEST(Front8Drawer, AColorizedTriangleDithersEachChannelByThePixelsOneThreshold) {
    const QK_RGB32 color = rgb(100, 150, 200);
    struct Case {
        const char* name;
        QK_Int_Point origin;
        int32_t row_shift;  // bytes the rows are moved on: the column is the byte address's
        bool depth;
    };
    const Case cases[] = {
        {"plain", {0, 0}, 0, false},
        {"window origin: the row is the buffer row", {5, -3}, 0, false},
        {"rows moved by 3 bytes", {0, 0}, 3, false},
        {"with depth", {0, 0}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 13 columns leave room in a 16-byte pitch to move the rows.
        Mapped8_Window w(Mapped8_Setup{.width = 13, .height = 12, .depth_bits = c.depth ? 16 : 0, .origin = c.origin});
        if (c.row_shift) w.shift_rows(c.row_shift);
        w.fill(kUntouched);
        w.clip().clip_rectangle = shifted(kCut, c.origin);
        draw_2di(w, Kind::colorized, corner(c.origin), {color});
        expect_pixels(w, [&](int32_t x, int32_t y) {
            return corner_covers(x, y) ? per_channel(color, w.threshold_at(x, y)) : kUntouched;
        });
    }
}

// (0, 0) (8, 0) (0, 8) in black, red 160, black: the left edge stays at
// level 0, the right edge's red level is 800 - 100 y at row y, and row y
// spans 8 - y columns, so red climbs by exactly 100 levels (25600 in cube
// coordinates) a pixel from 0x80 at column 0; green and blue stay at 0x80.
TEST(Front8Drawer, AGouraudTriangleSteppedToTheFirstDrawnRowAndColumnDithersItsLevels) {
    const std::vector<QK_RGB32> colors = {rgb(0, 0, 0), rgb(160, 0, 0), rgb(0, 0, 0)};
    const std::vector<QK_DCI_Point> p = {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}};
    for (const int32_t ymin : {0, 3})
        for (const bool depth : {false, true}) {
            SCOPED_TRACE(testing::Message() << "ymin " << ymin << (depth ? " depth" : ""));
            Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12, .depth_bits = depth ? 16 : 0});
            w.clip().clip_rectangle = {1, 15, ymin, 11};  // column 0 cut: the span starts at column 1
            draw_2di(w, Kind::gouraud, p, colors);
            expect_pixels(w, [&](int32_t x, int32_t y) -> uint8_t {
                if (y < ymin || y > 7 || x < 1 || x >= 8 - y) return kUntouched;
                return coordinates_index(int64_t(x) * 25600 + 0x80, 0x80, 0x80, w.threshold_at(x, y));
            });
        }
}

// Colors within 3 of each other in bytes 0 to 2 draw the crossing triangle
// in its first color; 4 apart, it is shaded (and somewhere on the triangle
// a pixel then dithers to another index than the first color's).
TEST(Front8Drawer, NearFlatGouraudTrianglesAreDrawnInTheirFirstColor) {
    const QK_RGB32 c0 = {10, 10, 10, 255}, c2 = {10, 10, 13, 255};
    const QK_RGB32 near_c1 = {13, 7, 10, 255}, far_c1 = {14, 10, 10, 255};
    for (const bool depth : {false, true})
        for (const bool masked : {false, true})
            for (const bool near : {true, false}) {
                SCOPED_TRACE(testing::Message() << (near ? "near" : "4 apart") << (depth ? " depth" : "")
                                                << (masked ? " masked" : ""));
                Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12, .depth_bits = depth ? 16 : 0,
                                               .use_mask = masked});
                if (masked) w.clip_to({{-1, 17, -1, 13}});  // a mask with every bit clear
                w.clip().clip_rectangle = kCut;
                draw_2di(w, Kind::gouraud, corner({0, 0}), {c0, near ? near_c1 : far_c1, c2});
                int differing = 0;
                for (int32_t y = 0; y < 12; ++y)
                    for (int32_t x = 0; x < 16; ++x) {
                        ASSERT_EQ(w.pixel(x, y) != kUntouched, corner_covers(x, y)) << x << "," << y;
                        if (corner_covers(x, y) && w.pixel(x, y) != per_channel(c0, w.threshold_at(x, y)))
                            ++differing;
                    }
                if (near) EXPECT_EQ(differing, 0);
                else EXPECT_GT(differing, 0);
            }
}

TEST(Front8Drawer, FacePatternsAreAnchoredToTheBufferPlusThePatternOrigin) {
    // Width 5, height 3: bit px of row py, least significant first.
    static const uint8_t kBits[3] = {0x16, 0x09, 0x1C};
    static const User_Pattern kUser = {kBits, 5, 3, 1};
    const uint8_t index = cube_at(1, 4, 1), background = cube_at(5, 0, 5);
    auto mod = [](int32_t v, int32_t m) { return ((v % m) + m) % m; };
    struct Case {
        const char* name;
        Face_Pattern_Id id;
        bool invert, fill;
    };
    const Case cases[] = {
        {"user pattern", 74, false, false},
        {"user pattern, background filled", 74, false, true},
        {"user pattern inverted, filled", 74, true, true},
        {"all-background pattern 0 draws nothing", 0, false, false},
        {"pattern 0 filled: all background", 0, false, true},
        {"solid pattern inverted draws nothing", 64, true, false},
    };
    for (const Case& c : cases)
        for (const Kind kind : {Kind::one_color, Kind::colorized})
            for (const bool depth : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << " kind " << int(kind) << (depth ? " depth" : ""));
                Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12, .depth_bits = depth ? 16 : 0});
                w.clip().clip_rectangle = kCut;
                w.face().face_pattern = c.id;
                w.face().user_pattern = &kUser;
                w.mode().pattern_flags = (c.invert ? uint32_t(QK_PATTERN_INVERT) : 0u) |
                                         (c.fill ? uint32_t(QK_PATTERN_FILL_BACKGROUND) : 0u);
                w.mode().pattern_origin_x = 1;
                w.mode().pattern_origin_y = 2;
                w.color().color_index = index;
                w.color().pattern_background_index = background;
                const QK_RGB32 color = rgb(0, 255, 0);
                draw_2di(w, kind, corner({0, 0}), {color});
                auto set_bit = [&](int32_t x, int32_t y) {
                    if (c.id == 0) return true;
                    if (c.id == 64) return c.invert;
                    const bool bit = (kBits[mod(y - 2, 3)] >> mod(x - 1, 5)) & 1;
                    return bit != c.invert;
                };
                expect_pixels(w, [&](int32_t x, int32_t y) -> uint8_t {
                    if (!corner_covers(x, y)) return kUntouched;
                    if (set_bit(x, y)) return c.fill ? background : kUntouched;
                    return kind == Kind::one_color ? index : per_channel(color, w.threshold_at(x, y));
                });
                // A background bit left alone keeps its depth too.
                if (depth) {
                    EXPECT_EQ(w.depth_coverage(), picture_of(w, [&](int32_t x, int32_t y) {
                                  return corner_covers(x, y) && (c.fill || !set_bit(x, y));
                              }));
                }
            }
}

// The palette merge worked by hand on the cube: over the merge background
// the index, over the index itself nothing, over any other entry the entry
// whose levels are those of the AND of the two colors (for the levels used
// here, 0, 4 and 5, that AND is again a cube color).
uint8_t merged_by_hand(uint8_t pixel, uint8_t index, uint8_t merge_background) {
    if (pixel == merge_background) return index;
    if (pixel == index) return pixel;
    const int p = pixel - 16, i = index - 16;
    const int pl[3] = {p / 36, p / 6 % 6, p % 6}, il[3] = {i / 36, i / 6 % 6, i % 6};
    int level[3];
    for (int k = 0; k < 3; ++k) {
        const int both = (pl[k] * 51) & (il[k] * 51);
        EXPECT_EQ(both % 51, 0) << "not a cube color";
        level[k] = both / 51;
    }
    return cube_at(level[0], level[1], level[2]);
}

TEST(Front8Drawer, OneColorAndColorizedTrianglesMergeUnderMergeControlWithoutDepth) {
    const uint8_t white = cube_at(5, 5, 5);  // the default merge background
    const uint8_t yellow = cube_at(5, 5, 0), cyan = cube_at(0, 5, 5), green = cube_at(0, 5, 0);
    struct Case {
        const char* name;
        bool forced;
        int32_t mode;
        uint8_t before, after;
    };
    const Case cases[] = {
        {"over the merge background: the index", false, QK_DRAWING_MODE_MERGE, white, cyan},
        {"over the index itself: kept", false, QK_DRAWING_MODE_MERGE, cyan, cyan},
        {"over yellow: what both share", false, QK_DRAWING_MODE_MERGE, yellow, green},
        {"forced, over yellow", true, 0, yellow, green},
        {"no merge control: stored", false, 0, yellow, cyan},
    };
    for (const Case& c : cases)
        for (const bool patterned : {false, true})
            for (const bool masked : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << (patterned ? ", background of a filled pattern" : "")
                                                << (masked ? ", through a mask with no bit set" : ""));
                const bool merging = c.forced || c.mode == QK_DRAWING_MODE_MERGE;
                Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12, .use_mask = masked, .force_merge = c.forced});
                ASSERT_EQ(w.renderer().merge_background_index, white);
                if (masked) w.clip_to({{-100, 100, -100, 100}});
                w.clip().clip_rectangle = kCut;
                w.mode().drawing_mode = c.mode;
                if (patterned) {  // pattern 0 filled: every pixel is background
                    w.face().face_pattern = 0;
                    w.mode().pattern_flags = QK_PATTERN_FILL_BACKGROUND;
                    w.color().pattern_background_index = cyan;
                } else {
                    w.color().color_index = cyan;
                }
                w.fill(c.before);
                draw_2di(w, Kind::one_color, corner({0, 0}), {});
                expect_pixels(w, [&](int32_t x, int32_t y) { return corner_covers(x, y) ? c.after : c.before; });

                // A colorized triangle merges its dithered index (cyan, or
                // 0,4,4 where the threshold is the matrix's smallest), or the
                // background's, the same way; so does a gouraud triangle
                // of one color, which the colorized drawer draws.
                const QK_RGB32 color = rgb(0, 255, 255);
                for (const Kind kind : {Kind::colorized, Kind::gouraud}) {
                    SCOPED_TRACE(kind == Kind::colorized ? "colorized" : "near-flat gouraud");
                    w.fill(c.before);
                    draw_2di(w, kind, corner({0, 0}), {color, color, color});
                    expect_pixels(w, [&](int32_t x, int32_t y) {
                        if (!corner_covers(x, y)) return c.before;
                        const uint8_t index = patterned ? cyan : per_channel(color, w.threshold_at(x, y));
                        return merging ? merged_by_hand(c.before, index, white) : index;
                    });
                }
            }
}

// With depth nothing merges: the colorized crossing triangle stores its
// index over yellow under drawing mode 20.
TEST(Front8Drawer, ColorizedTrianglesWithDepthNeverMerge) {
    const uint8_t yellow = cube_at(5, 5, 0);
    Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12, .depth_bits = 16});
    w.clip().clip_rectangle = kCut;
    w.mode().drawing_mode = QK_DRAWING_MODE_MERGE;
    w.fill(yellow);
    const QK_RGB32 color = rgb(0, 255, 255);
    draw_2di(w, Kind::colorized, corner({0, 0}), {color});
    expect_pixels(w, [&](int32_t x, int32_t y) {
        return corner_covers(x, y) ? per_channel(color, w.threshold_at(x, y)) : yellow;
    });
}

TEST(Front8Drawer, DepthAddsTheFaceOffsetAndDrawsWhereItIsAtMostTheStoredDepth) {
    // Columns below 6 hold 104, the others 105: z 100 with offset 5 is 105.
    for (const Kind kind : {Kind::one_color, Kind::colorized, Kind::gouraud})
        for (const bool two_d : {false, true})
            for (const bool depth_flag : {true, false}) {
                SCOPED_TRACE(testing::Message() << "kind " << int(kind) << (two_d ? " 2D" : " 2DI")
                                                << (depth_flag ? "" : ", depth switched off"));
                Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12, .depth_bits = 16});
                w.clip().clip_rectangle = kCut;
                w.clip().depth_flag = depth_flag ? 1 : 0;
                w.face().depth_offset = 5;
                w.color().color_index = cube_at(2, 3, 4);
                for (int32_t y = 0; y < 12; ++y)
                    for (int32_t x = 0; x < 16; ++x) w.depth(x, y) = x < 6 ? 104 : 105;
                if (two_d) draw_2d(w, kind, corner({0, 0}, 100), kShades);
                else draw_2di(w, kind, corner({0, 0}, 100), kShades);
                const auto drawn = [&](int32_t x, int32_t y) { return corner_covers(x, y) && (!depth_flag || x >= 6); };
                EXPECT_EQ(w.coverage(), picture_of(w, drawn));
                for (int32_t y = 0; y < 12; ++y)
                    for (int32_t x = 0; x < 16; ++x) ASSERT_EQ(w.depth(x, y), x < 6 ? 104 : 105) << x << "," << y;
            }
    // Over a cleared buffer the depth is written where the triangle is.
    Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12, .depth_bits = 16});
    w.clip().clip_rectangle = kCut;
    w.face().depth_offset = 5;
    draw_2di(w, Kind::one_color, corner({0, 0}, 100), {});
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 16; ++x) ASSERT_EQ(w.depth(x, y), corner_covers(x, y) ? 105 : kFarDepth);
}

// --- through the complex-clip mask ---------------------------------------------------------------

bool mask_bit(const Mapped8_Window& w, int32_t x, int32_t y) {
    const Frame_Buffer_Mask* mask = current_mask(&w.renderer());
    return (mask->mask_image->rows_by_buffer_row[y][x >> 3] & (0x80 >> (x & 7))) != 0;
}

TEST(Front8Mask, MaskedPixelsAreNeitherTestedNorWritten) {
    // Stripes of the complex clip, three columns wide.
    const std::vector<QK_Int_Rectangle> stripes = {{0, 2, -1, 12}, {6, 8, -1, 12}, {12, 14, -1, 12}};
    for (const Kind kind : {Kind::one_color, Kind::colorized, Kind::gouraud})
        for (const bool depth : {false, true})
            for (const bool patterned : {false, true}) {
                SCOPED_TRACE(testing::Message() << "kind " << int(kind) << (depth ? " depth" : "")
                                                << (patterned ? " patterned" : ""));
                Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12, .depth_bits = depth ? 16 : 0,
                                               .use_mask = true});
                w.clip_to(stripes);
                w.clip().clip_rectangle = kCut;
                w.color().color_index = cube_at(4, 4, 1);
                if (patterned) {
                    w.face().face_pattern = 0;  // all background, filled
                    w.mode().pattern_flags = QK_PATTERN_FILL_BACKGROUND;
                    w.color().pattern_background_index = cube_at(1, 1, 4);
                }
                draw_2di(w, kind, corner({0, 0}), kShades);
                int masked = 0, clear = 0;
                for (int32_t y = 0; y < 12; ++y)
                    for (int32_t x = 0; x < 16; ++x)
                        if (corner_covers(x, y)) (mask_bit(w, x, y) ? masked : clear)++;
                ASSERT_GT(masked, 0);
                ASSERT_GT(clear, 0);
                const auto drawn = [&](int32_t x, int32_t y) { return corner_covers(x, y) && !mask_bit(w, x, y); };
                EXPECT_EQ(w.coverage(), picture_of(w, drawn));
                if (depth) {
                    EXPECT_EQ(w.depth_coverage(), picture_of(w, drawn));
                }
            }
}

TEST(Front8Mask, AMaskSetEverywhereLeavesTheBuffersAsTheyWere) {
    for (const bool merge : {false, true})
        for (const bool depth : {false, true})
            for (const bool inside : {false, true}) {
                SCOPED_TRACE(testing::Message() << (merge ? "merge " : "") << (depth ? "depth " : "")
                                                << (inside ? "whole strip inside" : "crossing"));
                Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12, .depth_bits = depth ? 16 : 0,
                                               .use_mask = true, .force_merge = merge});
                w.clip_to({{100, 110, 100, 110}});
                if (!inside) w.clip().clip_rectangle = kCut;
                w.face().face_pattern = 0;
                w.mode().pattern_flags = QK_PATTERN_FILL_BACKGROUND;
                w.color().pattern_background_index = cube_at(1, 1, 4);
                for (const Kind kind : {Kind::one_color, Kind::colorized, Kind::gouraud})
                    draw_2di(w, kind, corner({0, 0}), kShades);
                EXPECT_EQ(w.coverage(), Picture(12, std::string(16, '.')));
                if (depth) {
                    EXPECT_EQ(w.depth_coverage(), Picture(12, std::string(16, '.')));
                }
            }
}

TEST(Front8Mask, AMaskedPixelKeepsItsDepthForALaterPrimitive) {
    const std::vector<QK_Int_Rectangle> stripes = {{0, 2, -1, 12}, {6, 8, -1, 12}, {12, 14, -1, 12}};
    Mapped8_Window w(Mapped8_Setup{.width = 16, .height = 12, .depth_bits = 16, .use_mask = true});
    w.clip_to(stripes);
    w.clip().clip_rectangle = kCut;
    const uint8_t near = cube_at(5, 0, 0), far = cube_at(0, 0, 5);
    w.color().color_index = near;
    draw_2di(w, Kind::one_color, corner({0, 0}, 10), {});
    // The masked strip with its depth switched off neither reads nor writes depth.
    w.clip().depth_flag = 0;
    w.color().color_index = far;
    draw_2di(w, Kind::one_color, corner({0, 0}, 500), {});
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            const bool drawn = corner_covers(x, y) && !mask_bit(w, x, y);
            ASSERT_EQ(w.depth(x, y), drawn ? 10 : kFarDepth) << x << "," << y;
            ASSERT_EQ(w.pixel(x, y), drawn ? far : kUntouched) << x << "," << y;
        }
}

}  // namespace
