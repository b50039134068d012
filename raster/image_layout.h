// The layout the driver needs of an image it addresses through one pitch:
// the color image it draws into and the texel image it reads.
#pragma once

#include <cstdint>

#include "quarrowkit.h"

// A row at the image's pitch holds its width: what every read or write of a
// row's last column relies on.
inline bool pitch_holds_width(const Shared_Image_Record* image, int32_t bytes_per_pixel) {
    return image && image->width >= 1 && image->height >= 1 && image->rows_in_memory_order &&
           image->rows_by_buffer_row && int64_t(image->bytes_per_row) >= int64_t(image->width) * bytes_per_pixel;
}

// Besides, its rows follow each other at that pitch and the two row tables
// agree: what an image drawn into by pointer steps (rows, depth and mask in
// step) needs. It walks every row, so it is made once per image, not per call.
inline bool image_is_contiguous(const Shared_Image_Record* image, int32_t bytes_per_pixel) {
    if (!pitch_holds_width(image, bytes_per_pixel)) return false;
    const int64_t pitch = image->bytes_per_row;
    uint8_t* const top = image->rows_in_memory_order[0];
    if (!top) return false;
    for (int32_t i = 0; i < image->height; ++i) {
        uint8_t* const expected = top + pitch * i;
        if (image->rows_in_memory_order[i] != expected) return false;
        if (image->rows_by_buffer_row[image->height - 1 - i] != expected) return false;
    }
    return true;
}
