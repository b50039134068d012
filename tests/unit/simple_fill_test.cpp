// Filling the clip rectangle (record 104) and clearing depth (record 105).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raster/fill.h"
#include "support/record_window.h"

namespace {

// Fills the clip rectangle with the window color, or sets its depth to farthest, and checks every
// pixel of a small window that was given a known value beforehand. The tests for 32-bit color,
// 8-bit color and depth run over one table of rectangles and one window origin, and take the
// expected shape from inside. A fill with a face pattern is expected in the host's call log
// instead of in the buffer. The last test calls the word fill directly on an array, with no
// window.
void fill(Driver_Window& w, const QK_Rendition& rendition) {
    test_support::call_record<A_FILL_CLIP_RECTANGLE>(&w.renderer(), &rendition);
}
void clear_depth(Driver_Window& w, const QK_Rendition& rendition) {
    test_support::call_record<A_CLEAR_DEPTH>(&w.renderer(), &rendition);
}

// Whether buffer (column, row) lies in the clip rectangle, in device
// coordinates from the window origin.
bool inside(const QK_Int_Rectangle& clip, QK_Int_Point origin, int column, int row) {
    const int64_t x = int64_t(column) + origin.x, y = int64_t(row) + origin.y;
    // The bounds are inclusive on all four sides. For the empty rectangle, xmin 9 and xmax 8, no x
    // meets both conditions, so nothing counts as inside.
    return x >= clip.xmin && x <= clip.xmax && y >= clip.ymin && y <= clip.ymax;
}

struct Rectangle_Case {
    const char* name;
    QK_Int_Rectangle clip;
};

// Window 10 x 6 at origin (4, -2): device x 4..13, y -2..3. Its rows are
// padded (40 bytes of pixels in a longer pitch).
const QK_Int_Point kOrigin = {4, -2};
// In buffer terms, with the origin subtracted, "inside" covers columns 2..5 and rows 1..4, "one
// pixel" is column 9 of row 5, the last corner, and "reaching past the right edge" is cut to
// columns 7..9 of row 0.
const Rectangle_Case kRectangles[] = {
    {"larger than the window on every side", {-1000, 1000, -1000, 1000}},
    {"the exact window", {4, 13, -2, 3}},
    {"full width, some rows", {0, 20, 0, 1}},
    {"inside", {6, 9, -1, 2}},
    {"one pixel", {13, 13, 3, 3}},
    {"reaching past the right edge", {11, 40, -2, -2}},
    {"wholly left of the window", {-50, 3, -2, 3}},
    {"wholly below the window", {4, 13, -9, -3}},
    {"empty (xmin above xmax)", {9, 8, -2, 3}},
    {"extreme bounds", {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}},
};

TEST(SimpleFill, ThirtyTwoBitFillCoversTheClampedClipRectangleOnly) {
    const uint32_t before = 0x01020304u, window_color = 0xFF112233u;
    for (const Rectangle_Case& c : kRectangles) {
        SCOPED_TRACE(c.name);
        Driver_Window w(10, 6);
        w.options().set_window_origin(kOrigin);
        w.establish(1, 0);
        // The padding makes the pitch differ from 10 x 4 bytes, so a fill that stepped or ran on
        // by pixel width alone would put later rows in the wrong place.
        ASSERT_GT(w.renderer().Color_Buffer->bytes_per_row, 40);
        for (int r = 0; r < 6; ++r)
            for (int x = 0; x < 10; ++x) pixel32(w, x, r) = rgb32_from_word(before);
        QK_Rendition rendition = qk::make_rendition(c.clip);
        qk::color_state(rendition).window_color = rgb32_from_word(window_color);
        qk::clear_call_log();
        fill(w, rendition);
        // A fill without a pattern has to be done in the buffer itself, with no call passed to the
        // host.
        EXPECT_TRUE(qk::call_log().empty());
        for (int r = 0; r < 6; ++r)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(rgb32_word(pixel32(w, x, r)), inside(c.clip, kOrigin, x, r) ? window_color : before)
                    << x << "," << r;
        EXPECT_TRUE(qk::image_guards_intact());
    }
}

TEST(SimpleFill, EightBitFillUsesTheWindowColorIndex) {
    for (const Rectangle_Case& c : kRectangles) {
        SCOPED_TRACE(c.name);
        Driver_Window w(10, 6);
        w.options().set_window_origin(kOrigin);
        w.establish(0, 16);
        for (int r = 0; r < 6; ++r)
            for (int x = 0; x < 10; ++x) pixel8(w, x, r) = 7;
        QK_Rendition rendition = qk::make_rendition(c.clip);
        qk::color_state(rendition).window_color_index = 201;
        fill(w, rendition);
        for (int r = 0; r < 6; ++r)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(pixel8(w, x, r), inside(c.clip, kOrigin, x, r) ? 201 : 7) << x << "," << r;
    }
}

TEST(SimpleFill, DepthClearSetsTheClampedClipRectangleToFarthest) {
    for (const Rectangle_Case& c : kRectangles) {
        SCOPED_TRACE(c.name);
        Driver_Window w(10, 6);
        w.options().set_window_origin(kOrigin);
        w.establish(1, 16);
        for (int r = 0; r < 6; ++r)
            for (int x = 0; x < 10; ++x) depth_at(w, x, r) = 1234;
        QK_Rendition rendition = qk::make_rendition(c.clip);
        clear_depth(w, rendition);
        for (int r = 0; r < 6; ++r)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(depth_at(w, x, r), inside(c.clip, kOrigin, x, r) ? 0xFFFF : 1234) << x << "," << r;
        EXPECT_TRUE(qk::image_guards_intact());
    }
}

// The clear stores 0xFFFF and the dot has the same depth, so it is drawn only if equality passes.
// A strict comparison would make the farthest depth undrawable after a clear.
TEST(SimpleFill, AfterTheDepthClearTheFarthestDepthStillPasses) {
    Driver_Window w(4, 4);
    w.establish(1, 16);
    QK_Rendition rendition = qk::make_rendition({0, 3, 0, 3});
    clear_depth(w, rendition);
    const QK_RGB32 color = {9, 9, 9, 9};
    test_support::call_record<A_DCI_DOT>(&w.renderer(), &rendition, QK_DCI_Point{2, 2, 0xFFFF}, &color);
    EXPECT_EQ(rgb32_word(pixel32(w, 2, 2)), 0x09090909u);
    EXPECT_EQ(depth_at(w, 2, 2), 0xFFFF);
}

TEST(SimpleFill, PatternedFillGoesToTheHostWithTheUnclampedRectangle) {
    for (const int32_t color_system : {1, 0}) {
        for (const Face_Pattern_Id pattern : {74, 0, 75, -1}) {
            SCOPED_TRACE(testing::Message() << "color system " << color_system << " pattern " << pattern);
            Driver_Window w(4, 4);
            w.establish(color_system, 0);
            // The rectangle reaches past the 4 x 4 window on every side, so any clamping before
            // the hand-over would show in the logged integers.
            QK_Rendition rendition = qk::make_rendition({-10, 20, -30, 40});
            qk::face_state(rendition).face_pattern = pattern;
            qk::color_state(rendition).window_color = {1, 1, 1, 1};
            qk::color_state(rendition).window_color_index = 1;
            qk::clear_call_log();
            fill(w, rendition);
            ASSERT_EQ(qk::call_log().size(), 1u);
            const qk::Logged_Call& call = qk::call_log()[0];
            EXPECT_EQ(call.function, "QN_Span_DC_Rectangle");
            EXPECT_EQ(call.owner, &w.renderer());
            EXPECT_EQ(call.rendition, rendition.get());
            EXPECT_EQ(call.integers, (std::vector<int64_t>{-10, 20, -30, 40}));
            // Window color and index are both nonzero, so a first byte of 0 shows in either format
            // that the fill did not also write the buffer.
            EXPECT_EQ(w.renderer().Color_Buffer->rows_by_buffer_row[0][0], 0);
        }
    }
}

// The word fill writes exactly its n words wherever it starts: a single word
// up to an 8-byte boundary, pairs, then a last single word.
TEST(SimpleFill, WordFillWritesExactlyItsPixelsFromAnyAlignment) {
    // The 16-byte alignment makes start alone decide the case: an odd start lies 4 bytes off an
    // 8-byte boundary. Start 1 with 4 words takes a single, a pair and a single; start 0 with 7
    // takes three pairs and a single.
    alignas(16) uint32_t row[16];
    // The longest run ends before index 10, so untouched words follow every fill and a write
    // beyond n is seen. A count of 0 must write nothing.
    for (std::size_t start = 0; start < 4; ++start)
        for (std::size_t n = 0; n <= 7; ++n) {
            SCOPED_TRACE(testing::Message() << "start " << start << " n " << n);
            for (uint32_t& p : row) p = 0xAAAAAAAAu;
            fill_rgb32_words(reinterpret_cast<uint8_t*>(row + start), n, 0x12345678u);
            for (std::size_t i = 0; i < 16; ++i)
                EXPECT_EQ(row[i], i >= start && i < start + n ? 0x12345678u : 0xAAAAAAAAu) << i;
        }
}

}  // namespace
