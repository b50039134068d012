// What every window of the unit tests shares: records called by their
// `QK_Action` names with the signature the host calls them with, the
// rendition's state, and a buffer of one pixel format looked at as pictures.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/driver_fixture.h"
#include "support/picture.h"

namespace test_support {

using test_picture::Picture;

// --- the records by name ------------------------------------------------------------------

template <QK_Action A, class Fn>
struct Signed_Record {};

// Every record a test calls, with the signature the host calls it with.
struct Record_Signatures
    : Signed_Record<A_2D_POLYTRIANGLE, Polytriangle_2D_Action>,
      Signed_Record<A_DC_POLYTRIANGLE, Polytriangle_2D_Action>,
      Signed_Record<A_2DI_POLYTRIANGLE, Polytriangle_2DI_Action>,
      Signed_Record<A_DCI_POLYTRIANGLE, Polytriangle_2DI_Action>,
      Signed_Record<A_3D_POLYTRIANGLE, Polytriangle_3D_Action>,
      Signed_Record<A_2D_COLORIZED_POLYTRIANGLE, Colorized_2D_Action>,
      Signed_Record<A_DC_COLORIZED_POLYTRIANGLE, Colorized_2D_Action>,
      Signed_Record<A_2DI_COLORIZED_POLYTRIANGLE, Colorized_2DI_Action>,
      Signed_Record<A_DCI_COLORIZED_POLYTRIANGLE, Colorized_2DI_Action>,
      Signed_Record<A_3D_COLORIZED_POLYTRIANGLE, Colorized_3D_Action>,
      Signed_Record<A_2D_GOURAUD_POLYTRIANGLE, Gouraud_2D_Action>,
      Signed_Record<A_DC_GOURAUD_POLYTRIANGLE, Gouraud_2D_Action>,
      Signed_Record<A_2DI_GOURAUD_POLYTRIANGLE, Gouraud_2DI_Action>,
      Signed_Record<A_DCI_GOURAUD_POLYTRIANGLE, Gouraud_2DI_Action>,
      Signed_Record<A_3D_GOURAUD_POLYTRIANGLE, Gouraud_3D_Action>,
      Signed_Record<A_2D_TEXTURED_POLYTRIANGLE, Textured_2D_Action>,
      Signed_Record<A_DC_TEXTURED_POLYTRIANGLE, Textured_2D_Action>,
      Signed_Record<A_2DI_TEXTURED_POLYTRIANGLE, Textured_2DI_Action>,
      Signed_Record<A_DCI_TEXTURED_POLYTRIANGLE, Textured_2DI_Action>,
      Signed_Record<A_3D_TEXTURED_POLYTRIANGLE, Textured_3D_Action>,
      Signed_Record<A_2DI_POLYLINE, Polyline_Action>,
      Signed_Record<A_DCI_POLYLINE, Polyline_Action>,
      Signed_Record<A_3D_POLYLINE, Polyline_3D_Action>,
      Signed_Record<A_2DI_COLORIZED_POLYLINE, Colorized_Polyline_Action>,
      Signed_Record<A_DCI_COLORIZED_POLYLINE, Colorized_Polyline_Action>,
      Signed_Record<A_3D_COLORIZED_POLYLINE, Colorized_Polyline_3D_Action>,
      Signed_Record<A_2DI_GOURAUD_POLYLINE, Gouraud_Polyline_Action>,
      Signed_Record<A_DCI_GOURAUD_POLYLINE, Gouraud_Polyline_Action>,
      Signed_Record<A_3D_GOURAUD_POLYLINE, Gouraud_Polyline_3D_Action>,
      Signed_Record<A_2DI_POLYMARKER, Polymarker_Action>,
      Signed_Record<A_2D_POLYGON, Polygon_2D_Action>,
      Signed_Record<A_DC_POLYGON, Polygon_2D_Action>,
      Signed_Record<A_2DI_POLYGON, Polygon_2DI_Action>,
      Signed_Record<A_DCI_POLYGON, Polygon_2DI_Action>,
      Signed_Record<A_DCI_DOT, Dot_Action>,
      Signed_Record<A_DCI_RGB32_IMAGE, RGB32_Image_Action>,
      Signed_Record<A_DCI_INDEX8_IMAGE, Index8_Image_Action>,
      Signed_Record<A_DCI_INDEX8_IMAGE_2, Index8_Image_Action>,
      Signed_Record<A_WRITE_DEPTH_IMAGE, Depth_Rows_Action>,
      Signed_Record<A_READ_COLOR_IMAGE, Read_Image_Action>,
      Signed_Record<A_READ_DEPTH_IMAGE, Read_Image_Action>,
      Signed_Record<A_FILL_CLIP_RECTANGLE, Rendition_Only_Action>,
      Signed_Record<A_CLEAR_DEPTH, Rendition_Only_Action> {};

template <QK_Action A, class Fn>
Fn signature_of(const Signed_Record<A, Fn>&);

// The signature of record A; a record missing from the list does not compile.
template <QK_Action A>
using Record_Signature = decltype(signature_of<A>(Record_Signatures{}));

template <class Fn>
struct Record_Caller;
template <class... Parameters>
struct Record_Caller<void (*)(QK_Owner, Parameters...)> {
    // The arguments converted to the record's own parameter types, references
    // kept, before the host's call.
    static void call(const QK_Renderer_Data* renderer, QK_Action record, Parameters... arguments) {
        qk_call_action<void (*)(QK_Owner, Parameters...), Parameters...>(renderer, record, arguments...);
    }
};

// Calls record A of a renderer as the host does.
template <QK_Action A, class... Args>
void call_record(const QK_Renderer_Data* renderer, Args&&... arguments) {
    Record_Caller<Record_Signature<A>>::call(renderer, A, std::forward<Args>(arguments)...);
}

// --- a window with one rendition ------------------------------------------------------------

class Record_Window {
public:
    Record_Window(int32_t width, int32_t height) : w(width, height) {}

    Raster_Renderer& renderer() const { return w.renderer(); }
    QK_Owner owner() const { return &w.renderer(); }

    // Record A called on this window's rendition.
    template <QK_Action A, class... Args>
    void call(Args&&... arguments) const {
        call_record<A>(owner(), &rendition, std::forward<Args>(arguments)...);
    }

    // The rendition's state, made private to this window's handle.
    Rendition_Clip_State& clip() { return qk::clip_state(rendition); }
    Rendition_Color_State& color() { return qk::color_state(rendition); }
    Rendition_Face_State& face() { return qk::face_state(rendition); }
    Rendition_Mode_State& mode() { return qk::mode_state(rendition); }

    // A complex clip of rectangles (even-odd), as device x and y ranges.
    void clip_to(const std::vector<QK_Int_Rectangle>& rectangles) {
        clip().complex_clip = test_picture::rectangle_contours(rectangles);
    }

    Driver_Window w;
    QK_Rendition rendition;
};

// --- a buffer of one pixel format -------------------------------------------------------------

// How a window's options are set before it is established.
struct Window_Options {
    int32_t color_system;
    int32_t depth_bits;
    bool blending;
    QK_Int_Point origin;
    bool use_mask;
    bool force_merge;
    bool tiling;
};

// Which strip records `flat`, `colorized` and `gouraud` reach: the device
// ones, or the 2D, 2DI and 3D ones.
struct Device_Strip_Records {
    static constexpr QK_Action flat_int = A_DCI_POLYTRIANGLE, flat_float = A_DC_POLYTRIANGLE;
    static constexpr QK_Action colorized_int = A_DCI_COLORIZED_POLYTRIANGLE,
                               colorized_float = A_DC_COLORIZED_POLYTRIANGLE;
    static constexpr QK_Action gouraud_int = A_DCI_GOURAUD_POLYTRIANGLE, gouraud_float = A_DC_GOURAUD_POLYTRIANGLE;
};
struct Strip_Records {
    static constexpr QK_Action flat_int = A_2DI_POLYTRIANGLE, flat_float = A_2D_POLYTRIANGLE,
                               flat_double = A_3D_POLYTRIANGLE;
    static constexpr QK_Action colorized_int = A_2DI_COLORIZED_POLYTRIANGLE,
                               colorized_float = A_2D_COLORIZED_POLYTRIANGLE,
                               colorized_double = A_3D_COLORIZED_POLYTRIANGLE;
    static constexpr QK_Action gouraud_int = A_2DI_GOURAUD_POLYTRIANGLE, gouraud_float = A_2D_GOURAUD_POLYTRIANGLE,
                               gouraud_double = A_3D_GOURAUD_POLYTRIANGLE;
};

// Names the instances of a typed test by their format's `kName`.
struct Format_Names {
    template <class Format>
    static std::string GetName(int) {
        return Format::kName;
    }
};

inline bool same_pixel(QK_RGB32 a, QK_RGB32 b) { return test_picture::same(a, b); }
inline bool same_pixel(uint8_t a, uint8_t b) { return a == b; }

// A window of `Pixel`s (a 32-bit color or a palette index) whose strip
// records are `Records`; `untouched` is what every pixel holds before a test
// draws.
template <class Pixel, class Records>
class Buffer_Window : public Record_Window {
public:
    Buffer_Window(int32_t width, int32_t height, Pixel untouched)
        : Record_Window(width, height), width_(width), height_(height), untouched_(untouched) {}

    // Buffer coordinates: column = x - origin x, row = y - origin y.
    Pixel& pixel(int32_t column, int32_t row) const {
        return reinterpret_cast<Pixel*>(renderer().Color_Buffer->rows_by_buffer_row[row])[column];
    }
    uint16_t& depth(int32_t column, int32_t row) const {
        return reinterpret_cast<uint16_t*>(renderer().Depth_Buffer->rows_by_buffer_row[row])[column];
    }
    void fill(Pixel p) const {
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x) pixel(x, y) = p;
    }
    void fill_depth(uint16_t d) const {
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x) depth(x, y) = d;
    }

    // 'X' where the pixel no longer holds `before`, '.' where it does.
    Picture coverage() const { return coverage(untouched_); }
    Picture coverage(Pixel before) const {
        return test_picture::picture_of(
            width_, height_, [&](int32_t x, int32_t y) { return same_pixel(pixel(x, y), before) ? '.' : 'X'; });
    }
    // One character per pixel from the legend, '.' for an untouched pixel and
    // '?' for any other value.
    Picture picture(const std::vector<std::pair<char, Pixel>>& legend) const {
        return test_picture::picture_of(width_, height_, [&](int32_t x, int32_t y) {
            char c = same_pixel(pixel(x, y), untouched_) ? '.' : '?';
            for (const auto& [ch, value] : legend)
                if (same_pixel(pixel(x, y), value)) c = ch;
            return c;
        });
    }
    // 'X' where the depth no longer holds `before`.
    Picture depth_coverage(uint16_t before = test_picture::kFarDepth) const {
        return test_picture::picture_of(width_, height_,
                                        [&](int32_t x, int32_t y) { return depth(x, y) == before ? '.' : 'X'; });
    }

    // The strip records, called as the host calls them.
    void flat(int n, const QK_DCI_Point* p) { call<Records::flat_int>(n, p); }
    void flat(int n, const QK_Point* p) { call<Records::flat_float>(n, p); }
    void flat(int n, const QK_Point_D* p) { call<Records::flat_double>(n, p); }
    void colorized(int n, const QK_DCI_Point* p, const QK_RGB32* c, bool single) {
        call<Records::colorized_int>(n, p, c, single);
    }
    void colorized(int n, const QK_Point* p, const QK_RGB32* c, bool single) {
        call<Records::colorized_float>(n, p, c, single);
    }
    void colorized(int n, const QK_Point_D* p, const QK_RGB32* c, bool single) {
        call<Records::colorized_double>(n, p, c, single);
    }
    void gouraud(int n, const QK_DCI_Point* p, const QK_RGB32* c) { call<Records::gouraud_int>(n, p, c); }
    void gouraud(int n, const QK_Point* p, const QK_RGB32* c) { call<Records::gouraud_float>(n, p, c); }
    void gouraud(int n, const QK_Point_D* p, const QK_RGB32* c) { call<Records::gouraud_double>(n, p, c); }
    void flat(const std::vector<QK_DCI_Point>& p) { flat(int(p.size()), p.data()); }
    // A one-color strip.
    void colorized(const std::vector<QK_DCI_Point>& p, QK_RGB32 c) { colorized(int(p.size()), p.data(), &c, true); }
    void gouraud(const std::vector<QK_DCI_Point>& p, const std::vector<QK_RGB32>& c) {
        gouraud(int(p.size()), p.data(), c.data());
    }

protected:
    // Sets the options, establishes, makes the rendition cover the window
    // and leaves the buffers untouched and the host's call log empty.
    void open(const Window_Options& o) {
        w.options().set_window_origin(o.origin);
        if (o.use_mask) w.window.set_option("Use Mask", true);
        if (o.force_merge) w.window.set_option("Force Merge Control On", true);
        if (o.tiling) w.window.set_option("Enable Tiling", true);
        w.establish(o.color_system, o.depth_bits, o.blending);
        rendition = qk::make_rendition({o.origin.x, o.origin.x + width_ - 1, o.origin.y, o.origin.y + height_ - 1});
        fill(untouched_);
        if (o.depth_bits > 0) fill_depth(test_picture::kFarDepth);
        qk::clear_call_log();
    }

private:
    int32_t width_, height_;
    Pixel untouched_;
};

}  // namespace test_support
