// A window whose renderer is the driver linked into the test itself.
#pragma once

#include <memory>

#include "core/raster_renderer.h"
#include "facade.h"

// C linkage, so the linker finds the driver's unmangled symbol.
extern "C" QK_Renderer_Data* QN_Renderer(const QK_Renderer_Data* const* creation);

struct Driver_Window {
    explicit Driver_Window(int32_t width = 16, int32_t height = 12) : window(&QN_Renderer, width, height) {}

    // The cast is unchecked: it relies on the renderer having come from QN_Renderer.
    Raster_Renderer& renderer() const { return *static_cast<Raster_Renderer*>(window.renderer()); }
    QK_Renderer_Options& options() { return window.options(); }

    // Establish for the given configuration.
    void establish(int32_t color_system, int32_t buffer_depth, bool blending = false) {
        // The options go in first so that establishing sees them.
        options().set_color_system(color_system);
        options().set_buffer_depth(buffer_depth);
        options().set_alpha_blending(blending);
        window.establish();
    }

    const Action_Record& record(int i) const { return renderer().action_table[i]; }

    qk::Host_Window window;
};

// The buffers' cells by buffer column and row.
inline QK_RGB32& pixel32(const Driver_Window& w, int column, int row) {
    // Rows are byte pointers, so the cast comes before the index: column 3 is then bytes 12 to 15.
    return reinterpret_cast<QK_RGB32*>(w.renderer().Color_Buffer->rows_by_buffer_row[row])[column];
}
inline uint8_t& pixel8(const Driver_Window& w, int column, int row) {
    return w.renderer().Color_Buffer->rows_by_buffer_row[row][column];
}
inline uint16_t& depth_at(const Driver_Window& w, int column, int row) {
    // Two bytes per depth, so column 3 starts at byte 6; the window must have been established
    // with a depth buffer.
    return reinterpret_cast<uint16_t*>(w.renderer().Depth_Buffer->rows_by_buffer_row[row])[column];
}
