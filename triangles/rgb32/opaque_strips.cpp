// Opaque flat, colorized and gouraud strips of the 32-bit buffer, without and
// with depth. Each entry runs its own chain of tests, in its own order, and
// forwards the call unchanged at the first that holds; only then does it draw.
#include "triangles/rgb32/strips.h"

#include "triangles/rgb32/strip_entry.h"

using namespace strip_walk;
using namespace strip_walk::rgb32;

namespace {

// The worker behind the colorized entry's chain. The gouraud entries know
// that chain's outcome for their near-flat triangles too, and draw those
// straight into their own frame as this worker (or its depth twin, which
// follows the renderer's depth test mode and write flag) would
// (store_near_flat), rather than work it out again for every one.
void colorized_rgb32_worker(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                            const QK_RGB32* colors, bool single) {
    draw_colorized_strip<No_Depth, Unmasked_Target<false>>(owner, rendition, count, points, colors, single,
                                                           Store_Choice{});
}

// --- the chains' tails ---------------------------------------------------------------
// An entry that hands its call to another (a flat entry to the colorized one,
// a DC entry to its DCI worker) has made some of that entry's tests in the
// same call already. Each tail below is the rest of a DCI chain, entered once
// those tests have been made and passed, so that none is made twice.
// Points_Found_Inside: the points (or the DC points they were rounded from)
// have been scanned, so that the scan would pass.

// The colorized entry's chain after its face pattern test. Merge_Found_Off:
// the forwarding entry has tested merge control too.
template <bool Points_Found_Inside, bool Merge_Found_Off>
void colorized_rgb32_after_face_pattern(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                        const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    // Merging is the blended worker's business.
    if (!Merge_Found_Off && merge_control_in_force(renderer, rendition))
        return draw_dci_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, colors, single);
    if (mask_applies(renderer, rendition))
        return draw_dci_colorized_polytriangle_masked_rgb32(owner, rendition, count, points, colors, single);
    if (!ready_to_draw<Points_Found_Inside>(owner, rendition, count, points, false, false,
                                            QN_Standard_Draw_DCI_Colorized_Polytriangle, colors, single))
        return;
    colorized_rgb32_worker(owner, rendition, count, points, colors, single);
}

// The colorized depth entry's chain from its mask test on.
template <bool Points_Found_Inside>
void colorized_rgb32_z_from_mask(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                                 const QK_RGB32* colors, bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (mask_applies(renderer, rendition))
        return draw_dci_colorized_polytriangle_masked_rgb32_z(owner, rendition, count, points, colors, single);
    if (!ready_to_draw<Points_Found_Inside>(owner, rendition, count, points, true, false,
                                            QN_Standard_Draw_DCI_Colorized_Polytriangle, colors, single))
        return;
    // Each instance keeps its own copy of the worker inline.
    with_depth_options(renderer, [&]<class Depth>() {
        draw_colorized_strip<Depth, Unmasked_Target<true>>(owner, rendition, count, points, colors, single,
                                                           Store_Choice{});
    });
}

// The colorized depth entry's chain after its first two tests, which a flat
// entry of the same call makes too.
template <bool Points_Found_Inside>
void colorized_rgb32_z_after_transparency(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                          const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    if (strip_edges_requested(rendition)) return draw_strip_edges(owner, rendition, count, points, colors, single);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    if (depth_switched_off(rendition))
        return draw_dci_colorized_polytriangle_rgb32(owner, rendition, count, points, colors, single);
    colorized_rgb32_z_from_mask<Points_Found_Inside>(owner, rendition, count, points, colors, single);
}

// What is left of the colorized depth entry's chain after a DC entry's: all
// but the strip-edges bit, which it does not test.
void colorized_rgb32_z_after_dc_chain(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                      const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    if (strip_edges_requested(rendition)) return draw_strip_edges(owner, rendition, count, points, colors, single);
    colorized_rgb32_z_from_mask<true>(owner, rendition, count, points, colors, single);
}

// The gouraud entry's chain from its mask test on. One function for both
// of its callers, the scan told apart at run time, so that the walk is
// inlined here once.
void gouraud_rgb32_from_mask(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                             const QK_RGB32* colors, bool points_found_inside) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (mask_applies(renderer, rendition))
        return draw_dci_gouraud_polytriangle_masked_rgb32(owner, rendition, count, points, colors);
    if (!(points_found_inside ? ready_to_draw<true>(owner, rendition, count, points, false, false,
                                                    QN_Standard_Draw_DCI_Gouraud_Polytriangle, colors)
                              : ready_to_draw<false>(owner, rendition, count, points, false, false,
                                                     QN_Standard_Draw_DCI_Gouraud_Polytriangle, colors)))
        return;
    // The colorized entry would find what this chain found, merge control
    // aside, and its points inside; the mask is asked again unless none can
    // apply.
    const bool settled = no_mask_requested(renderer, rendition) && !merge_control_in_force(renderer, rendition);
    draw_gouraud_strip<Gouraud_Shade, No_Depth, Unmasked_Target<false>, Store_Interpolated, Near_RGB,
                       Near_Pairs::First_With_Others>(
        owner, rendition, count, points, colors, draw_dci_colorized_polytriangle_rgb32,
        settled ? Near_Flat_Route::Store : Near_Flat_Route::Through_Action);
}

// The gouraud depth entry's chain from its mask test on, as above.
void gouraud_rgb32_z_from_mask(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                               const QK_RGB32* colors, bool points_found_inside) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (mask_applies(renderer, rendition))
        return draw_dci_gouraud_polytriangle_masked_rgb32_z(owner, rendition, count, points, colors);
    if (!(points_found_inside ? ready_to_draw<true>(owner, rendition, count, points, true, false,
                                                    QN_Standard_Draw_DCI_Gouraud_Polytriangle, colors)
                              : ready_to_draw<false>(owner, rendition, count, points, true, false,
                                                     QN_Standard_Draw_DCI_Gouraud_Polytriangle, colors)))
        return;
    // The colorized depth entry would find what this chain found, and its
    // points inside; the mask is asked again unless none can apply.
    const bool settled = no_mask_requested(renderer, rendition);
    draw_gouraud_strip<Gouraud_Shade, Depth_Less_Equal_Write, Unmasked_Target<true>, Store_Interpolated, Near_RGB,
                       Near_Pairs::Consecutive>(
        owner, rendition, count, points, colors, draw_dci_colorized_polytriangle_rgb32_z,
        settled ? Near_Flat_Route::Store_With_Depth_Options : Near_Flat_Route::Through_Action);
}

// What is left of the gouraud depth entry's chain after a DC entry's: all
// but the strip-edges bit, which it does not test.
void gouraud_rgb32_z_after_dc_chain(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                    const QK_DCI_Point* points, const QK_RGB32* colors) {
    if (strip_edges_requested(rendition)) return draw_strip_edges(owner, rendition, count, points, colors);
    gouraud_rgb32_z_from_mask(owner, rendition, count, points, colors, true);
}

// What is left of the gouraud entry's chain after a DC entry's.
void gouraud_rgb32_after_dc_chain(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                                  const QK_RGB32* colors) {
    gouraud_rgb32_from_mask(owner, rendition, count, points, colors, true);
}

}  // namespace

// --- colorized, without depth ------------------------------------------------------------

void draw_dc_colorized_polytriangle_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                          const QK_Point* points, const QK_RGB32* colors, bool single) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (transparency_requested(rendition))
        return draw_dc_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, colors, single);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DC_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    convert_and_draw<false>(owner, rendition, count, points, colorized_rgb32_after_face_pattern<true, false>,
                            QN_Standard_Draw_DC_Colorized_Polytriangle, colors, single);
}

void draw_dci_colorized_polytriangle_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                           const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (transparency_requested(rendition))
        return draw_dci_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, colors, single);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    colorized_rgb32_after_face_pattern<false, false>(owner, rendition, count, points, colors, single);
}

// --- colorized, with depth ---------------------------------------------------------------

void draw_dc_colorized_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                            const QK_Point* points, const QK_RGB32* colors, bool single) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (transparency_requested(rendition))
        return draw_dc_colorized_polytriangle_rgb32_z_blend(owner, rendition, count, points, colors, single);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DC_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    if (depth_switched_off(rendition))
        return draw_dc_colorized_polytriangle_rgb32(owner, rendition, count, points, colors, single);
    convert_and_draw<true, Fewest_Points::Edge>(owner, rendition, count, points, colorized_rgb32_z_after_dc_chain,
                                                QN_Standard_Draw_DC_Colorized_Polytriangle, colors, single);
}

// Transparency is tested before the strip-edges bit here; the gouraud worker
// with depth tests them the other way round.
void draw_dci_colorized_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                             const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (transparency_requested(rendition))
        return draw_dci_colorized_polytriangle_rgb32_z_blend(owner, rendition, count, points, colors, single);
    colorized_rgb32_z_after_transparency<false>(owner, rendition, count, points, colors, single);
}

// --- flat: the drawing color as a one-color strip ----------------------------------------

void draw_dc_polytriangle_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (strip_reaches_outside(renderer, count, points))
        return QN_Standard_Draw_DC_Polytriangle(owner, rendition, count, points);
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    if (transparency_requested(rendition))
        return draw_dc_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, color, true);
    // The DC colorized entry's chain from its face pattern test on, its points
    // scanned here. Merge control is left to the DCI colorized chain, which
    // sees the color as it is.
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DC_Colorized_Polytriangle(owner, rendition, count, points, color, true);
    convert_and_draw<false, Fewest_Points::Triangle, true>(owner, rendition, count, points,
                                                           colorized_rgb32_after_face_pattern<true, false>,
                                                           QN_Standard_Draw_DC_Colorized_Polytriangle, color, true);
}

void draw_dci_polytriangle_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                 const QK_DCI_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (strip_reaches_outside(renderer, count, points))
        return QN_Standard_Draw_DCI_Polytriangle(owner, rendition, count, points);
    QK_RGB32 color[1] = {drawing_color(rendition)};
    if (transparency_requested(rendition))
        return draw_dci_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, color, true);
    if (merge_control_in_force(renderer, rendition)) {
        // Merged opaque, whatever the drawing color's alpha.
        color[0].a = 255;
        return draw_dci_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, color, true);
    }
    // The colorized entry's chain from its face pattern test on: its points
    // were scanned here (or it stops before its scan).
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Colorized_Polytriangle(owner, rendition, count, points, color, true);
    colorized_rgb32_after_face_pattern<true, true>(owner, rendition, count, points, color, true);
}

void draw_dc_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (strip_reaches_outside(renderer, count, points))
        return QN_Standard_Draw_DC_Polytriangle(owner, rendition, count, points);
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    if (transparency_requested(rendition))
        return draw_dc_colorized_polytriangle_rgb32_z_blend(owner, rendition, count, points, color, true);
    // The DC colorized depth entry's chain from its face pattern test on, its
    // points scanned here.
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DC_Colorized_Polytriangle(owner, rendition, count, points, color, true);
    if (depth_switched_off(rendition))
        return draw_dc_colorized_polytriangle_rgb32(owner, rendition, count, points, color, true);
    convert_and_draw<true, Fewest_Points::Edge, true>(owner, rendition, count, points,
                                                      colorized_rgb32_z_after_dc_chain,
                                                      QN_Standard_Draw_DC_Colorized_Polytriangle, color, true);
}

void draw_dci_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                   const QK_DCI_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (strip_reaches_outside(renderer, count, points))
        return QN_Standard_Draw_DCI_Polytriangle(owner, rendition, count, points);
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    if (transparency_requested(rendition))
        return draw_dci_colorized_polytriangle_rgb32_z_blend(owner, rendition, count, points, color, true);
    // The colorized entry's first two tests have just been made, and its
    // points scanned (or it stops before its scan).
    colorized_rgb32_z_after_transparency<true>(owner, rendition, count, points, color, true);
}

// --- gouraud -------------------------------------------------------------------------------

void draw_dc_gouraud_polytriangle_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                        const QK_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (transparency_requested(rendition))
        return draw_dc_gouraud_polytriangle_rgb32_blend(owner, rendition, count, points, colors);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DC_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    convert_and_draw<false>(owner, rendition, count, points, gouraud_rgb32_after_dc_chain,
                            QN_Standard_Draw_DC_Gouraud_Polytriangle, colors);
}

// Near-flat triangles (first color near the second and the third) go to the
// colorized worker, so they merge under merge control while the interpolated
// ones never do.
void draw_dci_gouraud_polytriangle_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                         const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (transparency_requested(rendition))
        return draw_dci_gouraud_polytriangle_rgb32_blend(owner, rendition, count, points, colors);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    gouraud_rgb32_from_mask(owner, rendition, count, points, colors, false);
}

void draw_dc_gouraud_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                          const QK_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (transparency_requested(rendition))
        return draw_dc_gouraud_polytriangle_rgb32_z_blend(owner, rendition, count, points, colors);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DC_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (depth_switched_off(rendition))
        return draw_dc_gouraud_polytriangle_rgb32(owner, rendition, count, points, colors);
    convert_and_draw<true, Fewest_Points::Edge>(owner, rendition, count, points, gouraud_rgb32_z_after_dc_chain,
                                                QN_Standard_Draw_DC_Gouraud_Polytriangle, colors);
}

// The strip-edges bit comes first here. Interpolated triangles take the fixed
// less-or-equal test and always write depth; near-flat ones (consecutive
// colors near) go to the colorized depth worker and follow the renderer's
// depth options.
void draw_dci_gouraud_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                           const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (strip_edges_requested(rendition)) return draw_strip_edges(owner, rendition, count, points, colors);
    if (transparency_requested(rendition))
        return draw_dci_gouraud_polytriangle_rgb32_z_blend(owner, rendition, count, points, colors);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (depth_switched_off(rendition))
        return draw_dci_gouraud_polytriangle_rgb32(owner, rendition, count, points, colors);
    gouraud_rgb32_z_from_mask(owner, rendition, count, points, colors, false);
}
