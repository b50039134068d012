// The clip driver of every 2DI polyline: the points are classified against
// the clip rectangle, runs of inside points go to a DCI polyline routine,
// the last point is drawn as a dot where the segment ending there is not
// drawn in full, and each crossing segment is clipped to the guard band and
// either handed on as a two-point DCI polyline or walked as a piece.
//
// split_polyline() is written once; what differs between the drivers is
//   Kind   - how the polyline carries colors (none, one per segment, one per
//            point): which colors a run, a piece and the dot get, and how a
//            crossing segment is clipped;
//   Calls  - the DCI routines, the dot and the all-inside call, which each
//            entry spells out;
//   Pieces - the walker's plotter (target, shade, write and depth policies).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "core/raster_renderer.h"
#include "lines/clipped/guard_band.h"
#include "lines/clipped/segment_walker.h"
#include "lines/dci/line_entry.h"
#include "lines/dci/line_walk.h"
#include "quarrowkit.h"
#include "raster/scratch.h"

namespace clipped_lines {

// --- scratch ------------------------------------------------------------------------------------

// The outcodes of a polyline and two entries more for the terminator.
constexpr int16_t kTerminator = 0x1000;
using Outcode_Buffer = Scratch<int16_t, 66>;
inline std::size_t outcode_entries(int count) { return std::size_t(count) + 2; }

// --- the call -----------------------------------------------------------------------------------

struct Polyline_Call {
    QK_Owner owner;
    QK_Rendition_Arg rendition;
    int count;
    const QK_DCI_Point* points;
    const QK_RGB32* colors;  // null for the one-color polylines
    bool single;
};

// The rendition's clip rectangle within the color buffer; false when they
// do not meet. Every pixel a driver addresses lies in it.
inline bool clip_in_buffer(const Raster_Renderer* r, QK_Rendition_Arg rendition, QK_Int_Rectangle* out) {
    const QK_Int_Rectangle& c = (*rendition)->clip->clip_rectangle;
    const Shared_Image_Record* image = r->Color_Buffer.get();
    const int64_t left = std::max<int64_t>(c.xmin, r->window_origin_x);
    const int64_t right = std::min<int64_t>(c.xmax, int64_t(r->window_origin_x) + image->width - 1);
    const int64_t bottom = std::max<int64_t>(c.ymin, r->window_origin_y);
    const int64_t top = std::min<int64_t>(c.ymax, int64_t(r->window_origin_y) + image->height - 1);
    if (left > right || bottom > top) return false;
    *out = {int32_t(left), int32_t(right), int32_t(bottom), int32_t(top)};
    return true;
}

// --- kinds: how a polyline carries its colors ----------------------------------------------------

// The drawing color; a clipped end's z is kept only where depth is drawn.
template <bool With_Z>
struct One_Color {
    static const QK_RGB32* run_colors(const Polyline_Call&, int) { return nullptr; }
    static const QK_RGB32* pair_colors(const Polyline_Call&, int, const Clipped_Pair&) { return nullptr; }
    static const QK_RGB32* dot_color(const Polyline_Call&) { return nullptr; }
    static bool clip(const Polyline_Call& c, int i, Clipped_Pair* pair) {
        return clip_flat_segment_to_guard_band(&c.points[i], &c.points[i + 1], pair->points, With_Z);
    }
    template <class Shade>
    static void shade_piece(Shade&, const Polyline_Call&, int, const Clipped_Pair&, int32_t) {}
};

// One color per segment, or one for all.
struct Segment_Color {
    static const QK_RGB32* run_colors(const Polyline_Call& c, int i) { return c.single ? c.colors : c.colors + i; }
    static const QK_RGB32* pair_colors(const Polyline_Call& c, int i, const Clipped_Pair&) {
        return run_colors(c, i);
    }
    // The color of the segment that ends at the last point.
    static const QK_RGB32* dot_color(const Polyline_Call& c) {
        return c.single ? &c.colors[0] : &c.colors[c.count - 2];
    }
    static bool clip(const Polyline_Call& c, int i, Clipped_Pair* pair) {
        return clip_segment_to_guard_band(c.points + i, pair->points, nullptr, nullptr);
    }
    template <class Shade>
    static void shade_piece(Shade& shade, const Polyline_Call& c, int i, const Clipped_Pair&, int32_t) {
        shade.set(*run_colors(c, i));
    }
};

// One color per point, interpolated; a clipped end gets its interpolated
// color.
struct Point_Color {
    static const QK_RGB32* run_colors(const Polyline_Call& c, int i) { return c.colors + i; }
    static const QK_RGB32* pair_colors(const Polyline_Call&, int, const Clipped_Pair& pair) { return pair.colors; }
    static const QK_RGB32* dot_color(const Polyline_Call& c) { return &c.colors[c.count - 1]; }
    static bool clip(const Polyline_Call& c, int i, Clipped_Pair* pair) {
        return clip_segment_to_guard_band(c.points + i, pair->points, c.colors + i, pair->colors);
    }
    // A piece always interpolates, even between nearly equal colors.
    template <class Shade>
    static void shade_piece(Shade& shade, const Polyline_Call&, int, const Clipped_Pair& pair, int32_t n) {
        shade.seed(pair.colors[0], pair.colors[1], n);
    }
};

// --- pieces ---------------------------------------------------------------------------------------

// The walker's plotter: a line plotter of the DCI walks that can also pass
// over pixels it does not draw.
template <class Target, class Shade, class Write, class Depth>
struct Piece_Plotter : dci_lines::Line_Plotter<Target, Shade, Write, Depth, dci_lines::Phase_From_Address> {
    using Base = dci_lines::Line_Plotter<Target, Shade, Write, Depth, dci_lines::Phase_From_Address>;
    using Base::Base;

    void skip(int32_t k) {
        if (k == 0) return;
        if constexpr (requires(Shade& s) { s.dda.channel; })
            for (DDA_Step& c : this->shade.dda.channel) c.value = skip_value(c, k);
        if constexpr (Depth::enabled) this->depth.z.value = skip_value(this->depth.z, k);
    }
    static int32_t skip_value(const DDA_Step& q, int32_t k) {
        return wrap_add(q.value, int32_t(uint32_t(q.step) * uint32_t(k)));
    }
};

// Everything a crossing piece needs, built once per call and reused for
// each crossing segment: the plotter, the walker, the clip and the origin.
template <class Kind, class Target, class Shade, class Write, class Depth>
class Clipped_Pieces {
public:
    Clipped_Pieces(const Raster_Renderer* r, const QK_Int_Rectangle& clip, Target target, Shade shade, Write write)
        : plotter_(target, shade, write), clip_(clip), origin_{r->window_origin_x, r->window_origin_y} {}

    // Quantities seeded over the pair's length along its major axis.
    void draw(const Polyline_Call& call, int i, const Clipped_Pair& pair, int16_t c0, int16_t c1) {
        const int32_t n = dci_lines::segment_pixel_count(pair.points[1].x - pair.points[0].x,
                                                         pair.points[1].y - pair.points[0].y);
        Kind::shade_piece(plotter_.shade, call, i, pair, n);
        plotter_.depth.seed(pair.points[0].z, pair.points[1].z, n);
        draw_clipped_segment(plotter_, walker_, pair.points, c0, c1, clip_, origin_);
    }

private:
    Piece_Plotter<Target, Shade, Write, Depth> plotter_;
    Line_Walker walker_ = {};
    QK_Int_Rectangle clip_;
    Buffer_Origin origin_;
};

// --- the driver -----------------------------------------------------------------------------------

// all_inside(): the whole call; run(n, points, colors): a run of inside
// points or a two-point piece; dot(point, color): the last point;
// pieces.draw(...): a crossing piece.
template <class Kind, class All_Inside, class Run, class Dot, class Pieces>
void split_polyline(const Polyline_Call& c, const QK_Int_Rectangle& clip, All_Inside&& all_inside, Run&& run,
                    Dot&& dot, Pieces& pieces) {
    Outcode_Buffer buffer(outcode_entries(c.count));
    int16_t* codes = buffer.data();
    const int result = QN_Clip(clip, c.count, c.points, codes);
    if (result == c.count) return all_inside();
    if (result == 0) return;
    codes[c.count] = kTerminator;
    codes[c.count + 1] = 0;

    const int last = c.count - 1;
    if (codes[last] == 0 && codes[last - 1] != 0) dot(c.points[last], Kind::dot_color(c));

    int i = 0;
    auto skip_beyond_one_side = [&] {
        while ((codes[i] & codes[i + 1]) != 0) ++i;
    };
    skip_beyond_one_side();
    while (codes[i + 1] != kTerminator) {
        if (codes[i] != 0 || codes[i + 1] != 0) {
            Clipped_Pair pair;
            if (Kind::clip(c, i, &pair)) {
                const int16_t c0 = clipped_end_code(pair.points[0], clip);
                const int16_t c1 = clipped_end_code(pair.points[1], clip);
                if ((c0 | c1) == 0) run(2, pair.points, Kind::pair_colors(c, i, pair));
                else if ((c0 & c1) == 0) pieces.draw(c, i, pair, c0, c1);
            }
            ++i;
        }
        if (codes[i] == 0 && codes[i + 1] == 0) {
            int j = i + 1;
            while (codes[j + 1] == 0) ++j;
            run(j - i + 1, c.points + i, Kind::run_colors(c, i));
            i = j;
        }
        skip_beyond_one_side();
    }
}

// The driver with its pieces walked by one plotter of the given policies.
template <class Kind, class Depth, class Target, class Shade, class Write, class All_Inside, class Run, class Dot>
void split_and_walk(const Raster_Renderer* r, const Polyline_Call& c, const QK_Int_Rectangle& clip, Target target,
                    Shade shade, Write write, All_Inside&& all_inside, Run&& run, Dot&& dot) {
    Clipped_Pieces<Kind, Target, Shade, Write, Depth> pieces(r, clip, target, shade, write);
    split_polyline<Kind>(c, clip, all_inside, run, dot, pieces);
}

}  // namespace clipped_lines
