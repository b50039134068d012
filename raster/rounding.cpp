/*
 * Applies the header's scalar rounding to whole arrays of caller-owned points, writing one output
 * per input; the double version rounds first and then takes the integer origin off with wrap_sub,
 * so the origin never affects the rounding.
 */
#include "raster/rounding.h"

#include "raster/fixed_point.h"

void round_points_to_dci(const QK_Point* points, int count, QK_DCI_Point* out) {
    for (int i = 0; i < count; ++i) {
        out[i].x = round_float_coordinate(points[i].x);
        out[i].y = round_float_coordinate(points[i].y);
        out[i].z = round_float_coordinate(points[i].z);
    }
}

void round_points_d_to_dci(const QK_Point_D* points, int count, QK_DCI_Point* out, int origin_x, int origin_y) {
    for (int i = 0; i < count; ++i) {
        out[i].x = wrap_sub(round_double_coordinate(points[i].x), origin_x);
        out[i].y = wrap_sub(round_double_coordinate(points[i].y), origin_y);
        out[i].z = round_double_coordinate(points[i].z);
    }
}
