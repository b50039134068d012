#include "raster_renderer.h"

// The destination is the window position the rectangle was drawn at: a
// device column less the origin is the buffer column, and so the window
// column. Device y grows upward while the window's rows are counted from the
// top, so the destination row is mirrored through the window height.
int Raster_Renderer::renderer_update(const QK_Int_Rectangle& rectangle) {
    const QK_DCI_Point a = {rectangle.xmin, rectangle.ymax, 0};
    const QK_DCI_Point b = {rectangle.xmax, rectangle.ymin, 0};
    const int32_t destination_x = rectangle.xmin - window_origin_x;
    const int32_t destination_y = renderer_options_in_force()->window_size().y + window_origin_y - rectangle.ymax - 1;
    if (!display.function) return 0;
    return display.function(display.context, a, b, Color_Buffer, destination_x, destination_y);
}
