// Outcodes against an inclusive rectangle.
#include <climits>

#include "internal.h"

namespace {
template <class P>
int clip_points(const QK_Int_Rectangle& rect, int count, const P* points, int16_t* codes) {
    if (count <= 0) return count;
    if (!points) return 0;
    uint32_t all = 0xF;  // AND of every code
    uint32_t any = 0;    // OR of every code
    for (int i = 0; i < count; ++i) {
        const auto x = points[i].x;
        const auto y = points[i].y;
        uint32_t code = 0;
        if (x < rect.xmin) code |= 1;
        if (x > rect.xmax) code |= 2;
        if (y < rect.ymin) code |= 4;
        if (y > rect.ymax) code |= 8;
        if (codes) codes[i] = int16_t(code);
        all &= code;
        any |= code;
    }
    if (any == 0) return count;
    if (all != 0) return 0;
    // Mixed: a value that is neither count nor 0 (never a count of points).
    return count == INT_MAX ? -1 : count + 1;
}
}  // namespace

int QN_Clip(const QK_Int_Rectangle& rectangle, int count, const QK_DCI_Point* points, int16_t* codes) {
    return clip_points(rectangle, count, points, codes);
}

int QN_Clip(const QK_Int_Rectangle& rectangle, int count, const QK_Point_D* points, int16_t* codes) {
    return clip_points(rectangle, count, points, codes);
}
