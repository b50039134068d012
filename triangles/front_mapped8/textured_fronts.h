// Textured 2D and 2DI triangle strips of the 8-bit palette-index buffer,
// with depth: the dispatchers of records 20 and 22 (alpha blending off, and
// on: the alpha-test forms), the strips that split a call into inside runs
// (drawn by the textured DCI workers) and crossing triangles (drawn by the
// textured drawers of this family), and their 2D wrappers. Each has the
// exact signature of its action or of the Part's call.
//
// Like the other 8-bit strip entries these look at none of the rendition's
// advanced-option bits, and like every textured strip they never consult the
// complex-clip mask.
#pragma once

#include "quarrowkit.h"

// --- dispatchers (records 20 and 22) ----------------------------------------------
void draw_2d_textured_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                             const QK_RGB32* colors, const QK_Parameter* parameters,
                                             int parameter_width, const float* floats, const QK_Vector* normals);
void draw_2di_textured_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                              const QK_RGB32* colors, const QK_Parameter* parameters,
                                              int parameter_width, const float* floats, const QK_Vector* normals);
void draw_2d_textured_polytriangle_mapped8_z_alphatest(QK_Owner, QK_Rendition_Arg, int count,
                                                       const QK_Point* points, const QK_RGB32* colors,
                                                       const QK_Parameter* parameters, int parameter_width,
                                                       const float* floats, const QK_Vector* normals);
void draw_2di_textured_polytriangle_mapped8_z_alphatest(QK_Owner, QK_Rendition_Arg, int count,
                                                        const QK_DCI_Point* points, const QK_RGB32* colors,
                                                        const QK_Parameter* parameters, int parameter_width,
                                                        const float* floats, const QK_Vector* normals);

// --- 2DI strips ----------------------------------------------------------------------
void draw_2di_textured_modulated_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count,
                                                        const QK_DCI_Point* points, const QK_RGB32* colors,
                                                        const QK_Parameter* parameters, int parameter_width);
void draw_2di_textured_replace_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count,
                                                      const QK_DCI_Point* points, const QK_RGB32* colors,
                                                      const QK_Parameter* parameters, int parameter_width);
void draw_2di_textured_modulated_polytriangle_mapped8_z_alphatest(QK_Owner, QK_Rendition_Arg, int count,
                                                                  const QK_DCI_Point* points,
                                                                  const QK_RGB32* colors,
                                                                  const QK_Parameter* parameters,
                                                                  int parameter_width);
void draw_2di_textured_replace_polytriangle_mapped8_z_alphatest(QK_Owner, QK_Rendition_Arg, int count,
                                                                const QK_DCI_Point* points, const QK_RGB32* colors,
                                                                const QK_Parameter* parameters,
                                                                int parameter_width);

// --- 2D wrappers: round x, y and z, then the 2DI strip ----------------------------------
void draw_2d_textured_modulated_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count,
                                                       const QK_Point* points, const QK_RGB32* colors,
                                                       const QK_Parameter* parameters, int parameter_width);
void draw_2d_textured_replace_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                                     const QK_RGB32* colors, const QK_Parameter* parameters,
                                                     int parameter_width);
void draw_2d_textured_modulated_polytriangle_mapped8_z_alphatest(QK_Owner, QK_Rendition_Arg, int count,
                                                                 const QK_Point* points, const QK_RGB32* colors,
                                                                 const QK_Parameter* parameters,
                                                                 int parameter_width);
void draw_2d_textured_replace_polytriangle_mapped8_z_alphatest(QK_Owner, QK_Rendition_Arg, int count,
                                                               const QK_Point* points, const QK_RGB32* colors,
                                                               const QK_Parameter* parameters,
                                                               int parameter_width);
