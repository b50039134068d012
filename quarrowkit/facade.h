// The host application's side of the substitute host: what tests and tools
// use to load a driver, drive its renderer and look at what it did.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "quarrowkit.h"

namespace qk {

// ---------------------------------------------------------------------------
// The call log: one entry per standard action (and per QN_Span_DC_Rectangle)
// called, with copies of what it was given.
// ---------------------------------------------------------------------------
struct Logged_Call {
    int record = -1;               // the action record whose standard content this is; -1 for plain host calls
    std::string function;          // e.g. "QN_Standard_Draw_2DI_Gouraud_Polytriangle"
    const void* owner = nullptr;
    const void* rendition = nullptr;        // the QK_Rendition handle's record
    int count = 0;                          // point count, where the action has one
    std::vector<QK_Point> points;           // 2D and DC points
    std::vector<QK_DCI_Point> dci_points;   // 2DI and DCI points, image and read-back corners
    std::vector<QK_Point_D> points_d;       // double-precision points
    std::vector<QK_RGB32> colors;           // as many as the action's kind carries; empty for null
    bool colors_null = true;
    bool single = false;
    std::vector<int64_t> integers;          // further integer arguments, in order (row bytes, the four rectangle ints, ...)
    const void* data = nullptr;             // pixel, parameter or depth pointer passed on
    // Further pointer arguments, in order: textured actions (parameters,
    // floats, normals), the RGB32 image (packing), read-back (the output
    // image handle).
    std::vector<const void*> pointers;
};

QK_API const std::vector<Logged_Call>& call_log();
QK_API void clear_call_log();

// Test hook: the next n QK_Object allocations fail (return null).
QK_API void fail_object_allocations(int n);

// Test hook for out-of-memory runs. The host counts its allocations (QK_Object
// operator new, QN_AllocateMemory, and through them every image, mask and
// rendition copy), and a test program may count the runtime's operator new
// through counted_allocation_fails() as well. With n >= 1 the n-th counted
// allocation from now fails, and every one after it, until the switch is
// turned off with n = 0. A failed QK_Object allocation returns null, a failed
// QN_AllocateMemory returns null, a rendition copy that cannot be made throws
// std::bad_alloc.
QK_API void fail_allocations_from(int64_t n);
// Counted allocations made so far (failed ones included): a run that counts
// K of them with the switch off can then fail at each of 1..K in turn.
QK_API int64_t counted_allocations();
// Counts one allocation; true when it is to fail.
QK_API bool counted_allocation_fails() noexcept;
// Live counted objects of the host (for leak checks in tests).
QK_API int64_t live_counted_objects();
// Calls of Frame_Buffer_Mask::clear_and_rasterize_mask so far.
QK_API int64_t mask_rasterizations();
// True when the guard bands around every live image's block hold what the
// host wrote there, and no image released since the last call found its
// bands changed. A driver that writes just outside an image shows here.
QK_API bool image_guards_intact();

// ---------------------------------------------------------------------------
// Driver module
// ---------------------------------------------------------------------------
using QN_Renderer_Function = QK_Renderer_Data* (*)(const QK_Renderer_Data* const*);

class QK_API Driver_Module {
public:
    // Loads the file at path; a bare file name is a file of the current
    // directory, not a name to search the library path for.
    explicit Driver_Module(const std::string& path);
    ~Driver_Module();
    Driver_Module(const Driver_Module&) = delete;
    Driver_Module& operator=(const Driver_Module&) = delete;

    bool loaded() const { return entry_ != nullptr; }
    // Why loading failed, without the path (the caller names it).
    const std::string& error() const { return error_; }
    QN_Renderer_Function entry() const { return entry_; }

private:
    void* handle_ = nullptr;
    QN_Renderer_Function entry_ = nullptr;
    std::string error_;
};

// ---------------------------------------------------------------------------
// A window with a renderer, as a host application holds it
// ---------------------------------------------------------------------------
class QK_API Host_Window {
public:
    // Creates the renderer through the module's QN_Renderer; renderer() is
    // null when that fails. The window's renderer options start as: color
    // system 1, buffer depth 0, no blending, global coordinates, origin (0, 0),
    // the window size, and a palette holding a 6 x 6 x 6 color cube from
    // index 16 (make_cube_palette({6, 6, 6}, 16)). The host's creation data
    // does not count towards fail_object_allocations(): with n = 1 the
    // renderer's own allocation fails.
    Host_Window(QN_Renderer_Function entry, int32_t width, int32_t height);
    ~Host_Window();
    Host_Window(const Host_Window&) = delete;
    Host_Window& operator=(const Host_Window&) = delete;

    QK_Renderer_Data* renderer() const { return renderer_; }
    // The renderer options in force (what establish reads).
    QK_Renderer_Options& options();
    void set_window_size(int32_t width, int32_t height);  // also resizes the window image

    // Driver options by display name, set in the table in force; false when
    // no such option or a kind that does not match.
    bool set_option(const std::string& name, bool value);
    bool set_option(const std::string& name, int32_t value);
    bool set_option(const std::string& name, const QK_Int_RGB& value);
    bool set_option_pointer(const std::string& name, void* pointer, bool counted);
    // The value of an option in the table in force (declared = false) or the
    // declared table; null when absent.
    QK_Option* option(const std::string& name, bool declared = false) const;
    // The host calls the setter stored in "ZBuffer Write" / "ZBuffer Test".
    bool call_zbuffer_write(uint8_t value);
    bool call_zbuffer_test(int32_t mode);

    int establish();                                 // slot 7
    // The display callback answers 1 when it copied from an image, 0 when the
    // image was empty; update() passes on what the renderer returns.
    int update(const QK_Int_Rectangle& rectangle);   // slot 13
    int update_whole_window();

    // The window's own image (format 2, top row first) that the display
    // callback copies into; an 8-bit color image is shown through the palette.
    const Shared_Image_Record* window_image() const { return window_image_.get(); }
    uint32_t window_pixel(int32_t column, int32_t row_from_top) const;

    // Calls the display callback received: (a, b, image, x, y).
    struct Display_Call { QK_DCI_Point a, b; const void* image; int32_t x, y; };
    const std::vector<Display_Call>& display_calls() const { return display_calls_; }

    // Replace what the image-allocation callback does (tests of bad hosts);
    // an empty function restores the default (a window-sized image of the format).
    using Allocation_Hook = std::function<void(int32_t width, int32_t height, int32_t format, QK_Shared_Image* target)>;
    void set_allocation_hook(Allocation_Hook hook) { allocation_hook_ = std::move(hook); }
    int allocation_calls() const { return allocation_calls_; }

    // The renderer's buffers, reached through its options: the color image
    // published in "Color Buffer"; the depth image is read through the
    // read-back record or the driver's own fields by tests that link it.
    const Shared_Image_Record* published_color_buffer() const;

private:
    static int allocate_image(void* context, int32_t width, int32_t height, const int32_t* format,
                              QK_Shared_Image* target);
    static int display(void* context, const QK_DCI_Point& a, const QK_DCI_Point& b, const QK_Shared_Image& image,
                       int32_t x, int32_t y);

    QK_Renderer_Data* creation_ = nullptr;  // the host's renderer data handed to QN_Renderer
    QK_Renderer_Data* renderer_ = nullptr;
    QK_Shared_Image window_image_;
    std::vector<Display_Call> display_calls_;
    Allocation_Hook allocation_hook_;
    int allocation_calls_ = 0;
};

// ---------------------------------------------------------------------------
// Renditions, palettes, contour sets
// ---------------------------------------------------------------------------
// A rendition with default state: clip rectangle as given, depth flag 1,
// solid face pattern 64, white drawing color (index 0), line weight 1.
QK_API QK_Rendition make_rendition(const QK_Int_Rectangle& clip);
// Each accessor makes that state record private to this handle first.
QK_API Rendition_Clip_State& clip_state(QK_Rendition& rendition);
QK_API Rendition_Color_State& color_state(QK_Rendition& rendition);
QK_API Rendition_Line_State& line_state(QK_Rendition& rendition);
QK_API Rendition_Face_State& face_state(QK_Rendition& rendition);
QK_API Rendition_Marker_State& marker_state(QK_Rendition& rendition);
QK_API Rendition_Mode_State& mode_state(QK_Rendition& rendition);

// A palette of the given entries (the rest black), with or without a cube.
QK_API QK_Palette make_palette(const std::vector<QK_RGB32>& entries, const QK_Color_Cube* cube);
// A palette laid out as a color cube of the given levels from the base
// index, with the cube attached.
QK_API QK_Palette make_cube_palette(QK_Int_RGB levels, int32_t base);

// A contour set of several contours (even-odd rule).
QK_API QK_Contour_Set make_contour_set(const std::vector<std::vector<QK_Point>>& contours);

}  // namespace qk
