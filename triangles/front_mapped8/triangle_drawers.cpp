// The single-triangle drawers of the 8-bit front ends: the one walker of
// drawer_walk.h with the 8-bit row addressing and pixel rules. Depth paths
// always test less-or-equal and write depth; only the one-color and the
// colorized paths without depth merge.
#include "triangles/front_mapped8/triangle_drawers.h"

#include "triangles/front_mapped8/drawer_policies.h"
#include "triangles/drawer_walk.h"

namespace front::mapped8 {

namespace {


// Runs the shared walker over one triangle with the pattern fixed to Solid. Test is the depth
// rule, Rows the way a row is addressed, with or without the mask, and Rule what a covered pixel
// becomes. Callers name these three and Edge is deduced from the record, so a drawer's edge type
// has to carry what its Test and Rule read: X_Edge for one color without depth, Flat_Z_Edge for
// one color with depth, and a Gouraud edge for Dither_Shaded.
template <class Test, class Rows, class Rule, class Edge>
void draw_solid(QK_Owner owner, QK_Rendition_Arg rendition, Record<Edge>* rec, const int32_t* origin) {
    // Rows goes both to the walker and to the span function, and the two have to name the same
    // type: change them together.
    draw_clipped_triangle<Rows, span<Test, Solid, Rows, Rule, Edge, Cube_Fields>>(owner, rendition, rec, origin);
}

// Like draw_solid, but the pattern type depends on the record, so the strip entry must have filled
// rec->pattern before it calls a patterned drawer.
template <class Test, class Rows, class Rule, class Edge>
void draw_pattern(QK_Owner owner, QK_Rendition_Arg rendition, Record<Edge>* rec, const int32_t* origin) {
    // The fill is turned into a type once per triangle. Each fill thus gets its own span function,
    // and the choice is not repeated for every row or pixel.
    with_pattern_fill(rec->pattern.fill, [&]<class Pattern>() {
        draw_clipped_triangle<Rows, span<Test, Pattern, Rows, Rule, Edge, Cube_Fields>>(owner, rendition, rec, origin);
    });
}

// Merge control (Force Merge Control On, or drawing mode 20) is fixed for
// the whole triangle: Rule's index is then merged in instead of stored.
template <class Rule, class Run>
void with_merge_control(QK_Owner owner, QK_Rendition_Arg rendition, Run&& run) {
    // The lambda takes its rule as a template argument only, with nothing to deduce it from, hence
    // the explicit operator() calls. In drawing mode 20, for example,
    // with_merge_control<Store_Index> runs the lambda with Merged<Store_Index>; without merge
    // control it runs it with plain Store_Index.
    if (merge_control_in_force(as_raster_renderer(owner), rendition)) run.template operator()<Merged<Rule>>();
    else run.template operator()<Rule>();
}

using Plain = Row_Tables<false>;
using Plain_Z = Row_Tables<true>;
using Masked = Mask_Cursors<false>;
using Masked_Z = Mask_Cursors<true>;

}  // namespace

// Opens a definition with the parameter names that the bodies below rely on. The header has a
// macro of the same name for its declarations and undefines it at its end, so the two do not
// clash.
#define FRONT8_DRAWER(name, edge) \
    void name(QK_Owner owner, QK_Rendition_Arg rendition, Record<edge>* rec, const int32_t* origin)

// Colorized crossing triangles merge under merge control while the inside
// runs, which the DCI rasterizer draws, do not: a colorized strip that
// crosses the clip rectangle mixes merged and stored triangles.

// --- without depth ------------------------------------------------------------------------

FRONT8_DRAWER(draw_clipped_colorized_triangle_solid_mapped8, X_Edge) {
    // The whole triangle has one color, taken from the record's cube coordinates, so the edges
    // need to carry x alone.
    with_merge_control<Dither_Color>(
        owner, rendition, [&]<class Rule>() { draw_solid<No_Depth, Plain, Rule>(owner, rendition, rec, origin); });
}
FRONT8_DRAWER(draw_clipped_colorized_triangle_pattern_mapped8, X_Edge) {
    with_merge_control<Dither_Color>(
        owner, rendition, [&]<class Rule>() { draw_pattern<No_Depth, Plain, Rule>(owner, rendition, rec, origin); });
}
// Merge control is not looked at here: shaded pixels are stored in every drawing mode. The three
// color levels run along the edges, hence the Gouraud edge type.
FRONT8_DRAWER(draw_clipped_gouraud_triangle_solid_mapped8, Gouraud_Edge_Mapped8) {
    draw_solid<No_Depth, Plain, Dither_Shaded>(owner, rendition, rec, origin);
}
FRONT8_DRAWER(draw_clipped_gouraud_triangle_pattern_mapped8, Gouraud_Edge_Mapped8) {
    draw_pattern<No_Depth, Plain, Dither_Shaded>(owner, rendition, rec, origin);
}
FRONT8_DRAWER(draw_clipped_triangle_solid_mapped8, X_Edge) {
    // Store_Index writes the palette index the strip entry put into the record, with no dithering;
    // under merge control that same index is merged in.
    with_merge_control<Store_Index>(
        owner, rendition, [&]<class Rule>() { draw_solid<No_Depth, Plain, Rule>(owner, rendition, rec, origin); });
}
FRONT8_DRAWER(draw_clipped_triangle_pattern_mapped8, X_Edge) {
    // Patterned mode also draws on the record's background_index, which the strip entry fills
    // beside the drawing color's index.
    with_merge_control<Store_Index>(
        owner, rendition, [&]<class Rule>() { draw_pattern<No_Depth, Plain, Rule>(owner, rendition, rec, origin); });
}

// --- with depth ----------------------------------------------------------------------------

FRONT8_DRAWER(draw_clipped_colorized_triangle_solid_mapped8_z, Flat_Z_Edge) {
    // From here on three choices go together: the depth test, the _Z form of the rows and an edge
    // type that carries depth. The rule is named directly, without with_merge_control, so these
    // drawers store even in drawing mode 20.
    draw_solid<Depth_Less_Equal_Write, Plain_Z, Dither_Color>(owner, rendition, rec, origin);
}
FRONT8_DRAWER(draw_clipped_colorized_triangle_pattern_mapped8_z, Flat_Z_Edge) {
    draw_pattern<Depth_Less_Equal_Write, Plain_Z, Dither_Color>(owner, rendition, rec, origin);
}
FRONT8_DRAWER(draw_clipped_gouraud_triangle_solid_mapped8_z, Gouraud_Z_Edge_Mapped8) {
    draw_solid<Depth_Less_Equal_Write, Plain_Z, Dither_Shaded>(owner, rendition, rec, origin);
}
FRONT8_DRAWER(draw_clipped_gouraud_triangle_pattern_mapped8_z, Gouraud_Z_Edge_Mapped8) {
    draw_pattern<Depth_Less_Equal_Write, Plain_Z, Dither_Shaded>(owner, rendition, rec, origin);
}
FRONT8_DRAWER(draw_clipped_triangle_solid_mapped8_z, Flat_Z_Edge) {
    draw_solid<Depth_Less_Equal_Write, Plain_Z, Store_Index>(owner, rendition, rec, origin);
}
FRONT8_DRAWER(draw_clipped_triangle_pattern_mapped8_z, Flat_Z_Edge) {
    draw_pattern<Depth_Less_Equal_Write, Plain_Z, Store_Index>(owner, rendition, rec, origin);
}

// --- through the complex-clip mask, without depth -------------------------------------------

FRONT8_DRAWER(draw_clipped_colorized_triangle_solid_masked_mapped8, X_Edge) {
    // Only the row type differs from the unmasked drawer: Mask_Cursors takes the place of
    // Row_Tables, while merge control and dithering stay the same.
    with_merge_control<Dither_Color>(
        owner, rendition, [&]<class Rule>() { draw_solid<No_Depth, Masked, Rule>(owner, rendition, rec, origin); });
}
FRONT8_DRAWER(draw_clipped_colorized_triangle_pattern_masked_mapped8, X_Edge) {
    with_merge_control<Dither_Color>(
        owner, rendition, [&]<class Rule>() { draw_pattern<No_Depth, Masked, Rule>(owner, rendition, rec, origin); });
}
FRONT8_DRAWER(draw_clipped_gouraud_triangle_solid_masked_mapped8, Gouraud_Edge_Mapped8) {
    // As in the unmasked form, shaded pixels are stored whether or not merge control is in force.
    draw_solid<No_Depth, Masked, Dither_Shaded>(owner, rendition, rec, origin);
}
FRONT8_DRAWER(draw_clipped_gouraud_triangle_pattern_masked_mapped8, Gouraud_Edge_Mapped8) {
    draw_pattern<No_Depth, Masked, Dither_Shaded>(owner, rendition, rec, origin);
}
FRONT8_DRAWER(draw_clipped_triangle_solid_masked_mapped8, X_Edge) {
    with_merge_control<Store_Index>(
        owner, rendition, [&]<class Rule>() { draw_solid<No_Depth, Masked, Rule>(owner, rendition, rec, origin); });
}
FRONT8_DRAWER(draw_clipped_triangle_pattern_masked_mapped8, X_Edge) {
    with_merge_control<Store_Index>(
        owner, rendition, [&]<class Rule>() { draw_pattern<No_Depth, Masked, Rule>(owner, rendition, rec, origin); });
}

// --- through the complex-clip mask, with depth ----------------------------------------------

FRONT8_DRAWER(draw_clipped_colorized_triangle_solid_masked_mapped8_z, Flat_Z_Edge) {
    // Masked_Z joins the mask with depth rows. As in the unmasked depth drawers, merge control
    // plays no part.
    draw_solid<Depth_Less_Equal_Write, Masked_Z, Dither_Color>(owner, rendition, rec, origin);
}
FRONT8_DRAWER(draw_clipped_colorized_triangle_pattern_masked_mapped8_z, Flat_Z_Edge) {
    draw_pattern<Depth_Less_Equal_Write, Masked_Z, Dither_Color>(owner, rendition, rec, origin);
}
FRONT8_DRAWER(draw_clipped_gouraud_triangle_solid_masked_mapped8_z, Gouraud_Z_Edge_Mapped8) {
    draw_solid<Depth_Less_Equal_Write, Masked_Z, Dither_Shaded>(owner, rendition, rec, origin);
}
FRONT8_DRAWER(draw_clipped_gouraud_triangle_pattern_masked_mapped8_z, Gouraud_Z_Edge_Mapped8) {
    draw_pattern<Depth_Less_Equal_Write, Masked_Z, Dither_Shaded>(owner, rendition, rec, origin);
}
FRONT8_DRAWER(draw_clipped_triangle_solid_masked_mapped8_z, Flat_Z_Edge) {
    draw_solid<Depth_Less_Equal_Write, Masked_Z, Store_Index>(owner, rendition, rec, origin);
}
FRONT8_DRAWER(draw_clipped_triangle_pattern_masked_mapped8_z, Flat_Z_Edge) {
    draw_pattern<Depth_Less_Equal_Write, Masked_Z, Store_Index>(owner, rendition, rec, origin);
}

#undef FRONT8_DRAWER

}  // namespace front::mapped8
