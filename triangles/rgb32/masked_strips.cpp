// Opaque colorized and gouraud DCI strips of the 32-bit buffer drawn through
// the complex-clip mask. Their callers have asked mask_applies, which made the
// right mask current. Every span re-derives its steps, whatever its width,
// and the depth variants take the fixed less-or-equal test and always write.
#include "triangles/rgb32/strips.h"

#include "triangles/rgb32/strip_entry.h"

using namespace strip_walk;
using namespace strip_walk::rgb32;

// Each entry runs a short chain of tests, which either ends the call, forwards it with its
// arguments unchanged, or lets the strip walk draw. The depth entries fall back to their plain
// counterparts when depth is switched off. The gouraud entries pass the colorized entry of the
// same depth kind to the walk, as the action for near-flat triangles. No entry asks about the mask
// again, so the right one must be current before the call.
void draw_dci_colorized_polytriangle_masked_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors,
                                                  bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    // Near-flat triangles of the plain gouraud entry arrive here too, so they can merge while its
    // interpolated ones do not.
    if (transparency_requested(rendition) || merge_control_in_force(renderer, rendition))
        return draw_dci_colorized_polytriangle_masked_rgb32_blend(owner, rendition, count, points, colors, single);
    // The first flag is true for the depth entries, the second for masked drawing. On false the
    // call must end without drawing.
    if (!ready_to_draw(owner, rendition, count, points, false, true, QN_Standard_Draw_DCI_Colorized_Polytriangle,
                       colors, single))
        return;
    draw_colorized_strip<No_Depth, Masked_Target<false>>(owner, rendition, count, points, colors, single,
                                                         Store_Choice{});
}

void draw_dci_gouraud_polytriangle_masked_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                const QK_DCI_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (!ready_to_draw(owner, rendition, count, points, false, true, QN_Standard_Draw_DCI_Gouraud_Polytriangle,
                       colors))
        return;
    // For colors A, B and C this pairs A with B and A with C; B and C are not compared.
    draw_gouraud_strip<Gouraud_Shade, No_Depth, Masked_Target<false>, Store_Interpolated, Near_RGB,
                       Near_Pairs::First_With_Others>(owner, rendition, count, points, colors,
                                                      draw_dci_colorized_polytriangle_masked_rgb32);
}

void draw_dci_colorized_polytriangle_masked_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                    const QK_DCI_Point* points, const QK_RGB32* colors,
                                                    bool single) {
    if (!has_color_buffer(renderer_of(owner))) return;
    // Only this detour reaches the transparency and merge control tests; with depth on, this entry
    // makes neither.
    if (depth_switched_off(rendition))
        return draw_dci_colorized_polytriangle_masked_rgb32(owner, rendition, count, points, colors, single);
    if (!ready_to_draw(owner, rendition, count, points, true, true, QN_Standard_Draw_DCI_Colorized_Polytriangle,
                       colors, single))
        return;
    draw_colorized_strip<Depth_Less_Equal_Write, Masked_Target<true>>(owner, rendition, count, points, colors, single,
                                                                Store_Choice{});
}

void draw_dci_gouraud_polytriangle_masked_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (depth_switched_off(rendition))
        return draw_dci_gouraud_polytriangle_masked_rgb32(owner, rendition, count, points, colors);
    if (!ready_to_draw(owner, rendition, count, points, true, true, QN_Standard_Draw_DCI_Gouraud_Polytriangle,
                       colors))
        return;
    // Here the pairs are A with B and B with C, so A and C may lie further apart than either pair.
    draw_gouraud_strip<Gouraud_Shade, Depth_Less_Equal_Write, Masked_Target<true>, Store_Interpolated, Near_RGB,
                       Near_Pairs::Consecutive>(owner, rendition, count, points, colors,
                                                draw_dci_colorized_polytriangle_masked_rgb32_z);
}
