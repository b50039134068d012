#include "establish_table.h"

#include <iterator>

namespace {

template <class F>
void* fn(F f) {
    return reinterpret_cast<void*>(f);
}

// Columns: no depth 8-bit, no depth 32-bit, no depth 32-bit blending, depth
// 8-bit, depth 8-bit blending, depth 32-bit, depth 32-bit blending.
// Functions not built yet stand as nullptr, with their names in the comment.
const Install_Entry kInstallTable[] = {
    // draw_2d_polytriangle_{mapped8, rgb32, rgb32_blend, mapped8_z, mapped8_z, rgb32_z, rgb32_z_blend}
    {0, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_dc_polytriangle_*
    {1, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_2di_polytriangle_*
    {2, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_dci_polytriangle_*
    {3, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_2d_colorized_polytriangle_*
    {5, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_dc_colorized_polytriangle_*
    {6, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_2di_colorized_polytriangle_*
    {7, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_dci_colorized_polytriangle_*
    {8, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_2d_gouraud_polytriangle_* (8-bit without depth: not under color system 3)
    {10, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_dc_gouraud_polytriangle_*
    {11, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_2di_gouraud_polytriangle_*
    {12, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_dci_gouraud_polytriangle_*
    {13, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // depth only: draw_2d_textured_polytriangle_{mapped8_z, mapped8_z_alphatest, rgb32_z, rgb32_z_blend}
    {20, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_dc_textured_polytriangle_*
    {21, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_2di_textured_polytriangle_*
    {22, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_dci_textured_polytriangle_*
    {23, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_2di_polyline_{mapped8, rgb32, rgb32, mapped8_z, mapped8_z, rgb32_z, rgb32_z}
    {27, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_dci_polyline_*
    {28, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_2di_colorized_polyline_*
    {32, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_dci_colorized_polyline_*
    {33, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_2di_gouraud_polyline_* (8-bit without depth: not under color system 3)
    {37, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_dci_gouraud_polyline_*
    {38, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // 32-bit with depth only: draw_2di_polymarker_rgb32_z
    {52, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_dci_dot_{mapped8, rgb32, rgb32, mapped8_z, mapped8_z, rgb32_z, rgb32_z}
    {77, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // draw_dci_rgb32_image_{rgb32, rgb32_blend, rgb32_z, rgb32_z_blend}; the host's own in 8-bit
    {87,
     {fn(QN_Standard_Draw_DCI_RGB32_Image), nullptr, nullptr, fn(QN_Standard_Draw_DCI_RGB32_Image),
      fn(QN_Standard_Draw_DCI_RGB32_Image), nullptr, nullptr}},
    // draw_dci_index8_image_{mapped8, mapped8_z}; the host's own in 32-bit
    {91,
     {nullptr, fn(QN_Standard_Draw_DCI_Index8_Image), fn(QN_Standard_Draw_DCI_Index8_Image), nullptr, nullptr,
      fn(QN_Standard_Draw_DCI_Index8_Image), fn(QN_Standard_Draw_DCI_Index8_Image)}},
    // color system 3 without depth only: draw_dci_index8_image_mapped8
    {93, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // depth only: write_depth_image
    {97, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // read_color_image_{mapped8, rgb32}
    {101, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // depth only: read_depth_image
    {103, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // fill_clip_rectangle_{mapped8, rgb32}
    {104, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // do_nothing without depth; clear_depth_in_clip_rectangle with depth
    {105, {fn(do_nothing), fn(do_nothing), fn(do_nothing), nullptr, nullptr, nullptr, nullptr}},
};

}  // namespace

// draw_2d_polygon, draw_2di_polygon, draw_dc_polygon, draw_dci_polygon
const Fixed_Install kPolygonRecords[4] = {{62, nullptr}, {64, nullptr}, {63, nullptr}, {65, nullptr}};

// draw_3d_polytriangle, draw_3d_colorized_polytriangle, draw_3d_gouraud_polytriangle,
// draw_3d_textured_polytriangle, draw_3d_polyline, draw_3d_colorized_polyline, draw_3d_gouraud_polyline
const Fixed_Install kTilingRecords[7] = {{4, nullptr},  {9, nullptr},  {14, nullptr}, {24, nullptr},
                                         {29, nullptr}, {34, nullptr}, {39, nullptr}};

const Install_Entry* install_entry(int record) {
    for (const Install_Entry& e : kInstallTable)
        if (e.record == record) return &e;
    return nullptr;
}

void do_nothing(QK_Owner, QK_Rendition_Arg) {}
