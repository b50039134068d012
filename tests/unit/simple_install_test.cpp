// Which simple actions establish installs, and what they do when the
// buffers they need are missing or of the other format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/establish_table.h"
#include "raster/dots.h"
#include "raster/fill.h"
#include "raster/images.h"
#include "raster/polygons.h"
#include "raster/read_back.h"
#include "support/record_window.h"

namespace {

void* address(auto f) { return reinterpret_cast<void*>(f); }

struct Configuration {
    const char* name;
    int32_t color_system, depth;
    bool blending;
};
// In the order of the install table's columns.
const Configuration kConfigurations[7] = {
    {"8-bit", 0, 0, false},        {"32-bit", 1, 0, false},         {"32-bit blending", 1, 0, true},
    {"8-bit depth", 2, 16, false}, {"8-bit depth blending", 2, 16, true}, {"32-bit depth", 1, 16, false},
    {"32-bit depth blending", 1, 16, true},
};

TEST(SimpleInstall, EstablishInstallsTheSimpleActionsByConfiguration) {
    void* const standard = nullptr;  // the record keeps the host's own content
    void* const host87 = address(QN_Standard_Draw_DCI_RGB32_Image);
    void* const host91 = address(QN_Standard_Draw_DCI_Index8_Image);
    const struct {
        int record;
        void* expected[7];
    } rows[] = {
        {A_2DI_POLYMARKER,
         {standard, standard, standard, standard, standard, address(draw_2di_polymarker_rgb32_z),
          address(draw_2di_polymarker_rgb32_z)}},
        {A_DCI_DOT,
         {address(draw_dci_dot_mapped8), address(draw_dci_dot_rgb32), address(draw_dci_dot_rgb32),
          address(draw_dci_dot_mapped8_z), address(draw_dci_dot_mapped8_z), address(draw_dci_dot_rgb32_z),
          address(draw_dci_dot_rgb32_z)}},
        {A_DCI_RGB32_IMAGE,
         {host87, address(draw_dci_rgb32_image_rgb32), address(draw_dci_rgb32_image_rgb32_blend), host87, host87,
          address(draw_dci_rgb32_image_rgb32_z), address(draw_dci_rgb32_image_rgb32_z_blend)}},
        {A_DCI_INDEX8_IMAGE,
         {address(draw_dci_index8_image_mapped8), host91, host91, address(draw_dci_index8_image_mapped8_z),
          address(draw_dci_index8_image_mapped8_z), host91, host91}},
        {A_WRITE_DEPTH_IMAGE,
         {standard, standard, standard, address(write_depth_image), address(write_depth_image),
          address(write_depth_image), address(write_depth_image)}},
        {A_READ_COLOR_IMAGE,
         {address(read_color_image_mapped8), address(read_color_image_rgb32), address(read_color_image_rgb32),
          address(read_color_image_mapped8), address(read_color_image_mapped8), address(read_color_image_rgb32),
          address(read_color_image_rgb32)}},
        {A_READ_DEPTH_IMAGE,
         {standard, standard, standard, address(read_depth_image), address(read_depth_image),
          address(read_depth_image), address(read_depth_image)}},
        {A_FILL_CLIP_RECTANGLE,
         {address(fill_clip_rectangle_mapped8), address(fill_clip_rectangle_rgb32),
          address(fill_clip_rectangle_rgb32), address(fill_clip_rectangle_mapped8),
          address(fill_clip_rectangle_mapped8), address(fill_clip_rectangle_rgb32),
          address(fill_clip_rectangle_rgb32)}},
        {A_CLEAR_DEPTH,
         {address(do_nothing), address(do_nothing), address(do_nothing), address(clear_depth_in_clip_rectangle),
          address(clear_depth_in_clip_rectangle), address(clear_depth_in_clip_rectangle),
          address(clear_depth_in_clip_rectangle)}},
    };
    for (int k = 0; k < 7; ++k) {
        const Configuration& c = kConfigurations[k];
        SCOPED_TRACE(c.name);
        Driver_Window w(4, 4);
        Action_Record before[QK_ACTION_COUNT];
        std::memcpy(before, w.renderer().action_table, sizeof before);
        w.establish(c.color_system, c.depth, c.blending);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.record);
            const Action_Record& r = w.record(row.record);
            if (row.expected[k] == standard) {
                EXPECT_EQ(std::memcmp(&r, &before[row.record], sizeof r), 0);
                continue;
            }
            EXPECT_EQ(r.function, row.expected[k]);
            EXPECT_EQ(r.owner, &w.renderer());
            EXPECT_EQ(r.enabled, 1u);
        }
        EXPECT_EQ(w.record(A_2D_POLYGON).function, address(draw_2d_polygon));
        EXPECT_EQ(w.record(A_DC_POLYGON).function, address(draw_dc_polygon));
        EXPECT_EQ(w.record(A_2DI_POLYGON).function, address(draw_2di_polygon));
        EXPECT_EQ(w.record(A_DCI_POLYGON).function, address(draw_dci_polygon));
    }
    // Color system 3 without depth: the 8-bit image in record 93 as well.
    Driver_Window w(4, 4);
    w.establish(3, 0);
    EXPECT_EQ(w.record(A_DCI_INDEX8_IMAGE).function, address(draw_dci_index8_image_mapped8));
    EXPECT_EQ(w.record(A_DCI_INDEX8_IMAGE_2).function, address(draw_dci_index8_image_mapped8));
}

// Calls every simple action of the renderer's table once with input that
// would draw into a 4 x 4 window. The polygons draw through the triangle
// records, which are tested with their own rasterizers.
void call_every_simple_action(Driver_Window& w, QK_Shared_Image& read_output, bool polygons = true) {
    Raster_Renderer* r = &w.renderer();
    QK_Rendition rendition = qk::make_rendition({0, 3, 0, 3});
    const QK_RGB32 color = {1, 2, 3, 4};
    const QK_RGB32 pixels32[16] = {};
    const uint8_t pixels8[16] = {1};
    const uint16_t depths[16] = {};
    const QK_DCI_Point top_left = {0, 3, 0}, bottom_right = {3, 0, 0};
    const QK_DCI_Point points[] = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}};
    const QK_Point float_points[] = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}};
    test_support::call_record<A_DCI_DOT>(r, &rendition, points[0], &color);
    test_support::call_record<A_2DI_POLYMARKER>(r, &rendition, 4, +points);
    test_support::call_record<A_DCI_RGB32_IMAGE>(r, &rendition, top_left, bottom_right, 16, +pixels32, 0,
                                                 static_cast<const QK_Packing*>(nullptr));
    test_support::call_record<A_DCI_INDEX8_IMAGE>(r, &rendition, top_left, bottom_right, 4, +pixels8);
    test_support::call_record<A_WRITE_DEPTH_IMAGE>(r, &rendition, top_left, bottom_right, 8, +depths);
    test_support::call_record<A_FILL_CLIP_RECTANGLE>(r, &rendition);
    test_support::call_record<A_CLEAR_DEPTH>(r, &rendition);
    if (polygons) {
        test_support::call_record<A_2D_POLYGON>(r, &rendition, 4, +float_points, &color);
        test_support::call_record<A_DC_POLYGON>(r, &rendition, 4, +float_points, &color);
        test_support::call_record<A_2DI_POLYGON>(r, &rendition, 4, +points, &color);
        test_support::call_record<A_DCI_POLYGON>(r, &rendition, 4, +points, &color);
    }
    for (const int record : {A_READ_COLOR_IMAGE, A_READ_DEPTH_IMAGE}) {
        const Action_Record& a = w.record(record);
        reinterpret_cast<Read_Image_Action>(a.function)(a.owner, &rendition, top_left, bottom_right,
                                                        QK_IMAGE_BUFFER_FORMAT, read_output);
    }
}

TEST(SimpleInstall, WithoutAColorImageNothingIsDrawnOrRead) {
    for (const Configuration& c : kConfigurations) {
        SCOPED_TRACE(c.name);
        Driver_Window w(4, 4);
        w.window.set_allocation_hook([](int32_t, int32_t, int32_t, QK_Shared_Image*) {});
        w.establish(c.color_system, c.depth, c.blending);
        ASSERT_FALSE(w.renderer().Color_Buffer);
        QK_Shared_Image output(Shared_Image_Record::create(1, 1, QK_IMAGE_RGB32));
        Shared_Image_Record* given = output.get();
        qk::clear_call_log();
        call_every_simple_action(w, output);
        EXPECT_EQ(output.get(), given);
        // Only the host's own functions (the image of the other format, the
        // records left to the host) log anything.
        for (const qk::Logged_Call& call : qk::call_log()) {
            ASSERT_GE(call.record, 0) << call.function;
            const bool host_record =
                w.record(call.record).function == w.renderer().standard_actions[call.record].function ||
                call.function == "QN_Standard_Draw_DCI_RGB32_Image" || call.function == "QN_Standard_Draw_DCI_Index8_Image";
            EXPECT_TRUE(host_record) << call.function;
        }
    }
}

TEST(SimpleInstall, DepthActionsDoNothingWithoutADepthImage) {
    for (const int32_t color_system : {1, 2}) {
        SCOPED_TRACE(color_system);
        Driver_Window w(4, 4);
        w.establish(color_system, 16);
        w.renderer().Depth_Buffer.release();
        QK_Shared_Image output;
        call_every_simple_action(w, output, false);
        // The color read-back still works; the depth read-back gave nothing
        // back, so the output holds the color rectangle.
        ASSERT_TRUE(output);
        EXPECT_NE(output->format, QK_IMAGE_DEPTH16);
    }
}

// Under color system 2 establish keeps a window-sized color image of either
// format while it installs the 8-bit functions; they draw into it a byte a
// column, through its row table and at its own pitch. The 32-bit functions
// never write into an 8-bit image.
TEST(SimpleInstall, EightBitActionsDrawIntoAKeptImageOfTheOtherFormat) {
    Driver_Window w(4, 4);
    w.establish(1, 0);
    const Shared_Image_Record* image = w.renderer().Color_Buffer.get();
    ASSERT_TRUE(image);
    w.establish(2, 0);
    ASSERT_EQ(w.renderer().Color_Buffer.get(), image);
    ASSERT_EQ(image->format, QK_IMAGE_RGB32);
    const std::size_t pitch = std::size_t(image->bytes_per_row);
    ASSERT_GE(pitch, 16u);
    uint8_t* const memory = image->rows_in_memory_order[0];
    const std::size_t bytes = pitch * 4;
    // The byte of buffer column c on buffer row r (row 3 is the top row,
    // first in memory).
    auto at = [&](int column, int row) { return std::size_t(3 - row) * pitch + std::size_t(column); };
    auto contents = [&] { return std::vector<uint8_t>(memory, memory + bytes); };
    auto reset = [&] { std::memset(memory, 0x5A, bytes); };
    const std::vector<uint8_t> untouched(bytes, 0x5A);

    Raster_Renderer* r = &w.renderer();
    QK_Rendition rendition = qk::make_rendition({0, 3, 0, 3});
    qk::color_state(rendition).color_index = 7;
    qk::color_state(rendition).window_color_index = 9;

    // The fill spans the full width: its rows are one block from the top
    // row's start, the padding between rows included, up to the last column
    // of the bottom row.
    reset();
    test_support::call_record<A_FILL_CLIP_RECTANGLE>(r, &rendition);
    std::vector<uint8_t> expected = untouched;
    std::fill_n(expected.begin(), 3 * pitch + 4, uint8_t(9));
    EXPECT_EQ(contents(), expected);

    // A dot in the drawing color's index.
    reset();
    test_support::call_record<A_DCI_DOT>(r, &rendition, QK_DCI_Point{1, 2, 0}, static_cast<const QK_RGB32*>(nullptr));
    expected = untouched;
    expected[at(1, 2)] = 7;
    EXPECT_EQ(contents(), expected);

    // Indices 1 to 16, top row first, and read back as an 8-bit image.
    reset();
    uint8_t indices[16];
    for (int i = 0; i < 16; ++i) indices[i] = uint8_t(i + 1);
    const QK_DCI_Point top_left = {0, 3, 0}, bottom_right = {3, 0, 0};
    test_support::call_record<A_DCI_INDEX8_IMAGE>(r, &rendition, top_left, bottom_right, 4, +indices);
    expected = untouched;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) expected[at(column, row)] = uint8_t((3 - row) * 4 + column + 1);
    EXPECT_EQ(contents(), expected);
    QK_Shared_Image output;
    const Action_Record& read = w.record(A_READ_COLOR_IMAGE);
    reinterpret_cast<Read_Image_Action>(read.function)(read.owner, &rendition, top_left, bottom_right,
                                                       QK_IMAGE_MAPPED8, output);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->format, QK_IMAGE_MAPPED8);
    ASSERT_EQ(output->width, 4);
    ASSERT_EQ(output->height, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::vector<uint8_t>(output->rows_in_memory_order[i], output->rows_in_memory_order[i] + 4),
                  std::vector<uint8_t>(indices + 4 * i, indices + 4 * i + 4));

    // Strips up to (3, 3): columns 0 to 2 of rows 0 to 2, wholly inside
    // (DCI) and reaching left of the clip (2DI, drawn by the single-triangle
    // drawer).
    for (const int record : {A_DCI_POLYTRIANGLE, A_2DI_POLYTRIANGLE}) {
        SCOPED_TRACE(record);
        reset();
        const int32_t left = record == A_DCI_POLYTRIANGLE ? 0 : -2;
        const QK_DCI_Point square[4] = {{left, 0, 0}, {left, 3, 0}, {3, 0, 0}, {3, 3, 0}};
        qk_call_action<Polytriangle_2DI_Action>(r, record, &rendition, 4, +square);
        expected = untouched;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) expected[at(column, row)] = 7;
        EXPECT_EQ(contents(), expected);
    }

    // The 32-bit functions with an 8-bit image: nothing is written.
    w.establish(0, 0);
    const Shared_Image_Record* bytes_image = w.renderer().Color_Buffer.get();
    ASSERT_EQ(bytes_image->format, QK_IMAGE_MAPPED8);
    const std::size_t small = std::size_t(bytes_image->bytes_per_row) * 4;
    uint8_t* const small_memory = bytes_image->rows_in_memory_order[0];
    std::memset(small_memory, 0x5A, small);
    const QK_RGB32 color = {1, 2, 3, 4};
    const QK_RGB32 pixels32[16] = {};
    draw_dci_dot_rgb32(r, &rendition, QK_DCI_Point{1, 2, 0}, &color);
    fill_clip_rectangle_rgb32(r, &rendition);
    draw_dci_rgb32_image_rgb32(r, &rendition, top_left, bottom_right, 16, pixels32, 0, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(small_memory, small_memory + small), std::vector<uint8_t>(small, 0x5A));
}

}  // namespace
