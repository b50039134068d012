/*
 * Draws textured strips with depth into the 32-bit buffer, or passes them to someone else. An
 * entry first requires both buffers, then gives way to strip edges, then, if opaque, to
 * transparency, and finally runs textured_chain. The chain calls the standard drawer with the
 * original arguments, draws nothing, or picks a modulated or replace worker. DC workers round the
 * points into a temporary strip and call the DCI worker of the same kind, which starts the
 * textured walk with one pixel kind.
 */
#include "triangles/rgb32/textured_strips.h"

#include "triangles/strip_edges.h"
#include "triangles/rgb32/strip_entry.h"
#include "triangles/rgb32/textured_kinds.h"

namespace {

using namespace strip_walk::rgb32;
using namespace textured;
using namespace textured::rgb32;

// The tests after the transparency redirect, shared by the four entries;
// the texture is held until the chosen call has returned. Modulated(...)
// and Replace(...) receive the strip as it came.
template <class Point, class Standard, class Modulated, class Replace>
void textured_chain(QK_Owner owner, QK_Rendition_Arg rendition, int count, const Point* points,
                    const QK_RGB32* colors, const QK_Parameter* parameters, int parameter_width, const float* floats,
                    const QK_Vector* normals, Standard standard, Modulated modulated, Replace replace) {
    // Passes on the caller's arguments unchanged, including floats and normals, which the workers
    // do not take. Each use below returns at once, so a strip is never drawn by both the standard
    // function and a worker.
    auto host = [&] { standard(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals); };
    if (face_pattern_unsupported(rendition)) return host();
    // There is no textured path without depth.
    if (depth_switched_off(rendition)) return host();
    // Taken after the pattern and depth tests, so those two refusals never touch the texture. As a
    // local it outlives the calls in the return statements below, which keeps record usable while
    // a worker draws.
    const Texture_In_Use texture(rendition);
    // Must stay ahead of the next line, which dereferences the record.
    if (!texture_drawable(texture)) return host();
    const Texture_Record& record = *texture.handle.record;
    if (!textured::texture_accepted(rendition, record)) return host();
    // The workers have no parameter for normals, so a lit strip can only be drawn by the standard
    // function.
    if (textured::lighting_requested(rendition, normals)) return host();
    // These strips are dropped, not handed to the standard function. The earlier tests still win:
    // a two-point strip with an unsupported face pattern does reach it. The test also has to
    // precede points_in_buffer, which is given the points.
    if (count < 3 || !arrays_given(points)) return;
    if (!parameters_usable(parameters, parameter_width)) return host();
    // Looks at the points as the entry got them, so a DC strip is tested before its coordinates
    // are rounded.
    if (!strip_walk::points_in_buffer(renderer_of(owner), count, points)) return host();
    // Both conditions are needed. A record with modulate 0 ignores any colors given, and a
    // modulating record without colors falls through to replace.
    if (record.modulate != 0 && colors != nullptr)
        return modulated(owner, rendition, count, points, colors, parameters, parameter_width);
    replace(owner, rendition, count, points, parameters, parameter_width);
}

// Depth is required as well as color because the pixel kinds write both. The entries call this
// before any other test.
bool buffers_ready(QK_Owner owner) {
    const Raster_Renderer* r = renderer_of(owner);
    return has_color_buffer(r) && has_depth_buffer(r);
}

// The DC workers round x, y and z and hand the strip to the DCI worker.
template <class Worker, class... Rest>
void round_and_draw(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points, Worker worker,
                    Rest... rest) {
    // Tested before the buffer is made, so a zero or negative count never becomes a size.
    if (count < 3) return;
    // Owns the rounded points for the length of this call only, so a worker must not keep the
    // pointer.
    Point_Buffer buffer(count);
    // Count and order are kept, so colors and parameters still match the points by index.
    round_points_to_dci(points, count, buffer.data());
    // rest must follow the worker's own order after points: colors, parameters, width for
    // modulated; parameters, width for replace.
    worker(owner, rendition, count, buffer.data(), rest...);
}

}  // namespace

// --- entries -----------------------------------------------------------------------------

void draw_dci_textured_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                            const QK_DCI_Point* points, const QK_RGB32* colors,
                                            const QK_Parameter* parameters, int parameter_width, const float* floats,
                                            const QK_Vector* normals) {
    // Without both buffers the strip is dropped: neither the edges nor the standard function are
    // drawn.
    if (!buffers_ready(owner)) return;
    // Tested before transparency, so a transparent strip drawn as edges takes this path too. Only
    // the points go along, without colors or texture parameters.
    if (strip_edges_requested(rendition))
        return draw_2di_polytriangle_edges_rgb32_z(owner, rendition, count, points);
    // The blend entry repeats the two tests above but does not ask about transparency, so the
    // redirect cannot loop.
    if (transparency_requested(rendition))
        return draw_dci_textured_polytriangle_rgb32_z_blend(owner, rendition, count, points, colors, parameters,
                                                            parameter_width, floats, normals);
    textured_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                   QN_Standard_Draw_DCI_Textured_Polytriangle, draw_dci_textured_modulated_polytriangle_rgb32_z,
                   draw_dci_textured_replace_polytriangle_rgb32_z);
}

// Follows the order of the DCI entry, but the points stay unrounded through the edge, standard and
// blend calls; only the DC workers round them.
void draw_dc_textured_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                           const QK_Point* points, const QK_RGB32* colors,
                                           const QK_Parameter* parameters, int parameter_width, const float* floats,
                                           const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    if (strip_edges_requested(rendition))
        return draw_2d_polytriangle_edges_rgb32_z(owner, rendition, count, points);
    if (transparency_requested(rendition))
        return draw_dc_textured_polytriangle_rgb32_z_blend(owner, rendition, count, points, colors, parameters,
                                                           parameter_width, floats, normals);
    textured_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                   QN_Standard_Draw_DC_Textured_Polytriangle, draw_dc_textured_modulated_polytriangle_rgb32_z,
                   draw_dc_textured_replace_polytriangle_rgb32_z);
}

// Never asks whether transparency is requested: a direct call blends whenever the chain reaches a
// worker.
void draw_dci_textured_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors,
                                                  const QK_Parameter* parameters, int parameter_width,
                                                  const float* floats, const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    if (strip_edges_requested(rendition))
        return draw_2di_polytriangle_edges_rgb32_z(owner, rendition, count, points);
    // The fallback is the same standard function as in the opaque entry; only the two workers
    // differ.
    textured_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                   QN_Standard_Draw_DCI_Textured_Polytriangle,
                   draw_dci_textured_modulated_polytriangle_rgb32_z_blend,
                   draw_dci_textured_replace_polytriangle_rgb32_z_blend);
}

void draw_dc_textured_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                 const QK_Point* points, const QK_RGB32* colors,
                                                 const QK_Parameter* parameters, int parameter_width,
                                                 const float* floats, const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    if (strip_edges_requested(rendition))
        return draw_2d_polytriangle_edges_rgb32_z(owner, rendition, count, points);
    textured_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                   QN_Standard_Draw_DC_Textured_Polytriangle, draw_dc_textured_modulated_polytriangle_rgb32_z_blend,
                   draw_dc_textured_replace_polytriangle_rgb32_z_blend);
}

// --- workers ------------------------------------------------------------------------------
// A modulated worker reached without colors has nothing to modulate by and
// draws the texels as they are.

void draw_dci_textured_modulated_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                      const QK_DCI_Point* points, const QK_RGB32* colors,
                                                      const QK_Parameter* parameters, int parameter_width) {
    // The chain never gets here without colors, but a direct caller can. The stored alpha byte
    // then differs: replace keeps the texel's, while modulation writes 255.
    if (!colors)
        return draw_dci_textured_replace_polytriangle_rgb32_z(owner, rendition, count, points, parameters,
                                                              parameter_width);
    // Three channels are interpolated, so neither the vertex alpha nor the texel alpha affects the
    // pixel.
    draw_textured_strip<textured::rgb32::Modulated_Opaque>(
        owner, rendition, Textured_Strip{count, points, colors, parameters, parameter_width});
}

void draw_dci_textured_modulated_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                            const QK_DCI_Point* points, const QK_RGB32* colors,
                                                            const QK_Parameter* parameters, int parameter_width) {
    // Falls back within the blended pair, so the texel's alpha still decides how much shows.
    if (!colors)
        return draw_dci_textured_replace_polytriangle_rgb32_z_blend(owner, rendition, count, points, parameters,
                                                                    parameter_width);
    // Vertex alpha scales texel alpha. With a shift of 16, 128 and 128 give (128 x 257 + 1) x 128
    // >> 16 = 64. A result of 0 leaves both color and depth untouched; any other writes depth.
    draw_textured_strip<textured::rgb32::Modulated_Blended>(
        owner, rendition, Textured_Strip{count, points, colors, parameters, parameter_width});
}

void draw_dci_textured_replace_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                    const QK_DCI_Point* points, const QK_Parameter* parameters,
                                                    int parameter_width) {
    // Null colors are fine here: Replace_Opaque has no channels and an empty seed, so a pixel is
    // the texel word alone.
    draw_textured_strip<textured::rgb32::Replace_Opaque>(
        owner, rendition, Textured_Strip{count, points, nullptr, parameters, parameter_width});
}

void draw_dci_textured_replace_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                          const QK_DCI_Point* points,
                                                          const QK_Parameter* parameters, int parameter_width) {
    // Texels with alpha 0 leave the old depth, so later triangles can still show through those
    // holes. Partly transparent texels do write depth, which makes the drawing order matter.
    draw_textured_strip<textured::rgb32::Replace_Blended>(
        owner, rendition, Textured_Strip{count, points, nullptr, parameters, parameter_width});
}

void draw_dc_textured_modulated_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                     const QK_Point* points, const QK_RGB32* colors,
                                                     const QK_Parameter* parameters, int parameter_width) {
    // Null colors pass through unchanged; the DCI worker makes the switch to replace, so no test
    // is needed here.
    round_and_draw(owner, rendition, count, points, draw_dci_textured_modulated_polytriangle_rgb32_z, colors,
                   parameters, parameter_width);
}

void draw_dc_textured_modulated_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                           const QK_Point* points, const QK_RGB32* colors,
                                                           const QK_Parameter* parameters, int parameter_width) {
    round_and_draw(owner, rendition, count, points, draw_dci_textured_modulated_polytriangle_rgb32_z_blend, colors,
                   parameters, parameter_width);
}

void draw_dc_textured_replace_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                   const QK_Point* points, const QK_Parameter* parameters,
                                                   int parameter_width) {
    round_and_draw(owner, rendition, count, points, draw_dci_textured_replace_polytriangle_rgb32_z, parameters,
                   parameter_width);
}

void draw_dc_textured_replace_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                         const QK_Point* points, const QK_Parameter* parameters,
                                                         int parameter_width) {
    // No colors argument is passed, since the replace worker takes parameters directly after the
    // points.
    round_and_draw(owner, rendition, count, points, draw_dci_textured_replace_polytriangle_rgb32_z_blend,
                   parameters, parameter_width);
}
