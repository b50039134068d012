/*
 * Blends a color into a pixel only where its mask bit is clear.
 */
#include "raster/pixel_rules.h"

void masked_pixel_cursor_blend_rgb32(const Masked_Pixel_Cursor& cursor, const QK_RGB32& color) {
    if (mask_cursor_is_set(cursor.mask)) return;
    QK_RGB32* pixel = rgb32_pixel(cursor);
    *pixel = blend_rgb32_keep_alpha(color, *pixel);
}
