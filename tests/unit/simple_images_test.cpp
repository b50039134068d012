// Image writes (records 87 and 91) and depth rows (record 97).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/record_window.h"

namespace {

// Writes 32-bit and 8-bit images and rows of depth values through the renderer's records and
// checks where each source pixel lands, what color it leaves and what depth is stored. The
// caller's image starts with its top row while buffer rows count upward, so expected values turn
// the row order round. Source32 builds padded 32-bit images, and image32 and image8 pass them on
// with their pitch in bytes. Depth size, blending, mask and rendition state select among the
// paths, and the tests compare the results of each.
uint32_t word_at(Driver_Window& w, int column, int row) { return rgb32_word(pixel32(w, column, row)); }

void fill32(Driver_Window& w, uint32_t value) {
    for (int r = 0; r < w.renderer().Color_Buffer->height; ++r)
        for (int x = 0; x < w.renderer().Color_Buffer->width; ++x) pixel32(w, x, r) = rgb32_from_word(value);
}
void fill_depth(Driver_Window& w, uint16_t value) {
    for (int r = 0; r < w.renderer().Depth_Buffer->height; ++r)
        for (int x = 0; x < w.renderer().Depth_Buffer->width; ++x) depth_at(w, x, r) = value;
}

// A caller's image: rows of `width` pixels, `pad` bytes apart beyond them.
struct Source32 {
    // These must stay declared before bytes: members are initialised in declaration order, and the
    // size of bytes is computed from row_bytes.
    int width, row_bytes;
    std::vector<uint8_t> bytes;
    // Padding and pixels not yet set hold 0xCD, so reading a row at the wrong pitch brings up a
    // recognisable value. A 3 x 2 image with pad 8 has 20 bytes per row and 40 in all.
    Source32(int w, int h, int pad) : width(w), row_bytes(w * 4 + pad), bytes(std::size_t(row_bytes * h), 0xCD) {}
    // The bytes are copied because a pad that is not a multiple of 4 would leave later rows
    // unaligned for a direct 32-bit store.
    void set(int column, int row, uint32_t v) { std::memcpy(&bytes[std::size_t(row * row_bytes + column * 4)], &v, 4); }
    const QK_RGB32* data() const { return reinterpret_cast<const QK_RGB32*>(bytes.data()); }
};

// Start is the top left pixel and end the bottom right one, both included, so start.y is normally
// the larger. The source must cover the full rectangle, even where it reaches outside the window,
// since clamping skips source pixels and does not shift them.
void image32(Driver_Window& w, const QK_Rendition& rendition, QK_DCI_Point start, QK_DCI_Point end,
             const Source32& source) {
    test_support::call_record<A_DCI_RGB32_IMAGE>(&w.renderer(), &rendition, start, end, source.row_bytes, source.data(),
                                                 0, static_cast<const QK_Packing*>(nullptr));
}
void image8(Driver_Window& w, const QK_Rendition& rendition, QK_DCI_Point start, QK_DCI_Point end, int row_bytes,
            const uint8_t* pixels) {
    test_support::call_record<A_DCI_INDEX8_IMAGE>(&w.renderer(), &rendition, start, end, row_bytes, pixels);
}

// Keeps the pixel centres of device x 0..1 (any y): the rest is masked.
QK_Contour_Set two_left_columns() { return qk::make_contour_set({{{0, -100, 0}, {2, -100, 0}, {2, 100, 0}, {0, 100, 0}}}); }

TEST(SimpleImages, RowsLandTopRowFirstFromTheStartPoint) {
    Driver_Window w(8, 6);
    w.options().set_window_origin(QK_Int_Point{-3, 10});
    w.establish(1, 0);
    QK_Rendition rendition = qk::make_rendition({-3, 4, 10, 15});
    Source32 source(3, 2, 8);
    // Each pixel carries its own source position, row in the high digit and column in the low one:
    // row 1, column 2 is 0x10000012. A misplaced pixel therefore tells where it came from.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) source.set(j, i, 0x10000000u | uint32_t(i << 4 | j));
    // Device x -2..0, y 14 (top) and 13: buffer columns 1..3, rows 4 and 3.
    image32(w, rendition, {-2, 14, 0}, {0, 13, 0}, source);
    for (int r = 0; r < 6; ++r)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x <= 3 && (r == 4 || r == 3);
            EXPECT_EQ(word_at(w, x, r), inside ? 0x10000000u | uint32_t((4 - r) << 4 | (x - 1)) : 0u) << x << "," << r;
        }
}

TEST(SimpleImages, EightBitImageCopiesRowsThroughTheMask) {
    for (const bool masked : {false, true}) {
        for (const int depth : {0, 16}) {
            SCOPED_TRACE(testing::Message() << "masked " << masked << " depth " << depth);
            Driver_Window w(4, 2);
            w.window.set_option("Use Mask", masked);
            w.establish(0, depth);
            if (depth) fill_depth(w, 0xFFFF);
            QK_Rendition rendition = qk::make_rendition({0, 3, 0, 1});
            if (masked) qk::clip_state(rendition).complex_clip = two_left_columns();
            // Two rows of four pixels with one byte of padding each, hence the pitch of 5. The 99s
            // must not appear; at a pitch of 4 the first would land at the start of the second
            // row.
            const uint8_t pixels[] = {1, 2, 3, 4, 99, 5, 6, 7, 8, 99};
            // Both ends have z 40, so the depth is constant along the row. Unlike the depth dots,
            // the image's depth path honours the mask, so masked columns keep color and depth
            // alike.
            image8(w, rendition, {0, 1, 40}, {3, 0, 40}, 5, pixels);
            for (int x = 0; x < 4; ++x) {
                const bool drawn = !masked || x < 2;
                EXPECT_EQ(pixel8(w, x, 1), drawn ? 1 + x : 0) << x;
                EXPECT_EQ(pixel8(w, x, 0), drawn ? 5 + x : 0) << x;
                if (depth) { EXPECT_EQ(depth_at(w, x, 0), drawn ? 40 : 0xFFFF) << x; }
            }
        }
    }
}

// Depth runs along each row in 17.15 from start.z to end.z over the width
// and restarts at start.z on every row. Hand-worked: over 4 pixels from 100
// to 140 the step is 10; over 3 pixels from 0 to 10 it is (10 << 15) / 3 =
// 109226, so the depths are 0x4000 >> 15 = 0, (0x4000 + 109226) >> 15 = 3
// and (0x4000 + 218452) >> 15 = 7.
TEST(SimpleImages, DepthRunsAlongEachRow) {
    struct Case {
        const char* name;
        int32_t color_system;
        int width;
        int32_t z0, z1;
        std::vector<uint16_t> depths;
    };
    // The step divides by the width, not by the width less one, so the end depth itself is not
    // reached: 100 to 140 over four pixels stops at 130. From 60 to 50 over two pixels the step is
    // -5, giving 60 and 55, and a single pixel ignores end.z altogether.
    const Case cases[] = {
        {"32-bit, step 10", 1, 4, 100, 140, {100, 110, 120, 130}},
        {"32-bit, step by division", 1, 3, 0, 10, {0, 3, 7}},
        {"8-bit, step 10", 2, 4, 100, 140, {100, 110, 120, 130}},
        {"one pixel: the start depth", 1, 1, 500, 900, {500}},
        {"falling depth", 1, 2, 60, 50, {60, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver_Window w(6, 3);
        w.establish(c.color_system, 16);
        fill_depth(w, 0xFFFF);
        QK_Rendition rendition = qk::make_rendition({0, 5, 0, 2});
        // Starting at x 1, an inclusive end at x = width gives exactly width columns. Column 0 and
        // row 0 stay outside the image, and the last two checks rely on that.
        const QK_DCI_Point start = {1, 2, c.z0}, end = {c.width, 1, c.z1};
        if (c.color_system == 1) {
            Source32 source(c.width, 2, 0);
            for (int j = 0; j < c.width; ++j) source.set(j, 0, 0xFF000000u | uint32_t(j + 1));
            for (int j = 0; j < c.width; ++j) source.set(j, 1, 0xFF000000u | uint32_t(j + 1));
            image32(w, rendition, start, end, source);
        } else {
            std::vector<uint8_t> source(std::size_t(c.width * 2), 9);
            image8(w, rendition, start, end, c.width, source.data());
        }
        for (int row : {2, 1})
            for (int j = 0; j < c.width; ++j) EXPECT_EQ(depth_at(w, 1 + j, row), c.depths[std::size_t(j)]) << j;
        EXPECT_EQ(depth_at(w, 0, 2), 0xFFFF);
        EXPECT_EQ(depth_at(w, 1, 0), 0xFFFF);
    }
}

// Image pixels at z 300 meet stored depths 299, 300 and 301. Under the options set here only the
// first would pass and no depth would be stored; instead the other two are drawn and column 2 goes
// from 301 to 300.
TEST(SimpleImages, DepthTestIsLessOrEqualWhateverTheRendererOptions) {
    Driver_Window w(3, 1);
    w.establish(1, 16);
    ASSERT_TRUE(w.window.call_zbuffer_test(5));
    ASSERT_TRUE(w.window.call_zbuffer_write(0));
    QK_Rendition rendition = qk::make_rendition({0, 2, 0, 0});
    depth_at(w, 0, 0) = 299;
    depth_at(w, 1, 0) = 300;
    depth_at(w, 2, 0) = 301;
    Source32 source(3, 1, 0);
    for (int j = 0; j < 3; ++j) source.set(j, 0, 0x7F000000u | uint32_t(j + 1));
    image32(w, rendition, {0, 0, 300}, {2, 0, 300}, source);
    EXPECT_EQ(word_at(w, 0, 0), 0u);
    EXPECT_EQ(word_at(w, 1, 0), 0x7F000002u);
    EXPECT_EQ(word_at(w, 2, 0), 0x7F000003u);
    EXPECT_EQ(depth_at(w, 0, 0), 299);
    EXPECT_EQ(depth_at(w, 1, 0), 300);
    EXPECT_EQ(depth_at(w, 2, 0), 300);
}

// Source pixels of alpha 0, 128 and 255 over a black pixel: 0 leaves the
// pixel, 255 stores the source word, 128 blends red 255 to 255 x 128 / 255 =
// 128 and makes the pixel opaque.
const uint32_t kTransparent = 0x00FFFFFFu, kHalfRed = 0x80FF0000u, kOpaqueBlue = 0xFF0000FFu;
// The buffer starts out black, so kBlack is also the expected value of a pixel that was masked or
// not touched.
const uint32_t kBlack = 0x00000000u, kBlendedRed = 0xFF800000u;

// One row of three alphas is drawn down each path over a black buffer. Blending is turned on by
// the window's configuration or by the rendition's transparency bit. The ignore-alpha bit turns it
// off only on the unmasked path without depth; the masked blend and the depth blend go on using
// the source alpha.
TEST(SimpleImages, BlendingPathsByConfigurationAndRendition) {
    struct Case {
        const char* name;
        int depth;
        bool blending;
        uint32_t advanced;
        uint8_t depth_flag;
        bool masked;
        uint32_t expected[3];   // columns 0, 1, 2; column 2 is masked when masked
        // An empty list means all false. With a depth buffer and depth flag 0 this is a real check
        // that the depth stays at 0xFFFF; without a depth buffer the values are not looked at.
        bool depth_written[3];
    };
    const Case cases[] = {
        {"opaque copy", 0, false, 0, 1, false, {kTransparent, kHalfRed, kOpaqueBlue}, {}},
        {"the transparency bit blends", 0, false, QK_ADVANCED_TRANSPARENCY, 1, false,
         {kBlack, kBlendedRed, kOpaqueBlue}, {}},
        {"blending configuration", 0, true, 0, 1, false, {kBlack, kBlendedRed, kOpaqueBlue}, {}},
        {"ignore image alpha: a copy", 0, true, QK_ADVANCED_IGNORE_IMAGE_ALPHA, 1, false,
         {kTransparent, kHalfRed, kOpaqueBlue}, {}},
        {"ignore image alpha does not reach the masked blend", 0, true, QK_ADVANCED_IGNORE_IMAGE_ALPHA, 1, true,
         {kBlack, kBlendedRed, kBlack}, {}},
        {"depth, opaque", 16, false, 0, 1, false, {kTransparent, kHalfRed, kOpaqueBlue}, {true, true, true}},
        {"depth, blending: alpha 0 leaves the depth", 16, true, 0, 1, false, {kBlack, kBlendedRed, kOpaqueBlue},
         {false, true, true}},
        {"depth, transparency bit", 16, false, QK_ADVANCED_TRANSPARENCY, 1, false,
         {kBlack, kBlendedRed, kOpaqueBlue}, {false, true, true}},
        {"depth blending ignores the ignore-alpha bit", 16, true, QK_ADVANCED_IGNORE_IMAGE_ALPHA, 1, false,
         {kBlack, kBlendedRed, kOpaqueBlue}, {false, true, true}},
        {"depth, masked", 16, false, 0, 1, true, {kTransparent, kHalfRed, kBlack}, {true, true, false}},
        {"depth blending, masked", 16, true, 0, 1, true, {kBlack, kBlendedRed, kBlack}, {false, true, false}},
        {"depth flag 0: the plain copy", 16, false, 0, 0, false, {kTransparent, kHalfRed, kOpaqueBlue}, {}},
        {"depth flag 0 under a clip: the masked blend", 16, true, 0, 0, true, {kBlack, kBlendedRed, kBlack}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver_Window w(3, 1);
        w.window.set_option("Use Mask", c.masked);
        w.establish(1, c.depth, c.blending);
        if (c.depth) fill_depth(w, 0xFFFF);
        QK_Rendition rendition = qk::make_rendition({0, 2, 0, 0});
        qk::mode_state(rendition).advanced_options = c.advanced;
        qk::clip_state(rendition).depth_flag = c.depth_flag;
        // Keeps columns 0 and 1 only.
        if (c.masked) qk::clip_state(rendition).complex_clip = two_left_columns();
        Source32 source(3, 1, 0);
        source.set(0, 0, kTransparent);
        source.set(1, 0, kHalfRed);
        source.set(2, 0, kOpaqueBlue);
        image32(w, rendition, {0, 0, 77}, {2, 0, 77}, source);
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(word_at(w, x, 0), c.expected[x]) << x;
            if (c.depth) { EXPECT_EQ(depth_at(w, x, 0), c.depth_written[x] ? 77 : 0xFFFF) << x; }
        }
    }
}

TEST(SimpleImages, PartialBlendOverAColoredPixel) {
    Driver_Window w(1, 1);
    w.establish(1, 0, true);
    // The pixel has red 32, green 64 and blue 128, and its weight is 255 - 51 = 204. Its alpha
    // 0x10 does not survive: the blended pixel comes out opaque.
    fill32(w, 0x10204080u);
    QK_Rendition rendition = qk::make_rendition({0, 0, 0, 0});
    Source32 source(1, 1, 0);
    source.set(0, 0, 0x33C0A060u);  // alpha 51
    image32(w, rendition, {0, 0, 0}, {0, 0, 0}, source);
    // Each channel (s x 51 + p x 204) / 255: red (192 x 51 + 32 x 204) / 255
    // = 64, green (160 x 51 + 64 x 204) / 255 = 83, blue (96 x 51 + 128 x
    // 204) / 255 = 121.
    EXPECT_EQ(word_at(w, 0, 0), 0xFF405379u);
}

TEST(SimpleImages, RectanglesReachingBeyondTheBufferAreClamped) {
    Driver_Window w(4, 3);
    w.establish(1, 16);
    fill_depth(w, 0xFFFF);
    QK_Rendition rendition = qk::make_rendition({-100, 100, -100, 100});
    // Device x -2..3 and rows 4 (top) down to 1: source rows 0 and 1 fall
    // above the window, source columns 0 and 1 left of it. The depth steps
    // by 10 from 100 over all six columns, so column 0 of the buffer takes
    // the depth of source column 2.
    Source32 source(6, 4, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 6; ++j) source.set(j, i, 0xEE000000u | uint32_t(i << 4 | j));
    // Buffer row 2, column 0 is device (0, 2), which takes source row 2, column 2: word 0xEE000022
    // at depth 120. Row 0 lies below the image's bottom row, y 1, and stays untouched.
    image32(w, rendition, {-2, 4, 100}, {3, 1, 160}, source);
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 4; ++x) {
            const bool drawn = r >= 1;
            const int i = 4 - r, j = x + 2;
            EXPECT_EQ(word_at(w, x, r), drawn ? 0xEE000000u | uint32_t(i << 4 | j) : 0u) << x << "," << r;
            EXPECT_EQ(depth_at(w, x, r), drawn ? 100 + 10 * j : 0xFFFF) << x << "," << r;
        }
    EXPECT_TRUE(qk::image_guards_intact());
}

TEST(SimpleImages, EmptyRectanglesAndMissingSourcesDrawNothing) {
    for (const int depth : {0, 16}) {
        Driver_Window w(4, 4);
        w.establish(1, depth);
        if (depth) fill_depth(w, 0xFFFF);
        QK_Rendition rendition = qk::make_rendition({0, 3, 0, 3});
        Source32 source(4, 4, 0);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) source.set(j, i, 0xFFFFFFFFu);
        image32(w, rendition, {2, 3, 0}, {1, 0, 0}, source);   // right of end left of start
        image32(w, rendition, {0, 1, 0}, {3, 2, 0}, source);   // bottom above top
        image32(w, rendition, {10, 3, 0}, {12, 0, 0}, source); // wholly right of the window
        // This rectangle covers the whole window and its 16-byte pitch fits four pixels, so the
        // null source is the one reason for nothing to be drawn.
        test_support::call_record<A_DCI_RGB32_IMAGE>(&w.renderer(), &rendition, QK_DCI_Point{0, 3, 0},
                                                     QK_DCI_Point{3, 0, 0}, 16, static_cast<const QK_RGB32*>(nullptr),
                                                     0, static_cast<const QK_Packing*>(nullptr));
        for (int r = 0; r < 4; ++r)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(word_at(w, x, r), 0u);
    }
}

TEST(SimpleImages, ImagesOfTheOtherFormatGoToTheHost) {
    Driver_Window w(4, 4);
    w.establish(1, 16);
    QK_Rendition rendition = qk::make_rendition({0, 3, 0, 3});
    const uint8_t pixels[16] = {};
    qk::clear_call_log();
    image8(w, rendition, {0, 3, 0}, {3, 0, 0}, 4, pixels);
    ASSERT_EQ(qk::call_log().size(), 1u);
    EXPECT_EQ(qk::call_log()[0].function, "QN_Standard_Draw_DCI_Index8_Image");
    // This compares addresses, not contents: the host has to receive the caller's own pixel
    // pointer.
    EXPECT_EQ(qk::call_log()[0].data, pixels);
}

TEST(SimpleImages, DepthRowsAreCopiedWithoutATest) {
    Driver_Window w(4, 3);
    w.options().set_window_origin(QK_Int_Point{1, 1});
    w.establish(2, 16);
    // A stored depth of 5 is nearer than any value written below, so a less-or-equal test would
    // reject them all; their arrival shows that no test is made.
    fill_depth(w, 5);
    QK_Rendition rendition = qk::make_rendition({1, 4, 1, 3});
    // Two rows of three, 8 bytes apart, placed at device x 0..2 (buffer
    // column 0 takes source column 1), rows 3 and 2 (buffer rows 2 and 1).
    const uint16_t rows[] = {100, 200, 300, 0xBEEF, 400, 500, 600, 0xBEEF};
    test_support::call_record<A_WRITE_DEPTH_IMAGE>(&w.renderer(), &rendition, QK_DCI_Point{0, 3, 0},
                                                   QK_DCI_Point{2, 2, 0}, 8, static_cast<const uint16_t*>(rows));
    // Indexed by buffer row from the bottom, so the first source row appears last. Source column
    // 0, with 100 and 400, lies left of the window and is dropped, and the 0xBEEF values are
    // padding that must not be copied.
    const uint16_t expected[3][4] = {{5, 5, 5, 5}, {500, 600, 5, 5}, {200, 300, 5, 5}};
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(depth_at(w, x, r), expected[r][x]) << x << "," << r;
    EXPECT_TRUE(qk::image_guards_intact());
}

}  // namespace
