// Alpha-blended and merged flat, colorized and gouraud strips of the 32-bit
// buffer. The colorized worker without depth is also where every flat or
// colorized strip without depth is merged under merge control.
//
// The families treat alpha 0 differently, each on purpose: the unmasked
// colorized workers blend at every alpha (alpha 0 keeps the color bytes and
// makes the pixel opaque), the masked one and the gouraud workers leave a
// pixel of alpha 0 alone.
#include "triangles/rgb32/strips.h"

#include "triangles/rgb32/strip_entry.h"

using namespace strip_walk;
using namespace strip_walk::rgb32;

namespace {

// The unmasked colorized workers: merged (opaque), stored whole at alpha 255,
// otherwise blended and made opaque.
struct Blend_Choice {
    bool merge;
    // Read only when merge is true. It is the renderer's merge background, a separate value from
    // the pattern background of the frame; Merge_Color is given both.
    uint32_t merge_background;

    template <class Cfg>
    void draw(const Strip_Frame& f, const Strip_Vertex (&v)[3], QK_RGB32 color) const {
        const QK_RGB32 background = f.pattern.background;
        if (merge) {
            // The OR sets the alpha byte to 255 whatever it was: a word of 0x40102030 becomes
            // 0xFF102030.
            const uint32_t opaque = rgb32_word(color) | 0xFF000000u;
            draw_triangle<Cfg>(f, v, Merge_Color{opaque, rgb32_word(background), merge_background});
        } else if (color.a == 255) {
            draw_triangle<Cfg>(f, v, Store_Color{color, background});
        } else {
            draw_triangle<Cfg>(f, v, Blend_Color_Every_Alpha(color, background));
        }
    }
};

// The masked colorized worker: merged with the color as it is, or blended
// through the mask, keeping the pixel's alpha byte on a partial blend.
struct Masked_Blend_Choice {
    bool merge;
    uint32_t merge_background;

    template <class Cfg>
    void draw(const Strip_Frame& f, const Strip_Vertex (&v)[3], QK_RGB32 color) const {
        const QK_RGB32 background = f.pattern.background;
        // The alpha is not forced to 255 here: 0x40102030 goes in as it is. Since merging is
        // tested first, a merged color of alpha 0 is still handed to the triangle walk, while the
        // solid branches below drop it.
        if (merge) {
            draw_triangle<Cfg>(f, v, Merge_Color{rgb32_word(color), rgb32_word(background), merge_background});
        } else if constexpr (Cfg::pattern::patterned) {
            // The background blends by its own alpha, so the rule stays general.
            draw_triangle<Cfg>(f, v, Blend_Color_Keep_Alpha{color, background});
        } else if (color.a == 255) {
            draw_triangle<Cfg>(f, v, Store_Color{color, background});
        } else if (color.a != 0) {
            // Alpha 255 was taken above, so 1 to 254 arrive here. Alpha 0 matches no branch, and a
            // solid triangle of that alpha leaves its pixels untouched.
            draw_triangle<Cfg>(f, v, Blend_Color_Keep_Alpha{color, background});
        }
    }
};

}  // namespace

// --- colorized, without depth ------------------------------------------------------------

void draw_dc_colorized_polytriangle_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                const QK_Point* points, const QK_RGB32* colors, bool single) {
    if (!has_color_buffer(renderer_of(owner))) return;
    // Tested before the points are converted, so that the host's DC function gets them as they
    // came. The DCI worker tests the pattern again, as it can also be called directly.
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DC_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    convert_and_draw<false>(owner, rendition, count, points, draw_dci_colorized_polytriangle_rgb32_blend,
                            QN_Standard_Draw_DC_Colorized_Polytriangle, colors, single);
}

void draw_dci_colorized_polytriangle_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                 const QK_DCI_Point* points, const QK_RGB32* colors,
                                                 bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    // The masked worker runs its own ready_to_draw, so the switch is made ahead of the one below.
    // It has no pattern test and relies on the one just above.
    if (mask_applies(renderer, rendition))
        return draw_dci_colorized_polytriangle_masked_rgb32_blend(owner, rendition, count, points, colors, single);
    // The two flags tell depth and mask: both are false here, the second is true in the masked
    // workers, the first in the depth workers.
    if (!ready_to_draw(owner, rendition, count, points, false, false, QN_Standard_Draw_DCI_Colorized_Polytriangle,
                       colors, single))
        return;
    // A strip in one transparent color draws nothing, merged or not.
    if (single && colors[0].a == 0) return;
    // Built once, so the whole strip follows one merge setting. Its triangles may still take
    // different branches: unmerged, one of alpha 255 is stored and one of alpha 100 is blended.
    // With single false, a triangle of alpha 0 also gets this far.
    const Blend_Choice choice{merge_control_in_force(renderer, rendition),
                              rgb32_word(renderer->merge_background_color)};
    draw_colorized_strip<No_Depth, Unmasked_Target<false>>(owner, rendition, count, points, colors, single, choice);
}

// Expects a caller that has found the mask to apply, as it does not ask mask_applies itself.
// Unlike the unmasked worker it has no early return for a single color of alpha 0:
// Masked_Blend_Choice drops such a color when the triangle is solid and unmerged, and still draws
// it when merged.
void draw_dci_colorized_polytriangle_masked_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                        const QK_DCI_Point* points, const QK_RGB32* colors,
                                                        bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (!ready_to_draw(owner, rendition, count, points, false, true, QN_Standard_Draw_DCI_Colorized_Polytriangle,
                       colors, single))
        return;
    const Masked_Blend_Choice choice{merge_control_in_force(renderer, rendition),
                                     rgb32_word(renderer->merge_background_color)};
    draw_colorized_strip<No_Depth, Masked_Target<false>>(owner, rendition, count, points, colors, single, choice);
}

// --- flat, without depth: the drawing color, alpha unchanged -------------------------------

void draw_dc_polytriangle_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                      const QK_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    // Tested while the strip is still flat, so the host gets it through its flat function. Once
    // the call below is made, a strip that has to go to the host goes through the colorized
    // function with the array of one color.
    if (strip_reaches_outside(renderer, count, points))
        return QN_Standard_Draw_DC_Polytriangle(owner, rendition, count, points);
    // The array lives in this function until the worker has returned. It holds a single color, so
    // single must be passed as true; otherwise a strip of several triangles would need more colors
    // than there are.
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    draw_dc_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, color, true);
}

void draw_dci_polytriangle_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                       const QK_DCI_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (strip_reaches_outside(renderer, count, points))
        return QN_Standard_Draw_DCI_Polytriangle(owner, rendition, count, points);
    // A drawing color of alpha 0 lands in this array unchanged, and the unmasked worker then
    // returns before it draws, even under merge control.
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    draw_dci_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, color, true);
}

// --- colorized, with depth -----------------------------------------------------------------

void draw_dc_colorized_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                  const QK_Point* points, const QK_RGB32* colors, bool single) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DC_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    // The function without depth does more than leave out the depth test: it also obeys merge
    // control and the mask, which the depth worker does not consult. Switching before the
    // conversion leaves the converting to that function.
    if (depth_switched_off(rendition))
        return draw_dc_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, colors, single);
    // The two depth wrappers pass Fewest_Points::Edge and the two without depth do not. It goes
    // with the edge drawing, which just the DCI depth workers test for.
    convert_and_draw<true, Fewest_Points::Edge>(owner, rendition, count, points,
                                                draw_dci_colorized_polytriangle_rgb32_z_blend,
                                                QN_Standard_Draw_DC_Colorized_Polytriangle, colors, single);
}

// Never merged; the fixed less-or-equal test with the renderer's write flag;
// the blend applies at every alpha, alpha 0 included.
void draw_dci_colorized_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                   const QK_DCI_Point* points, const QK_RGB32* colors,
                                                   bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    // The edge request comes ahead of the pattern and depth tests, so a strip that asks for its
    // edges is drawn as edges even with depth switched off.
    if (strip_edges_requested(rendition)) return draw_strip_edges(owner, rendition, count, points, colors, single);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    if (depth_switched_off(rendition))
        return draw_dci_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, colors, single);
    if (!ready_to_draw(owner, rendition, count, points, true, false, QN_Standard_Draw_DCI_Colorized_Polytriangle,
                       colors, single))
        return;
    // The write flag is turned into a type here, once for the strip, and reaches the drawing code
    // as a template argument. Blend_Choice gets merge as false, so its 0 is a filler that is not
    // read.
    with_depth_write_flag(renderer, [&]<class Depth>() {
        draw_colorized_strip<Depth, Unmasked_Target<true>>(owner, rendition, count, points, colors, single,
                                                           Blend_Choice{false, 0});
    });
}

// --- flat, with depth ------------------------------------------------------------------------

void draw_dc_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                        const QK_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (strip_reaches_outside(renderer, count, points))
        return QN_Standard_Draw_DC_Polytriangle(owner, rendition, count, points);
    // A drawing color of alpha 0 is not stopped on this route. With depth on, the blend goes ahead
    // and makes the passing pixels opaque, where the unmasked route without depth returns early.
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    draw_dc_colorized_polytriangle_rgb32_z_blend(owner, rendition, count, points, color, true);
}

void draw_dci_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                         const QK_DCI_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (strip_reaches_outside(renderer, count, points))
        return QN_Standard_Draw_DCI_Polytriangle(owner, rendition, count, points);
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    draw_dci_colorized_polytriangle_rgb32_z_blend(owner, rendition, count, points, color, true);
}

// --- gouraud ---------------------------------------------------------------------------------
// Alpha is a fourth interpolated channel. Near-flat means all four bytes
// within 3; such triangles go to the blended colorized workers, which merge
// where they do.

void draw_dc_gouraud_polytriangle_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                              const QK_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DC_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    convert_and_draw<false>(owner, rendition, count, points, draw_dci_gouraud_polytriangle_rgb32_blend,
                            QN_Standard_Draw_DC_Gouraud_Polytriangle, colors);
}

void draw_dci_gouraud_polytriangle_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                               const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    // The mask changes the blend as well as the target: Blend_Interpolated gives way to
    // Blend_Interpolated_Keep_Alpha in the masked worker.
    if (mask_applies(renderer, rendition))
        return draw_dci_gouraud_polytriangle_masked_rgb32_blend(owner, rendition, count, points, colors);
    if (!ready_to_draw(owner, rendition, count, points, false, false, QN_Standard_Draw_DCI_Gouraud_Polytriangle,
                       colors))
        return;
    // First_With_Others holds the first color against the other two. Reds of 100, 97 and 103 count
    // as near, each being within 3 of the first, though the last two lie 6 apart; Consecutive,
    // used with depth, compares those two as well and refuses them. The last argument is the
    // worker that draws near-flat triangles, and it runs its own tests again.
    draw_gouraud_strip<Gouraud_Alpha_Shade, No_Depth, Unmasked_Target<false>, Blend_Interpolated, Near_RGBA,
                       Near_Pairs::First_With_Others>(owner, rendition, count, points, colors,
                                                      draw_dci_colorized_polytriangle_rgb32_blend);
}

// Its near-flat triangles go to the unmasked colorized worker, which finds the
// mask again by itself.
void draw_dci_gouraud_polytriangle_masked_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                      const QK_DCI_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (!ready_to_draw(owner, rendition, count, points, false, true, QN_Standard_Draw_DCI_Gouraud_Polytriangle,
                       colors))
        return;
    // A near-flat triangle reaches Masked_Blend_Choice by way of the unmasked worker. Unless it is
    // merged, it keeps the alpha byte on a partial blend, as the interpolated triangles beside it
    // do.
    draw_gouraud_strip<Gouraud_Alpha_Shade, No_Depth, Masked_Target<false>, Blend_Interpolated_Keep_Alpha,
                       Near_RGBA, Near_Pairs::First_With_Others>(owner, rendition, count, points, colors,
                                                                 draw_dci_colorized_polytriangle_rgb32_blend);
}

void draw_dc_gouraud_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                const QK_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DC_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    // From here on the strip follows the rules without depth: the mask applies, and its near-flat
    // triangles can be merged, which the depth route does not do.
    if (depth_switched_off(rendition))
        return draw_dc_gouraud_polytriangle_rgb32_blend(owner, rendition, count, points, colors);
    convert_and_draw<true, Fewest_Points::Edge>(owner, rendition, count, points,
                                                draw_dci_gouraud_polytriangle_rgb32_z_blend,
                                                QN_Standard_Draw_DC_Gouraud_Polytriangle, colors);
}

// A passing pixel always takes its depth, even at alpha 0; the renderer's
// depth options are not read.
void draw_dci_gouraud_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                 const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    // draw_strip_edges receives the strip before ready_to_draw has looked at it, so it cannot
    // count on those tests having passed.
    if (strip_edges_requested(rendition)) return draw_strip_edges(owner, rendition, count, points, colors);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_DCI_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (depth_switched_off(rendition))
        return draw_dci_gouraud_polytriangle_rgb32_blend(owner, rendition, count, points, colors);
    if (!ready_to_draw(owner, rendition, count, points, true, false, QN_Standard_Draw_DCI_Gouraud_Polytriangle,
                       colors))
        return;
    // Depth_Less_Equal_Write is fixed for the interpolated triangles. Near-flat ones go to the
    // colorized depth worker, which picks its depth type by the renderer's write flag, so a change
    // to that flag's handling reaches part of a gouraud strip too.
    draw_gouraud_strip<Gouraud_Alpha_Shade, Depth_Less_Equal_Write, Unmasked_Target<true>, Blend_Interpolated, Near_RGBA,
                       Near_Pairs::Consecutive>(owner, rendition, count, points, colors,
                                                draw_dci_colorized_polytriangle_rgb32_z_blend);
}
