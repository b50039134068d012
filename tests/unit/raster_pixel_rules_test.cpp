#include <gtest/gtest.h>

#include "raster/pixel_rules.h"

namespace {

uint32_t word(QK_RGB32 c) { return rgb32_word(c); }

TEST(RasterPixelRules, GouraudPixelTakesIntegerPartsAndIsOpaque) {
    const QK_RGB32 p = gouraud_rgb32(0x00FF8000, 0x00108000, 0x0000FFFF);
    EXPECT_EQ(word(p), word(QK_RGB32{0, 16, 255, 255}));
}

TEST(RasterPixelRules, BlendBySourceAlpha) {
    struct Case {
        QK_RGB32 source, pixel;
        QK_RGB32 unmasked, keeping_alpha;
    };
    const Case cases[] = {
        // Red at alpha 128 over black: (255 x 128) / 255 = 128.
        {{0, 0, 255, 128}, {0, 0, 0, 40}, {0, 0, 128, 255}, {0, 0, 128, 40}},
        // (100 x 200 + 50 x 55) / 255 = 22750 / 255 = 89.2; (0 x 200 + 255 x 55) / 255 = 55.
        {{100, 0, 255, 200}, {50, 255, 255, 0}, {89, 55, 255, 255}, {89, 55, 255, 0}},
        // Alpha 1: 255 -> 1, and 0 over 255 gives 254.
        {{255, 0, 0, 1}, {0, 255, 0, 9}, {1, 254, 0, 255}, {1, 254, 0, 9}},
        // Opaque sources are stored whole; transparent ones leave the pixel.
        {{1, 2, 3, 255}, {9, 9, 9, 9}, {1, 2, 3, 255}, {1, 2, 3, 255}},
        {{1, 2, 3, 0}, {9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << word(c.source) << " over " << word(c.pixel));
        EXPECT_EQ(word(blend_rgb32(c.source, c.pixel)), word(c.unmasked));
        EXPECT_EQ(word(blend_rgb32_keep_alpha(c.source, c.pixel)), word(c.keeping_alpha));
    }
}

TEST(RasterPixelRules, MergeComparesWholeWords) {
    const uint32_t background = 0xFD000000;  // black, alpha 253
    const uint32_t color = 0x1280FF40;
    struct Case {
        uint32_t pixel, expected;
    };
    const Case cases[] = {
        {background, 0xFF80FF40},  // the color, made opaque
        {color, color},            // equal to the color: left, alpha included
        {0x00F0F00F, 0xFF80F000},  // AND, made opaque
        {0x5580FF40, 0xFF80FF40},  // differs from the color in alpha only: AND
        {0xFE000000, 0xFF000000},  // not the background (alpha differs)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pixel);
        EXPECT_EQ(merge_rgb32_word(c.pixel, color, background), c.expected);
    }
}

// A cube of 6 x 6 x 6 levels from index 16 with 8.8 scales of 5.
QK_Color_Cube cube_6(int32_t base = 16, int32_t blue_multiplier = 1) {
    QK_Color_Cube cube;
    cube.base = base;
    cube.red_multiplier = 36;
    cube.green_multiplier = 6;
    cube.blue_multiplier = blue_multiplier;
    cube.red_scale = cube.green_scale = cube.blue_scale = 5;
    return cube;
}

TEST(RasterColorCube, IndexAddsTheBlueLevelOnceAndWrapsAt256) {
    EXPECT_EQ(cube_index(cube_6(10, 999), 1, 2, 3), 10 + 36 + 12 + 3);
    EXPECT_EQ(cube_index(cube_6(250), 1, 1, 1), (250 + 36 + 6 + 1) - 256);
    // 100 x 5 = 500 in 8.8, 128000 in 16.16: level 1, fraction 0xF400.
    EXPECT_EQ(cube_coordinate(100, 5), 128000);
    // The gouraud accumulator carries 8 more fraction bits and half of the
    // coordinate's last unit.
    EXPECT_EQ(cube_channel_accumulator(100, 5) >> 8, 128000 + 0x80);
}

TEST(RasterColorCube, FourCandidatesStepByLargestFractionFirst) {
    // r 100: level 1, fraction 62464; g 200: level 3, fraction 59392;
    // b 50: level 0, fraction 64000. c0 = 16 + 36 + 18 = 70; blue first (+1),
    // then red (+36), then green (+6).
    const Four_Candidate_Dither d = four_candidate_dither(cube_6(), QK_RGB32{50, 200, 100, 255});
    EXPECT_EQ(d.candidate[0], 70);
    EXPECT_EQ(d.candidate[1], 71);
    EXPECT_EQ(d.candidate[2], 107);
    EXPECT_EQ(d.candidate[3], 113);
    struct Pick {
        uint16_t t;
        uint8_t index;
    };
    // Limits 0xFFFF - fraction: 1535, 3071, 6143.
    const Pick picks[] = {{0, 70},     {1534, 70},  {1535, 71},  {3070, 71},
                          {3071, 107}, {6142, 107}, {6143, 113}, {0xFFFF, 113}};
    for (const Pick& p : picks) EXPECT_EQ(d.pick(p.t), p.index) << "t " << p.t;
}

TEST(RasterColorCube, EqualFractionsKeepRedGreenBlueOrder) {
    struct Case {
        QK_RGB32 color;
        uint8_t c[4];
    };
    const Case cases[] = {
        // Red and green tie (62464 each), blue 0: red steps first.
        {{0, 100, 100, 255}, {58, 94, 100, 101}},
        // Green and blue tie, red 0: green before blue, red last.
        {{100, 100, 0, 255}, {23, 29, 30, 66}},
        // All fractions 0: red, green, blue.
        {{0, 0, 0, 255}, {16, 52, 58, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << word(c.color));
        const Four_Candidate_Dither d = four_candidate_dither(cube_6(), c.color);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(d.candidate[i], c.c[i]) << "candidate " << i;
    }
    // A candidate between two tied channels is never picked.
    const Four_Candidate_Dither tie = four_candidate_dither(cube_6(), QK_RGB32{0, 100, 100, 255});
    EXPECT_EQ(tie.pick(3070), 58);
    EXPECT_EQ(tie.pick(3071), 100);
    EXPECT_EQ(tie.pick(0xFFFE), 100);
    EXPECT_EQ(tie.pick(0xFFFF), 101);
}

TEST(RasterColorCube, AllFractionsZeroPickTheBaseExceptAtTheLastThreshold) {
    const Four_Candidate_Dither d = four_candidate_dither(cube_6(), QK_RGB32{0, 0, 0, 0});
    for (uint32_t t = 0; t < 0xFFFF; t += 97) EXPECT_EQ(d.pick(uint16_t(t)), d.candidate[0]);
    EXPECT_EQ(d.pick(0xFFFE), d.candidate[0]);
    EXPECT_EQ(d.pick(0xFFFF), d.candidate[3]);
}

TEST(RasterColorCube, CandidateStepsUseTheBlueMultiplierThatTheIndexIgnores) {
    // b 100: level 1. The index adds the level itself (1); the step adds the
    // cube's blue multiplier (2). Then red and green, tied at 0.
    const Four_Candidate_Dither d = four_candidate_dither(cube_6(0, 2), QK_RGB32{100, 0, 0, 255});
    EXPECT_EQ(d.candidate[0], 1);
    EXPECT_EQ(d.candidate[1], 3);
    EXPECT_EQ(d.candidate[2], 39);
    EXPECT_EQ(d.candidate[3], 45);
}

TEST(RasterColorCube, PerChannelDitherAddsTheThresholdToEachCoordinate) {
    const QK_Color_Cube cube = cube_6();
    // Coordinates of r 100, g 200, b 50 (see above). Red reaches level 2 at
    // t = 0x10000 - 62464 = 3072, one above where the four-candidate form
    // passes to its next candidate.
    const int32_t r = 128000, g = 256000, b = 64000;
    EXPECT_EQ(dither_per_channel(cube, r, g, b, 0), 70);
    EXPECT_EQ(dither_per_channel(cube, r, g, b, 1535), 70);
    EXPECT_EQ(dither_per_channel(cube, r, g, b, 1536), 71);   // blue to level 1
    EXPECT_EQ(dither_per_channel(cube, r, g, b, 3071), 71);
    EXPECT_EQ(dither_per_channel(cube, r, g, b, 3072), 107);  // red to level 2
    EXPECT_EQ(dither_per_channel(cube, r, g, b, 6144), 113);  // green to level 4
    EXPECT_EQ(four_candidate_dither(cube, QK_RGB32{50, 200, 100, 255}).pick(1535), 71);
}

TEST(RasterColorCube, ThresholdIsReadAtTheLowThreeBitsOfRowAndColumn) {
    EXPECT_EQ(dither_threshold(9, 12), SHARED.dither_matrix[1 * 8 + 4]);
    EXPECT_EQ(dither_threshold(-1, -1), SHARED.dither_matrix[63]);
    alignas(16) uint8_t row[32];
    EXPECT_EQ(dither_threshold_at(3, row + 13), SHARED.dither_matrix[3 * 8 + 5]);
}

TEST(RasterPixelRules, NearColorsDifferByAtMostThreeInBytesZeroToTwo) {
    struct Case {
        QK_RGB32 a, b;
        bool near;
    };
    const Case cases[] = {
        {{10, 10, 10, 255}, {10, 7, 13, 255}, true},
        {{10, 10, 10, 255}, {10, 10, 14, 255}, false},
        {{10, 10, 10, 255}, {10, 6, 10, 255}, false},
        {{10, 10, 10, 255}, {13, 10, 10, 0}, true},  // alpha is not compared
        {{10, 10, 10, 255}, {14, 10, 10, 255}, false},
        {{0, 255, 3, 1}, {3, 252, 0, 200}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colors_near(c.a, c.b), c.near) << std::hex << word(c.a) << " " << word(c.b);
        EXPECT_EQ(colors_near(c.b, c.a), c.near);
    }
}

}  // namespace
