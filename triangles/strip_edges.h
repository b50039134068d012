// Triangle strips drawn as their edges (advanced option 0x20): every edge
// of every triangle once, as 1-pixel polylines in the drawing color, by the
// 32-bit 2DI polyline with depth.
#pragma once

#include "quarrowkit.h"

// For integer strips (the 2DI and DCI entries).
void draw_2di_polytriangle_edges_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
// For float strips (the 2D and DC entries): the points rounded, then as above.
void draw_2d_polytriangle_edges_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points);
