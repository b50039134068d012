// Textured 2D and 2DI triangle strips of the 32-bit color buffer, with depth:
// the dispatchers of records 20 and 22, the strips that split a call into
// inside runs (drawn by the textured DCI workers) and crossing triangles
// (drawn by the textured drawers), and those drawers.
#pragma once

#include "quarrowkit.h"

// --- dispatchers (records 20 and 22) ----------------------------------------------
void draw_2d_textured_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                           const QK_RGB32* colors, const QK_Parameter* parameters,
                                           int parameter_width, const float* floats, const QK_Vector* normals);
// The double-precision strip calls whatever the 2DI textured record holds, once for each inside
// run and once for each pre-clipped piece. Its colors, floats and normals are null when its own
// caller gave none, but its parameters are not null and its width is at least 1.
void draw_2di_textured_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                            const QK_RGB32* colors, const QK_Parameter* parameters,
                                            int parameter_width, const float* floats, const QK_Vector* normals);
// The parameter list matches the unblended 2D dispatcher's exactly, so one function pointer type
// fits both; a change to one signature has to be made to the other.
void draw_2d_textured_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                                 const QK_RGB32* colors, const QK_Parameter* parameters,
                                                 int parameter_width, const float* floats,
                                                 const QK_Vector* normals);
// Attributes follow the points. The double-precision caller steps colors, floats and normals by
// one per point and parameters by parameter_width, so with a width of 3 the parameters of point 4
// start at element 12.
void draw_2di_textured_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors,
                                                  const QK_Parameter* parameters, int parameter_width,
                                                  const float* floats, const QK_Vector* normals);

// --- strips and their 2D wrappers ---------------------------------------------------
void draw_2di_textured_modulated_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count,
                                                      const QK_DCI_Point* points, const QK_RGB32* colors,
                                                      const QK_Parameter* parameters, int parameter_width);
// The replace strip takes colors just as the modulated one does, which gives the four 2DI strips
// one signature. None of them has floats or normals, so whatever depends on those has to be
// settled before a strip is called.
void draw_2di_textured_replace_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count,
                                                    const QK_DCI_Point* points, const QK_RGB32* colors,
                                                    const QK_Parameter* parameters, int parameter_width);
// Neighbouring triangles of a strip share two points, so drawing part of one takes two points more
// than it has triangles: 5 triangles need 7 points, with colors and parameters advanced to the
// same first point.
void draw_2di_textured_modulated_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                            const QK_DCI_Point* points, const QK_RGB32* colors,
                                                            const QK_Parameter* parameters, int parameter_width);
void draw_2di_textured_replace_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                          const QK_DCI_Point* points, const QK_RGB32* colors,
                                                          const QK_Parameter* parameters, int parameter_width);
// Colors and parameters are matched to points by index, so turning float points into integer ones
// must keep their number and order; dropping one point would shift the attributes of all later
// ones.
void draw_2d_textured_modulated_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                                     const QK_RGB32* colors, const QK_Parameter* parameters,
                                                     int parameter_width);
void draw_2d_textured_replace_polytriangle_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                                   const QK_RGB32* colors, const QK_Parameter* parameters,
                                                   int parameter_width);
void draw_2d_textured_modulated_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                           const QK_Point* points, const QK_RGB32* colors,
                                                           const QK_Parameter* parameters, int parameter_width);
void draw_2d_textured_replace_polytriangle_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, int count,
                                                         const QK_Point* points, const QK_RGB32* colors,
                                                         const QK_Parameter* parameters, int parameter_width);
