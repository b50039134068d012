/*
 * Holds the choice of drawing function for each record and configuration. The helper templates
 * compare each function's type with its record's signature at compile time and then erase it to
 * void*, so that functions of different signatures can share one table. install_entry finds a row
 * by its record, and the caller picks the column of its configuration; a null pointer there means
 * the record is not written. The polygon, double-precision and second 8-bit image records need no
 * choice by column, so they stand apart as fixed installs and have no row.
 */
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

#include <type_traits>

namespace {

// A function for record A, erased to the table's pointer once its type is
// known to be the record's; nullptr stands for "not written".
template <QK_Action A, class F>
void* checked(F function) {
    // nullptr has a type of its own, std::nullptr_t, which the signature test below would reject.
    // if constexpr discards that branch for it; with a plain if both branches would be compiled
    // and a nullptr in the table would fail the assertion.
    if constexpr (std::is_null_pointer_v<F>) {
        return nullptr;
    } else {
        // The comparison is exact and applies no conversion. Since C++17 noexcept is part of a
        // function's type, so a function declared noexcept is refused unless the record's type has
        // it too. A function meant for another record still passes when both records share one
        // signature.
        static_assert(std::is_same_v<F, QK_Action_Function<A>>, "a function has the signature of its record");
        // The type is lost from here on. The caller must cast back to the function type of the
        // same record, because a call through a different function type is undefined behavior.
        return reinterpret_cast<void*>(function);
    }
}

template <QK_Action A, class... F>
Install_Entry entry(F... functions) {
    // With too few functions a row would otherwise compile, its last columns filled with null
    // pointers, and those configurations would leave the record unwritten. Only the number is
    // checked: two functions of one signature in swapped columns go unnoticed, so the order of the
    // columns has to be kept by hand in each row.
    static_assert(sizeof...(F) == CONFIGURATION_COUNT, "one function (or nullptr) for each configuration");
    // The pack expands in argument order, so a function's place in the row is its index in the
    // array. For A_2DI_POLYMARKER the five nulls fill indices 0 to 4, and the two equal pointers
    // at 5 and 6 serve 32-bit with depth, without and with blending.
    return {A, {checked<A>(functions)...}};
}

template <QK_Action A, class F>
Fixed_Install fixed(F function) {
    // checked uses reinterpret_cast, which no constant expression may contain, so the tables built
    // this way cannot be constexpr. A static initializer in another file must not count on finding
    // them filled.
    return {A, checked<A>(function)};
}

// Columns: no depth 8-bit, no depth 32-bit, no depth 32-bit blending, depth
// 8-bit, depth 8-bit blending, depth 32-bit, depth 32-bit blending.
// A record that a configuration does not write stands as nullptr there.
const Install_Entry kInstallTable[] = {
    entry<A_2D_POLYTRIANGLE>(
        draw_2d_polytriangle_mapped8, draw_2d_polytriangle_rgb32, draw_2d_polytriangle_rgb32_blend,
        draw_2d_polytriangle_mapped8_z, draw_2d_polytriangle_mapped8_z, draw_2d_polytriangle_rgb32_z,
        draw_2d_polytriangle_rgb32_z_blend),
    entry<A_DC_POLYTRIANGLE>(
        draw_dc_polytriangle_mapped8, draw_dc_polytriangle_rgb32, draw_dc_polytriangle_rgb32_blend,
        draw_dc_polytriangle_mapped8_z, draw_dc_polytriangle_mapped8_z, draw_dc_polytriangle_rgb32_z,
        draw_dc_polytriangle_rgb32_z_blend),
    entry<A_2DI_POLYTRIANGLE>(
        draw_2di_polytriangle_mapped8, draw_2di_polytriangle_rgb32, draw_2di_polytriangle_rgb32_blend,
        draw_2di_polytriangle_mapped8_z, draw_2di_polytriangle_mapped8_z, draw_2di_polytriangle_rgb32_z,
        draw_2di_polytriangle_rgb32_z_blend),
    entry<A_DCI_POLYTRIANGLE>(
        draw_dci_polytriangle_mapped8, draw_dci_polytriangle_rgb32, draw_dci_polytriangle_rgb32_blend,
        draw_dci_polytriangle_mapped8_z, draw_dci_polytriangle_mapped8_z, draw_dci_polytriangle_rgb32_z,
        draw_dci_polytriangle_rgb32_z_blend),
    entry<A_2D_COLORIZED_POLYTRIANGLE>(
        draw_2d_colorized_polytriangle_mapped8, draw_2d_colorized_polytriangle_rgb32,
        draw_2d_colorized_polytriangle_rgb32_blend, draw_2d_colorized_polytriangle_mapped8_z,
        draw_2d_colorized_polytriangle_mapped8_z, draw_2d_colorized_polytriangle_rgb32_z,
        draw_2d_colorized_polytriangle_rgb32_z_blend),
    entry<A_DC_COLORIZED_POLYTRIANGLE>(
        draw_dc_colorized_polytriangle_mapped8, draw_dc_colorized_polytriangle_rgb32,
        draw_dc_colorized_polytriangle_rgb32_blend, draw_dc_colorized_polytriangle_mapped8_z,
        draw_dc_colorized_polytriangle_mapped8_z, draw_dc_colorized_polytriangle_rgb32_z,
        draw_dc_colorized_polytriangle_rgb32_z_blend),
    entry<A_2DI_COLORIZED_POLYTRIANGLE>(
        draw_2di_colorized_polytriangle_mapped8, draw_2di_colorized_polytriangle_rgb32,
        draw_2di_colorized_polytriangle_rgb32_blend, draw_2di_colorized_polytriangle_mapped8_z,
        draw_2di_colorized_polytriangle_mapped8_z, draw_2di_colorized_polytriangle_rgb32_z,
        draw_2di_colorized_polytriangle_rgb32_z_blend),
    entry<A_DCI_COLORIZED_POLYTRIANGLE>(
        draw_dci_colorized_polytriangle_mapped8, draw_dci_colorized_polytriangle_rgb32,
        draw_dci_colorized_polytriangle_rgb32_blend, draw_dci_colorized_polytriangle_mapped8_z,
        draw_dci_colorized_polytriangle_mapped8_z, draw_dci_colorized_polytriangle_rgb32_z,
        draw_dci_colorized_polytriangle_rgb32_z_blend),
    // Without depth, color system 3 leaves the 8-bit gouraud records (these
    // four and the two gouraud polylines) as they are.
    entry<A_2D_GOURAUD_POLYTRIANGLE>(
        draw_2d_gouraud_polytriangle_mapped8, draw_2d_gouraud_polytriangle_rgb32,
        draw_2d_gouraud_polytriangle_rgb32_blend, draw_2d_gouraud_polytriangle_mapped8_z,
        draw_2d_gouraud_polytriangle_mapped8_z, draw_2d_gouraud_polytriangle_rgb32_z,
        draw_2d_gouraud_polytriangle_rgb32_z_blend),
    entry<A_DC_GOURAUD_POLYTRIANGLE>(
        draw_dc_gouraud_polytriangle_mapped8, draw_dc_gouraud_polytriangle_rgb32,
        draw_dc_gouraud_polytriangle_rgb32_blend, draw_dc_gouraud_polytriangle_mapped8_z,
        draw_dc_gouraud_polytriangle_mapped8_z, draw_dc_gouraud_polytriangle_rgb32_z,
        draw_dc_gouraud_polytriangle_rgb32_z_blend),
    entry<A_2DI_GOURAUD_POLYTRIANGLE>(
        draw_2di_gouraud_polytriangle_mapped8, draw_2di_gouraud_polytriangle_rgb32,
        draw_2di_gouraud_polytriangle_rgb32_blend, draw_2di_gouraud_polytriangle_mapped8_z,
        draw_2di_gouraud_polytriangle_mapped8_z, draw_2di_gouraud_polytriangle_rgb32_z,
        draw_2di_gouraud_polytriangle_rgb32_z_blend),
    entry<A_DCI_GOURAUD_POLYTRIANGLE>(
        draw_dci_gouraud_polytriangle_mapped8, draw_dci_gouraud_polytriangle_rgb32,
        draw_dci_gouraud_polytriangle_rgb32_blend, draw_dci_gouraud_polytriangle_mapped8_z,
        draw_dci_gouraud_polytriangle_mapped8_z, draw_dci_gouraud_polytriangle_rgb32_z,
        draw_dci_gouraud_polytriangle_rgb32_z_blend),
    // textured strips only with depth
    entry<A_2D_TEXTURED_POLYTRIANGLE>(
        nullptr, nullptr, nullptr, draw_2d_textured_polytriangle_mapped8_z,
        draw_2d_textured_polytriangle_mapped8_z_alphatest, draw_2d_textured_polytriangle_rgb32_z,
        draw_2d_textured_polytriangle_rgb32_z_blend),
    entry<A_DC_TEXTURED_POLYTRIANGLE>(
        nullptr, nullptr, nullptr, draw_dc_textured_polytriangle_mapped8_z,
        draw_dc_textured_polytriangle_mapped8_z_alphatest, draw_dc_textured_polytriangle_rgb32_z,
        draw_dc_textured_polytriangle_rgb32_z_blend),
    entry<A_2DI_TEXTURED_POLYTRIANGLE>(
        nullptr, nullptr, nullptr, draw_2di_textured_polytriangle_mapped8_z,
        draw_2di_textured_polytriangle_mapped8_z_alphatest, draw_2di_textured_polytriangle_rgb32_z,
        draw_2di_textured_polytriangle_rgb32_z_blend),
    entry<A_DCI_TEXTURED_POLYTRIANGLE>(
        nullptr, nullptr, nullptr, draw_dci_textured_polytriangle_mapped8_z,
        draw_dci_textured_polytriangle_mapped8_z_alphatest, draw_dci_textured_polytriangle_rgb32_z,
        draw_dci_textured_polytriangle_rgb32_z_blend),
    // lines, dots: blending changes nothing
    entry<A_2DI_POLYLINE>(
        draw_2di_polyline_mapped8, draw_2di_polyline_rgb32, draw_2di_polyline_rgb32, draw_2di_polyline_mapped8_z,
        draw_2di_polyline_mapped8_z, draw_2di_polyline_rgb32_z, draw_2di_polyline_rgb32_z),
    entry<A_DCI_POLYLINE>(
        draw_dci_polyline_mapped8, draw_dci_polyline_rgb32, draw_dci_polyline_rgb32, draw_dci_polyline_mapped8_z,
        draw_dci_polyline_mapped8_z, draw_dci_polyline_rgb32_z, draw_dci_polyline_rgb32_z),
    entry<A_2DI_COLORIZED_POLYLINE>(
        draw_2di_colorized_polyline_mapped8, draw_2di_colorized_polyline_rgb32, draw_2di_colorized_polyline_rgb32,
        draw_2di_colorized_polyline_mapped8_z, draw_2di_colorized_polyline_mapped8_z,
        draw_2di_colorized_polyline_rgb32_z, draw_2di_colorized_polyline_rgb32_z),
    entry<A_DCI_COLORIZED_POLYLINE>(
        draw_dci_colorized_polyline_mapped8, draw_dci_colorized_polyline_rgb32, draw_dci_colorized_polyline_rgb32,
        draw_dci_colorized_polyline_mapped8_z, draw_dci_colorized_polyline_mapped8_z,
        draw_dci_colorized_polyline_rgb32_z, draw_dci_colorized_polyline_rgb32_z),
    entry<A_2DI_GOURAUD_POLYLINE>(
        draw_2di_gouraud_polyline_mapped8, draw_2di_gouraud_polyline_rgb32, draw_2di_gouraud_polyline_rgb32,
        draw_2di_gouraud_polyline_mapped8_z, draw_2di_gouraud_polyline_mapped8_z, draw_2di_gouraud_polyline_rgb32_z,
        draw_2di_gouraud_polyline_rgb32_z),
    entry<A_DCI_GOURAUD_POLYLINE>(
        draw_dci_gouraud_polyline_mapped8, draw_dci_gouraud_polyline_rgb32, draw_dci_gouraud_polyline_rgb32,
        draw_dci_gouraud_polyline_mapped8_z, draw_dci_gouraud_polyline_mapped8_z, draw_dci_gouraud_polyline_rgb32_z,
        draw_dci_gouraud_polyline_rgb32_z),
    // 32-bit with depth only
    entry<A_2DI_POLYMARKER>(
        nullptr, nullptr, nullptr, nullptr, nullptr, draw_2di_polymarker_rgb32_z, draw_2di_polymarker_rgb32_z),
    entry<A_DCI_DOT>(
        draw_dci_dot_mapped8, draw_dci_dot_rgb32, draw_dci_dot_rgb32, draw_dci_dot_mapped8_z, draw_dci_dot_mapped8_z,
        draw_dci_dot_rgb32_z, draw_dci_dot_rgb32_z),
    // each image record of the other format gets the host's own
    entry<A_DCI_RGB32_IMAGE>(
        QN_Standard_Draw_DCI_RGB32_Image, draw_dci_rgb32_image_rgb32, draw_dci_rgb32_image_rgb32_blend,
        QN_Standard_Draw_DCI_RGB32_Image, QN_Standard_Draw_DCI_RGB32_Image, draw_dci_rgb32_image_rgb32_z,
        draw_dci_rgb32_image_rgb32_z_blend),
    entry<A_DCI_INDEX8_IMAGE>(
        draw_dci_index8_image_mapped8, QN_Standard_Draw_DCI_Index8_Image, QN_Standard_Draw_DCI_Index8_Image,
        draw_dci_index8_image_mapped8_z, draw_dci_index8_image_mapped8_z, QN_Standard_Draw_DCI_Index8_Image,
        QN_Standard_Draw_DCI_Index8_Image),
    // depth only
    entry<A_WRITE_DEPTH_IMAGE>(
        nullptr, nullptr, nullptr, write_depth_image, write_depth_image, write_depth_image, write_depth_image),
    entry<A_READ_COLOR_IMAGE>(
        read_color_image_mapped8, read_color_image_rgb32, read_color_image_rgb32, read_color_image_mapped8,
        read_color_image_mapped8, read_color_image_rgb32, read_color_image_rgb32),
    // depth only
    entry<A_READ_DEPTH_IMAGE>(
        nullptr, nullptr, nullptr, read_depth_image, read_depth_image, read_depth_image, read_depth_image),
    entry<A_FILL_CLIP_RECTANGLE>(
        fill_clip_rectangle_mapped8, fill_clip_rectangle_rgb32, fill_clip_rectangle_rgb32, fill_clip_rectangle_mapped8,
        fill_clip_rectangle_mapped8, fill_clip_rectangle_rgb32, fill_clip_rectangle_rgb32),
    entry<A_CLEAR_DEPTH>(
        do_nothing, do_nothing, do_nothing, clear_depth_in_clip_rectangle, clear_depth_in_clip_rectangle,
        clear_depth_in_clip_rectangle, clear_depth_in_clip_rectangle),
};

}  // namespace

// const alone would give this array internal linkage; its declaration in the included header is
// what lets establish.cpp use it. install_actions writes these four first and in every
// configuration, with the same functions for each color format and depth.
const Fixed_Install kPolygonRecords[4] = {
    fixed<A_2D_POLYGON>(draw_2d_polygon),
    fixed<A_2DI_POLYGON>(draw_2di_polygon),
    fixed<A_DC_POLYGON>(draw_dc_polygon),
    fixed<A_DCI_POLYGON>(draw_dci_polygon),
};

// The list serves twice: it is installed when tiling is enabled, and forwards_through_the_table
// reads it to leave these records alone afterwards. A function made for one format or depth must
// not be added here, since it would survive a change of buffers.
const Fixed_Install kTilingRecords[7] = {
    fixed<A_3D_POLYTRIANGLE>(draw_3d_polytriangle),
    fixed<A_3D_COLORIZED_POLYTRIANGLE>(draw_3d_colorized_polytriangle),
    fixed<A_3D_GOURAUD_POLYTRIANGLE>(draw_3d_gouraud_polytriangle),
    fixed<A_3D_TEXTURED_POLYTRIANGLE>(draw_3d_textured_polytriangle),
    fixed<A_3D_POLYLINE>(draw_3d_polyline),
    fixed<A_3D_COLORIZED_POLYLINE>(draw_3d_colorized_polyline),
    fixed<A_3D_GOURAUD_POLYLINE>(draw_3d_gouraud_polyline),
};

// Written only without depth under color system 3. The ordinary 8-bit image record gets the same
// function there, which is possible because both records have the same signature.
const Fixed_Install kSecondIndex8Image = fixed<A_DCI_INDEX8_IMAGE_2>(draw_dci_index8_image_mapped8);

// The result points into the static table, so the caller does not own it. Records without a row,
// such as the polygon and double-precision ones, give null, which Installer::write skips. The
// first match wins: a second row for the same record would never be used.
const Install_Entry* install_entry(QK_Action record) {
    for (const Install_Entry& e : kInstallTable)
        if (e.record == record) return &e;
    return nullptr;
}

// Fills A_CLEAR_DEPTH in the configurations without depth, where establish_images releases the
// depth image. A nullptr in those columns would act differently: the record would count as
// unwritten, and the host's own clear function would stay or be put back by restore_stale_records.
// The parameters are unused but must match the record's signature, or checked refuses the
// function.
void do_nothing(QK_Owner, QK_Rendition_Arg) {}
