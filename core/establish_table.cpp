#include "establish_table.h"

#include "lines/clipped/clipped_polylines.h"
#include "lines/dci/dci_polylines.h"
#include "raster/dots.h"
#include "raster/fill.h"
#include "raster/images.h"
#include "raster/polygons.h"
#include "raster/read_back.h"
#include "triangles/front_mapped8/front_strips.h"
#include "triangles/front_mapped8/textured_fronts.h"
#include "triangles/front_rgb32/front_strips.h"
#include "triangles/mapped8/strips.h"
#include "triangles/mapped8/textured_strips.h"
#include "triangles/rgb32/strips.h"
#include "triangles/front_rgb32/textured_fronts.h"
#include "triangles/rgb32/textured_strips.h"

#include <iterator>

namespace {

template <class F>
void* fn(F f) {
    return reinterpret_cast<void*>(f);
}

// Columns: no depth 8-bit, no depth 32-bit, no depth 32-bit blending, depth
// 8-bit, depth 8-bit blending, depth 32-bit, depth 32-bit blending.
// A record that a configuration does not write stands as nullptr there.
const Install_Entry kInstallTable[] = {
    // draw_2d_polytriangle_{mapped8, rgb32, rgb32_blend, mapped8_z, mapped8_z, rgb32_z, rgb32_z_blend}
    {0,
     {fn(draw_2d_polytriangle_mapped8), fn(draw_2d_polytriangle_rgb32), fn(draw_2d_polytriangle_rgb32_blend),
      fn(draw_2d_polytriangle_mapped8_z), fn(draw_2d_polytriangle_mapped8_z), fn(draw_2d_polytriangle_rgb32_z), fn(draw_2d_polytriangle_rgb32_z_blend)}},
    // draw_dc_polytriangle_*
    {1,
     {fn(draw_dc_polytriangle_mapped8), fn(draw_dc_polytriangle_rgb32), fn(draw_dc_polytriangle_rgb32_blend),
      fn(draw_dc_polytriangle_mapped8_z), fn(draw_dc_polytriangle_mapped8_z), fn(draw_dc_polytriangle_rgb32_z), fn(draw_dc_polytriangle_rgb32_z_blend)}},
    // draw_2di_polytriangle_*
    {2,
     {fn(draw_2di_polytriangle_mapped8), fn(draw_2di_polytriangle_rgb32), fn(draw_2di_polytriangle_rgb32_blend),
      fn(draw_2di_polytriangle_mapped8_z), fn(draw_2di_polytriangle_mapped8_z), fn(draw_2di_polytriangle_rgb32_z), fn(draw_2di_polytriangle_rgb32_z_blend)}},
    // draw_dci_polytriangle_*
    {3,
     {fn(draw_dci_polytriangle_mapped8), fn(draw_dci_polytriangle_rgb32), fn(draw_dci_polytriangle_rgb32_blend),
      fn(draw_dci_polytriangle_mapped8_z), fn(draw_dci_polytriangle_mapped8_z), fn(draw_dci_polytriangle_rgb32_z), fn(draw_dci_polytriangle_rgb32_z_blend)}},
    // draw_2d_colorized_polytriangle_*
    {5,
     {fn(draw_2d_colorized_polytriangle_mapped8), fn(draw_2d_colorized_polytriangle_rgb32), fn(draw_2d_colorized_polytriangle_rgb32_blend),
      fn(draw_2d_colorized_polytriangle_mapped8_z), fn(draw_2d_colorized_polytriangle_mapped8_z), fn(draw_2d_colorized_polytriangle_rgb32_z), fn(draw_2d_colorized_polytriangle_rgb32_z_blend)}},
    // draw_dc_colorized_polytriangle_*
    {6,
     {fn(draw_dc_colorized_polytriangle_mapped8), fn(draw_dc_colorized_polytriangle_rgb32), fn(draw_dc_colorized_polytriangle_rgb32_blend),
      fn(draw_dc_colorized_polytriangle_mapped8_z), fn(draw_dc_colorized_polytriangle_mapped8_z), fn(draw_dc_colorized_polytriangle_rgb32_z), fn(draw_dc_colorized_polytriangle_rgb32_z_blend)}},
    // draw_2di_colorized_polytriangle_*
    {7,
     {fn(draw_2di_colorized_polytriangle_mapped8), fn(draw_2di_colorized_polytriangle_rgb32), fn(draw_2di_colorized_polytriangle_rgb32_blend),
      fn(draw_2di_colorized_polytriangle_mapped8_z), fn(draw_2di_colorized_polytriangle_mapped8_z), fn(draw_2di_colorized_polytriangle_rgb32_z), fn(draw_2di_colorized_polytriangle_rgb32_z_blend)}},
    // draw_dci_colorized_polytriangle_*
    {8,
     {fn(draw_dci_colorized_polytriangle_mapped8), fn(draw_dci_colorized_polytriangle_rgb32), fn(draw_dci_colorized_polytriangle_rgb32_blend),
      fn(draw_dci_colorized_polytriangle_mapped8_z), fn(draw_dci_colorized_polytriangle_mapped8_z), fn(draw_dci_colorized_polytriangle_rgb32_z), fn(draw_dci_colorized_polytriangle_rgb32_z_blend)}},
    // draw_2d_gouraud_polytriangle_* (8-bit without depth: not under color system 3)
    {10,
     {fn(draw_2d_gouraud_polytriangle_mapped8), fn(draw_2d_gouraud_polytriangle_rgb32), fn(draw_2d_gouraud_polytriangle_rgb32_blend),
      fn(draw_2d_gouraud_polytriangle_mapped8_z), fn(draw_2d_gouraud_polytriangle_mapped8_z), fn(draw_2d_gouraud_polytriangle_rgb32_z), fn(draw_2d_gouraud_polytriangle_rgb32_z_blend)}},
    // draw_dc_gouraud_polytriangle_*
    {11,
     {fn(draw_dc_gouraud_polytriangle_mapped8), fn(draw_dc_gouraud_polytriangle_rgb32), fn(draw_dc_gouraud_polytriangle_rgb32_blend),
      fn(draw_dc_gouraud_polytriangle_mapped8_z), fn(draw_dc_gouraud_polytriangle_mapped8_z), fn(draw_dc_gouraud_polytriangle_rgb32_z), fn(draw_dc_gouraud_polytriangle_rgb32_z_blend)}},
    // draw_2di_gouraud_polytriangle_*
    {12,
     {fn(draw_2di_gouraud_polytriangle_mapped8), fn(draw_2di_gouraud_polytriangle_rgb32), fn(draw_2di_gouraud_polytriangle_rgb32_blend),
      fn(draw_2di_gouraud_polytriangle_mapped8_z), fn(draw_2di_gouraud_polytriangle_mapped8_z), fn(draw_2di_gouraud_polytriangle_rgb32_z), fn(draw_2di_gouraud_polytriangle_rgb32_z_blend)}},
    // draw_dci_gouraud_polytriangle_*
    {13,
     {fn(draw_dci_gouraud_polytriangle_mapped8), fn(draw_dci_gouraud_polytriangle_rgb32), fn(draw_dci_gouraud_polytriangle_rgb32_blend),
      fn(draw_dci_gouraud_polytriangle_mapped8_z), fn(draw_dci_gouraud_polytriangle_mapped8_z), fn(draw_dci_gouraud_polytriangle_rgb32_z), fn(draw_dci_gouraud_polytriangle_rgb32_z_blend)}},
    // depth only: draw_2d_textured_polytriangle_{mapped8_z, mapped8_z_alphatest, rgb32_z, rgb32_z_blend}
    {20, {nullptr, nullptr, nullptr, fn(draw_2d_textured_polytriangle_mapped8_z), fn(draw_2d_textured_polytriangle_mapped8_z_alphatest), fn(draw_2d_textured_polytriangle_rgb32_z), fn(draw_2d_textured_polytriangle_rgb32_z_blend)}},
    // draw_dc_textured_polytriangle_*
    {21, {nullptr, nullptr, nullptr, fn(draw_dc_textured_polytriangle_mapped8_z), fn(draw_dc_textured_polytriangle_mapped8_z_alphatest), fn(draw_dc_textured_polytriangle_rgb32_z), fn(draw_dc_textured_polytriangle_rgb32_z_blend)}},
    // draw_2di_textured_polytriangle_*
    {22, {nullptr, nullptr, nullptr, fn(draw_2di_textured_polytriangle_mapped8_z), fn(draw_2di_textured_polytriangle_mapped8_z_alphatest), fn(draw_2di_textured_polytriangle_rgb32_z), fn(draw_2di_textured_polytriangle_rgb32_z_blend)}},
    // draw_dci_textured_polytriangle_*
    {23, {nullptr, nullptr, nullptr, fn(draw_dci_textured_polytriangle_mapped8_z), fn(draw_dci_textured_polytriangle_mapped8_z_alphatest), fn(draw_dci_textured_polytriangle_rgb32_z), fn(draw_dci_textured_polytriangle_rgb32_z_blend)}},
    // draw_2di_polyline_{mapped8, rgb32, rgb32, mapped8_z, mapped8_z, rgb32_z, rgb32_z}
    {27,
     {fn(draw_2di_polyline_mapped8), fn(draw_2di_polyline_rgb32), fn(draw_2di_polyline_rgb32), fn(draw_2di_polyline_mapped8_z),
      fn(draw_2di_polyline_mapped8_z), fn(draw_2di_polyline_rgb32_z), fn(draw_2di_polyline_rgb32_z)}},
    // draw_dci_polyline_*
    {28,
     {fn(draw_dci_polyline_mapped8), fn(draw_dci_polyline_rgb32), fn(draw_dci_polyline_rgb32), fn(draw_dci_polyline_mapped8_z),
      fn(draw_dci_polyline_mapped8_z), fn(draw_dci_polyline_rgb32_z), fn(draw_dci_polyline_rgb32_z)}},
    // draw_2di_colorized_polyline_*
    {32,
     {fn(draw_2di_colorized_polyline_mapped8), fn(draw_2di_colorized_polyline_rgb32), fn(draw_2di_colorized_polyline_rgb32), fn(draw_2di_colorized_polyline_mapped8_z),
      fn(draw_2di_colorized_polyline_mapped8_z), fn(draw_2di_colorized_polyline_rgb32_z), fn(draw_2di_colorized_polyline_rgb32_z)}},
    // draw_dci_colorized_polyline_*
    {33,
     {fn(draw_dci_colorized_polyline_mapped8), fn(draw_dci_colorized_polyline_rgb32), fn(draw_dci_colorized_polyline_rgb32), fn(draw_dci_colorized_polyline_mapped8_z),
      fn(draw_dci_colorized_polyline_mapped8_z), fn(draw_dci_colorized_polyline_rgb32_z), fn(draw_dci_colorized_polyline_rgb32_z)}},
    // draw_2di_gouraud_polyline_* (8-bit without depth: not under color system 3)
    {37,
     {fn(draw_2di_gouraud_polyline_mapped8), fn(draw_2di_gouraud_polyline_rgb32), fn(draw_2di_gouraud_polyline_rgb32), fn(draw_2di_gouraud_polyline_mapped8_z),
      fn(draw_2di_gouraud_polyline_mapped8_z), fn(draw_2di_gouraud_polyline_rgb32_z), fn(draw_2di_gouraud_polyline_rgb32_z)}},
    // draw_dci_gouraud_polyline_*
    {38,
     {fn(draw_dci_gouraud_polyline_mapped8), fn(draw_dci_gouraud_polyline_rgb32), fn(draw_dci_gouraud_polyline_rgb32), fn(draw_dci_gouraud_polyline_mapped8_z),
      fn(draw_dci_gouraud_polyline_mapped8_z), fn(draw_dci_gouraud_polyline_rgb32_z), fn(draw_dci_gouraud_polyline_rgb32_z)}},
    // 32-bit with depth only: draw_2di_polymarker_rgb32_z
    {52, {nullptr, nullptr, nullptr, nullptr, nullptr, fn(draw_2di_polymarker_rgb32_z), fn(draw_2di_polymarker_rgb32_z)}},
    // draw_dci_dot_{mapped8, rgb32, rgb32, mapped8_z, mapped8_z, rgb32_z, rgb32_z}
    {77,
     {fn(draw_dci_dot_mapped8), fn(draw_dci_dot_rgb32), fn(draw_dci_dot_rgb32), fn(draw_dci_dot_mapped8_z),
      fn(draw_dci_dot_mapped8_z), fn(draw_dci_dot_rgb32_z), fn(draw_dci_dot_rgb32_z)}},
    // draw_dci_rgb32_image_{rgb32, rgb32_blend, rgb32_z, rgb32_z_blend}; the host's own in 8-bit
    {87,
     {fn(QN_Standard_Draw_DCI_RGB32_Image), fn(draw_dci_rgb32_image_rgb32), fn(draw_dci_rgb32_image_rgb32_blend),
      fn(QN_Standard_Draw_DCI_RGB32_Image), fn(QN_Standard_Draw_DCI_RGB32_Image), fn(draw_dci_rgb32_image_rgb32_z),
      fn(draw_dci_rgb32_image_rgb32_z_blend)}},
    // draw_dci_index8_image_{mapped8, mapped8_z}; the host's own in 32-bit
    {91,
     {fn(draw_dci_index8_image_mapped8), fn(QN_Standard_Draw_DCI_Index8_Image), fn(QN_Standard_Draw_DCI_Index8_Image),
      fn(draw_dci_index8_image_mapped8_z), fn(draw_dci_index8_image_mapped8_z), fn(QN_Standard_Draw_DCI_Index8_Image),
      fn(QN_Standard_Draw_DCI_Index8_Image)}},
    // color system 3 without depth only: draw_dci_index8_image_mapped8
    {93, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // depth only: write_depth_image
    {97,
     {nullptr, nullptr, nullptr, fn(write_depth_image), fn(write_depth_image), fn(write_depth_image),
      fn(write_depth_image)}},
    // read_color_image_{mapped8, rgb32}
    {101,
     {fn(read_color_image_mapped8), fn(read_color_image_rgb32), fn(read_color_image_rgb32),
      fn(read_color_image_mapped8), fn(read_color_image_mapped8), fn(read_color_image_rgb32),
      fn(read_color_image_rgb32)}},
    // depth only: read_depth_image
    {103,
     {nullptr, nullptr, nullptr, fn(read_depth_image), fn(read_depth_image), fn(read_depth_image),
      fn(read_depth_image)}},
    // fill_clip_rectangle_{mapped8, rgb32}
    {104,
     {fn(fill_clip_rectangle_mapped8), fn(fill_clip_rectangle_rgb32), fn(fill_clip_rectangle_rgb32),
      fn(fill_clip_rectangle_mapped8), fn(fill_clip_rectangle_mapped8), fn(fill_clip_rectangle_rgb32),
      fn(fill_clip_rectangle_rgb32)}},
    // do_nothing without depth; clear_depth_in_clip_rectangle with depth
    {105,
     {fn(do_nothing), fn(do_nothing), fn(do_nothing), fn(clear_depth_in_clip_rectangle),
      fn(clear_depth_in_clip_rectangle), fn(clear_depth_in_clip_rectangle), fn(clear_depth_in_clip_rectangle)}},
};

}  // namespace

// draw_2d_polygon, draw_2di_polygon, draw_dc_polygon, draw_dci_polygon
const Fixed_Install kPolygonRecords[4] = {
    {62, fn(draw_2d_polygon)}, {64, fn(draw_2di_polygon)}, {63, fn(draw_dc_polygon)}, {65, fn(draw_dci_polygon)}};

// draw_3d_polytriangle, draw_3d_colorized_polytriangle, draw_3d_gouraud_polytriangle,
// draw_3d_textured_polytriangle, draw_3d_polyline, draw_3d_colorized_polyline, draw_3d_gouraud_polyline
const Fixed_Install kTilingRecords[7] = {{4, fn(draw_3d_polytriangle)}, {9, fn(draw_3d_colorized_polytriangle)},
                                         {14, fn(draw_3d_gouraud_polytriangle)}, {24, fn(draw_3d_textured_polytriangle)},
                                         {29, fn(draw_3d_polyline)}, {34, fn(draw_3d_colorized_polyline)},
                                         {39, fn(draw_3d_gouraud_polyline)}};

const Install_Entry* install_entry(int record) {
    for (const Install_Entry& e : kInstallTable)
        if (e.record == record) return &e;
    return nullptr;
}

void do_nothing(QK_Owner, QK_Rendition_Arg) {}
