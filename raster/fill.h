// Filling the clip rectangle with the window color (record 104, how the host
// clears a picture) and resetting depth inside it (record 105).
#pragma once

#include <cstddef>
#include <cstdint>

#include "quarrowkit.h"

void fill_clip_rectangle_mapped8(QK_Owner, QK_Rendition_Arg);
void fill_clip_rectangle_rgb32(QK_Owner, QK_Rendition_Arg);
// Every depth value of the clip rectangle becomes the farthest, 0xFFFF.
void clear_depth_in_clip_rectangle(QK_Owner, QK_Rendition_Arg);

// n words of value from pixel on: a single word up to an 8-byte boundary,
// then pairs of pixels per store, then a last single word. Nothing outside
// the n words is written.
void fill_rgb32_words(uint8_t* pixel, std::size_t n, uint32_t value);
