// Single-triangle drawers of the 32-bit 2D and 2DI strips (the record and
// its edges are triangles/drawer_record.h).
#pragma once

#include <cstdint>

#include "quarrowkit.h"
#include "triangles/drawer_record.h"

namespace front::rgb32 {

using Colorized_Z_Edge = Drawer_Edge<0, true>;  // one color, depth and x
using Gouraud_Edge_RGB32 = Drawer_Edge<3, false>;
using Gouraud_Z_Edge_RGB32 = Drawer_Edge<3, true>;
using Gouraud_Alpha_Edge_RGB32 = Drawer_Edge<4, false>;
using Gouraud_Alpha_Z_Edge_RGB32 = Drawer_Edge<4, true>;

// drawer(owner, rendition, record, window origin {x, y}).
template <class Edge>
using Triangle_Drawer = void (*)(QK_Owner, QK_Rendition_Arg, Triangle_Drawer_Record<Edge>*, const int32_t* origin);

// --- opaque, without depth ----------------------------------------------------------
void draw_clipped_colorized_triangle_solid_rgb32(QK_Owner, QK_Rendition_Arg, Triangle_Drawer_Record<X_Edge>*,
                                                 const int32_t*);
// Has exactly the signature of the solid drawer before it, so both fit one Triangle_Drawer<X_Edge>
// pointer. The compiler cannot catch a solid drawer picked where a pattern one is needed; only the
// selecting code keeps them apart.
void draw_clipped_colorized_triangle_pattern_rgb32(QK_Owner, QK_Rendition_Arg, Triangle_Drawer_Record<X_Edge>*,
                                                   const int32_t*);
// Takes a record built on Drawer_Edge<3, false>. Each edge type gives a distinct Triangle_Drawer
// type, so a pointer chosen for this record cannot hold a drawer of the depth or alpha edges: the
// record and the drawer have to be chosen together.
void draw_clipped_gouraud_triangle_solid_rgb32(QK_Owner, QK_Rendition_Arg,
                                               Triangle_Drawer_Record<Gouraud_Edge_RGB32>*, const int32_t*);
void draw_clipped_gouraud_triangle_pattern_rgb32(QK_Owner, QK_Rendition_Arg,
                                                 Triangle_Drawer_Record<Gouraud_Edge_RGB32>*, const int32_t*);

// --- opaque, with depth ---------------------------------------------------------------
void draw_clipped_colorized_triangle_solid_rgb32_z(QK_Owner, QK_Rendition_Arg, Triangle_Drawer_Record<Colorized_Z_Edge>*,
                                                   const int32_t*);
// The edge is Drawer_Edge<0, true>: depth travels with x along the edges, while the single color
// does not, hence the 0. The gouraud drawers with depth use 3 in the same place.
void draw_clipped_colorized_triangle_pattern_rgb32_z(QK_Owner, QK_Rendition_Arg, Triangle_Drawer_Record<Colorized_Z_Edge>*,
                                                     const int32_t*);
void draw_clipped_gouraud_triangle_solid_rgb32_z(QK_Owner, QK_Rendition_Arg,
                                                 Triangle_Drawer_Record<Gouraud_Z_Edge_RGB32>*, const int32_t*);
// Shares Gouraud_Z_Edge_RGB32 with the solid form and with both masked forms, four drawers in all,
// so one prepared record type serves whichever of them is selected.
void draw_clipped_gouraud_triangle_pattern_rgb32_z(QK_Owner, QK_Rendition_Arg,
                                                   Triangle_Drawer_Record<Gouraud_Z_Edge_RGB32>*, const int32_t*);

// --- opaque, through the complex-clip mask --------------------------------------------
void draw_clipped_colorized_triangle_solid_masked_rgb32(QK_Owner, QK_Rendition_Arg,
                                                        Triangle_Drawer_Record<X_Edge>*, const int32_t*);
// The mask is not a parameter. The signature equals that of the unmasked drawer, so choosing this
// function is the only thing in the call that asks for masking.
void draw_clipped_colorized_triangle_pattern_masked_rgb32(QK_Owner, QK_Rendition_Arg,
                                                          Triangle_Drawer_Record<X_Edge>*, const int32_t*);
void draw_clipped_gouraud_triangle_solid_masked_rgb32(QK_Owner, QK_Rendition_Arg,
                                                      Triangle_Drawer_Record<Gouraud_Edge_RGB32>*, const int32_t*);
void draw_clipped_gouraud_triangle_pattern_masked_rgb32(QK_Owner, QK_Rendition_Arg,
                                                        Triangle_Drawer_Record<Gouraud_Edge_RGB32>*,
                                                        const int32_t*);
// Masking does not change the edge type: a record set up for the unmasked depth drawer has the
// type this one expects. The same holds for the three masked depth drawers that follow.
void draw_clipped_colorized_triangle_solid_masked_rgb32_z(QK_Owner, QK_Rendition_Arg,
                                                          Triangle_Drawer_Record<Colorized_Z_Edge>*, const int32_t*);
void draw_clipped_colorized_triangle_pattern_masked_rgb32_z(QK_Owner, QK_Rendition_Arg,
                                                            Triangle_Drawer_Record<Colorized_Z_Edge>*, const int32_t*);
void draw_clipped_gouraud_triangle_solid_masked_rgb32_z(QK_Owner, QK_Rendition_Arg,
                                                        Triangle_Drawer_Record<Gouraud_Z_Edge_RGB32>*,
                                                        const int32_t*);
void draw_clipped_gouraud_triangle_pattern_masked_rgb32_z(QK_Owner, QK_Rendition_Arg,
                                                          Triangle_Drawer_Record<Gouraud_Z_Edge_RGB32>*,
                                                          const int32_t*);

// --- blended or merged, without depth -------------------------------------------------
void draw_clipped_colorized_triangle_solid_rgb32_blend(QK_Owner, QK_Rendition_Arg, Triangle_Drawer_Record<X_Edge>*,
                                                       const int32_t*);
// Blending leaves the colorized edge as it is. Solid or pattern, masked or not, opaque or blended
// makes 2 x 2 x 2 = 8 drawers on X_Edge, all interchangeable to the compiler, so a wrong pick
// among them builds without a diagnostic.
void draw_clipped_colorized_triangle_pattern_rgb32_blend(QK_Owner, QK_Rendition_Arg,
                                                         Triangle_Drawer_Record<X_Edge>*, const int32_t*);
void draw_clipped_colorized_triangle_solid_masked_rgb32_blend(QK_Owner, QK_Rendition_Arg,
                                                              Triangle_Drawer_Record<X_Edge>*, const int32_t*);
void draw_clipped_colorized_triangle_pattern_masked_rgb32_blend(QK_Owner, QK_Rendition_Arg,
                                                                Triangle_Drawer_Record<X_Edge>*, const int32_t*);
// Here blending does change the record: the edge is Drawer_Edge<4, false> against <3, false> for
// the opaque gouraud drawers. Whether to blend must therefore be settled before a gouraud record
// is set up, whereas for a colorized triangle it can wait until the drawer is picked.
void draw_clipped_gouraud_triangle_solid_rgb32_blend(QK_Owner, QK_Rendition_Arg,
                                                     Triangle_Drawer_Record<Gouraud_Alpha_Edge_RGB32>*,
                                                     const int32_t*);
void draw_clipped_gouraud_triangle_pattern_rgb32_blend(QK_Owner, QK_Rendition_Arg,
                                                       Triangle_Drawer_Record<Gouraud_Alpha_Edge_RGB32>*,
                                                       const int32_t*);
// Same alpha record as the two unmasked blended drawers, so only the function changes when a mask
// comes into play.
void draw_clipped_gouraud_triangle_solid_masked_rgb32_blend(QK_Owner, QK_Rendition_Arg,
                                                            Triangle_Drawer_Record<Gouraud_Alpha_Edge_RGB32>*,
                                                            const int32_t*);
void draw_clipped_gouraud_triangle_pattern_masked_rgb32_blend(QK_Owner, QK_Rendition_Arg,
                                                              Triangle_Drawer_Record<Gouraud_Alpha_Edge_RGB32>*,
                                                              const int32_t*);

// --- blended, with depth --------------------------------------------------------------
void draw_clipped_colorized_triangle_solid_rgb32_z_blend(QK_Owner, QK_Rendition_Arg,
                                                         Triangle_Drawer_Record<Colorized_Z_Edge>*, const int32_t*);
// Uses the same Colorized_Z_Edge record as the opaque depth drawers, masked and unmasked; again
// nothing but the chosen function says that the pixels are blended.
void draw_clipped_colorized_triangle_pattern_rgb32_z_blend(QK_Owner, QK_Rendition_Arg,
                                                           Triangle_Drawer_Record<Colorized_Z_Edge>*, const int32_t*);
// Drawer_Edge<4, true> combines both extensions of the plain gouraud edge, the fourth channel and
// depth. Neither the <4, false> record nor the <3, true> record matches it.
void draw_clipped_gouraud_triangle_solid_rgb32_z_blend(QK_Owner, QK_Rendition_Arg,
                                                       Triangle_Drawer_Record<Gouraud_Alpha_Z_Edge_RGB32>*,
                                                       const int32_t*);
void draw_clipped_gouraud_triangle_pattern_rgb32_z_blend(QK_Owner, QK_Rendition_Arg,
                                                         Triangle_Drawer_Record<Gouraud_Alpha_Z_Edge_RGB32>*,
                                                         const int32_t*);

}  // namespace front::rgb32
