// Textured DC and DCI triangle strips of the 32-bit color buffer, with depth.
//
// The four entries are installed in the textured records; each decides
// whether the driver draws the strip and which worker does. The DCI workers
// are also called by the 2D and 2DI textured front ends for runs of
// triangles inside the clip rectangle. Every function has the exact
// signature of its record or of the worker it is.
#pragma once

#include "quarrowkit.h"

// --- entries (records 21 and 23) ---------------------------------------------------
void draw_dci_textured_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                            const QK_RGB32* colors, const QK_Parameter* parameters,
                                            int parameter_width, const float* floats, const QK_Vector* normals);
void draw_dc_textured_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                           const QK_RGB32* colors, const QK_Parameter* parameters,
                                           int parameter_width, const float* floats, const QK_Vector* normals);
void draw_dci_textured_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors,
                                                  const QK_Parameter* parameters, int parameter_width,
                                                  const float* floats, const QK_Vector* normals);
void draw_dc_textured_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                                 const QK_RGB32* colors, const QK_Parameter* parameters,
                                                 int parameter_width, const float* floats,
                                                 const QK_Vector* normals);

// --- modulated workers and their DC wrappers ---------------------------------------
void draw_dci_textured_modulated_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count,
                                                      const QK_DCI_Point* points, const QK_RGB32* colors,
                                                      const QK_Parameter* parameters, int parameter_width);
void draw_dci_textured_modulated_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                            const QK_DCI_Point* points, const QK_RGB32* colors,
                                                            const QK_Parameter* parameters, int parameter_width);
void draw_dc_textured_modulated_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count,
                                                     const QK_Point* points, const QK_RGB32* colors,
                                                     const QK_Parameter* parameters, int parameter_width);
void draw_dc_textured_modulated_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                           const QK_Point* points, const QK_RGB32* colors,
                                                           const QK_Parameter* parameters, int parameter_width);

// --- replace workers and their DC wrappers -----------------------------------------
void draw_dci_textured_replace_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count,
                                                    const QK_DCI_Point* points, const QK_Parameter* parameters,
                                                    int parameter_width);
void draw_dci_textured_replace_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                          const QK_DCI_Point* points,
                                                          const QK_Parameter* parameters, int parameter_width);
void draw_dc_textured_replace_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                                   const QK_Parameter* parameters, int parameter_width);
void draw_dc_textured_replace_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                         const QK_Point* points, const QK_Parameter* parameters,
                                                         int parameter_width);
