/*
 * Checks the fixed-point seeds that edge and span walkers start from, and the rounding that turns
 * float and double coordinates into device integers. A seed gives a start value and a step per row
 * or pixel; the step is a shift for small powers of two and a truncating division otherwise, and
 * the tests pin down where the two differ. The step rule is also compared with a plain switch over
 * many counts and differences. The rounding tests cover ties, the ends of the integer range and
 * input that no integer can hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "raster/fixed_point.h"
#include "raster/rounding.h"

namespace {

// Builds a float from its exact bits, for values next to a rounding limit that a decimal literal
// would not make plain.
float float_from_bits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// --- seeds and steps ------------------------------------------------------------

struct Seed_Case {
    // A quantity goes from a to b in n steps.
    int32_t a, b, n;
    int32_t value, step;
};

TEST(RasterFixedPoint, Seed16_16StartsAtHalfAndStepsByShiftOrDivision) {
    // The start is a x 65536 + 0x8000, so 10 gives 0xA8000, and a difference of 10 over 4 steps
    // gives 0xA0000 / 4 = 0x28000. A start of -2 gives -0x20000 + 0x8000 = -0x18000.
    const Seed_Case cases[] = {
        {10, 20, 4, 0xA8000, 0x28000},
        {10, 20, 0, 0xA8000, 10},               // no steps: the raw difference
        {0, 3, 1, 0x8000, 0x30000},
        {0, -3, 2, 0x8000, -0x18000},
        {0, -3, 8, 0x8000, -24576},
        {0, 1, 3, 0x8000, 21845},               // 65536 / 3
        {0, -1, 3, 0x8000, -21845},             // truncated toward zero, not floored
        {0, 7, 5, 0x8000, 91750},               // 458752 / 5 = 91750.4
        {0, 4, -2, 0x8000, -131072},            // a negative count divides
        {-2, -2, 6, -0x18000, 0},
        // A power of two is a shift even where the division would differ:
        // 0x8000 << 16 wraps to INT32_MIN, but the shift by 15 does not.
        {0, 0x8000, 2, 0x8000, 0x40000000},
    };
    for (const Seed_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " over " << c.n);
        DDA_Step s;
        dda_seed_16_16(&s, c.a, c.b, c.n);
        EXPECT_EQ(s.value, c.value);
        EXPECT_EQ(s.step, c.step);
    }
}

TEST(RasterFixedPoint, Seed17_15StartsAtHalfAndStepsAtDepthPrecision) {
    // With 15 fraction bits the start is a x 32768 + 0x4000. The largest 16-bit depth, 0xFFFF,
    // then gives 0x7FFFC000, which still fits a signed 32-bit value; one more fraction bit would
    // not.
    const Seed_Case cases[] = {
        {100, 50, 3, 0x324000, -546133},  // (-50 << 15) / 3
        {100, 50, 0, 0x324000, -50},
        {0, 1, 1, 0x4000, 0x8000},
        {0, 1, 2, 0x4000, 0x4000},
        {0, -1, 4, 0x4000, -0x2000},
        {0, 3, 8, 0x4000, 0x3000},
        {0xFFFF, 0, 7, int32_t(0x7FFFC000), -306778697},  // (-65535 << 15) / 7 = -306778697.1
    };
    for (const Seed_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " over " << c.n);
        DDA_Step s;
        dda_seed_17_15(&s, c.a, c.b, c.n);
        EXPECT_EQ(s.value, c.value);
        EXPECT_EQ(s.step, c.step);
    }
}

// The step rule as a plain switch: the form every walker was first checked
// against.
int32_t switch_step_for(int32_t d, int32_t n, int k) {
    // The shifts are done unsigned, so high bits drop off instead of overflowing a signed value.
    // For 2, 4 and 8 the smaller shift is not the same as dividing: with d = 0x8000, k = 16 and n
    // = 4 it gives 0x20000000, while the wrapped product divided by 4 is -0x20000000.
    switch (n) {
    case 0: return d;
    case 1: return int32_t(uint32_t(d) << k);
    case 2: return int32_t(uint32_t(d) << (k - 1));
    case 4: return int32_t(uint32_t(d) << (k - 2));
    case 8: return int32_t(uint32_t(d) << (k - 3));
    // Negating in unsigned arithmetic covers INT32_MIN, whose quotient by -1 does not fit.
    case -1: return int32_t(0u - (uint32_t(d) << k));
    // The product wraps first and is then divided, truncating toward zero; powers of two above 8
    // come here too.
    default: return int32_t(uint32_t(d) << k) / n;
    }
}

TEST(RasterFixedPoint, StepRuleAgreesWithTheSwitchForEveryCountAndDifference) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    std::vector<int32_t> counts;
    for (int32_t n = -1100; n <= 1100; ++n) counts.push_back(n);
    // Adds the ends of the range and large counts beyond the dense run.
    for (int32_t n : {kMin, kMin + 1, kMax, kMax - 1, 1 << 16, -(1 << 16), 1 << 30, 3 << 29, 16, 32, 64, 128, 256})
        counts.push_back(n);
    // Many of these lie around the values where a shift by 15 or 16 begins to wrap.
    std::vector<int32_t> differences = {0,      1,       -1,      2,      -2,          255,         -255,
                                        0x7FFF, 0x8000,  -0x8000, 0xFFFF, 0x10000,     -0x10000,    0x1FFFF,
                                        kMin,   kMin + 1, kMax,   kMax - 1, kMin >> 15, kMax >> 16, 1 << 16};
    // The sequence starts from a fixed value, so each run tests the same differences. The shift by
    // 12 below adds smaller ones, of at most 20 bits.
    uint32_t x = 0x9E3779B9u;
    for (int i = 0; i < 300; ++i) {
        x = x * 1664525u + 1013904223u;
        differences.push_back(int32_t(x));
        differences.push_back(int32_t(x) >> 12);
    }
    // 15 is the precision of depths, 16 that of the other quantities.
    for (int k : {15, 16})
        for (int32_t n : counts)
            for (int32_t d : differences)
                ASSERT_EQ(dda_step_for(d, n, k), switch_step_for(d, n, k)) << "d " << d << " n " << n << " k " << k;
}

TEST(RasterFixedPoint, DivisionThatWouldTrapWraps) {
    // (-32768 << 16) is INT32_MIN; dividing it by -1 overflows.
    DDA_Step s;
    dda_seed_16_16(&s, 0, -32768, -1);
    EXPECT_EQ(s.step, INT32_MIN);
    // The integer step meets the same case without a shift, from the difference alone.
    Int_Step i;
    int_step_seed(&i, 0, INT32_MIN, -1);
    EXPECT_EQ(i.step, INT32_MIN);
}

TEST(RasterFixedPoint, ColorAndEdgeSeedsCarryEachQuantity) {
    // The three channels rise, fall and stay level, so a mixed-up channel would show.
    const int32_t c0[3] = {10, 20, 30};
    const int32_t c1[3] = {20, 10, 30};
    Color_DDA_3 color;
    color_dda_3_seed(&color, c0, c1, 4);
    EXPECT_EQ(color.channel[0].value, 0xA8000);
    EXPECT_EQ(color.channel[0].step, 0x28000);
    EXPECT_EQ(color.channel[1].value, 0x148000);
    EXPECT_EQ(color.channel[1].step, -0x28000);
    EXPECT_EQ(color.channel[2].value, 0x1E8000);
    EXPECT_EQ(color.channel[2].step, 0);

    Z_Edge z;
    // x goes from 5 to 9 and z from 100 to 50 in three rows; z is held with 15 fraction bits and x
    // with 16.
    z_edge_init(&z, 5, 9, 100, 50, 3);
    EXPECT_EQ(z.z, 0x324000);
    EXPECT_EQ(z.z_step, -546133);
    EXPECT_EQ(z.x, 0x58000);
    EXPECT_EQ(z.x_step, 87381);  // (4 << 16) / 3

    // u from 0 to 8, v from 16 to 0, z from 0 to 8, x from 2 to 6, four rows.
    Textured_Edge t;
    // The four arguments before the row count go by end, (0, 16) for the first and (8, 0) for the
    // second, not by quantity.
    textured_edge_init(&t, 2, 6, 0, 8, 0, 16, 8, 0, 4);
    EXPECT_EQ(t.u, 0x8000);
    EXPECT_EQ(t.u_step, 0x20000);
    EXPECT_EQ(t.v, 0x108000);
    EXPECT_EQ(t.v_step, -0x40000);
    EXPECT_EQ(t.z, 0x4000);
    EXPECT_EQ(t.z_step, 0x10000);
    EXPECT_EQ(t.x, 0x28000);
    EXPECT_EQ(t.x_step, 0x10000);
}

TEST(RasterFixedPoint, XMajorSeedsStartHalfAStepFromTheirPixelEdge) {
    struct Case {
        int32_t x, d, n;
        int32_t step, up_left, up_right, down_left;
    };
    // x = 10 is 655360 in 16.16.
    const Case cases[] = {
        // s = 327680 / 3 = 109226; (s + 1) >> 1 = 54613, s >> 1 = 54613.
        {10, 5, 3, 109226, 655360 - 1 + 54613, 655360 + 65536 + 54613, 655360 + 54613},
        // s = -109226; (s + 1) >> 1 = -54613 (floor of -54612.5), s >> 1 = -54613.
        {10, -5, 3, -109226, 655360 - 1 - 54613, 655360 + 65536 - 54613, 655360 - 54613},
        // s = 0x18000: (s + 1) >> 1 = 0xC000, s >> 1 = 0xC000.
        {10, 3, 2, 0x18000, 655360 - 1 + 0xC000, 655360 + 65536 + 0xC000, 655360 + 0xC000},
        // No steps: s = d = 5; (s + 1) >> 1 = 3, s >> 1 = 2.
        {10, 5, 0, 5, 655360 - 1 + 3, 655360 + 65536 + 2, 655360 + 3},
    };
    // The three seeds share one step s and differ in the start. Up-left begins one unit below the
    // pixel's left edge and down-left on it, both adding (s + 1) >> 1; up-right begins at the
    // right edge, 65536 further on, and adds s >> 1. Of these cases only the odd s = 5 tells the
    // two halves apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " d " << c.d << " n " << c.n);
        DDA_Step s;
        dda_seed_x_major_up_left(&s, c.x, c.d, c.n);
        EXPECT_EQ(s.step, c.step);
        EXPECT_EQ(s.value, c.up_left);
        dda_seed_x_major_up_right(&s, c.x, c.d, c.n);
        EXPECT_EQ(s.step, c.step);
        EXPECT_EQ(s.value, c.up_right);
        dda_seed_x_major_down_left(&s, c.x, c.d, c.n);
        EXPECT_EQ(s.step, c.step);
        EXPECT_EQ(s.value, c.down_left);
    }
}

TEST(RasterFixedPoint, IntStepShiftsPowersOfTwoAndTruncatesTheRest) {
    // The start is the plain integer, with no half added. Negative differences show the two
    // roundings: -9 over 8 is shifted down to -2, while -9 over 6 is truncated to -1. A count of 0
    // gives the difference itself.
    const Seed_Case cases[] = {
        {0, -3, 2, 0, -2},   // -3 >> 1 rounds toward minus infinity
        {0, -3, 3, 0, -1},   // -3 / 3
        {0, -5, 4, 0, -2},   // -5 >> 2
        {0, -5, 5, 0, -1},
        {0, -9, 8, 0, -2},   // -9 >> 3 = floor(-1.125)
        {0, -9, 6, 0, -1},   // trunc(-1.5)
        {7, 10, 0, 7, 3},
        {7, 10, 1, 7, 3},
        {7, 17, 3, 7, 3},
        {7, -3, -4, 7, 2},   // -10 / -4 = 2.5 truncated
    };
    for (const Seed_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " over " << c.n);
        Int_Step s;
        int_step_seed(&s, c.a, c.b, c.n);
        EXPECT_EQ(s.start, c.value);
        EXPECT_EQ(s.step, c.step);
    }
}

// --- rounding --------------------------------------------------------------------

TEST(RasterRounding, FloatCoordinatesRoundHalfUpWithANegativeBiasBelowOneHalf) {
    struct Case {
        float c;
        int32_t expected;
    };
    // Negative values have the bias subtracted and are then truncated: -1.6 becomes about -2.1 and
    // gives -2, while -1.5 stays just short of -2 and gives -1. The value 2147483520 is the
    // largest float below 2^31.
    const Case cases[] = {
        {2.5f, 3},
        {0.0f, 0},
        {-0.0f, 0},
        {-0.5f, 0},
        {-0.6f, -1},
        {-1.5f, -1},
        {-1.6f, -2},
        {7.49f, 7},
        // 0.49999997 + 0.5 is a tie in single precision and rounds to 1.0.
        {float_from_bits(0x3EFFFFFF), 1},
        // The bias is 0.5 - 17 x 2^-24: -(0.5 + 16 x 2^-24) stays above -1,
        // -(0.5 + 17 x 2^-24) reaches it exactly.
        {-float_from_bits(0x3F000010), 0},
        {-float_from_bits(0x3F000011), -1},
        {2147483520.0f, 2147483520},
        {-2147483648.0f, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c);
        EXPECT_EQ(round_float_coordinate(c.c), c.expected);
    }
}

TEST(RasterRounding, DoubleCoordinatesRound) {
    struct Case {
        double c;
        int32_t expected;
    };
    // Doubles tell apart values much closer to the tie: -0.5 gives 0, but -0.50000000002 already
    // gives -1. Near the top, 2147483647.4 + 0.5 is still below 2^31, so it truncates to the
    // largest integer.
    const Case cases[] = {
        {2.5, 3},           {-0.5, 0},          {-0.50000000002, -1}, {-1.5, -1},
        {-1.6, -2},         {-7.5, -7},         {2147483647.4, 2147483647},
        {-2147483648.4, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c);
        EXPECT_EQ(round_double_coordinate(c.c), c.expected);
    }
}

TEST(RasterRounding, NaNAndOutOfRangeGiveTheIndefiniteInteger) {
    const float nan_f = std::numeric_limits<float>::quiet_NaN();
    const float inf_f = std::numeric_limits<float>::infinity();
    // INT32_MIN is also the proper result for -2147483648, so a caller cannot tell that coordinate
    // from a failed conversion.
    for (float f : {nan_f, inf_f, -inf_f, 3e9f, -3e9f, 2147483648.0f}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(round_float_coordinate(f), INT32_MIN);
        EXPECT_EQ(truncate_float_to_int32(f), INT32_MIN);
    }
    const double nan_d = std::numeric_limits<double>::quiet_NaN();
    const double inf_d = std::numeric_limits<double>::infinity();
    // 2147483647.5 is out of range only once the half is added, which makes it 2^31.
    for (double d : {nan_d, inf_d, -inf_d, 2147483647.5, -2147483648.6, 1e300}) {
        SCOPED_TRACE(d);
        EXPECT_EQ(round_double_coordinate(d), INT32_MIN);
    }
}

TEST(RasterRounding, PointArraysRoundEachCoordinate) {
    const QK_Point points[2] = {{2.5f, -0.5f, -1.6f}, {-1.5f, 10.49f, 3.5f}};
    // The third point is a guard that shows a write past the count.
    QK_DCI_Point out[3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    round_points_to_dci(points, 2, out);
    EXPECT_EQ(out[0].x, 3);
    EXPECT_EQ(out[0].y, 0);
    EXPECT_EQ(out[0].z, -2);
    EXPECT_EQ(out[1].x, -1);
    EXPECT_EQ(out[1].y, 10);
    EXPECT_EQ(out[1].z, 4);
    EXPECT_EQ(out[2].x, 9);  // only count points

    // A zero or negative count writes nothing.
    for (int count : {0, -1}) {
        QK_DCI_Point untouched = {9, 9, 9};
        round_points_to_dci(points, count, &untouched);
        EXPECT_EQ(untouched.x, 9);
    }
}

TEST(RasterRounding, DoublePointArraysSubtractTheOriginFromXAndY) {
    // The second point rounds to (100, -4, 3), and taking off the origin (2, 3) gives (98, -7, 3).
    const QK_Point_D points[2] = {{-0.5, 10.5, -7.5}, {100.4, -3.6, 2.5}};
    QK_DCI_Point out[2];
    round_points_d_to_dci(points, 2, out, 2, 3);
    EXPECT_EQ(out[0].x, -2);  // 0 - 2
    EXPECT_EQ(out[0].y, 8);   // 11 - 3
    EXPECT_EQ(out[0].z, -7);  // the origin is not subtracted from z
    EXPECT_EQ(out[1].x, 98);
    EXPECT_EQ(out[1].y, -7);
    EXPECT_EQ(out[1].z, 3);

    QK_DCI_Point untouched = {9, 9, 9};
    round_points_d_to_dci(points, 0, &untouched, 2, 3);
    EXPECT_EQ(untouched.z, 9);
}

}  // namespace
