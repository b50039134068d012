// Textured DC and DCI triangle strips of the 8-bit palette-index buffer, with
// depth: the entries of the textured records, alpha blending off and on
// (the alpha-test forms), and the workers they choose between. Each texel is
// dithered into the color cube, modulated by the vertex colors or alone.
//
// The DCI workers are also called directly by the 2DI textured front ends
// for runs of a strip that lie inside the clip rectangle; they draw what
// they are given and make no tests of their own.
#pragma once

#include "quarrowkit.h"

// --- entries (records 21 and 23) --------------------------------------------------------
void draw_dci_textured_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                              const QK_RGB32* colors, const QK_Parameter* parameters,
                                              int parameter_width, const float* floats, const QK_Vector* normals);
void draw_dc_textured_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                             const QK_RGB32* colors, const QK_Parameter* parameters,
                                             int parameter_width, const float* floats, const QK_Vector* normals);
void draw_dci_textured_polytriangle_mapped8_z_alphatest(QK_Owner, QK_Rendition_Arg, int count,
                                                        const QK_DCI_Point* points, const QK_RGB32* colors,
                                                        const QK_Parameter* parameters, int parameter_width,
                                                        const float* floats, const QK_Vector* normals);
void draw_dc_textured_polytriangle_mapped8_z_alphatest(QK_Owner, QK_Rendition_Arg, int count,
                                                       const QK_Point* points, const QK_RGB32* colors,
                                                       const QK_Parameter* parameters, int parameter_width,
                                                       const float* floats, const QK_Vector* normals);

// --- modulated workers and their DC wrappers ---------------------------------------
void draw_dci_textured_modulated_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count,
                                                        const QK_DCI_Point* points, const QK_RGB32* colors,
                                                        const QK_Parameter* parameters, int parameter_width);
void draw_dci_textured_modulated_polytriangle_mapped8_z_alphatest(QK_Owner, QK_Rendition_Arg, int count,
                                                                  const QK_DCI_Point* points,
                                                                  const QK_RGB32* colors,
                                                                  const QK_Parameter* parameters,
                                                                  int parameter_width);
void draw_dc_textured_modulated_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count,
                                                       const QK_Point* points, const QK_RGB32* colors,
                                                       const QK_Parameter* parameters, int parameter_width);
void draw_dc_textured_modulated_polytriangle_mapped8_z_alphatest(QK_Owner, QK_Rendition_Arg, int count,
                                                                 const QK_Point* points, const QK_RGB32* colors,
                                                                 const QK_Parameter* parameters,
                                                                 int parameter_width);

// --- replace workers and their DC wrappers (no colors) -----------------------------
void draw_dci_textured_replace_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count,
                                                      const QK_DCI_Point* points, const QK_Parameter* parameters,
                                                      int parameter_width);
void draw_dci_textured_replace_polytriangle_mapped8_z_alphatest(QK_Owner, QK_Rendition_Arg, int count,
                                                                const QK_DCI_Point* points,
                                                                const QK_Parameter* parameters,
                                                                int parameter_width);
void draw_dc_textured_replace_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                                     const QK_Parameter* parameters, int parameter_width);
void draw_dc_textured_replace_polytriangle_mapped8_z_alphatest(QK_Owner, QK_Rendition_Arg, int count,
                                                               const QK_Point* points,
                                                               const QK_Parameter* parameters,
                                                               int parameter_width);

// --- lit worker and its DC wrapper (alpha blending off only) -------------------------
void draw_dci_textured_lit_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors,
                                                  const QK_Parameter* parameters, int parameter_width,
                                                  const QK_Vector* normals);
void draw_dc_textured_lit_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                                 const QK_RGB32* colors, const QK_Parameter* parameters,
                                                 int parameter_width, const QK_Vector* normals);
