// 2D and 2DI triangle strips of the 8-bit palette-index buffer: one-color
// (the drawing color's index), colorized and gouraud, without and with
// depth, and their strips through the complex-clip mask. Each has the exact
// signature of its action record.
//
// Unlike the 32-bit entries these look at none of the rendition's
// advanced-option bits: a strip is drawn filled and opaque whatever its
// transparency and draw-as-edges bits hold.
#pragma once

#include "quarrowkit.h"

// --- without depth -----------------------------------------------------------------------
void draw_2d_polytriangle_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points);
void draw_2di_polytriangle_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_2d_colorized_polytriangle_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                            const QK_RGB32* colors, bool single);
void draw_2di_colorized_polytriangle_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                             const QK_RGB32* colors, bool single);
void draw_2d_gouraud_polytriangle_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                          const QK_RGB32* colors);
void draw_2di_gouraud_polytriangle_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                           const QK_RGB32* colors);

// --- with depth ------------------------------------------------------------------------------
void draw_2d_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points);
void draw_2di_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_2d_colorized_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                              const QK_RGB32* colors, bool single);
void draw_2di_colorized_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                               const QK_RGB32* colors, bool single);
void draw_2d_gouraud_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points,
                                            const QK_RGB32* colors);
void draw_2di_gouraud_polytriangle_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                             const QK_RGB32* colors);

// --- through the complex-clip mask (reached from the 2DI entries once
// mask_applies has made the clip's mask current; installed nowhere) ----------------------
void draw_2di_polytriangle_masked_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_2di_colorized_polytriangle_masked_mapped8(QK_Owner, QK_Rendition_Arg, int count,
                                                    const QK_DCI_Point* points, const QK_RGB32* colors,
                                                    bool single);
void draw_2di_gouraud_polytriangle_masked_mapped8(QK_Owner, QK_Rendition_Arg, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors);
void draw_2di_polytriangle_masked_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_2di_colorized_polytriangle_masked_mapped8_z(QK_Owner, QK_Rendition_Arg, int count,
                                                      const QK_DCI_Point* points, const QK_RGB32* colors,
                                                      bool single);
void draw_2di_gouraud_polytriangle_masked_mapped8_z(QK_Owner, QK_Rendition_Arg, int count,
                                                    const QK_DCI_Point* points, const QK_RGB32* colors);
