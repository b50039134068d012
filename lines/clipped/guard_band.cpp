// Liang-Barsky on the band's two x sides, then its two y sides.
#include "lines/clipped/guard_band.h"

#include <algorithm>

#include "raster/rounding.h"

using namespace clipped_lines;

namespace {

enum class Side { None, Left, Right, Bottom, Top };

struct Cut {
    double t;
    Side side;
};

// The parameter where the coordinate c + d t reaches the bound. The
// distance is taken in single precision, as the band's bounds are, and only
// the division in double.
double boundary_parameter(int32_t bound, int32_t c, double d) {
    const float distance = float(bound) - float(c);
    return double(distance) / d;
}

// Deltas of the two ends. In 64 bits, so that points far apart cannot wrap
// into a segment pointing the other way.
struct Deltas {
    double x, y, z;
};

Deltas deltas_of(const QK_DCI_Point& a, const QK_DCI_Point& b) {
    return {double(int64_t(b.x) - a.x), double(int64_t(b.y) - a.y), double(int64_t(b.z) - a.z)};
}

// Where the segment enters and leaves the band; false when it misses it.
// A y side replaces an x side only with a strictly larger entry (smaller
// exit) parameter.
bool band_cuts(const QK_DCI_Point& a, const QK_DCI_Point& b, const Deltas& d, Cut* in, Cut* out) {
    constexpr int32_t lo = Guard_Band::low, hi = Guard_Band::high;
    *in = {0.0, Side::None};
    if (a.x < lo) {
        const double t = boundary_parameter(lo, a.x, d.x);
        if (t > in->t) *in = {t, Side::Left};
    } else if (a.x > hi) {
        const double t = boundary_parameter(hi, a.x, d.x);
        if (t > in->t) *in = {t, Side::Right};
    }
    if (a.y < lo) {
        const double t = boundary_parameter(lo, a.y, d.y);
        if (t > in->t) *in = {t, Side::Bottom};
    } else if (a.y > hi) {
        const double t = boundary_parameter(hi, a.y, d.y);
        if (t > in->t) *in = {t, Side::Top};
    }
    if (in->t > 1.0) return false;

    // The exit is measured from the start point too.
    *out = {1.0, Side::None};
    if (b.x < lo) {
        const double t = boundary_parameter(lo, a.x, d.x);
        if (t < out->t) *out = {t, Side::Left};
    } else if (b.x > hi) {
        const double t = boundary_parameter(hi, a.x, d.x);
        if (t < out->t) *out = {t, Side::Right};
    }
    if (b.y < lo) {
        const double t = boundary_parameter(lo, a.y, d.y);
        if (t < out->t) *out = {t, Side::Bottom};
    } else if (b.y > hi) {
        const double t = boundary_parameter(hi, a.y, d.y);
        if (t < out->t) *out = {t, Side::Top};
    }
    return in->t <= out->t;
}

int32_t on_band(int32_t start, double delta, double t) {
    const int64_t v = int64_t(start) + round_double_coordinate(delta * t);
    return int32_t(std::clamp<int64_t>(v, Guard_Band::low, Guard_Band::high));
}

// The point of the segment at t on the given side: the side's coordinate is
// the bound, the other one interpolated and kept in the band.
QK_DCI_Point point_on_side(const QK_DCI_Point& a, const Deltas& d, const Cut& cut, bool with_z) {
    QK_DCI_Point p;
    switch (cut.side) {
    case Side::Left:
    case Side::Right:
        p.x = cut.side == Side::Left ? Guard_Band::low : Guard_Band::high;
        p.y = on_band(a.y, d.y, cut.t);
        break;
    default:
        p.y = cut.side == Side::Bottom ? Guard_Band::low : Guard_Band::high;
        p.x = on_band(a.x, d.x, cut.t);
        break;
    }
    p.z = with_z ? round_double_coordinate(double(a.z) + d.z * cut.t) : 0;
    return p;
}

// Bytes 0 to 2 interpolated from the start color; byte 3 stays as it was.
void color_at(const QK_RGB32& from, const QK_RGB32& to, double t, QK_RGB32* out) {
    auto channel = [t](uint8_t a, uint8_t b) {
        return uint8_t(round_double_coordinate(double(a) + (double(b) - double(a)) * t));
    };
    out->r = channel(from.r, to.r);
    out->g = channel(from.g, to.g);
    out->b = channel(from.b, to.b);
}

bool clip_to_band(const QK_DCI_Point& a, const QK_DCI_Point& b, QK_DCI_Point out[2], const QK_RGB32* colors,
                  QK_RGB32* out_colors, bool with_z) {
    const Deltas d = deltas_of(a, b);
    Cut in, exit;
    if (!band_cuts(a, b, d, &in, &exit)) return false;
    const bool with_colors = colors && out_colors;
    if (with_colors) {
        out_colors[0] = colors[0];
        out_colors[1] = colors[1];
    }
    if (in.t > 0.0) {
        out[0] = point_on_side(a, d, in, with_z);
        if (with_colors) color_at(colors[0], colors[1], in.t, &out_colors[0]);
    } else {
        out[0] = a;
    }
    if (exit.t < 1.0) {
        out[1] = point_on_side(a, d, exit, with_z);
        if (with_colors) color_at(colors[0], colors[1], exit.t, &out_colors[1]);
    } else {
        out[1] = b;
    }
    return true;
}

}  // namespace

bool clip_segment_to_guard_band(const QK_DCI_Point segment[2], QK_DCI_Point out[2], const QK_RGB32* colors,
                                QK_RGB32* out_colors) {
    return clip_to_band(segment[0], segment[1], out, colors, out_colors, true);
}

bool clip_flat_segment_to_guard_band(const QK_DCI_Point* start, const QK_DCI_Point* end, QK_DCI_Point out[2],
                                     bool with_z) {
    return clip_to_band(*start, *end, out, nullptr, nullptr, with_z);
}
