// DC and DCI triangle strips of the 32-bit color buffer: flat, colorized and
// gouraud; with and without depth; through the complex-clip mask; blended and
// merged.
//
// Every function has the exact signature of its action record. The DCI
// workers are also called directly: by the DC wrappers, by the flat entries,
// by the gouraud workers for near-flat triangles, by the depth workers when a
// primitive switches depth off, and by the 2D and 2DI front ends for runs of
// triangles that lie inside the clip rectangle.
#pragma once

#include "quarrowkit.h"

// --- opaque, without depth -------------------------------------------------------
void draw_dc_polytriangle_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points);
// No color array is passed, so the color can only come from the owner or the rendition. Each point
// after the second closes one more triangle: 5 points make 3.
void draw_dci_polytriangle_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
// colors and single have the same types and places as in the DCI form, so a DC wrapper can pass
// them on and swap only the points.
void draw_dc_colorized_polytriangle_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                          const QK_RGB32* colors, bool single);
// With Near_Flat_Route::Store a gouraud call bypasses its near_flat function and uses
// store_near_flat, which has to give this worker's pixels: a three-point strip in its first color.
// A change to the opaque colorized rule must therefore be made in both places.
void draw_dci_colorized_polytriangle_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                           const QK_RGB32* colors, bool single);
void draw_dc_gouraud_polytriangle_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                        const QK_RGB32* colors);
// There is no single flag here; draw_gouraud_strip passes false to walk_strip in its place. Where
// the narrow form applies, a two-pixel span takes the left edge value and then the mean, so a
// channel running from 10 to 20 gives 10 and 15.
void draw_dci_gouraud_polytriangle_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                         const QK_RGB32* colors);

// --- opaque, with depth ----------------------------------------------------------
void draw_dc_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points);
void draw_dci_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_dc_colorized_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                            const QK_RGB32* colors, bool single);
// store_near_flat_with_depth_options mirrors this worker inside gouraud calls. If the way the test
// mode or the write flag is honored changes here, near-flat triangles need the same change there.
void draw_dci_colorized_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                             const QK_RGB32* colors, bool single);
void draw_dc_gouraud_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                          const QK_RGB32* colors);
// In an unmasked walk with depth only Store_With_Depth_Options sets the direct path. Plain Store
// has no effect there, and near-flat triangles go through the near_flat function.
void draw_dci_gouraud_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                           const QK_RGB32* colors);

// --- opaque, through the mask (installed nowhere) --------------------------------
void draw_dci_colorized_polytriangle_masked_rgb32(QK_Owner, QK_Rendition_Arg, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors, bool single);
// In a masked walk draw_gouraud_strip never sets the direct path, whatever the route, since
// store_near_flat writes to an unmasked target. The function passed for near-flat triangles must
// therefore apply the mask itself.
void draw_dci_gouraud_polytriangle_masked_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                                const QK_RGB32* colors);
void draw_dci_colorized_polytriangle_masked_rgb32_z(QK_Owner, QK_Rendition_Arg, int count,
                                                    const QK_DCI_Point* points, const QK_RGB32* colors,
                                                    bool single);
void draw_dci_gouraud_polytriangle_masked_rgb32_z(QK_Owner, QK_Rendition_Arg, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors);

// --- blended (and merged), without depth -------------------------------------------
void draw_dc_polytriangle_rgb32_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points);
void draw_dci_polytriangle_rgb32_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_dc_colorized_polytriangle_rgb32_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                                const QK_RGB32* colors, bool single);
void draw_dci_colorized_polytriangle_rgb32_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                 const QK_DCI_Point* points, const QK_RGB32* colors, bool single);
// The masked forms exist for DCI points only, so a DC strip has to be rounded before it can be
// drawn through the mask.
void draw_dci_colorized_polytriangle_masked_rgb32_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                        const QK_DCI_Point* points, const QK_RGB32* colors,
                                                        bool single);
void draw_dc_gouraud_polytriangle_rgb32_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                              const QK_RGB32* colors);
// A blended call has to keep the Through_Action route: both direct routes end in Store_Color,
// which would overwrite the pixel instead of blending it.
void draw_dci_gouraud_polytriangle_rgb32_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                               const QK_RGB32* colors);
void draw_dci_gouraud_polytriangle_masked_rgb32_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                      const QK_DCI_Point* points, const QK_RGB32* colors);

// --- blended, with depth -------------------------------------------------------------
void draw_dc_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points);
// This group has neither merged nor masked forms; those are declared without depth only.
void draw_dci_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_dc_colorized_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                                  const QK_RGB32* colors, bool single);
void draw_dci_colorized_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                   const QK_DCI_Point* points, const QK_RGB32* colors,
                                                   bool single);
void draw_dc_gouraud_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                                const QK_RGB32* colors);
void draw_dci_gouraud_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                 const QK_DCI_Point* points, const QK_RGB32* colors);
