// The single-triangle drawers of the 32-bit front ends and their spans. Each
// drawer is the one skeleton of drawer_walk.h with its family's row
// addressing and span; where a family reads a per-call choice (the depth
// options, merge control, the pattern background) the drawer makes it once,
// before the scan.
#include "triangles/front_rgb32/triangle_drawers.h"

#include "triangles/drawer_walk.h"
#include "triangles/front_rgb32/drawer_policies.h"

namespace front::rgb32 {

namespace {

// --- spans: opaque, without depth ------------------------------------------------------

constexpr auto span_colorized_solid_rgb32 = fill_span<X_Edge>;
// The five arguments of a span are its depth test, fill, row addressing, color rule and edge type.
// Pattern stays a parameter because the fill is known only when a triangle is drawn; the drawer
// supplies it through with_pattern_fill.
template <class Pattern>
constexpr auto span_colorized_pattern_rgb32 = span<No_Depth, Pattern, Row_Tables<false>, Store_Color, X_Edge>;
// The color rule and the edge type go together: Store_Interpolated is paired with a Gouraud edge,
// while Store_Color is paired with an edge that serves one color per triangle. Changing one
// without the other breaks the pairing.
constexpr auto span_gouraud_solid_rgb32 =
    span<No_Depth, Solid, Row_Tables<false>, Store_Interpolated, Gouraud_Edge_RGB32>;
// This differs from the solid shaded span in its fill alone, so a change to the shading rule or
// the edge type has to be made in both.
template <class Pattern>
constexpr auto span_gouraud_pattern_rgb32 =
    span<No_Depth, Pattern, Row_Tables<false>, Store_Interpolated, Gouraud_Edge_RGB32>;

// --- spans: opaque, with depth -------------------------------------------------------------

template <class Test>
constexpr auto span_colorized_solid_rgb32_z = span<Test, Solid, Row_Tables<true>, Store_Color, Colorized_Z_Edge>;
// Test and Pattern are independent, so there is one span for each pair in use: four tests and two
// patterns would make eight. The flag of Row_Tables is true wherever a depth test is present and
// false with No_Depth.
template <class Test, class Pattern>
constexpr auto span_colorized_pattern_rgb32_z = span<Test, Pattern, Row_Tables<true>, Store_Color, Colorized_Z_Edge>;
// The test is written into the span instead of being a parameter, so the renderer's depth mode and
// write flag have no influence on shaded triangles.
constexpr auto span_gouraud_solid_rgb32_z =
    span<Depth_Less_Equal_Write, Solid, Row_Tables<true>, Store_Interpolated, Gouraud_Z_Edge_RGB32>;
template <class Pattern>
constexpr auto span_gouraud_pattern_rgb32_z =
    span<Depth_Less_Equal_Write, Pattern, Row_Tables<true>, Store_Interpolated, Gouraud_Z_Edge_RGB32>;

// --- spans: opaque, through the mask ---------------------------------------------------------

constexpr auto span_colorized_solid_masked_rgb32 = span<No_Depth, Solid, Mask_Cursors<false>, Store_Color, X_Edge>;
// Drawing through the mask swaps Row_Tables for Mask_Cursors and leaves fill, color rule and edge
// type as in the unmasked span. That is why masked and unmasked drawers can take the same record
// type.
template <class Pattern>
constexpr auto span_colorized_pattern_masked_rgb32 =
    span<No_Depth, Pattern, Mask_Cursors<false>, Store_Color, X_Edge>;
constexpr auto span_gouraud_solid_masked_rgb32 =
    span<No_Depth, Solid, Mask_Cursors<false>, Store_Interpolated, Gouraud_Edge_RGB32>;
template <class Pattern>
constexpr auto span_gouraud_pattern_masked_rgb32 =
    span<No_Depth, Pattern, Mask_Cursors<false>, Store_Interpolated, Gouraud_Edge_RGB32>;
// Unlike the unmasked one-color span with depth, this one has no Test parameter: less-or-equal
// with writing is fixed. Making it follow the renderer would need a parameter here and a
// with_depth_options call in its drawer.
constexpr auto span_colorized_solid_masked_rgb32_z =
    span<Depth_Less_Equal_Write, Solid, Mask_Cursors<true>, Store_Color, Colorized_Z_Edge>;
template <class Pattern>
constexpr auto span_colorized_pattern_masked_rgb32_z =
    span<Depth_Less_Equal_Write, Pattern, Mask_Cursors<true>, Store_Color, Colorized_Z_Edge>;
// Masked, shaded and tested, this span has no choice left open, so it is a plain constant and its
// drawer passes it on without any dispatch.
constexpr auto span_gouraud_solid_masked_rgb32_z =
    span<Depth_Less_Equal_Write, Solid, Mask_Cursors<true>, Store_Interpolated, Gouraud_Z_Edge_RGB32>;
template <class Pattern>
constexpr auto span_gouraud_pattern_masked_rgb32_z =
    span<Depth_Less_Equal_Write, Pattern, Mask_Cursors<true>, Store_Interpolated, Gouraud_Z_Edge_RGB32>;

// --- spans: blended or merged, without depth ---------------------------------------------------
// Rule is Blend_Color (Blend_Color_Keep_Alpha through the mask) or Merge_Color.

template <class Rule>
constexpr auto span_colorized_solid_rgb32_blend = span<No_Depth, Solid, Row_Tables<false>, Rule, X_Edge>;
// Rule comes from with_merge_control and Pattern from with_pattern_fill, two separate choices, so
// each pattern is built once for blending and once for merging.
template <class Rule, class Pattern>
constexpr auto span_colorized_pattern_rgb32_blend = span<No_Depth, Pattern, Row_Tables<false>, Rule, X_Edge>;
template <class Rule>
constexpr auto span_colorized_solid_masked_rgb32_blend = span<No_Depth, Solid, Mask_Cursors<false>, Rule, X_Edge>;
template <class Rule, class Pattern>
constexpr auto span_colorized_pattern_masked_rgb32_blend =
    span<No_Depth, Pattern, Mask_Cursors<false>, Rule, X_Edge>;
// The blended shaded spans use an edge type of their own. The edge type is also part of the
// drawer's record type, so the record has to be set up for the same edge that the span walks.
constexpr auto span_gouraud_solid_rgb32_blend =
    span<No_Depth, Solid, Row_Tables<false>, Blend_Interpolated, Gouraud_Alpha_Edge_RGB32>;
template <class Pattern>
constexpr auto span_gouraud_pattern_rgb32_blend =
    span<No_Depth, Pattern, Row_Tables<false>, Blend_Interpolated, Gouraud_Alpha_Edge_RGB32>;
// The masked shaded spans use a blend rule of their own in place of Blend_Interpolated. The solid
// and the pattern version name the same rule, so a change to it here belongs in both.
constexpr auto span_gouraud_solid_masked_rgb32_blend =
    span<No_Depth, Solid, Mask_Cursors<false>, Blend_Interpolated_Keep_Alpha_Stored_Background, Gouraud_Alpha_Edge_RGB32>;
template <class Pattern>
constexpr auto span_gouraud_pattern_masked_rgb32_blend =
    span<No_Depth, Pattern, Mask_Cursors<false>, Blend_Interpolated_Keep_Alpha_Stored_Background, Gouraud_Alpha_Edge_RGB32>;

// --- spans: blended, with depth ------------------------------------------------------------------
// The one-color spans follow "ZBuffer Write" with the fixed less-or-equal
// test; the shaded ones always write.

template <class Test>
constexpr auto span_colorized_solid_rgb32_z_blend = span<Test, Solid, Row_Tables<true>, Blend_Color, Colorized_Z_Edge>;
// Blend_Color is fixed here, with no Rule parameter as in the spans without depth, so merge
// control cannot reach this family.
template <class Test, class Pattern>
constexpr auto span_colorized_pattern_rgb32_z_blend = span<Test, Pattern, Row_Tables<true>, Blend_Color, Colorized_Z_Edge>;
constexpr auto span_gouraud_solid_rgb32_z_blend =
    span<Depth_Less_Equal_Write, Solid, Row_Tables<true>, Blend_Interpolated, Gouraud_Alpha_Z_Edge_RGB32>;
template <class Pattern>
constexpr auto span_gouraud_pattern_rgb32_z_blend =
    span<Depth_Less_Equal_Write, Pattern, Row_Tables<true>, Blend_Interpolated, Gouraud_Alpha_Z_Edge_RGB32>;

// Merge control is fixed for the whole triangle: the merge rule, or the
// given one.
template <class Unmerged, class Run>
void with_merge_control(const Raster_Renderer* renderer, QK_Rendition_Arg rendition, Run&& run) {
    // Merge control wins over the given rule: when it is in force, Unmerged is dropped whether it
    // was Blend_Color or Blend_Color_Keep_Alpha. Both branches are compiled for every caller, so a
    // span must accept either rule. The word template is required because Run is a dependent type;
    // without it the angle bracket would be read as a less-than sign.
    if (merge_control_in_force(renderer, rendition)) run.template operator()<Merge_Color>();
    else run.template operator()<Unmerged>();
}

}  // namespace

// --- opaque, without depth ----------------------------------------------------------------------

void draw_clipped_colorized_triangle_solid_rgb32(QK_Owner owner, QK_Rendition_Arg rendition,
                                                 Triangle_Drawer_Record<X_Edge>* rec, const int32_t* origin) {
    // Nothing is chosen per call, so the span goes straight to the common skeleton. The row
    // addressing is named both here and inside the span, and the two must agree, including the
    // depth flag.
    draw_clipped_triangle<Row_Tables<false>, span_colorized_solid_rgb32>(owner, rendition, rec, origin);
}

void draw_clipped_colorized_triangle_pattern_rgb32(QK_Owner owner, QK_Rendition_Arg rendition,
                                                   Triangle_Drawer_Record<X_Edge>* rec, const int32_t* origin) {
    // The fill is read from the record, so it must be set before the drawer is called. It is
    // turned into a type once per triangle, which keeps the choice out of the pixel loop.
    with_pattern_fill(rec->pattern.fill, [&]<class Pattern>() {
        // The span is itself a template argument and must therefore be a compile-time constant.
        // That is why the fill arrives as the type Pattern and not as a run-time value.
        draw_clipped_triangle<Row_Tables<false>, span_colorized_pattern_rgb32<Pattern>>(owner, rendition, rec, origin);
    });
}

void draw_clipped_gouraud_triangle_solid_rgb32(QK_Owner owner, QK_Rendition_Arg rendition,
                                               Triangle_Drawer_Record<Gouraud_Edge_RGB32>* rec,
                                               const int32_t* origin) {
    // The record carries Gouraud edges here, matching the edge type of the span; a record set up
    // for a one-color triangle has a different type.
    draw_clipped_triangle<Row_Tables<false>, span_gouraud_solid_rgb32>(owner, rendition, rec, origin);
}

void draw_clipped_gouraud_triangle_pattern_rgb32(QK_Owner owner, QK_Rendition_Arg rendition,
                                                 Triangle_Drawer_Record<Gouraud_Edge_RGB32>* rec,
                                                 const int32_t* origin) {
    // Only the fill is dispatched. The shading needs no choice, since the interpolating rule is
    // already fixed in the span.
    with_pattern_fill(rec->pattern.fill, [&]<class Pattern>() {
        draw_clipped_triangle<Row_Tables<false>, span_gouraud_pattern_rgb32<Pattern>>(owner, rendition, rec, origin);
    });
}

// --- opaque, with depth ----------------------------------------------------------------------------
// The one-color drawers follow the renderer's depth test mode and write
// flag; the gouraud drawers test less-or-equal and always write.

void draw_clipped_colorized_triangle_solid_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition,
                                                   Triangle_Drawer_Record<Colorized_Z_Edge>* rec, const int32_t* origin) {
    // The renderer's settings are read again for each triangle, so a change takes effect with the
    // next call and never in the middle of a scan. Test stands for the comparison and the write
    // flag together, so the span does not look at either setting itself.
    with_depth_options(renderer_of(owner), [&]<class Test>() {
        draw_clipped_triangle<Row_Tables<true>, span_colorized_solid_rgb32_z<Test>>(owner, rendition, rec, origin);
    });
}

void draw_clipped_colorized_triangle_pattern_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition,
                                                     Triangle_Drawer_Record<Colorized_Z_Edge>* rec, const int32_t* origin) {
    // The two choices nest: the depth test is settled first, then the pattern, and the innermost
    // body sees both as types. Their order has no effect on the result, as neither depends on the
    // other, but both must be made before the scan starts.
    with_depth_options(renderer_of(owner), [&]<class Test>() {
        with_pattern_fill(rec->pattern.fill, [&]<class Pattern>() {
            draw_clipped_triangle<Row_Tables<true>, span_colorized_pattern_rgb32_z<Test, Pattern>>(owner, rendition,
                                                                                                  rec, origin);
        });
    });
}

void draw_clipped_gouraud_triangle_solid_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition,
                                                 Triangle_Drawer_Record<Gouraud_Z_Edge_RGB32>* rec,
                                                 const int32_t* origin) {
    // No depth dispatch here: the span tests less-or-equal and writes. With a stored depth of 10,
    // an incoming 10 or 7 passes and replaces it, and 12 is rejected.
    draw_clipped_triangle<Row_Tables<true>, span_gouraud_solid_rgb32_z>(owner, rendition, rec, origin);
}

void draw_clipped_gouraud_triangle_pattern_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition,
                                                   Triangle_Drawer_Record<Gouraud_Z_Edge_RGB32>* rec,
                                                   const int32_t* origin) {
    // The pattern is the one open choice, since the depth test is already part of the span.
    // Wrapping this in with_depth_options would change nothing unless the span also took a Test.
    with_pattern_fill(rec->pattern.fill, [&]<class Pattern>() {
        draw_clipped_triangle<Row_Tables<true>, span_gouraud_pattern_rgb32_z<Pattern>>(owner, rendition, rec, origin);
    });
}

// --- opaque, through the mask -------------------------------------------------------------------------

void draw_clipped_colorized_triangle_solid_masked_rgb32(QK_Owner owner, QK_Rendition_Arg rendition,
                                                        Triangle_Drawer_Record<X_Edge>* rec, const int32_t* origin) {
    // Mask_Cursors replaces Row_Tables both here and in the span. Changing just one of them would
    // pair a walk with a span that expects different row addressing.
    draw_clipped_triangle<Mask_Cursors<false>, span_colorized_solid_masked_rgb32>(owner, rendition, rec, origin);
}

void draw_clipped_colorized_triangle_pattern_masked_rgb32(QK_Owner owner, QK_Rendition_Arg rendition,
                                                          Triangle_Drawer_Record<X_Edge>* rec,
                                                          const int32_t* origin) {
    // The fill is chosen as in the unmasked drawer. The mask plays no part in that choice, because
    // it enters through the row addressing.
    with_pattern_fill(rec->pattern.fill, [&]<class Pattern>() {
        draw_clipped_triangle<Mask_Cursors<false>, span_colorized_pattern_masked_rgb32<Pattern>>(owner, rendition,
                                                                                                rec, origin);
    });
}

void draw_clipped_gouraud_triangle_solid_masked_rgb32(QK_Owner owner, QK_Rendition_Arg rendition,
                                                      Triangle_Drawer_Record<Gouraud_Edge_RGB32>* rec,
                                                      const int32_t* origin) {
    // The record type is the one the unmasked shaded drawer takes, so the same edge setup serves
    // both and the caller decides between them by which drawer it calls.
    draw_clipped_triangle<Mask_Cursors<false>, span_gouraud_solid_masked_rgb32>(owner, rendition, rec, origin);
}

void draw_clipped_gouraud_triangle_pattern_masked_rgb32(QK_Owner owner, QK_Rendition_Arg rendition,
                                                        Triangle_Drawer_Record<Gouraud_Edge_RGB32>* rec,
                                                        const int32_t* origin) {
    // Pattern, mask and shading meet in one span, yet only the pattern is decided at run time; the
    // other two are fixed by the choice of this drawer.
    with_pattern_fill(rec->pattern.fill, [&]<class Pattern>() {
        draw_clipped_triangle<Mask_Cursors<false>, span_gouraud_pattern_masked_rgb32<Pattern>>(owner, rendition, rec,
                                                                                              origin);
    });
}

void draw_clipped_colorized_triangle_solid_masked_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition,
                                                          Triangle_Drawer_Record<Colorized_Z_Edge>* rec,
                                                          const int32_t* origin) {
    // This takes the same record type as the unmasked one-color drawer with depth but does not
    // consult the renderer's depth settings. It tests less-or-equal and writes even where the
    // unmasked drawer would pick another test.
    draw_clipped_triangle<Mask_Cursors<true>, span_colorized_solid_masked_rgb32_z>(owner, rendition, rec, origin);
}

void draw_clipped_colorized_triangle_pattern_masked_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition,
                                                            Triangle_Drawer_Record<Colorized_Z_Edge>* rec,
                                                            const int32_t* origin) {
    // As in the solid masked drawer, the depth behaviour is fixed, so a single dispatch on the
    // fill is enough where the unmasked pattern drawer nests two.
    with_pattern_fill(rec->pattern.fill, [&]<class Pattern>() {
        draw_clipped_triangle<Mask_Cursors<true>, span_colorized_pattern_masked_rgb32_z<Pattern>>(owner, rendition,
                                                                                                 rec, origin);
    });
}

void draw_clipped_gouraud_triangle_solid_masked_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition,
                                                        Triangle_Drawer_Record<Gouraud_Z_Edge_RGB32>* rec,
                                                        const int32_t* origin) {
    draw_clipped_triangle<Mask_Cursors<true>, span_gouraud_solid_masked_rgb32_z>(owner, rendition, rec, origin);
}

void draw_clipped_gouraud_triangle_pattern_masked_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition,
                                                          Triangle_Drawer_Record<Gouraud_Z_Edge_RGB32>* rec,
                                                          const int32_t* origin) {
    // The skeleton and the span both use Mask_Cursors with the depth flag set. That flag has to
    // stay true as long as the span tests depth.
    with_pattern_fill(rec->pattern.fill, [&]<class Pattern>() {
        draw_clipped_triangle<Mask_Cursors<true>, span_gouraud_pattern_masked_rgb32_z<Pattern>>(owner, rendition, rec,
                                                                                               origin);
    });
}

// --- blended or merged, without depth ----------------------------------------------------------------
// Unmasked, a pattern background is stored opaque (or merged); through the
// mask it is blended by its own alpha (or merged).

void draw_clipped_colorized_triangle_solid_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition,
                                                       Triangle_Drawer_Record<X_Edge>* rec, const int32_t* origin) {
    // Blend_Color is what applies when merge control is off; when it is in force, Rule becomes
    // Merge_Color. Run is deduced, so the fallback rule is the one template argument to spell out.
    with_merge_control<Blend_Color>(renderer_of(owner), rendition, [&]<class Rule>() {
        draw_clipped_triangle<Row_Tables<false>, span_colorized_solid_rgb32_blend<Rule>>(owner, rendition, rec,
                                                                                         origin);
    });
}

void draw_clipped_colorized_triangle_pattern_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition,
                                                         Triangle_Drawer_Record<X_Edge>* rec, const int32_t* origin) {
    // The rule is settled outside and the pattern inside, once per triangle. A single Rule serves
    // the whole span, so one triangle never mixes merged and blended pixels.
    with_merge_control<Blend_Color>(renderer_of(owner), rendition, [&]<class Rule>() {
        with_pattern_fill(rec->pattern.fill, [&]<class Pattern>() {
            draw_clipped_triangle<Row_Tables<false>, span_colorized_pattern_rgb32_blend<Rule, Pattern>>(
                owner, rendition, rec, origin);
        });
    });
}

void draw_clipped_colorized_triangle_solid_masked_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition,
                                                              Triangle_Drawer_Record<X_Edge>* rec,
                                                              const int32_t* origin) {
    // The fallback differs from the unmasked drawer: Blend_Color_Keep_Alpha takes the place of
    // Blend_Color. With merge control in force the difference disappears, as both drawers then use
    // Merge_Color.
    with_merge_control<Blend_Color_Keep_Alpha>(renderer_of(owner), rendition, [&]<class Rule>() {
        draw_clipped_triangle<Mask_Cursors<false>, span_colorized_solid_masked_rgb32_blend<Rule>>(owner, rendition,
                                                                                                  rec, origin);
    });
}

void draw_clipped_colorized_triangle_pattern_masked_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition,
                                                                Triangle_Drawer_Record<X_Edge>* rec,
                                                                const int32_t* origin) {
    // The fallback rule must stay the same as in the solid masked drawer, otherwise solid and
    // patterned triangles of one strip family would blend differently.
    with_merge_control<Blend_Color_Keep_Alpha>(renderer_of(owner), rendition, [&]<class Rule>() {
        with_pattern_fill(rec->pattern.fill, [&]<class Pattern>() {
            draw_clipped_triangle<Mask_Cursors<false>, span_colorized_pattern_masked_rgb32_blend<Rule, Pattern>>(
                owner, rendition, rec, origin);
        });
    });
}

// The shaded ones never merge.

void draw_clipped_gouraud_triangle_solid_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition,
                                                     Triangle_Drawer_Record<Gouraud_Alpha_Edge_RGB32>* rec,
                                                     const int32_t* origin) {
    // There is no with_merge_control call because the shaded spans have no Rule parameter to
    // receive its answer. The blend rule is part of the span.
    draw_clipped_triangle<Row_Tables<false>, span_gouraud_solid_rgb32_blend>(owner, rendition, rec, origin);
}

void draw_clipped_gouraud_triangle_pattern_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition,
                                                       Triangle_Drawer_Record<Gouraud_Alpha_Edge_RGB32>* rec,
                                                       const int32_t* origin) {
    // The pattern is the sole run-time choice; blending by the interpolated values is fixed,
    // whatever the merge control of the rendition says.
    with_pattern_fill(rec->pattern.fill, [&]<class Pattern>() {
        draw_clipped_triangle<Row_Tables<false>, span_gouraud_pattern_rgb32_blend<Pattern>>(owner, rendition, rec,
                                                                                           origin);
    });
}

void draw_clipped_gouraud_triangle_solid_masked_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition,
                                                            Triangle_Drawer_Record<Gouraud_Alpha_Edge_RGB32>* rec,
                                                            const int32_t* origin) {
    // The record type is shared with the unmasked blended drawer, but the blend rule is not: the
    // masked span brings its own, so moving a triangle between the two changes more than the row
    // addressing.
    draw_clipped_triangle<Mask_Cursors<false>, span_gouraud_solid_masked_rgb32_blend>(owner, rendition, rec, origin);
}

void draw_clipped_gouraud_triangle_pattern_masked_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition,
                                                              Triangle_Drawer_Record<Gouraud_Alpha_Edge_RGB32>* rec,
                                                              const int32_t* origin) {
    with_pattern_fill(rec->pattern.fill, [&]<class Pattern>() {
        draw_clipped_triangle<Mask_Cursors<false>, span_gouraud_pattern_masked_rgb32_blend<Pattern>>(owner, rendition,
                                                                                                    rec, origin);
    });
}

// --- blended, with depth --------------------------------------------------------------------------------

void draw_clipped_colorized_triangle_solid_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition,
                                                         Triangle_Drawer_Record<Colorized_Z_Edge>* rec, const int32_t* origin) {
    // Only the write flag is taken from the renderer; the comparison stays less-or-equal whatever
    // the depth mode. With writing off, a blended triangle leaves the stored depth alone, so a
    // farther one drawn later can still pass against what was there before.
    with_depth_write_flag(renderer_of(owner), [&]<class Test>() {
        draw_clipped_triangle<Row_Tables<true>, span_colorized_solid_rgb32_z_blend<Test>>(owner, rendition, rec,
                                                                                          origin);
    });
}

void draw_clipped_colorized_triangle_pattern_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition,
                                                           Triangle_Drawer_Record<Colorized_Z_Edge>* rec,
                                                           const int32_t* origin) {
    // The write flag and the fill are independent choices, both made before the scan. Merge
    // control is not asked, since this span has Blend_Color built in.
    with_depth_write_flag(renderer_of(owner), [&]<class Test>() {
        with_pattern_fill(rec->pattern.fill, [&]<class Pattern>() {
            draw_clipped_triangle<Row_Tables<true>, span_colorized_pattern_rgb32_z_blend<Test, Pattern>>(
                owner, rendition, rec, origin);
        });
    });
}

void draw_clipped_gouraud_triangle_solid_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition,
                                                       Triangle_Drawer_Record<Gouraud_Alpha_Z_Edge_RGB32>* rec,
                                                       const int32_t* origin) {
    // Depth is written even though the triangle is blended, so drawing order matters. After a
    // triangle at depth 10 is drawn, one at 20 fails the test and does not show through; drawn in
    // the opposite order, both contribute.
    draw_clipped_triangle<Row_Tables<true>, span_gouraud_solid_rgb32_z_blend>(owner, rendition, rec, origin);
}

void draw_clipped_gouraud_triangle_pattern_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition,
                                                         Triangle_Drawer_Record<Gouraud_Alpha_Z_Edge_RGB32>* rec,
                                                         const int32_t* origin) {
    // Only the fill varies here. The renderer's write flag, which the one-color blended drawers
    // follow, is not read, so turning it off does not stop shaded triangles from updating the
    // depth.
    with_pattern_fill(rec->pattern.fill, [&]<class Pattern>() {
        draw_clipped_triangle<Row_Tables<true>, span_gouraud_pattern_rgb32_z_blend<Pattern>>(owner, rendition, rec,
                                                                                            origin);
    });
}

}  // namespace front::rgb32
