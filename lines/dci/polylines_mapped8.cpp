// DCI polylines of the 8-bit buffer, without and with depth. Colors reach
// the palette through the color cube: one color per segment by the
// four-candidate dither, interpolated colors channel by channel; the
// threshold's column comes from the pixel's byte address.
//
// The depth walks test less-or-equal and always write depth; the depth
// options are not read. Only the one-color walk without depth merges.
#include "lines/dci/dci_polylines.h"
#include "lines/dci/line_entry.h"
#include "lines/dci/line_walk.h"

using namespace dci_lines;

namespace {

// Entry points for polylines in the 8-bit buffer, which choose between several ways of drawing
// before any pixel is touched. Unusable buffers or arguments return at once, switched-off depth
// leads to the twin without depth, and patterned, wide or out-of-buffer lines go to the standard
// routine. Where the mask is consulted and applies, a masked walk takes over; what remains is
// walked with plain pointers. The order matters, since the pointer walks neither clip nor look at
// the mask.
constexpr int32_t kPixelBytes = 1;
using Rows = Pitch_Target<uint8_t, false>;
using Rows_Z = Pitch_Target<uint8_t, true>;
const One_Index kOneIndex{};

}  // namespace

// --- one color ------------------------------------------------------------------------------

void draw_dci_polyline_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!color_rows_hold_pixels(r, kPixelBytes) || !has_segments(count, points)) return;
    // walk_polyline() needs every endpoint inside the buffer; the pixels between two such points
    // then lie inside as well, so the walk itself needs no bounds test.
    if (patterned_or_wide(rendition) || !points_in_buffer(r, count, points))
        return QN_Standard_Draw_DCI_Polyline(owner, rendition, count, points);
    // mask_applies() also makes the mask current, which the masked walk relies on, so it has to be
    // called before the hand-over.
    if (mask_applies(r, rendition)) return draw_dci_polyline_masked_mapped8(owner, rendition, count, points);
    const Flat_Index index{drawing_index(rendition)};
    with_merge_rule<Store_Index, Merge_Index>(r, rendition, [&](auto rule) {
        // Own_Z selects how the last point is put; under No_Depth its z decides nothing.
        walk_with<Last_Depth::Own_Z, No_Depth>(r, count, points, Rows(r), index, rule, kOneIndex);
    });
}

void draw_dci_polyline_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                 const QK_DCI_Point* points) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!color_rows_hold_pixels(r, kPixelBytes) || !has_segments(count, points)) return;
    // Tested before the depth rows are looked at, so a rendition with depth switched off can draw
    // without usable depth rows. The twin repeats the remaining tests itself.
    if (depth_switched_off(rendition)) return draw_dci_polyline_mapped8(owner, rendition, count, points);
    if (patterned_or_wide(rendition) || !points_in_buffer(r, count, points))
        return QN_Standard_Draw_DCI_Polyline(owner, rendition, count, points);
    if (mask_applies(r, rendition)) {
        // The masked walk takes cursor, index and step by pointer, so they are made here as locals
        // that live until it returns. The mask rows are checked before the step is derived.
        if (!mask_rows_cover_color_buffer(r)) return;
        Masked_Depth_Cursor cursor = {};
        const uint8_t index = drawing_index(rendition);
        const Row_Step step = row_step_of(r, kPixelBytes);
        return draw_dci_polyline_masked_mapped8_z(owner, rendition, count, points, &cursor, &index, &step);
    }
    // Needed for the pointer walk below, which moves through color and depth rows in parallel and
    // reads a depth value at each pixel's row and column.
    if (!depth_rows_cover_color_buffer(r)) return;
    // The last point is tested at its own z, so the rounding of the interpolation cannot affect
    // it; the masked walk uses the running depth instead.
    walk_with<Last_Depth::Own_Z, Depth_Less_Equal_Write>(r, count, points, Rows_Z(r), Flat_Index{drawing_index(rendition)},
                                                   Store_Index{}, kOneIndex);
}

// --- one color per segment --------------------------------------------------------------------

// Neither the mask nor merge control is consulted here, unlike the depth
// twin and the other DCI polylines.
void draw_dci_colorized_polyline_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                         const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!color_rows_hold_pixels(r, kPixelBytes) || !has_segments(count, points) || !colors) return;
    if (patterned_or_wide(rendition) || !points_in_buffer(r, count, points))
        return QN_Standard_Draw_DCI_Colorized_Polyline(owner, rendition, count, points, colors, single);
    // Segment_Colors sets the shade anew at each segment, and the last point keeps the last one.
    // Three points with single false use colors[0] and colors[1]; with single true, colors[0]
    // alone.
    walk_with<Last_Depth::Own_Z, No_Depth>(r, count, points, Rows(r), Candidate_Index(r->color_cube),
                                           Store_Index{}, Segment_Colors{colors, single});
}

void draw_dci_colorized_polyline_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                           const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!color_rows_hold_pixels(r, kPixelBytes) || !has_segments(count, points) || !colors) return;
    // With depth switched off the call ends in the twin above, so the mask test further down is
    // not reached.
    if (depth_switched_off(rendition))
        return draw_dci_colorized_polyline_mapped8(owner, rendition, count, points, colors, single);
    if (patterned_or_wide(rendition) || !points_in_buffer(r, count, points))
        return QN_Standard_Draw_DCI_Colorized_Polyline(owner, rendition, count, points, colors, single);
    if (mask_applies(r, rendition))
        return draw_dci_colorized_polyline_masked_mapped8_z(owner, rendition, count, points, colors, single);
    // Placed after the mask branch because the masked entry makes its own check through
    // walkable(), with depth included.
    if (!depth_rows_cover_color_buffer(r)) return;
    walk_with<Last_Depth::Own_Z, Depth_Less_Equal_Write>(r, count, points, Rows_Z(r), Candidate_Index(r->color_cube),
                                                   Store_Index{}, Segment_Colors{colors, single});
}

// --- one color per point -----------------------------------------------------------------------
// A near-flat segment goes to the colorized entry as a two-point polyline;
// when it is the last segment, that call's last point ends the polyline.

void draw_dci_gouraud_polyline_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                       const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!color_rows_hold_pixels(r, kPixelBytes) || !has_segments(count, points) || !colors) return;
    if (patterned_or_wide(rendition) || !points_in_buffer(r, count, points))
        return QN_Standard_Draw_DCI_Gouraud_Polyline(owner, rendition, count, points, colors);
    if (mask_applies(r, rendition))
        return draw_dci_gouraud_polyline_masked_mapped8(owner, rendition, count, points, colors);
    // Near_Flat_Colors passes a near-flat segment i to the colorized entry with points + i, colors
    // + i and single true, so it is drawn in its start color by the four-candidate dither. For
    // points A, B, C with B to C near-flat, that call already lights C, and the false argument
    // makes finish() skip it. If only A to B is near-flat, C is lit afterwards in its own color.
    walk_with<Last_Depth::Own_Z, No_Depth>(
        r, count, points, Rows(r), Gouraud_Index(r->color_cube), Store_Index{},
        Near_Flat_Colors<Last_Color::Own, false>{owner, rendition, points, colors,
                                                 draw_dci_colorized_polyline_mapped8});
}

void draw_dci_gouraud_polyline_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                         const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!color_rows_hold_pixels(r, kPixelBytes) || !has_segments(count, points) || !colors) return;
    if (depth_switched_off(rendition))
        return draw_dci_gouraud_polyline_mapped8(owner, rendition, count, points, colors);
    if (patterned_or_wide(rendition) || !points_in_buffer(r, count, points))
        return QN_Standard_Draw_DCI_Gouraud_Polyline(owner, rendition, count, points, colors);
    // The masked gouraud walk interpolates near-flat segments too, so the shortcut below belongs
    // to the unmasked path alone.
    if (mask_applies(r, rendition))
        return draw_dci_gouraud_polyline_masked_mapped8_z(owner, rendition, count, points, colors);
    if (!depth_rows_cover_color_buffer(r)) return;
    // The callback is the depth version of the colorized entry, so near-flat segments are
    // depth-tested like the interpolated ones. It repeats all its tests for each two-point call;
    // depth, pattern and mask have been settled above, so it normally reaches its own pointer
    // walk.
    walk_with<Last_Depth::Own_Z, Depth_Less_Equal_Write>(
        r, count, points, Rows_Z(r), Gouraud_Index(r->color_cube), Store_Index{},
        Near_Flat_Colors<Last_Color::Own, false>{owner, rendition, points, colors,
                                                 draw_dci_colorized_polyline_mapped8_z});
}
