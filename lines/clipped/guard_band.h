// The clip of a crossing polyline segment to the guard band, in double
// precision, and the codes of the clipped ends against the clip rectangle.
//
// Every coordinate the clipped-segment walker sees lies in the guard band
// (raster/guard_band.h), so its 16.16 accumulators and intercept arithmetic
// never overflow.
#pragma once

#include <cstdint>

#include "quarrowkit.h"
#include "raster/guard_band.h"

namespace clipped_lines {

// A crossing segment after the guard-band clip: its two ends and, for the
// gouraud polylines, their colors.
struct Clipped_Pair {
    QK_DCI_Point points[2];
    QK_RGB32 colors[2];
};

// The codes of a clipped end against the clip rectangle. They are the
// walker's own, not the host's: the walker turns each into a row.
enum Clip_Code : int16_t {
    CODE_LEFT = 1,
    CODE_TOP = 2,
    CODE_RIGHT = 4,
    CODE_BOTTOM = 8,
};

inline int16_t clipped_end_code(const QK_DCI_Point& p, const QK_Int_Rectangle& clip) {
    int16_t code = 0;
    if (p.x > clip.xmax) code = CODE_RIGHT;
    else if (p.x < clip.xmin) code = CODE_LEFT;
    if (p.y > clip.ymax) code = int16_t(code | CODE_TOP);
    else if (p.y < clip.ymin) code = int16_t(code | CODE_BOTTOM);
    return code;
}

}  // namespace clipped_lines

// The part of segment[0] -> segment[1] inside the guard band, z interpolated;
// with colors, bytes 0 to 2 of each clipped end's color too (a clipped end's
// color starts as a copy of its own end's word, so its byte 3 is that
// end's). False when no part of the segment lies in the band.
bool clip_segment_to_guard_band(const QK_DCI_Point segment[2], QK_DCI_Point out[2], const QK_RGB32* colors,
                                QK_RGB32* out_colors);

// The same for the one-color polylines: a clipped end's z is interpolated
// when with_z is set and 0 otherwise.
bool clip_flat_segment_to_guard_band(const QK_DCI_Point* start, const QK_DCI_Point* end, QK_DCI_Point out[2],
                                     bool with_z);
