// Double-precision triangle strips, installed with "Enable Tiling" in every
// configuration. Points may lie far outside the window: they are classified
// against a box of 2^30 around the window origin, triangles that cross it
// are cut down by the host's pre-clip, and everything goes, as integer
// points relative to a zeroed window origin, to whatever the 2DI records
// hold, on a rendition copy whose clip rectangle is moved by the origin.
#include "triangles/front_rgb32/front_strips.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>

#include "core/raster_renderer.h"
#include "raster/rounding.h"
#include "raster/tiling_box.h"
#include "triangles/front_rgb32/strip_split.h"

using namespace front;
using namespace front::rgb32;

namespace {

// The walk of every double-precision action. forward(copy, first point,
// points, converted points) draws a run (or the whole strip); piece(copy,
// triangle, origin-relative triangle) pre-clips one crossing triangle and
// draws what is left of it.
// prepare() runs once before the split, only when some triangles cross.
struct Nothing_To_Prepare {
    void operator()() const {}
};

template <class Forward, class Piece, class Prepare = Nothing_To_Prepare>
void draw_3d_strip(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point_D* points,
                   Forward&& forward, Piece&& piece, Prepare&& prepare = Prepare{}) {
    Raster_Renderer* renderer = as_raster_renderer_mut(owner);
    if (!has_color_buffer(renderer) || too_few_for_strip(count)) return;

    const int32_t ox = renderer->window_origin_x, oy = renderer->window_origin_y;
    const QK_Int_Rectangle origin_box = tiling_box::box_around(ox, oy);
    // Released last: the host's copy-on-write keeps the caller's rendition
    // as it was.
    QK_Rendition copy(*rendition);
    const tiling_box::Zeroed_Origin zeroed(renderer);
    Point_Buffer converted(count);
    Outcode_Buffer codes(count + 1);

    copy.set_hard_clip_unrestricted(tiling_box::clip_in_window((*rendition)->clip->clip_rectangle, ox, oy,
                                                               renderer->window_width, renderer->window_height),
                                    false);

    const int result = QN_Clip(origin_box, count, points, codes.data());
    if (result == count) {
        round_points_d_to_dci(points, count, converted.data(), ox, oy);
        return forward(&copy, 0, count, converted.data());
    }
    if (result == 0) return;
    prepare();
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

// The pre-clip box: the box around the zeroed origin.
constexpr QK_Int_Rectangle kPreclipBox = tiling_box::box_around(0, 0);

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

namespace {

// Out-of-range narrowing is left undefined by the language; infinity is not.
float narrow_to_float(double v) {
    if (v > double(FLT_MAX)) return INFINITY;
    if (v < -double(FLT_MAX)) return -INFINITY;
    return float(v);
}

// One float per point: the w that the rendition's transform gives the
// point's preimage (the point taken back through the adjoint). False when
// the host could not provide the matrices.
bool derive_point_floats(QK_Rendition_Arg rendition, int count, const QK_Point_D* points, float* out) {
    QK_Matrix matrix(dynamic_cast<QK_Matrix_Data*>((*rendition)->clip->transform.get()));
    Counted_Handle<QK_Matrix_Data> adjoint;
    rendition_matrix_adjoint(&matrix, &adjoint);
    if (!adjoint) return false;
    for (int i = 0; i < count; ++i) {
        const QK_Point_D& p = points[i];
        QK_Point_D q;
        if (adjoint->precision == 0) {
            QK_Point single;
            static_cast<const QK_Matrix_Single_Data*>(adjoint.get())
                ->transform(QK_Point{narrow_to_float(p.x), narrow_to_float(p.y), narrow_to_float(p.z)}, single,
                            nullptr, 0.0f);
            q = QK_Point_D{single.x, single.y, single.z};
        } else {
            static_cast<const QK_Matrix_Double_Data*>(adjoint.get())->transform(p, q, nullptr, 0.0);
        }
        QK_Point_D r;
        matrix.transform(q, r, &out[i], 0.0);
    }
    return true;
}

}  // namespace

void rendition_matrix_adjoint(QK_Matrix* matrix, Counted_Handle<QK_Matrix_Data>* out) {
    if (!*matrix) matrix->allocate(0, true);
    QK_Matrix_Data* data = matrix->get();
    if (!data) return out->release();
    if (data->precision == 0) static_cast<QK_Matrix_Single_Data*>(data)->validate_adjoint();
    else static_cast<QK_Matrix_Double_Data*>(data)->validate_adjoint();
    out->assign(data->adjoint.get());
}

// Every given attribute follows its points: the run's own pointers, or the
// pre-clip's outputs for a piece. Without floats under texture flags, the
// crossing strip gets floats derived from the rendition's transform.
void draw_3d_textured_polytriangle(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point_D* points,
                                   const QK_RGB32* colors, const QK_Parameter* params, int param_width,
                                   const float* floats, const QK_Vector* normals) {
    if (too_few_for_strip(count)) return;
    if (!params || param_width < 1)
        return QN_Standard_Draw_3D_Textured_Polytriangle(owner, rendition, count, points, colors, params,
                                                         param_width, floats, normals);
    const std::size_t width = std::size_t(param_width);
    const float* used_floats = floats;
    std::optional<Scratch<float>> derived;
    std::unique_ptr<QK_Parameter[]> piece_params;  // 8 vertices of width each, taken at the first piece
    const auto at = [](const auto* attribute, std::size_t index) { return attribute ? attribute + index : nullptr; };
    draw_3d_strip(
        owner, rendition, count, points,
        [&](const QK_Rendition* copy, int first, int n, const QK_DCI_Point* p) {
            const std::size_t k = std::size_t(first);
            qk_call_action<Textured_2DI_Action>(owner, A_2DI_TEXTURED_POLYTRIANGLE, copy, n, p, at(colors, k),
                                                params + k * width, param_width, at(used_floats, k), at(normals, k));
        },
        [&](const QK_Rendition* copy, int t, const QK_Point_D* triangle) {
            if (!piece_params) {
                if (width > SIZE_MAX / sizeof(QK_Parameter) / 8) throw std::bad_array_new_length();
                piece_params.reset(new QK_Parameter[8 * width]);
            }
            const std::size_t k = std::size_t(t);
            QK_DCI_Point out[8];
            QK_RGB32 out_colors[8];
            float out_floats[8];
            QK_Vector out_normals[8];
            int n = 0;
            if (QN_Preclip_2D_Triangle(owner, copy, kPreclipBox, triangle, n, out, at(colors, k), out_colors,
                                       params + k * width, param_width, piece_params.get(), at(used_floats, k),
                                       out_floats, at(normals, k), out_normals))
                qk_call_action<Textured_2DI_Action>(owner, A_2DI_TEXTURED_POLYTRIANGLE, copy, n, out,
                                                    colors ? out_colors : nullptr, piece_params.get(), param_width,
                                                    used_floats ? out_floats : nullptr,
                                                    normals ? out_normals : nullptr);
        },
        [&] {
            if (floats || (*rendition)->mode->texture_flags == 0) return;
            derived.emplace(count);
            if (derive_point_floats(rendition, count, points, derived->data())) used_floats = derived->data();
        });
}
