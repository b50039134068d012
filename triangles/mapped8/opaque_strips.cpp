// Flat, colorized and gouraud strips of the 8-bit buffer, without and with
// depth, and their DC wrappers. Each entry runs its own chain of tests, in
// its own order, and forwards the call unchanged at the first that holds;
// only then does it draw. No entry of this buffer tests transparency or the
// strip-edges bit, and only the flat strip without depth merges.
#include "triangles/mapped8/strips.h"

#include "triangles/mapped8/strip_entry.h"

using namespace strip_walk;
using namespace strip_walk::mapped8;

// --- flat ----------------------------------------------------------------------------------

void draw_dc_polytriangle_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points) {
    if (!has_color_buffer(renderer_of(owner))) return;
    // Tested before conversion, so an unsupported pattern reaches the host with the caller's float
    // points untouched and no conversion is spent on it.
    if (face_pattern_unsupported(rendition)) return QN_Standard_Draw_DC_Polytriangle(owner, rendition, count, points);
    // Receives two ways on: the DCI entry, which takes converted points, and the host's DC
    // function, which takes the original QK_Point array. The fallback has to be the DC one, since
    // its point type is that of this call.
    convert_and_draw<false>(owner, rendition, count, points, draw_dci_polytriangle_mapped8,
                            QN_Standard_Draw_DC_Polytriangle);
}

// Merge control is decided once for the call: every pixel the strip would
// store, the filled pattern background included, is merged instead.
void draw_dci_polytriangle_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                   const QK_DCI_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    // The wrapper above has made this test and the pattern test already. They are repeated because
    // this entry is also called directly with DCI points and by the depth entry below.
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Polytriangle(owner, rendition, count, points);
    // Comes before ready_to_draw because the masked entry runs its own ready_to_draw with the mask
    // flag set. mask_applies also makes the mask current, and the masked entry relies on that
    // without asking again.
    if (mask_applies(renderer, rendition)) return draw_dci_polytriangle_masked_mapped8(owner, rendition, count, points);
    // Both flags are false: no depth, no mask. They mirror No_Depth and Unmasked_Target<false> in
    // the draw call and must change with them.
    if (!ready_to_draw(owner, rendition, count, points, false, false, QN_Standard_Draw_DCI_Polytriangle)) return;
    draw_flat_strip<No_Depth, Unmasked_Target<false>>(owner, rendition, count, points,
                                                      merge_control_in_force(renderer, rendition));
}

// The depth flag is left to the DCI function.
void draw_dc_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                    const QK_Point* points) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition)) return QN_Standard_Draw_DC_Polytriangle(owner, rendition, count, points);
    // The template flag is true for the depth wrappers and false for the others. The DCI entry
    // with depth is the target even if the depth flag turns out to be off; that entry then
    // redirects the converted points.
    convert_and_draw<true>(owner, rendition, count, points, draw_dci_polytriangle_mapped8_z,
                           QN_Standard_Draw_DC_Polytriangle);
}

// Never merged, whatever merge control asks.
void draw_dci_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                     const QK_DCI_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Polytriangle(owner, rendition, count, points);
    // Precedes the mask test because the entry without depth makes that test itself. With depth
    // off and a mask in force the call goes mapped8_z, mapped8, masked_mapped8, and mask_applies
    // is asked once. On this route merge control counts again, as the strip is now a plain flat
    // one.
    if (depth_switched_off(rendition)) return draw_dci_polytriangle_mapped8(owner, rendition, count, points);
    if (mask_applies(renderer, rendition))
        return draw_dci_polytriangle_masked_mapped8_z(owner, rendition, count, points);
    // Depth true, mask false: by now depth is known to be on and the mask not to apply, the two
    // cases handled by the returns above.
    if (!ready_to_draw(owner, rendition, count, points, true, false, QN_Standard_Draw_DCI_Polytriangle)) return;
    draw_flat_strip<Depth_Less_Equal_Write, Unmasked_Target<true>>(owner, rendition, count, points, false);
}

// --- colorized -----------------------------------------------------------------------------

void draw_dc_colorized_polytriangle_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                            const QK_Point* points, const QK_RGB32* colors, bool single) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DC_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    // colors and single follow the host function as extra arguments and go unchanged to whichever
    // of the two functions is called; only the points need converting.
    convert_and_draw<false>(owner, rendition, count, points, draw_dci_colorized_polytriangle_mapped8,
                            QN_Standard_Draw_DC_Colorized_Polytriangle, colors, single);
}

// Merge control is not consulted here, although the crossing triangles that
// the 2D and 2DI front ends draw themselves merge.
void draw_dci_colorized_polytriangle_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                             const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    // Must stay after the pattern test: the masked entry expects its caller to have tested the
    // pattern and keeps its own test only as a backstop.
    if (mask_applies(renderer, rendition))
        return draw_dci_colorized_polytriangle_masked_mapped8(owner, rendition, count, points, colors, single);
    if (!ready_to_draw(owner, rendition, count, points, false, false, QN_Standard_Draw_DCI_Colorized_Polytriangle,
                       colors, single))
        return;
    draw_colorized_strip<No_Depth, Unmasked_Target<false>>(owner, rendition, count, points, colors, single);
}

// The one depth wrapper that tests the depth flag itself, handing the float
// points on as they came.
void draw_dc_colorized_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                              const QK_Point* points, const QK_RGB32* colors, bool single) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DC_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    // Leaving before conversion means the points are converted with the <false> form by the other
    // wrapper. The flat and gouraud depth wrappers convert with <true> first and drop depth
    // afterwards in their DCI entries.
    if (depth_switched_off(rendition))
        return draw_dc_colorized_polytriangle_mapped8(owner, rendition, count, points, colors, single);
    convert_and_draw<true>(owner, rendition, count, points, draw_dci_colorized_polytriangle_mapped8_z,
                           QN_Standard_Draw_DC_Colorized_Polytriangle, colors, single);
}

void draw_dci_colorized_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                               const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    // Still needed although the DC wrapper tests the same flag, because the DCI entry can be
    // called without it, for instance with the points already in DCI form.
    if (depth_switched_off(rendition))
        return draw_dci_colorized_polytriangle_mapped8(owner, rendition, count, points, colors, single);
    // Reached only with depth on, so the masked depth entry is the right target; its own depth
    // test then finds nothing to redirect.
    if (mask_applies(renderer, rendition))
        return draw_dci_colorized_polytriangle_masked_mapped8_z(owner, rendition, count, points, colors, single);
    if (!ready_to_draw(owner, rendition, count, points, true, false, QN_Standard_Draw_DCI_Colorized_Polytriangle,
                       colors, single))
        return;
    // Takes no merge argument, like the colorized strip without depth, so switching the depth flag
    // does not change merging for colorized strips as it does for flat ones.
    draw_colorized_strip<Depth_Less_Equal_Write, Unmasked_Target<true>>(owner, rendition, count, points, colors, single);
}

// --- gouraud ---------------------------------------------------------------------------------

void draw_dc_gouraud_polytriangle_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                          const QK_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DC_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    // Gouraud calls carry colors but no single flag, so one extra argument follows the host
    // function here, against two for colorized strips.
    convert_and_draw<false>(owner, rendition, count, points, draw_dci_gouraud_polytriangle_mapped8,
                            QN_Standard_Draw_DC_Gouraud_Polytriangle, colors);
}

void draw_dci_gouraud_polytriangle_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                           const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    // The masked entry repeats the choice of the 8_8 shade and No_Depth, so a mask changes which
    // pixels are written but not how the colors are stepped.
    if (mask_applies(renderer, rendition))
        return draw_dci_gouraud_polytriangle_masked_mapped8(owner, rendition, count, points, colors);
    if (!ready_to_draw(owner, rendition, count, points, false, false, QN_Standard_Draw_DCI_Gouraud_Polytriangle,
                       colors))
        return;
    // The colorized entry passed last is the public one, not a bare strip routine. A strip handed
    // to it goes through the whole chain of tests again, the mask test included, before it is
    // drawn.
    draw_gouraud_strip<Gouraud_8_8_Shade, No_Depth, Unmasked_Target<false>>(
        owner, rendition, count, points, colors, draw_dci_colorized_polytriangle_mapped8);
}

// The depth flag is left to the DCI function.
void draw_dc_gouraud_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                            const QK_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DC_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    convert_and_draw<true>(owner, rendition, count, points, draw_dci_gouraud_polytriangle_mapped8_z,
                           QN_Standard_Draw_DC_Gouraud_Polytriangle, colors);
}

void draw_dci_gouraud_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                             const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    // With depth off the call restarts in the entry without depth. The points were already
    // converted if it came through the DC wrapper, so nothing is converted twice, and the strip is
    // drawn with the 8_8 shade.
    if (depth_switched_off(rendition))
        return draw_dci_gouraud_polytriangle_mapped8(owner, rendition, count, points, colors);
    if (mask_applies(renderer, rendition))
        return draw_dci_gouraud_polytriangle_masked_mapped8_z(owner, rendition, count, points, colors);
    if (!ready_to_draw(owner, rendition, count, points, true, false, QN_Standard_Draw_DCI_Gouraud_Polytriangle,
                       colors))
        return;
    // Pairs the 16_16 shade with the depth policy and passes the colorized depth entry, so a strip
    // handed on keeps its depth test. Passing the entry without depth here would draw such a strip
    // over nearer pixels.
    draw_gouraud_strip<Gouraud_16_16_Shade, Depth_Less_Equal_Write, Unmasked_Target<true>>(
        owner, rendition, count, points, colors, draw_dci_colorized_polytriangle_mapped8_z);
}
