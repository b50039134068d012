// Contour sets: storage, projection, triangulation (by the GLU tessellator),
// polygon ranking and the shifted copies that renditions hand out.
#include <cmath>
#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <numbers>
#include <utility>
#include <vector>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#endif
#include <GL/glu.h>
#ifndef CALLBACK
#define CALLBACK
#endif

#include "internal.h"

struct QK_Contour_Set_Data::Storage {
    std::vector<std::vector<QK_Point>> contours;
    int projection_axis = -1;  // 0 x, 1 y, 2 z dropped for 2D work; -1 not forced
};

QK_Contour_Set_Data::QK_Contour_Set_Data() : storage_(new Storage) {}
QK_Contour_Set_Data::QK_Contour_Set_Data(const QK_Contour_Set_Data& other)
    : Counted_Object(other), storage_(new Storage(*other.storage_)) {}
QK_Contour_Set_Data::~QK_Contour_Set_Data() {
    qk::detail::forget_shift_source(this);
    delete storage_;
}
Counted_Object* QK_Contour_Set_Data::clone() const { return new QK_Contour_Set_Data(*this); }

void QK_Contour_Set_Data::add_contour(int32_t count, const QK_Point* points) {
    if (count <= 0 || !points) {
        storage_->contours.emplace_back();
        return;
    }
    storage_->contours.emplace_back(points, points + count);
}

int32_t QK_Contour_Set_Data::contour_count() const { return int32_t(storage_->contours.size()); }
int32_t QK_Contour_Set_Data::point_count(int32_t contour) const {
    if (contour < 0 || contour >= contour_count()) return 0;
    return int32_t(storage_->contours[std::size_t(contour)].size());
}
const QK_Point* QK_Contour_Set_Data::points(int32_t contour) const {
    if (contour < 0 || contour >= contour_count()) return nullptr;
    return storage_->contours[std::size_t(contour)].data();
}

namespace {

int dominant_axis(double x, double y, double z) {
    double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    if (az >= ax && az >= ay) return 2;
    if (ax >= ay) return 0;
    return 1;
}

struct P2 {
    double x, y;
};

P2 project(const QK_Point& p, int axis) {
    switch (axis) {
        case 0: return {double(p.y), double(p.z)};
        case 1: return {double(p.z), double(p.x)};
        default: return {double(p.x), double(p.y)};
    }
}

double cross(P2 a, P2 b, P2 c) { return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x); }

bool same(P2 a, P2 b) { return a.x == b.x && a.y == b.y; }

// --- triangulation by the GLU tessellator --------------------------------------
// The tessellator fills what the even-odd rule fills, the rule the complex
// clip's mask reads contours by, so self-intersecting and nested contours
// come out as the mask would show them. Triangles are collected and handed
// to the caller only after the tessellator is gone: the caller's callback
// may throw, and no exception may cross the tessellator's C frames.
struct Tessellation {
    int axis = 2;
    std::deque<QK_Point> points;  // stable addresses: the tessellator keeps pointers
    std::vector<const QK_Point*> corners;
    bool failed = false;
};

void CALLBACK on_begin(GLenum, void*) {}
// Registering an edge-flag callback makes the tessellator give independent
// triangles only, never fans or strips.
void CALLBACK on_edge_flag(GLboolean, void*) {}

void CALLBACK on_vertex(void* vertex, void* data) {
    auto* t = static_cast<Tessellation*>(data);
    try {
        t->corners.push_back(static_cast<const QK_Point*>(vertex));
    } catch (...) {
        t->failed = true;
    }
}

// A new vertex where edges cross: the tessellator's position in the plane,
// the dropped coordinate (a depth, for the usual z projection) weighted from
// the vertices it was made from.
void CALLBACK on_combine(GLdouble coords[3], void* from[4], GLfloat weight[4], void** out, void* data) {
    auto* t = static_cast<Tessellation*>(data);
    double dropped = 0;
    for (int i = 0; i < 4; ++i) {
        if (!from[i]) continue;
        const QK_Point& p = *static_cast<const QK_Point*>(from[i]);
        dropped += double(weight[i]) * (t->axis == 0 ? p.x : t->axis == 1 ? p.y : p.z);
    }
    QK_Point q;
    const float a = float(coords[0]), b = float(coords[1]), c = float(dropped);
    switch (t->axis) {
        case 0: q = {c, a, b}; break;
        case 1: q = {b, c, a}; break;
        default: q = {a, b, c}; break;
    }
    try {
        t->points.push_back(q);
        *out = &t->points.back();
    } catch (...) {
        t->failed = true;
        *out = from[0];
    }
}

void CALLBACK on_error(GLenum, void* data) { static_cast<Tessellation*>(data)->failed = true; }

template <class F>
auto glu_callback(F* f) {
    return reinterpret_cast<void(CALLBACK*)()>(f);
}

// A tessellator that is deleted on every path.
struct Tessellator {
    GLUtesselator* tess = gluNewTess();
    ~Tessellator() {
        if (tess) gluDeleteTess(tess);
    }
};

void tessellate(const std::vector<std::vector<QK_Point>>& contours, int axis, QK_Triangle_Callback emit,
                void* context) {
    Tessellation t;
    t.axis = axis;
    // Every contour's points first, so that their addresses stay put.
    std::vector<std::pair<std::size_t, std::size_t>> runs;  // first point, count of each usable contour
    for (const auto& c : contours) {
        bool finite = true;
        for (const QK_Point& p : c) {
            const P2 q = project(p, axis);
            finite = finite && std::isfinite(q.x) && std::isfinite(q.y);
        }
        // A contour with a point at no finite place bounds no area.
        if (!finite || c.size() < 3) continue;
        runs.emplace_back(t.points.size(), c.size());
        t.points.insert(t.points.end(), c.begin(), c.end());
    }
    if (runs.empty()) return;
    {
        Tessellator tessellator;
        GLUtesselator* tess = tessellator.tess;
        if (!tess) return;
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
        gluTessNormal(tess, 0, 0, 1);
        gluTessCallback(tess, GLU_TESS_BEGIN_DATA, glu_callback(&on_begin));
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, glu_callback(&on_edge_flag));
        gluTessCallback(tess, GLU_TESS_VERTEX_DATA, glu_callback(&on_vertex));
        gluTessCallback(tess, GLU_TESS_COMBINE_DATA, glu_callback(&on_combine));
        gluTessCallback(tess, GLU_TESS_ERROR_DATA, glu_callback(&on_error));
        gluTessBeginPolygon(tess, &t);
        for (const auto& [first, count] : runs) {
            gluTessBeginContour(tess);
            for (std::size_t i = first; i < first + count; ++i) {
                const P2 q = project(t.points[i], axis);
                GLdouble xyz[3] = {q.x, q.y, 0};
                gluTessVertex(tess, xyz, &t.points[i]);
            }
            gluTessEndContour(tess);
        }
        gluTessEndPolygon(tess);
    }
    if (t.failed) return;
    for (std::size_t i = 0; i + 2 < t.corners.size(); i += 3) emit(*t.corners[i], *t.corners[i + 1], *t.corners[i + 2], context);
}

}  // namespace

void QK_Contour_Set_Data::force_projection(const QK_Vector& axis) {
    storage_->projection_axis = dominant_axis(axis.x, axis.y, axis.z);
    // The set is treated as planar in the other two coordinates from now on;
    // the coordinates themselves are kept (a 2D polygon keeps its depths).
}

void QK_Contour_Set_Data::triangulate(QK_Triangle_Callback emit, void* context) const {
    if (!emit) return;
    int axis = storage_->projection_axis;
    if (axis < 0) {
        // Newell normal of all contours.
        double nx = 0, ny = 0, nz = 0;
        for (const auto& c : storage_->contours) {
            for (std::size_t i = 0, n = c.size(); i < n; ++i) {
                const QK_Point& a = c[i];
                const QK_Point& b = c[(i + 1) % n];
                nx += (double(a.y) - b.y) * (double(a.z) + b.z);
                ny += (double(a.z) - b.z) * (double(a.x) + b.x);
                nz += (double(a.x) - b.x) * (double(a.y) + b.y);
            }
        }
        axis = (nx == 0 && ny == 0 && nz == 0) ? 2 : dominant_axis(nx, ny, nz);
    }
    tessellate(storage_->contours, axis, emit, context);
}

QK_Contour_Set::QK_Contour_Set(int32_t count, const QK_Point* points, bool closed) {
    // Held from the start, so that running out of memory on the way frees it.
    assign(new QK_Contour_Set_Data);
    QK_Contour_Set_Data* data = get();
    if (!data) return;
    if (closed && count > 1 && points && points[0].x == points[count - 1].x && points[0].y == points[count - 1].y &&
        points[0].z == points[count - 1].z)
        --count;  // the closing point repeats the first
    data->add_contour(count, points);
}

// --- QN_Rank_Polygon -------------------------------------------------------------
namespace {
bool segments_cross(P2 a, P2 b, P2 c, P2 d) {
    auto orient = [](P2 p, P2 q, P2 r) {
        double v = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        return (v > 0) - (v < 0);
    };
    auto on_segment = [](P2 p, P2 q, P2 r) {  // r on segment pq, given collinear
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
    if (o1 != o2 && o3 != o4) return true;
    if (o1 == 0 && on_segment(a, b, c)) return true;
    if (o2 == 0 && on_segment(a, b, d)) return true;
    if (o3 == 0 && on_segment(c, d, a)) return true;
    if (o4 == 0 && on_segment(c, d, b)) return true;
    return false;
}

bool self_intersecting(const std::vector<P2>& p) {
    std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // adjacent edges
            if (segments_cross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    }
    return false;
}
}  // namespace

// 0: convex and simple (drawable as one zig-zag strip); 1: simple but
// concave; 2: self-intersecting (or folding back on itself); 3: degenerate
// (fewer than three distinct points, or all on one line).
QK_Polygon_Rank QN_Rank_Polygon(int count, const QK_Point* points) {
    if (count < 3 || !points) return 3;
    std::vector<P2> p;
    for (int i = 0; i < count; ++i) {
        P2 q{double(points[i].x), double(points[i].y)};
        if (!p.empty() && same(p.back(), q)) continue;
        p.push_back(q);
    }
    while (p.size() > 1 && same(p.front(), p.back())) p.pop_back();
    std::size_t n = p.size();
    if (n < 3) return 3;
    int positive = 0, negative = 0;
    bool fold = false;
    double turning = 0;
    for (std::size_t i = 0; i < n; ++i) {
        P2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
        double cr = cross(a, b, c);
        double dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
        if (cr > 0) ++positive;
        if (cr < 0) ++negative;
        if (cr == 0 && dot < 0) fold = true;
        turning += std::atan2(cr, dot);
    }
    if (positive == 0 && negative == 0) return 3;
    if (fold) return 2;
    if (positive > 0 && negative > 0) return self_intersecting(p) ? 2 : 1;
    // One turning direction: convex only when it winds exactly once.
    if (std::fabs(turning) > 3.0 * std::numbers::pi) return 2;
    return 0;
}

// --- shifted complex clips -------------------------------------------------------
namespace {
std::mutex g_shift_mutex;
struct Shift_Sources_Tag;
std::map<const QK_Contour_Set_Data*, qk::detail::Shift_Source>& shift_sources() {
    return qk::detail::lasting<Shift_Sources_Tag, std::map<const QK_Contour_Set_Data*, qk::detail::Shift_Source>>();
}
}  // namespace

void qk::detail::remember_shift_source(const QK_Contour_Set_Data* shifted, Shift_Source source) {
    std::lock_guard<std::mutex> lock(g_shift_mutex);
    shift_sources()[shifted] = source;
}
bool qk::detail::shift_source(const QK_Contour_Set_Data* shifted, Shift_Source* source) {
    std::lock_guard<std::mutex> lock(g_shift_mutex);
    auto it = shift_sources().find(shifted);
    if (it == shift_sources().end()) return false;
    *source = it->second;
    return true;
}
void qk::detail::forget_shift_source(const QK_Contour_Set_Data* shifted) {
    std::lock_guard<std::mutex> lock(g_shift_mutex);
    shift_sources().erase(shifted);
}

QK_Contour_Set QK_Rendition::shifted_complex_clip() const {
    Rendition_Record* record = get();
    if (!record || !record->clip) return QK_Contour_Set();
    Rendition_Clip_State& clip = *record->clip;  // the cache is host bookkeeping
    const QK_Contour_Set_Data* source = clip.complex_clip.get();
    if (!source) return QK_Contour_Set();
    qk::detail::Shift_Source known{};
    if (clip.shifted_clip && qk::detail::shift_source(clip.shifted_clip.get(), &known) &&
        known.source_id == source->change_id && known.dx == clip.clip_shift_x && known.dy == clip.clip_shift_y)
        return clip.shifted_clip;

    QK_Contour_Set made(new QK_Contour_Set_Data);
    QK_Contour_Set_Data* shifted = made.get();
    if (!shifted) return QK_Contour_Set();
    for (int32_t c = 0; c < source->contour_count(); ++c) {
        std::vector<QK_Point> pts(source->points(c), source->points(c) + source->point_count(c));
        for (QK_Point& q : pts) {
            q.x += float(clip.clip_shift_x);
            q.y += float(clip.clip_shift_y);
        }
        shifted->add_contour(int32_t(pts.size()), pts.data());
    }
    qk::detail::remember_shift_source(shifted, {source->change_id, clip.clip_shift_x, clip.clip_shift_y});
    clip.shifted_clip.assign(shifted);
    return clip.shifted_clip;
}

namespace qk {
QK_Contour_Set make_contour_set(const std::vector<std::vector<QK_Point>>& contours) {
    // Held from the start, so that running out of memory on the way frees it.
    QK_Contour_Set set(new QK_Contour_Set_Data);
    if (!set) return set;
    for (const auto& c : contours) set->add_contour(int32_t(c.size()), c.data());
    return set;
}
}  // namespace qk
