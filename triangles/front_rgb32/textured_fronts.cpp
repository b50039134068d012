/*
 * Draws textured 2D and 2DI strips with depth into the 32-bit color buffer, opaque or blended. The
 * general entries drop a call without buffers, turn aside strips wanted as edges, send transparent
 * strips to the blended entry, and hand the rest to textured_front_chain along with a standard
 * routine, a modulated strip and a replace strip. A 2D strip function rounds its points and passes
 * them to its 2DI counterpart. The 2DI function names a pixel kind and the matching DCI worker,
 * and the split gives inside parts to the worker and crossing triangles to the clipped drawer of
 * that kind.
 */
#include "triangles/front_rgb32/textured_fronts.h"

#include "triangles/strip_edges.h"
#include "triangles/front_common.h"
#include "triangles/front_rgb32/strip_split.h"
#include "triangles/rgb32/textured_strips.h"
#include "triangles/rgb32/textured_kinds.h"
#include "triangles/strip_split.h"
#include "triangles/textured_drawer.h"
#include "triangles/textured_split.h"

namespace {

using namespace front;
using namespace front::rgb32;
using namespace textured;
using namespace textured::rgb32;

bool buffers_ready(QK_Owner owner) {
    // Every strip here works with depth, so both buffers are required; if either is missing, the
    // callers return without drawing or reporting anything.
    const Raster_Renderer* r = renderer_of(owner);
    return has_color_buffer(r) && has_depth_buffer(r);
}

// The 32-bit kinds are stateless: one object serves every call.
template <class Kind>
void split_textured_strip(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                          const QK_RGB32* colors, const QK_Parameter* parameters, int parameter_width,
                          Inside_Worker inside) {
    // Captures nothing, so all that a record holds comes from the arguments, and Kind{} is simply
    // built anew for each record. A kind with data members would need its values brought in here.
    const auto fill = [](textured::Textured_Drawer_Record<Rgb32_Format, Kind>* record,
                         const Texture_Handle* texture, const QK_DCI_Point* p, const QK_RGB32* c,
                         const QK_Parameter* q, int width) {
        textured::textured_record_init(record, texture, p, c, q, width, Kind{});
    };
    // The qualified name is needed: an unqualified one would find this function's own template
    // first. Kind appears both in the drawer and in the record that fill prepares, and the two
    // must agree. Drawer_After_Crossing is the rule that the untextured 32-bit strips are split by
    // as well.
    textured::split_textured_strip<Rgb32_Format, strip_split::Drawer_After_Crossing>(
        owner, rendition, count, points, colors, parameters, parameter_width, inside,
        textured::draw_clipped_textured_triangle<Rgb32_Format, Kind>, fill);
}

}  // namespace

// --- dispatchers ----------------------------------------------------------------------------

void draw_2d_textured_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                           const QK_Point* points, const QK_RGB32* colors,
                                           const QK_Parameter* parameters, int parameter_width, const float* floats,
                                           const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    // Edges come before transparency, and only the points are passed on, so texture, colors and
    // parameters play no part in an edge drawing.
    if (strip_edges_requested(rendition)) return draw_2d_polytriangle_edges_rgb32_z(owner, rendition, count, points);
    // The blended entry receives the same arguments, with the points unrounded, and repeats the
    // two tests above because it can also be called on its own.
    if (transparency_requested(rendition))
        return draw_2d_textured_polytriangle_rgb32_z_blend(owner, rendition, count, points, colors, parameters,
                                                           parameter_width, floats, normals);
    // The chain receives floats and normals, but the modulated and replace strips have no
    // parameters for them, so whatever depends on them has to be settled before either strip is
    // called. Those two strips have the same signature; exchanging them would compile and swap the
    // two ways of texturing.
    textured_front_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                         QN_Standard_Draw_2D_Textured_Polytriangle, draw_2d_textured_modulated_polytriangle_rgb32_z,
                         draw_2d_textured_replace_polytriangle_rgb32_z);
}

void draw_2di_textured_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                            const QK_DCI_Point* points, const QK_RGB32* colors,
                                            const QK_Parameter* parameters, int parameter_width, const float* floats,
                                            const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    if (strip_edges_requested(rendition)) return draw_2di_polytriangle_edges_rgb32_z(owner, rendition, count, points);
    if (transparency_requested(rendition))
        return draw_2di_textured_polytriangle_rgb32_z_blend(owner, rendition, count, points, colors, parameters,
                                                            parameter_width, floats, normals);
    // All three routines take integer device points, so no rounding step lies between this entry
    // and the split.
    textured_front_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                         QN_Standard_Draw_2DI_Textured_Polytriangle,
                         draw_2di_textured_modulated_polytriangle_rgb32_z,
                         draw_2di_textured_replace_polytriangle_rgb32_z);
}

void draw_2d_textured_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                 const QK_Point* points, const QK_RGB32* colors,
                                                 const QK_Parameter* parameters, int parameter_width,
                                                 const float* floats, const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    if (strip_edges_requested(rendition)) return draw_2d_polytriangle_edges_rgb32_z(owner, rendition, count, points);
    // Transparency is not asked about here: this entry is already the blended end, and both strips
    // it passes on blend.
    textured_front_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                         QN_Standard_Draw_2D_Textured_Polytriangle,
                         draw_2d_textured_modulated_polytriangle_rgb32_z_blend,
                         draw_2d_textured_replace_polytriangle_rgb32_z_blend);
}

void draw_2di_textured_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors,
                                                  const QK_Parameter* parameters, int parameter_width,
                                                  const float* floats, const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    if (strip_edges_requested(rendition)) return draw_2di_polytriangle_edges_rgb32_z(owner, rendition, count, points);
    // The blended strips have to stay with this entry. The strip functions do not test
    // transparency themselves, so opaque ones named here would store a transparent strip as
    // opaque.
    textured_front_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                         QN_Standard_Draw_2DI_Textured_Polytriangle,
                         draw_2di_textured_modulated_polytriangle_rgb32_z_blend,
                         draw_2di_textured_replace_polytriangle_rgb32_z_blend);
}

// --- strips ---------------------------------------------------------------------------------

void draw_2di_textured_modulated_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                      const QK_DCI_Point* points, const QK_RGB32* colors,
                                                      const QK_Parameter* parameters, int parameter_width) {
    // Modulation needs colors to combine with the texture; without them the strip is drawn as
    // replace, which changes both the pixel kind and the DCI worker. The replace strip never calls
    // back, so the two cannot loop.
    if (!colors)
        return draw_2di_textured_replace_polytriangle_rgb32_z(owner, rendition, count, points, colors, parameters,
                                                              parameter_width);
    // Inside_Worker has one slot for each form of worker: modulated strips fill the first and
    // leave the second null, and replace strips do the opposite.
    split_textured_strip<textured::rgb32::Modulated_Opaque>(
        owner, rendition, count, points, colors, parameters, parameter_width,
        Inside_Worker{draw_dci_textured_modulated_polytriangle_rgb32_z, nullptr});
}

void draw_2di_textured_replace_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                    const QK_DCI_Point* points, const QK_RGB32*,
                                                    const QK_Parameter* parameters, int parameter_width) {
    // Colors are dropped whatever the caller gave, and nullptr goes to the split. The unnamed
    // parameter stays so that modulated and replace strips share one signature and can be passed
    // to the same helpers.
    split_textured_strip<textured::rgb32::Replace_Opaque>(
        owner, rendition, count, points, nullptr, parameters, parameter_width,
        Inside_Worker{nullptr, draw_dci_textured_replace_polytriangle_rgb32_z});
}

void draw_2di_textured_modulated_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                            const QK_DCI_Point* points, const QK_RGB32* colors,
                                                            const QK_Parameter* parameters, int parameter_width) {
    // Unlike the opaque modulated strip, this one repeats the buffer and edge tests, so they also
    // hold for a caller that does not come through a general entry.
    if (!buffers_ready(owner)) return;
    if (strip_edges_requested(rendition)) return draw_2di_polytriangle_edges_rgb32_z(owner, rendition, count, points);
    if (!colors)
        return draw_2di_textured_replace_polytriangle_rgb32_z_blend(owner, rendition, count, points, colors,
                                                                    parameters, parameter_width);
    // Runs are drawn by the DCI worker and crossing triangles by the kind, so both must blend
    // alike, or the parts of one strip would differ where they meet.
    split_textured_strip<textured::rgb32::Modulated_Blended>(
        owner, rendition, count, points, colors, parameters, parameter_width,
        Inside_Worker{draw_dci_textured_modulated_polytriangle_rgb32_z_blend, nullptr});
}

void draw_2di_textured_replace_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                          const QK_DCI_Point* points, const QK_RGB32*,
                                                          const QK_Parameter* parameters, int parameter_width) {
    // Makes no tests of its own before the split. Buffers and edges are checked by the general
    // entry, or by the modulated strip that turns here for lack of colors.
    split_textured_strip<textured::rgb32::Replace_Blended>(
        owner, rendition, count, points, nullptr, parameters, parameter_width,
        Inside_Worker{nullptr, draw_dci_textured_replace_polytriangle_rgb32_z_blend});
}

void draw_2d_textured_modulated_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                     const QK_Point* points, const QK_RGB32* colors,
                                                     const QK_Parameter* parameters, int parameter_width) {
    // Null colors are passed along as they are; the 2DI strip notices them and turns to replace,
    // so that choice is made in one place for both point types.
    round_and_split(owner, rendition, count, points, colors, parameters, parameter_width,
                    draw_2di_textured_modulated_polytriangle_rgb32_z);
}

void draw_2d_textured_replace_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                   const QK_Point* points, const QK_RGB32* colors,
                                                   const QK_Parameter* parameters, int parameter_width) {
    // The colors go along only to fit the common call; the 2DI replace strip ignores them.
    round_and_split(owner, rendition, count, points, colors, parameters, parameter_width,
                    draw_2di_textured_replace_polytriangle_rgb32_z);
}

void draw_2d_textured_modulated_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                           const QK_Point* points, const QK_RGB32* colors,
                                                           const QK_Parameter* parameters, int parameter_width) {
    // The 2DI strip tests for edges again after the rounding, so a direct call to this function
    // draws them from the rounded points, while the general 2D entry draws them from the original
    // ones.
    round_and_split(owner, rendition, count, points, colors, parameters, parameter_width,
                    draw_2di_textured_modulated_polytriangle_rgb32_z_blend);
}

void draw_2d_textured_replace_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                         const QK_Point* points, const QK_RGB32* colors,
                                                         const QK_Parameter* parameters, int parameter_width) {
    round_and_split(owner, rendition, count, points, colors, parameters, parameter_width,
                    draw_2di_textured_replace_polytriangle_rgb32_z_blend);
}
