// The guard-band clip of a crossing segment, worked by hand: where the cut
// ends fall, which side an entry takes when two sides tie, the interpolated
// z and color bytes, and segments the band does not meet.
#include <gtest/gtest.h>

#include <climits>

#include "line_fixture.h"
#include "lines/clipped/guard_band.h"

using line_test::rgba;

namespace {

bool same(const QK_DCI_Point& a, const QK_DCI_Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

struct Band_Case {
    const char* name;
    QK_DCI_Point a, b;
    bool meets;
    QK_DCI_Point out0, out1;
};

const Band_Case kCases[] = {
    // t = 1000 / 5000 = 0.2; z = 0.2 x 1000.
    {"entering the left side", {-5000, 10, 0}, {0, 10, 1000}, true, {-4000, 10, 200}, {0, 10, 1000}},
    // t = 1240 / 30000; y = 20000 t = 826.67.
    {"entering the right side", {30000, 0, 0}, {0, 20000, 0}, true, {28760, 827, 0}, {0, 20000, 0}},
    {"entering right, leaving top", {30000, 0, 0}, {0, 30000, 0}, true, {28760, 1240, 0}, {1240, 28760, 0}},
    // The x and y parameters are equal: the y side would need a larger one.
    {"a tie keeps the x side", {-4500, -4500, 0}, {100, 100, 0}, true, {-4000, -4000, 0}, {100, 100, 0}},
    // 5000 to -5000 at z 0 to 100: leaves x = -4000 at t = 0.9.
    {"leaving the left side", {5000, 7, 0}, {-5000, 7, 100}, true, {5000, 7, 0}, {-4000, 7, 90}},
    {"leaving the bottom", {3, 0, 0}, {3, -8000, -800}, true, {3, 0, 0}, {3, -4000, -400}},
    {"entering the top", {3, 30000, 0}, {3, 0, 0}, true, {3, 28760, 0}, {3, 0, 0}},
    {"wholly inside", {-4000, 28760, 5}, {28760, -4000, 6}, true, {-4000, 28760, 5}, {28760, -4000, 6}},
    {"beyond the left side", {-5000, 0, 0}, {-4001, 100, 0}, false, {}, {}},
    {"past a corner", {-5000, -3500, 0}, {-3500, -5000, 0}, false, {}, {}},
    {"moving away", {-4001, 0, 0}, {-9000, 0, 0}, false, {}, {}},
    // Far apart in 32 bits: the difference is taken without wrapping, so the
    // segment still runs rightward through the band.
    {"ends near the integer limits", {INT_MIN, 100, 0}, {INT_MAX, 100, 0}, true, {-4000, 100, 0}, {28760, 100, 0}},
};

TEST(ClippedGuardBand, CutEndsOnTheBand) {
    for (const Band_Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QK_DCI_Point segment[2] = {c.a, c.b};
        QK_DCI_Point out[2] = {};
        ASSERT_EQ(clip_segment_to_guard_band(segment, out, nullptr, nullptr), c.meets);
        if (!c.meets) continue;
        EXPECT_TRUE(same(out[0], c.out0)) << out[0].x << ", " << out[0].y << ", " << out[0].z;
        EXPECT_TRUE(same(out[1], c.out1)) << out[1].x << ", " << out[1].y << ", " << out[1].z;

        // The one-color clip cuts at the same place; its cut ends carry z
        // only when asked to, and an end it keeps keeps its own z.
        for (bool with_z : {true, false}) {
            QK_DCI_Point flat[2] = {};
            ASSERT_TRUE(clip_flat_segment_to_guard_band(&c.a, &c.b, flat, with_z));
            const bool start_cut = !same(c.out0, c.a), end_cut = !same(c.out1, c.b);
            EXPECT_EQ(flat[0].x, c.out0.x);
            EXPECT_EQ(flat[0].y, c.out0.y);
            EXPECT_EQ(flat[0].z, start_cut && !with_z ? 0 : c.out0.z);
            EXPECT_EQ(flat[1].x, c.out1.x);
            EXPECT_EQ(flat[1].y, c.out1.y);
            EXPECT_EQ(flat[1].z, end_cut && !with_z ? 0 : c.out1.z);
        }
    }
}

TEST(ClippedGuardBand, CutEndsTakeInterpolatedColorBytesAndKeepTheirAlpha) {
    // (-8095, 0) to (32855, 0) enters the band at t = 4095 / 40950 = 0.1 and
    // leaves it at t = 36855 / 40950 = 0.9. Red 0 -> 250 gives 25 and 225,
    // green 200 -> 0 gives 180 and 20, blue 9 -> 19 gives 10 and 18. Byte 3
    // of a cut end is its own end's.
    const QK_DCI_Point segment[2] = {{-8095, 0, 0}, {32855, 0, 1000}};
    const QK_RGB32 colors[2] = {rgba(0, 200, 9, 17), rgba(250, 0, 19, 99)};
    QK_RGB32 out_colors[2];
    QK_DCI_Point out[2];
    ASSERT_TRUE(clip_segment_to_guard_band(segment, out, colors, out_colors));
    EXPECT_TRUE(same(out[0], {-4000, 0, 100}));
    EXPECT_TRUE(same(out[1], {28760, 0, 900}));
    EXPECT_EQ(rgb32_word(out_colors[0]), rgb32_word(rgba(25, 180, 10, 17)));
    EXPECT_EQ(rgb32_word(out_colors[1]), rgb32_word(rgba(225, 20, 18, 99)));

    // An end that is not cut keeps its whole color word.
    const QK_DCI_Point half[2] = {{-8095, 0, 0}, {0, 0, 0}};
    ASSERT_TRUE(clip_segment_to_guard_band(half, out, colors, out_colors));
    EXPECT_EQ(rgb32_word(out_colors[1]), rgb32_word(colors[1]));
}

TEST(ClippedGuardBand, EndCodesAgainstTheClipRectangle) {
    const QK_Int_Rectangle clip = {100, 300, 50, 250};
    struct Case {
        QK_DCI_Point p;
        int16_t code;
    };
    const Case cases[] = {{{100, 50, 0}, 0},   {{300, 250, 0}, 0},  {{99, 100, 0}, 1},   {{301, 100, 0}, 4},
                          {{200, 251, 0}, 2},  {{200, 49, 0}, 8},   {{99, 251, 0}, 3},   {{99, 49, 0}, 9},
                          {{301, 251, 0}, 6},  {{301, 49, 0}, 12}};
    for (const Case& c : cases) EXPECT_EQ(clipped_lines::clipped_end_code(c.p, clip), c.code) << c.p.x << ", " << c.p.y;
}

}  // namespace
