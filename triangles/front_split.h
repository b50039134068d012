// What every 2DI front end of both color buffers does before and around the
// outcode split (triangles/strip_split.h): the scratch arrays, the
// classification and its early ends, and the rounding of the 2D entries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/rounding.h"
#include "raster/scratch.h"
#include "triangles/drawer_record.h"
#include "triangles/front_common.h"

namespace front {

// --- scratch arrays ----------------------------------------------------------------------------

using Outcode_Buffer = Scratch<int16_t>;

// --- the start of the split ---------------------------------------------------------------------

// The classification and the early ends every split shares. False when the
// call has nothing (more) to draw; otherwise codes are filled and the split
// goes on with a drawer mode.
struct Split_Start {
    bool all_inside = false;
    bool solid = true;
    Pattern_Source pattern;
};

inline bool start_split(const Raster_Renderer* renderer, QK_Rendition_Arg rendition, int count,
                        const QK_DCI_Point* points, int16_t* codes, Split_Start* out) {
    if (!arrays_given(points)) return false;
    QK_Int_Rectangle clip;
    if (!drawable_clip(renderer, rendition, &clip)) return false;
    const int result = QN_Clip(clip, count, points, codes);
    if (result == count) {
        out->all_inside = true;
        return true;
    }
    if (result == 0) return false;
    const face_pattern::Face_Path path = face_pattern::face_path(rendition, out->pattern);
    if (path == face_pattern::Face_Path::Nothing) return false;
    out->solid = path == face_pattern::Face_Path::Solid;
    if (!out->solid) out->pattern.background = (*rendition)->color->pattern_background;
    return true;
}

// --- entries -------------------------------------------------------------------------------------

// Triangle walks need three points; a shorter or negative count draws
// nothing, before any array is read.
inline bool too_few_points(int count) { return count < 3; }

// A 2D entry rounds x, y and z and hands the points to its 2DI entry.
template <class Entry, class... Rest>
inline void round_and_draw(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points,
                           Entry entry, Rest... rest) {
    if (!arrays_given(points)) return;
    Point_Buffer buffer(count);
    round_points_to_dci(points, count, buffer.data());
    entry(owner, rendition, count, buffer.data(), rest...);
}

}  // namespace front
