// Face patterns and depth in the 8-bit strips. A pattern is anchored to
// buffer columns and rows: bit (column - origin x) mod width of byte
// (row - origin y) mod height, least significant first, a set bit selecting
// the background index (drawn only with the fill flag). Depth: less or equal
// passes, a passing pixel stores its depth and its index, spans re-derive the
// depth from the edges' integer depths read as 16-bit values, and narrow
// solid spans take it from the edges.
#include <gtest/gtest.h>

#include <vector>

#include "mapped8_fixture.h"

namespace {

using namespace mapped8_test;

// The checks tell drawing, background and untouched pixels apart by index alone, so these two must
// differ from each other and from kUntouched.
constexpr uint8_t kDrawing = cube_at(1, 2, 3);
constexpr uint8_t kBackground = cube_at(4, 0, 4);

// The % operator keeps the sign of its left operand, so -5 % 12 is -5; adding 12 and reducing
// again gives 7. The modulus must be positive.
int32_t modulo(int32_t v, int32_t m) { return ((v % m) + m) % m; }

// The pattern bit of a buffer pixel, read by hand.
bool background_bit(const uint8_t* bits, int32_t width, int32_t height, int32_t bytes_per_row, QK_Int_Point origin,
                    bool invert, int32_t column, int32_t row) {
    // With the 12 by 3 pattern and origin (5, 7) used below, buffer pixel (3, 0) gives px = -2 mod
    // 12 = 10 and py = -7 mod 3 = 2. That is byte 2 * 2 + 1 = 5, bit 2, which is clear in 0b0011,
    // so the pixel takes the drawing index.
    const int32_t px = modulo(column - origin.x, width), py = modulo(row - origin.y, height);
    uint8_t byte = bits[py * bytes_per_row + px / 8];
    // Flipping the whole byte also flips the padding bits of a row whose width is not a multiple
    // of 8. They are never read, because px stays below the width.
    if (invert) byte = uint8_t(~byte);
    return ((byte >> (px % 8)) & 1) != 0;
}

TEST(Mapped8Pattern, AUserPatternTilesBufferCoordinatesFromItsOrigin) {
    // 12 columns: byte 1 of a row holds columns 8 to 11, reloaded at column
    // 8 and again at the wrap to 0.
    static const uint8_t bits[6] = {0b10110001, 0b0101, 0b01001110, 0b1010, 0b11110000, 0b0011};
    // The values after the bits are width, height and bytes per row. The pattern refers to the
    // array and the window to the pattern by address, and static storage keeps both alive for each
    // window.
    static const User_Pattern user = {bits, 12, 3, 2};
    const QK_Int_Point pattern_origin = {5, 7};  // beyond many columns and rows: negative remainders
    for (bool fill : {false, true})
        for (bool invert : {false, true})
            for (const char* kind : {"flat", "colorized"}) {
                SCOPED_TRACE(testing::Message() << kind << ", fill " << fill << ", invert " << invert);
                // The window origin puts point (-4, 3) at buffer pixel (0, 0). Tiling by point
                // coordinates instead of buffer ones would shift the pattern by 4 columns and 3
                // rows, and the comparison would fail.
                Mapped8_Window w({.width = 30, .height = 9, .origin = {-4, 3}});
                // Id 74 selects the pattern that user_pattern points to.
                w.face().face_pattern = 74;
                w.face().user_pattern = &user;
                w.mode().pattern_origin_x = pattern_origin.x;
                w.mode().pattern_origin_y = pattern_origin.y;
                w.mode().pattern_flags = (fill ? uint32_t(QK_PATTERN_FILL_BACKGROUND) : 0u) | (invert ? uint32_t(QK_PATTERN_INVERT) : 0u);
                w.color().color_index = kDrawing;
                w.color().pattern_background_index = kBackground;
                const QK_RGB32 color = rgb(130, 40, 201);
                // Columns 0 to 28, rows 0 to 7.
                const std::vector<QK_DCI_Point> square = {{-4, 3, 0}, {25, 3, 0}, {-4, 11, 0}, {25, 11, 0}};
                if (std::string(kind) == "flat") w.flat(square);
                else w.colorized(square, color);
                for (int32_t y = 0; y < 9; ++y)
                    for (int32_t x = 0; x < 30; ++x) {
                        uint8_t expected = kUntouched;
                        // Right and bottom edges are exclusive: x = 25 maps to column 29 and y =
                        // 11 to row 8, and neither is drawn. The window is one larger each way so
                        // that an overdraw shows.
                        if (x < 29 && y < 8) {
                            if (background_bit(bits, 12, 3, 2, pattern_origin, invert, x, y))
                                expected = fill ? kBackground : kUntouched;
                            else
                                expected = std::string(kind) == "flat" ? kDrawing
                                                                       : candidate_index(color, w.threshold_at(x, y));
                        }
                        // The casts make a failure print numbers; a uint8_t would be shown as a
                        // character.
                        EXPECT_EQ(int(w.pixel(x, y)), int(expected)) << x << "," << y;
                    }
            }
}

TEST(Mapped8Pattern, BuiltInPatternsAreEightByEightAndTheSpecialIdsDrawAllOrNothing) {
    const std::vector<QK_DCI_Point> square = {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}};
    struct Case {
        const char* name;
        Face_Pattern_Id id;
        uint32_t flags;
        char everywhere;  // 'd' drawing index, 'b' background, '.' untouched, 0: by the bits
    };
    // Inversion comes before the fill flag is considered. Id 0 has every bit set, so inverting it
    // leaves only primitive pixels, even without fill. Id 64 has none set, so inverting it makes
    // everything background, which is then dropped or filled.
    const Case cases[] = {
        {"checker 4 x 4", 4, QK_PATTERN_FILL_BACKGROUND, 0},
        {"checker 4 x 4, inverted, no fill", 4, QK_PATTERN_INVERT, 0},
        {"all background without fill: nothing", 0, 0, '.'},
        {"all background with fill", 0, QK_PATTERN_FILL_BACKGROUND, 'b'},
        {"all background inverted: the primitive everywhere", 0, QK_PATTERN_INVERT, 'd'},
        {"solid inverted without fill: nothing", 64, QK_PATTERN_INVERT, '.'},
        {"solid inverted with fill: the background", 64, QK_PATTERN_INVERT | QK_PATTERN_FILL_BACKGROUND, 'b'},
    };
    // The square's depth of 0 passes against any stored 16-bit value, so both runs must produce
    // the same picture.
    for (int32_t depth : {0, 16})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", depth " << depth);
            Mapped8_Window w({.width = 9, .height = 9, .depth_bits = depth});
            w.face().face_pattern = c.id;
            w.mode().pattern_flags = c.flags;
            // An x origin of 2 moves the checker off its natural columns, so an engine that
            // ignored the origin would fail the two checker cases. The uniform patterns look the
            // same wherever they start.
            w.mode().pattern_origin_x = 2;
            w.color().color_index = kDrawing;
            w.color().pattern_background_index = kBackground;
            w.flat(square);
            const bool invert = (c.flags & QK_PATTERN_INVERT) != 0, fill = (c.flags & QK_PATTERN_FILL_BACKGROUND) != 0;
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 8; ++x) {
                    char expected = c.everywhere;
                    // The test is for the zero character, not the digit '0'. Only the two checker
                    // cases get here and look up the built-in table, where a pattern is eight rows
                    // of one byte.
                    if (!expected)
                        expected = background_bit(QUARROW.built_in_patterns[c.id], 8, 8, 1, {2, 0}, invert, x, y)
                                       ? (fill ? 'b' : '.')
                                       : 'd';
                    const uint8_t index = expected == 'd' ? kDrawing : expected == 'b' ? kBackground : kUntouched;
                    EXPECT_EQ(int(w.pixel(x, y)), int(index)) << x << "," << y;
                }
            EXPECT_TRUE(qk::call_log().empty());
        }
}

TEST(Mapped8Pattern, GouraudPatternsDrawTheBackgroundIndexOnSetBits) {
    // Vertical lines: the even columns are background.
    const std::vector<QK_DCI_Point> square = {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}};
    const std::vector<QK_RGB32> colors = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 255, 255)};
    for (int32_t depth : {0, 16})
        for (bool fill : {false, true}) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << ", fill " << fill);
            Mapped8_Window w({.width = 9, .height = 9, .depth_bits = depth});
            w.face().face_pattern = 2;
            w.mode().pattern_flags = fill ? uint32_t(QK_PATTERN_FILL_BACKGROUND) : 0u;
            w.color().pattern_background_index = kBackground;
            w.gouraud(square, colors);
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 8; ++x) {
                    if (x % 2 == 0) {
                        EXPECT_EQ(w.pixel(x, y), fill ? kBackground : kUntouched) << x << "," << y;
                    } else {
                        // The gouraud color varies from pixel to pixel, so the exact index is left
                        // open. It is enough that the primitive drew here and that the background
                        // index did not spill into an odd column.
                        EXPECT_NE(w.pixel(x, y), kUntouched) << x << "," << y;
                        EXPECT_NE(w.pixel(x, y), kBackground) << x << "," << y;
                    }
                }
        }
}

TEST(Mapped8Pattern, APatternedFlatStripUnderMergeControlMergesTheFilledBackgroundToo) {
    // These are corners of the color cube, with each channel at 0 or full level. ANDing two of
    // them therefore lands exactly on a third corner, and one expected index holds at every pixel.
    const uint8_t yellow = cube_at(5, 5, 0), cyan = cube_at(0, 5, 5), green = cube_at(0, 5, 0);
    const uint8_t magenta = cube_at(5, 0, 5), red = cube_at(5, 0, 0);
    const std::vector<QK_DCI_Point> square = {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}};
    for (bool fill : {false, true}) {
        SCOPED_TRACE(fill);
        Mapped8_Window w({.width = 9, .height = 9});
        w.mode().drawing_mode = QK_DRAWING_MODE_MERGE;
        w.face().face_pattern = 2;  // even columns background
        w.mode().pattern_flags = fill ? uint32_t(QK_PATTERN_FILL_BACKGROUND) : 0u;
        w.color().color_index = cyan;
        w.color().pattern_background_index = magenta;
        // The fill has to come before the draw, since merging combines with what is already
        // stored. Without the fill flag the even columns must still show this yellow.
        w.fill(yellow);
        w.flat(square);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                // Yellow AND cyan is green, yellow AND magenta red.
                EXPECT_EQ(w.pixel(x, y), x % 2 ? green : (fill ? red : yellow)) << x << "," << y;
    }
}

// --- depth ---------------------------------------------------------------------------------------

TEST(Mapped8Depth, EqualDepthPassesAndAFailingPixelKeepsItsColorAndDepth) {
    const std::vector<QK_DCI_Point> square = {{0, 0, 10}, {8, 0, 10}, {0, 8, 10}, {8, 8, 10}};
    for (const char* kind : {"flat", "colorized", "gouraud"}) {
        SCOPED_TRACE(kind);
        Mapped8_Window w({.width = 9, .height = 9, .depth_bits = 16});
        // Stored depths 9, 10 and 11 by column.
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < 9; ++x) w.depth(x, y) = uint16_t(9 + x % 3);
        const std::vector<QK_RGB32> colors = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(9, 9, 9)};
        const std::string k = kind;
        if (k == "flat") w.flat(square);
        else if (k == "colorized") w.colorized(square, colors[0]);
        else w.gouraud(square, colors);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                // The square's depth is 10. It fails against a stored 9 and passes against 10 and
                // 11, so columns 0, 3 and 6 keep their 9 while the others end at 10, whether they
                // held 10 or 11 before.
                const bool passes = x % 3 != 0;
                EXPECT_EQ(w.pixel(x, y) != kUntouched, passes) << x << "," << y;
                EXPECT_EQ(w.depth(x, y), passes ? 10 : 9) << x << "," << y;
            }
    }
}

TEST(Mapped8Depth, TheFaceDepthOffsetShiftsEveryVertexBeforeTheEdges) {
    const std::vector<QK_DCI_Point> square = {{0, 0, 20}, {8, 0, 20}, {0, 8, 20}, {8, 8, 20}};
    for (int32_t offset : {0, -10}) {
        SCOPED_TRACE(offset);
        Mapped8_Window w({.width = 9, .height = 9, .depth_bits = 16});
        // The stored 12 lies between the two outcomes: without an offset 20 <= 12 fails, and with
        // -10 the vertex depth becomes 10 and passes. The depth check then shows that the shifted
        // value is the one stored.
        w.fill_depth(12);
        w.face().depth_offset = offset;
        w.colorized(square, rgb(200, 100, 0));
        EXPECT_EQ(w.pixel(3, 3) != kUntouched, offset != 0);
        EXPECT_EQ(w.depth(3, 3), offset ? 10 : 12);
    }
}

TEST(Mapped8Depth, PatternBackgroundWithoutFillLeavesTheDepthWithFillWritesIt) {
    const std::vector<QK_DCI_Point> square = {{0, 0, 7}, {8, 0, 7}, {0, 8, 7}, {8, 8, 7}};
    for (bool fill : {false, true}) {
        SCOPED_TRACE(fill);
        Mapped8_Window w({.width = 9, .height = 9, .depth_bits = 16});
        w.face().face_pattern = 2;  // even columns background
        w.mode().pattern_flags = fill ? uint32_t(QK_PATTERN_FILL_BACKGROUND) : 0u;
        w.color().color_index = kDrawing;
        w.color().pattern_background_index = kBackground;
        w.flat(square);
        // One row is enough, because the pattern's lines are vertical and the square has the same
        // depth throughout.
        for (int32_t x = 0; x < 8; ++x) {
            const bool background = x % 2 == 0;
            EXPECT_EQ(w.depth(x, 4), background && !fill ? kFarDepth : 7) << x;
            EXPECT_EQ(w.pixel(x, 4), background ? (fill ? kBackground : kUntouched) : kDrawing) << x;
        }
    }
}

TEST(Mapped8Depth, SpansReadTheEdgesIntegerDepthsAsSixteenBitValues) {
    // One row from z' = -1 (z 0 with an offset of -1) to z' = 10 over 4
    // pixels. The left edge's depth -1 is read as 65535, so the span steps
    // ((10 - 65535) << 15) / 4 = -536780800 from 65535 << 15 | 0x4000:
    // 65535, 49154, 32773, 16391 (a signed reading would give 65535, 2, 5, 7).
    for (const char* kind : {"flat", "colorized", "gouraud"}) {
        SCOPED_TRACE(kind);
        Mapped8_Window w({.depth_bits = 16});
        w.face().depth_offset = -1;
        // The third vertex is at row 1 and the bottom row is exclusive, so row 0 is the only one
        // drawn.
        const std::vector<QK_DCI_Point> row = {{0, 0, 0}, {4, 0, 11}, {0, 1, 0}};
        const std::vector<QK_RGB32> colors = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)};
        const std::string k = kind;
        if (k == "flat") w.flat(row);
        else if (k == "colorized") w.colorized(row, colors[0]);
        else w.gouraud(row, colors);
        EXPECT_EQ(w.depth(0, 0), 65535);
        EXPECT_EQ(w.depth(1, 0), 49154);
        EXPECT_EQ(w.depth(2, 0), 32773);
        // The half, 0x4000, is added once at the start, and each pixel then truncates. After three
        // steps the value is 537124864, or 16391.75 in units of 1 << 15, and the fraction is
        // dropped.
        EXPECT_EQ(w.depth(3, 0), 16391);
    }
}

TEST(Mapped8Depth, NarrowSolidSpansTakeTheirDepthFromTheEdges) {
    // Row 1 of (0,0,0), (3,0,13), (0,2,0) spans columns 0 and 1 between a
    // left edge of depth 0 (16384) and a right edge of 229376 (integer part
    // 7). The second pixel takes ((16384 >> 1) + (229376 >> 1)) >> 15 = 3 in
    // the solid path; re-derived, as the patterned path does, 16384 +
    // (7 << 14) gives 4. The first pixel is the left edge's 0 either way.
    const std::vector<QK_DCI_Point> points = {{0, 0, 0}, {3, 0, 13}, {0, 2, 0}};
    for (const char* kind : {"flat", "colorized", "gouraud"})
        for (bool patterned : {false, true}) {
            SCOPED_TRACE(testing::Message() << kind << (patterned ? ", patterned" : ", solid"));
            Mapped8_Window w({.depth_bits = 16});
            if (patterned) {
                // Id 0 inverted clears every bit, so the primitive covers the same pixels as in
                // the solid run but goes through the patterned path. That isolates the difference
                // in depth.
                w.face().face_pattern = 0;
                w.mode().pattern_flags = QK_PATTERN_INVERT;
            }
            const std::vector<QK_RGB32> colors = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)};
            const std::string k = kind;
            if (k == "flat") w.flat(points);
            else if (k == "colorized") w.colorized(points, colors[0]);
            else w.gouraud(points, colors);
            EXPECT_EQ(w.depth(0, 1), 0);
            // The right edge is halfway from 13 to 0 at row 1: 6.5 plus the rounding half is 7, or
            // 229376. The solid path averages the edges to 122880, which is 3.75 and truncates to
            // 3; the patterned path reaches 131072, exactly 4.
            EXPECT_EQ(w.depth(1, 1), patterned ? 4 : 3);
            // Column 2 lies past the right edge, so its far depth shows that the narrow span stops
            // after two pixels.
            EXPECT_EQ(w.depth(2, 1), kFarDepth);
        }
}

}  // namespace
