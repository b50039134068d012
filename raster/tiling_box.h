// What the double-precision actions ("Enable Tiling") of every family share
// around their own split: the box of 2^30 around the window origin that
// their points are classified against, the clip rectangle they hand on
// (the caller's, moved by the origin and held to the window), and the
// zeroed window origin while the 2DI records draw.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/raster_renderer.h"
#include "quarrowkit.h"

namespace tiling_box {

inline constexpr int64_t kBoxReach = int64_t(1) << 30;

constexpr int32_t clamp_to_int32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Into 0 .. size - 1.
constexpr int32_t clamp_to_window(int64_t v, int32_t size) {
    return int32_t(std::min<int64_t>(std::max<int64_t>(v, 0), int64_t(size) - 1));
}

// The box of kBoxReach around (ox, oy), held to 32 bits.
constexpr QK_Int_Rectangle box_around(int32_t ox, int32_t oy) {
    return {clamp_to_int32(ox - kBoxReach), clamp_to_int32(ox + kBoxReach), clamp_to_int32(oy - kBoxReach),
            clamp_to_int32(oy + kBoxReach)};
}

// The clip rectangle in buffer coordinates: moved by the origin (ox, oy)
// and held to a window of width x height.
constexpr QK_Int_Rectangle clip_in_window(const QK_Int_Rectangle& clip, int32_t ox, int32_t oy, int32_t width,
                                          int32_t height) {
    return {clamp_to_window(int64_t(clip.xmin) - ox, width), clamp_to_window(int64_t(clip.xmax) - ox, width),
            clamp_to_window(int64_t(clip.ymin) - oy, height), clamp_to_window(int64_t(clip.ymax) - oy, height)};
}

// The window origin is zero while the 2DI records draw, and comes back on
// every way out of the call.
class Zeroed_Origin {
public:
    explicit Zeroed_Origin(Raster_Renderer* renderer)
        : renderer_(renderer), x_(renderer->window_origin_x), y_(renderer->window_origin_y) {
        renderer_->window_origin_x = 0;
        renderer_->window_origin_y = 0;
    }
    ~Zeroed_Origin() {
        renderer_->window_origin_x = x_;
        renderer_->window_origin_y = y_;
    }
    Zeroed_Origin(const Zeroed_Origin&) = delete;
    Zeroed_Origin& operator=(const Zeroed_Origin&) = delete;

private:
    Raster_Renderer* renderer_;
    int32_t x_, y_;
};

}  // namespace tiling_box
