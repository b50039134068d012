// Flat, colorized and gouraud DCI strips of the 8-bit buffer drawn through
// the complex-clip mask. Their callers have tested the face pattern and asked
// mask_applies, which made the right mask current; these test only the
// depth flag. A pattern no caller should have let through still goes to the
// host rather than being looked up. Pixels, dither and narrow spans are those of the unmasked
// engines; a pixel under a set mask bit is left, color and depth, and is not
// merged.
#include "triangles/mapped8/strips.h"

#include "triangles/mapped8/strip_entry.h"

using namespace strip_walk;
using namespace strip_walk::mapped8;

// Reached from draw_dci_polytriangle_mapped8 once the mask applies, and from the masked depth
// entry below when depth is switched off.
void draw_dci_polytriangle_masked_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                          const QK_DCI_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    // Ends the call with nothing drawn and without the host being called, which is why it precedes
    // the pattern test that can forward.
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Polytriangle(owner, rendition, count, points);
    // The two flags stand for depth and mask: false, true here. They have to agree with the
    // No_Depth and Masked_Target<false> policies of the draw call, whose own false again means no
    // depth.
    if (!ready_to_draw(owner, rendition, count, points, false, true, QN_Standard_Draw_DCI_Polytriangle)) return;
    draw_flat_strip<No_Depth, Masked_Target<false>>(owner, rendition, count, points,
                                                    merge_control_in_force(renderer, rendition));
}

// No merge argument is computed or passed, unlike in the flat strip above, so masking does not
// alter the rule that colorized strips ignore merge control.
void draw_dci_colorized_polytriangle_masked_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                    const QK_DCI_Point* points, const QK_RGB32* colors,
                                                    bool single) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    if (!ready_to_draw(owner, rendition, count, points, false, true, QN_Standard_Draw_DCI_Colorized_Polytriangle,
                       colors, single))
        return;
    draw_colorized_strip<No_Depth, Masked_Target<false>>(owner, rendition, count, points, colors, single);
}

void draw_dci_gouraud_polytriangle_masked_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (!ready_to_draw(owner, rendition, count, points, false, true, QN_Standard_Draw_DCI_Gouraud_Polytriangle,
                       colors))
        return;
    // The last argument is the colorized entry with the same mask and depth choice. Keep it
    // matched: a strip handed on to it then stays masked and without depth. The 8_8 shade goes
    // with No_Depth; the depth version uses the 16_16 shade.
    draw_gouraud_strip<Gouraud_8_8_Shade, No_Depth, Masked_Target<false>>(
        owner, rendition, count, points, colors, draw_dci_colorized_polytriangle_masked_mapped8);
}

void draw_dci_polytriangle_masked_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                            const QK_DCI_Point* points) {
    if (!has_color_buffer(renderer_of(owner))) return;
    // Depth is tested before the pattern here, the reverse of the unmasked depth entry. The
    // outcome is the same: with depth off and an unsupported pattern, the call moves to the entry
    // without depth, whose own pattern test forwards the same arguments to the same host function.
    if (depth_switched_off(rendition)) return draw_dci_polytriangle_masked_mapped8(owner, rendition, count, points);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Polytriangle(owner, rendition, count, points);
    if (!ready_to_draw(owner, rendition, count, points, true, true, QN_Standard_Draw_DCI_Polytriangle)) return;
    // The final false switches merging off for depth strips. A call with the depth flag off has
    // already left for the entry without depth, where merge control is consulted, so the flag can
    // also change whether pixels merge.
    draw_flat_strip<Depth_Less_Equal_Write, Masked_Target<true>>(owner, rendition, count, points, false);
}

void draw_dci_colorized_polytriangle_masked_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                      const QK_DCI_Point* points, const QK_RGB32* colors,
                                                      bool single) {
    if (!has_color_buffer(renderer_of(owner))) return;
    // Falls back inside the masked family. Going to the unmasked entry instead would ask
    // mask_applies a second time for a mask that is already current.
    if (depth_switched_off(rendition))
        return draw_dci_colorized_polytriangle_masked_mapped8(owner, rendition, count, points, colors, single);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    // The host function comes before colors and single because those two are its trailing
    // arguments; the same values are then passed to the strip.
    if (!ready_to_draw(owner, rendition, count, points, true, true, QN_Standard_Draw_DCI_Colorized_Polytriangle,
                       colors, single))
        return;
    draw_colorized_strip<Depth_Less_Equal_Write, Masked_Target<true>>(owner, rendition, count, points, colors, single);
}

void draw_dci_gouraud_polytriangle_masked_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                    const QK_DCI_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    // From here the strip is drawn with the 8_8 shade and no depth, so the depth flag selects the
    // color stepping as well as the depth test.
    if (depth_switched_off(rendition))
        return draw_dci_gouraud_polytriangle_masked_mapped8(owner, rendition, count, points, colors);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (!ready_to_draw(owner, rendition, count, points, true, true, QN_Standard_Draw_DCI_Gouraud_Polytriangle,
                       colors))
        return;
    // Shade, depth policy, target flag and the colorized entry all change together against the
    // version without depth. Altering one alone would mix the two sets.
    draw_gouraud_strip<Gouraud_16_16_Shade, Depth_Less_Equal_Write, Masked_Target<true>>(
        owner, rendition, count, points, colors, draw_dci_colorized_polytriangle_masked_mapped8_z);
}
