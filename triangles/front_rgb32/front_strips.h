// 2D and 2DI triangle strips of the 32-bit color buffer, whose points may lie
// anywhere in device space, and the double-precision strips of both color
// systems.
//
// Every function has the exact signature of its action record. The 2DI
// entries classify the points against the clip rectangle: runs of triangles
// that lie inside go to the DCI rasterizers, triangles wholly beyond one side
// are skipped, and every other triangle is scan-converted here, clamped to
// the clip rectangle row by row (triangle_drawers.h). The 2D entries round
// their points and call the 2DI entry of their kind; the flat entries draw a
// one-color colorized strip in the drawing color.
#pragma once

#include "quarrowkit.h"

// --- opaque, without depth -------------------------------------------------------
void draw_2d_polytriangle_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points);
void draw_2di_polytriangle_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_2d_colorized_polytriangle_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                          const QK_RGB32* colors, bool single);
void draw_2di_colorized_polytriangle_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                           const QK_RGB32* colors, bool single);
void draw_2d_gouraud_polytriangle_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                        const QK_RGB32* colors);
void draw_2di_gouraud_polytriangle_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                         const QK_RGB32* colors);

// --- opaque, with depth ------------------------------------------------------------
void draw_2d_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points);
void draw_2di_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_2d_colorized_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                            const QK_RGB32* colors, bool single);
void draw_2di_colorized_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                             const QK_RGB32* colors, bool single);
void draw_2d_gouraud_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                          const QK_RGB32* colors);
void draw_2di_gouraud_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                           const QK_RGB32* colors);

// --- opaque, through the complex-clip mask (reached from the entries above) ------------
void draw_2di_colorized_polytriangle_masked_rgb32(QK_Owner, QK_Rendition_Arg, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors, bool single);
void draw_2di_gouraud_polytriangle_masked_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                                const QK_RGB32* colors);
void draw_2di_colorized_polytriangle_masked_rgb32_z(QK_Owner, QK_Rendition_Arg, int count,
                                                    const QK_DCI_Point* points, const QK_RGB32* colors,
                                                    bool single);
void draw_2di_gouraud_polytriangle_masked_rgb32_z(QK_Owner, QK_Rendition_Arg, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors);

// --- blended (and merged), without depth ------------------------------------------------
void draw_2d_polytriangle_rgb32_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points);
void draw_2di_polytriangle_rgb32_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_2d_colorized_polytriangle_rgb32_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                                const QK_RGB32* colors, bool single);
void draw_2di_colorized_polytriangle_rgb32_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                 const QK_DCI_Point* points, const QK_RGB32* colors, bool single);
void draw_2di_colorized_polytriangle_masked_rgb32_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                        const QK_DCI_Point* points, const QK_RGB32* colors,
                                                        bool single);
void draw_2d_gouraud_polytriangle_rgb32_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                              const QK_RGB32* colors);
void draw_2di_gouraud_polytriangle_rgb32_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                               const QK_RGB32* colors);

// --- blended, with depth ------------------------------------------------------------------
void draw_2d_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points);
void draw_2di_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_2d_colorized_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                                  const QK_RGB32* colors, bool single);
void draw_2di_colorized_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                   const QK_DCI_Point* points, const QK_RGB32* colors,
                                                   bool single);
void draw_2d_gouraud_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                                const QK_RGB32* colors);
void draw_2di_gouraud_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                 const QK_DCI_Point* points, const QK_RGB32* colors);

// --- double precision, both color systems -------------------------------------------------
// Points far outside the window are cut down in double precision and the
// pieces handed, as integer points relative to a zeroed window origin, to
// whatever records 2, 7, 12 and 22 hold.
void draw_3d_polytriangle(QK_Owner, QK_Rendition_Arg, int count, const QK_Point_D* points);
void draw_3d_colorized_polytriangle(QK_Owner, QK_Rendition_Arg, int count, const QK_Point_D* points,
                                    const QK_RGB32* colors, bool single);
void draw_3d_gouraud_polytriangle(QK_Owner, QK_Rendition_Arg, int count, const QK_Point_D* points,
                                  const QK_RGB32* colors);
// Record 22 receives the attributes that were given; without floats under
// non-zero texture flags, a strip that needs cutting gets one float per
// point derived from the rendition's transform.
void draw_3d_textured_polytriangle(QK_Owner, QK_Rendition_Arg, int count, const QK_Point_D* points,
                                   const QK_RGB32* colors, const QK_Parameter* params, int param_width,
                                   const float* floats, const QK_Vector* normals);
// The adjoint of the matrix's data as one acquired reference in out; a
// matrix without data first gets single-precision identity data.
void rendition_matrix_adjoint(QK_Matrix* matrix, Counted_Handle<QK_Matrix_Data>* out);
