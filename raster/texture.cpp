#include "raster/texture.h"

#include "raster/image_layout.h"

Texture_Handle* rendition_get_texture(const Counted_Handle<Counted_Object>* material, Texture_Handle* out) {
    if (!material || !*material) {
        out->record.release();
        return out;
    }
    return static_cast<const Material_Record*>(material->get())->fill_texture_handle(out, 0, 0, 0);
}

QK_Shared_Image* texture_get_image(const Texture_Handle* handle, QK_Shared_Image* out, int32_t a, int32_t b) {
    if (!handle->record) {
        out->release();
        return out;
    }
    return handle->record->image(out, a, b, 0);
}

Texture_Sampler* texture_sampler_init(Texture_Sampler* out, const Texture_Handle* handle) {
    handle->image(&out->image, 0, 0);
    const Shared_Image_Record* image = out->image.get();
    // Every texel read goes through the memory-order row table, a 32-bit
    // word per column: rows that cannot hold the width would have the reads
    // of the last column leave the image. The pitch is all a read needs, and
    // checking it costs nothing per call, where walking the rows would.
    if (!image || !handle->record || !pitch_holds_width(image, int32_t(sizeof(QK_RGB32)))) {
        *out = Texture_Sampler{};
        return out;
    }
    out->width = image->width;
    out->height = image->height;
    out->width_mask = image->width - 1;
    out->height_mask = image->height - 1;
    out->u_outside = texture_outside_mask(handle->record->u_mode, image->width);
    out->v_outside = texture_outside_mask(handle->record->v_mode, image->height);
    out->rows = image->rows_in_memory_order;
    return out;
}

void texture_handle_release(Texture_Handle* handle) { handle->record.release(); }
