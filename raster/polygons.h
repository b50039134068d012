// Polygons (A_2D_POLYGON, A_DC_POLYGON, A_2DI_POLYGON, A_DCI_POLYGON). The
// driver has no polygon rasterizer: each polygon becomes triangle strips
// drawn through the polytriangle records, so it follows whatever establish
// installed there.
#pragma once

#include "quarrowkit.h"

// A null color draws in the rendition's drawing color through the flat
// records; a color goes through the colorized records as the one color of
// the strip.
void draw_2d_polygon(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points, const QK_RGB32* color);
void draw_dc_polygon(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points, const QK_RGB32* color);
void draw_2di_polygon(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points, const QK_RGB32* color);
void draw_dci_polygon(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points, const QK_RGB32* color);

// What the host's triangulation hands back to each triangle.
struct Polygon_Triangulation_Context {
    QK_Owner owner;
    const QK_Rendition* rendition;
    const QK_RGB32* color;
};

// One triangle as a three-point strip: through A_2D_COLORIZED_POLYTRIANGLE
// (color, single) or A_2D_POLYTRIANGLE for the 2D callback,
// A_DC_COLORIZED_POLYTRIANGLE or A_DC_POLYTRIANGLE for the DC one.
void emit_polygon_triangle_2d(const QK_Point& a, const QK_Point& b, const QK_Point& c, void* context);
void emit_polygon_triangle_dc(const QK_Point& a, const QK_Point& b, const QK_Point& c, void* context);

// Makes the contour set's data private and projects it along z.
void contour_set_force_projection_z(QK_Contour_Set& set);
// Gives this rendition handle (only) the depth offset: the record and then
// its face state are made private. Null when a private copy can't be made.
Rendition_Face_State* rendition_set_depth_offset(QK_Rendition& rendition, int offset);
