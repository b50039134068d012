// 2DI polylines of the 8-bit buffer, without and with depth, and the masked
// one-color driver.
//
// Only the one-color polyline without depth asks about the mask: the other
// entries hand their runs to DCI routines that ask themselves (the
// colorized one without depth never does) and walk their pieces unmasked.
// The colorized and gouraud pieces dither channel by channel, the
// threshold's row being the pixel's device row and its column the low bits
// of its byte address; one polyline can so mix both dithers. With depth the
// colorized and gouraud pieces test less-or-equal and always write depth,
// while the one-color pieces follow the depth options.
#include "lines/clipped/clipped_entry.h"

using namespace clipped_lines;
using namespace dci_lines;

namespace {

// Each entry passes this width to nothing_to_draw, and the masked driver also passes it to
// color_and_mask_step. It has to agree with the uint8_t element type of the targets below.
constexpr int32_t kPixelBytes = 1;
using Rows = Pitch_Target<uint8_t, false>;
using Rows_Z = Pitch_Target<uint8_t, true>;
using Cursors = Masked_Target<uint8_t, false>;

}  // namespace

// --- A_2DI_POLYLINE ------------------------------------------------------------------------------

void draw_2di_polyline_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points) {
    const Raster_Renderer* r = renderer_of(owner);
    if (nothing_to_draw(r, kPixelBytes, count, points)) return;
    // A hand-over passes the caller's arguments on unchanged and returns at once. It therefore has
    // to come before any pixel is lit here, or part of the polyline would be drawn twice.
    if (patterned_or_wide(rendition)) return QN_Standard_Draw_2DI_Polyline(owner, rendition, count, points);
    // Asked before the clip rectangle is worked out, because the masked driver fetches its own.
    // Past this line no mask applies, which is why the pieces below can be walked over plain Rows.
    if (mask_applies(r, rendition)) return draw_2di_polyline_masked_mapped8(owner, rendition, count, points);
    QK_Int_Rectangle clip;
    // clip is declared without a value and clip_in_buffer fills it, so a false result has to end
    // the call before anything reads the rectangle.
    if (!clip_in_buffer(r, rendition, &clip)) return;

    const Polyline_Call call{owner, rendition, count, points, nullptr, false};
    // The three callbacks capture by reference, arguments included, so they may be used only while
    // this call is running. whole repeats the caller's entire polyline, run draws n points
    // starting at p, and dot lights one point.
    auto whole = [&] { draw_dci_polyline_mapped8(owner, rendition, count, points); };
    // The color pointer is left unnamed because the index comes from the rendition. The parameter
    // has to stay, since the colorized and gouraud entries hand split_and_walk a run of the same
    // shape.
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32*) {
        draw_dci_polyline_mapped8(owner, rendition, n, p);
    };
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_mapped8(owner, rendition, p, c); };
    const Flat_Index index{drawing_index(rendition)};
    // The generic lambda is compiled once for each rule type, so the choice between storing and
    // merging is made once per call and not for each pixel. Only the walked pieces receive the
    // rule; run and dot pass the rendition on instead.
    with_merge_rule<Store_Index, Merge_Index>(r, rendition, [&](auto rule) {
        split_and_walk<One_Color<false>, No_Depth>(r, call, clip, Rows(r), index, rule, whole, run, dot);
    });
}

void draw_2di_polyline_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                 const QK_DCI_Point* points) {
    const Raster_Renderer* r = renderer_of(owner);
    if (nothing_to_draw(r, kPixelBytes, count, points)) return;
    if (patterned_or_wide(rendition)) return QN_Standard_Draw_2DI_Polyline(owner, rendition, count, points);
    // The entry without depth starts its own chain of tests, so a masked call with depth switched
    // off still reaches the masked driver from there. With depth on, this function does not ask
    // about the mask.
    if (depth_switched_off(rendition)) return draw_2di_polyline_mapped8(owner, rendition, count, points);
    QK_Int_Rectangle clip;
    // The depth rows are tested first, and a failure there skips clip_in_buffer and leaves clip
    // unset. Both failures return without drawing.
    if (!depth_rows_cover_color_buffer(r) || !clip_in_buffer(r, rendition, &clip)) return;

    const Polyline_Call call{owner, rendition, count, points, nullptr, false};
    auto whole = [&] { draw_dci_polyline_mapped8_z(owner, rendition, count, points); };
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32*) {
        draw_dci_polyline_mapped8_z(owner, rendition, n, p);
    };
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_mapped8_z(owner, rendition, p, c); };
    const Flat_Index index{drawing_index(rendition)};
    // The depth options are turned into a type here, so the walk is compiled for each combination
    // and does not look the options up again per pixel. One_Color<true>, Rows_Z and Depth belong
    // together: the plain entry pairs One_Color<false> with Rows and No_Depth.
    with_depth_options(r, [&]<class Depth>() {
        split_and_walk<One_Color<true>, Depth>(r, call, clip, Rows_Z(r), index, Store_Index{}, whole, run, dot);
    });
}

// The entry has tested everything else.
void draw_2di_polyline_masked_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                      const QK_DCI_Point* points) {
    const Raster_Renderer* r = renderer_of(owner);
    QK_Int_Rectangle clip;
    // The patterned-or-wide and mask tests are not repeated, so a direct caller has to make them
    // first: a patterned rendition would go straight into the split below. The clip rectangle
    // comes last because the earlier tests can end the call without it.
    if (nothing_to_draw(r, kPixelBytes, count, points) || !mask_rows_cover_color_buffer(r) ||
        !clip_in_buffer(r, rendition, &clip))
        return;

    const Polyline_Call call{owner, rendition, count, points, nullptr, false};
    auto whole = [&] { draw_dci_polyline_masked_mapped8(owner, rendition, count, points); };
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32*) {
        draw_dci_polyline_masked_mapped8(owner, rendition, n, p);
    };
    // Single points go through the same dot routine as in the unmasked entry, while whole and run
    // use the masked polyline routine.
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_mapped8(owner, rendition, p, c); };
    const Flat_Index index{drawing_index(rendition)};
    // The cursors take the place of Rows and are what brings the mask to the walked pieces; the
    // index and merge rule are set up as in the unmasked entry.
    const Cursors cursors(r, color_and_mask_step(r, kPixelBytes));
    with_merge_rule<Store_Index, Merge_Index>(r, rendition, [&](auto rule) {
        split_and_walk<One_Color<false>, No_Depth>(r, call, clip, cursors, index, rule, whole, run, dot);
    });
}

// --- A_2DI_COLORIZED_POLYLINE --------------------------------------------------------------------

void draw_2di_colorized_polyline_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                         const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* r = renderer_of(owner);
    // The color array is tested along with the points, since everything below this line may read
    // it.
    if (nothing_to_draw(r, kPixelBytes, count, points, colors)) return;
    if (patterned_or_wide(rendition))
        return QN_Standard_Draw_2DI_Colorized_Polyline(owner, rendition, count, points, colors, single);
    QK_Int_Rectangle clip;
    if (!clip_in_buffer(r, rendition, &clip)) return;

    const Polyline_Call call{owner, rendition, count, points, colors, single};
    auto whole = [&] { draw_dci_colorized_polyline_mapped8(owner, rendition, count, points, colors, single); };
    // c is passed on and not colors: a run can start in the middle of the polyline, and colors
    // would then begin again at the first segment's color. single is forwarded unchanged so that c
    // is read the same way as in the whole call.
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32* c) {
        draw_dci_colorized_polyline_mapped8(owner, rendition, n, p, c, single);
    };
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_mapped8(owner, rendition, p, c); };
    // The plotter gets the color cube and no fixed index, because the color can change between
    // segments; the colors themselves travel in call. The rule is Store_Index outright, so no
    // merge selection surrounds this walk.
    split_and_walk<Segment_Color, No_Depth>(r, call, clip, Rows(r), Channel_Dither_Index(r->color_cube),
                                            Store_Index{}, whole, run, dot);
}

void draw_2di_colorized_polyline_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                           const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* r = renderer_of(owner);
    if (nothing_to_draw(r, kPixelBytes, count, points, colors)) return;
    if (patterned_or_wide(rendition))
        return QN_Standard_Draw_2DI_Colorized_Polyline(owner, rendition, count, points, colors, single);
    // single has to travel with the colors here, or the entry without depth would read one color
    // as an array of them.
    if (depth_switched_off(rendition))
        return draw_2di_colorized_polyline_mapped8(owner, rendition, count, points, colors, single);
    QK_Int_Rectangle clip;
    if (!depth_rows_cover_color_buffer(r) || !clip_in_buffer(r, rendition, &clip)) return;

    const Polyline_Call call{owner, rendition, count, points, colors, single};
    auto whole = [&] { draw_dci_colorized_polyline_mapped8_z(owner, rendition, count, points, colors, single); };
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32* c) {
        draw_dci_colorized_polyline_mapped8_z(owner, rendition, n, p, c, single);
    };
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_mapped8_z(owner, rendition, p, c); };
    // Depth_Less_Equal_Write is named directly, so unlike in the one-color entry there is no
    // with_depth_options around the walk, and the depth options do not reach these pieces.
    split_and_walk<Segment_Color, Depth_Less_Equal_Write>(r, call, clip, Rows_Z(r), Channel_Dither_Index(r->color_cube),
                                                    Store_Index{}, whole, run, dot);
}

// --- A_2DI_GOURAUD_POLYLINE ----------------------------------------------------------------------

void draw_2di_gouraud_polyline_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                       const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* r = renderer_of(owner);
    if (nothing_to_draw(r, kPixelBytes, count, points, colors)) return;
    if (patterned_or_wide(rendition))
        return QN_Standard_Draw_2DI_Gouraud_Polyline(owner, rendition, count, points, colors);
    QK_Int_Rectangle clip;
    if (!clip_in_buffer(r, rendition, &clip)) return;

    // A gouraud call has no single flag, so the record gets false.
    const Polyline_Call call{owner, rendition, count, points, colors, false};
    auto whole = [&] { draw_dci_gouraud_polyline_mapped8(owner, rendition, count, points, colors); };
    // Colors belong to points here, so c has to run parallel to p: a run of n points reads n
    // colors.
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32* c) {
        draw_dci_gouraud_polyline_mapped8(owner, rendition, n, p, c);
    };
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_mapped8(owner, rendition, p, c); };
    split_and_walk<Point_Color, No_Depth>(r, call, clip, Rows(r), Gouraud_Index(r->color_cube), Store_Index{}, whole,
                                          run, dot);
}

void draw_2di_gouraud_polyline_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                         const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* r = renderer_of(owner);
    if (nothing_to_draw(r, kPixelBytes, count, points, colors)) return;
    if (patterned_or_wide(rendition))
        return QN_Standard_Draw_2DI_Gouraud_Polyline(owner, rendition, count, points, colors);
    // Tested before the depth rows, so a call with depth switched off can still draw when those
    // rows would not cover the color buffer.
    if (depth_switched_off(rendition))
        return draw_2di_gouraud_polyline_mapped8(owner, rendition, count, points, colors);
    QK_Int_Rectangle clip;
    if (!depth_rows_cover_color_buffer(r) || !clip_in_buffer(r, rendition, &clip)) return;

    const Polyline_Call call{owner, rendition, count, points, colors, false};
    auto whole = [&] { draw_dci_gouraud_polyline_mapped8_z(owner, rendition, count, points, colors); };
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32* c) {
        draw_dci_gouraud_polyline_mapped8_z(owner, rendition, n, p, c);
    };
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_mapped8_z(owner, rendition, p, c); };
    // Same pairing as the colorized walk with depth, with Point_Color and Gouraud_Index in place
    // of the segment color and its dither.
    split_and_walk<Point_Color, Depth_Less_Equal_Write>(r, call, clip, Rows_Z(r), Gouraud_Index(r->color_cube),
                                                  Store_Index{}, whole, run, dot);
}
