// 8-bit strips through the complex-clip mask: a pixel whose mask bit is set
// keeps its index and its depth and is not merged; every other pixel is what
// the plain engine draws, narrow solid spans included (unlike the masked
// strips of the 32-bit buffer, which re-derive every span).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mapped8_fixture.h"

namespace {

using namespace mapped8_test;

// Columns run from the high bit of each byte down, so column 9 is bit 0x40 of byte 1. The mask
// cache's head is followed without a check, so a mask must already be in the cache when a test
// calls this; the comparison test asserts that first.
bool mask_bit_set(const Mapped8_Window& w, int32_t column, int32_t row) {
    const Frame_Buffer_Mask* mask = w.renderer().mask_cache->head;
    return (mask->mask_image->rows_by_buffer_row[row][column >> 3] & (0x80 >> (column & 7))) != 0;
}

using Draw = std::function<void(Mapped8_Window&)>;

struct Drawing {
    const char* name;
    Draw draw;
};

// The lambdas capture by value because the vectors are locals of this function and the returned
// drawings outlive them; captured by reference they would dangle. Each call builds a fresh list,
// so the tests share no state through it.
std::vector<Drawing> drawings() {
    // A strip with narrow spans near its vertices, and the triangle whose
    // row 1 is a two-pixel span that the edge forms and a re-derived span
    // draw differently (the second pixel's red level and depth).
    const std::vector<QK_DCI_Point> strip = {{3, 2, 40}, {20, 5, 10}, {6, 14, 70}, {21, 13, 0}, {1, 9, 20}};
    // One color per strip vertex. The near-flat entry passes the second color five times instead,
    // which gives the gouraud engine a strip with no color change across it.
    const std::vector<QK_RGB32> strip_colors = {rgb(255, 0, 30), rgb(10, 240, 90), rgb(60, 70, 250),
                                                rgb(250, 250, 0), rgb(0, 130, 200)};
    // The sloping edge from (3, 0) to (0, 2) crosses row 1 at x = 1.5, which leaves that row
    // columns 0 and 1.
    const std::vector<QK_DCI_Point> narrow = {{0, 0, 0}, {3, 0, 13}, {0, 2, 0}};
    const std::vector<QK_RGB32> narrow_colors = {rgb(102, 0, 0), rgb(255, 0, 0), rgb(102, 0, 0)};
    return {
        {"flat", [=](Mapped8_Window& w) { w.flat(strip); }},
        {"flat DC", [=](Mapped8_Window& w) { w.flat(int(strip.size()), to_float(strip).data()); }},
        {"colorized", [=](Mapped8_Window& w) { w.colorized(int(strip.size()), strip.data(), strip_colors.data(), false); }},
        {"gouraud", [=](Mapped8_Window& w) { w.gouraud(strip, strip_colors); }},
        {"gouraud, near-flat", [=](Mapped8_Window& w) { w.gouraud(strip, std::vector<QK_RGB32>(5, strip_colors[1])); }},
        {"gouraud DC", [=](Mapped8_Window& w) { w.gouraud(int(strip.size()), to_float(strip).data(), strip_colors.data()); }},
        {"narrow gouraud", [=](Mapped8_Window& w) { w.gouraud(narrow, narrow_colors); }},
        {"narrow flat", [=](Mapped8_Window& w) { w.flat(narrow); }},
    };
}

// The depth member is the number of depth bits handed to the window. 0 means no depth, and the
// checks also use it as a truth value to skip depth comparisons.
struct Variant {
    const char* name;
    int32_t depth;
    bool patterned;
    bool merge;
};
const Variant kVariants[] = {
    {"solid", 0, false, false},         {"solid, depth", 16, false, false}, {"patterned", 0, true, false},
    {"patterned, depth", 16, true, false}, {"merge control", 0, false, true}, {"merge, patterned", 0, true, true},
};

// Runs on both windows with the same variant before anything is drawn. The comparison holds only
// if the two start with equal indices, depths and modes.
void prepare(Mapped8_Window& w, const Variant& v) {
    w.color().color_index = cube_at(0, 5, 5);
    w.color().pattern_background_index = cube_at(5, 0, 5);
    if (v.patterned) {
        w.face().face_pattern = 7;  // cross hatch
        w.mode().pattern_flags = QK_PATTERN_FILL_BACKGROUND;
    }
    if (v.merge) {
        w.mode().drawing_mode = QK_DRAWING_MODE_MERGE;
        // Merging needs a known destination. Yellow AND the cyan drawing index gives green, and
        // yellow AND the magenta background index gives red, so a merged pixel differs from the
        // fill as well as from an unmerged one.
        w.fill(cube_at(5, 5, 0));
    }
    // Columns 0, 5, 10, 15 and 20 get depth 15 and the others the far depth. The strip's vertex
    // depths run from 0 to 70, so a single drawing can meet both passing and failing pixels.
    if (v.depth) {
        for (int32_t y = 0; y < w.setup.height; ++y)
            for (int32_t x = 0; x < w.setup.width; ++x) w.depth(x, y) = uint16_t(x % 5 == 0 ? 15 : kFarDepth);
    }
}

TEST(Mapped8Masked, MaskedPixelsAreLeftAndTheOthersAreThePlainEnginesPixels) {
    for (const Variant& v : kVariants)
        for (const Drawing& d : drawings()) {
            SCOPED_TRACE(testing::Message() << d.name << ", " << v.name);
            const Mapped8_Setup s = {.width = 24, .height = 16, .depth_bits = v.depth};
            Mapped8_Window plain(s);
            // The second setup is a copy with one field changed, so a difference between the
            // windows can come only from the mask and its clip.
            Mapped8_Setup ms = s;
            ms.use_mask = true;
            Mapped8_Window masked(ms);
            // Clear bits in columns 0 and 1 and 9 to 16 of rows 0 to 3, and
            // in columns 5 to 22 of rows 6 to 13: spans start and end at
            // columns that are not multiples of 8.
            masked.clip_to({{0, 2, 0, 4}, {9, 17, 0, 4}, {5, 23, 6, 14}});
            prepare(plain, v);
            prepare(masked, v);
            // Read after prepare, which may have filled the window, and before the first draw. One
            // pixel stands for the whole window, as the checks below rely on a uniform starting
            // index.
            const std::vector<uint8_t> before = {masked.pixel(0, 0)};
            d.draw(plain);
            d.draw(masked);
            // The loop reads mask bits through this pointer, so a null head has to end the test
            // here.
            ASSERT_TRUE(masked.renderer().mask_cache->head);
            int drawn_through = 0, held_back = 0;
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 24; ++x) {
                    // Change is judged on the plain window, in protected pixels too, because that
                    // shows what would have been drawn there. The depth half catches pixels whose
                    // new index happens to equal the old one.
                    const bool changed = plain.pixel(x, y) != before[0] ||
                                         (v.depth && plain.depth(x, y) != (x % 5 == 0 ? 15 : kFarDepth));
                    if (mask_bit_set(masked, x, y)) {
                        held_back += changed;
                        EXPECT_EQ(masked.pixel(x, y), before[0]) << x << "," << y;
                        if (v.depth) {
                            EXPECT_EQ(masked.depth(x, y), x % 5 == 0 ? 15 : kFarDepth) << x << "," << y;
                        }
                    } else {
                        drawn_through += changed;
                        EXPECT_EQ(masked.pixel(x, y), plain.pixel(x, y)) << x << "," << y;
                        if (v.depth) {
                            EXPECT_EQ(masked.depth(x, y), plain.depth(x, y)) << x << "," << y;
                        }
                    }
                }
            // Without these two counts the comparison could pass on a drawing that missed the
            // clear bits or the set ones. The narrow triangle meets both: (0, 0) is clear, while
            // (2, 0) lies in the gap between columns 1 and 9.
            EXPECT_GT(drawn_through, 0);
            EXPECT_GT(held_back, 0);
            EXPECT_TRUE(qk::call_log().empty());
        }
}

TEST(Mapped8Masked, ANarrowSpanThroughTheMaskKeepsItsEdgeForms) {
    // The two-pixel span of row 1: red level 2 and depth 3 from the edges
    // (a re-derived span would give level 3 and depth 4).
    Mapped8_Window w({.depth_bits = 16, .use_mask = true});
    w.clip_to({{0, 8, 0, 8}});
    w.gouraud({{0, 0, 0}, {3, 0, 13}, {0, 2, 0}}, {rgb(102, 0, 0), rgb(255, 0, 0), rgb(102, 0, 0)});
    // Confirms that the pixel is open to drawing, so that a wrong index or depth below points to
    // the span arithmetic and not to the mask.
    ASSERT_FALSE(mask_bit_set(w, 1, 1));
    EXPECT_EQ(w.pixel(1, 1), cube_at(2, 0, 0));
    EXPECT_EQ(w.depth(1, 1), 3);
}

TEST(Mapped8Masked, AMaskWithEveryBitSetDrawsNothing) {
    for (int32_t depth : {0, 16})
        for (const Drawing& d : drawings()) {
            SCOPED_TRACE(testing::Message() << d.name << ", depth " << depth);
            Mapped8_Window w({.width = 24, .height = 16, .depth_bits = depth, .use_mask = true});
            // The rectangle lies wholly outside the 24 by 16 window, so it clears no bit that a
            // drawing could reach.
            w.clip_to({{100, 110, 100, 110}});
            d.draw(w);
            EXPECT_EQ(w.coverage(), Picture(16, std::string(24, '.')));
            if (depth) {
                EXPECT_EQ(w.depth_coverage(), Picture(16, std::string(24, '.')));
            }
        }
}

TEST(Mapped8Masked, MaskedDepthEnginesHandAPrimitiveWithoutDepthToTheirTwinsWithoutDepth) {
    // Called as the masked 2D and 2DI strips call them: with the depth flag
    // clear the flat one merges (the twin without depth does) and neither
    // reads nor writes depth; the mask still holds.
    const uint8_t yellow = cube_at(5, 5, 0), cyan = cube_at(0, 5, 5), green = cube_at(0, 5, 0);
    const std::vector<QK_DCI_Point> square = {{0, 0, 9}, {8, 0, 9}, {0, 8, 9}, {8, 8, 9}};
    const std::vector<QK_RGB32> colors(4, rgb(0, 255, 255));
    for (const char* kind : {"flat", "colorized", "gouraud"}) {
        SCOPED_TRACE(kind);
        Mapped8_Window w({.width = 9, .height = 9, .depth_bits = 16, .use_mask = true});
        w.clip_to({{0, 4, 0, 9}});  // columns 0 to 3 drawable
        ASSERT_TRUE(mask_applies(&w.renderer(), &w.rendition));
        // The window still has its 16-bit depth buffer; only the flag is off. That makes a stray
        // depth access visible in the checks below.
        w.clip().depth_flag = 0;
        w.mode().drawing_mode = QK_DRAWING_MODE_MERGE;
        w.color().color_index = cyan;
        w.fill(yellow);
        // The square lies at depth 9, and 9 <= 0 is false, so an engine that still tested depth
        // would leave columns 0 to 3 yellow.
        w.fill_depth(0);  // would fail every depth test
        const std::string k = kind;
        if (k == "flat") draw_dci_polytriangle_masked_mapped8_z(w.owner(), &w.rendition, 4, square.data());
        else if (k == "colorized")
            draw_dci_colorized_polytriangle_masked_mapped8_z(w.owner(), &w.rendition, 4, square.data(), colors.data(),
                                                             true);
        else draw_dci_gouraud_polytriangle_masked_mapped8_z(w.owner(), &w.rendition, 4, square.data(), colors.data());
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                // Columns 4 to 7 are masked and stay yellow. In the open ones the flat strip
                // merges yellow AND cyan to green, while the other two kinds store their own
                // dithered color. All four vertex colors are equal, so the first one serves for
                // the gouraud strip as well.
                const uint8_t expected = x >= 4                ? yellow
                                         : k == "flat"         ? green
                                                               : candidate_index(colors[0], w.threshold_at(x, y));
                EXPECT_EQ(w.pixel(x, y), expected) << x << "," << y;
                // A depth write would leave the square's 9 here.
                EXPECT_EQ(w.depth(x, y), 0) << x << "," << y;
            }
    }
}

}  // namespace

namespace {

using namespace mapped8_test;

TEST(Mapped8Masked, APatternNoCallerShouldPassOnStillGoesToTheHost) {
    const std::vector<QK_DCI_Point> square = {{0, 0, 9}, {7, 0, 9}, {0, 7, 9}};
    const std::vector<QK_RGB32> colors(3, rgb(0, 255, 255));
    struct Case {
        const char* host_function;
        std::function<void(Mapped8_Window&)> call;
    };
    // Each host function appears twice, once for the engine without depth and once for its depth
    // twin. Both must end in the same host call.
    const Case cases[] = {
        {"QN_Standard_Draw_DCI_Polytriangle",
         [&](Mapped8_Window& w) { draw_dci_polytriangle_masked_mapped8(w.owner(), &w.rendition, 3, square.data()); }},
        {"QN_Standard_Draw_DCI_Polytriangle",
         [&](Mapped8_Window& w) { draw_dci_polytriangle_masked_mapped8_z(w.owner(), &w.rendition, 3, square.data()); }},
        {"QN_Standard_Draw_DCI_Colorized_Polytriangle",
         [&](Mapped8_Window& w) {
             draw_dci_colorized_polytriangle_masked_mapped8(w.owner(), &w.rendition, 3, square.data(), colors.data(),
                                                            true);
         }},
        {"QN_Standard_Draw_DCI_Colorized_Polytriangle",
         [&](Mapped8_Window& w) {
             draw_dci_colorized_polytriangle_masked_mapped8_z(w.owner(), &w.rendition, 3, square.data(),
                                                              colors.data(), true);
         }},
        {"QN_Standard_Draw_DCI_Gouraud_Polytriangle",
         [&](Mapped8_Window& w) {
             draw_dci_gouraud_polytriangle_masked_mapped8(w.owner(), &w.rendition, 3, square.data(), colors.data());
         }},
        {"QN_Standard_Draw_DCI_Gouraud_Polytriangle",
         [&](Mapped8_Window& w) {
             draw_dci_gouraud_polytriangle_masked_mapped8_z(w.owner(), &w.rendition, 3, square.data(), colors.data());
         }},
    };
    // The two ids lie just outside the range 0 to 74 that the pattern tests draw with, one on each
    // side.
    for (Face_Pattern_Id id : {-1, 75})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.host_function << ", id " << id);
            Mapped8_Window w({.depth_bits = 16, .use_mask = true});
            w.clip_to({{0, 8, 0, 8}});
            ASSERT_TRUE(mask_applies(&w.renderer(), &w.rendition));
            w.face().face_pattern = id;
            c.call(w);
            // Exactly one entry means that the strip was handed over whole and not once per
            // triangle or span. The size is asserted first because the next line indexes the log.
            ASSERT_EQ(qk::call_log().size(), 1u);
            EXPECT_EQ(qk::call_log()[0].function, c.host_function);
            // The engine must hand over before it draws; pixels written ahead of the host call
            // would show up here.
            EXPECT_EQ(w.coverage(), Picture(8, "........"));
        }
}

}  // namespace
