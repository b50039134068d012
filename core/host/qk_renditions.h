// The host's renditions: the drawing state of one primitive, held in six
// counted state records.
#pragma once

#include <cstdint>

#include "qk_api.h"
#include "qk_geometry.h"
#include "qk_objects.h"
#include "qk_values.h"

// ---------------------------------------------------------------------------
// Renditions: the drawing state of one primitive
// ---------------------------------------------------------------------------

struct User_Pattern {
    const uint8_t* bits;
    int32_t width;
    int32_t height;
    int32_t bytes_per_row;
};

class QK_API Rendition_Clip_State : public Counted_Object {
public:
    Counted_Object* clone() const override;
    int32_t clip_shift_x = 0;
    int32_t clip_shift_y = 0;
    Counted_Handle<Counted_Object> transform;  // the matrix data
    QK_Int_Rectangle clip_rectangle = {0, 0, 0, 0};
    QK_Contour_Set complex_clip;  // null: the clip is the rectangle
    uint8_t depth_flag = 1;
    QK_Contour_Set shifted_clip;  // host bookkeeping: what shifted_complex_clip() answers
};

class QK_API Rendition_Color_State : public Counted_Object {
public:
    Counted_Object* clone() const override;
    QK_RGB32 color = {255, 255, 255, 255};
    uint8_t color_index = 0;
    QK_RGB32 pattern_background = {0, 0, 0, 255};
    uint8_t pattern_background_index = 0;
    QK_RGB32 window_color = {0, 0, 0, 255};
    uint8_t window_color_index = 0;
    Counted_Handle<Counted_Object> material;   // a material object (see material.h)
    Counted_Handle<Counted_Object> material2;  // set together with the first on lit copies
    const void* lighting = nullptr;            // non-null when lighting is in force
};

class QK_API Rendition_Line_State : public Counted_Object {
public:
    Counted_Object* clone() const override;
    int32_t line_pattern = 0;
    int32_t line_weight = 1;
};

using Face_Pattern_Id = int32_t;

class QK_API Rendition_Face_State : public Counted_Object {
public:
    Counted_Object* clone() const override;
    Face_Pattern_Id face_pattern = 64;
    const User_Pattern* user_pattern = nullptr;
    int32_t depth_offset = 0;
};

class QK_API Rendition_Marker_State : public Counted_Object {
public:
    Counted_Object* clone() const override;
    uint32_t marker_kind = 0;
};

class QK_API Rendition_Unread_State : public Counted_Object {
public:
    Counted_Object* clone() const override;
};

enum : uint32_t {
    QK_PATTERN_FILL_BACKGROUND = 0x01,
    QK_PATTERN_INVERT = 0x02,
    QK_ADVANCED_IGNORE_IMAGE_ALPHA = 0x04,
    QK_ADVANCED_TRANSPARENCY = 0x08,
    QK_ADVANCED_STRIP_EDGES = 0x20,
    QK_TEXTURE_TO_HOST = 0x01,
};
constexpr int32_t QK_DRAWING_MODE_MERGE = 20;

class QK_API Rendition_Mode_State : public Counted_Object {
public:
    Counted_Object* clone() const override;
    int32_t pattern_origin_x = 0;
    int32_t pattern_origin_y = 0;
    int32_t drawing_mode = 0;
    uint32_t pattern_flags = 0;
    uint32_t texture_flags = 0;
    int32_t lighting_mode = 0;
    uint32_t advanced_options = 0;
};

class QK_API Rendition_Record : public Counted_Object {
public:
    // A record with default state records.
    static Rendition_Record* create();
    Counted_Object* clone() const override;

    Counted_Handle<Rendition_Clip_State> clip;
    Counted_Handle<Rendition_Color_State> color;
    Counted_Handle<Rendition_Line_State> line;
    Counted_Handle<Rendition_Face_State> face;
    Counted_Handle<Rendition_Marker_State> marker;
    Counted_Handle<Rendition_Unread_State> unread;
    Counted_Handle<Rendition_Mode_State> mode;
};

class QK_API QK_Rendition : public Counted_Handle<Rendition_Record> {
public:
    using Counted_Handle::Counted_Handle;
    QK_Rendition() = default;

    // The complex clip moved by the clip shifts.
    QK_Contour_Set shifted_complex_clip() const;
    // Copy-on-write setters: the change is seen through this handle only.
    void set_hard_clip_unrestricted(const QK_Int_Rectangle& clip, bool unrestricted);
    void set_color(QK_RGB32 color, bool with_index);
    void set_advanced_options(uint32_t options);
};
