// Triangle strips drawn as their edges (advanced option 0x20): every edge
// of every triangle once, as 1-pixel polylines in the drawing color, by the
// 32-bit 2DI polyline with depth.
#pragma once

#include "quarrowkit.h"

// For integer strips (the 2DI and DCI entries).
void draw_2di_polytriangle_edges_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
// For float strips (the 2D and DC entries): the points rounded, then as above.
void draw_2d_polytriangle_edges_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_Point* points);

namespace strip_edges {

// In place of a colorized (colors, single) or gouraud (colors) 2DI strip:
// the edges are drawn in the drawing color; the strip's colors play no part.
inline void draw_strip_edges(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                             const QK_RGB32*, bool) {
    draw_2di_polytriangle_edges_rgb32_z(owner, rendition, count, points);
}
inline void draw_strip_edges(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                             const QK_RGB32*) {
    draw_2di_polytriangle_edges_rgb32_z(owner, rendition, count, points);
}

}  // namespace strip_edges
