// Double-precision polylines, installed with "Enable Tiling" in every
// configuration. They draw nothing themselves: the points are classified
// against a box of 2^30 around the window origin, segments that cross the
// box are cut by the host's pre-clip, and the pieces go, as integer points
// relative to the origin, to whatever A_2DI_POLYLINE,
// A_2DI_COLORIZED_POLYLINE and A_2DI_GOURAUD_POLYLINE hold. For the
// call the renderer's window origin is zero and the pieces carry a
// rendition copy whose clip rectangle is the caller's moved by the origin
// and held to the buffer, so the 2DI actions clip and draw in buffer
// coordinates.
#include <algorithm>
#include <cstring>
#include <new>

#include "core/raster_renderer.h"
#include "lines/clipped/clip_driver.h"
#include "lines/clipped/clipped_polylines.h"
#include "raster/rounding.h"
#include "raster/tiling_box.h"

using namespace clipped_lines;

namespace {

// The colors of a gouraud piece: its cut ends' and its inside points', from
// the host's allocator beyond the inline ones.
using Piece_Colors = Scratch<QK_RGB32, 64, Host_Heap>;

enum class Carried { Nothing, Segment_Colors, Point_Colors };

// Forwards pieces to the 2DI record of the kind.
template <Carried K>
struct Forward {
    QK_Owner owner;
    const QK_Rendition* copy;
    bool single;
    void operator()(int n, const QK_DCI_Point* points, const QK_RGB32* colors) const {
        if constexpr (K == Carried::Nothing)
            qk_call_action<Polyline_Action>(owner, A_2DI_POLYLINE, copy, n, points);
        else if constexpr (K == Carried::Segment_Colors)
            qk_call_action<Colorized_Polyline_Action>(owner, A_2DI_COLORIZED_POLYLINE, copy, n, points, colors,
                                                      single);
        else
            qk_call_action<Gouraud_Polyline_Action>(owner, A_2DI_GOURAUD_POLYLINE, copy, n, points, colors);
    }
};

template <Carried K>
void draw_3d(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point_D* points, const QK_RGB32* colors,
             bool single) {
    Raster_Renderer* r = as_raster_renderer_mut(owner);
    if (!r->Color_Buffer || count < 2 || !points) return;
    if (K != Carried::Nothing && !colors) return;
    constexpr bool gouraud = K == Carried::Point_Colors;

    const int32_t ox = r->window_origin_x, oy = r->window_origin_y;
    const QK_Int_Rectangle box = tiling_box::box_around(ox, oy);
    // Released last; the host's copy-on-write keeps the caller's rendition
    // as it was.
    QK_Rendition copy(*rendition);
    Scratch<QK_DCI_Point, 64> converted(static_cast<std::size_t>(count));
    Scratch<int16_t, 65> code_buffer(std::size_t(count) + 1);
    QK_DCI_Point* out = converted.data();
    int16_t* codes = code_buffer.data();
    const tiling_box::Zeroed_Origin zeroed(r);

    copy.set_hard_clip_unrestricted(
        tiling_box::clip_in_window((*rendition)->clip->clip_rectangle, ox, oy, r->window_width, r->window_height),
        false);
    const Forward<K> forward{owner, &copy, single};

    const int result = QN_Clip(box, count, points, codes);
    if (result == 0) return;
    codes[count] = kTerminator;
    // The scan stops at the first code that is not 0; a result that calls
    // the polyline split although every code is 0 draws it whole.
    int k = 0;
    while (codes[k] == 0) ++k;
    if (result == count || k == count) {
        round_points_d_to_dci(points, count, out, ox, oy);
        return forward(count, out, colors);
    }

    Piece_Colors piece_colors(gouraud ? count : 0);
    QK_RGB32* carried = piece_colors.data();
    auto relative = [&](QK_DCI_Point& p) {
        p.x = wrap_sub(p.x, ox);
        p.y = wrap_sub(p.y, oy);
    };
    auto outside = [&](int at) { return (codes[at] & 0xF) != 0; };
    auto segment_colors = [&](int first) { return single ? colors : colors + first; };

    // A leading run ends where its last segment leaves the box.
    int i = 0;
    if (k > 0) {
        round_points_d_to_dci(points, k, out, ox, oy);
        QN_Preclip_Tail(codes[k], box, &points[k - 1], &out[k], gouraud ? &colors[k - 1] : nullptr,
                        gouraud ? &carried[k] : nullptr);
        relative(out[k]);
        if constexpr (gouraud) std::memcpy(carried, colors, sizeof(QK_RGB32) * std::size_t(k));
        forward(k + 1, out, gouraud ? carried : colors);
        i = k;
    }
    // Point i is outside.
    for (;;) {
        int j = i + 1;
        for (; outside(j); ++j) {
            if ((codes[j - 1] & codes[j]) != 0) continue;
            QK_DCI_Point ends[2];
            if (!QN_Preclip_Ends(&codes[j - 1], box, &points[j - 1], ends, gouraud ? &colors[j - 1] : nullptr,
                                 gouraud ? carried : nullptr))
                continue;
            relative(ends[0]);
            relative(ends[1]);
            forward(2, ends, gouraud ? carried : segment_colors(j - 1));
        }
        if (j >= count) return;

        // Point j is inside: a piece from where segment j - 1 enters.
        QN_Preclip_Head(codes[j - 1], box, &points[j - 1], &out[0], gouraud ? &colors[j - 1] : nullptr,
                        gouraud ? &carried[0] : nullptr);
        relative(out[0]);
        int m = j + 1;
        while (codes[m] == 0) ++m;
        round_points_d_to_dci(points + j, m - j, out + 1, ox, oy);
        if constexpr (gouraud) std::memcpy(carried + 1, colors + j, sizeof(QK_RGB32) * std::size_t(m - j));
        if (m == count) return forward(m - j + 1, out, gouraud ? carried : segment_colors(j - 1));
        QN_Preclip_Tail(codes[m], box, &points[m - 1], &out[m - j + 1], gouraud ? &colors[m - 1] : nullptr,
                        gouraud ? &carried[m - j + 1] : nullptr);
        relative(out[m - j + 1]);
        forward(m - j + 2, out, gouraud ? carried : segment_colors(j - 1));
        i = m;
    }
}

}  // namespace

void draw_3d_polyline(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point_D* points) {
    draw_3d<Carried::Nothing>(owner, rendition, count, points, nullptr, false);
}

void draw_3d_colorized_polyline(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point_D* points,
                                const QK_RGB32* colors, bool single) {
    draw_3d<Carried::Segment_Colors>(owner, rendition, count, points, colors, single);
}

void draw_3d_gouraud_polyline(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point_D* points,
                              const QK_RGB32* colors) {
    draw_3d<Carried::Point_Colors>(owner, rendition, count, points, colors, false);
}
