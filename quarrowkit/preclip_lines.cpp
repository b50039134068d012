// The double-precision pre-clip of one polyline segment: Liang-Barsky
// against the inclusive box, the cut ends rounded to integer device points
// and their colors interpolated.
#include <algorithm>
#include <cmath>

#include "internal.h"

namespace {

int32_t round_coordinate(double v) {
    const double r = v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.49999999999);
    if (!(r > -2147483649.0 && r < 2147483648.0)) return INT32_MIN;
    return int32_t(r);
}

uint8_t color_byte(double v) {
    const double r = std::floor(v + 0.5);
    return uint8_t(r < 0 ? 0 : r > 255 ? 255 : r);
}

// The parameters [enter, leave] of a -> b inside the box; false when the
// segment misses it.
bool box_parameters(const QK_Point_D& a, const QK_Point_D& b, const QK_Int_Rectangle& box, double* enter,
                    double* leave) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // p t <= q for each side.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.xmin, box.xmax - a.x, a.y - box.ymin, box.ymax - a.y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    if (!(t0 <= t1)) return false;
    *enter = t0;
    *leave = t1;
    return true;
}

void write_end(const QK_Point_D* segment, double t, QK_DCI_Point* out, const QK_RGB32* colors, QK_RGB32* out_color) {
    const QK_Point_D& a = segment[0];
    const QK_Point_D& b = segment[1];
    *out = QK_DCI_Point{round_coordinate(a.x + (b.x - a.x) * t), round_coordinate(a.y + (b.y - a.y) * t),
                        round_coordinate(a.z + (b.z - a.z) * t)};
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
void QN_Preclip_Head(int16_t, const QK_Int_Rectangle& box, const QK_Point_D* segment, QK_DCI_Point* out,
                     const QK_RGB32* colors, QK_RGB32* out_color) {
    log_preclip("QN_Preclip_Head", segment);
    double enter = 1.0, leave = 1.0;
    box_parameters(segment[0], segment[1], box, &enter, &leave);
    write_end(segment, enter, out, colors, out_color);
}

void QN_Preclip_Tail(int16_t, const QK_Int_Rectangle& box, const QK_Point_D* segment, QK_DCI_Point* out,
                     const QK_RGB32* colors, QK_RGB32* out_color) {
    log_preclip("QN_Preclip_Tail", segment);
    double enter = 0.0, leave = 0.0;
    box_parameters(segment[0], segment[1], box, &enter, &leave);
    write_end(segment, leave, out, colors, out_color);
}

bool QN_Preclip_Ends(const int16_t* codes, const QK_Int_Rectangle& box, const QK_Point_D* segment, QK_DCI_Point* out,
                     const QK_RGB32* colors, QK_RGB32* out_colors) {
    log_preclip("QN_Preclip_Ends", segment);
    if (codes && (codes[0] & codes[1] & 0xF) != 0) return false;
    double enter, leave;
    if (!box_parameters(segment[0], segment[1], box, &enter, &leave)) return false;
    write_end(segment, enter, &out[0], colors, out_colors ? &out_colors[0] : nullptr);
    write_end(segment, leave, &out[1], colors, out_colors ? &out_colors[1] : nullptr);
    return true;
}
