// 2DI polylines of the 32-bit buffer, without and with depth. Each entry
// runs its own chain of tests, in its own order, and hands the whole call
// on at the first that holds; only then does it split the polyline.
//
// The walked pieces store their color word (or gouraud pixel) whatever merge
// control says, except the one-color pieces, which merge as the one-color
// runs do. With depth, the colorized and one-color pieces follow
// "ZBuffer Test" and "ZBuffer Write"; the gouraud pieces test less-or-equal
// and always write depth.
#include "lines/clipped/clipped_entry.h"

using namespace clipped_lines;
using namespace dci_lines;

namespace {

// Passed to nothing_to_draw by each entry; it has to agree with the QK_RGB32 element type of the
// two targets below.
constexpr int32_t kPixelBytes = 4;
using Rows = Pitch_Target<QK_RGB32, false>;
using Rows_Z = Pitch_Target<QK_RGB32, true>;

// Builds the plotter's color through set(), for the one-color entries. The colorized entries start
// from an empty Flat_Word instead, because their colors come with the segments.
Flat_Word flat_word(QK_RGB32 c) {
    Flat_Word w;
    w.set(c);
    return w;
}

}  // namespace

// --- A_2DI_POLYLINE ------------------------------------------------------------------------------

void draw_2di_polyline_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points) {
    const Raster_Renderer* r = renderer_of(owner);
    if (nothing_to_draw(r, kPixelBytes, count, points)) return;
    if (patterned_or_wide(rendition)) return QN_Standard_Draw_2DI_Polyline(owner, rendition, count, points);
    // The masked routine takes over the whole call, so the pieces walked below need no mask
    // cursors and use plain Rows.
    if (mask_applies(r, rendition)) return draw_2di_polyline_masked_rgb32(owner, rendition, count, points);
    QK_Int_Rectangle clip;
    if (!clip_in_buffer(r, rendition, &clip)) return;

    const Polyline_Call call{owner, rendition, count, points, nullptr, false};
    auto whole = [&] { draw_dci_polyline_rgb32(owner, rendition, count, points); };
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32*) { draw_dci_polyline_rgb32(owner, rendition, n, p); };
    // A walked piece stops short of an end that lies inside the clip rectangle. A rightward line
    // from x = 0 to 10 with xmin 0 and xmax 20 has length min(10, 21) - 0 = 10 and lights 0 to 9.
    // With xmax 5 the length is min(10, 6) - 0 = 6 and it lights 0 to 5. Lighting a single point
    // is left to this callback.
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_rgb32(owner, rendition, p, c); };
    const Flat_Word color = flat_word(drawing_color(rendition));
    // Each rule type gets its own compiled walk, so merge control is consulted once per call. The
    // color word is made beforehand and shared by the pieces.
    with_merge_rule<Store_Interpolated, Merge_Interpolated>(r, rendition, [&](auto rule) {
        split_and_walk<One_Color<false>, No_Depth>(r, call, clip, Rows(r), color, rule, whole, run, dot);
    });
}

void draw_2di_polyline_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points) {
    const Raster_Renderer* r = renderer_of(owner);
    if (nothing_to_draw(r, kPixelBytes, count, points)) return;
    if (patterned_or_wide(rendition)) return QN_Standard_Draw_2DI_Polyline(owner, rendition, count, points);
    // Has to precede the mask test: the masked routine called below is a depth routine, and a
    // masked call with depth off reaches its own masked routine through the entry without depth.
    if (depth_switched_off(rendition)) return draw_2di_polyline_rgb32(owner, rendition, count, points);
    // Fetched before the mask test because both paths need it. The masked path hands over its
    // address, so it has to be a named local that lives until that call returns.
    const QK_RGB32 color = drawing_color(rendition);
    if (mask_applies(r, rendition))
        return draw_2di_colorized_polyline_masked_rgb32_z(owner, rendition, count, points, &color, true);
    QK_Int_Rectangle clip;
    // Reached with depth on and no mask applying. Missing depth rows or an empty clip result end
    // the call with nothing drawn, and clip is not read in either case.
    if (!depth_rows_cover_color_buffer(r) || !clip_in_buffer(r, rendition, &clip)) return;

    const Polyline_Call call{owner, rendition, count, points, nullptr, false};
    auto whole = [&] { draw_dci_polyline_rgb32_z(owner, rendition, count, points); };
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32*) { draw_dci_polyline_rgb32_z(owner, rendition, n, p); };
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_rgb32_z(owner, rendition, p, c); };
    // The lambda takes the depth behavior as a type and no argument, so each combination of
    // options has its own walk. The rule is fixed to Store_Interpolated here, unlike in the entry
    // without depth, where with_merge_rule picks it.
    with_depth_options(r, [&]<class Depth>() {
        split_and_walk<One_Color<true>, Depth>(r, call, clip, Rows_Z(r), flat_word(color), Store_Interpolated{},
                                               whole, run, dot);
    });
}

// --- A_2DI_COLORIZED_POLYLINE --------------------------------------------------------------------

void draw_2di_colorized_polyline_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                       const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* r = renderer_of(owner);
    if (nothing_to_draw(r, kPixelBytes, count, points, colors)) return;
    if (patterned_or_wide(rendition))
        return QN_Standard_Draw_2DI_Colorized_Polyline(owner, rendition, count, points, colors, single);
    if (mask_applies(r, rendition))
        return draw_2di_colorized_polyline_masked_rgb32(owner, rendition, count, points, colors, single);
    QK_Int_Rectangle clip;
    if (!clip_in_buffer(r, rendition, &clip)) return;

    const Polyline_Call call{owner, rendition, count, points, colors, single};
    auto whole = [&] { draw_dci_colorized_polyline_rgb32(owner, rendition, count, points, colors, single); };
    // The run's own pointer c is used, not colors, so that a run starting at a later segment keeps
    // that segment's color.
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32* c) {
        draw_dci_colorized_polyline_rgb32(owner, rendition, n, p, c, single);
    };
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_rgb32(owner, rendition, p, c); };
    // Segment_Color tells the walk to take its color per segment from call, which is why the word
    // passed in is still empty.
    split_and_walk<Segment_Color, No_Depth>(r, call, clip, Rows(r), Flat_Word{}, Store_Interpolated{}, whole, run,
                                            dot);
}

void draw_2di_colorized_polyline_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                         const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* r = renderer_of(owner);
    if (nothing_to_draw(r, kPixelBytes, count, points, colors)) return;
    if (patterned_or_wide(rendition))
        return QN_Standard_Draw_2DI_Colorized_Polyline(owner, rendition, count, points, colors, single);
    if (depth_switched_off(rendition))
        return draw_2di_colorized_polyline_rgb32(owner, rendition, count, points, colors, single);
    // With a mask and depth switched off, the test above has already sent the call to the entry
    // without depth, which ends in draw_2di_colorized_polyline_masked_rgb32. The _z routine here
    // is reached only with depth on.
    if (mask_applies(r, rendition))
        return draw_2di_colorized_polyline_masked_rgb32_z(owner, rendition, count, points, colors, single);
    QK_Int_Rectangle clip;
    if (!depth_rows_cover_color_buffer(r) || !clip_in_buffer(r, rendition, &clip)) return;

    const Polyline_Call call{owner, rendition, count, points, colors, single};
    // The whole polyline takes a different route from its runs: it goes through
    // through_colorized_record, while a run calls the DCI routine directly. A change to one path
    // therefore does not carry over to the other.
    auto whole = [&] { through_colorized_record(owner, rendition, count, points, colors, single); };
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32* c) {
        draw_dci_colorized_polyline_rgb32_z(owner, rendition, n, p, c, single);
    };
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_rgb32_z(owner, rendition, p, c); };
    // The colorized pieces follow the depth options here, so the walk is wrapped as in the
    // one-color entry; the gouraud entry below names its depth behavior directly.
    with_depth_options(r, [&]<class Depth>() {
        split_and_walk<Segment_Color, Depth>(r, call, clip, Rows_Z(r), Flat_Word{}, Store_Interpolated{}, whole,
                                             run, dot);
    });
}

// --- A_2DI_GOURAUD_POLYLINE ----------------------------------------------------------------------

void draw_2di_gouraud_polyline_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                     const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* r = renderer_of(owner);
    if (nothing_to_draw(r, kPixelBytes, count, points, colors)) return;
    if (patterned_or_wide(rendition))
        return QN_Standard_Draw_2DI_Gouraud_Polyline(owner, rendition, count, points, colors);
    // This entry's only mask test on behalf of the walked pieces: past it they use Rows, which
    // carries no mask.
    if (mask_applies(r, rendition))
        return draw_2di_gouraud_polyline_masked_rgb32(owner, rendition, count, points, colors);
    QK_Int_Rectangle clip;
    if (!clip_in_buffer(r, rendition, &clip)) return;

    const Polyline_Call call{owner, rendition, count, points, colors, false};
    auto whole = [&] { draw_dci_gouraud_polyline_rgb32(owner, rendition, count, points, colors); };
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32* c) {
        draw_dci_gouraud_polyline_rgb32(owner, rendition, n, p, c);
    };
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_rgb32(owner, rendition, p, c); };
    // Gouraud_Word starts empty because its values come from the point colors in call. The plotter
    // is seeded over the full length of a segment, and skip() then moves the values over the
    // clipped part, so a cut segment keeps the shades it would have had uncut.
    split_and_walk<Point_Color, No_Depth>(r, call, clip, Rows(r), Gouraud_Word{}, Store_Interpolated{}, whole, run,
                                          dot);
}

// The mask is asked before the depth flag here, unlike the colorized entry.
void draw_2di_gouraud_polyline_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                       const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* r = renderer_of(owner);
    if (nothing_to_draw(r, kPixelBytes, count, points, colors)) return;
    if (patterned_or_wide(rendition))
        return QN_Standard_Draw_2DI_Gouraud_Polyline(owner, rendition, count, points, colors);
    // With a mask and depth switched off, this order sends the call to the masked depth routine,
    // where the colorized entry would end in the masked routine without depth. Swapping the two
    // tests would change which routine draws such a call.
    if (mask_applies(r, rendition))
        return draw_2di_gouraud_polyline_masked_rgb32_z(owner, rendition, count, points, colors);
    // No mask applies by now, so the mask test in the entry called here, given the same rendition,
    // is just a repeat.
    if (depth_switched_off(rendition)) return draw_2di_gouraud_polyline_rgb32(owner, rendition, count, points, colors);
    QK_Int_Rectangle clip;
    if (!depth_rows_cover_color_buffer(r) || !clip_in_buffer(r, rendition, &clip)) return;

    const Polyline_Call call{owner, rendition, count, points, colors, false};
    // As in the colorized entry with depth, the whole call goes through a record helper while the
    // runs go straight to the DCI routine.
    auto whole = [&] { through_gouraud_record(owner, rendition, count, points, colors); };
    auto run = [&](int n, const QK_DCI_Point* p, const QK_RGB32* c) {
        draw_dci_gouraud_polyline_rgb32_z(owner, rendition, n, p, c);
    };
    auto dot = [&](const QK_DCI_Point& p, const QK_RGB32* c) { draw_dci_dot_rgb32_z(owner, rendition, p, c); };
    // The depth behavior is a fixed type, so this walk needs no with_depth_options; Rows_Z is
    // still required, as the pieces read and write depth next to the color.
    split_and_walk<Point_Color, Depth_Less_Equal_Write>(r, call, clip, Rows_Z(r), Gouraud_Word{},
                                                        Store_Interpolated{}, whole, run, dot);
}
