// Which simple actions establish installs, and what they do when the
// buffers they need are missing or of the other format.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/establish_table.h"
#include "raster/dots.h"
#include "raster/fill.h"
#include "raster/images.h"
#include "raster/polygons.h"
#include "raster/read_back.h"
#include "support/driver_fixture.h"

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
    qk_call_action<Dot_Action>(r, A_DCI_DOT, &rendition, points[0], &color);
    qk_call_action<Polymarker_Action>(r, A_2DI_POLYMARKER, &rendition, 4, +points);
    qk_call_action<RGB32_Image_Action>(r, A_DCI_RGB32_IMAGE, &rendition, top_left, bottom_right, 16, +pixels32, 0,
                                       static_cast<const QK_Packing*>(nullptr));
    qk_call_action<Index8_Image_Action>(r, A_DCI_INDEX8_IMAGE, &rendition, top_left, bottom_right, 4, +pixels8);
    qk_call_action<Depth_Rows_Action>(r, A_WRITE_DEPTH_IMAGE, &rendition, top_left, bottom_right, 8, +depths);
    qk_call_action<Rendition_Only_Action>(r, A_FILL_CLIP_RECTANGLE, &rendition);
    qk_call_action<Rendition_Only_Action>(r, A_CLEAR_DEPTH, &rendition);
    if (polygons) {
        qk_call_action<Polygon_2D_Action>(r, A_2D_POLYGON, &rendition, 4, +float_points, &color);
        qk_call_action<Polygon_2D_Action>(r, A_DC_POLYGON, &rendition, 4, +float_points, &color);
        qk_call_action<Polygon_2DI_Action>(r, A_2DI_POLYGON, &rendition, 4, +points, &color);
        qk_call_action<Polygon_2DI_Action>(r, A_DCI_POLYGON, &rendition, 4, +points, &color);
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

TEST(SimpleInstall, ActionsLeaveAColorImageOfTheOtherFormatAlone) {
    // Under color system 2 establish keeps a window-sized color image of
    // either format, while it installs the 8-bit functions.
    Driver_Window w(4, 4);
    w.establish(1, 0);
    const Shared_Image_Record* image = w.renderer().Color_Buffer.get();
    ASSERT_TRUE(image);
    w.establish(2, 0);
    ASSERT_EQ(w.renderer().Color_Buffer.get(), image);
    ASSERT_EQ(image->format, QK_IMAGE_RGB32);
    ASSERT_EQ(w.record(A_DCI_DOT).function, address(draw_dci_dot_mapped8));
    const std::size_t bytes = std::size_t(image->bytes_per_row) * 4;
    std::memset(image->rows_in_memory_order[0], 0x5A, bytes);
    QK_Shared_Image output;
    call_every_simple_action(w, output, false);
    EXPECT_EQ(std::vector<uint8_t>(image->rows_in_memory_order[0], image->rows_in_memory_order[0] + bytes),
              std::vector<uint8_t>(bytes, 0x5A));
    EXPECT_FALSE(output);
}

}  // namespace
