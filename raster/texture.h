// Texture access: fetching a rendition's texture and addressing its texels.
#pragma once

#include <cstdint>

#include "material.h"
#include "quarrowkit.h"
#include "raster/rounding.h"

// What a textured span needs of the texel image. An outside mask is 0 for a
// repeating axis (mode 2) and the complement of size - 1 otherwise, so that
// (coordinate AND mask) is non-zero exactly for coordinates off the texture.
struct Texture_Sampler {
    QK_Shared_Image image;
    int32_t width = 0;
    int32_t height = 0;
    int32_t width_mask = 0;   // width - 1
    int32_t height_mask = 0;  // height - 1
    int32_t u_outside = 0;
    int32_t v_outside = 0;
    // The image's memory-order row table, kept so a texel read is one lookup.
    uint8_t* const* rows = nullptr;
};

// Asks the material to fill the handle. Without a material the handle is
// left without a record; the callers test handle->record.
Texture_Handle* rendition_get_texture(const Counted_Handle<Counted_Object>* material, Texture_Handle* out);

// The texel image through the record's own route; the callers pass 0 and 0.
QK_Shared_Image* texture_get_image(const Texture_Handle* handle, QK_Shared_Image* out, int32_t a, int32_t b);

// The image from the handle's route (acquired; a previous one is released),
// its sizes and masks. Without a record or an image, or with an image whose
// pitch cannot hold its width, every number is 0 and
// the image is null: the callers hand such a texture to the host.
Texture_Sampler* texture_sampler_init(Texture_Sampler* out, const Texture_Handle* handle);

// Releases the record and clears the pointer.
void texture_handle_release(Texture_Handle* handle);

// The outside mask of an axis of the given size and mode.
inline int32_t texture_outside_mask(int32_t mode, int32_t size) {
    return mode == 2 ? 0 : int32_t(~(uint32_t(size) - 1u));
}

// A vertex's texel coordinate along an axis: the truncated single-precision
// product of its parameter with the size.
inline int32_t texel_coordinate(float parameter, int32_t size) {
    return truncate_float_to_int32(parameter * float(size));
}

inline bool texel_outside(const Texture_Sampler& s, int32_t u, int32_t v) {
    return ((u & s.u_outside) | (v & s.v_outside)) != 0;
}

// v counts rows from the bottom of the texture, the last row in memory.
inline QK_RGB32 texel_at(const Texture_Sampler& s, int32_t u, int32_t v) {
    const uint8_t* row = s.rows[s.height_mask - (v & s.height_mask)];
    return reinterpret_cast<const QK_RGB32*>(row)[u & s.width_mask];
}
