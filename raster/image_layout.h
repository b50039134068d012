// The layout the driver needs of an image it addresses through one pitch:
// the color image it draws into and the texel image it reads.
#pragma once

#include <cstdint>

#include "quarrowkit.h"

// Its rows follow each other at one pitch that holds the width, and the two
// row tables agree.
inline bool image_is_contiguous(const Shared_Image_Record* image, int32_t bytes_per_pixel) {
    if (!image || image->width < 1 || image->height < 1) return false;
    if (!image->rows_in_memory_order || !image->rows_by_buffer_row) return false;
    const int64_t pitch = image->bytes_per_row;
    if (pitch < int64_t(image->width) * bytes_per_pixel) return false;
    uint8_t* const top = image->rows_in_memory_order[0];
    if (!top) return false;
    for (int32_t i = 0; i < image->height; ++i) {
        uint8_t* const expected = top + pitch * i;
        if (image->rows_in_memory_order[i] != expected) return false;
        if (image->rows_by_buffer_row[image->height - 1 - i] != expected) return false;
    }
    return true;
}
