// Single-triangle drawers of the 8-bit 2D and 2DI strips: one triangle that
// crosses the clip rectangle, cut to the guard band when a vertex leaves it
// and scan-converted row by row with every row and span clamped to the clip
// rectangle, by the same walker as the 32-bit drawers. What differs is what a
// pixel becomes: a palette index, dithered per channel into the color cube.
//
// A strip entry fills the points, the color and the cube fields of the
// record (and the pattern in patterned mode); the drawer fills the rest.
#pragma once

#include <cstdint>

#include "quarrowkit.h"
#include "raster/channels.h"
#include "triangles/drawer_record.h"

namespace front::mapped8 {

// One color: x and 17.15 depth.
using Flat_Z_Edge = Drawer_Edge<0, true>;
using Gouraud_Edge_Mapped8 = Drawer_Edge<3, false>;
using Gouraud_Z_Edge_Mapped8 = Drawer_Edge<3, true>;

// What the 8-bit families carry beside the walk's own fields.
struct Cube_Fields {
    QK_Color_Cube cube;            // the renderer's copy of the color cube
    int32_t coordinate[3] = {};    // colorized: red, green, blue in 16.16 cube steps, plus 0x80
    uint8_t index = 0;             // one-color: the drawing color's palette index
    uint8_t background_index = 0;  // the pattern background's palette index

    // Gouraud levels: the channel byte times the cube's scale of that
    // channel, so that 256 is one step of the cube.
    int32_t channel_level(QK_RGB32 c, int i) const { return cube_channel_level(cube, c, i); }
};

template <class Edge>
using Record = Triangle_Drawer_Record<Edge, Cube_Fields>;

// drawer(owner, rendition, record, window origin {x, y}).
template <class Edge>
using Drawer = void (*)(QK_Owner, QK_Rendition_Arg, Record<Edge>*, const int32_t* origin);

#define FRONT8_DRAWER(name, edge) void name(QK_Owner, QK_Rendition_Arg, Record<edge>*, const int32_t* origin)

// --- without depth ------------------------------------------------------------------------
FRONT8_DRAWER(draw_clipped_colorized_triangle_solid_mapped8, X_Edge);
FRONT8_DRAWER(draw_clipped_colorized_triangle_pattern_mapped8, X_Edge);
FRONT8_DRAWER(draw_clipped_gouraud_triangle_solid_mapped8, Gouraud_Edge_Mapped8);
FRONT8_DRAWER(draw_clipped_gouraud_triangle_pattern_mapped8, Gouraud_Edge_Mapped8);
FRONT8_DRAWER(draw_clipped_triangle_solid_mapped8, X_Edge);
FRONT8_DRAWER(draw_clipped_triangle_pattern_mapped8, X_Edge);

// --- with depth ----------------------------------------------------------------------------
FRONT8_DRAWER(draw_clipped_colorized_triangle_solid_mapped8_z, Flat_Z_Edge);
FRONT8_DRAWER(draw_clipped_colorized_triangle_pattern_mapped8_z, Flat_Z_Edge);
FRONT8_DRAWER(draw_clipped_gouraud_triangle_solid_mapped8_z, Gouraud_Z_Edge_Mapped8);
FRONT8_DRAWER(draw_clipped_gouraud_triangle_pattern_mapped8_z, Gouraud_Z_Edge_Mapped8);
FRONT8_DRAWER(draw_clipped_triangle_solid_mapped8_z, Flat_Z_Edge);
FRONT8_DRAWER(draw_clipped_triangle_pattern_mapped8_z, Flat_Z_Edge);

// --- through the complex-clip mask, without depth -------------------------------------------
FRONT8_DRAWER(draw_clipped_colorized_triangle_solid_masked_mapped8, X_Edge);
FRONT8_DRAWER(draw_clipped_colorized_triangle_pattern_masked_mapped8, X_Edge);
FRONT8_DRAWER(draw_clipped_gouraud_triangle_solid_masked_mapped8, Gouraud_Edge_Mapped8);
FRONT8_DRAWER(draw_clipped_gouraud_triangle_pattern_masked_mapped8, Gouraud_Edge_Mapped8);
FRONT8_DRAWER(draw_clipped_triangle_solid_masked_mapped8, X_Edge);
FRONT8_DRAWER(draw_clipped_triangle_pattern_masked_mapped8, X_Edge);

// --- through the complex-clip mask, with depth ----------------------------------------------
FRONT8_DRAWER(draw_clipped_colorized_triangle_solid_masked_mapped8_z, Flat_Z_Edge);
FRONT8_DRAWER(draw_clipped_colorized_triangle_pattern_masked_mapped8_z, Flat_Z_Edge);
FRONT8_DRAWER(draw_clipped_gouraud_triangle_solid_masked_mapped8_z, Gouraud_Z_Edge_Mapped8);
FRONT8_DRAWER(draw_clipped_gouraud_triangle_pattern_masked_mapped8_z, Gouraud_Z_Edge_Mapped8);
FRONT8_DRAWER(draw_clipped_triangle_solid_masked_mapped8_z, Flat_Z_Edge);
FRONT8_DRAWER(draw_clipped_triangle_pattern_masked_mapped8_z, Flat_Z_Edge);

#undef FRONT8_DRAWER

}  // namespace front::mapped8
