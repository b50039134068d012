#include "raster_renderer.h"

#include <new>

#include "driver_options.h"
#include "mask_cache.h"

namespace {

// The setters reach the host as pointer values of their options; the value is
// made private first so that no other renderer sharing it sees the change.
bool install_setter(QK_Option* option, void* setter) {
    if (!option || !option->value) return false;
    QK_Option_Value* value = option->value.make_private();
    if (!value) return false;
    if (value->pointer_counted) qk_release(static_cast<Counted_Object*>(value->storage.pointer));
    value->pointer_counted = false;
    value->storage.pointer = setter;
    return true;
}

}  // namespace

Raster_Renderer::Raster_Renderer(const QK_Renderer_Data* creation)
    : QK_Renderer_Data(creation), color_cube(QK_Int_RGB{2, 2, 2}, 1.0f, 0) {
    const bool declared = register_driver_options(declared_option_pointers, declared_options);
    const bool in_force = register_driver_options(option_in_force_pointers, options_in_force);

    depth_write = 1;
    depth_test_mode = int32_t(kDefaultDepthMode);
    Depth_Offset_Override = 0;

    declared_renderer_options.set_buffer_depth(16);
    declared_renderer_options.set_backing_store(true);
    declared_renderer_options.set_supports_complex_clip(true);

    set_standard_actions(false);
    // Establish puts this content back into records it stops writing, so a
    // record never keeps a function made for buffers that no longer exist.
    for (int i = 0; i < QK_ACTION_COUNT; ++i) standard_actions[i] = action_table[i];

    merge_background_index = 255;
    merge_background_color = QK_RGB32{0, 0, 0, 253};
    force_merge = 0;

    const bool write_setter =
        install_setter(options_in_force.find(QK_String("ZBuffer Write")), reinterpret_cast<void*>(&set_zbuffer_write));
    const bool test_setter =
        install_setter(options_in_force.find(QK_String("ZBuffer Test")), reinterpret_cast<void*>(&set_zbuffer_test));
    complete = declared && in_force && write_setter && test_setter;
}

Raster_Renderer::~Raster_Renderer() {
    mask_cache.release();
    Depth_Buffer.release();
    Color_Buffer.release();
}

QK_Renderer_Data* Raster_Renderer::renderer_clone() const { return nullptr; }

const QK_Renderer_Options* Raster_Renderer::renderer_options_in_force() const {
    const QK_Renderer_Data* owner = options_owner ? options_owner : this;
    return &owner->renderer_options;
}

QK_Renderer_Options* Raster_Renderer::renderer_options_in_force() {
    QK_Renderer_Data* owner = options_owner ? options_owner : this;
    return &owner->renderer_options;
}

QK_Option_Table* Raster_Renderer::option_table_in_force() {
    QK_Renderer_Data* owner = options_owner ? options_owner : this;
    return &owner->options_in_force;
}

void Raster_Renderer::begin_picture() {}
void Raster_Renderer::end_picture() {}

// Out of memory anywhere in the construction (the renderer itself, the
// host's option tables, values and strings) gives no renderer, and leaves
// nothing behind: the host learns of it only through the null.
extern "C" QN_DRIVER_EXPORT QK_Renderer_Data* QN_Renderer(const QK_Renderer_Data* const* creation) {
    Raster_Renderer* renderer = nullptr;
    try {
        renderer = new Raster_Renderer(creation ? *creation : nullptr);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (renderer && !renderer->complete) {
        delete renderer;
        return nullptr;
    }
    return renderer;
}

#if defined(_WIN32)
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
    return TRUE;
}
#endif
