// DCI polylines of the 8-bit buffer through the complex-clip mask; the
// callers have made the mask current with mask_applies().
//
// Beside skipping masked pixels they differ from the unmasked walks in two
// places: the dither threshold's column comes from the walk (the pixel's own
// column, or one column per run) rather than the byte address, and the last
// point takes the running depth (and, in the gouraud walks, the colors) as
// the last segment left them rather than its own.
#include "lines/dci/dci_polylines.h"
#include "lines/dci/line_entry.h"
#include "lines/dci/line_walk.h"

using namespace dci_lines;

namespace {

// Draws polylines into the 8-bit buffer through mask cursors, in one color, one color per segment
// or one per point. Each path ends in walk_with(), which joins a cursor target, an index shade, a
// write rule and a depth rule into one walk. The draw_ entries that take a color array only
// validate, make a Row_Step and an empty cursor and pass both to their walk_ partner, which
// validates again because it can also be entered directly with a caller's cursor. Only the
// one-color walk without depth can merge; the others store.
constexpr int32_t kPixelBytes = 1;
using Cursors = Masked_Target<uint8_t, false>;
using Cursors_Z = Masked_Target<uint8_t, true>;
// Flat_Index already holds the index, so this color source has nothing to set up per segment and
// can be shared by both one-color walks.
const One_Index kOneIndex{};

// Row step for cursors without a depth pointer: the depth part is zeroed, leaving only the pixel
// and mask movement.
Row_Step color_row_step(const Raster_Renderer* r) {
    Row_Step step = row_step_of(r, kPixelBytes);
    step.depth_step = 0;
    return step;
}

}  // namespace

// --- one color ------------------------------------------------------------------------------

void draw_dci_polyline_masked_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                      const QK_DCI_Point* points) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!walkable(r, kPixelBytes, false, true, count, points)) return;
    const Cursors cursors(r, color_row_step(r));
    const Flat_Index index{drawing_index(rendition)};
    // The lambda runs once, with either Merge_Index or Store_Index. The walk is compiled for both,
    // so merge control is consulted once per call and not at every pixel.
    with_merge_rule<Store_Index, Merge_Index>(r, rendition, [&](auto rule) {
        walk_with<Last_Depth::As_Walked, No_Depth>(r, count, points, cursors, index, rule, kOneIndex);
    });
}

// Cursor, index and step come from the caller and are tested before the walk dereferences them; a
// null one draws nothing. The target only writes to the cursor: every place() overwrites it, so
// after a completed walk it holds the last point's position.
void draw_dci_polyline_masked_mapped8_z(QK_Owner owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                        Masked_Depth_Cursor* cursor, const uint8_t* index, const Row_Step* step) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!cursor || !index || !step || !walkable(r, kPixelBytes, true, true, count, points)) return;
    // As_Walked takes one depth step back after a last segment of one pixel per row. If that
    // segment runs from z 100 to 140 in four steps, the last point is tested at 130; after other
    // segments it is tested at 140.
    walk_with<Last_Depth::As_Walked, Depth_Less_Equal_Write>(r, count, points, Cursors_Z(r, *step, cursor),
                                                       Flat_Index{*index}, Store_Index{}, kOneIndex);
}

// --- one color per segment --------------------------------------------------------------------

void draw_dci_colorized_polyline_masked_mapped8_z(QK_Owner owner, QK_Rendition_Arg, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!colors || !walkable(r, kPixelBytes, true, true, count, points)) return;
    const Row_Step step = row_step_of(r, kPixelBytes);
    Masked_Depth_Cursor cursor = {};
    walk_dci_colorized_polyline_masked_mapped8_z(owner, count, points, colors, single, &cursor, &step);
}

// Unless single is set, colors needs count - 1 entries, one per segment; with single, entry 0
// serves them all. The last point has no color of its own and keeps the last segment's.
void walk_dci_colorized_polyline_masked_mapped8_z(QK_Owner owner, int count, const QK_DCI_Point* points,
                                                  const QK_RGB32* colors, bool single, Masked_Depth_Cursor* cursor,
                                                  const Row_Step* step) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!cursor || !step || !colors || !walkable(r, kPixelBytes, true, true, count, points)) return;
    walk_with<Last_Depth::As_Walked, Depth_Less_Equal_Write, Phase_From_Walk>(
        r, count, points, Cursors_Z(r, *step, cursor), Candidate_Index(r->color_cube), Store_Index{},
        Segment_Colors{colors, single});
}

// --- one color per point -----------------------------------------------------------------------
// Every segment interpolated, also one whose end colors nearly agree.

void draw_dci_gouraud_polyline_masked_mapped8(QK_Owner owner, QK_Rendition_Arg, int count,
                                              const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!colors || !walkable(r, kPixelBytes, false, true, count, points)) return;
    const Row_Step step = color_row_step(r);
    Masked_Pixel_Cursor cursor = {};
    walk_dci_gouraud_polyline_masked_mapped8(owner, count, points, colors, &cursor, &step);
}

// Here colors needs count entries, since segment i reads colors[i] and colors[i + 1]: four points
// use entries 0 to 3. Accumulated shows the last segment's end color at the last point, but its
// start color if that segment has no length.
void walk_dci_gouraud_polyline_masked_mapped8(QK_Owner owner, int count, const QK_DCI_Point* points,
                                              const QK_RGB32* colors, Masked_Pixel_Cursor* cursor,
                                              const Row_Step* step) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!cursor || !step || !colors || !walkable(r, kPixelBytes, false, true, count, points)) return;
    walk_with<Last_Depth::Accumulated, No_Depth, Phase_From_Walk>(
        r, count, points, Cursors(r, *step, cursor), Gouraud_Index(r->color_cube), Store_Index{},
        Point_Colors<Last_Color::Accumulated>{colors});
}

void draw_dci_gouraud_polyline_masked_mapped8_z(QK_Owner owner, QK_Rendition_Arg, int count,
                                                const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!colors || !walkable(r, kPixelBytes, true, true, count, points)) return;
    const Row_Step step = row_step_of(r, kPixelBytes);
    Masked_Depth_Cursor cursor = {};
    walk_dci_gouraud_polyline_masked_mapped8_z(owner, count, points, colors, &cursor, &step);
}

void walk_dci_gouraud_polyline_masked_mapped8_z(QK_Owner owner, int count, const QK_DCI_Point* points,
                                                const QK_RGB32* colors, Masked_Depth_Cursor* cursor,
                                                const Row_Step* step) {
    const Raster_Renderer* r = renderer_of(owner);
    if (!cursor || !step || !colors || !walkable(r, kPixelBytes, true, true, count, points)) return;
    // Accumulated never takes a depth step back, so z 100 to 140 in four steps ends at 140
    // whatever the segment's shape.
    walk_with<Last_Depth::Accumulated, Depth_Less_Equal_Write, Phase_From_Walk>(
        r, count, points, Cursors_Z(r, *step, cursor), Gouraud_Index(r->color_cube), Store_Index{},
        Point_Colors<Last_Color::Accumulated>{colors});
}
