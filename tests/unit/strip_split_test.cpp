// The outcode split of a strip under the rule of each color buffer: which
// triangles go to the drawer, which are skipped, which runs go to the DCI
// rasterizer. Codes are written out by hand; a triangle whose three codes
// share a bit lies wholly beyond one side.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "triangles/strip_split.h"

namespace {

// "c3" for a drawer call on triangle 3, "r0+2" for a run of two triangles
// from triangle 0.
template <class Rule>
std::string trace(const std::vector<int16_t>& codes) {
    std::string out;
    strip_split::split_strip<Rule>(
        int(codes.size()), codes.data(),
        [&](int first, int triangles) { out += " r" + std::to_string(first) + "+" + std::to_string(triangles); },
        [&](int t) { out += " c" + std::to_string(t); });
    return out;
}

TEST(StripSplit, TheEightBitRuleSkipsOutsideTrianglesAlsoAfterACrossingOne) {
    struct Case {
        const char* name;
        std::vector<int16_t> codes;
        const char* rgb32;    // drawer after crossing
        const char* mapped8;  // skip everywhere
    };
    const Case cases[] = {
        {"outside after crossing", {4, 0, 1, 1, 1, 0, 0, 0}, " c0 c1 c2 c3 c4 r5+1", " c0 c1 c3 c4 r5+1"},
        {"outside after a run and crossings", {0, 0, 0, 0, 2, 2, 2}, " r0+2 c2 c3 c4", " r0+2 c2 c3"},
        {"outside first", {1, 1, 1, 0, 0}, " c1 c2", " c1 c2"},
        {"only point 3 outside", {0, 0, 0, 2, 0, 0}, " r0+1 c1 c2 c3", " r0+1 c1 c2 c3"},
        {"only point 5 outside", {0, 0, 0, 0, 0, 2}, " r0+3 c3", " r0+3 c3"},
        {"beyond different sides", {1, 2, 4, 8}, " c0 c1", " c0 c1"},
        {"two points", {1, 0}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trace<strip_split::Drawer_After_Crossing>(c.codes), c.rgb32);
        EXPECT_EQ(trace<strip_split::Skip_Outside_Everywhere>(c.codes), c.mapped8);
    }
}

}  // namespace
