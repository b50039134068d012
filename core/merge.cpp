/*
 * Works out one 8-bit merge pixel, searching the palette only once the background, an equal index
 * and a missing palette are ruled out.
 */
#include "merge.h"

void merge_pixel_mapped8(const Raster_Renderer* renderer, uint8_t* pixel, uint8_t index) {
    const uint8_t p = *pixel;
    if (p == renderer->merge_background_index) {
        *pixel = index;
        return;
    }
    if (p == index) return;
    const QK_Palette& palette = renderer->renderer_options_in_force()->palette();
    if (!palette) {
        *pixel = index;
        return;
    }
    // Yellow (255, 255, 0) and cyan (0, 255, 255) share green (0, 255, 0).
    const uint32_t shared = rgb32_word(palette->entries[p].color) & rgb32_word(palette->entries[index].color);
    QK_RGB32 color = rgb32_from_word(shared);
    color.a = 255;
    *pixel = uint8_t(palette.closest_match(color, false));
}
