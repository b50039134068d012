// Merge control in the 8-bit buffer.
#pragma once

#include <cstdint>

#include "raster_renderer.h"

// Over the merge background the pixel takes the index; over another color it
// keeps what both colors share (their AND), matched back into the palette.
void merge_pixel_mapped8(const Raster_Renderer* renderer, uint8_t* pixel, uint8_t index);
