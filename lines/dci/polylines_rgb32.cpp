// DCI polylines of the 32-bit buffer, without and with depth. Each entry runs
// its own chain of tests, in its own order, and hands the whole call on at
// the first that holds; only then does it walk.
#include "lines/dci/dci_polylines.h"
#include "lines/dci/line_entry.h"
#include "lines/dci/line_walk.h"

using namespace dci_lines;

namespace {

constexpr int32_t kPixelBytes = 4;
using Rows = Pitch_Target<QK_RGB32, false>;
using Rows_Z = Pitch_Target<QK_RGB32, true>;

// Without depth the last point is a plain write; Own_Z only names it.
template <class Write>
void colorized_walk(const Raster_Renderer* r, int count, const QK_DCI_Point* points, const QK_RGB32* colors,
                    bool single, Write write) {
    walk_with<Last_Depth::Own_Z, No_Depth>(r, count, points, Rows(r), Flat_Word{}, write,
                                           Segment_Colors{colors, single});
}

// The one polyline walk that follows "ZBuffer Test" and "ZBuffer Write".
void colorized_depth_walk(const Raster_Renderer* r, int count, const QK_DCI_Point* points, const QK_RGB32* colors,
                          bool single) {
    if (!depth_rows_cover_color_buffer(r)) return;
    with_depth_options(r, [&]<class Depth>() {
        walk_with<Last_Depth::Own_Z, Depth>(r, count, points, Rows_Z(r), Flat_Word{}, Store_Interpolated{},
                                            Segment_Colors{colors, single});
    });
}

}  // namespace

// --- without depth ------------------------------------------------------------------------

void draw_dci_colorized_polyline_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                       const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!color_rows_hold_pixels(r, kPixelBytes) || !has_segments(count, points) || !colors) return;
    if (patterned_or_wide(rendition) || !points_in_buffer(r, count, points))
        return QN_Standard_Draw_DCI_Colorized_Polyline(owner, rendition, count, points, colors, single);
    if (mask_applies(r, rendition))
        return draw_dci_colorized_polyline_masked_rgb32(owner, rendition, count, points, colors, single);
    if (merge_control_in_force(r, rendition))
        return draw_dci_colorized_polyline_rgb32_merge(owner, count, points, colors, single);
    colorized_walk(r, count, points, colors, single, Store_Interpolated{});
}

void draw_dci_colorized_polyline_rgb32_merge(QK_Owner owner, int count, const QK_DCI_Point* points,
                                             const QK_RGB32* colors, bool single) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!colors || !walkable(r, kPixelBytes, false, false, count, points)) return;
    colorized_walk(r, count, points, colors, single, Merge_Interpolated(r));
}

// The drawing color as a one-color colorized polyline. A patterned or wide
// line thus reaches the host as a colorized polyline; only a polyline the
// driver cannot address goes to the host's flat one.
void draw_dci_polyline_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!color_rows_hold_pixels(r, kPixelBytes) || !has_segments(count, points)) return;
    if (!points_in_buffer(r, count, points)) return QN_Standard_Draw_DCI_Polyline(owner, rendition, count, points);
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    if (mask_applies(r, rendition))
        return draw_dci_colorized_polyline_masked_rgb32(owner, rendition, count, points, color, true);
    draw_dci_colorized_polyline_rgb32(owner, rendition, count, points, color, true);
}

// No merge test of its own: only near-flat segments merge, through the
// colorized entry that draws them.
void draw_dci_gouraud_polyline_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                     const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!color_rows_hold_pixels(r, kPixelBytes) || !has_segments(count, points) || !colors) return;
    if (patterned_or_wide(rendition) || !points_in_buffer(r, count, points))
        return QN_Standard_Draw_DCI_Gouraud_Polyline(owner, rendition, count, points, colors);
    if (mask_applies(r, rendition)) return draw_dci_gouraud_polyline_masked_rgb32(owner, count, points, colors);
    // The last point comes after every segment, near-flat or not, so it
    // replaces what a near-flat last segment put there.
    walk_with<Last_Depth::Own_Z, No_Depth>(
        r, count, points, Rows(r), Gouraud_Word{}, Store_Interpolated{},
        Near_Flat_Colors<Last_Color::Own, true>{owner, rendition, points, colors, draw_dci_colorized_polyline_rgb32});
}

// --- with depth ------------------------------------------------------------------------------

void draw_dci_colorized_polyline_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                         const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!color_rows_hold_pixels(r, kPixelBytes) || !has_segments(count, points) || !colors) return;
    if (depth_switched_off(rendition))
        return draw_dci_colorized_polyline_rgb32(owner, rendition, count, points, colors, single);
    if (patterned_or_wide(rendition) || !points_in_buffer(r, count, points))
        return QN_Standard_Draw_DCI_Colorized_Polyline(owner, rendition, count, points, colors, single);
    if (mask_applies(r, rendition))
        return draw_dci_colorized_polyline_masked_rgb32_z(owner, count, points, colors, single);
    colorized_depth_walk(r, count, points, colors, single);
}

void draw_dci_polyline_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!color_rows_hold_pixels(r, kPixelBytes) || !has_segments(count, points)) return;
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    if (depth_switched_off(rendition)) return draw_dci_polyline_rgb32(owner, rendition, count, points);
    if (patterned_or_wide(rendition))
        return QN_Standard_Draw_DCI_Colorized_Polyline(owner, rendition, count, points, color, true);
    if (!points_in_buffer(r, count, points)) return QN_Standard_Draw_DCI_Polyline(owner, rendition, count, points);
    if (mask_applies(r, rendition)) return draw_dci_polyline_masked_rgb32_z(owner, rendition, count, points);
    colorized_depth_walk(r, count, points, color, true);
}

// Every segment interpolated, less-or-equal, depth always written: the depth
// options play no part here.
void draw_dci_gouraud_polyline_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                       const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!color_rows_hold_pixels(r, kPixelBytes) || !has_segments(count, points) || !colors) return;
    if (depth_switched_off(rendition))
        return draw_dci_gouraud_polyline_rgb32(owner, rendition, count, points, colors);
    if (patterned_or_wide(rendition) || !points_in_buffer(r, count, points))
        return QN_Standard_Draw_DCI_Gouraud_Polyline(owner, rendition, count, points, colors);
    if (mask_applies(r, rendition)) return draw_dci_gouraud_polyline_masked_rgb32_z(owner, count, points, colors);
    if (!depth_rows_cover_color_buffer(r)) return;
    walk_with<Last_Depth::Own_Z, Depth_Less_Equal_Write>(r, count, points, Rows_Z(r), Gouraud_Word{},
                                                         Store_Interpolated{}, Point_Colors<Last_Color::Own>{colors});
}
