// The driver's renderer object.
#pragma once

#include <cstdint>

#include "quarrowkit.h"
#include "raster/depth_mode.h"

class Mask_Cache;

using Option_Pointer_Array = QK_Option* [12];

// Numbers of the driver's options in the pointer arrays.
enum Driver_Option : int {
    OPT_MARGIN = 0,
    OPT_COLOR_BUFFER = 1,
    OPT_DEPTH_BUFFER = 2,
    OPT_MASK_CACHE = 3,
    OPT_TRY_MMX = 4,
    OPT_USE_MASK = 5,
    OPT_CLIP_PHASE = 6,
    OPT_ENABLE_TILING = 7,
    OPT_MERGE_BACKGROUND_COLOR = 8,
    OPT_FORCE_MERGE = 9,
    OPT_ZBUFFER_WRITE = 10,
    OPT_ZBUFFER_TEST = 11,
};

class Raster_Renderer : public QK_Renderer_Data {
public:
    explicit Raster_Renderer(const QK_Renderer_Data* creation);
    ~Raster_Renderer() override;

    QK_Renderer_Data* renderer_clone() const override;
    const QK_Renderer_Options* renderer_options_in_force() const override;
    QK_Renderer_Options* renderer_options_in_force() override;
    QK_Option_Table* option_table_in_force() override;
    int renderer_establish() override;
    void begin_picture() override;
    void end_picture() override;
    int renderer_update(const QK_Int_Rectangle& rectangle) override;

    Option_Pointer_Array declared_option_pointers = {};
    Option_Pointer_Array option_in_force_pointers = {};
    QK_Shared_Image Color_Buffer;
    QK_Shared_Image Depth_Buffer;
    Counted_Handle<Mask_Cache> mask_cache;
    int32_t window_origin_x = 0;
    int32_t window_origin_y = 0;
    int32_t window_width = 0;
    int32_t window_height = 0;
    QK_Color_Cube color_cube;
    uint8_t depth_write = 1;
    int32_t depth_test_mode = int32_t(kDefaultDepthMode);
    int32_t Depth_Offset_Override = 0;
    uint8_t merge_background_index = 255;
    QK_RGB32 merge_background_color = {0, 0, 0, 253};
    uint8_t force_merge = 0;

    // Records an earlier establish wrote (so a later one can restore the
    // host's standard content where it no longer writes them), and that
    // standard content as it stood after construction.
    bool written_by_establish[QK_ACTION_COUNT] = {};
    Action_Record standard_actions[QK_ACTION_COUNT] = {};

    // False when the host ran out of memory for one of the options or
    // setters construction registers: such a renderer is not handed out.
    bool complete = false;
};

inline const Raster_Renderer* as_raster_renderer(const QK_Renderer_Data* owner) {
    return static_cast<const Raster_Renderer*>(owner);
}
inline Raster_Renderer* as_raster_renderer_mut(const QK_Renderer_Data* owner) {
    return const_cast<Raster_Renderer*>(static_cast<const Raster_Renderer*>(owner));
}

// Merge control is in force for a primitive when forced at establish or the
// rendition's drawing mode asks for it.
inline bool merge_control_in_force(const Raster_Renderer* r, const QK_Rendition* rendition) {
    return r->force_merge != 0 || (*rendition)->mode->drawing_mode == QK_DRAWING_MODE_MERGE;
}
