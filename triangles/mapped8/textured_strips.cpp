// Textured strips of the 8-bit buffer with depth: the dispatch that decides
// between the host and the workers, the workers and the DC wrappers.
#include "triangles/mapped8/textured_strips.h"

#include "triangles/mapped8/strip_entry.h"
#include "triangles/mapped8/textured_walk.h"
#include "triangles/textured_walk.h"

namespace {

using namespace textured;
using namespace textured::mapped8;
using strip_walk::points_in_buffer;

// Both the color buffer and the depth buffer must be there. The four entries ask this first and
// return without drawing when either is absent, and the host is not called either. The workers do
// not ask, so a direct caller has to know the answer already.
bool buffers_ready(QK_Owner owner) { return Mapped8_Format::buffers_ready(renderer_of(owner)); }

// The tests of every textured entry, in their order; the texture is held
// until the chosen call has returned. A strip to be lit from its normals
// goes to the lit worker, except under lighting mode 3 and with alpha
// blending on (the alpha-test entries have no lit worker): those are the
// host's. Lit(...), Modulated(...) and Replace(...) receive the strip as it
// came.
template <bool Alpha_Test, class Point, class Standard, class Lit, class Modulated, class Replace>
void textured_chain(QK_Owner owner, QK_Rendition_Arg rendition, int count, const Point* points,
                    const QK_RGB32* colors, const QK_Parameter* parameters, int parameter_width, const float* floats,
                    const QK_Vector* normals, Standard standard, Lit lit, Modulated modulated, Replace replace) {
    // The host gets the arguments exactly as the entry did, floats and normals included, which the
    // modulated and replace workers do not take. Nothing is drawn or rounded before a test fails,
    // so the host can draw the strip from its start.
    auto host = [&] { standard(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals); };
    if (face_pattern_unsupported(rendition)) return host();
    if (depth_switched_off(rendition)) return host();
    const Texture_In_Use texture(rendition);
    if (!texture_drawable(texture)) return host();
    const Texture_Record& record = *texture.handle.record;
    if (!textured::texture_accepted(rendition, record)) return host();
    const bool lighting = textured::lighting_requested(rendition, normals);
    // Past this line, lighting being true means that Alpha_Test is false and the mode is not 3,
    // which the lit call below relies on.
    if (lighting && (Alpha_Test || (*rendition)->mode->lighting_mode == 3)) return host();
    // Too few points, or none, end the call in silence, but not before the tests above: two points
    // with a texture that is not accepted still reach the host, while two unlit points with an
    // accepted one draw nothing. This must stay above points_in_buffer, which is handed the point
    // array.
    if (count < 3 || !arrays_given(points)) return;
    if (!parameters_usable(parameters, parameter_width)) return host();
    // The strip goes as a whole to one side, so a single point outside the buffer sends all its
    // triangles to the host. The DCI workers make no such test. The points of a DC strip are
    // tested here as they came, before rounding.
    if (!points_in_buffer(renderer_of(owner), count, points)) return host();
    // The alpha-test entries pass nullptr for lit. A plain if would still have to compile a call
    // through it and would fail; if constexpr drops the call from that instantiation.
    if constexpr (!Alpha_Test) {
        if (lighting) return lit(owner, rendition, count, points, colors, parameters, parameter_width, normals);
    }
    // Modulating takes both a nonzero modulate in the record and a color array. Colors given with
    // modulate 0 are ignored, and modulate 1 without colors also ends in replace. Lit strips have
    // left by now, whatever the record says.
    if (record.modulate != 0 && colors != nullptr)
        return modulated(owner, rendition, count, points, colors, parameters, parameter_width);
    replace(owner, rendition, count, points, parameters, parameter_width);
}

// The DC wrappers round x, y and z and hand the strip to the DCI worker.
template <class Worker, class... Rest>
void round_and_draw(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points, Worker worker,
                    Rest... rest) {
    // The DC workers can be called without the chain, so the count is tested here too, before it
    // sizes the buffer.
    if (count < 3) return;
    Point_Buffer buffer(count);
    round_points_to_dci(points, count, buffer.data());
    // The rounded points live in the local buffer and go when this function returns, so the worker
    // must be done with them by then. rest holds what follows the points in the worker's own
    // order: colors, parameters and width for modulated, parameters and width for replace.
    worker(owner, rendition, count, buffer.data(), rest...);
}

const QK_Color_Cube* cube_of(QK_Owner owner) { return &renderer_of(owner)->color_cube; }

// The vertex colors travel in the strip and the kind adds the cube. Its init_edge multiplies the
// channel bytes of each vertex by the cube's scales, so the strip must carry colors here; both
// callers test for null first.
template <bool Alpha_Test>
void draw_modulated(QK_Owner owner, QK_Rendition_Arg rendition, const Textured_Strip& strip) {
    draw_textured_strip_with<Mapped8_Format>(owner, rendition, strip,
                                             textured::mapped8::Modulated<Alpha_Test>{cube_of(owner)});
}

// Needs no vertex colors. The constructor of the kind works out the constant levels instead: with
// a cube scale of 5, a channel gets 5 * 0xFF00 + 0x80 = 326528, the same as a modulated white
// vertex, whose 255 * 5 = 1275 is seeded as (1275 << 8) | 0x80.
template <bool Alpha_Test>
void draw_replace(QK_Owner owner, QK_Rendition_Arg rendition, const Textured_Strip& strip) {
    draw_textured_strip_with<Mapped8_Format>(owner, rendition, strip,
                                             textured::mapped8::Replace<Alpha_Test>(cube_of(owner)));
}

}  // namespace

// --- entries -----------------------------------------------------------------------------

void draw_dci_textured_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                              const QK_DCI_Point* points, const QK_RGB32* colors,
                                              const QK_Parameter* parameters, int parameter_width,
                                              const float* floats, const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    textured_chain<false>(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                          QN_Standard_Draw_DCI_Textured_Polytriangle, draw_dci_textured_lit_polytriangle_mapped8_z,
                          draw_dci_textured_modulated_polytriangle_mapped8_z,
                          draw_dci_textured_replace_polytriangle_mapped8_z);
}

void draw_dc_textured_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                             const QK_Point* points, const QK_RGB32* colors,
                                             const QK_Parameter* parameters, int parameter_width,
                                             const float* floats, const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    // The workers named here are the DC ones, and the modulated and replace ones round the points
    // themselves once chosen. A strip that falls to the host therefore keeps its unrounded points.
    textured_chain<false>(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                          QN_Standard_Draw_DC_Textured_Polytriangle, draw_dc_textured_lit_polytriangle_mapped8_z,
                          draw_dc_textured_modulated_polytriangle_mapped8_z,
                          draw_dc_textured_replace_polytriangle_mapped8_z);
}

void draw_dci_textured_polytriangle_mapped8_z_alphatest(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                        const QK_DCI_Point* points, const QK_RGB32* colors,
                                                        const QK_Parameter* parameters, int parameter_width,
                                                        const float* floats, const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    // With Alpha_Test true the chain sends a strip that asks for lighting to the host, so the
    // nullptr in the place of the lit worker is never called.
    textured_chain<true>(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                         QN_Standard_Draw_DCI_Textured_Polytriangle, nullptr,
                         draw_dci_textured_modulated_polytriangle_mapped8_z_alphatest,
                         draw_dci_textured_replace_polytriangle_mapped8_z_alphatest);
}

void draw_dc_textured_polytriangle_mapped8_z_alphatest(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                       const QK_Point* points, const QK_RGB32* colors,
                                                       const QK_Parameter* parameters, int parameter_width,
                                                       const float* floats, const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    // The template argument and the worker names have to agree. The flag steers just the lighting
    // decision of the chain; the skipping of texels with alpha 0 comes from the _alphatest
    // workers.
    textured_chain<true>(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                         QN_Standard_Draw_DC_Textured_Polytriangle, nullptr,
                         draw_dc_textured_modulated_polytriangle_mapped8_z_alphatest,
                         draw_dc_textured_replace_polytriangle_mapped8_z_alphatest);
}

// --- workers ------------------------------------------------------------------------------
// A modulated worker reached without colors has nothing to modulate by and
// draws the texels as they are.

void draw_dci_textured_modulated_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                        const QK_DCI_Point* points, const QK_RGB32* colors,
                                                        const QK_Parameter* parameters, int parameter_width) {
    // The chain already sends null colors to replace, so this matters for direct callers. Without
    // it the modulated edges would have no vertex colors to start from.
    if (!colors)
        return draw_replace<false>(owner, rendition, Textured_Strip{count, points, nullptr, parameters, parameter_width});
    draw_modulated<false>(owner, rendition, Textured_Strip{count, points, colors, parameters, parameter_width});
}

void draw_dci_textured_modulated_polytriangle_mapped8_z_alphatest(QK_Owner owner, QK_Rendition_Arg rendition,
                                                                  int count, const QK_DCI_Point* points,
                                                                  const QK_RGB32* colors,
                                                                  const QK_Parameter* parameters,
                                                                  int parameter_width) {
    if (!colors)
        return draw_replace<true>(owner, rendition, Textured_Strip{count, points, nullptr, parameters, parameter_width});
    draw_modulated<true>(owner, rendition, Textured_Strip{count, points, colors, parameters, parameter_width});
}

void draw_dci_textured_replace_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                      const QK_DCI_Point* points, const QK_Parameter* parameters,
                                                      int parameter_width) {
    draw_replace<false>(owner, rendition, Textured_Strip{count, points, nullptr, parameters, parameter_width});
}

void draw_dci_textured_replace_polytriangle_mapped8_z_alphatest(QK_Owner owner, QK_Rendition_Arg rendition,
                                                                int count, const QK_DCI_Point* points,
                                                                const QK_Parameter* parameters,
                                                                int parameter_width) {
    // The test reads the texel's own alpha: at 0 both color and depth stay as they were, while a
    // texel of alpha 1 is drawn in full just like one of 255.
    draw_replace<true>(owner, rendition, Textured_Strip{count, points, nullptr, parameters, parameter_width});
}

void draw_dc_textured_modulated_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                       const QK_Point* points, const QK_RGB32* colors,
                                                       const QK_Parameter* parameters, int parameter_width) {
    // colors may be null here. The wrapper passes the pointer on untested, and the DCI worker then
    // draws the strip as replace.
    round_and_draw(owner, rendition, count, points, draw_dci_textured_modulated_polytriangle_mapped8_z, colors,
                   parameters, parameter_width);
}

void draw_dc_textured_modulated_polytriangle_mapped8_z_alphatest(QK_Owner owner, QK_Rendition_Arg rendition,
                                                                 int count, const QK_Point* points,
                                                                 const QK_RGB32* colors,
                                                                 const QK_Parameter* parameters,
                                                                 int parameter_width) {
    round_and_draw(owner, rendition, count, points, draw_dci_textured_modulated_polytriangle_mapped8_z_alphatest,
                   colors, parameters, parameter_width);
}

void draw_dc_textured_replace_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                     const QK_Point* points, const QK_Parameter* parameters,
                                                     int parameter_width) {
    round_and_draw(owner, rendition, count, points, draw_dci_textured_replace_polytriangle_mapped8_z, parameters,
                   parameter_width);
}

void draw_dc_textured_replace_polytriangle_mapped8_z_alphatest(QK_Owner owner, QK_Rendition_Arg rendition,
                                                               int count, const QK_Point* points,
                                                               const QK_Parameter* parameters,
                                                               int parameter_width) {
    round_and_draw(owner, rendition, count, points, draw_dci_textured_replace_polytriangle_mapped8_z_alphatest,
                   parameters, parameter_width);
}
