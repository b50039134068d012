// The host's plain value types: points, colors, rectangles, texture
// parameters and the image format codes.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Value types
// ---------------------------------------------------------------------------

struct QK_Point {
    float x, y, z;
};

struct QK_DCI_Point {
    int32_t x, y, z;
};

struct QK_Point_D {
    double x, y, z;
};

struct QK_Int_Point {
    int32_t x, y;
};

// Byte 0 blue, byte 1 green, byte 2 red, byte 3 alpha.
struct QK_RGB32 {
    uint8_t b, g, r, a;
};
static_assert(sizeof(QK_RGB32) == 4);

inline uint32_t rgb32_word(QK_RGB32 c) {
    return uint32_t(c.b) | uint32_t(c.g) << 8 | uint32_t(c.r) << 16 | uint32_t(c.a) << 24;
}
inline QK_RGB32 rgb32_from_word(uint32_t w) {
    return QK_RGB32{uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
}

struct QK_Int_RGB {
    int32_t r, g, b;
};

// Inclusive bounds, device coordinates (y grows upward).
struct QK_Int_Rectangle {
    int32_t xmin, xmax, ymin, ymax;
};

struct QK_Parameter {
    float p[3];
};

struct QK_Vector {
    float x, y, z;
};

// Opaque to the driver: the packing of a caller's RGB32 image.
struct QK_Packing {
    int32_t value;
};

enum QK_Image_Format : int32_t {
    QK_IMAGE_MASK1 = 0,  // the host's 1-bit mask images
    QK_IMAGE_MAPPED8 = 1,
    QK_IMAGE_RGB32 = 2,
    QK_IMAGE_DEPTH16 = 3,
    QK_IMAGE_BUFFER_FORMAT = 7,  // a read-back request: the buffer's own format
};

using QK_Color_System = int32_t;
using QK_Polygon_Rank = int32_t;
