/*
 * Draws polygons by cutting them into strips and handing those to the owner's polytriangle
 * actions. A face pattern with an unknown id sends the whole polygon to the host's standard
 * routine instead. Otherwise a triangle goes out directly, a small float polygon that ranks 0
 * becomes one zig-zag strip, and the rest are triangulated by a contour set, which calls back once
 * per triangle. Integer polygons beyond three points are converted to float and finish on the same
 * callback path.
 */
#include "raster/polygons.h"

#include <cstddef>

#include "core/raster_renderer.h"
#include "raster/entry_checks.h"
#include "raster/scratch.h"

namespace {

// Bounds the strip array on the stack: a polygon of 64 points still fits, one of 65 is
// triangulated.
constexpr int kStripPointsMax = 64;

// The float polytriangle records a polygon's triangles go through.
struct Triangle_Records {
    int flat;
    int colorized;
    QK_Triangle_Callback emit;
};
// Integer polygons of more than three points end in these float records as well, 2DI in the first
// set and DCI in the second.
const Triangle_Records k2DRecords = {A_2D_POLYTRIANGLE, A_2D_COLORIZED_POLYTRIANGLE, emit_polygon_triangle_2d};
const Triangle_Records kDCRecords = {A_DC_POLYTRIANGLE, A_DC_COLORIZED_POLYTRIANGLE, emit_polygon_triangle_dc};

// A strip of one color: the given one as the single color of a colorized
// strip, or the drawing color through the flat record.
void draw_strip(QK_Owner owner, const QK_Rendition* rendition, const Triangle_Records& records, int count,
                const QK_Point* points, const QK_RGB32* color) {
    if (color)
        qk_call_action<Colorized_2D_Action>(owner, records.colorized, rendition, count, points, color, true);
    else
        qk_call_action<Polytriangle_2D_Action>(owner, records.flat, rendition, count, points);
}

void triangulate_polygon(QK_Owner owner, const QK_Rendition* rendition, const Triangle_Records& records, int count,
                         const QK_Point* points, const QK_RGB32* color) {
    QK_Contour_Set set(count, points, false);
    if (!set) return;
    // This must come before triangulate, so that the cut is made on the projected outline.
    contour_set_force_projection_z(set);
    // The context lives in this stack frame and borrows the rendition and color, so it is valid
    // only for callbacks made while triangulate runs.
    Polygon_Triangulation_Context context = {owner, rendition, color};
    set->triangulate(records.emit, &context);
}

// A convex polygon zig-zags from its first point: p0, p1, p(n-1), p2,
// p(n-2), ... so that each triangle of the strip is a slice across it.
void zig_zag(int count, const QK_Point* points, QK_Point* strip) {
    // Odd places count up from 1 and even places down from the last point. Six points give p0, p1,
    // p5, p2, p4, p3, each used once. The strip needs room for count points.
    int low = 1, high = count - 1;
    strip[0] = points[0];
    for (int k = 1; k < count; ++k) strip[k] = (k & 1) ? points[low++] : points[high--];
}

template <class Standard>
void draw_float_polygon(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points,
                        const QK_RGB32* color, const Triangle_Records& records, Standard standard) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    // Tested before the count and the null check, so the standard routine also receives short or
    // null polygons.
    if (face_pattern_id_unknown(rendition)) {
        standard(owner, rendition, count, points, color);
        return;
    }
    if (count < 3 || !points) return;

    // While a strip is drawn as its edges, its polygons take the strip's
    // depth offset; the caller's rendition never sees it, since the local
    // handle is released (with any private copy) on every way out.
    QK_Rendition local(*rendition);
    // Zero means no override. When the face already has the wanted offset, no private copy is
    // made; when a copy is needed but fails, the polygon is not drawn.
    const int32_t override_offset = r->Depth_Offset_Override;
    if (override_offset != 0 && override_offset != (*rendition)->face->depth_offset &&
        !rendition_set_depth_offset(local, override_offset))
        return;

    if (count == 3) {
        draw_strip(owner, &local, records, 3, points, color);
        return;
    }
    // The count is compared first, so larger polygons are never ranked and cannot overrun the
    // array.
    if (count <= kStripPointsMax && QN_Rank_Polygon(count, points) == 0) {
        QK_Point strip[kStripPointsMax];
        zig_zag(count, points, strip);
        draw_strip(owner, &local, records, count, strip, color);
        return;
    }
    triangulate_polygon(owner, &local, records, count, points, color);
}

template <class Flat, class Colorized, class Standard>
void draw_integer_polygon(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                          const QK_RGB32* color, int flat_record, int colorized_record,
                          const Triangle_Records& records, Standard standard) {
    if (face_pattern_id_unknown(rendition)) {
        standard(owner, rendition, count, points, color);
        return;
    }
    if (count < 3 || !points) return;
    // A triangle needs no cutting, so it keeps its integer points and its integer record.
    if (count == 3) {
        if (color) qk_call_action<Colorized>(owner, colorized_record, rendition, 3, points, color, false);
        else qk_call_action<Flat>(owner, flat_record, rendition, 3, points);
        return;
    }
    // The scratch object holds the converted points until the function returns, after
    // triangulation is done. A float holds integers exactly up to 2^24; larger coordinates may be
    // rounded.
    Scratch<QK_Point> scratch(count);
    QK_Point* converted = scratch.data();
    for (int i = 0; i < count; ++i)
        converted[i] = QK_Point{float(points[i].x), float(points[i].y), float(points[i].z)};
    triangulate_polygon(owner, rendition, records, count, converted, color);
}

void emit_triangle(const QK_Point& a, const QK_Point& b, const QK_Point& c, void* context,
                   const Triangle_Records& records) {
    // The cast relies on triangulate_polygon passing a Polygon_Triangulation_Context as the
    // context.
    const auto* ctx = static_cast<const Polygon_Triangulation_Context*>(context);
    const QK_Point triangle[3] = {a, b, c};
    draw_strip(ctx->owner, ctx->rendition, records, 3, triangle, ctx->color);
}

}  // namespace

// The context does not say which records to use, so each family has its own callback to supply
// them.
void emit_polygon_triangle_2d(const QK_Point& a, const QK_Point& b, const QK_Point& c, void* context) {
    emit_triangle(a, b, c, context, k2DRecords);
}

void emit_polygon_triangle_dc(const QK_Point& a, const QK_Point& b, const QK_Point& c, void* context) {
    emit_triangle(a, b, c, context, kDCRecords);
}

void contour_set_force_projection_z(QK_Contour_Set& set) {
    // If no private copy can be had, the set keeps the projection it had.
    if (QK_Contour_Set_Data* data = set.make_private()) data->force_projection(QK_Vector{0, 0, 1});
}

Rendition_Face_State* rendition_set_depth_offset(QK_Rendition& rendition, int offset) {
    Rendition_Record* record = rendition.make_private();
    if (!record) return nullptr;
    // The record has to be private first: replacing the face inside a shared record would change
    // the offset for every rendition that shares it.
    Rendition_Face_State* face = record->face.make_private();
    if (!face) return nullptr;
    face->depth_offset = offset;
    return face;
}

void draw_2d_polygon(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points,
                     const QK_RGB32* color) {
    draw_float_polygon(owner, rendition, count, points, color, k2DRecords, QN_Standard_Draw_2D_Polygon);
}

void draw_dc_polygon(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points,
                     const QK_RGB32* color) {
    draw_float_polygon(owner, rendition, count, points, color, kDCRecords, QN_Standard_Draw_DC_Polygon);
}

void draw_2di_polygon(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                      const QK_RGB32* color) {
    draw_integer_polygon<Polytriangle_2DI_Action, Colorized_2DI_Action>(
        owner, rendition, count, points, color, A_2DI_POLYTRIANGLE, A_2DI_COLORIZED_POLYTRIANGLE, k2DRecords,
        QN_Standard_Draw_2DI_Polygon);
}

void draw_dci_polygon(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                      const QK_RGB32* color) {
    // The action types are the same as for 2DI; only the record numbers and the float record set
    // differ.
    draw_integer_polygon<Polytriangle_2DI_Action, Colorized_2DI_Action>(
        owner, rendition, count, points, color, A_DCI_POLYTRIANGLE, A_DCI_COLORIZED_POLYTRIANGLE, kDCRecords,
        QN_Standard_Draw_DCI_Polygon);
}
