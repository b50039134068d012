// Face patterns of the 32-bit strips. The triangle (0,0), (16,0), (0,4)
// covers columns 0-15 of row 0, 0-11 of row 1, 0-7 of row 2 and 0-3 of row 3;
// the pictures show 'F' for the primitive's color and 'B' for the pattern
// background, worked out bit by bit from the pattern rows (least significant
// bit first, a set bit being background).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "strip_fixture.h"

namespace {

using namespace strip_test;

constexpr QK_RGB32 kFace = rgba(200, 10, 20, 33);
constexpr QK_RGB32 kBack = rgba(1, 2, 3, 77);
const std::vector<std::pair<char, QK_RGB32>> kLegend = {{'F', kFace}, {'B', kBack}};

// Built-in pattern 3: rows 0x55, 0xAA, 0x55, ... (a 1 x 1 checker).
const Picture kChecker = {"FBFB............", "BFBFBFBF........", "FBFBFBFBFBFB....", "BFBFBFBFBFBFBFBF"};

// The windows are 17 x 5, so that the vertices (16, 0) and (0, 4) lie
// inside; the extra column and the top row are never drawn.
Picture widened(Picture p) {
    for (std::string& row : p) row += '.';
    p.insert(p.begin(), std::string(17, '.'));
    return p;
}

struct Pattern_Case {
    const char* name;
    std::function<void(Strip_Window&)> set_up;
    Picture expected;
};

const uint8_t kTwelveWide[4] = {0x01, 0x08, 0x02, 0x00};  // 2 rows of 2 bytes
const User_Pattern kUser = {kTwelveWide, 12, 2, 2};

void pattern(Strip_Window& w, Face_Pattern_Id id, uint32_t flags) {
    w.face().face_pattern = id;
    w.mode().pattern_flags = flags;
}

constexpr uint32_t kFill = QK_PATTERN_FILL_BACKGROUND;
constexpr uint32_t kInvert = QK_PATTERN_INVERT;

TEST(StripPattern, PicturesOfBuiltInAndUserPatterns) {
    const Pattern_Case cases[] = {
        {"solid", [](Strip_Window& w) { pattern(w, 64, 0); },
         {"FFFF............", "FFFFFFFF........", "FFFFFFFFFFFF....", "FFFFFFFFFFFFFFFF"}},
        {"checker with background", [](Strip_Window& w) { pattern(w, 3, kFill); }, kChecker},
        {"checker alone", [](Strip_Window& w) { pattern(w, 3, 0); },
         {"F.F.............", ".F.F.F.F........", "F.F.F.F.F.F.....", ".F.F.F.F.F.F.F.F"}},
        {"checker inverted", [](Strip_Window& w) { pattern(w, 3, kInvert); },
         {".F.F............", "F.F.F.F.........", ".F.F.F.F.F.F....", "F.F.F.F.F.F.F.F."}},
        // Column x - 1: column 0 reads pattern column -1, that is 7.
        {"origin one column right", [](Strip_Window& w) {
             pattern(w, 3, kFill);
             w.mode().pattern_origin_x = 1;
         },
         {"BFBF............", "FBFBFBFB........", "BFBFBFBFBFBF....", "FBFBFBFBFBFBFBFB"}},
        // Row y + 3 (mod 8): rows 0 and 2 read 0xAA.
        {"negative origin", [](Strip_Window& w) {
             pattern(w, 3, kFill);
             w.mode().pattern_origin_y = -3;
             w.mode().pattern_origin_x = -10;
         },
         {"BFBF............", "FBFBFBFB........", "BFBFBFBFBFBF....", "FBFBFBFBFBFBFBFB"}},
        // Twelve columns, then again from column 0; byte 1 holds columns 8 to 11.
        {"user pattern 12 wide", [](Strip_Window& w) {
             pattern(w, 74, kFill);
             w.face().user_pattern = &kUser;
         },
         {"FBFF............", "BFFFFFFF........", "FBFFFFFFFFFF....", "BFFFFFFFFFFBBFFF"}},
        {"all background", [](Strip_Window& w) { pattern(w, 0, kFill); },
         {"BBBB............", "BBBBBBBB........", "BBBBBBBBBBBB....", "BBBBBBBBBBBBBBBB"}},
        {"all background inverted", [](Strip_Window& w) { pattern(w, 0, kInvert); },
         {"FFFF............", "FFFFFFFF........", "FFFFFFFFFFFF....", "FFFFFFFFFFFFFFFF"}},
        {"solid inverted with background", [](Strip_Window& w) { pattern(w, 64, kInvert | kFill); },
         {"BBBB............", "BBBBBBBB........", "BBBBBBBBBBBB....", "BBBBBBBBBBBBBBBB"}},
        {"all background alone", [](Strip_Window& w) { pattern(w, 0, 0); }, Picture(4, "................")},
        {"solid inverted alone", [](Strip_Window& w) { pattern(w, 64, kInvert); }, Picture(4, "................")},
    };
    const std::vector<QK_DCI_Point> triangle = {{0, 0, 0}, {16, 0, 0}, {0, 4, 0}};
    for (bool depth : {false, true}) {
        for (const Pattern_Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (depth ? ", depth" : ""));
            Strip_Window w({.width = 17, .height = 5, .depth_bits = depth ? 16 : 0});
            w.color().pattern_background = kBack;
            c.set_up(w);
            w.colorized(triangle, kFace);
            EXPECT_EQ(w.picture(kLegend), widened(c.expected));
        }
    }
}

TEST(StripPattern, PatternsAreAnchoredToTheBufferNotToTheDevice) {
    // The same buffer picture under a negative window origin.
    Strip_Window w({.width = 17, .height = 5, .origin = {-7, -2}});
    w.color().pattern_background = kBack;
    pattern(w, 3, kFill);
    w.colorized({{-7, -2, 0}, {9, -2, 0}, {-7, 2, 0}}, kFace);
    EXPECT_EQ(w.picture(kLegend), widened(kChecker));
}

TEST(StripPattern, EveryShadeAndVariantDrawsThePattern) {
    // Pattern 2 (vertical lines: background in even columns) on the
    // flat-bottom triangle (0,0), (4,0), (0,4).
    const QK_DCI_Point points[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    const QK_RGB32 opaque = rgba(200, 10, 20, 255);
    const QK_RGB32 gouraud[3] = {opaque, opaque, rgba(0, 10, 20, 255)};
    struct Variant {
        const char* name;
        int32_t depth;
        bool blending;
        bool use_mask;
    };
    const Variant variants[] = {{"opaque", 0, false, false},    {"depth", 16, false, false},
                                {"masked", 0, false, true},     {"masked depth", 16, false, true},
                                {"blended", 0, true, false},    {"blended depth", 16, true, false},
                                {"blended masked", 0, true, true}};
    for (const Variant& v : variants) {
        for (bool fill : {false, true}) {
            SCOPED_TRACE(testing::Message() << v.name << (fill ? ", background" : ""));
            Strip_Window w({.depth_bits = v.depth, .blending = v.blending, .use_mask = v.use_mask});
            if (v.use_mask) w.clip_to({{-100, 100, -100, 100}});
            w.color().pattern_background = rgba(1, 2, 3, 255);
            pattern(w, 2, fill ? kFill : 0);
            w.colorized(3, points, &opaque, true);
            const char b = fill ? 'B' : '.';
            const std::string row0 = {b, 'F', b, 'F'};
            EXPECT_EQ(w.picture({{'F', opaque}, {'B', rgba(1, 2, 3, 255)}})[7], row0 + "....");
            // The gouraud strip: the background in the same columns, the
            // primitive's color interpolated elsewhere.
            w.fill(kUntouched);
            if (v.depth) w.fill_depth(kFarDepth);
            w.gouraud(3, points, gouraud);
            EXPECT_EQ(same(w.pixel(0, 0), rgba(1, 2, 3, 255)), fill);
            EXPECT_EQ(same(w.pixel(0, 0), kUntouched), !fill);
            EXPECT_EQ(w.pixel(1, 0).g, 10);
            EXPECT_EQ(w.pixel(1, 0).a, 255);
        }
    }
}

}  // namespace
