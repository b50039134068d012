// Double-precision triangle strips, installed with "Enable Tiling" in every
// configuration. Points may lie far outside the window: they are classified
// against a box of 2^30 around the window origin, triangles that cross it
// are cut down by the host's pre-clip, and everything goes, as integer
// points relative to a zeroed window origin, to whatever the 2DI records
// hold, on a rendition copy whose clip rectangle is moved by the origin.
#include "triangles/front_rgb32/front_strips.h"

#include <algorithm>

#include "core/raster_renderer.h"
#include "raster/rounding.h"
#include "triangles/front_rgb32/strip_split.h"

using namespace front_rgb32;

namespace {

constexpr int64_t kBoxReach = int64_t(1) << 30;

inline int32_t clamp_to_int32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

inline int32_t clamp_to_window(int64_t v, int32_t size) {
    return int32_t(std::min<int64_t>(std::max<int64_t>(v, 0), int64_t(size) - 1));
}

// The renderer's window origin is zero while the 2DI records draw the
// converted points, and comes back on every way out of the call.
class Zeroed_Origin {
public:
    explicit Zeroed_Origin(Raster_Renderer* renderer)
        : renderer_(renderer), x_(renderer->window_origin_x), y_(renderer->window_origin_y) {
        renderer_->window_origin_x = 0;
        renderer_->window_origin_y = 0;
    }
    ~Zeroed_Origin() {
        renderer_->window_origin_x = x_;
        renderer_->window_origin_y = y_;
    }
    Zeroed_Origin(const Zeroed_Origin&) = delete;
    Zeroed_Origin& operator=(const Zeroed_Origin&) = delete;

private:
    Raster_Renderer* renderer_;
    int32_t x_, y_;
};

// The walk of every double-precision action. forward(copy, first point,
// points, converted points) draws a run (or the whole strip); piece(copy,
// triangle, origin-relative triangle) pre-clips one crossing triangle and
// draws what is left of it.
template <class Forward, class Piece>
void draw_3d_strip(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point_D* points,
                   Forward&& forward, Piece&& piece) {
    Raster_Renderer* renderer = as_raster_renderer_mut(owner);
    if (!has_color_buffer(renderer) || too_few_points(count)) return;

    const int32_t ox = renderer->window_origin_x, oy = renderer->window_origin_y;
    const QK_Int_Rectangle origin_box = {clamp_to_int32(ox - kBoxReach), clamp_to_int32(ox + kBoxReach),
                                         clamp_to_int32(oy - kBoxReach), clamp_to_int32(oy + kBoxReach)};
    // Released last: the host's copy-on-write keeps the caller's rendition
    // as it was.
    QK_Rendition copy(*rendition);
    const Zeroed_Origin zeroed(renderer);
    Point_Buffer converted(count);
    Outcode_Buffer codes(count + 1);

    const QK_Int_Rectangle& clip = (*rendition)->clip->clip_rectangle;
    copy.set_hard_clip_unrestricted(
        QK_Int_Rectangle{clamp_to_window(int64_t(clip.xmin) - ox, renderer->window_width),
                         clamp_to_window(int64_t(clip.xmax) - ox, renderer->window_width),
                         clamp_to_window(int64_t(clip.ymin) - oy, renderer->window_height),
                         clamp_to_window(int64_t(clip.ymax) - oy, renderer->window_height)},
        false);

    const int result = QN_Clip(origin_box, count, points, codes.data());
    if (result == count) {
        round_points_d_to_dci(points, count, converted.data(), ox, oy);
        return forward(&copy, 0, count, converted.data());
    }
    if (result == 0) return;
    split_strip(
        count, codes.data(),
        [&](int first, int triangles) {
            round_points_d_to_dci(points + first, triangles + 2, converted.data(), ox, oy);
            forward(&copy, first, triangles + 2, converted.data());
        },
        [&](int t) {
            QK_Point_D triangle[3];
            for (int k = 0; k < 3; ++k) {
                const QK_Point_D& p = points[t + k];
                triangle[k] = QK_Point_D{p.x - ox, p.y - oy, p.z};
            }
            piece(&copy, t, triangle);
        });
}

// The pre-clip box: 2^30 around the zeroed origin.
constexpr QK_Int_Rectangle kPreclipBox = {-(1 << 30), 1 << 30, -(1 << 30), 1 << 30};

}  // namespace

void draw_3d_polytriangle(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point_D* points) {
    draw_3d_strip(
        owner, rendition, count, points,
        [&](const QK_Rendition* copy, int, int n, const QK_DCI_Point* p) {
            qk_call_action<Polytriangle_2DI_Action>(owner, A_2DI_POLYTRIANGLE, copy, n, p);
        },
        [&](const QK_Rendition* copy, int, const QK_Point_D* triangle) {
            QK_DCI_Point out[8];
            int n = 0;
            if (QN_Preclip_2D_Triangle(owner, copy, kPreclipBox, triangle, n, out, nullptr, nullptr, nullptr, 0,
                                       nullptr, nullptr, nullptr, nullptr, nullptr))
                qk_call_action<Polytriangle_2DI_Action>(owner, A_2DI_POLYTRIANGLE, copy, n, out);
        });
}

// Runs keep the caller's colors and single flag; a pre-clipped piece is one
// triangle's color, single.
void draw_3d_colorized_polytriangle(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                    const QK_Point_D* points, const QK_RGB32* colors, bool single) {
    const auto color_of = [&](int t) { return single ? colors : colors + t; };
    draw_3d_strip(
        owner, rendition, count, points,
        [&](const QK_Rendition* copy, int first, int n, const QK_DCI_Point* p) {
            qk_call_action<Colorized_2DI_Action>(owner, A_2DI_COLORIZED_POLYTRIANGLE, copy, n, p, color_of(first),
                                                 single);
        },
        [&](const QK_Rendition* copy, int t, const QK_Point_D* triangle) {
            QK_DCI_Point out[8];
            int n = 0;
            if (QN_Preclip_2D_Triangle(owner, copy, kPreclipBox, triangle, n, out, nullptr, nullptr, nullptr, 0,
                                       nullptr, nullptr, nullptr, nullptr, nullptr))
                qk_call_action<Colorized_2DI_Action>(owner, A_2DI_COLORIZED_POLYTRIANGLE, copy, n, out, color_of(t),
                                                     true);
        });
}

// A pre-clipped piece carries the colors the pre-clip interpolated.
void draw_3d_gouraud_polytriangle(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point_D* points,
                                  const QK_RGB32* colors) {
    draw_3d_strip(
        owner, rendition, count, points,
        [&](const QK_Rendition* copy, int first, int n, const QK_DCI_Point* p) {
            qk_call_action<Gouraud_2DI_Action>(owner, A_2DI_GOURAUD_POLYTRIANGLE, copy, n, p, colors + first);
        },
        [&](const QK_Rendition* copy, int t, const QK_Point_D* triangle) {
            QK_DCI_Point out[8];
            QK_RGB32 out_colors[8];
            int n = 0;
            if (QN_Preclip_2D_Triangle(owner, copy, kPreclipBox, triangle, n, out, colors + t, out_colors, nullptr,
                                       0, nullptr, nullptr, nullptr, nullptr, nullptr))
                qk_call_action<Gouraud_2DI_Action>(owner, A_2DI_GOURAUD_POLYTRIANGLE, copy, n, out, out_colors);
        });
}
