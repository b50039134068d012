// The masked clip drivers of the 32-bit buffer. They select the pixels of
// their unmasked twins and skip those whose bit in the current mask is set;
// their entries have made that mask current with mask_applies().
//
// With depth, every walked piece tests less-or-equal and writes depth; only
// the last-point dot follows the depth options (and it ignores the mask).
#include "lines/clipped/clipped_entry.h"

using namespace clipped_lines;
using namespace dci_lines;

namespace {

// Bytes per QK_RGB32 pixel, used both to test the color rows and to step along them. The flag of
// the two target types below must agree with the row step they are built with: false goes with
// color_and_mask_step(), whose depth step is zero, and true with row_step_of(), which keeps it.
constexpr int32_t kPixelBytes = 4;
using Cursors = Masked_Target<QK_RGB32, false>;
using Cursors_Z = Masked_Target<QK_RGB32, true>;

}  // namespace

// --- one color -------------------------------------------------------------------------------------

void draw_2di_polyline_masked_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                    const QK_DCI_Point* points) {
    const Raster_Renderer* r = renderer_of(owner);
    QK_Int_Rectangle clip;
    // The order matters: clip_in_buffer() reads the color image's width and height, so the test
    // for a color image has to come first. clip is filled only when clip_in_buffer() returns true,
    // so nothing past this return sees it unset.
    if (nothing_to_draw(r, kPixelBytes, count, points) || !mask_rows_cover_color_buffer(r) ||
        !clip_in_buffer(r, rendition, &clip))
        return;

    // The DCI colorized routine takes colors by address, so the one color is kept in a local and
    // passed with single set. The lambdas capture it by reference, which holds because they run
    // before this function returns.
    const QK_RGB32 color = drawing_color(rendition);
    // The null colors are never read: One_Color answers null for runs, pairs and the dot, which is
    // why run below leaves its color parameter unnamed.
    const Polyline_Call call{owner, rendition, count, points, nullptr, false};
    auto whole = [&] { draw_dci_colorized_polyline_masked_rgb32(owner, rendition, count, points, &color, true); };
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32*) {
        draw_dci_colorized_polyline_masked_rgb32(owner, rendition, n, p, &color, true);
    };
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_rgb32(owner, rendition, p, c); };
    // The shade gets its color here because One_Color::shade_piece() does nothing; the plotter
    // then keeps this copy for every walked piece.
    Flat_Word shade;
    shade.set(color);
    const Cursors cursors(r, color_and_mask_step(r, kPixelBytes));
    // The write rule is chosen at run time but is a template argument of the plotter, so the
    // generic lambda is instantiated for each rule. Depth is not drawn, so One_Color<false> may
    // put z 0 at a clipped end.
    with_merge_rule<Store_Interpolated, Merge_Interpolated>(r, rendition, [&](auto rule) {
        split_and_walk<One_Color<false>, No_Depth>(r, call, clip, cursors, shade, rule, whole, run, dot);
    });
}

// --- one color per segment ---------------------------------------------------------------------------

void draw_2di_colorized_polyline_masked_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                              const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* r = renderer_of(owner);
    if (nothing_to_draw(r, kPixelBytes, count, points, colors)) return;
    // Tested before any clipping, so the standard routine receives the caller's points and colors
    // unchanged.
    if (patterned_or_wide(rendition))
        return QN_Standard_Draw_2DI_Colorized_Polyline(owner, rendition, count, points, colors, single);
    QK_Int_Rectangle clip;
    if (!mask_rows_cover_color_buffer(r) || !clip_in_buffer(r, rendition, &clip)) return;

    const Polyline_Call call{owner, rendition, count, points, colors, single};
    auto whole = [&] { draw_dci_colorized_polyline_masked_rgb32(owner, rendition, count, points, colors, single); };
    // c already points at the color of the run's first segment. With five points of which 2 to 4
    // are inside, i is 2 and n is 3, so c is colors + 2 and serves segments 2 and 3. With single
    // set, c stays at colors[0] for every run.
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32* c) {
        draw_dci_colorized_polyline_masked_rgb32(owner, rendition, n, p, c, single);
    };
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_rgb32(owner, rendition, p, c); };
    // Flat_Word starts without a color because Segment_Color::shade_piece() sets it before each
    // piece is walked.
    split_and_walk<Segment_Color, No_Depth>(r, call, clip, Cursors(r, color_and_mask_step(r, kPixelBytes)),
                                            Flat_Word{}, Store_Interpolated{}, whole, run, dot);
}

// Sorts out the cases that need no depth walk, then splits the polyline with depth cursors. Runs
// and walked pieces both go through depth and mask.
void draw_2di_colorized_polyline_masked_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* r = renderer_of(owner);
    if (nothing_to_draw(r, kPixelBytes, count, points, colors)) return;
    if (patterned_or_wide(rendition))
        return QN_Standard_Draw_2DI_Colorized_Polyline(owner, rendition, count, points, colors, single);
    // This has to precede the depth-row test below, or a polyline that does not use depth would be
    // dropped when the depth rows do not cover the color buffer.
    if (depth_switched_off(rendition))
        return draw_2di_colorized_polyline_masked_rgb32(owner, rendition, count, points, colors, single);
    QK_Int_Rectangle clip;
    if (!depth_rows_cover_color_buffer(r) || !mask_rows_cover_color_buffer(r) || !clip_in_buffer(r, rendition, &clip)) return;

    const Polyline_Call call{owner, rendition, count, points, colors, single};
    // Unlike the twin without depth, the all-inside case goes back through the DCI record, so the
    // routine installed there decides how the whole polyline is drawn.
    auto whole = [&] { through_colorized_record(owner, rendition, count, points, colors, single); };
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32* c) {
        draw_dci_colorized_polyline_masked_rgb32_z(owner, n, p, c, single);
    };
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_rgb32_z(owner, rendition, p, c); };
    // row_step_of() keeps the depth step, so the depth cursor moves from row to row along with
    // color and mask. Each piece's depth is seeded from the clipped ends, whose z the guard-band
    // clip interpolates.
    split_and_walk<Segment_Color, Depth_Less_Equal_Write>(r, call, clip, Cursors_Z(r, row_step_of(r, kPixelBytes)),
                                                    Flat_Word{}, Store_Interpolated{}, whole, run, dot);
}

// --- one color per point ------------------------------------------------------------------------------

void draw_2di_gouraud_polyline_masked_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                            const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* r = renderer_of(owner);
    if (nothing_to_draw(r, kPixelBytes, count, points, colors)) return;
    if (patterned_or_wide(rendition))
        return QN_Standard_Draw_2DI_Gouraud_Polyline(owner, rendition, count, points, colors);
    QK_Int_Rectangle clip;
    if (!mask_rows_cover_color_buffer(r) || !clip_in_buffer(r, rendition, &clip)) return;

    // Point_Color does not look at single, so false is merely a filler.
    const Polyline_Call call{owner, rendition, count, points, colors, false};
    auto whole = [&] { draw_dci_gouraud_polyline_masked_rgb32(owner, count, points, colors); };
    // A run of n points needs n colors, one more than its segments. For a clipped two-point piece
    // c points into the Clipped_Pair instead of the caller's array, so it is valid only during
    // this call.
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32* c) {
        draw_dci_gouraud_polyline_masked_rgb32(owner, n, p, c);
    };
    // Reached when the last point is inside and the one before it is outside. With four points
    // that is points[3] with colors[3], its own color and not a segment's.
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_rgb32(owner, rendition, p, c); };
    // Gouraud_Word needs no starting color: Point_Color::shade_piece() seeds it for each piece
    // from the pair's two colors over its pixel count.
    split_and_walk<Point_Color, No_Depth>(r, call, clip, Cursors(r, color_and_mask_step(r, kPixelBytes)),
                                          Gouraud_Word{}, Store_Interpolated{}, whole, run, dot);
}

// The per-point counterpart of the colorized depth driver, with the same order of tests; colors
// and z are both interpolated along a walked piece.
void draw_2di_gouraud_polyline_masked_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                              const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* r = renderer_of(owner);
    if (nothing_to_draw(r, kPixelBytes, count, points, colors)) return;
    if (patterned_or_wide(rendition))
        return QN_Standard_Draw_2DI_Gouraud_Polyline(owner, rendition, count, points, colors);
    if (depth_switched_off(rendition))
        return draw_2di_gouraud_polyline_masked_rgb32(owner, rendition, count, points, colors);
    QK_Int_Rectangle clip;
    // Clipping limits pixels to the color buffer alone, so the depth and mask rows must be known
    // to cover it before any piece addresses them.
    if (!depth_rows_cover_color_buffer(r) || !mask_rows_cover_color_buffer(r) || !clip_in_buffer(r, rendition, &clip)) return;

    const Polyline_Call call{owner, rendition, count, points, colors, false};
    auto whole = [&] { through_gouraud_record(owner, rendition, count, points, colors); };
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32* c) {
        draw_dci_gouraud_polyline_masked_rgb32_z(owner, n, p, c);
    };
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_rgb32_z(owner, rendition, p, c); };
    split_and_walk<Point_Color, Depth_Less_Equal_Write>(r, call, clip, Cursors_Z(r, row_step_of(r, kPixelBytes)),
                                                  Gouraud_Word{}, Store_Interpolated{}, whole, run, dot);
}
