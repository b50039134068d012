// Depth: the values a strip carries, the test modes and the write flag where
// a path honours them, the face depth offset and the per-primitive depth flag.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "strip_fixture.h"

namespace {

using namespace strip_test;

constexpr QK_RGB32 kRed = rgba(200, 0, 0, 255);
// No 16-bit depth is negative, so -1 can mark a pixel of the table that the triangle leaves alone.
constexpr int kNone = -1;

// z 0 at (0,0), 102 at (4,0), 101 at (2,4): the long edge carries depth from
// 0.5 by 25.25 per row, the short one from 102.5 by -0.25. Row 2 is a span of
// width 2 between 51.0 and 102.0.
const QK_DCI_Point kTriangle[3] = {{0, 0, 0}, {4, 0, 102}, {2, 4, 101}};
// Indexed by buffer row from y 0 upward, then column. Row 1 as an example: the edges stand at
// 25.75 and 102.25, the span restarts from the integer parts as 25.5 and steps by (102 - 25) / 3,
// so 25.5, 51.17 and 76.83 are stored as 25, 51 and 76.
const int kDepth[4][4] = {{0, 26, 51, 77}, {kNone, 25, 51, 76}, {kNone, 51, 76, kNone}, {kNone, kNone, 76, kNone}};

// Compares the 4 by 4 corner with kDepth. Column 2 of row 2 comes from the caller, because the
// paths disagree on the second pixel of a width-2 span. The shift moves only drawn pixels; the
// others must still hold kFarDepth, so the depth buffer has to be refilled before each draw that
// is checked here.
void expect_depths(const Strip_Window& w, int second_of_width_two, int shift = 0) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
            int d = kDepth[row][column];
            if (row == 2 && column == 2) d = second_of_width_two;
            EXPECT_EQ(w.depth(column, row), d == kNone ? kFarDepth : d + shift);
        }
}

// Rows 0 and 1 are wide enough to divide by the width, row 2 is two pixels wide and row 3 one, so
// a single triangle reaches each form of the span setup.
TEST(StripDepth, DepthIsInterpolatedWithTheWidthOneAndTwoForms) {
    // Far enough apart that the gouraud call interpolates; near-equal colors would send it through
    // the colorized chain and test that a second time.
    const QK_RGB32 colors[3] = {rgba(0, 0, 0), rgba(200, 0, 0), rgba(0, 200, 0)};
    for (bool blending : {false, true}) {
        SCOPED_TRACE(blending);
        {
            Strip_Window w({.depth_bits = 16, .blending = blending});
            w.colorized(3, kTriangle, colors, true);
            // The second pixel of width 2 is the mean, (51.0 + 102.0) / 2.
            expect_depths(w, 76);
        }
        {
            Strip_Window w({.depth_bits = 16, .blending = blending});
            w.gouraud(3, kTriangle, colors);
            expect_depths(w, 76);
        }
    }
}

// Here the second pixel of row 2 is stepped to from the left one instead of averaged, which gives
// 77 where the plain spans give 76. The other table entries are the same for both methods.
TEST(StripDepth, PatternedAndMaskedSpansRederiveEvenAtWidthTwo) {
    const QK_RGB32 colors[3] = {rgba(0, 0, 0), rgba(200, 0, 0), rgba(0, 200, 0)};
    {
        Strip_Window w({.depth_bits = 16});
        w.face().face_pattern = 0;  // all background
        // Without this flag background pixels would take no depth, and the all-background pattern
        // would leave the whole table at kFarDepth.
        w.mode().pattern_flags = QK_PATTERN_FILL_BACKGROUND;
        w.colorized(3, kTriangle, colors, true);
        // 51.5 + (51 << 15) / 2 / 32768 = 77.0.
        expect_depths(w, 77);
    }
    Strip_Window w({.depth_bits = 16, .use_mask = true});
    w.clip_to({{-100, 100, -100, 100}});  // every mask bit clear
    w.colorized(3, kTriangle, colors, true);
    expect_depths(w, 77);
    // The gouraud call should store the same numbers again, so without the refill its check would
    // pass on what the colorized call left behind.
    w.fill_depth(kFarDepth);
    w.gouraud(3, kTriangle, colors);
    expect_depths(w, 77);
}

// The raised vertices are those of kTriangle plus 10. An offset of -10 brings back the table
// itself; an offset of 3 leaves every drawn depth 10 + 3 = 13 above it, so the first pixel of row
// 0 holds 13.
TEST(StripDepth, TheFaceDepthOffsetIsAddedToEveryVertex) {
    const QK_DCI_Point raised[3] = {{0, 0, 10}, {4, 0, 112}, {2, 4, 111}};
    const QK_RGB32 colors[3] = {rgba(0, 0, 0), rgba(200, 0, 0), rgba(0, 200, 0)};
    Strip_Window w({.depth_bits = 16});
    w.face().depth_offset = -10;
    w.colorized(3, raised, colors, true);
    expect_depths(w, 76);
    w.fill_depth(kFarDepth);
    w.face().depth_offset = 3;
    w.gouraud(3, raised, colors);
    expect_depths(w, 76, 13);
}

// One draw against a stored depth of 100: the test mode, the write flag, the depth shared by all
// three vertices, and whether the color is expected to land.
struct Mode_Case {
    int32_t mode;
    uint8_t write;
    int32_t z;
    bool drawn;
};

TEST(StripDepth, TheColorizedDepthWorkerFollowsTheTestModeAndTheWriteFlag) {
    // Stored depth 100 everywhere. Mode 1 is less, 5 greater, anything else
    // less-or-equal.
    const Mode_Case cases[] = {
        {2, 1, 100, true},  {2, 1, 99, true},   {2, 1, 101, false}, {1, 1, 100, false}, {1, 1, 99, true},
        {5, 1, 100, false}, {5, 1, 101, true},  {5, 1, 99, false},  {7, 1, 100, true},  {0, 1, 101, false},
        {2, 0, 99, true},   {5, 0, 101, true},  {1, 0, 100, false},
    };
    for (const Mode_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " write " << int(c.write) << " z " << c.z);
        Strip_Window w({.depth_bits = 16});
        // Asserted, not expected: if the mode or the flag were not accepted, the case would be
        // judged under settings it does not name.
        ASSERT_TRUE(w.w.window.call_zbuffer_test(c.mode));
        ASSERT_TRUE(w.w.window.call_zbuffer_write(c.write));
        w.fill_depth(100);
        const QK_DCI_Point points[3] = {{0, 0, c.z}, {4, 0, c.z}, {0, 4, c.z}};
        w.colorized({points[0], points[1], points[2]}, kRed);
        EXPECT_EQ(same(w.pixel(1, 1), kRed), c.drawn);
        // Color and depth are judged apart. In the case {2, 0, 99} the pixel turns red while the
        // stored depth stays 100, since passing the test does not imply writing.
        EXPECT_EQ(w.depth(1, 1), c.drawn && c.write ? c.z : 100);
        EXPECT_EQ(w.depth(5, 5), 100);
    }
}

// The first four flags choose the path, near_flat by giving the third vertex the color of the
// other two. follows_mode says the path obeys the window's depth test, follows_write that it
// leaves the depth alone when writing is off.
struct Honour_Case {
    const char* name;
    bool blending;
    bool use_mask;
    bool gouraud;
    bool near_flat;
    bool follows_mode;
    bool follows_write;
};

TEST(StripDepth, WhichPathsHonourTheDepthOptions) {
    const Honour_Case cases[] = {
        {"colorized", false, false, false, false, true, true},
        {"gouraud, interpolated", false, false, true, false, false, false},
        {"gouraud, near-flat", false, false, true, true, true, true},
        {"masked colorized", false, true, false, false, false, false},
        {"masked gouraud", false, true, true, false, false, false},
        {"masked gouraud, near-flat", false, true, true, true, false, false},
        {"blended colorized", true, false, false, false, false, true},
        {"blended gouraud, interpolated", true, false, true, false, false, false},
        {"blended gouraud, near-flat", true, false, true, true, false, true},
    };
    const QK_DCI_Point points[3] = {{0, 0, 99}, {4, 0, 99}, {0, 4, 99}};
    for (const Honour_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QK_RGB32 far = c.near_flat ? kRed : rgba(0, 200, 0);
        const QK_RGB32 colors[3] = {kRed, kRed, far};
        // Greater-than: a nearer triangle fails where the mode is honoured.
        for (uint8_t write : {1, 0}) {
            SCOPED_TRACE(int(write));
            Strip_Window w({.depth_bits = 16, .blending = c.blending, .use_mask = c.use_mask});
            if (c.use_mask) w.clip_to({{-100, 100, -100, 100}});
            // Mode 5 asks for greater, and 99 > 100 is false, so a path that obeys the mode draws
            // nothing, while one that ignores it draws and gives itself away.
            w.w.window.call_zbuffer_test(5);
            w.w.window.call_zbuffer_write(write);
            w.fill_depth(100);
            if (c.gouraud) w.gouraud(3, points, colors);
            else w.colorized(3, points, colors, true);
            const bool drawn = !c.follows_mode;
            EXPECT_EQ(same(w.pixel(0, 0), kUntouched), !drawn);
            // Where the mode is obeyed nothing is drawn, so 100 stays whatever the write flag is.
            // Otherwise, with write 0, the blended colorized path keeps 100 and the interpolated
            // gouraud path still stores 99.
            EXPECT_EQ(w.depth(0, 0), drawn && (write || !c.follows_write) ? 99 : 100);
        }
    }
}

TEST(StripDepth, ADepthOffOnThePrimitiveDrawsWithoutDepth) {
    // The stored depth 0 would fail every test.
    const QK_DCI_Point points[3] = {{0, 0, 50}, {4, 0, 50}, {0, 4, 50}};
    const QK_RGB32 colors[3] = {kRed, kRed, rgba(0, 200, 0)};
    for (bool blending : {false, true}) {
        for (bool use_mask : {false, true}) {
            SCOPED_TRACE(testing::Message() << "blending " << blending << " mask " << use_mask);
            Strip_Window w({.depth_bits = 16, .blending = blending, .use_mask = use_mask});
            if (use_mask) w.clip_to({{-100, 100, -100, 100}});
            w.clip().depth_flag = 0;
            // The three strip kinds, first with integer points and then with float ones. The
            // vector returned by to_float lives until the end of the full expression, so its
            // data() stays valid for the whole call.
            const std::vector<std::function<void()>> calls = {
                [&] { w.flat(3, points); },
                [&] { w.colorized(3, points, colors, true); },
                [&] { w.gouraud(3, points, colors); },
                [&] { w.flat(3, to_float({points[0], points[1], points[2]}).data()); },
                [&] { w.colorized(3, to_float({points[0], points[1], points[2]}).data(), colors, true); },
                [&] { w.gouraud(3, to_float({points[0], points[1], points[2]}).data(), colors); },
            };
            for (std::size_t i = 0; i < calls.size(); ++i) {
                SCOPED_TRACE(i);
                // All six calls share one window, so color and depth are reset each time;
                // otherwise a call that drew nothing would pass on its predecessor's pixels.
                w.fill(kUntouched);
                w.fill_depth(0);
                calls[i]();
                EXPECT_FALSE(same(w.pixel(0, 0), kUntouched));
                // The coverage is taken against 0, the value just filled in, so an empty picture
                // means that no depth was written.
                EXPECT_EQ(w.depth_coverage(0), Picture(8, "........"));
            }
        }
    }
}

TEST(StripDepth, APatternBitWithoutTheBackgroundTakesNeitherColorNorDepth) {
    const QK_DCI_Point points[3] = {{0, 0, 40}, {4, 0, 40}, {0, 4, 40}};
    for (uint32_t flags : {0u, uint32_t(QK_PATTERN_FILL_BACKGROUND)}) {
        SCOPED_TRACE(flags);
        Strip_Window w({.depth_bits = 16});
        w.face().face_pattern = 2;  // vertical lines: background in even columns
        w.mode().pattern_flags = flags;
        // Set in both passes, so that the flag alone decides whether column 0 receives this color
        // and the depth 40.
        w.color().pattern_background = rgba(1, 2, 3, 4);
        w.colorized({points[0], points[1], points[2]}, kRed);
        EXPECT_RGBA(w.pixel(1, 0), kRed);
        EXPECT_EQ(w.depth(1, 0), 40);
        if (flags) {
            EXPECT_RGBA(w.pixel(0, 0), rgba(1, 2, 3, 4));
            EXPECT_EQ(w.depth(0, 0), 40);
        } else {
            EXPECT_RGBA(w.pixel(0, 0), kUntouched);
            EXPECT_EQ(w.depth(0, 0), kFarDepth);
        }
    }
}

TEST(StripDepth, AMissingDepthBufferDrawsNothingWithDepth) {
    const QK_DCI_Point points[3] = {{0, 0, 40}, {4, 0, 40}, {0, 4, 40}};
    const QK_RGB32 colors[3] = {kRed, kRed, rgba(0, 200, 0)};
    Strip_Window w({.depth_bits = 16});
    w.renderer().Depth_Buffer.release();
    w.colorized(3, points, colors, true);
    w.gouraud(3, points, colors);
    w.flat(3, points);
    // One check serves all three calls, since a pixel drawn by any of them would still be there.
    EXPECT_EQ(w.coverage(), Picture(8, "........"));
    // Without depth for the primitive it still draws.
    w.clip().depth_flag = 0;
    w.colorized(3, points, colors, true);
    EXPECT_RGBA(w.pixel(0, 0), kRed);
}

}  // namespace

namespace {

// A span of one row, 4 pixels wide, whose left edge lies outside 0..65535
// once the face depth offset of -1 is added: the integer depths the span
// restarts from are truncated to 16 bits first, as a pixel's depth is.
struct Wrapped_Span {
    const char* name;
    int32_t left_z, right_z;  // before the offset
    int expected[4];
};
// Left -1 reads 65535: start 65535 << 15 | 0x4000, step ((10 - 65535) << 15) / 4
// = -536780800, giving 65535, 49154, 32773, 16391 (the signed reading would
// give 65535, 2, 5, 7). Left 65540 reads 4: step (6 << 15) / 4 = 49152 from
// 4 << 15 | 0x4000, giving 4, 6, 7, 9.
const Wrapped_Span kWrappedSpans[] = {
    {"left below 0", 0, 11, {65535, 49154, 32773, 16391}},
    {"left above 65535", 65541, 11, {4, 6, 7, 9}},
};

// Selects the window options and the entry for one way of drawing the wrapped span; each path is
// expected to store the same four depths.
struct Strip_Path {
    const char* name;
    bool blending;
    bool use_mask;
    bool crossing;  // through the 2DI record, with the third point outside the clip
};
const Strip_Path kStripPaths[] = {
    {"opaque", false, false, false},
    {"masked", false, true, false},
    {"blended", true, false, false},
    {"2DI crossing", false, false, true},
};

}  // namespace

TEST(StripDepth, SpansReadTheEdgesIntegerDepthsAsSixteenBitValues) {
    const QK_RGB32 colors[3] = {rgba(255, 0, 0), rgba(0, 255, 0), rgba(0, 0, 255)};
    for (const Wrapped_Span& span : kWrappedSpans)
        for (const Strip_Path& path : kStripPaths)
            for (const char* kind : {"flat", "colorized", "gouraud"}) {
                SCOPED_TRACE(testing::Message() << span.name << ", " << path.name << ", " << kind);
                Strip_Window w({.depth_bits = 16, .blending = path.blending, .use_mask = path.use_mask});
                if (path.use_mask) w.clip_to({{-100, 100, -100, 100}});  // every mask bit clear
                // Applied to the vertices before the edges are set up: 0 becomes -1, 65541 becomes
                // 65540, and the right end 11 becomes 10.
                w.face().depth_offset = -1;
                // One row high: the vertex at y 1 only closes the triangle, as the highest row is
                // not drawn. It shares x and z with the first vertex, so the left edge has a
                // constant depth. It also means that clipping to row 0 in the crossing case loses
                // no pixel.
                const QK_DCI_Point row[3] = {{0, 0, span.left_z}, {4, 0, span.right_z}, {0, 1, span.left_z}};
                // Copied into a string because == on two const char pointers compares addresses,
                // not text.
                const std::string k = kind;
                if (path.crossing) {
                    w.clip().clip_rectangle = {0, 7, 0, 0};  // row 0 only: the point at y 1 is outside
                    if (k == "flat")
                        w.call<A_2DI_POLYTRIANGLE>(3, row);
                    else if (k == "colorized")
                        w.call<A_2DI_COLORIZED_POLYTRIANGLE>(3, row, colors, true);
                    else
                        w.call<A_2DI_GOURAUD_POLYTRIANGLE>(3, row, colors);
                } else if (k == "flat") {
                    w.flat(3, row);
                } else if (k == "colorized") {
                    w.colorized(3, row, colors, true);
                } else {
                    w.gouraud(3, row, colors);
                }
                for (int column = 0; column < 4; ++column)
                    EXPECT_EQ(w.depth(column, 0), span.expected[column]) << "column " << column;
                // Column 4 is where the right edge stands, and a span stops before it.
                EXPECT_EQ(w.depth(4, 0), kFarDepth);
            }
}
