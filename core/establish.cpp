#include <iterator>

#include "driver_options.h"
#include "establish_table.h"
#include "mask_cache.h"
#include "raster_renderer.h"

namespace {

// The order in which each configuration writes its records.
constexpr int kNoDepthMapped8[] = {105, 1, 3, 0, 2, 6, 8, 5, 7, 28, 27, 33, 32, 77, 91, 87};
constexpr int kNoDepthMapped8Gouraud[] = {11, 13, 10, 12, 38, 37};
constexpr int kNoDepthRgb32[] = {105, 1, 3, 0, 2, 6, 8, 5, 7, 11, 13, 10, 12, 87, 28, 27, 33, 32, 38, 37, 77, 91};
constexpr int kDepthMapped8[] = {105, 103, 97, 1,  3,  0,  2,  6,  8,  5,  7,  11, 13,
                                 10,  12,  28, 27, 33, 32, 38, 37, 77, 91, 87, 21, 23, 20, 22};
constexpr int kDepthRgb32[] = {105, 103, 97, 27, 28, 32, 33, 37, 38, 77, 52, 91, 0,  1,  2, 3,
                               5,   6,   7,  8,  10, 11, 12, 13, 20, 21, 22, 23, 87};
constexpr int kEveryConfiguration[] = {104, 101};

// An image the driver can draw into: its rows follow each other at one pitch
// that holds the width, and the two row tables agree.
bool image_is_contiguous(const Shared_Image_Record* image, int32_t bytes_per_pixel) {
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

int32_t bytes_per_pixel(int32_t format) {
    switch (format) {
    case QK_IMAGE_RGB32: return 4;
    case QK_IMAGE_DEPTH16: return 2;
    default: return 1;
    }
}

bool image_fits(const Shared_Image_Record* image, int32_t format, bool test_format, QK_Int_Point size) {
    if (!image) return false;
    if (test_format && image->format != format) return false;
    if (image->width != size.x || image->height != size.y) return false;
    return image_is_contiguous(image, bytes_per_pixel(image->format));
}

// The double-precision actions only forward, through whatever the 2DI
// records hold at the call, so they suit every format and depth; each other
// function establish installs is made for one.
bool forwards_through_the_table(int record) {
    for (const Fixed_Install& f : kTilingRecords)
        if (f.record == record) return true;
    return false;
}

}  // namespace

void install_action(Raster_Renderer* renderer, int record, void* function) {
    Action_Record& r = renderer->action_table[record];
    r.owner = renderer;
    r.function = function;
    r.reserved = 0;
    r.enabled = 1;
    renderer->written_by_establish[record] = true;
}

int Raster_Renderer::renderer_establish() {
    const QK_Renderer_Options& options = *renderer_options_in_force();
    const bool depth = options.buffer_depth() >= 1;
    const QK_Color_System color_system = options.color_system();
    const bool rgb32 = color_system == 1;
    const bool blending = options.alpha_blending();
    const bool tiling = option_bool(option_in_force_pointers[OPT_ENABLE_TILING]);

    Configuration configuration;
    if (!depth) configuration = !rgb32 ? NO_DEPTH_MAPPED8 : blending ? NO_DEPTH_RGB32_BLEND : NO_DEPTH_RGB32;
    else if (rgb32) configuration = blending ? DEPTH_RGB32_BLEND : DEPTH_RGB32;
    else configuration = blending ? DEPTH_MAPPED8_BLEND : DEPTH_MAPPED8;

    bool written_now[QK_ACTION_COUNT] = {};
    auto write = [&](int record, void* function) {
        if (!function) return;
        install_action(this, record, function);
        written_now[record] = true;
    };
    auto write_records = [&](const int* records, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const Install_Entry* entry = install_entry(records[i]);
            if (entry) write(records[i], entry->function[configuration]);
        }
    };

    for (const Fixed_Install& f : kPolygonRecords) write(f.record, f.function);
    if (!depth && !rgb32) {
        write_records(kNoDepthMapped8, std::size(kNoDepthMapped8));
        if (color_system != 3) write_records(kNoDepthMapped8Gouraud, std::size(kNoDepthMapped8Gouraud));
        else write(93, install_entry(91)->function[NO_DEPTH_MAPPED8]);
    } else if (!depth) {
        write_records(kNoDepthRgb32, std::size(kNoDepthRgb32));
    } else if (!rgb32) {
        write_records(kDepthMapped8, std::size(kDepthMapped8));
    } else {
        write_records(kDepthRgb32, std::size(kDepthRgb32));
    }
    write_records(kEveryConfiguration, std::size(kEveryConfiguration));
    if (tiling)
        for (const Fixed_Install& f : kTilingRecords) write(f.record, f.function);

    // A record that an earlier establish wrote and this one does not would
    // keep a function made for other buffers: give it back the host's own.
    // The double-precision records are made for none: they keep theirs.
    for (int i = 0; i < QK_ACTION_COUNT; ++i) {
        if (written_by_establish[i] && !written_now[i] && !forwards_through_the_table(i)) {
            action_table[i] = standard_actions[i];
            written_by_establish[i] = false;
        }
    }

    if (options.local_coordinates()) {
        window_origin_x = 0;
        window_origin_y = 0;
    } else {
        window_origin_x = options.window_origin().x;
        window_origin_y = options.window_origin().y;
    }

    const QK_Palette& palette = options.palette();
    if (palette && palette->cube) color_cube = *palette->cube;

    const QK_Int_Point size = options.window_size();
    const int32_t color_format = rgb32 ? QK_IMAGE_RGB32 : QK_IMAGE_MAPPED8;
    QK_Option* color_option = option_in_force_pointers[OPT_COLOR_BUFFER];
    if (auto* offered = static_cast<Shared_Image_Record*>(option_pointer(color_option))) {
        if (image_is_contiguous(offered, bytes_per_pixel(offered->format))) Color_Buffer.assign(offered);
        else Color_Buffer.release();
    }
    const bool test_color_format = color_system == 0 || color_system == 1;
    if (!image_fits(Color_Buffer.get(), color_format, test_color_format, size)) {
        if (image_allocation.function)
            image_allocation.function(image_allocation.context, size.x, size.y, &color_format, &Color_Buffer);
        // The driver draws only into an image it can address safely.
        if (!image_fits(Color_Buffer.get(), color_format, true, size)) Color_Buffer.release();
        publish_option_pointer(color_option, Color_Buffer.get());
    }

    if (!depth) {
        Depth_Buffer.release();
    } else if (!image_fits(Depth_Buffer.get(), QK_IMAGE_DEPTH16, true, size)) {
        const int32_t depth_format = QK_IMAGE_DEPTH16;
        if (image_allocation.function)
            image_allocation.function(image_allocation.context, size.x, size.y, &depth_format, &Depth_Buffer);
        if (!image_fits(Depth_Buffer.get(), QK_IMAGE_DEPTH16, true, size)) {
            // The depth paths do not look for a missing depth image; without
            // a color image nothing draws at all.
            Depth_Buffer.release();
            Color_Buffer.release();
        }
    }

    window_width = size.x;
    window_height = size.y;

    if (option_bool(option_in_force_pointers[OPT_USE_MASK])) {
        if (auto* offered = static_cast<Mask_Cache*>(option_pointer(option_in_force_pointers[OPT_MASK_CACHE]))) {
            mask_cache.assign(offered);
        } else {
            mask_cache_create(mask_cache);
            publish_option_pointer(declared_option_pointers[OPT_MASK_CACHE], mask_cache.get());
            update_current_options();
        }
        if (mask_cache) mask_cache->empty();
    } else {
        mask_cache.release();
    }

    if (const int32_t* rgb = option_integers(option_in_force_pointers[OPT_MERGE_BACKGROUND_COLOR])) {
        merge_background_color = QK_RGB32{uint8_t(rgb[2]), uint8_t(rgb[1]), uint8_t(rgb[0]), 255};
        if (palette) merge_background_index = uint8_t(palette.closest_match(merge_background_color, false));
    }
    force_merge = option_bool(option_in_force_pointers[OPT_FORCE_MERGE]) ? 1 : 0;
    return 0;
}
