// Opaque flat, colorized and gouraud 2D and 2DI strips of the 32-bit buffer,
// without and with depth, and their masked strips. Each entry runs its own
// chain of tests, in its own order, and forwards the call unchanged at the
// first that holds; only then does it split the strip.
#include "triangles/front_rgb32/front_strips.h"

#include "core/mask_cache.h"
#include "triangles/front_rgb32/strip_split.h"
#include "triangles/rgb32/strips.h"

using namespace front;
using namespace front::rgb32;

namespace {

// Each pair lists the solid drawer first and the pattern drawer second, and Crossing_Drawer picks
// one of them per call from start.solid. Both slots have the same type, so a swapped pair would
// still compile and would send solid strips to the pattern drawer. The Edge argument fixes the
// record type that both drawers of a pair receive.
constexpr Drawer_Pair<X_Edge> kColorizedDrawers = {draw_clipped_colorized_triangle_solid_rgb32,
                                                   draw_clipped_colorized_triangle_pattern_rgb32};
constexpr Drawer_Pair<Gouraud_Edge_RGB32> kGouraudDrawers = {draw_clipped_gouraud_triangle_solid_rgb32,
                                                             draw_clipped_gouraud_triangle_pattern_rgb32};
constexpr Drawer_Pair<Colorized_Z_Edge> kColorizedDepthDrawers = {draw_clipped_colorized_triangle_solid_rgb32_z,
                                                        draw_clipped_colorized_triangle_pattern_rgb32_z};
constexpr Drawer_Pair<Gouraud_Z_Edge_RGB32> kGouraudDepthDrawers = {draw_clipped_gouraud_triangle_solid_rgb32_z,
                                                                    draw_clipped_gouraud_triangle_pattern_rgb32_z};
// The masked pairs use the same edge types as their unmasked counterparts, so the compiler accepts
// either one in a split. Each masked entry therefore has to name the masked pair together with the
// masked DCI worker, or the runs and the crossing triangles of one strip would be clipped
// differently.
constexpr Drawer_Pair<X_Edge> kColorizedMaskedDrawers = {draw_clipped_colorized_triangle_solid_masked_rgb32,
                                                         draw_clipped_colorized_triangle_pattern_masked_rgb32};
constexpr Drawer_Pair<Gouraud_Edge_RGB32> kGouraudMaskedDrawers = {draw_clipped_gouraud_triangle_solid_masked_rgb32,
                                                                   draw_clipped_gouraud_triangle_pattern_masked_rgb32};
constexpr Drawer_Pair<Colorized_Z_Edge> kColorizedMaskedDepthDrawers = {draw_clipped_colorized_triangle_solid_masked_rgb32_z,
                                                              draw_clipped_colorized_triangle_pattern_masked_rgb32_z};
constexpr Drawer_Pair<Gouraud_Z_Edge_RGB32> kGouraudMaskedDepthDrawers = {
    draw_clipped_gouraud_triangle_solid_masked_rgb32_z, draw_clipped_gouraud_triangle_pattern_masked_rgb32_z};

// Packs a shaded pair and a one-color pair into the pick callback of split_gouraud_strip, which
// calls it only after the all-inside return. The lambda captures copies of both pairs, so it does
// not lean on the reference parameters once this function has returned. The flat pair must treat
// depth and mask as the shaded one does, because near-flat triangles of the same strip are drawn
// with it: kGouraudDepthDrawers goes with kColorizedDepthDrawers, not with kColorizedDrawers.
template <class Edge, class Flat_Edge>
auto drawers(const Drawer_Pair<Edge>& shaded, const Drawer_Pair<Flat_Edge>& flat) {
    return [=] { return Gouraud_Drawers<Edge, Flat_Edge>{shaded, flat}; };
}

}  // namespace

// --- colorized, without depth --------------------------------------------------------------

void draw_2d_colorized_polytriangle_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                          const QK_Point* points, const QK_RGB32* colors, bool single) {
    if (!has_color_buffer(renderer_of(owner))) return;
    // Transparency is tested before the face pattern, so a transparent strip goes to the blending
    // entry even when its pattern is unsupported here. Both forwards pass the points on unrounded.
    if (transparency_requested(rendition))
        return draw_2d_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, colors, single);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2D_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    // Placed below both forwards, so a short strip still reaches the blending or the standard
    // routine. A strip of count points holds count - 2 triangles: 5 points give triangles 0 to 2,
    // and 2 points give none.
    if (too_few_for_strip(count)) return;
    // The 2DI entry runs its own chain on the rounded points; the mask test and the split take
    // place only there.
    round_and_draw(owner, rendition, count, points, draw_2di_colorized_polytriangle_rgb32, colors, single);
}

void draw_2di_colorized_polytriangle_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                           const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (transparency_requested(rendition))
        return draw_2di_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, colors, single);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2DI_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    if (too_few_for_strip(count)) return;
    // Kept as the last test because mask_applies also makes the clip's mask current, and the
    // masked strip relies on that mask. A strip that was forwarded or dropped above never gets
    // this far.
    if (mask_applies(renderer, rendition))
        return draw_2di_colorized_polytriangle_masked_rgb32(owner, rendition, count, points, colors, single);
    // Runs reach the DCI worker, which merges under merge control; the
    // crossing triangles store their color unmerged.
    split_colorized_strip(owner, rendition, count, points, colors, single,
                          {draw_dci_colorized_polytriangle_rgb32, draw_dci_colorized_polytriangle_rgb32},
                          kColorizedDrawers);
}

// --- gouraud, without depth ------------------------------------------------------------------

void draw_2d_gouraud_polytriangle_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                        const QK_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (transparency_requested(rendition))
        return draw_2d_gouraud_polytriangle_rgb32_blend(owner, rendition, count, points, colors);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2D_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (too_few_for_strip(count)) return;
    round_and_draw(owner, rendition, count, points, draw_2di_gouraud_polytriangle_rgb32, colors);
}

void draw_2di_gouraud_polytriangle_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                         const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (transparency_requested(rendition))
        return draw_2di_gouraud_polytriangle_rgb32_blend(owner, rendition, count, points, colors);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2DI_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (too_few_for_strip(count)) return;
    if (mask_applies(renderer, rendition))
        return draw_2di_gouraud_polytriangle_masked_rgb32(owner, rendition, count, points, colors);
    // Near_RGB decides for each crossing triangle whether the one-color drawers take over.
    // Triangle t has the colors t, t + 1 and t + 2. Where A is near A but not near B, the point
    // colors A, A, A, B give a flat triangle 0 in color A and a shaded triangle 1. Runs keep their
    // gouraud worker whatever their colors are.
    split_gouraud_strip<Near_RGB>(owner, rendition, count, points, colors,
                                  {draw_dci_gouraud_polytriangle_rgb32, draw_dci_gouraud_polytriangle_rgb32},
                                  drawers(kGouraudDrawers, kColorizedDrawers));
}

// --- flat, without depth ------------------------------------------------------------------------

// No merge-control test of its own: under merge control it is a colorized
// strip in the drawing color.
void draw_2d_polytriangle_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points) {
    if (!has_color_buffer(renderer_of(owner))) return;
    // One color goes with single set to true: color_of in the split then returns the same pointer
    // for every triangle, so it does not step past the one element. The call continues through the
    // colorized 2D and 2DI entries and so does not pass the merge-control test of
    // draw_2di_polytriangle_rgb32.
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    draw_2d_colorized_polytriangle_rgb32(owner, rendition, count, points, color, true);
}

void draw_2di_polytriangle_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                 const QK_DCI_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    // Not const, unlike the color of the other flat entries, since the merge branch overwrites its
    // alpha.
    QK_RGB32 color[1] = {drawing_color(rendition)};
    // Merge control has to be caught here, because the colorized 2DI entry tests transparency but
    // not merge control and would store the crossing triangles unmerged. The strip goes straight
    // to the blending entry, past the transparency and pattern tests of the opaque chain. A
    // drawing color with alpha 100 is passed on with alpha 255 in this branch, and with alpha 100
    // below it.
    if (merge_control_in_force(renderer, rendition)) {
        // Merged opaque, whatever the drawing color's alpha.
        color[0].a = 255;
        return draw_2di_colorized_polytriangle_rgb32_blend(owner, rendition, count, points, color, true);
    }
    draw_2di_colorized_polytriangle_rgb32(owner, rendition, count, points, color, true);
}

// --- colorized, with depth -----------------------------------------------------------------------

void draw_2d_colorized_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                            const QK_Point* points, const QK_RGB32* colors, bool single) {
    if (!has_color_buffer(renderer_of(owner))) return;
    // Edges and transparency are not tested at this level; the 2DI entry does that after the
    // rounding. An unsupported pattern therefore goes to the standard routine even on a
    // transparent strip, the reverse of the order without depth.
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2D_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    if (too_few_for_strip(count)) return;
    // Turning to the plain 2D entry before the rounding hands on the original points, and that
    // entry runs its full chain, including the transparency test that this one leaves to the 2DI
    // level.
    if (depth_switched_off(rendition))
        return draw_2d_colorized_polytriangle_rgb32(owner, rendition, count, points, colors, single);
    round_and_draw(owner, rendition, count, points, draw_2di_colorized_polytriangle_rgb32_z, colors, single);
}

void draw_2di_colorized_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                             const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    // Edges come ahead of everything but the color buffer, so a strip wanted as edges is not
    // blended, sent to the standard routine or split by this entry.
    if (strip_edges_requested(rendition)) return draw_strip_edges(owner, rendition, count, points, colors, single);
    if (transparency_requested(rendition))
        return draw_2di_colorized_polytriangle_rgb32_z_blend(owner, rendition, count, points, colors, single);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2DI_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    if (too_few_for_strip(count)) return;
    // Must come before the depth buffer test: with depth switched off the strip needs no depth
    // buffer and is still drawn. The other way round it would vanish on a renderer that has only a
    // color buffer.
    if (depth_switched_off(rendition))
        return draw_2di_colorized_polytriangle_rgb32(owner, rendition, count, points, colors, single);
    if (!has_depth_buffer(renderer)) return;
    if (mask_applies(renderer, rendition))
        return draw_2di_colorized_polytriangle_masked_rgb32_z(owner, rendition, count, points, colors, single);
    // The two inside targets differ here. A strip wholly inside goes through the installed DCI
    // record, so it is drawn by whatever that record holds, while the runs of a crossing strip go
    // straight to the depth worker. Six points all inside make one record call with count 6; if
    // triangles 1 and 2 form a run instead, the worker gets points + 1 with count 4 and, unless
    // single is set, colors + 1.
    split_colorized_strip(owner, rendition, count, points, colors, single,
                          {through_colorized_record, draw_dci_colorized_polytriangle_rgb32_z},
                          kColorizedDepthDrawers);
}

// --- gouraud, with depth -----------------------------------------------------------------------------

void draw_2d_gouraud_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                          const QK_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2D_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (too_few_for_strip(count)) return;
    if (depth_switched_off(rendition))
        return draw_2d_gouraud_polytriangle_rgb32(owner, rendition, count, points, colors);
    round_and_draw(owner, rendition, count, points, draw_2di_gouraud_polytriangle_rgb32_z, colors);
}

// Runs the chain of the colorized depth entry in the same order: edges, transparency, pattern,
// count, depth switched off, depth buffer, mask. Keep the two in step, since several tests can
// hold for one strip and the order decides which routine draws it.
void draw_2di_gouraud_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                           const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (strip_edges_requested(rendition)) return draw_strip_edges(owner, rendition, count, points, colors);
    if (transparency_requested(rendition))
        return draw_2di_gouraud_polytriangle_rgb32_z_blend(owner, rendition, count, points, colors);
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2DI_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (too_few_for_strip(count)) return;
    if (depth_switched_off(rendition))
        return draw_2di_gouraud_polytriangle_rgb32(owner, rendition, count, points, colors);
    if (!has_depth_buffer(renderer)) return;
    if (mask_applies(renderer, rendition))
        return draw_2di_gouraud_polytriangle_masked_rgb32_z(owner, rendition, count, points, colors);
    // Colors belong to points here, so a run that starts at triangle 4 gets points + 4 and colors
    // + 4 and the two stay paired. Near-flat crossing triangles go to the one-color depth pair,
    // which keeps them among the depth drawers.
    split_gouraud_strip<Near_RGB>(owner, rendition, count, points, colors,
                                  {through_gouraud_record, draw_dci_gouraud_polytriangle_rgb32_z},
                                  drawers(kGouraudDepthDrawers, kColorizedDepthDrawers));
}

// --- flat, with depth ------------------------------------------------------------------------------------

void draw_2d_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points) {
    if (!has_color_buffer(renderer_of(owner))) return;
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    draw_2d_colorized_polytriangle_rgb32_z(owner, rendition, count, points, color, true);
}

void draw_2di_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                   const QK_DCI_Point* points) {
    if (!has_color_buffer(renderer_of(owner))) return;
    // The color keeps the alpha of the drawing color, and every further test, edges included, is
    // left to the colorized depth entry.
    const QK_RGB32 color[1] = {drawing_color(rendition)};
    draw_2di_colorized_polytriangle_rgb32_z(owner, rendition, count, points, color, true);
}

// --- through the complex-clip mask ----------------------------------------------------------------------
// Reached after the entry's own tests, when mask_applies has made the clip's
// mask current.

void draw_2di_colorized_polytriangle_masked_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors,
                                                  bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer) || too_few_for_strip(count)) return;
    // The opaque 2DI entry has already sent transparent strips elsewhere, so this test matters to
    // a caller that arrives by another way. Standing before the mask test, it leaves that test to
    // opaque strips.
    if (transparency_requested(rendition))
        return draw_2di_colorized_polytriangle_masked_rgb32_blend(owner, rendition, count, points, colors, single);
    // When this fails nothing is drawn; falling back to the unmasked strip would paint outside the
    // complex clip.
    if (!has_mask_for_buffer(renderer)) return;
    // Both targets are the masked worker itself. Going through the DCI record, as the depth
    // entries do for a whole strip, would leave the masking to whatever routine is installed
    // there.
    split_colorized_strip(
        owner, rendition, count, points, colors, single,
        {draw_dci_colorized_polytriangle_masked_rgb32, draw_dci_colorized_polytriangle_masked_rgb32},
        kColorizedMaskedDrawers);
}

void draw_2di_gouraud_polytriangle_masked_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer) || too_few_for_strip(count)) return;
    // Transparency is not tested here: draw_2di_gouraud_polytriangle_rgb32 has sent such strips to
    // its blending entry before it calls this one.
    if (!has_mask_for_buffer(renderer)) return;
    split_gouraud_strip<Near_RGB>(
        owner, rendition, count, points, colors,
        {draw_dci_gouraud_polytriangle_masked_rgb32, draw_dci_gouraud_polytriangle_masked_rgb32},
        drawers(kGouraudMaskedDrawers, kColorizedMaskedDrawers));
}

void draw_2di_colorized_polytriangle_masked_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                    const QK_DCI_Point* points, const QK_RGB32* colors,
                                                    bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer) || too_few_for_strip(count)) return;
    // Depth buffer and mask are both required, and missing either one drops the strip. The case of
    // depth switched off is settled earlier, in draw_2di_colorized_polytriangle_rgb32_z, which
    // turns to the entry without depth before it asks for the mask.
    if (!has_depth_buffer(renderer) || !has_mask_for_buffer(renderer)) return;
    split_colorized_strip(
        owner, rendition, count, points, colors, single,
        {draw_dci_colorized_polytriangle_masked_rgb32_z, draw_dci_colorized_polytriangle_masked_rgb32_z},
        kColorizedMaskedDepthDrawers);
}

void draw_2di_gouraud_polytriangle_masked_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer) || too_few_for_strip(count)) return;
    // Tested ahead of the buffers, so a strip with depth switched off can still be drawn through
    // the mask on a renderer without a depth buffer.
    if (depth_switched_off(rendition))
        return draw_2di_gouraud_polytriangle_masked_rgb32(owner, rendition, count, points, colors);
    if (!has_depth_buffer(renderer) || !has_mask_for_buffer(renderer)) return;
    split_gouraud_strip<Near_RGB>(
        owner, rendition, count, points, colors,
        {draw_dci_gouraud_polytriangle_masked_rgb32_z, draw_dci_gouraud_polytriangle_masked_rgb32_z},
        drawers(kGouraudMaskedDepthDrawers, kColorizedMaskedDepthDrawers));
}
