// Faults the fuzz targets (fuzz/) found, each kept as an ordinary test, and
// the host facility they rely on to see writes outside an image.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "support/record_window.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QDV_TEST_UNDER_ASAN 1
#endif
#endif
#if !defined(QDV_TEST_UNDER_ASAN) && defined(__SANITIZE_ADDRESS__)
#define QDV_TEST_UNDER_ASAN 1
#endif
#if defined(QDV_TEST_UNDER_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

uint32_t buffer_word(const Driver_Window& w, int32_t column, int32_t row) {
    uint32_t word;
    std::memcpy(&word, w.renderer().Color_Buffer->rows_by_buffer_row[row] + std::size_t(column) * 4, 4);
    return word;
}

// The guard bands keep the layout every image promises.
TEST(FuzzRegression, HostImagesKeepTheirLayoutBetweenGuardBands) {
    QK_Shared_Image image(Shared_Image_Record::create(5, 3, QK_IMAGE_RGB32));
    ASSERT_TRUE(image);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image->block) % 64, 0u);
    EXPECT_EQ(image->bytes_per_row % 16, 0);
    EXPECT_EQ(image->rows_in_memory_order[0], image->block);
    for (int32_t r = 1; r < image->height; ++r)
        EXPECT_EQ(image->rows_in_memory_order[r], image->rows_in_memory_order[r - 1] + image->bytes_per_row);
    EXPECT_EQ(image->rows_by_buffer_row[0], image->rows_in_memory_order[2]);
    EXPECT_TRUE(qk::image_guards_intact());
}

#if defined(QDV_TEST_UNDER_ASAN)
// Under AddressSanitizer the bands are poisoned: any access there is
// reported at the faulting instruction.
TEST(FuzzRegression, HostImageGuardBandsArePoisonedUnderTheSanitizer) {
    QK_Shared_Image image(Shared_Image_Record::create(3, 2, QK_IMAGE_MAPPED8));
    ASSERT_TRUE(image);
    EXPECT_TRUE(__asan_address_is_poisoned(image->block - 1));
    EXPECT_TRUE(__asan_address_is_poisoned(image->block + image->block_bytes));
    EXPECT_FALSE(__asan_address_is_poisoned(image->block));
    EXPECT_FALSE(__asan_address_is_poisoned(image->block + image->block_bytes - 1));
    EXPECT_TRUE(qk::image_guards_intact());
    EXPECT_TRUE(__asan_address_is_poisoned(image->block - 1));
}
#else
TEST(FuzzRegression, HostImageGuardBandsShowAWriteJustOutsideAnImage) {
    ASSERT_TRUE(qk::image_guards_intact());
    QK_Shared_Image image(Shared_Image_Record::create(3, 2, QK_IMAGE_MAPPED8));
    ASSERT_TRUE(image);
    uint8_t* after = image->block + image->block_bytes;
    const uint8_t saved = *after;
    *after = uint8_t(saved ^ 0xFF);
    EXPECT_FALSE(qk::image_guards_intact());
    *after = saved;
    EXPECT_TRUE(qk::image_guards_intact());

    // An image released with a changed band is still reported, once.
    image->block[-1] = uint8_t(image->block[-1] ^ 1);
    image.release();
    EXPECT_FALSE(qk::image_guards_intact());
    EXPECT_TRUE(qk::image_guards_intact());
}
#endif

// The host's display callback walked every row and column of the update
// rectangle, inside the images or not: a rectangle of 2e9 x 2e9 pixels took
// hours, and the full 32-bit range wrapped to no rows at all and showed
// nothing. Now the part inside both images is copied, whatever the rectangle.
TEST(FuzzRegression, HostDisplayOfAnUpdateFarBeyondTheWindowCopiesTheWindowAtOnce) {
    Driver_Window w(4, 3);
    w.establish(1, 0);
    ASSERT_TRUE(w.renderer().Color_Buffer);
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t column = 0; column < 4; ++column) {
            const uint32_t word = 0xFF000000u | uint32_t(row * 16 + column);
            std::memcpy(w.renderer().Color_Buffer->rows_by_buffer_row[row] + column * 4, &word, 4);
        }

    for (const QK_Int_Rectangle r : {QK_Int_Rectangle{kMin, kMax, kMin, kMax},
                                     QK_Int_Rectangle{-1000000000, 1000000000, -1000000000, 1000000000}}) {
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t column = 0; column < 4; ++column) {
                const uint32_t none = 0;
                std::memcpy(const_cast<uint8_t*>(w.window.window_image()->rows_in_memory_order[row]) + column * 4,
                            &none, 4);
            }
        ASSERT_EQ(w.window.update(r), 1);
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t column = 0; column < 4; ++column)
                EXPECT_EQ(w.window.window_pixel(column, row), buffer_word(w, column, 2 - row))
                    << "rectangle x " << r.xmin << ".." << r.xmax << ", column " << column << ", row " << row;
    }
}

// Found through record 14 (double-precision gouraud strips): the host's
// pre-clip cut the edge to an infinite vertex at a NaN fraction, in its last
// side, and converted the NaN color it interpolated to a color byte, which is
// undefined behaviour. The vertices of finite edges keep their colors.
TEST(FuzzRegression, HostPreclipOfAnInfiniteVertexConvertsNoNanColor) {
    const double inf = std::numeric_limits<double>::infinity();
    const QK_Point_D triangle[3] = {{2, inf, 0}, {5, 5, 0}, {8, 5, 0}};
    const QK_RGB32 colors[3] = {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}};
    QK_DCI_Point out[8];
    QK_RGB32 out_colors[8];
    int n = 0;
    ASSERT_TRUE(QN_Preclip_2D_Triangle(nullptr, nullptr, {0, 10, -10, 10}, triangle, n, out, colors, out_colors,
                                       nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
    ASSERT_GE(n, 3);
    ASSERT_LE(n, 8);
    int kept = 0;
    for (int k = 0; k < n; ++k) {
        if (out[k].x == 5 && out[k].y == 5) {
            EXPECT_EQ(rgb32_word(out_colors[k]), rgb32_word(colors[1]));
            ++kept;
        }
        if (out[k].x == 8 && out[k].y == 5) {
            EXPECT_EQ(rgb32_word(out_colors[k]), rgb32_word(colors[2]));
            ++kept;
        }
    }
    EXPECT_EQ(kept, 2);
}

// Found through record 29 (double-precision gouraud polylines): the
// segment pre-clip took the fraction of a cut towards an infinite end as
// NaN and converted the NaN color it interpolated to a color byte. The cut
// end of such a segment gets defined bytes; the end inside keeps its color.
TEST(FuzzRegression, HostSegmentPreclipTowardsAnInfiniteEndConvertsNoNanColor) {
    const double inf = std::numeric_limits<double>::infinity();
    const QK_RGB32 colors[2] = {{10, 20, 30, 40}, {50, 60, 70, 80}};
    for (const QK_Point_D far : {QK_Point_D{inf, 5, 0}, QK_Point_D{5, -inf, 0}, QK_Point_D{inf, inf, 0}}) {
        const QK_Point_D leaving[2] = {{5, 5, 0}, far};
        const QK_Point_D entering[2] = {far, {5, 5, 0}};
        QK_DCI_Point out[2];
        QK_RGB32 out_colors[2] = {};
        QN_Preclip_Tail(15, {0, 10, 0, 10}, leaving, &out[0], colors, &out_colors[0]);
        QN_Preclip_Head(15, {0, 10, 0, 10}, entering, &out[1], colors, &out_colors[1]);
        ASSERT_TRUE(QN_Preclip_Ends(nullptr, {0, 10, 0, 10}, leaving, out, colors, out_colors));
        EXPECT_TRUE(out[0].x == 5 && out[0].y == 5) << out[0].x << ", " << out[0].y;
        EXPECT_EQ(rgb32_word(out_colors[0]), rgb32_word(colors[0]));
    }
}

// A window at the lowest origin: device x and y from -2^31 up. Triangles
// with vertices far outside it cross the guard band and are cut and drawn
// by the single-triangle drawers, which addressed rows and pixels outside
// the buffers (a SEGV in the 2D colorized blended drawer and in the 2DI
// gouraud drawer).
struct Lowest_Origin_Window {
    Lowest_Origin_Window(int32_t width, int32_t height, bool blending) : w(width, height) {
        w.options().set_window_origin({kMin, kMin});
        w.window.set_option("Use Mask", true);
        w.window.set_option("Enable Tiling", true);
        w.establish(1, 0, blending);
        rendition = qk::make_rendition({kMin, kMin + width - 1, kMin, kMin + height - 1});
    }
    Driver_Window w;
    QK_Rendition rendition;
};

TEST(FuzzRegression, FrontEnd2DColorizedStripFarOutsideAWindowAtTheLowestOriginStaysInTheBuffer) {
    Lowest_Origin_Window lw(1, 1, true);
    const float low = -2147483648.0f;
    const QK_Point points[6] = {{629046784.0f, 757925632.0f, -32768.5f}, {-32768.5f, -32768.5f, -64.0f},
                                {low, low, -64.0f}, {low, low, -64.0f}, {low, low, -64.0f}, {low, low, -64.0f}};
    const QK_RGB32 colors[4] = {};
    test_support::call_record<A_2D_COLORIZED_POLYTRIANGLE>(&lw.w.renderer(), &lw.rendition, 6, points, colors, false);
    EXPECT_TRUE(qk::image_guards_intact());
}

TEST(FuzzRegression, FrontEnd2DIGouraudStripFarOutsideAWindowAtTheLowestOriginStaysInTheBuffer) {
    Lowest_Origin_Window lw(57, 97, false);
    const QK_DCI_Point points[4] = {{-1, 6399, -64}, {kMin, kMin, -64}, {kMin, kMin, -64}, {kMin, kMin, -64}};
    const QK_RGB32 colors[4] = {};
    test_support::call_record<A_2DI_GOURAUD_POLYTRIANGLE>(&lw.w.renderer(), &lw.rendition, 4, points, colors);
    EXPECT_TRUE(qk::image_guards_intact());
}

}  // namespace
