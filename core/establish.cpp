/*
 * Prepares a renderer for drawing under the options in force: it fills the action table with
 * functions made for the chosen color format, depth and blending, then provides the images and the
 * mask cache. renderer_establish reads the configuration once and hands it to the steps in turn.
 * Lists of records say which ones a configuration writes, and the install table says with which
 * function. The renderer remembers across calls which records were written, so that a later
 * establish can return the unused ones to the host's standard actions.
 */
#include <cstddef>

#include "driver_options.h"
#include "establish_table.h"
#include "mask_cache.h"
#include "raster_renderer.h"
#include "raster/image_layout.h"

namespace {

// The order in which each configuration writes its records.
constexpr QK_Action kNoDepthMapped8[] = {
    A_CLEAR_DEPTH,
    A_DC_POLYTRIANGLE, A_DCI_POLYTRIANGLE, A_2D_POLYTRIANGLE, A_2DI_POLYTRIANGLE,
    A_DC_COLORIZED_POLYTRIANGLE, A_DCI_COLORIZED_POLYTRIANGLE,
    A_2D_COLORIZED_POLYTRIANGLE, A_2DI_COLORIZED_POLYTRIANGLE,
    A_DCI_POLYLINE, A_2DI_POLYLINE, A_DCI_COLORIZED_POLYLINE, A_2DI_COLORIZED_POLYLINE,
    A_DCI_DOT, A_DCI_INDEX8_IMAGE, A_DCI_RGB32_IMAGE};
// Not under color system 3, which writes the second 8-bit image record instead.
constexpr QK_Action kNoDepthMapped8Gouraud[] = {
    A_DC_GOURAUD_POLYTRIANGLE, A_DCI_GOURAUD_POLYTRIANGLE, A_2D_GOURAUD_POLYTRIANGLE, A_2DI_GOURAUD_POLYTRIANGLE,
    A_DCI_GOURAUD_POLYLINE, A_2DI_GOURAUD_POLYLINE};
constexpr QK_Action kNoDepthRgb32[] = {
    A_CLEAR_DEPTH,
    A_DC_POLYTRIANGLE, A_DCI_POLYTRIANGLE, A_2D_POLYTRIANGLE, A_2DI_POLYTRIANGLE,
    A_DC_COLORIZED_POLYTRIANGLE, A_DCI_COLORIZED_POLYTRIANGLE,
    A_2D_COLORIZED_POLYTRIANGLE, A_2DI_COLORIZED_POLYTRIANGLE,
    A_DC_GOURAUD_POLYTRIANGLE, A_DCI_GOURAUD_POLYTRIANGLE, A_2D_GOURAUD_POLYTRIANGLE, A_2DI_GOURAUD_POLYTRIANGLE,
    A_DCI_RGB32_IMAGE,
    A_DCI_POLYLINE, A_2DI_POLYLINE, A_DCI_COLORIZED_POLYLINE, A_2DI_COLORIZED_POLYLINE,
    A_DCI_GOURAUD_POLYLINE, A_2DI_GOURAUD_POLYLINE,
    A_DCI_DOT, A_DCI_INDEX8_IMAGE};
// Adds the depth image and textured strip records, whose functions exist only in the depth
// columns. The gouraud records are written here under color system 3 too.
constexpr QK_Action kDepthMapped8[] = {
    A_CLEAR_DEPTH, A_READ_DEPTH_IMAGE, A_WRITE_DEPTH_IMAGE,
    A_DC_POLYTRIANGLE, A_DCI_POLYTRIANGLE, A_2D_POLYTRIANGLE, A_2DI_POLYTRIANGLE,
    A_DC_COLORIZED_POLYTRIANGLE, A_DCI_COLORIZED_POLYTRIANGLE,
    A_2D_COLORIZED_POLYTRIANGLE, A_2DI_COLORIZED_POLYTRIANGLE,
    A_DC_GOURAUD_POLYTRIANGLE, A_DCI_GOURAUD_POLYTRIANGLE, A_2D_GOURAUD_POLYTRIANGLE, A_2DI_GOURAUD_POLYTRIANGLE,
    A_DCI_POLYLINE, A_2DI_POLYLINE, A_DCI_COLORIZED_POLYLINE, A_2DI_COLORIZED_POLYLINE,
    A_DCI_GOURAUD_POLYLINE, A_2DI_GOURAUD_POLYLINE,
    A_DCI_DOT, A_DCI_INDEX8_IMAGE, A_DCI_RGB32_IMAGE,
    A_DC_TEXTURED_POLYTRIANGLE, A_DCI_TEXTURED_POLYTRIANGLE, A_2D_TEXTURED_POLYTRIANGLE, A_2DI_TEXTURED_POLYTRIANGLE};
// The only list with A_2DI_POLYMARKER, for which the other columns hold no function.
constexpr QK_Action kDepthRgb32[] = {
    A_CLEAR_DEPTH, A_READ_DEPTH_IMAGE, A_WRITE_DEPTH_IMAGE,
    A_2DI_POLYLINE, A_DCI_POLYLINE, A_2DI_COLORIZED_POLYLINE, A_DCI_COLORIZED_POLYLINE,
    A_2DI_GOURAUD_POLYLINE, A_DCI_GOURAUD_POLYLINE,
    A_DCI_DOT, A_2DI_POLYMARKER, A_DCI_INDEX8_IMAGE,
    A_2D_POLYTRIANGLE, A_DC_POLYTRIANGLE, A_2DI_POLYTRIANGLE, A_DCI_POLYTRIANGLE,
    A_2D_COLORIZED_POLYTRIANGLE, A_DC_COLORIZED_POLYTRIANGLE,
    A_2DI_COLORIZED_POLYTRIANGLE, A_DCI_COLORIZED_POLYTRIANGLE,
    A_2D_GOURAUD_POLYTRIANGLE, A_DC_GOURAUD_POLYTRIANGLE, A_2DI_GOURAUD_POLYTRIANGLE, A_DCI_GOURAUD_POLYTRIANGLE,
    A_2D_TEXTURED_POLYTRIANGLE, A_DC_TEXTURED_POLYTRIANGLE, A_2DI_TEXTURED_POLYTRIANGLE, A_DCI_TEXTURED_POLYTRIANGLE,
    A_DCI_RGB32_IMAGE};
constexpr QK_Action kEveryConfiguration[] = {A_FILL_CLIP_RECTANGLE, A_READ_COLOR_IMAGE};

int32_t bytes_per_pixel(int32_t format) {
    switch (format) {
    case QK_IMAGE_RGB32: return 4;
    case QK_IMAGE_DEPTH16: return 2;
    default: return 1;
    }
}

// The format test is optional, but the layout is always judged by the image's own format: an RGB32
// image accepted without the test is still measured at 4 bytes per pixel.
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
    // The answer comes from the tiling list itself, so a record added there is exempt from
    // restore_stale_records without further change. Once installed, these records therefore stay
    // after tiling is switched off.
    for (const Fixed_Install& f : kTilingRecords)
        if (f.record == record) return true;
    return false;
}

// What the renderer options and driver options in force ask of establish.
struct Establish_Configuration {
    bool depth;
    QK_Color_System color_system;
    bool rgb32;
    bool blending;
    bool tiling;
    Configuration column;  // of the install table
};

Establish_Configuration read_configuration(const Raster_Renderer& renderer, const QK_Renderer_Options& options) {
    Establish_Configuration c;
    c.depth = options.buffer_depth() >= 1;
    c.color_system = options.color_system();
    c.rgb32 = c.color_system == 1;
    c.blending = options.alpha_blending();
    c.tiling = option_bool(renderer.option_in_force_pointers[OPT_ENABLE_TILING]);
    // There is no blending column for 8-bit without depth, so blending is ignored there: depth 0,
    // color system 0 and blending on give NO_DEPTH_MAPPED8, while depth 16, color system 1 and
    // blending on give DEPTH_RGB32_BLEND.
    if (!c.depth) c.column = !c.rgb32 ? NO_DEPTH_MAPPED8 : c.blending ? NO_DEPTH_RGB32_BLEND : NO_DEPTH_RGB32;
    else if (c.rgb32) c.column = c.blending ? DEPTH_RGB32_BLEND : DEPTH_RGB32;
    else c.column = c.blending ? DEPTH_MAPPED8_BLEND : DEPTH_MAPPED8;
    return c;
}

// Writes the records of the configuration, in its order, and notes each
// record written, so that the stale ones can be found afterwards.
class Installer {
public:
    Installer(Raster_Renderer& renderer, Configuration column) : renderer_(renderer), column_(column) {}

    void write(const Fixed_Install& install) { write(install.record, install.function); }
    template <std::size_t N>
    void write(const Fixed_Install (&installs)[N]) {
        for (const Fixed_Install& f : installs) write(f);
    }
    template <std::size_t N>
    void write(const QK_Action (&records)[N]) {
        // A record without a row in the install table is skipped silently, so a record added to
        // one of the lists needs a row there as well.
        for (QK_Action record : records)
            if (const Install_Entry* entry = install_entry(record)) write(record, entry->function[column_]);
    }

    // A record that an earlier establish wrote and this one does not would
    // keep a function made for other buffers: give it back the host's own.
    // The double-precision records are made for none: they keep theirs.
    void restore_stale_records() {
        // Must run after all writes, since a record not yet written would look stale. Going from
        // 32-bit with depth to 32-bit without, for example, A_2DI_POLYMARKER is still marked from
        // the earlier call but absent from kNoDepthRgb32, so it gets the host's function back and
        // loses its mark.
        for (int i = 0; i < QK_ACTION_COUNT; ++i) {
            if (renderer_.written_by_establish[i] && !written_now_[i] && !forwards_through_the_table(i)) {
                renderer_.action_table[i] = renderer_.standard_actions[i];
                renderer_.written_by_establish[i] = false;
            }
        }
    }

private:
    void write(QK_Action record, void* function) {
        // A null function leaves the record unmarked in written_now_, so one written by an earlier
        // establish is then restored.
        if (!function) return;
        install_action(&renderer_, record, function);
        written_now_[record] = true;
    }

    Raster_Renderer& renderer_;
    Configuration column_;
    bool written_now_[QK_ACTION_COUNT] = {};
};

void install_actions(Raster_Renderer& renderer, const Establish_Configuration& c) {
    Installer installer(renderer, c.column);
    installer.write(kPolygonRecords);
    if (!c.depth && !c.rgb32) {
        installer.write(kNoDepthMapped8);
        if (c.color_system != 3) installer.write(kNoDepthMapped8Gouraud);
        else installer.write(kSecondIndex8Image);
    } else if (!c.depth) {
        installer.write(kNoDepthRgb32);
    } else if (!c.rgb32) {
        installer.write(kDepthMapped8);
    } else {
        installer.write(kDepthRgb32);
    }
    installer.write(kEveryConfiguration);
    if (c.tiling) installer.write(kTilingRecords);
    installer.restore_stale_records();
}

void set_window_origin_and_color_cube(Raster_Renderer& renderer, const QK_Renderer_Options& options) {
    if (options.local_coordinates()) {
        renderer.window_origin_x = 0;
        renderer.window_origin_y = 0;
    } else {
        renderer.window_origin_x = options.window_origin().x;
        renderer.window_origin_y = options.window_origin().y;
    }
    const QK_Palette& palette = options.palette();
    // Without a palette or a cube in it the renderer keeps the cube it had.
    if (palette && palette->cube) renderer.color_cube = *palette->cube;
}

void establish_images(Raster_Renderer& renderer, const QK_Renderer_Options& options, const Establish_Configuration& c) {
    const Image_Allocation_Callback& allocation = renderer.image_allocation;
    const QK_Int_Point size = options.window_size();
    const int32_t color_format = c.rgb32 ? QK_IMAGE_RGB32 : QK_IMAGE_MAPPED8;
    QK_Option* color_option = renderer.option_in_force_pointers[OPT_COLOR_BUFFER];
    // An offered image replaces the renderer's own before its size is checked, and one that is not
    // contiguous drops the renderer's own as well. With nothing offered, the current image stays
    // and is reused if it still fits, so an unchanged window needs no new allocation.
    if (auto* offered = static_cast<Shared_Image_Record*>(option_pointer(color_option))) {
        if (image_is_contiguous(offered, bytes_per_pixel(offered->format))) renderer.Color_Buffer.assign(offered);
        else renderer.Color_Buffer.release();
    }
    // Under the other color systems an image already at hand is accepted in any format; one fresh
    // from the callback must have exactly color_format.
    const bool test_color_format = c.color_system == 0 || c.color_system == 1;
    if (!image_fits(renderer.Color_Buffer.get(), color_format, test_color_format, size)) {
        if (allocation.function)
            allocation.function(allocation.context, size.x, size.y, &color_format, &renderer.Color_Buffer);
        // The driver draws only into an image it can address safely.
        if (!image_fits(renderer.Color_Buffer.get(), color_format, true, size)) renderer.Color_Buffer.release();
        // Also done when no image was obtained: the option then holds null and not the rejected
        // image.
        publish_option_pointer(color_option, renderer.Color_Buffer.get());
    }

    if (!c.depth) {
        renderer.Depth_Buffer.release();
    } else if (!image_fits(renderer.Depth_Buffer.get(), QK_IMAGE_DEPTH16, true, size)) {
        const int32_t depth_format = QK_IMAGE_DEPTH16;
        if (allocation.function)
            allocation.function(allocation.context, size.x, size.y, &depth_format, &renderer.Depth_Buffer);
        if (!image_fits(renderer.Depth_Buffer.get(), QK_IMAGE_DEPTH16, true, size)) {
            // The depth paths do not look for a missing depth image; without
            // a color image nothing draws at all.
            renderer.Depth_Buffer.release();
            renderer.Color_Buffer.release();
        }
    }

    renderer.window_width = size.x;
    renderer.window_height = size.y;
}

void establish_mask_cache(Raster_Renderer& renderer) {
    if (!option_bool(renderer.option_in_force_pointers[OPT_USE_MASK])) {
        renderer.mask_cache.release();
        return;
    }
    if (auto* offered = static_cast<Mask_Cache*>(option_pointer(renderer.option_in_force_pointers[OPT_MASK_CACHE]))) {
        renderer.mask_cache.assign(offered);
    } else {
        mask_cache_create(renderer.mask_cache);
        // The lookup above reads the option in force, while the new cache goes into the declared
        // one; that is why the options in force are updated after the publish and not before.
        publish_option_pointer(renderer.declared_option_pointers[OPT_MASK_CACHE], renderer.mask_cache.get());
        renderer.update_current_options();
    }
    // An offered cache is emptied as well, even if other renderers share it.
    if (renderer.mask_cache) renderer.mask_cache->empty();
}

void establish_merge_options(Raster_Renderer& renderer, const QK_Renderer_Options& options) {
    if (const int32_t* rgb = option_integers(renderer.option_in_force_pointers[OPT_MERGE_BACKGROUND_COLOR])) {
        // The option's three integers are taken in reverse order: {10, 20, 30} gives {30, 20, 10,
        // 255}. Each keeps only its low 8 bits, so 256 would become 0. The index below is matched
        // from this color and stays as it was when there is no palette.
        renderer.merge_background_color = QK_RGB32{uint8_t(rgb[2]), uint8_t(rgb[1]), uint8_t(rgb[0]), 255};
        const QK_Palette& palette = options.palette();
        if (palette)
            renderer.merge_background_index = uint8_t(palette.closest_match(renderer.merge_background_color, false));
    }
    renderer.force_merge = option_bool(renderer.option_in_force_pointers[OPT_FORCE_MERGE]) ? 1 : 0;
}

}  // namespace

// Marks the record as written by establish, whoever calls. The next establish that does not write
// it gives it back to the host, unless it is one of the forwarding records.
void install_action(Raster_Renderer* renderer, QK_Action record, void* function) {
    Action_Record& r = renderer->action_table[record];
    r.owner = renderer;
    r.function = function;
    r.reserved = 0;
    r.enabled = 1;
    renderer->written_by_establish[record] = true;
}

int Raster_Renderer::renderer_establish() {
    const QK_Renderer_Options& options = *renderer_options_in_force();
    // Read outside the try block: nothing has been changed yet, so an exception here leaves the
    // table and the images as they were.
    const Establish_Configuration configuration = read_configuration(*this, options);
    try {
        install_actions(*this, configuration);
        set_window_origin_and_color_cube(*this, options);
        establish_images(*this, options, configuration);
        establish_mask_cache(*this);
        establish_merge_options(*this, options);
    } catch (...) {
        // The host ran out of memory half-way: the table may already be the
        // new configuration's while the image is the old one's. Without a
        // color image every action returns at once, until an establish
        // completes.
        Color_Buffer.release();
        throw;
    }
    // Also reached when no fitting image could be had; the renderer then has an empty Color_Buffer
    // and draws nothing.
    return 0;
}
