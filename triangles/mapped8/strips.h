// DC and DCI triangle strips of the 8-bit palette-index buffer: flat (the
// drawing color's index), colorized (one color per triangle, four-candidate
// dither) and gouraud (interpolated, dithered per channel); with and without
// depth; through the complex-clip mask.
//
// Every function has the exact signature of its action record. The DCI
// functions are also called directly: by the DC wrappers, by the gouraud
// engines for near-flat triangles, by the depth functions when a primitive
// switches depth off, and by the 2D and 2DI front ends for runs of triangles
// that lie inside the clip rectangle (the masked engines by their masked
// strips).
#pragma once

#include "quarrowkit.h"

// --- without depth -------------------------------------------------------------------
void draw_dc_polytriangle_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points);
void draw_dci_polytriangle_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_dc_colorized_polytriangle_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                            const QK_RGB32* colors, bool single);
void draw_dci_colorized_polytriangle_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                             const QK_RGB32* colors, bool single);
void draw_dc_gouraud_polytriangle_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                          const QK_RGB32* colors);
void draw_dci_gouraud_polytriangle_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                           const QK_RGB32* colors);

// --- with depth --------------------------------------------------------------------------
void draw_dc_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points);
void draw_dci_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_dc_colorized_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                              const QK_RGB32* colors, bool single);
void draw_dci_colorized_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                               const QK_RGB32* colors, bool single);
void draw_dc_gouraud_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                            const QK_RGB32* colors);
void draw_dci_gouraud_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                             const QK_RGB32* colors);

// --- through the mask (installed nowhere) ------------------------------------------------
void draw_dci_polytriangle_masked_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_dci_colorized_polytriangle_masked_mapped8(QK_Owner, QK_Rendition_Arg, int count,
                                                    const QK_DCI_Point* points, const QK_RGB32* colors,
                                                    bool single);
void draw_dci_gouraud_polytriangle_masked_mapped8(QK_Owner, QK_Rendition_Arg, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors);
void draw_dci_polytriangle_masked_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_dci_colorized_polytriangle_masked_mapped8_z(QK_Owner, QK_Rendition_Arg, int count,
                                                      const QK_DCI_Point* points, const QK_RGB32* colors,
                                                      bool single);
void draw_dci_gouraud_polytriangle_masked_mapped8_z(QK_Owner, QK_Rendition_Arg, int count,
                                                    const QK_DCI_Point* points, const QK_RGB32* colors);
