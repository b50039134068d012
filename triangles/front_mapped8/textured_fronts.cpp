// Textured 2D and 2DI strips of the 8-bit buffer with depth. The dispatch,
// the split and the crossing-triangle drawer are those of the 32-bit
// textured strips (triangles/textured_split.h, triangles/textured_drawer.h);
// what is the 8-bit buffer's own is the pixel format, the kind objects
// (their cube and edges, and the dither row they fix for each scanline), the
// replace record with its white levels and the split rule, under which a
// triangle wholly beyond one side never reaches a drawer.
#include "triangles/front_mapped8/textured_fronts.h"

#include "core/raster_renderer.h"
#include "triangles/mapped8/textured_strips.h"
#include "triangles/mapped8/textured_walk.h"
#include "triangles/strip_split.h"
#include "triangles/textured_drawer.h"
#include "triangles/textured_split.h"

namespace {

using namespace textured;
using namespace textured::mapped8;

using Split_Rule = strip_split::Skip_Outside_Everywhere;

using Modulated_Kind = textured::mapped8::Modulated<false>;
using Modulated_Alphatest_Kind = textured::mapped8::Modulated<true>;
using Replace_Kind = textured::mapped8::Replace<false>;
using Replace_Alphatest_Kind = textured::mapped8::Replace<true>;

// Makes the kind part of the record's type, so a drawer or span written for one kind does not
// accept the record of another.
template <class Kind>
using Record = Textured_Drawer_Record<Mapped8_Format, Kind>;

// The four dispatchers below call this before anything else. The strips of a single kind do not
// call it themselves, so whoever reaches them by another way has to see to the buffers.
bool buffers_ready(QK_Owner owner) { return Mapped8_Format::buffers_ready(renderer_of(owner)); }

// Points into the renderer and not at a copy, so the result is good only as long as the renderer
// is. split uses it within one call.
const QK_Color_Cube* cube_of(QK_Owner owner) { return &renderer_of(owner)->color_cube; }

// --- spans and crossing-triangle drawers ------------------------------------------------------
// (record, left x, full width, start column, count): the pixels of one
// scanline, dithered with the threshold of the record's buffer row.

void span_textured_modulated_mapped8_z(Record<Modulated_Kind>& rec, int32_t left, int32_t width, int32_t start,
                                       int32_t count) {
    // The kind is deduced from the record. The wrapper gives this instance a plain function of its
    // own, which the drawer below can take as a template argument.
    textured_span(rec, left, width, start, count);
}
void span_textured_replace_mapped8_z(Record<Replace_Kind>& rec, int32_t left, int32_t width, int32_t start,
                                     int32_t count) {
    textured_span(rec, left, width, start, count);
}
void span_textured_modulated_mapped8_z_alphatest(Record<Modulated_Alphatest_Kind>& rec, int32_t left,
                                                 int32_t width, int32_t start, int32_t count) {
    // The body equals that of the span without alpha test; the difference lies wholly in the kind
    // of the record, Modulated<true> in place of Modulated<false>.
    textured_span(rec, left, width, start, count);
}
void span_textured_replace_mapped8_z_alphatest(Record<Replace_Alphatest_Kind>& rec, int32_t left, int32_t width,
                                               int32_t start, int32_t count) {
    textured_span(rec, left, width, start, count);
}

void draw_clipped_textured_modulated_triangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition,
                                                        Record<Modulated_Kind>* rec, const int32_t* origin) {
    // Format, kind and span are bound at compile time, which leaves the four-argument signature
    // that split expects as its drawer. The span has to take the record of the same kind, or the
    // instance does not compile.
    draw_clipped_textured_triangle<Mapped8_Format, Modulated_Kind, span_textured_modulated_mapped8_z>(
        owner, rendition, rec, origin);
}
void draw_clipped_textured_replace_triangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition,
                                                      Record<Replace_Kind>* rec, const int32_t* origin) {
    // The replace drawer differs from the modulated one in its kind and span alone; the triangle
    // walk is the shared template.
    draw_clipped_textured_triangle<Mapped8_Format, Replace_Kind, span_textured_replace_mapped8_z>(owner, rendition,
                                                                                                rec, origin);
}
void draw_clipped_textured_modulated_triangle_mapped8_z_alphatest(QK_Owner owner, QK_Rendition_Arg rendition,
                                                                  Record<Modulated_Alphatest_Kind>* rec,
                                                                  const int32_t* origin) {
    // Both the kind and the span are the alpha-test versions. They have to change together, as the
    // span accepts only the record of its own kind.
    draw_clipped_textured_triangle<Mapped8_Format, Modulated_Alphatest_Kind,
                                   span_textured_modulated_mapped8_z_alphatest>(owner, rendition, rec, origin);
}
void draw_clipped_textured_replace_triangle_mapped8_z_alphatest(QK_Owner owner, QK_Rendition_Arg rendition,
                                                                Record<Replace_Alphatest_Kind>* rec,
                                                                const int32_t* origin) {
    draw_clipped_textured_triangle<Mapped8_Format, Replace_Alphatest_Kind, span_textured_replace_mapped8_z_alphatest>(
        owner, rendition, rec, origin);
}

// The replace record of a crossing triangle: its sampler, the triangle's
// pointers and the kind, whose white levels and cube turn a texel into an
// index.
template <class Kind>
void textured_replace_record_init_mapped8(Record<Kind>* record, const Texture_Handle* texture,
                                          const QK_DCI_Point* points, const QK_Parameter* parameters,
                                          int parameter_width, const QK_Color_Cube* cube) {
    // The null stands where the modulated kinds pass their colors: a replaced texel is not mixed
    // with a strip color. The kind is built anew from the cube for each record that is
    // initialized.
    textured::textured_record_init(record, texture, points, nullptr, parameters, parameter_width, Kind(cube));
}

// The modulated kinds carry the cube alone; the replace kinds fill their
// record with its white levels.
template <class Kind>
void split(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
           const QK_RGB32* colors, const QK_Parameter* parameters, int parameter_width, Inside_Worker inside,
           textured::Textured_Drawer<Mapped8_Format, Kind> drawer) {
    // Looked up once for the strip and captured by value in fill, so preparing a record does not
    // go through the renderer again.
    const QK_Color_Cube* cube = cube_of(owner);
    // Handed to split_textured_strip, which supplies the sampler's texture and the triangle's own
    // pointers; fill adds the one thing the shared split does not know, the kind with its cube.
    const auto fill = [cube](Record<Kind>* record, const Texture_Handle* texture, const QK_DCI_Point* p,
                             const QK_RGB32* c, const QK_Parameter* q, int width) {
        // A kind with channels has colors to multiply by and gets c; one without drops it and
        // takes the replace initializer. The choice is made at compile time, so the branch not
        // taken is not instantiated for that kind.
        if constexpr (Kind::channels > 0)
            textured::textured_record_init(record, texture, p, c, q, width, Kind{cube});
        else
            textured_replace_record_init_mapped8(record, texture, p, q, width, cube);
    };
    // Split_Rule is named explicitly because the shared split is a template over the rule and the
    // format; kind, drawer and fill are deduced and have to agree on the same Record. inside takes
    // the runs that need no clipping, drawer the crossing triangles.
    textured::split_textured_strip<Mapped8_Format, Split_Rule>(owner, rendition, count, points, colors,
                                                                     parameters, parameter_width, inside, drawer,
                                                                     fill);
}

}  // namespace

// --- dispatchers ----------------------------------------------------------------------------

void draw_2d_textured_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                             const QK_Point* points, const QK_RGB32* colors,
                                             const QK_Parameter* parameters, int parameter_width,
                                             const float* floats, const QK_Vector* normals) {
    // Stands before the chain, so without the buffers nothing is drawn at all, not even by the
    // standard routine that the chain may choose.
    if (!buffers_ready(owner)) return;
    // The chain is given three targets: the standard routine, the modulated strip and the replace
    // strip. floats and normals are passed for the standard routine's sake; the other two have no
    // parameters for them.
    textured_front_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                         QN_Standard_Draw_2D_Textured_Polytriangle, draw_2d_textured_modulated_polytriangle_mapped8_z,
                         draw_2d_textured_replace_polytriangle_mapped8_z);
}

void draw_2di_textured_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                              const QK_DCI_Point* points, const QK_RGB32* colors,
                                              const QK_Parameter* parameters, int parameter_width,
                                              const float* floats, const QK_Vector* normals) {
    // Same test as in the 2D dispatcher, made here again because callers can enter with device
    // points directly.
    if (!buffers_ready(owner)) return;
    // The targets take QK_DCI_Point here, so the chain leads straight to the 2DI strips without a
    // rounding step in between.
    textured_front_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                         QN_Standard_Draw_2DI_Textured_Polytriangle,
                         draw_2di_textured_modulated_polytriangle_mapped8_z,
                         draw_2di_textured_replace_polytriangle_mapped8_z);
}

void draw_2d_textured_polytriangle_mapped8_z_alphatest(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                       const QK_Point* points, const QK_RGB32* colors,
                                                       const QK_Parameter* parameters, int parameter_width,
                                                       const float* floats, const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    // The standard routine is the same one the version without alpha test names; only the
    // modulated and replace targets change to their alpha-test versions.
    textured_front_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                         QN_Standard_Draw_2D_Textured_Polytriangle,
                         draw_2d_textured_modulated_polytriangle_mapped8_z_alphatest,
                         draw_2d_textured_replace_polytriangle_mapped8_z_alphatest);
}

void draw_2di_textured_polytriangle_mapped8_z_alphatest(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                        const QK_DCI_Point* points, const QK_RGB32* colors,
                                                        const QK_Parameter* parameters, int parameter_width,
                                                        const float* floats, const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    // Both targets have to be alpha-test versions: with a mixed pair, the alpha test would come
    // and go with the choice between modulated and replace.
    textured_front_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                         QN_Standard_Draw_2DI_Textured_Polytriangle,
                         draw_2di_textured_modulated_polytriangle_mapped8_z_alphatest,
                         draw_2di_textured_replace_polytriangle_mapped8_z_alphatest);
}

// --- 2DI strips ---------------------------------------------------------------------------------
// A modulated strip reached without colors has nothing to modulate by and
// draws the texels as they are.

void draw_2di_textured_modulated_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                        const QK_DCI_Point* points, const QK_RGB32* colors,
                                                        const QK_Parameter* parameters, int parameter_width) {
    // Tested here and not in the 2D wrapper, so strips from both kinds of entry pass it. The
    // redirect has to come before split, whose modulated record would otherwise be given a null
    // color pointer.
    if (!colors)
        return draw_2di_textured_replace_polytriangle_mapped8_z(owner, rendition, count, points, colors, parameters,
                                                                parameter_width);
    // Inside_Worker has two slots, the modulated rasterizer first and the replace rasterizer
    // second; the unused one is null. The filled slot has to match the kind of the drawer, or
    // inside runs and crossing triangles of one strip would be colored differently.
    split(owner, rendition, count, points, colors, parameters, parameter_width,
          Inside_Worker{draw_dci_textured_modulated_polytriangle_mapped8_z, nullptr},
          draw_clipped_textured_modulated_triangle_mapped8_z);
}

// The color parameter is unnamed because it is not used; it stays in the signature so that this
// strip and the modulated one can be handed to the same chain and the same rounding helper.
void draw_2di_textured_replace_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                      const QK_DCI_Point* points, const QK_RGB32*,
                                                      const QK_Parameter* parameters, int parameter_width) {
    // Passes null for the colors even when the caller gave some, so no later step can modulate by
    // them. The rasterizer sits in the second slot of Inside_Worker.
    split(owner, rendition, count, points, nullptr, parameters, parameter_width,
          Inside_Worker{nullptr, draw_dci_textured_replace_polytriangle_mapped8_z},
          draw_clipped_textured_replace_triangle_mapped8_z);
}

void draw_2di_textured_modulated_polytriangle_mapped8_z_alphatest(QK_Owner owner, QK_Rendition_Arg rendition,
                                                                  int count, const QK_DCI_Point* points,
                                                                  const QK_RGB32* colors,
                                                                  const QK_Parameter* parameters,
                                                                  int parameter_width) {
    // Redirects to the alpha-test version of the replace strip, so a strip that comes without
    // colors still has its texels tested.
    if (!colors)
        return draw_2di_textured_replace_polytriangle_mapped8_z_alphatest(owner, rendition, count, points, colors,
                                                                          parameters, parameter_width);
    // Rasterizer and drawer are both alpha-test versions; split deduces the kind from the drawer,
    // and fill then builds the matching record.
    split(owner, rendition, count, points, colors, parameters, parameter_width,
          Inside_Worker{draw_dci_textured_modulated_polytriangle_mapped8_z_alphatest, nullptr},
          draw_clipped_textured_modulated_triangle_mapped8_z_alphatest);
}

void draw_2di_textured_replace_polytriangle_mapped8_z_alphatest(QK_Owner owner, QK_Rendition_Arg rendition,
                                                                int count, const QK_DCI_Point* points,
                                                                const QK_RGB32*, const QK_Parameter* parameters,
                                                                int parameter_width) {
    // The same arrangement as the replace strip without alpha test: null colors, second slot
    // filled, and a drawer whose kind has the alpha test switched on.
    split(owner, rendition, count, points, nullptr, parameters, parameter_width,
          Inside_Worker{nullptr, draw_dci_textured_replace_polytriangle_mapped8_z_alphatest},
          draw_clipped_textured_replace_triangle_mapped8_z_alphatest);
}

// --- 2D wrappers --------------------------------------------------------------------------------

void draw_2d_textured_modulated_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                       const QK_Point* points, const QK_RGB32* colors,
                                                       const QK_Parameter* parameters, int parameter_width) {
    // A null colors is passed on as it is; the 2DI strip decides then whether to modulate or to
    // replace.
    round_and_split(owner, rendition, count, points, colors, parameters, parameter_width,
                    draw_2di_textured_modulated_polytriangle_mapped8_z);
}

void draw_2d_textured_replace_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                     const QK_Point* points, const QK_RGB32* colors,
                                                     const QK_Parameter* parameters, int parameter_width) {
    // colors goes along only to fit the shared signature; the 2DI replace strip ignores it.
    round_and_split(owner, rendition, count, points, colors, parameters, parameter_width,
                    draw_2di_textured_replace_polytriangle_mapped8_z);
}

void draw_2d_textured_modulated_polytriangle_mapped8_z_alphatest(QK_Owner owner, QK_Rendition_Arg rendition,
                                                                 int count, const QK_Point* points,
                                                                 const QK_RGB32* colors,
                                                                 const QK_Parameter* parameters,
                                                                 int parameter_width) {
    // No buffer test is made in this wrapper: it is a target of the dispatcher's chain, which runs
    // after buffers_ready.
    round_and_split(owner, rendition, count, points, colors, parameters, parameter_width,
                    draw_2di_textured_modulated_polytriangle_mapped8_z_alphatest);
}

void draw_2d_textured_replace_polytriangle_mapped8_z_alphatest(QK_Owner owner, QK_Rendition_Arg rendition,
                                                               int count, const QK_Point* points,
                                                               const QK_RGB32* colors,
                                                               const QK_Parameter* parameters,
                                                               int parameter_width) {
    // The target must be the alpha-test version. The replace strip without the test has the same
    // signature, so naming it here by mistake would compile and merely lose the test.
    round_and_split(owner, rendition, count, points, colors, parameters, parameter_width,
                    draw_2di_textured_replace_polytriangle_mapped8_z_alphatest);
}
