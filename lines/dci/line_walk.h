// The one line rule of every DCI polyline, and the policies that make one
// walker of it serve every path.
//
// walk_segment() decides which pixels a segment lights, in which order, and
// which threshold column each belongs to. What happens at a pixel is the
// plotter's business, composed at compile time from:
//   Target - row addressing: pointers moved by the pitch, or cursors through
//            the complex-clip mask (pixel, mask bit and depth together)
//   Shade  - what value a pixel takes: one color word, interpolated
//            channels, one palette index, a four-candidate or a per-channel
//            dither
//   Write  - how that value lands: stored, or merged
//   Depth  - a depth rule (raster/depth_rule.h): none, or a test of a mode,
//            writing or not
//   Phase  - where a dither threshold takes its column: the pixel's byte
//            address, or the column the masked walks assign
// walk_polyline() strings the segments together and draws the last point;
// which depth (and which gouraud color) that point takes differs between
// the paths and is a policy too (Last_Depth, Last_Color).
//
// The line rule is in line_rule.h, each kind of policy in a file of its own
// (line_targets.h, line_shades.h, line_writes.h, line_depth.h) and the
// plotter that composes them in line_plotter.h; this file strings segments
// into polylines.
#pragma once

#include <cstdint>

#include "core/raster_renderer.h"
#include "lines/dci/line_depth.h"
#include "lines/dci/line_plotter.h"
#include "lines/dci/line_rule.h"
#include "lines/dci/line_shades.h"
#include "lines/dci/line_targets.h"
#include "lines/dci/line_writes.h"
#include "quarrowkit.h"
#include "raster/pixel_rules.h"

namespace dci_lines {

// The depth of a polyline's last point: its own z; the running depth as the
// last segment left it (one step short after a segment of one pixel per
// row); or the last segment's full interpolation, value + n * step.
enum class Last_Depth { Own_Z, As_Walked, Accumulated };

// Colors of a polyline. Each source sets the shade up for segment i and says
// whether the walk lights it; finish() sets up the last point and says
// whether it is drawn.

// One color per segment (or one for all).
struct Segment_Colors {
    const QK_RGB32* colors;
    bool single;
    template <class P>
    bool begin(P& p, int i, int32_t) const {
        p.shade.set(colors[single ? 0 : i]);
        return true;
    }
    template <class P>
    bool finish(P&, int) const {
        return true;
    }
};

// One palette index for everything.
struct One_Index {
    template <class P>
    bool begin(P&, int, int32_t) const {
        return true;
    }
    template <class P>
    bool finish(P&, int) const {
        return true;
    }
};

// What a gouraud polyline's last point shows: the last point's own color, or
// the last segment's channels interpolated all the way (which is its end
// color, or its start color when the segment has no length).
enum class Last_Color { Own, Accumulated };

template <Last_Color Last>
struct Point_Colors {
    const QK_RGB32* colors;
    template <class P>
    bool begin(P& p, int i, int32_t n) const {
        p.shade.seed(colors[i], colors[i + 1], n);
        return true;
    }
    template <class P>
    bool finish(P& p, int count) const {
        if constexpr (Last == Last_Color::Own) p.shade.hold(colors[count - 1]);
        return true;
    }
};

// The unmasked gouraud walks hand a segment whose end colors nearly agree to
// the colorized action as a two-point polyline, which also lights the
// segment's end pixel. Whether the last point is drawn after a near-flat last
// segment differs between the buffers: Last_Point_After_Near_Flat says it is.
template <Last_Color Last, bool Last_Point_After_Near_Flat>
struct Near_Flat_Colors {
    QK_Owner owner;
    QK_Rendition_Arg rendition;
    const QK_DCI_Point* points;
    const QK_RGB32* colors;
    Colorized_Polyline_Action colorized;
    bool last_was_near_flat = false;

    template <class P>
    bool begin(P& p, int i, int32_t n) {
        last_was_near_flat = colors_near(colors[i], colors[i + 1]);
        if (last_was_near_flat) {
            colorized(owner, rendition, 2, points + i, colors + i, true);
            return false;
        }
        p.shade.seed(colors[i], colors[i + 1], n);
        return true;
    }
    template <class P>
    bool finish(P& p, int count) const {
        if (!Last_Point_After_Near_Flat && last_was_near_flat) return false;
        if constexpr (Last == Last_Color::Own) p.shade.hold(colors[count - 1]);
        return true;
    }
};

// Walks the count - 1 segments of a polyline and then lights its last
// point. count is at least 2 and every point lies in the buffers.
template <Last_Depth Last, class Plotter, class Colors>
inline void walk_polyline(Plotter& p, Colors& colors, const Raster_Renderer* r, int count,
                          const QK_DCI_Point* points) {
    const int32_t ox = r->window_origin_x, oy = r->window_origin_y;
    Segment_Kind kind = Segment_Kind::Empty;
    for (int i = 0; i + 1 < count; ++i) {
        const QK_DCI_Point& a = points[i];
        const QK_DCI_Point& b = points[i + 1];
        const int32_t x0 = a.x - ox, y0 = a.y - oy, x1 = b.x - ox, y1 = b.y - oy;
        const int32_t n = segment_pixel_count(x1 - x0, y1 - y0);
        kind = Segment_Kind::Empty;
        if (!colors.begin(p, i, n)) continue;
        p.depth.seed(a.z, b.z, n);
        kind = walk_segment(p, x0, y0, x1, y1);
    }
    if (!colors.finish(p, count)) return;
    const QK_DCI_Point& last = points[count - 1];
    const int32_t row = last.y - oy, column = last.x - ox;
    const auto at = p.place(row, column);
    const uint16_t t = p.threshold(at, row, column);
    if constexpr (Last == Last_Depth::Own_Z) {
        p.put_at_z(at, t, last.z);
    } else {
        if constexpr (Last == Last_Depth::As_Walked)
            if (one_pixel_per_row(kind)) p.depth.unstep();
        p.put(at, t);
    }
}

// One call's walk: the plotter of the given policies over the polyline.
template <Last_Depth Last, class Depth, class Phase = Phase_From_Address, class Target, class Shade, class Write,
          class Colors>
inline void walk_with(const Raster_Renderer* r, int count, const QK_DCI_Point* points, Target target, Shade shade,
                      Write write, Colors colors) {
    Line_Plotter<Target, Shade, Write, Depth, Phase> plotter(target, shade, write);
    walk_polyline<Last>(plotter, colors, r, count, points);
}

}  // namespace dci_lines
