// What a single-triangle drawer of either color buffer works on: one triangle
// that crosses the clip rectangle, cut to the guard band when a vertex leaves
// it (so that 16.16 edges cannot overflow) and scan-converted row by row with
// every row and span clamped to the clip rectangle.
//
// A strip entry fills the first fields of a Triangle_Drawer_Record (the
// triangle's first point and its color, and the pattern in patterned mode)
// and hands it to the drawer of its family, which fills the rest and shares
// it with the family's span.
#pragma once

#include <cstdint>

#include "quarrowkit.h"
#include "raster/channels.h"
#include "raster/cursors.h"
#include "raster/fixed_point.h"
#include "triangles/face_pattern.h"

class Raster_Renderer;

namespace front {

// What a patterned call keeps of the face pattern, read once per call.
using Pattern_Source = face_pattern::Pattern_Source<QK_RGB32>;

// An edge: the interpolated channels (red, green, blue, alpha; as many as the
// family carries) and depth beside x, each {value, step}. Channels and x are
// 16.16, x in buffer columns; depth is 17.15.
template <int Channels, bool Depth>
struct Drawer_Edge {
    static constexpr int channels = Channels;
    static constexpr bool depth = Depth;
    DDA_Step channel[Channels > 0 ? Channels : 1];
    DDA_Step z;
    DDA_Step x;

    void step() {
        for (int i = 0; i < Channels; ++i) channel[i].value = wrap_add(channel[i].value, channel[i].step);
        if constexpr (Depth) z.value = wrap_add(z.value, z.step);
        x.value = wrap_add(x.value, x.step);
    }
    // Rows steps at once, as that many step() calls would.
    void pre_step(int32_t rows) {
        const uint32_t n = uint32_t(rows);
        for (int i = 0; i < Channels; ++i)
            channel[i].value = wrap_add(channel[i].value, int32_t(n * uint32_t(channel[i].step)));
        if constexpr (Depth) z.value = wrap_add(z.value, int32_t(n * uint32_t(z.step)));
        x.value = wrap_add(x.value, int32_t(n * uint32_t(x.step)));
    }
};

using X_Edge = Drawer_Edge<0, false>;

// A family's own per-triangle fields (none for the 32-bit families), and the
// interpolated value of channel i (red, green, blue, alpha) at a vertex of
// that color: the 32-bit families interpolate the channel bytes themselves.
struct No_Extra {
    static int32_t channel_level(QK_RGB32 c, int i) { return rgb32_channel(c, i); }
};

template <class Edge, class Extra = No_Extra>
struct Triangle_Drawer_Record {
    // Filled by the strip entry.
    const QK_DCI_Point* points = nullptr;  // the triangle's first point in the strip
    const QK_RGB32* color = nullptr;       // colorized: the triangle's color; gouraud: its first point's
    Pattern_Source pattern;                // patterned drawers

    // Filled by the drawer.
    const Raster_Renderer* renderer = nullptr;
    uint8_t* const* depth_row = nullptr;  // row-table entries of the current buffer row
    uint8_t* const* color_row = nullptr;
    Masked_Pixel_Cursor pixel_cursor = {};  // masked families: column 0 of the current row
    Masked_Depth_Cursor depth_cursor = {};
    Row_Step row_step = {0, 0, 0};
    int32_t buffer_row = 0;
    Edge short_edge = {};
    Edge long_edge = {};
    const Edge* left = nullptr;
    const Edge* right = nullptr;
    Extra extra = {};
};

}  // namespace front
