// What the 2DI polyline entries share beyond the clip driver: their first
// tests, the calls through the DCI records, and the one shade of their own.
#pragma once

#include <cstdint>

#include "core/mask_cache.h"
#include "core/raster_renderer.h"
#include "lines/clipped/clip_driver.h"
#include "lines/clipped/clipped_polylines.h"
#include "lines/dci/dci_polylines.h"
#include "lines/dci/line_entry.h"
#include "lines/dci/line_shades.h"
#include "lines/dci/line_walk.h"
#include "quarrowkit.h"
#include "raster/cursors.h"
#include "raster/dots.h"
#include "raster/pixel_rules.h"

namespace clipped_lines {

using dci_lines::patterned_or_wide;

// No color image, fewer than two points or a missing array: nothing is
// drawn and nothing is read.
inline bool nothing_to_draw(const Raster_Renderer* r, int32_t pixel_bytes, int count, const QK_DCI_Point* points) {
    return !color_rows_hold_pixels(r, pixel_bytes) || !dci_lines::has_segments(count, points);
}
inline bool nothing_to_draw(const Raster_Renderer* r, int32_t pixel_bytes, int count, const QK_DCI_Point* points,
                            const QK_RGB32* colors) {
    return nothing_to_draw(r, pixel_bytes, count, points) || !colors;
}

// A polyline wholly inside goes to whatever establish installed in the DCI
// record, with the action's own arguments.
inline void through_colorized_record(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                     const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    qk_call_action<Colorized_Polyline_Action>(owner, A_DCI_COLORIZED_POLYLINE, rendition, count, points, colors,
                                              single);
}
inline void through_gouraud_record(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                                   const QK_RGB32* colors) {
    qk_call_action<Gouraud_Polyline_Action>(owner, A_DCI_GOURAUD_POLYLINE, rendition, count, points, colors);
}

// The walked pieces of the 8-bit colorized polylines dither their one color
// channel by channel (the runs take the four-candidate dither): each
// channel's cube coordinate sits half a level step up, as a gouraud
// channel's does.
struct Channel_Dither_Index : dci_lines::Dithered_Index {
    using dci_lines::Dithered_Index::Dithered_Index;
    int32_t coordinate[3] = {0, 0, 0};
    static int32_t of(uint8_t channel, int32_t scale) {
        return int32_t(((uint32_t(channel) * uint32_t(scale)) << 8) + 0x80u);
    }
    void set(QK_RGB32 c) {
        coordinate[0] = of(c.r, cube->red_scale);
        coordinate[1] = of(c.g, cube->green_scale);
        coordinate[2] = of(c.b, cube->blue_scale);
    }
    uint8_t value(uint16_t threshold) const {
        return dither_per_channel(*cube, coordinate[0], coordinate[1], coordinate[2], threshold);
    }
    void step() {}
};

// The color buffer's and the current mask's row steps; no depth step.
inline Row_Step color_and_mask_step(const Raster_Renderer* r, int32_t pixel_bytes) {
    Row_Step step = row_step_of(r, pixel_bytes);
    step.depth_step = 0;
    return step;
}

}  // namespace clipped_lines
