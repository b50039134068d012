/*
 * Checks which depth rule the two dispatchers pick from a renderer's test mode and write flag, and
 * what the rules let through. The rules are types with static members, so outcome_of turns each
 * into a plain value that can be compared and printed. The dispatchers hand the chosen type to a
 * templated lambda, and the tests do their checks inside it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "raster/depth_rule.h"
#include "support/driver_fixture.h"

namespace {

// What the policy chosen for a renderer's options does with one stored depth
// of 100 and depths just below, at and just above it.
struct Outcome {
    bool enabled;
    bool writes;
    // Results for new depths 99, 100 and 101; together they tell less, less-or-equal, greater and
    // no test apart.
    bool below, equal, above;
    bool operator==(const Outcome&) const = default;
};

// Lets a failed comparison print the fields by name.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "enabled " << o.enabled << " writes " << o.writes << " passes below/at/above " << o.below << o.equal
              << o.above;
}

template <class Depth>
Outcome outcome_of() {
    return {Depth::enabled, Depth::writes, Depth::passes(99, 100), Depth::passes(100, 100), Depth::passes(101, 100)};
}

TEST(RasterDepthRule, RendererOptionsChooseTheTestAndTheWrite) {
    struct Case {
        int32_t mode;
        bool write;
        Outcome want;
    };
    const Case cases[] = {
        {1, true, {true, true, true, false, false}},     // less
        {1, false, {true, false, true, false, false}},
        {5, true, {true, true, false, false, true}},     // greater
        {5, false, {true, false, false, false, true}},
        {2, true, {true, true, true, true, false}},      // less-or-equal
        {2, false, {true, false, true, true, false}},
        // Every other value is less-or-equal.
        {0, true, {true, true, true, true, false}},
        {3, false, {true, false, true, true, false}},
        {-1, true, {true, true, true, true, false}},
        {6, false, {true, false, true, true, false}},
    };
    Driver_Window w;
    Raster_Renderer& r = w.renderer();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " write " << c.write);
        r.depth_test_mode = c.mode;
        r.depth_write = c.write ? 1 : 0;
        // The expectation sits inside the lambda, so a dispatcher that never called it would pass
        // unnoticed; the count requires exactly one call.
        int runs = 0;
        with_depth_options(&r, [&]<class Depth>() {
            ++runs;
            EXPECT_EQ(outcome_of<Depth>(), c.want);
        });
        EXPECT_EQ(runs, 1);
    }
}

TEST(RasterDepthRule, WriteFlagDispatchKeepsLessOrEqualWhateverTheMode) {
    Driver_Window w;
    Raster_Renderer& r = w.renderer();
    for (int32_t mode : {1, 2, 5}) {
        // Any nonzero flag turns writing on, not just 1.
        for (uint8_t write : {uint8_t(0), uint8_t(1), uint8_t(7)}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " write " << int(write));
            // Modes 1 and 5 choose other tests through with_depth_options; here they must change
            // nothing.
            r.depth_test_mode = mode;
            r.depth_write = write;
            int runs = 0;
            with_depth_write_flag(&r, [&]<class Depth>() {
                ++runs;
                EXPECT_EQ(outcome_of<Depth>(), (Outcome{true, write != 0, true, true, false}));
            });
            EXPECT_EQ(runs, 1);
        }
    }
}

TEST(RasterDepthRule, FixedAndAbsentRules) {
    EXPECT_EQ(outcome_of<Depth_Less_Equal_Write>(), (Outcome{true, true, true, true, false}));
    // Without depth even the farther value passes, and nothing is written.
    EXPECT_EQ(outcome_of<No_Depth>(), (Outcome{false, false, true, true, true}));
    EXPECT_TRUE(No_Depth::passes_point(-5, 0));
    EXPECT_TRUE(No_Depth::passes_point(70000, 65535));
}

// Interpolated depths are unsigned 16-bit; a point's own z is compared as a
// signed value, so it is not wrapped before the test.
TEST(RasterDepthRule, InterpolatedDepthsAreUnsignedPointDepthsSigned) {
    using Less = Depth_Rule<Depth_Mode::less, true>;
    using Greater = Depth_Rule<Depth_Mode::greater, false>;
    using Less_Equal = Depth_Rule<Depth_Mode::less_equal, false>;
    // Read as a signed 16-bit value 0xFFFF would be -1 and pass as less than 0.
    EXPECT_FALSE(Less::passes(0xFFFF, 0));
    EXPECT_TRUE(Greater::passes(0xFFFF, 0x7FFF));
    EXPECT_TRUE(Less::passes_point(-1, 0));          // 0xFFFF as a 16-bit depth would fail
    EXPECT_FALSE(Less::passes_point(0, 0));
    EXPECT_TRUE(Greater::passes_point(65536, 65535));  // 0 as a 16-bit depth would fail
    // Wrapped to 16 bits, -1 would be 65535 and pass as greater.
    EXPECT_FALSE(Greater::passes_point(-1, 0));
    EXPECT_TRUE(Less_Equal::passes_point(65535, 65535));
    // Wrapped, 65536 would become 0 and pass.
    EXPECT_FALSE(Less_Equal::passes_point(65536, 65535));
    EXPECT_TRUE(Less_Equal::passes_point(int32_t(0x80000000u), 0));
}

}  // namespace
