// The double-precision pre-clip of one polyline segment: cut at each side
// of the inclusive box in turn, the cut points taken from the segment's line
// (preclip_cut.h) so that ends at any finite distance keep it in place, then
// rounded to integer device points, with z and colors interpolated.
#include <cmath>

#include "internal.h"
#include "preclip_cut.h"

namespace {

int32_t round_coordinate(double v) {
    const double r = v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.49999999999);
    if (!(r > -2147483649.0 && r < 2147483648.0)) return INT32_MIN;
    return int32_t(r);
}

uint8_t color_byte(double v) {
    const double r = std::floor(v + 0.5);
    return uint8_t(r > 0 ? (r < 255 ? r : 255) : 0);  // NaN (a NaN or infinite end) gives 0
}

// One end of the segment as far as the clip has moved it; t is how far along
// the whole segment it lies, for z and the colors.
struct End {
    double x, y, t;
};

// Cuts a -> b to the box into ends[0] (entry) and ends[1] (exit); false
// when the segment misses it. Whether an end lies beyond a side is read from
// the ends as cut so far, so that the answer holds at any magnitude. An end
// is cut at one side after another; the last cut is the one inside the box,
// at the fraction (a - bound) / (a - b) of its side.
bool clip_to_box(const QK_Point_D& a, const QK_Point_D& b, const QK_Int_Rectangle& box, End ends[2]) {
    ends[0] = {a.x, a.y, 0.0};
    ends[1] = {b.x, b.y, 1.0};
    struct Side {
        bool y;
        double bound, sign;  // outside where (coordinate - bound) * sign > 0
    };
    const Side sides[4] = {{false, double(box.xmin), -1.0},
                           {false, double(box.xmax), 1.0},
                           {true, double(box.ymin), -1.0},
                           {true, double(box.ymax), 1.0}};
    for (const Side& side : sides) {
        const bool out0 = ((side.y ? ends[0].y : ends[0].x) - side.bound) * side.sign > 0;
        const bool out1 = ((side.y ? ends[1].y : ends[1].x) - side.bound) * side.sign > 0;
        if (out0 && out1) return false;
        if (!out0 && !out1) continue;
        End& moved = ends[out0 ? 0 : 1];
        const End& kept = ends[out0 ? 1 : 0];
        if (side.y) {
            moved.x = qk::preclip::cut_coordinate(moved.y, moved.x, kept.y, kept.x, side.bound);
            moved.y = side.bound;
            moved.t = qk::preclip::share(a.y - side.bound, a.y, b.y);
        } else {
            moved.y = qk::preclip::cut_coordinate(moved.x, moved.y, kept.x, kept.y, side.bound);
            moved.x = side.bound;
            moved.t = qk::preclip::share(a.x - side.bound, a.x, b.x);
        }
    }
    return true;
}

void write_end(const QK_Point_D* segment, const End& end, QK_DCI_Point* out, const QK_RGB32* colors,
               QK_RGB32* out_color) {
    const double t = end.t;
    const QK_Point_D& a = segment[0];
    const QK_Point_D& b = segment[1];
    *out = QK_DCI_Point{round_coordinate(end.x), round_coordinate(end.y), round_coordinate(a.z + (b.z - a.z) * t)};
    if (!colors || !out_color) return;
    auto lerp = [t](uint8_t u, uint8_t v) { return color_byte(double(u) + (double(v) - double(u)) * t); };
    *out_color = QK_RGB32{lerp(colors[0].b, colors[1].b), lerp(colors[0].g, colors[1].g),
                          lerp(colors[0].r, colors[1].r), lerp(colors[0].a, colors[1].a)};
}

void log_preclip(const char* function, const QK_Point_D* segment) {
    qk::Logged_Call call;
    call.function = function;
    call.count = 2;
    call.points_d.assign(segment, segment + 2);
    qk::detail::log_call(std::move(call));
}

}  // namespace

// The given code only says which end is outside; the cut itself is taken
// from the geometry, so an entry or exit always lies on the segment.
// A segment that misses the box after all (its inside end only just
// outside) gives that end.
void QN_Preclip_Head(int16_t, const QK_Int_Rectangle& box, const QK_Point_D* segment, QK_DCI_Point* out,
                     const QK_RGB32* colors, QK_RGB32* out_color) {
    log_preclip("QN_Preclip_Head", segment);
    End ends[2];
    if (!clip_to_box(segment[0], segment[1], box, ends)) ends[0] = {segment[1].x, segment[1].y, 1.0};
    write_end(segment, ends[0], out, colors, out_color);
}

void QN_Preclip_Tail(int16_t, const QK_Int_Rectangle& box, const QK_Point_D* segment, QK_DCI_Point* out,
                     const QK_RGB32* colors, QK_RGB32* out_color) {
    log_preclip("QN_Preclip_Tail", segment);
    End ends[2];
    if (!clip_to_box(segment[0], segment[1], box, ends)) ends[1] = {segment[0].x, segment[0].y, 0.0};
    write_end(segment, ends[1], out, colors, out_color);
}

bool QN_Preclip_Ends(const int16_t* codes, const QK_Int_Rectangle& box, const QK_Point_D* segment, QK_DCI_Point* out,
                     const QK_RGB32* colors, QK_RGB32* out_colors) {
    log_preclip("QN_Preclip_Ends", segment);
    if (codes && (codes[0] & codes[1] & 0xF) != 0) return false;
    End ends[2];
    if (!clip_to_box(segment[0], segment[1], box, ends)) return false;
    write_end(segment, ends[0], &out[0], colors, out_colors ? &out_colors[0] : nullptr);
    write_end(segment, ends[1], &out[1], colors, out_colors ? &out_colors[1] : nullptr);
    return true;
}
