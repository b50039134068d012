// Blended 2D and 2DI strips of the 32-bit buffer: installed under alpha
// blending, and the targets of the opaque entries for a transparent strip
// (and of the flat one under merge control). One-color triangles blend by
// their color's alpha or, without depth and under merge control, merge;
// gouraud triangles blend by their interpolated alpha and never merge.
#include "triangles/front_rgb32/front_strips.h"

#include "core/mask_cache.h"
#include "triangles/front_rgb32/strip_split.h"
#include "triangles/rgb32/strips.h"

using namespace front;
using namespace front::rgb32;

namespace {

// Each pair lists the solid drawer first and the pattern drawer second. Keep that order: both
// drawers of a pair take the same record type, so a swap would still compile.
constexpr Drawer_Pair<X_Edge> kColorizedDrawers = {draw_clipped_colorized_triangle_solid_rgb32_blend,
                                                   draw_clipped_colorized_triangle_pattern_rgb32_blend};
// Used by the masked colorized strip, and by the gouraud strip for its one-color triangles when
// the mask applies.
constexpr Drawer_Pair<X_Edge> kColorizedMaskedDrawers = {draw_clipped_colorized_triangle_solid_masked_rgb32_blend,
                                                         draw_clipped_colorized_triangle_pattern_masked_rgb32_blend};
// The edges carry alpha beside the three colors, because gouraud triangles blend by an alpha
// interpolated across the triangle.
constexpr Drawer_Pair<Gouraud_Alpha_Edge_RGB32> kGouraudDrawers = {draw_clipped_gouraud_triangle_solid_rgb32_blend,
                                                                   draw_clipped_gouraud_triangle_pattern_rgb32_blend};
constexpr Drawer_Pair<Gouraud_Alpha_Edge_RGB32> kGouraudMaskedDrawers = {
    draw_clipped_gouraud_triangle_solid_masked_rgb32_blend, draw_clipped_gouraud_triangle_pattern_masked_rgb32_blend};
// The depth pairs have no masked counterparts, since the depth strips below never choose drawers
// by the mask.
constexpr Drawer_Pair<Colorized_Z_Edge> kColorizedDepthDrawers = {draw_clipped_colorized_triangle_solid_rgb32_z_blend,
                                                        draw_clipped_colorized_triangle_pattern_rgb32_z_blend};
constexpr Drawer_Pair<Gouraud_Alpha_Z_Edge_RGB32> kGouraudDepthDrawers = {
    draw_clipped_gouraud_triangle_solid_rgb32_z_blend, draw_clipped_gouraud_triangle_pattern_rgb32_z_blend};

}  // namespace

// --- colorized, without depth ------------------------------------------------------------------

void draw_2d_colorized_polytriangle_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                const QK_Point* points, const QK_RGB32* colors, bool single) {
    // Tested first, so that without a color buffer not even the standard routine is called.
    if (!has_color_buffer(renderer_of(owner))) return;
    // The standard routine gets the caller's unrounded points and the count as it came, for the
    // count is tested only afterwards.
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2D_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    if (too_few_for_strip(count)) return;
    // The mask is not tested here: the 2DI strip does that once the points are rounded. It also
    // repeats the tests above, since it can be entered directly.
    round_and_draw(owner, rendition, count, points, draw_2di_colorized_polytriangle_rgb32_blend, colors, single);
}

// The blended twin tests neither transparency nor depth; the mask comes
// before the image and count, which the masked strip tests itself.
void draw_2di_colorized_polytriangle_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                 const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2DI_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    if (mask_applies(renderer, rendition))
        return draw_2di_colorized_polytriangle_masked_rgb32_blend(owner, rendition, count, points, colors, single);
    if (too_few_for_strip(count)) return;
    // Both slots for the inside runs hold the same DCI worker, so the runs are drawn alike
    // whichever slot the splitter takes. The crossing triangles go to the drawers in the last
    // argument.
    split_colorized_strip(owner, rendition, count, points, colors, single,
                          {draw_dci_colorized_polytriangle_rgb32_blend, draw_dci_colorized_polytriangle_rgb32_blend},
                          kColorizedDrawers);
}

// The masked half of the colorized strip. It does not test the face pattern itself: the unmasked
// entry has done so before it passes a strip on, and a new direct caller would have to do the
// same.
void draw_2di_colorized_polytriangle_masked_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                        const QK_DCI_Point* points, const QK_RGB32* colors,
                                                        bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer) || too_few_for_strip(count)) return;
    // If the mask cannot serve this buffer, nothing is drawn. The gouraud strip below differs: it
    // goes on with its unmasked drawers.
    if (!has_mask_for_buffer(renderer)) return;
    split_colorized_strip(
        owner, rendition, count, points, colors, single,
        {draw_dci_colorized_polytriangle_masked_rgb32_blend, draw_dci_colorized_polytriangle_masked_rgb32_blend},
        kColorizedMaskedDrawers);
}

// --- flat, without depth: the drawing color's own alpha -------------------------------------------

void draw_2d_polytriangle_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                      const QK_Point* points) {
    if (!has_color_buffer(renderer_of(owner))) return;
    // One color serves the whole strip, so it is passed as a one-element array with single set to
    // true. The flag must stay true, as there is no second color behind the pointer. The array is
    // local and lives only until the call returns.
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    draw_2d_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, color, true);
}

// Reads the drawing color and leaves the face pattern, mask and count tests to the colorized
// strip. An unsupported pattern therefore ends in the standard colorized routine, with this one
// color.
void draw_2di_polytriangle_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                       const QK_DCI_Point* points) {
    if (!has_color_buffer(renderer_of(owner))) return;
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    draw_2di_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, color, true);
}

// --- gouraud, without depth ---------------------------------------------------------------------------

void draw_2d_gouraud_polytriangle_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                              const QK_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2D_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (too_few_for_strip(count)) return;
    // The 2DI strip chooses between masked and unmasked drawers, so nothing about the mask is
    // settled here.
    round_and_draw(owner, rendition, count, points, draw_2di_gouraud_polytriangle_rgb32_blend, colors);
}

// No masked strip of its own: the DCI rasterizer makes its own mask test for
// the runs, and the crossing triangles take the masked drawers when the mask
// applies.
void draw_2di_gouraud_polytriangle_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                               const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2DI_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (too_few_for_strip(count)) return;
    // The drawers are passed as a callable instead of a finished set, so the mask tests run when
    // the splitter calls it. The set holds a gouraud pair and a one-color pair, because the
    // splitter may draw a triangle of a gouraud strip in one color.
    split_gouraud_strip<Near_RGBA>(
        owner, rendition, count, points, colors,
        {draw_dci_gouraud_polytriangle_rgb32_blend, draw_dci_gouraud_polytriangle_rgb32_blend}, [&] {
            using Drawers = Gouraud_Drawers<Gouraud_Alpha_Edge_RGB32, X_Edge>;
            // A mask that cannot cover the buffer is no mask to draw through.
            if (mask_applies(renderer, rendition) && has_mask_for_buffer(renderer))
                return Drawers{kGouraudMaskedDrawers, kColorizedMaskedDrawers};
            // Reached when no mask applies, and also when one applies but cannot cover the buffer.
            // The two pairs are always switched together, so a strip never mixes masked gouraud
            // drawers with unmasked one-color ones.
            return Drawers{kGouraudDrawers, kColorizedDrawers};
        });
}

// --- with depth: never through the mask, never merged --------------------------------------------------

void draw_2d_colorized_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                  const QK_Point* points, const QK_RGB32* colors, bool single) {
    // The tests run in a fixed order: color buffer, face pattern, count, then the depth switch.
    // The depth buffer itself is left to the 2DI strip, because a strip with depth switched off
    // can do without one.
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2D_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    if (too_few_for_strip(count)) return;
    // The depthless entry gets the original float points and does its own rounding. On that path
    // the strip comes under the mask and merge control again, which the depth path ignores.
    if (depth_switched_off(rendition))
        return draw_2d_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, colors, single);
    round_and_draw(owner, rendition, count, points, draw_2di_colorized_polytriangle_rgb32_z_blend, colors, single);
}

// Beyond what the depthless strip does, this one handles strip edges, falls back when depth is
// switched off and requires a depth buffer. It has no mask branch.
void draw_2di_colorized_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                   const QK_DCI_Point* points, const QK_RGB32* colors,
                                                   bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    // Edges come before the face pattern, count and depth tests, so none of these can hold them
    // back here. A strip from the 2D entry has already passed those tests, and with depth switched
    // off it has gone to the depthless entry instead.
    if (strip_edges_requested(rendition)) return draw_strip_edges(owner, rendition, count, points, colors, single);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2DI_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    if (too_few_for_strip(count)) return;
    // The points are already integers, so the strip moves to the depthless 2DI entry, where the
    // mask is tested.
    if (depth_switched_off(rendition))
        return draw_2di_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, colors, single);
    // This has to follow the depth switch. With depth switched off, a renderer without a depth
    // buffer still draws through the depthless strip; with depth wanted and no buffer, nothing is
    // drawn.
    if (!has_depth_buffer(renderer)) return;
    split_colorized_strip(
        owner, rendition, count, points, colors, single,
        {draw_dci_colorized_polytriangle_rgb32_z_blend, draw_dci_colorized_polytriangle_rgb32_z_blend},
        kColorizedDepthDrawers);
}

// Rounds for the 2DI depth strip, in the same order of tests as the colorized entry above. Only
// the color array is passed on, as a gouraud strip has no single flag.
void draw_2d_gouraud_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                const QK_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2D_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (too_few_for_strip(count)) return;
    // Turning aside before the points are rounded lets the depthless entry round them itself, so
    // they are rounded once on either path.
    if (depth_switched_off(rendition))
        return draw_2d_gouraud_polytriangle_rgb32_blend(owner, rendition, count, points, colors);
    round_and_draw(owner, rendition, count, points, draw_2di_gouraud_polytriangle_rgb32_z_blend, colors);
}

// The shaded counterpart of the colorized depth strip, with the same order of tests: edges first,
// the depth buffer last.
void draw_2di_gouraud_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                 const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (strip_edges_requested(rendition)) return draw_strip_edges(owner, rendition, count, points, colors);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2DI_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (too_few_for_strip(count)) return;
    if (depth_switched_off(rendition))
        return draw_2di_gouraud_polytriangle_rgb32_blend(owner, rendition, count, points, colors);
    if (!has_depth_buffer(renderer)) return;
    // This callable captures nothing and returns the same set each time, since no mask is
    // consulted with depth. The one-color pair must carry depth too, so that a triangle drawn in
    // one color is still tested against the depth buffer.
    split_gouraud_strip<Near_RGBA>(
        owner, rendition, count, points, colors,
        {draw_dci_gouraud_polytriangle_rgb32_z_blend, draw_dci_gouraud_polytriangle_rgb32_z_blend},
        [] { return Gouraud_Drawers<Gouraud_Alpha_Z_Edge_RGB32, Colorized_Z_Edge>{kGouraudDepthDrawers, kColorizedDepthDrawers}; });
}

// Passes the drawing color on as a strip of a single color. With depth switched off, the colorized
// entry leads it to the depthless blend, where merge control can apply.
void draw_2d_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                        const QK_Point* points) {
    if (!has_color_buffer(renderer_of(owner))) return;
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    draw_2d_colorized_polytriangle_rgb32_z_blend(owner, rendition, count, points, color, true);
}

// The integer form of the same step. Strip edges, when requested, are drawn by the colorized strip
// with this one color and single set to true.
void draw_2di_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                         const QK_DCI_Point* points) {
    if (!has_color_buffer(renderer_of(owner))) return;
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    draw_2di_colorized_polytriangle_rgb32_z_blend(owner, rendition, count, points, color, true);
}
