#include "triangles/strip_edges.h"

#include <cstddef>

#include "core/raster_renderer.h"
#include "lines/clipped/clipped_polylines.h"
#include "raster/rounding.h"
#include "raster/scratch.h"

namespace {

// The polylines must not draw edges again, and the bits from 0x200 up are
// not theirs to see.
constexpr uint32_t kEdgeRenditionOptions = 0x1DF;

// While the edges are drawn, polygons drawn meanwhile take the strip's face
// depth offset; the override comes back on every way out.
class Depth_Offset_Held {
public:
    Depth_Offset_Held(Raster_Renderer* renderer, int32_t offset)
        : renderer_(renderer), before_(renderer->Depth_Offset_Override) {
        renderer_->Depth_Offset_Override = offset;
    }
    ~Depth_Offset_Held() { renderer_->Depth_Offset_Override = before_; }
    Depth_Offset_Held(const Depth_Offset_Held&) = delete;
    Depth_Offset_Held& operator=(const Depth_Offset_Held&) = delete;

private:
    Raster_Renderer* renderer_;
    int32_t before_;
};

}  // namespace

// Consecutive points give the edges (i, i + 1); the even and the odd points
// give the edges (i, i + 2).
void draw_2di_polytriangle_edges_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                         const QK_DCI_Point* points) {
    if (count < 2 || !points) return;
    QK_Rendition local(*rendition);
    local.set_advanced_options((*rendition)->mode->advanced_options & kEdgeRenditionOptions);
    const Depth_Offset_Held held(as_raster_renderer_mut(owner), (*rendition)->face->depth_offset);

    draw_2di_polyline_rgb32_z(owner, &local, count, points);
    Point_Buffer every_other((count + 1) / 2);
    QK_DCI_Point* p = every_other.data();
    int n = 0;
    for (int i = 0; i < count; i += 2) p[n++] = points[i];
    draw_2di_polyline_rgb32_z(owner, &local, n, p);
    if (count > 3) {
        n = 0;
        for (int i = 1; i < count; i += 2) p[n++] = points[i];
        draw_2di_polyline_rgb32_z(owner, &local, n, p);
    }
}

void draw_2d_polytriangle_edges_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                        const QK_Point* points) {
    if (count < 2 || !points) return;
    Point_Buffer rounded(count);
    round_points_to_dci(points, count, rounded.data());
    draw_2di_polytriangle_edges_rgb32_z(owner, rendition, count, rounded.data());
}
