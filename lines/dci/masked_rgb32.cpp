// DCI polylines of the 32-bit buffer through the complex-clip mask. Each
// lights the pixels of its unmasked form and skips those whose mask bit is
// set; the callers have made the mask current with mask_applies().
//
// Where the walks differ from their unmasked forms is the last point: the
// colorized depth walks test it at the running depth the last segment left,
// the gouraud walks with everything interpolated to the segment's end.
#include "lines/dci/dci_polylines.h"
#include "lines/dci/line_entry.h"
#include "lines/dci/line_walk.h"

using namespace dci_lines;

namespace {

// Draws polylines into the 32-bit buffer through mask cursors, with flat or interpolated color
// words, with or without depth. Most draw_ entries validate, build a Row_Step and a scratch cursor
// and call a walk_ partner that validates again and runs walk_with(). The colorized entry without
// depth has no such partner: it walks directly, can merge, and is the only one here that passes
// unsuitable input on to the standard routine. The others draw nothing when walkable() refuses.
constexpr int32_t kPixelBytes = 4;
using Cursors = Masked_Target<QK_RGB32, false>;
using Cursors_Z = Masked_Target<QK_RGB32, true>;

// For the cursors without depth only. The depth walks must use row_step_of() unchanged: with a
// zero depth step their depth pointer would stay on its row while pixel and mask bit move to the
// next.
Row_Step color_row_step(const Raster_Renderer* r) {
    Row_Step step = row_step_of(r, kPixelBytes);
    step.depth_step = 0;
    return step;
}

}  // namespace

// --- without depth ------------------------------------------------------------------------

void draw_dci_colorized_polyline_masked_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                              const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!color_rows_hold_pixels(r, kPixelBytes) || !has_segments(count, points) || !colors) return;
    // Patterned or wide lines, and polylines with a point outside the buffer, go to the standard
    // routine, because walk_polyline() does no clipping and requires every point to lie in the
    // buffers.
    if (patterned_or_wide(rendition) || !points_in_buffer(r, count, points))
        return QN_Standard_Draw_DCI_Colorized_Polyline(owner, rendition, count, points, colors, single);
    // Comes after the standard fallback, so it stops only the cursor walk. Without mask rows for
    // the whole color buffer nothing is drawn.
    if (!mask_rows_cover_color_buffer(r)) return;
    const Cursors cursors(r, color_row_step(r));
    const Segment_Colors segment_colors{colors, single};
    // Merge control is looked up once, before the walk, and the chosen rule then holds for every
    // segment and the last point.
    with_merge_rule<Store_Interpolated, Merge_Interpolated>(r, rendition, [&](auto rule) {
        walk_with<Last_Depth::As_Walked, No_Depth>(r, count, points, cursors, Flat_Word{}, rule, segment_colors);
    });
}

// Takes no rendition, so pattern, width and merge control cannot be looked up here; a caller has
// to settle them beforehand.
void draw_dci_gouraud_polyline_masked_rgb32(QK_Owner owner, int count, const QK_DCI_Point* points,
                                            const QK_RGB32* colors) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!colors || !walkable(r, kPixelBytes, false, true, count, points)) return;
    const Row_Step step = color_row_step(r);
    Masked_Pixel_Cursor cursor = {};
    walk_dci_gouraud_polyline_masked_rgb32(owner, count, points, colors, &cursor, &step);
}

// No near-flat shortcut and no merge: every segment is interpolated.
void walk_dci_gouraud_polyline_masked_rgb32(QK_Owner owner, int count, const QK_DCI_Point* points,
                                            const QK_RGB32* colors, Masked_Pixel_Cursor* cursor,
                                            const Row_Step* step) {
    const Raster_Renderer* r = renderer_of(owner);
    // The pointer tests stand first because *step is copied into the target below. The cursor
    // receives each placed position and ends on that of the last point.
    if (!cursor || !step || !colors || !walkable(r, kPixelBytes, false, true, count, points)) return;
    // With Accumulated the last point shows the interpolation's result, not colors[count - 1]
    // directly. A channel going from 40 to 80 in four steps ends at 80. If the last two points
    // coincide, n is 0 and the last point keeps colors[count - 2].
    walk_with<Last_Depth::Accumulated, No_Depth>(r, count, points, Cursors(r, *step, cursor), Gouraud_Word{},
                                                 Store_Interpolated{}, Point_Colors<Last_Color::Accumulated>{colors});
}

// --- with depth ---------------------------------------------------------------------------------
// Less-or-equal, depth always written; the depth options play no part.

void draw_dci_colorized_polyline_masked_rgb32_z(QK_Owner owner, int count, const QK_DCI_Point* points,
                                                const QK_RGB32* colors, bool single) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!colors || !walkable(r, kPixelBytes, true, true, count, points)) return;
    const Row_Step step = row_step_of(r, kPixelBytes);
    Masked_Depth_Cursor cursor = {};
    walk_dci_colorized_polyline_masked_rgb32_z(owner, count, points, colors, single, &cursor, &step);
}

// The last point is tested at the depth the walk left behind, not at its own z. For a last segment
// from z 200 to 260 in three steps, that is 240 when it lit one pixel per row, and 260 otherwise.
void walk_dci_colorized_polyline_masked_rgb32_z(QK_Owner owner, int count, const QK_DCI_Point* points,
                                                const QK_RGB32* colors, bool single, Masked_Depth_Cursor* cursor,
                                                const Row_Step* step) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!cursor || !step || !colors || !walkable(r, kPixelBytes, true, true, count, points)) return;
    walk_with<Last_Depth::As_Walked, Depth_Less_Equal_Write>(r, count, points, Cursors_Z(r, *step, cursor), Flat_Word{},
                                                       Store_Interpolated{}, Segment_Colors{colors, single});
}

void draw_dci_polyline_masked_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                      const QK_DCI_Point* points) {
    const Raster_Renderer* r = renderer_of(owner);
    // Needs only the rendition, so it can be read before the buffers are checked. The walk
    // receives the address of this local, which outlives the call.
    const QK_RGB32 color = drawing_color(rendition);
    if (!walkable(r, kPixelBytes, true, true, count, points)) return;
    const Row_Step step = row_step_of(r, kPixelBytes);
    Masked_Depth_Cursor cursor = {};
    walk_dci_polyline_masked_rgb32_z(owner, count, points, &cursor, &color, &step);
}

void walk_dci_polyline_masked_rgb32_z(QK_Owner owner, int count, const QK_DCI_Point* points,
                                      Masked_Depth_Cursor* cursor, const QK_RGB32* color, const Row_Step* step) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!cursor || !step || !color || !walkable(r, kPixelBytes, true, true, count, points)) return;
    // The one color is passed as a single-entry color array: with single true, Segment_Colors
    // reads entry 0 for every segment, so this is the colorized walk with a constant color.
    walk_with<Last_Depth::As_Walked, Depth_Less_Equal_Write>(r, count, points, Cursors_Z(r, *step, cursor), Flat_Word{},
                                                       Store_Interpolated{}, Segment_Colors{color, true});
}

void draw_dci_gouraud_polyline_masked_rgb32_z(QK_Owner owner, int count, const QK_DCI_Point* points,
                                              const QK_RGB32* colors) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!colors || !walkable(r, kPixelBytes, true, true, count, points)) return;
    const Row_Step step = row_step_of(r, kPixelBytes);
    Masked_Depth_Cursor cursor = {};
    walk_dci_gouraud_polyline_masked_rgb32_z(owner, count, points, colors, &cursor, &step);
}

// colors must hold count entries. Each segment is seeded from its own two points, so rounding in
// one segment does not carry into the next.
void walk_dci_gouraud_polyline_masked_rgb32_z(QK_Owner owner, int count, const QK_DCI_Point* points,
                                              const QK_RGB32* colors, Masked_Depth_Cursor* cursor,
                                              const Row_Step* step) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!cursor || !step || !colors || !walkable(r, kPixelBytes, true, true, count, points)) return;
    // Depth and channels both run to the last segment's end, with no step taken back, so the last
    // point is tested at z 260 in the example above, also after one pixel per row.
    walk_with<Last_Depth::Accumulated, Depth_Less_Equal_Write>(r, count, points, Cursors_Z(r, *step, cursor),
                                                         Gouraud_Word{}, Store_Interpolated{},
                                                         Point_Colors<Last_Color::Accumulated>{colors});
}
