// Cutting a triangle to an integer rectangle in double precision.
//
// The visible part comes back as a convex polygon of 3 to 8 vertices already
// arranged as a triangle strip, rounded to integer device points, with depth,
// colors, texture parameters and per-vertex floats interpolated. The
// single-triangle drawers of the 2D and 2DI front ends use it for triangles
// that leave the guard band.
#pragma once

#include <cstdint>

#include "quarrowkit.h"

// Side codes of the rectangle; 0 means the point is the edge's own end.
enum : uint16_t {
    CLIP_SIDE_NONE = 0,
    CLIP_SIDE_X_MIN = 1,
    CLIP_SIDE_Y_MAX = 2,
    CLIP_SIDE_X_MAX = 4,
    CLIP_SIDE_Y_MIN = 8,
};

struct Clip_Point {
    double x, y, z;
};

// Room for two points per edge and the four corners.
constexpr int kClipListCapacity = 10;

// The working record of one call, shared with the inner steps.
struct Triangle_Clip_Context {
    Clip_Point vertex[3];
    const QK_RGB32* color[3];      // all null when the triangle has no colors
    const QK_Parameter* param[3];  // all null when it has no parameters
    float weight[3];
    const QK_Vector* normal[3];  // never read
    bool winding;                // det > 0
    bool perspective;
    bool has_colors;
    bool has_params;

    // Planes relative to vertex 0: slopes along x and y.
    double z_dx, z_dy;
    float color_dx[4], color_dy[4];  // bytes 2, 1, 0 and 3 (red, green, blue, alpha)
    float param_dx[3], param_dy[3];
    float weight_dx, weight_dy;

    // The vertex list in boundary order. `count` goes on counting past the
    // capacity so that an over-full list is seen as one not to draw.
    int count;
    Clip_Point position[kClipListCapacity];
    QK_RGB32 colors[kClipListCapacity];
    QK_Parameter params[kClipListCapacity];
    float floats[kClipListCapacity];
    QK_Vector normals[kClipListCapacity];
};

// The whole clipper. The renderer is not used; the rendition gives the
// perspective flag (bit 0 of its texture flags). The output arrays hold 8
// entries each; a null output array is not written. On return *count is the
// vertex count n; only for n of 3 to 8 are the first n entries written, as a
// strip (triangles k, k + 1, k + 2). normals_out is never written.
void clip_triangle_to_rectangle(const QK_Renderer_Data* renderer, const QK_Rendition* rendition,
                                const QK_DCI_Point tri[3], const QK_RGB32* color0, const QK_RGB32* color1,
                                const QK_RGB32* color2, const QK_Parameter* param0, const QK_Parameter* param1,
                                const QK_Parameter* param2, float weight0, float weight1, float weight2,
                                const QK_Vector* normal0, const QK_Vector* normal1, const QK_Vector* normal2,
                                const QK_Int_Rectangle& rect, int* count, QK_DCI_Point* points_out,
                                QK_RGB32* colors_out, QK_Parameter* params_out, QK_Vector* normals_out,
                                float* floats_out);

// --- inner steps ----------------------------------------------------------------------

// Liang-Barsky with side codes for the segment a -> b. Returns whether any of
// it lies in the rectangle; then entry and exit (and their attributes, where
// both ends have them) are written. Colors are interpolated when both end
// colors are given, parameters and floats when both ends' parameters are.
bool clip_edge_to_rectangle(const QK_Rendition* rendition, const QK_Int_Rectangle& rect, const Clip_Point& a,
                            const Clip_Point& b, Clip_Point* entry, Clip_Point* exit, const QK_RGB32* color_a,
                            const QK_RGB32* color_b, QK_RGB32* color_entry, QK_RGB32* color_exit,
                            const QK_Parameter* param_a, const QK_Parameter* param_b, QK_Parameter* param_entry,
                            QK_Parameter* param_exit, const QK_Vector* normal_a, const QK_Vector* normal_b,
                            QK_Vector* normal_entry, QK_Vector* normal_exit, const float* float_a,
                            const float* float_b, float* float_entry, float* float_exit, uint16_t* side_entry,
                            uint16_t* side_exit, bool no_retry);

// Appends the corners met walking the rectangle's boundary from side `from`
// to side `to` in the triangle's winding direction.
void insert_rectangle_corners(Triangle_Clip_Context* context, const QK_Int_Rectangle& rect, uint16_t from,
                              uint16_t to, bool perspective);

bool point_in_triangle(double x, double y, const Triangle_Clip_Context& context);

void triangle_parameters_at_point(const Triangle_Clip_Context& context, double x, double y, QK_Parameter* param_out,
                                  float* float_out, bool perspective);
