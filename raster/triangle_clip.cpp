/*
 * Cuts a triangle to an integer rectangle and hands back the remaining convex polygon as a
 * triangle strip, with colors, parameters and weights carried along. The triangle's attribute
 * planes are set up first, because rectangle corners that fall inside the triangle take their
 * values from them. The three edges are then clipped in turn, and their visible ends and the
 * needed corners are gathered in one Triangle_Clip_Context, in boundary order. Points on an edge
 * are interpolated between its two vertices instead of read from the planes. All work is in double
 * precision until the finished list is reordered and rounded to device points.
 */
#include "raster/triangle_clip.h"

#include <cmath>

#include "raster/channels.h"
#include "raster/rounding.h"

namespace {

// Near-ties between an x and a y crossing go to the y side.
constexpr double kSideTolerance = 9.999999960041972e-13;
// An edge whose visible part starts this close to its far end is clipped
// again from that end, where the parameter keeps its precision.
constexpr double kRetryLimit = 0.999;

// Bounds are inclusive on all four sides: the clipping tests below are strict, so a point lying
// exactly on a bound counts as inside and gets no side.
struct Rect_D {
    double xmin, xmax, ymin, ymax;
};

// The bounds pass through single precision, as the callers' rectangles do.
Rect_D rect_bounds(const QK_Int_Rectangle& r) {
    // Single precision holds integers exactly up to 2^24, so a larger bound may move: 16777217
    // becomes 16777216. Corners and edge crossings both use these converted values, which keeps
    // them consistent with each other.
    return Rect_D{double(float(r.xmin)), double(float(r.xmax)), double(float(r.ymin)), double(float(r.ymax))};
}

// Bit 0 of the texture flags selects perspective correction; a null rendition or an empty handle
// means plain linear interpolation.
bool perspective_of(const QK_Rendition* rendition) {
    return rendition && rendition->get() && ((*rendition)->mode->texture_flags & 1u) != 0;
}

// A NaN fails both comparisons and comes back unchanged.
double clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The perspective-corrected parameter: the per-vertex floats weigh the ends.
float corrected_t(float t, float f_a, float f_b, bool perspective) {
    if (!perspective) return t;
    // Makes the reciprocal of the weight linear in t. With weights 1 and 2 and t = 0.5, r is 2 and
    // the result is 0.5 / 1.5 = 1/3, which gives a weight of 1 + 1/3 = 4/3, the reciprocal of the
    // mean of 1 and 1/2. Equal weights leave t as it is.
    const float r = f_b / f_a;
    return t / ((1.0f - r) * t + r);
}

// The two edge vectors from vertex 0 and their cross product, twice the signed area. They depend
// on positions alone, so one frame serves the slopes of every attribute.
struct Plane_Frame {
    double dx1, dy1, dx2, dy2, det, inverse;
};

Plane_Frame plane_frame(const Clip_Point v[3]) {
    Plane_Frame f;
    f.dx1 = v[1].x - v[0].x;
    f.dy1 = v[1].y - v[0].y;
    f.dx2 = v[2].x - v[0].x;
    f.dy2 = v[2].y - v[0].y;
    f.det = f.dx1 * f.dy2 - f.dx2 * f.dy1;
    // A zero inverse stands for a triangle without area; plane_slopes tests det itself and doesn't
    // use the inverse then.
    f.inverse = f.det != 0.0 ? 1.0 / f.det : 0.0;
    return f;
}

// Slopes of an attribute with deltas da1 (vertex 1) and da2 (vertex 2). A
// degenerate triangle has no plane: each slope then comes from one axis.
void plane_slopes(const Plane_Frame& f, double da1, double da2, double* sx, double* sy) {
    // Solves for the slopes that reproduce both deltas. For (0,0), (4,0), (0,2) det is 8; deltas 8
    // and 6 give sx = (8*2 - 6*0) / 8 = 2 and sy = -(8*0 - 6*4) / 8 = 3, that is 8 over four
    // columns and 6 over two rows.
    if (f.det != 0.0) {
        *sx = (da1 * f.dy2 - da2 * f.dy1) * f.inverse;
        *sy = -(da1 * f.dx2 - da2 * f.dx1) * f.inverse;
        return;
    }
    *sx = f.dx1 != 0.0 ? da1 / f.dx1 : (f.dx2 != 0.0 ? da2 / f.dx2 : 0.0);
    *sy = f.dy1 != 0.0 ? da1 / f.dy1 : (f.dy2 != 0.0 ? da2 / f.dy2 : 0.0);
}

// The slopes are worked out in double and narrowed once at the end, so the products don't lose
// digits in single precision.
void plane_slopes_f(const Plane_Frame& f, float da1, float da2, float* sx, float* sy) {
    double x, y;
    plane_slopes(f, da1, da2, &x, &y);
    *sx = float(x);
    *sy = float(y);
}

// Evaluates relative to vertex 0, so a0 has to be the attribute's value at that vertex and the
// slopes must come from a frame built on the same vertices.
double plane_at(const Triangle_Clip_Context& c, double x, double y, double a0, double sx, double sy) {
    return (x - c.vertex[0].x) * sx + a0 + (y - c.vertex[0].y) * sy;
}

// The next slot of the vertex list, or -1 when it is full (the count
// still grows, so the polygon is then not drawn).
int append_slot(Triangle_Clip_Context* c) {
    const int i = c->count++;
    return i < kClipListCapacity ? i : -1;
}

// A point that takes every attribute from the planes (corners).
void append_plane_point(Triangle_Clip_Context* c, double x, double y, bool perspective) {
    const int i = append_slot(c);
    // A full list drops the point but keeps it counted; the size check at the end of
    // clip_triangle_to_rectangle relies on that count.
    if (i < 0) return;
    c->position[i] = Clip_Point{x, y, plane_at(*c, x, y, c->vertex[0].z, c->z_dx, c->z_dy)};
    if (c->has_colors) {
        QK_RGB32 out = *c->color[0];
        for (int k = 0; k < 4; ++k) {
            const double v = plane_at(*c, x, y, rgb32_channel(*c->color[0], k), c->color_dx[k], c->color_dy[k]);
            // Clamped (NaN included) before the truncation.
            set_rgb32_channel(out, k, uint8_t(v > 0.0 ? (v < 255.0 ? v : 255.0) : 0.0));
        }
        c->colors[i] = out;
    }
    // The parameter planes exist only with has_params, and the callee reads all three parameter
    // pointers, so the flag has to be tested here.
    if (c->has_params) triangle_parameters_at_point(*c, x, y, &c->params[i], &c->floats[i], perspective);
}

// What one clipped edge yields. It is filled only when the clip succeeds, and colors and
// parameters only when the triangle has them; after a failed clip it still holds the previous
// edge's values and must not be read.
struct Edge_Result {
    Clip_Point entry, exit;
    QK_RGB32 color_entry, color_exit;
    QK_Parameter param_entry, param_exit;
    QK_Vector normal_entry, normal_exit;
    float float_entry, float_exit;
    uint16_t side_entry, side_exit;
};

bool clip_context_edge(const QK_Rendition* rendition, const QK_Int_Rectangle& rect, const Triangle_Clip_Context& c,
                       int from, int to, Edge_Result* r) {
    const QK_Parameter* pa = c.has_params ? c.param[from] : nullptr;
    const QK_Parameter* pb = c.has_params ? c.param[to] : nullptr;
    return clip_edge_to_rectangle(rendition, rect, c.vertex[from], c.vertex[to], &r->entry, &r->exit,
                                  c.has_colors ? c.color[from] : nullptr, c.has_colors ? c.color[to] : nullptr,
                                  &r->color_entry, &r->color_exit, pa, pb, &r->param_entry, &r->param_exit,
                                  nullptr, nullptr, &r->normal_entry, &r->normal_exit, &c.weight[from],
                                  &c.weight[to], &r->float_entry, &r->float_exit, &r->side_entry, &r->side_exit,
                                  false);
}

// The color and parameter references may refer to values that were never set, so they are read
// only under the matching flag.
void append_edge_point(Triangle_Clip_Context* c, const Clip_Point& p, const QK_RGB32& color,
                       const QK_Parameter& param, float f) {
    const int i = append_slot(c);
    if (i < 0) return;
    c->position[i] = p;
    if (c->has_colors) c->colors[i] = color;
    if (c->has_params) {
        c->params[i] = param;
        c->floats[i] = f;
    }
}

void append_entry(Triangle_Clip_Context* c, const Edge_Result& r) {
    append_edge_point(c, r.entry, r.color_entry, r.param_entry, r.float_entry);
}
void append_exit(Triangle_Clip_Context* c, const Edge_Result& r) {
    append_edge_point(c, r.exit, r.color_exit, r.param_exit, r.float_exit);
}

// The corner that ends side s when the boundary is walked in the triangle's
// direction, and the side after it.
void corner_of(uint16_t s, bool winding, const Rect_D& b, double* x, double* y, uint16_t* next) {
    // The four cases form a cycle through all sides, and the other winding runs the same cycle
    // backwards. Without winding, x-min leads to y-max, x-max, y-min and back to x-min, so a walk
    // between two real sides passes at most three corners.
    if (!winding) {
        switch (s) {
        case CLIP_SIDE_X_MIN: *x = b.xmin, *y = b.ymax, *next = CLIP_SIDE_Y_MAX; return;
        case CLIP_SIDE_Y_MAX: *x = b.xmax, *y = b.ymax, *next = CLIP_SIDE_X_MAX; return;
        case CLIP_SIDE_X_MAX: *x = b.xmax, *y = b.ymin, *next = CLIP_SIDE_Y_MIN; return;
        default: *x = b.xmin, *y = b.ymin, *next = CLIP_SIDE_X_MIN; return;
        }
    }
    switch (s) {
    case CLIP_SIDE_X_MIN: *x = b.xmin, *y = b.ymin, *next = CLIP_SIDE_Y_MIN; return;
    case CLIP_SIDE_Y_MAX: *x = b.xmin, *y = b.ymax, *next = CLIP_SIDE_X_MIN; return;
    case CLIP_SIDE_X_MAX: *x = b.xmax, *y = b.ymax, *next = CLIP_SIDE_Y_MAX; return;
    default: *x = b.xmax, *y = b.ymin, *next = CLIP_SIDE_X_MAX; return;
    }
}

// Rejects CLIP_SIDE_NONE, which corner_of would otherwise treat as the y-min side through its
// default case.
bool is_side(uint16_t s) {
    return s == CLIP_SIDE_X_MIN || s == CLIP_SIDE_Y_MAX || s == CLIP_SIDE_X_MAX || s == CLIP_SIDE_Y_MIN;
}

}  // namespace

// Describes the edge as a + t * (b - a) and narrows the visible range t0 .. t1 from 0 .. 1, noting
// which side set each end. It returns false without writing any output when nothing is visible.
// The output points and parameters must not share storage with the inputs, since the entry is
// written before the exit is computed from a and b.
bool clip_edge_to_rectangle(const QK_Rendition* rendition, const QK_Int_Rectangle& rect, const Clip_Point& a,
                            const Clip_Point& b, Clip_Point* entry, Clip_Point* exit, const QK_RGB32* color_a,
                            const QK_RGB32* color_b, QK_RGB32* color_entry, QK_RGB32* color_exit,
                            const QK_Parameter* param_a, const QK_Parameter* param_b, QK_Parameter* param_entry,
                            QK_Parameter* param_exit, const QK_Vector* normal_a, const QK_Vector* normal_b,
                            QK_Vector* normal_entry, QK_Vector* normal_exit, const float* float_a,
                            const float* float_b, float* float_entry, float* float_exit, uint16_t* side_entry,
                            uint16_t* side_exit, bool no_retry) {
    const Rect_D r = rect_bounds(rect);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t0 = 0.0, t1 = 1.0;
    uint16_t s0 = CLIP_SIDE_NONE, s1 = CLIP_SIDE_NONE;

    // An edge from x = -5 to 15 against bounds 0 and 10 has dx = 20, so it enters at t = 5/20 =
    // 0.25 and leaves at 15/20 = 0.75.
    if (dx > 0.0) {
        if (a.x < r.xmin) {
            if (b.x < r.xmin) return false;
            t0 = (r.xmin - a.x) / dx;
            s0 = CLIP_SIDE_X_MIN;
        }
        if (b.x > r.xmax) {
            if (a.x > r.xmax) return false;
            t1 = (r.xmax - a.x) / dx;
            s1 = CLIP_SIDE_X_MAX;
        }
    } else {
        // This branch also takes dx == 0. Both ends then have the same x, so an end beyond a bound
        // returns false before the division by dx is reached; the y branch below works the same
        // way.
        if (b.x < r.xmin) {
            if (a.x < r.xmin) return false;
            t1 = (r.xmin - a.x) / dx;
            s1 = CLIP_SIDE_X_MIN;
        }
        if (a.x > r.xmax) {
            if (b.x > r.xmax) return false;
            t0 = (r.xmax - a.x) / dx;
            s0 = CLIP_SIDE_X_MAX;
        }
    }

    if (dy > 0.0) {
        if (a.y < r.ymin) {
            if (b.y < r.ymin) return false;
            const double t = (r.ymin - a.y) / dy;
            // The later of the two entries is the real one, so y replaces x only when it isn't
            // earlier, within the tolerance. Running from (-5,-5) to (15,15) against 0 .. 10 both
            // give 0.25 and the entry is recorded on y-min.
            if (t >= t0 - kSideTolerance) t0 = t, s0 = CLIP_SIDE_Y_MIN;
        }
        if (b.y > r.ymax) {
            if (a.y > r.ymax) return false;
            const double t = (r.ymax - a.y) / dy;
            // For the exit the earlier crossing counts, again with ties going to y.
            if (t1 + kSideTolerance >= t) t1 = t, s1 = CLIP_SIDE_Y_MAX;
        }
    } else {
        if (b.y < r.ymin) {
            if (a.y < r.ymin) return false;
            const double t = (r.ymin - a.y) / dy;
            if (t1 + kSideTolerance >= t) t1 = t, s1 = CLIP_SIDE_Y_MIN;
        }
        if (a.y > r.ymax) {
            if (b.y > r.ymax) return false;
            const double t = (r.ymax - a.y) / dy;
            if (t >= t0 - kSideTolerance) t0 = t, s0 = CLIP_SIDE_Y_MAX;
        }
    }

    // The edge would leave through one side before entering through the other, so it passes a
    // corner outside. Equal values are kept: the edge touches the rectangle in a single point.
    if (t0 > t1) return false;
    if (t0 > kRetryLimit) {
        // Swapping a and b requires swapping every input and output pair as well, so that the
        // caller still gets entry and exit in its own direction. The flag limits this to one extra
        // call.
        if (no_retry) return false;
        return clip_edge_to_rectangle(rendition, rect, b, a, exit, entry, color_b, color_a, color_exit, color_entry,
                                      param_b, param_a, param_exit, param_entry, normal_b, normal_a, normal_exit,
                                      normal_entry, float_b, float_a, float_exit, float_entry, side_exit, side_entry,
                                      true);
    }

    // The coordinate of the crossed side is set to the bound itself and the other is clamped, so
    // rounding in t can't push the point off the rectangle. An unclipped end copies its vertex
    // exactly.
    auto place = [&](double t, uint16_t side, const Clip_Point& end, Clip_Point* out) {
        switch (side) {
        case CLIP_SIDE_NONE: out->x = end.x, out->y = end.y; break;
        case CLIP_SIDE_X_MIN:
        case CLIP_SIDE_X_MAX:
            out->x = side == CLIP_SIDE_X_MIN ? r.xmin : r.xmax;
            out->y = clamp(a.y + dy * t, r.ymin, r.ymax);
            break;
        default:
            out->y = side == CLIP_SIDE_Y_MIN ? r.ymin : r.ymax;
            out->x = clamp(a.x + dx * t, r.xmin, r.xmax);
            break;
        }
        out->z = a.z + (b.z - a.z) * t;
    };
    place(t0, s0, a, entry);
    place(t1, s1, b, exit);
    *side_entry = s0;
    *side_exit = s1;

    if (color_a && color_b) {
        // Every byte is written; starting from the source word keeps that
        // true should a channel ever be skipped.
        QK_RGB32 c0 = *color_a, c1 = *color_a;
        for (int k = 0; k < 4; ++k) {
            // Channels follow the plain t, without perspective, and are truncated: from 10 to 20
            // at t = 0.25 the value 12.5 is stored as 12.
            const double ca = rgb32_channel(*color_a, k), cb = rgb32_channel(*color_b, k);
            set_rgb32_channel(c0, k, uint8_t(truncate_double_to_int32(ca + (cb - ca) * t0)));
            set_rgb32_channel(c1, k, uint8_t(truncate_double_to_int32(ca + (cb - ca) * t1)));
        }
        *color_entry = c0;
        *color_exit = c1;
    }

    if (param_a && param_b) {
        const bool perspective = perspective_of(rendition);
        const float fa = float_a ? *float_a : 0.0f, fb = float_b ? *float_b : 0.0f;
        // Perspective correction touches only the parameters and the weight; position, depth and
        // color above use t directly. The weight is interpolated with the same corrected value, so
        // it can serve in a further correction.
        auto interpolate = [&](double t, QK_Parameter* p, float* f) {
            const float tc = corrected_t(float(t), fa, fb, perspective);
            for (int k = 0; k < 3; ++k) p->p[k] = param_a->p[k] + (param_b->p[k] - param_a->p[k]) * tc;
            if (f) *f = fa + (fb - fa) * tc;
        };
        interpolate(t0, param_entry, float_entry);
        interpolate(t1, param_exit, float_exit);
    }
    return true;
}

void insert_rectangle_corners(Triangle_Clip_Context* context, const QK_Int_Rectangle& rect, uint16_t from,
                              uint16_t to, bool perspective) {
    // The loop below stops only on reaching the target side, which corner_of never yields for
    // CLIP_SIDE_NONE; without this check it would not end.
    if (!is_side(from) || !is_side(to)) return;
    const Rect_D b = rect_bounds(rect);
    // Adds the corners strictly between the two sides. From x-min to x-max without winding these
    // are (xmin, ymax) and (xmax, ymax); equal sides add none.
    for (uint16_t s = from; s != to;) {
        double x, y;
        uint16_t next;
        corner_of(s, context->winding, b, &x, &y, &next);
        append_plane_point(context, x, y, perspective);
        s = next;
    }
}

// Writes the point as vertex 0 + t * e1 + s * e2 and tests s and t. Points on the edge from vertex
// 0 to vertex 2 have t = 0 and count as outside, the other two edges as inside apart from their
// ends on that edge. A triangle without area contains no point.
bool point_in_triangle(double x, double y, const Triangle_Clip_Context& c) {
    const double e1x = c.vertex[1].x - c.vertex[0].x, e1y = c.vertex[1].y - c.vertex[0].y;
    const double e2x = c.vertex[2].x - c.vertex[0].x, e2y = c.vertex[2].y - c.vertex[0].y;
    const double qx = x - c.vertex[0].x, qy = y - c.vertex[0].y;
    double s, t;
    // The general case divides by e1x to find t, so a vertical first edge needs its own solution,
    // with s taken from x alone.
    if (e1x == 0.0) {
        if (e1y == 0.0 || e2x == 0.0) return false;
        s = qx / e2x;
        if (!(s >= 0.0 && s <= 1.0)) return false;
        t = (qy - s * e2y) / e1y;
    } else {
        const double d = e1x * e2y - e2x * e1y;
        if (d == 0.0) return false;
        // For (0,0), (4,0), (0,4) and the point (1,1), d is 16, s = 4/16 = 0.25 and t = 1/4 =
        // 0.25; their sum of 0.5 puts it inside.
        s = (e1x * qy - qx * e1y) / d;
        if (!(s >= 0.0 && s <= 1.0)) return false;
        t = (qx - s * e2x) / e1x;
    }
    return t > 0.0 && s + t <= 1.0;
}

void triangle_parameters_at_point(const Triangle_Clip_Context& c, double x, double y, QK_Parameter* param_out,
                                  float* float_out, bool perspective) {
    // Corrects in two stages: along the two edges that the horizontal line through y crosses, then
    // along that line between the crossings. The planes can't do this, because corrected
    // parameters aren't linear in x and y.
    if (perspective) {
        struct Crossing {
            double x;
            QK_Parameter p;
            float f;
        } crossing[2];
        int found = 0;
        static const int kEdges[3][2] = {{0, 1}, {0, 2}, {1, 2}};
        for (const auto& e : kEdges) {
            const Clip_Point& a = c.vertex[e[0]];
            const Clip_Point& b = c.vertex[e[1]];
            // Vertices are split into those below y and the rest, so a vertex exactly on the line
            // isn't counted twice and a horizontal edge is skipped. The three edges therefore give
            // either no crossing or two.
            if ((a.y < y) == (b.y < y)) continue;
            const float fa = c.weight[e[0]], fb = c.weight[e[1]];
            const float t = float((y - a.y) / (b.y - a.y));
            const float tc = corrected_t(t, fa, fb, true);
            if (found < 2) {
                Crossing& k = crossing[found];
                for (int i = 0; i < 3; ++i)
                    k.p.p[i] = c.param[e[0]]->p[i] + (c.param[e[1]]->p[i] - c.param[e[0]]->p[i]) * tc;
                k.f = fa + (fb - fa) * tc;
                // The position is linear on the device and takes the uncorrected t, while the
                // parameters and weight above take tc.
                k.x = a.x + (b.x - a.x) * double(t);
            }
            ++found;
        }
        // Without two distinct crossings there is no span to divide by, and the planes below
        // supply the values instead.
        if (found == 2 && crossing[0].x != crossing[1].x) {
            const Crossing& l = crossing[0];
            const Crossing& r = crossing[1];
            const float t = float((x - l.x) / (r.x - l.x));
            const float tc = corrected_t(t, l.f, r.f, true);
            for (int i = 0; i < 3; ++i) param_out->p[i] = l.p.p[i] + (r.p.p[i] - l.p.p[i]) * tc;
            *float_out = l.f + (r.f - l.f) * tc;
            return;
        }
    }
    for (int i = 0; i < 3; ++i)
        param_out->p[i] = float(plane_at(c, x, y, c.param[0]->p[i], c.param_dx[i], c.param_dy[i]));
    *float_out = float(plane_at(c, x, y, c.weight[0], c.weight_dx, c.weight_dy));
}

// Callers must look at the count before reading any output: 0, 1, 2 and values above 8 come back
// with no points written. Otherwise the output arrays need room for that many entries, at most
// eight.
void clip_triangle_to_rectangle(const QK_Renderer_Data*, const QK_Rendition* rendition, const QK_DCI_Point tri[3],
                                const QK_RGB32* color0, const QK_RGB32* color1, const QK_RGB32* color2,
                                const QK_Parameter* param0, const QK_Parameter* param1, const QK_Parameter* param2,
                                float weight0, float weight1, float weight2, const QK_Vector* normal0,
                                const QK_Vector* normal1, const QK_Vector* normal2, const QK_Int_Rectangle& rect,
                                int* count, QK_DCI_Point* points_out, QK_RGB32* colors_out,
                                QK_Parameter* params_out, QK_Vector* /*normals_out*/, float* floats_out) {
    Triangle_Clip_Context c;
    for (int i = 0; i < 3; ++i) c.vertex[i] = Clip_Point{double(tri[i].x), double(tri[i].y), double(tri[i].z)};
    // A partial set of colors or parameters would leave a plane without its
    // deltas; such a triangle is clipped as one without them.
    c.has_colors = color0 && color1 && color2;
    c.has_params = param0 && param1 && param2;
    c.color[0] = color0, c.color[1] = color1, c.color[2] = color2;
    c.param[0] = param0, c.param[1] = param1, c.param[2] = param2;
    c.weight[0] = weight0, c.weight[1] = weight1, c.weight[2] = weight2;
    c.normal[0] = normal0, c.normal[1] = normal1, c.normal[2] = normal2;
    c.perspective = perspective_of(rendition);
    c.count = 0;

    const Plane_Frame f = plane_frame(c.vertex);
    // A positive determinant is counterclockwise with y pointing up. It decides which way round
    // the rectangle the corners are inserted; a triangle without area counts as not winding.
    c.winding = f.det > 0.0;
    plane_slopes(f, c.vertex[1].z - c.vertex[0].z, c.vertex[2].z - c.vertex[0].z, &c.z_dx, &c.z_dy);
    if (c.has_colors) {
        for (int k = 0; k < 4; ++k) {
            // Deltas are taken in float because the byte channels may fall from one vertex to the
            // next.
            const float c0 = rgb32_channel(*color0, k);
            plane_slopes_f(f, float(rgb32_channel(*color1, k)) - c0, float(rgb32_channel(*color2, k)) - c0, &c.color_dx[k],
                           &c.color_dy[k]);
        }
    }
    if (c.has_params) {
        for (int k = 0; k < 3; ++k)
            plane_slopes_f(f, param1->p[k] - param0->p[k], param2->p[k] - param0->p[k], &c.param_dx[k],
                           &c.param_dy[k]);
        plane_slopes_f(f, weight1 - weight0, weight2 - weight0, &c.weight_dx, &c.weight_dy);
    }

    // Walk the boundary: each edge's visible part, with the rectangle's
    // corners inserted wherever the boundary runs outside between two sides.
    uint16_t first_side = CLIP_SIDE_NONE, last_side = CLIP_SIDE_NONE;
    bool previous_invisible = false;
    Edge_Result e;
    // If vertex 0 is inside, it isn't added here: the last edge ends there and appends it as its
    // exit.
    if (clip_context_edge(rendition, rect, c, 0, 1, &e)) {
        if (e.side_entry != CLIP_SIDE_NONE) {
            append_entry(&c, e);
            first_side = e.side_entry;
        }
        append_exit(&c, e);
        if (e.side_exit != CLIP_SIDE_NONE) last_side = e.side_exit;
    } else {
        previous_invisible = true;
    }
    for (int from = 1; from < 3; ++from) {
        if (!clip_context_edge(rendition, rect, c, from, (from + 1) % 3, &e)) {
            // last_side is left alone, so an exit before a hidden edge stays pending until the
            // boundary comes back in.
            previous_invisible = true;
            continue;
        }
        // The boundary left earlier and returns on this edge. For (5,5), (-15,5), (5,-15) and a
        // rectangle 0 .. 10, the first edge exits at (0,5) on x-min, the second is hidden and the
        // third enters at (5,0) on y-min. The corner (0,0) goes between them, and the list becomes
        // (0,5), (0,0), (5,0), (5,5).
        if (last_side != CLIP_SIDE_NONE) {
            if (last_side != e.side_entry) insert_rectangle_corners(&c, rect, last_side, e.side_entry, c.perspective);
            last_side = CLIP_SIDE_NONE;
            append_entry(&c, e);
        } else if (previous_invisible) {
            first_side = e.side_entry;
            append_entry(&c, e);
        }
        append_exit(&c, e);
        if (e.side_exit != CLIP_SIDE_NONE) last_side = e.side_exit;
        previous_invisible = false;
    }
    // Closes the polygon from the last exit to the first entry. An end without a side means the
    // boundary closes at a vertex inside, and no corner is added.
    if (last_side != first_side) insert_rectangle_corners(&c, rect, last_side, first_side, c.perspective);

    // Copies list entry i to output slot; null color, parameter or weight arrays are skipped, but
    // points_out is required.
    auto write = [&](int slot, int i) {
        const Clip_Point& p = c.position[i];
        points_out[slot] = QK_DCI_Point{round_double_coordinate(p.x), round_double_coordinate(p.y),
                                        round_double_coordinate(p.z)};
        if (c.has_colors && colors_out) colors_out[slot] = c.colors[i];
        if (c.has_params) {
            if (params_out) params_out[slot] = c.params[i];
            if (floats_out) floats_out[slot] = c.floats[i];
        }
    };

    if (c.count == 0) {
        // No edge reaches the rectangle: it lies wholly inside the triangle
        // or wholly outside it.
        const Rect_D b = rect_bounds(rect);
        // With no edge touching the rectangle, its corners are all on the same side of the
        // triangle's boundary, so testing one settles it.
        if (!point_in_triangle(b.xmin, b.ymin, c)) {
            *count = 0;
            return;
        }
        // Left pair, then right pair: this is already strip order, so the points are written
        // without the zig-zag below.
        append_plane_point(&c, b.xmin, b.ymin, c.perspective);
        append_plane_point(&c, b.xmin, b.ymax, c.perspective);
        append_plane_point(&c, b.xmax, b.ymin, c.perspective);
        append_plane_point(&c, b.xmax, b.ymax, c.perspective);
        *count = 4;
        for (int i = 0; i < 4; ++i) write(i, i);
        return;
    }

    const int n = c.count;
    *count = n;
    // Fewer than three points have no area, and more than eight would run past the order table.
    if (n < 3 || n > 8) return;
    // Zig-zag from both ends of the boundary so that the strip covers the
    // convex polygon.
    const int order[8] = {0, 1, n - 1, 2, n - 2, 3, n - 3, 4};
    // Four boundary points come out as 0, 1, 3, 2 and five as 0, 1, 4, 2, 3, so consecutive
    // triples of the strip fill the polygon.
    for (int slot = 0; slot < n; ++slot) write(slot, order[slot]);
}
