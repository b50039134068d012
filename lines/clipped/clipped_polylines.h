// 2DI polylines (A_2DI_POLYLINE, A_2DI_COLORIZED_POLYLINE,
// A_2DI_GOURAUD_POLYLINE) of both color buffers, their masked clip drivers,
// and the double-precision polylines (A_3D_POLYLINE,
// A_3D_COLORIZED_POLYLINE, A_3D_GOURAUD_POLYLINE).
//
// The 2DI points may lie anywhere: each entry clips against the rendition's
// clip rectangle and lights, inside it, the pixels of the unclipped line.
// The draw_ functions with the host's signature are installed by establish;
// the masked drivers are reached from the entries once mask_applies() has
// answered true in the same call.
#pragma once

#include "quarrowkit.h"

// --- A_2DI_POLYLINE: one color -------------------------------------------------------------------
void draw_2di_polyline_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_2di_polyline_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_2di_polyline_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_2di_polyline_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);

// --- A_2DI_COLORIZED_POLYLINE: one color per segment ---------------------------------------------
void draw_2di_colorized_polyline_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                       const QK_RGB32* colors, bool single);
void draw_2di_colorized_polyline_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                         const QK_RGB32* colors, bool single);
void draw_2di_colorized_polyline_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                         const QK_RGB32* colors, bool single);
void draw_2di_colorized_polyline_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                           const QK_RGB32* colors, bool single);

// --- A_2DI_GOURAUD_POLYLINE: one color per point -------------------------------------------------
void draw_2di_gouraud_polyline_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                     const QK_RGB32* colors);
void draw_2di_gouraud_polyline_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                       const QK_RGB32* colors);
void draw_2di_gouraud_polyline_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                       const QK_RGB32* colors);
void draw_2di_gouraud_polyline_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                         const QK_RGB32* colors);

// --- the masked clip drivers ------------------------------------------------------------------------
// The one-color ones rely on their entry's tests (color image, count,
// pattern and weight); the others repeat them.
void draw_2di_polyline_masked_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_2di_polyline_masked_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_2di_colorized_polyline_masked_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                              const QK_RGB32* colors, bool single);
void draw_2di_colorized_polyline_masked_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                                const QK_RGB32* colors, bool single);
void draw_2di_gouraud_polyline_masked_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                            const QK_RGB32* colors);
void draw_2di_gouraud_polyline_masked_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                              const QK_RGB32* colors);

// --- A_3D_POLYLINE, A_3D_COLORIZED_POLYLINE, A_3D_GOURAUD_POLYLINE: double precision -------------
// Pre-clipped to a box of 2^30 around the window origin, rounded and handed
// to the 2DI records with the window origin zero for the call.
void draw_3d_polyline(QK_Owner, QK_Rendition_Arg, int count, const QK_Point_D* points);
void draw_3d_colorized_polyline(QK_Owner, QK_Rendition_Arg, int count, const QK_Point_D* points,
                                const QK_RGB32* colors, bool single);
void draw_3d_gouraud_polyline(QK_Owner, QK_Rendition_Arg, int count, const QK_Point_D* points,
                              const QK_RGB32* colors);
