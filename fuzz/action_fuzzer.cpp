// Drives the action records directly. The input decodes into a window and
// renderer configuration, then into a sequence of steps: rendition changes,
// re-establishes, display updates and calls of any action record with
// arbitrary counts, coordinates, colors, patterns, textures and widths.
// An input may start with the failing-allocation marker (fuzz_support.h):
// the session then runs out of memory from its n-th allocation on.
//
// Every array handed to a record is a heap block of exactly the size its
// argument list promises, so that AddressSanitizer sees a read one element too
// far; what the records may legitimately be given (counts, coordinates,
// rectangles, row strides) is left as wild as the argument lists allow.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "core/raster_renderer.h"
#include "fuzz_support.h"
#include "material.h"

namespace {

using fuzz::Input;

constexpr int kMaxSteps = 48;
// Also the largest count pick_count returns, so an array cut to a count holds at most 160 points.
// textured allows four times as many parameter entries, 640.
constexpr int kMaxPoints = 160;
constexpr int32_t kMaxImageSide = 48;
constexpr int64_t kMaxReadBackPixels = int64_t(1) << 16;
constexpr std::size_t kMaxSourceBytes = std::size_t(1) << 20;

// Selects the argument list call_record builds. Together with Points it decides the function type
// a record is called through, so a table row with the wrong pair would call an action with
// arguments it does not take.
enum class Form {
    Flat, Colorized, Gouraud, Textured, Line, Colorized_Line, Gouraud_Line, Marker, Polygon, Dot, Rgb32_Image,
    Index8_Image, Depth_Rows, Read_Back, Plain,
};
// The element type of the point array. None belongs to the forms that return from call_record's
// first switch, before a point array is built.
enum class Points { Float, Integer, Double, None };

struct Record_Kind {
    int record;
    Form form;
    Points points;
};

// Every record the host's table defines, installed by the driver or not: the
// ones that still hold the standard action only log, and the day a driver
// function lands in one it is fuzzed with no change here.
constexpr Record_Kind kRecords[] = {
    {A_2D_POLYTRIANGLE, Form::Flat, Points::Float},
    {A_DC_POLYTRIANGLE, Form::Flat, Points::Float},
    {A_2DI_POLYTRIANGLE, Form::Flat, Points::Integer},
    {A_DCI_POLYTRIANGLE, Form::Flat, Points::Integer},
    {A_3D_POLYTRIANGLE, Form::Flat, Points::Double},
    {A_2D_COLORIZED_POLYTRIANGLE, Form::Colorized, Points::Float},
    {A_DC_COLORIZED_POLYTRIANGLE, Form::Colorized, Points::Float},
    {A_2DI_COLORIZED_POLYTRIANGLE, Form::Colorized, Points::Integer},
    {A_DCI_COLORIZED_POLYTRIANGLE, Form::Colorized, Points::Integer},
    {A_3D_COLORIZED_POLYTRIANGLE, Form::Colorized, Points::Double},
    {A_2D_GOURAUD_POLYTRIANGLE, Form::Gouraud, Points::Float},
    {A_DC_GOURAUD_POLYTRIANGLE, Form::Gouraud, Points::Float},
    {A_2DI_GOURAUD_POLYTRIANGLE, Form::Gouraud, Points::Integer},
    {A_DCI_GOURAUD_POLYTRIANGLE, Form::Gouraud, Points::Integer},
    {A_3D_GOURAUD_POLYTRIANGLE, Form::Gouraud, Points::Double},
    {A_2D_TEXTURED_POLYTRIANGLE, Form::Textured, Points::Float},
    {A_DC_TEXTURED_POLYTRIANGLE, Form::Textured, Points::Float},
    {A_2DI_TEXTURED_POLYTRIANGLE, Form::Textured, Points::Integer},
    {A_DCI_TEXTURED_POLYTRIANGLE, Form::Textured, Points::Integer},
    {A_3D_TEXTURED_POLYTRIANGLE, Form::Textured, Points::Double},
    {A_2DI_POLYLINE, Form::Line, Points::Integer},
    {A_DCI_POLYLINE, Form::Line, Points::Integer},
    {A_3D_POLYLINE, Form::Line, Points::Double},
    {A_2DI_COLORIZED_POLYLINE, Form::Colorized_Line, Points::Integer},
    {A_DCI_COLORIZED_POLYLINE, Form::Colorized_Line, Points::Integer},
    {A_3D_COLORIZED_POLYLINE, Form::Colorized_Line, Points::Double},
    {A_2DI_GOURAUD_POLYLINE, Form::Gouraud_Line, Points::Integer},
    {A_DCI_GOURAUD_POLYLINE, Form::Gouraud_Line, Points::Integer},
    {A_3D_GOURAUD_POLYLINE, Form::Gouraud_Line, Points::Double},
    {A_2DI_POLYMARKER, Form::Marker, Points::Integer},
    {A_2D_POLYGON, Form::Polygon, Points::Float},
    {A_DC_POLYGON, Form::Polygon, Points::Float},
    {A_2DI_POLYGON, Form::Polygon, Points::Integer},
    {A_DCI_POLYGON, Form::Polygon, Points::Integer},
    {A_DCI_DOT, Form::Dot, Points::None},
    {A_DCI_RGB32_IMAGE, Form::Rgb32_Image, Points::None},
    {A_DCI_INDEX8_IMAGE, Form::Index8_Image, Points::None},
    {A_DCI_INDEX8_IMAGE_2, Form::Index8_Image, Points::None},
    {A_WRITE_DEPTH_IMAGE, Form::Depth_Rows, Points::None},
    {A_READ_COLOR_IMAGE, Form::Read_Back, Points::None},
    {A_READ_DEPTH_IMAGE, Form::Read_Back, Points::None},
    {A_FILL_CLIP_RECTANGLE, Form::Plain, Points::None},
    {A_CLEAR_DEPTH, Form::Plain, Points::None},
};
// Taken from the table itself, so a row added there is picked by run without touching a count.
constexpr int kRecordCount = int(sizeof kRecords / sizeof kRecords[0]);

// What a renderer is established with.
struct Configuration {
    int32_t width = 8, height = 8;
    int32_t color_system = 1;
    int32_t buffer_depth = 0;
    bool blending = false;
    bool local_coordinates = false;
    // Counts toward device coordinates only while local_coordinates is off; device_origin answers
    // (0, 0) otherwise.
    QK_Int_Point origin = {0, 0};
    bool use_mask = false;
    bool tiling = false;
    bool force_merge = false;
    QK_Int_RGB merge_background = {255, 255, 255};
};

// Repeated entries are weights: of the nine, 1 comes up three times and 0 twice, so common
// settings are tried more often than the odd ones.
int32_t pick_color_system(Input& in) {
    static const int32_t values[] = {1, 0, 1, 2, 3, 1, 0, -1, 7};
    return values[in.below(9)];
}
int32_t pick_buffer_depth(Input& in) {
    static const int32_t values[] = {0, 16, 0, 16, 1, 32, -1, 24};
    return values[in.below(8)];
}
// A third of the picks stay at (0, 0). Case 4 can land at either end of the 32-bit range, which is
// why window_clip, x_near and y_near add to the origin in 64 bits. Braces evaluate left to right,
// so x is read from the input before y.
QK_Int_Point pick_origin(Input& in) {
    switch (in.below(6)) {
    case 0:
    case 1: return {0, 0};
    case 2: return {in.between(-40, 40), in.between(-40, 40)};
    case 3: return {fuzz::special_int(in.u8()), fuzz::special_int(in.u8())};
    case 4: return {in.i32(), in.i32()};
    default: return {in.between(-2000, 2000), in.between(-2000, 2000)};
    }
}

// A host palette of 256 entries, with or without a cube that fits in it.
QK_Palette pick_palette(Input& in) {
    // One pick in four is a list of 0 to 256 free colors without a cube, one is a cube of random
    // levels, and the remaining two share the fixed 6 x 6 x 6 cube.
    switch (in.below(4)) {
    case 0: {
        std::vector<QK_RGB32> entries(std::size_t(in.between(0, 256)));
        for (QK_RGB32& c : entries) c = fuzz::color(in);
        return qk::make_palette(entries, nullptr);
    }
    case 1: {
        const QK_Int_RGB levels = {in.between(1, 6), in.between(1, 6), in.between(1, 6)};
        const int32_t cells = levels.r * levels.g * levels.b;
        // The start is bounded by the room left: levels 6, 6, 6 make 216 cells, so it lies from 0
        // to 40 and the last cell is at most entry 255.
        return qk::make_cube_palette(levels, in.between(0, 256 - cells));
    }
    default: return qk::make_cube_palette({6, 6, 6}, 16);
    }
}

// One input played from start to end. The configuration is read first, the first window and the
// rendition are made from it, and the steps then work on state that lasts: a rendition change or a
// new option stays in force for later record calls until another step replaces it. Everything
// random comes from in_ in program order, so adding, dropping or reordering a read changes what
// existing inputs decode to.
class Session {
public:
    explicit Session(Input& in) : in_(in) {}

    // Out of memory, a step ends where it ran out, and the next one follows;
    // a session that could not make its window or rendition ends.
    void run(fuzz::Out_Of_Memory& memory) {
        // active_ is still 0 here, so this fills the first window's configuration, whose width and
        // height the window's constructor needs next.
        read_configuration();
        memory.step([&] {
            windows_[0].window = std::make_unique<qk::Host_Window>(&QN_Renderer, config().width, config().height);
            // Leaves rendition_ empty, which the test after the step takes as the sign to end the
            // session.
            if (!window().renderer()) return;
            apply_configuration(true);
            rendition_ = qk::make_rendition(window_clip());
        });
        // The step may have been cut short at any allocation, so each result is tested. The window
        // pointer comes first because window() dereferences it. An early end skips finish and
        // leaves the teardown to the members' destructors.
        if (!windows_[0].window || !window().renderer() || !rendition_) {
            memory.stop();
            return;
        }
        for (int step = 0; step < kMaxSteps && !in_.empty(); ++step) {
            // A step cut short keeps what it had already changed, so the following steps may run
            // on a half-applied configuration or rendition. That is part of what is being tested.
            memory.step([&] {
                // Of the seventeen values, ten (7 to 16) call a record and three change the
                // rendition; the other four kinds of step get one each.
                switch (in_.below(17)) {
                case 0:
                case 1:
                case 2: change_rendition(); break;
                case 3: reconfigure(); break;
                case 4: update(); break;
                case 5: zbuffer_setters(); break;
                case 6: switch_window(); break;
                default: call_record(kRecords[in_.below(kRecordCount)]); break;
                }
            });
        }
        memory.stop();
        finish();
    }

private:
    // Two windows of one host can share a mask cache (its option's scope
    // is shared) and even a color image: calls go to the active one.
    struct Window_State {
        // Each window keeps its own configuration, so a switch back goes on with the size and
        // origin that window was established with. The rendition is not kept here: both windows
        // draw with the same one.
        Configuration config;
        std::unique_ptr<qk::Host_Window> window;
    };
    Configuration& config() { return windows_[active_].config; }
    const Configuration& config() const { return windows_[active_].config; }
    // Dereferences without a test. active_ may therefore be 1 only once windows_[1].window exists,
    // an order switch_window keeps.
    qk::Host_Window& window() const { return *windows_[active_].window; }
    // The cast holds because both windows are made with QN_Renderer, and that function returns
    // either a Raster_Renderer or null.
    Raster_Renderer& renderer() const { return *static_cast<Raster_Renderer*>(window().renderer()); }

    // The second window is made on first use, of its own size and origin,
    // offered the first one's mask cache and now and then its color image.
    void switch_window() {
        // While there is no second window active_ is 0, so the copy starts from the configuration
        // in use. Later calls skip this block and only toggle.
        if (!windows_[1].window) {
            Window_State& second = windows_[1];
            second.config = windows_[0].config;
            second.config.width = in_.between(1, 40);
            second.config.height = in_.between(1, 40);
            if (in_.flag()) second.config.origin = pick_origin(in_);
            second.config.use_mask = second.config.use_mask || in_.flag();
            second.window = std::make_unique<qk::Host_Window>(&QN_Renderer, second.config.width, second.config.height);
            // Dropping the window lets a later switch start over from a fresh copy of the first
            // configuration; active_ has not moved, so calls keep going to the first window.
            if (!second.window->renderer()) {
                second.window.reset();
                return;
            }
            const Raster_Renderer& first = *static_cast<Raster_Renderer*>(windows_[0].window->renderer());
            // The shared cache and image are offered before apply_configuration, which ends in
            // establish, so the second renderer's first establish already finds them in its
            // options.
            if (first.mask_cache) second.window->set_option_pointer("Mask Cache", first.mask_cache.get(), true);
            if (first.Color_Buffer && in_.below(3) == 0)
                second.window->set_option_pointer("Color Buffer", first.Color_Buffer.get(), true);
            // Must come before apply_configuration, which reaches its configuration and window
            // through active_ and would otherwise set up the first window again.
            active_ = 1;
            apply_configuration(true);
            return;
        }
        active_ = 1 - active_;
    }

    QK_Int_Point device_origin() const {
        return config().local_coordinates ? QK_Int_Point{0, 0} : config().origin;
    }
    // Both ends are inclusive and the order is xmin, xmax, ymin, ymax: origin (10, 20) with an 8 x
    // 8 window gives 10, 17, 20, 27. The sum is made in 64 bits and then narrowed, so an origin at
    // INT32_MAX yields an xmax far below xmin rather than a signed overflow.
    QK_Int_Rectangle window_clip() const {
        const QK_Int_Point o = device_origin();
        return {o.x, int32_t(int64_t(o.x) + config().width - 1), o.y, int32_t(int64_t(o.y) + config().height - 1)};
    }
    // Device x and y near the window, with a margin that crosses every edge.
    int32_t x_near() {
        // For origin 0 and width 8 the range is -24 to 32. Near the ends of the 32-bit range the
        // bounds are clamped, so the narrowing casts never change a value.
        const QK_Int_Point o = device_origin();
        return fuzz::int_near(in_, int32_t(std::max<int64_t>(INT32_MIN, int64_t(o.x) - 24)),
                              int32_t(std::min<int64_t>(INT32_MAX, int64_t(o.x) + config().width + 24)));
    }
    int32_t y_near() {
        const QK_Int_Point o = device_origin();
        return fuzz::int_near(in_, int32_t(std::max<int64_t>(INT32_MIN, int64_t(o.y) - 24)),
                              int32_t(std::min<int64_t>(INT32_MAX, int64_t(o.y) + config().height + 24)));
    }
    // Reaches 64 beyond both ends of the 16-bit depth range, so depths that do not fit a depth row
    // are drawn too.
    int32_t z_near() { return fuzz::int_near(in_, -64, 65535 + 64); }

    // --- configuration ---------------------------------------------------------------
    void read_configuration() {
        const uint8_t size = in_.u8();
        // Four of the 256 byte values match. The test has to come first: 0x38 has its low three
        // bits clear as well and would otherwise be taken for a large window below.
        if ((size & 0x3F) == 0x38) {
            // Now and then a window past the walks' reach (columns or rows
            // beyond 32767, up to the host's largest image side); the other
            // side thin, so that its buffers stay small.
            const int32_t side = in_.between(32760, 65536), thin = in_.between(1, 6);
            const bool wide = in_.below(2) == 0;
            // At most 65536 x 6 pixels, about 393,000, whichever side is the long one.
            config().width = wide ? side : thin;
            config().height = wide ? thin : side;
        } else {
            const bool large = (size & 7) == 0;
            config().width = large ? in_.between(1, 160) : in_.between(1, 40);
            config().height = large ? in_.between(1, 120) : in_.between(1, 40);
        }
        read_options();
    }
    // Runs at the start and again from reconfigure. The size is not touched, and the origin and
    // merge background keep their earlier values unless their own condition picks new ones.
    void read_options() {
        config().color_system = pick_color_system(in_);
        config().buffer_depth = pick_buffer_depth(in_);
        // One byte decides the switches. Local coordinates need bits 2 and 4 together and forced
        // merge needs 32 and 64 together, so each is on for a quarter of the byte values; 0x06
        // turns local coordinates on, 0x02 alone does not.
        const uint8_t bits = in_.u8();
        config().blending = bits & 1;
        config().local_coordinates = (bits & 2) && (bits & 4);
        config().use_mask = bits & 8;
        config().tiling = bits & 16;
        config().force_merge = (bits & 96) == 96;
        if (bits & 128) config().origin = pick_origin(in_);
        if (in_.below(4) == 0) config().merge_background = {in_.i32(), in_.i32(), in_.i32()};
    }

    // Copies the whole configuration into the active window's options and then establishes, so the
    // caller only has to edit config() beforehand. Options written after the establish call would
    // not be seen by it.
    void apply_configuration(bool first) {
        qk::Host_Window& w = window();
        QK_Renderer_Options& o = w.options();
        o.set_color_system(config().color_system);
        o.set_buffer_depth(config().buffer_depth);
        o.set_alpha_blending(config().blending);
        o.set_local_coordinates(config().local_coordinates);
        o.set_window_origin(config().origin);
        // The first call for a window always sets a palette. Later ones do so one time in four and
        // otherwise leave the palette of an earlier establish in place, so re-establishing with an
        // unchanged palette is covered too.
        if (first || in_.below(4) == 0) o.set_palette(pick_palette(in_));
        w.set_option("Use Mask", config().use_mask);
        w.set_option("Enable Tiling", config().tiling);
        w.set_option("Force Merge Control On", config().force_merge);
        w.set_option("Merge Control Background Color", config().merge_background);
        if (in_.below(6) == 0) offer_color_buffer();
        w.establish();
    }

    // An image the host offers in "Color Buffer": of any format, of the
    // window's size or not, now and then with its row table out of order.
    void offer_color_buffer() {
        const int32_t format = in_.below(5);
        // One less, equal or one more than the window, but at least 1: a window one column wide
        // with -1 picked still gets an image of width 1.
        const int32_t width = std::max(1, config().width + in_.between(-1, 1));
        const int32_t height = std::max(1, config().height + in_.between(-1, 1));
        QK_Shared_Image image(Shared_Image_Record::create(width, height, format));
        if (!image) return;
        // Exchanges the first and last rows in both tables, so neither lists its rows in the order
        // the image was created with. A single row has nothing to exchange.
        if (image->height >= 2 && in_.below(4) == 0) {
            std::swap(image->rows_by_buffer_row[0], image->rows_by_buffer_row[image->height - 1]);
            std::swap(image->rows_in_memory_order[0], image->rows_in_memory_order[image->height - 1]);
        }
        window().set_option_pointer("Color Buffer", image.get(), true);
    }

    // Changes one part of the configuration and establishes again. The rendition is left alone:
    // its clip rectangle still describes the earlier size and origin until change_rendition picks
    // another, so records also meet clips that no longer match the window.
    void reconfigure() {
        switch (in_.below(5)) {
        case 0: read_options(); break;
        case 1: config().buffer_depth = pick_buffer_depth(in_); break;
        case 2: config().color_system = pick_color_system(in_); break;
        case 3: {
            config().width = in_.between(1, 48);
            config().height = in_.between(1, 48);
            // The host window took its size when it was constructed, and apply_configuration does
            // not pass one, so a new size has to be handed over here, ahead of the establish.
            window().set_window_size(config().width, config().height);
            break;
        }
        default: config().origin = pick_origin(in_); break;
        }
        apply_configuration(false);
    }

    void update() {
        QK_Int_Rectangle r = window_clip();
        // The four values are drawn independently, so the rectangle can be reversed or lie partly
        // or wholly outside the window.
        if (in_.flag()) r = {x_near(), x_near(), y_near(), y_near()};
        window().update(r);
    }

    void zbuffer_setters() {
        // Any byte for the write flag; for the test mode either 0 to 6 or any 32-bit value. The
        // new state holds for the record calls after it.
        if (in_.flag()) window().call_zbuffer_write(in_.u8());
        else window().call_zbuffer_test(in_.flag() ? in_.between(0, 6) : in_.i32());
    }

    // --- rendition state ---------------------------------------------------------------
    void change_rendition() {
        // Edits one part of the rendition in place and leaves the rest as earlier steps set it, so
        // unusual combinations build up over a session. Complex clips and face patterns have two
        // cases each and come up twice as often as the others.
        switch (in_.below(18)) {
        case 0: {
            QK_Int_Rectangle r = window_clip();
            switch (in_.below(4)) {
            case 0: break;
            case 1: r = {x_near(), x_near(), y_near(), y_near()}; break;
            case 2: r = {in_.i32(), in_.i32(), in_.i32(), in_.i32()}; break;
            default:
                r = {fuzz::special_int(in_.u8()), fuzz::special_int(in_.u8()), fuzz::special_int(in_.u8()),
                     fuzz::special_int(in_.u8())};
                break;
            }
            qk::clip_state(rendition_).clip_rectangle = r;
            break;
        }
        case 1: {
            Rendition_Clip_State& c = qk::clip_state(rendition_);
            c.clip_shift_x = fuzz::int_near(in_, -8, 8);
            c.clip_shift_y = fuzz::int_near(in_, -8, 8);
            break;
        }
        case 2:
        case 3: complex_clip(); break;
        case 4: qk::clip_state(rendition_).depth_flag = in_.below(3) == 0 ? 0 : in_.u8(); break;
        case 5: {
            // The color and its palette index are read separately, so the two need not agree; only
            // one of the three pairs changes in a step.
            Rendition_Color_State& c = qk::color_state(rendition_);
            switch (in_.below(3)) {
            case 0:
                c.color = fuzz::color(in_);
                c.color_index = in_.u8();
                break;
            case 1:
                c.pattern_background = fuzz::color(in_);
                c.pattern_background_index = in_.u8();
                break;
            default:
                c.window_color = fuzz::color(in_);
                c.window_color_index = in_.u8();
                break;
            }
            break;
        }
        case 6: {
            Rendition_Line_State& l = qk::line_state(rendition_);
            l.line_pattern = in_.below(3) == 0 ? in_.i32() : 0;
            l.line_weight = in_.below(3) == 0 ? in_.i32() : in_.between(0, 3);
            break;
        }
        case 7:
        case 8: {
            static const int32_t ids[] = {64, 74, 0, 1, 3, 5, 63, 65, 73, 75, -1, 100};
            Rendition_Face_State& f = qk::face_state(rendition_);
            f.face_pattern = in_.below(5) == 0 ? in_.i32() : ids[in_.below(12)];
            // Gives pattern number 74 a user pattern if none is set. user_pattern itself returns
            // null one time in eight, so 74 without a pattern still occurs.
            if (f.face_pattern == 74 && !f.user_pattern) f.user_pattern = user_pattern();
            break;
        }
        // Only the pointer is replaced. The former pattern stays in patterns_ until the session
        // ends.
        case 9: qk::face_state(rendition_).user_pattern = user_pattern(); break;
        case 10: qk::face_state(rendition_).depth_offset = fuzz::int_near(in_, -70000, 70000); break;
        case 11: {
            Rendition_Mode_State& m = qk::mode_state(rendition_);
            m.pattern_origin_x = fuzz::int_near(in_, -20, 20);
            m.pattern_origin_y = fuzz::int_near(in_, -20, 20);
            break;
        }
        // A third of the picks are any 32-bit value; the rest are split between 20 and 0.
        case 12: qk::mode_state(rendition_).drawing_mode = in_.below(3) == 0 ? in_.i32() : in_.flag() ? 20 : 0; break;
        case 13: qk::mode_state(rendition_).pattern_flags = in_.below(4) == 0 ? in_.u32() : in_.below(4); break;
        case 14: {
            Rendition_Mode_State& m = qk::mode_state(rendition_);
            m.texture_flags = in_.below(3) == 0 ? in_.u32() : in_.below(2);
            m.lighting_mode = in_.below(3) == 0 ? in_.i32() : in_.below(4);
            break;
        }
        case 15: {
            static const uint32_t bits[] = {0, QK_ADVANCED_TRANSPARENCY, QK_ADVANCED_STRIP_EDGES,
                                            QK_ADVANCED_IGNORE_IMAGE_ALPHA};
            uint32_t v = 0;
            // The named bits are combined independently, then one time in eight the result is
            // replaced by any 32-bit word.
            for (int i = 0; i < 4; ++i)
                if (in_.flag()) v |= bits[i];
            if (in_.below(8) == 0) v = in_.u32();
            qk::mode_state(rendition_).advanced_options = v;
            break;
        }
        case 16: material(); break;
        default: lighting(); break;
        }
    }

    // A contour set of a few contours with points anywhere, NaN included.
    void complex_clip() {
        Rendition_Clip_State& c = qk::clip_state(rendition_);
        // An empty handle takes the clip away, so mask_applies answers false without a call. Three
        // times in four a new clip is set instead.
        if (in_.below(4) == 0) {
            c.complex_clip = QK_Contour_Set();
            return;
        }
        std::vector<std::vector<QK_Point>> contours(std::size_t(in_.between(1, 4)));
        const QK_Int_Point o = device_origin();
        for (auto& contour : contours) {
            // A contour may have no points, or just one or two, which encloses no area; the whole
            // set can consist of such contours.
            contour.resize(std::size_t(in_.between(0, 10)));
            for (QK_Point& p : contour)
                p = {fuzz::float_near(in_, o.x - 8, int32_t(o.x + config().width + 8)),
                     fuzz::float_near(in_, o.y - 8, int32_t(o.y + config().height + 8)), 0.0f};
        }
        c.complex_clip = qk::make_contour_set(contours);
    }

    // A user pattern whose bits cover every row and byte its record claims:
    // widths and heights down to 0 and below, rows wider than needed.
    const User_Pattern* user_pattern() {
        if (in_.below(8) == 0) return nullptr;
        auto bits = std::make_unique<std::vector<uint8_t>>();
        auto pattern = std::make_unique<User_Pattern>();
        pattern->width = in_.below(6) == 0 ? in_.between(-3, 0) : in_.between(1, 40);
        pattern->height = in_.below(6) == 0 ? in_.between(-3, 0) : in_.between(1, 40);
        // Rounds up to whole bytes: width 8 needs 1, width 9 needs 2, width 40 needs 5. A width of
        // 0 or less needs none, and its rows are only the 0 to 3 spare bytes.
        const int32_t needed = pattern->width > 0 ? (pattern->width + 7) / 8 : 0;
        pattern->bytes_per_row = needed + in_.between(0, 3);
        const std::size_t rows = std::size_t(std::max(pattern->height, 0));
        // At least one byte, so that data() points at a real element even when the height is 0 or
        // negative or the rows are 0 bytes long.
        bits->resize(std::max<std::size_t>(1, rows * std::size_t(pattern->bytes_per_row)));
        for (uint8_t& b : *bits) b = in_.u8();
        pattern->bits = bits->data();
        // Moving the unique_ptr does not move the vector it owns, so pattern->bits, taken just
        // before, remains valid. The same holds for the returned pattern when patterns_ grows, as
        // nothing is taken out of either list during the session.
        pattern_bits_.push_back(std::move(bits));
        patterns_.push_back(std::move(pattern));
        return patterns_.back().get();
    }

    void material() {
        Rendition_Color_State& c = qk::color_state(rendition_);
        // One pick in four leaves no material, one gives a basic material, and two give a textured
        // one.
        switch (in_.below(4)) {
        case 0: c.material.release(); break;
        case 1: {
            QK_Basic_Material m;
            if (!m) throw std::bad_alloc();  // as a host out of memory would
            for (float& v : m->values) v = fuzz::float_near(in_, 0, 2);
            c.material.assign(m.get());
            break;
        }
        default: {
            QK_Shared_Image texels;
            // One time in eight texels stays empty and the material is made from an empty image
            // handle.
            if (in_.below(8) != 0) {
                // A third of the sides are anything from 1 to 33; the others are powers of two
                // from 1 to 32. Width and height are picked apart from each other, so one may be a
                // power of two and the other not.
                const int32_t w = in_.below(3) == 0 ? in_.between(1, 33) : 1 << in_.below(6);
                const int32_t h = in_.below(3) == 0 ? in_.between(1, 33) : 1 << in_.below(6);
                std::vector<QK_RGB32> pixels(std::size_t(w) * std::size_t(h));
                const QK_RGB32 a = fuzz::color(in_), b = fuzz::color(in_);
                // The low bit of one input byte per texel chooses between two colors, so a texture
                // costs the input one byte a texel instead of a whole color.
                for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = (in_.u8() & 1) ? a : b;
                texels = qk_make_texel_image(w, h, pixels.data());
            }
            static const int32_t modes[] = {2, 0, 2, 0, 1, 3, -1};
            const int32_t u = in_.below(6) == 0 ? in_.i32() : modes[in_.below(7)];
            const int32_t v = in_.below(6) == 0 ? in_.i32() : modes[in_.below(7)];
            Counted_Handle<Material_Record> m = qk_make_textured_material(texels, u, v, in_.flag());
            // The handle and its texture are both tested first, since the material may not have
            // been made and the texels may have been empty.
            if (m && m->texture && in_.below(6) == 0) m->texture->host_only = in_.u8();
            c.material.assign(m.get());
            break;
        }
        }
    }

    // Half of the time lighting is taken away. Otherwise the factors are asked for around 0 to 1,
    // the direction around -1 to 1 and the shininess around 0 to 64; the direction is not
    // normalized.
    void lighting() {
        Rendition_Color_State& c = qk::color_state(rendition_);
        if (in_.flag()) {
            c.lighting = nullptr;
            return;
        }
        auto l = std::make_unique<QK_Lighting>();
        for (int i = 0; i < 3; ++i) {
            l->ambient[i] = fuzz::float_near(in_, 0, 1);
            l->diffuse[i] = fuzz::float_near(in_, 0, 1);
            l->highlight[i] = fuzz::float_near(in_, 0, 1);
        }
        l->direction = {fuzz::float_near(in_, -1, 1), fuzz::float_near(in_, -1, 1), fuzz::float_near(in_, -1, 1)};
        l->shininess = fuzz::float_near(in_, 0, 64);
        c.lighting = l.get();
        lightings_.push_back(std::move(l));
    }

    // --- calls -------------------------------------------------------------------------
    int32_t pick_count() {
        // Three picks in ten are exactly one triangle's worth, 3. One in ten is negative and one
        // is 0 to 2, too few for a triangle; the record receives such counts unchanged while the
        // arrays are sized for max(count, 0).
        switch (in_.below(10)) {
        case 0: {
            static const int32_t negative[] = {-1, -2, -3, -1000, INT32_MIN};
            return negative[in_.below(5)];
        }
        case 1: return in_.between(0, 2);
        case 2:
        case 3:
        case 4: return 3;
        case 5: return 4;
        case 6: return in_.between(5, 12);
        case 7: return in_.between(3, kMaxPoints);
        default: return in_.between(3, 8);
        }
    }

    // Exactly n elements, or no block at all for none.
    template <class T>
    static std::unique_ptr<T[]> block(int64_t n) {
        // new T[n] rather than a vector, whose capacity may exceed its size: the first element
        // past the end is then already outside the block. Elements of plain types start without a
        // value, so callers must fill them before the call.
        return n > 0 ? std::unique_ptr<T[]>(new T[std::size_t(n)]) : nullptr;
    }

    QK_Point float_point() { return {float_x(), float_y(), fuzz::float_near(in_, -64, 65535 + 64)}; }
    float float_x() {
        const QK_Int_Point o = device_origin();
        return fuzz::float_near(in_, int32_t(std::max<int64_t>(INT32_MIN, int64_t(o.x) - 24)),
                                int32_t(std::min<int64_t>(INT32_MAX, int64_t(o.x) + config().width + 24)));
    }
    float float_y() {
        const QK_Int_Point o = device_origin();
        return fuzz::float_near(in_, int32_t(std::max<int64_t>(INT32_MIN, int64_t(o.y) - 24)),
                                int32_t(std::min<int64_t>(INT32_MAX, int64_t(o.y) + config().height + 24)));
    }
    QK_DCI_Point dci_point() { return {x_near(), y_near(), z_near()}; }
    QK_Point_D double_point() {
        const QK_Int_Point o = device_origin();
        return {fuzz::double_near(in_, o.x - 24, int32_t(o.x + config().width + 24)),
                fuzz::double_near(in_, o.y - 24, int32_t(o.y + config().height + 24)),
                fuzz::double_near(in_, -64, 65535 + 64)};
    }

    // Colors: all one, or each its own.
    std::unique_ptr<QK_RGB32[]> colors(int64_t n) {
        // With n at 0 the result is null and the loop does not run, yet the flag and one color are
        // still read from the input.
        auto c = block<QK_RGB32>(n);
        const bool each = in_.flag();
        QK_RGB32 one = fuzz::color(in_);
        for (int64_t i = 0; i < n; ++i) {
            if (each) one = fuzz::color(in_);
            c[i] = one;
        }
        return c;
    }

    // Works in two stages. Forms without a point array are sent off in the first switch; the rest
    // get a count and one of three point arrays, and the second switch adds their colors or
    // parameters and makes the call. The table's pairing of form and points is what makes the
    // casts to an action type match the record.
    void call_record(const Record_Kind& kind) {
        const QK_Renderer_Data* owner = window().renderer();
        const QK_Rendition* r = &rendition_;
        const int record = kind.record;
        switch (kind.form) {
        case Form::Dot: {
            const QK_DCI_Point p = dci_point();
            std::unique_ptr<QK_RGB32> c;
            // Half of the calls pass no color, and c.get() is then null.
            if (in_.flag()) c.reset(new QK_RGB32(fuzz::color(in_)));
            qk_call_action<Dot_Action>(owner, record, r, p, c.get());
            return;
        }
        // The byte size of a pixel also tells rows_call which action type to use: 4 for RGB32, 1
        // for an index, 2 for depth.
        case Form::Rgb32_Image: rows_call(record, 4); return;
        case Form::Index8_Image: rows_call(record, 1); return;
        case Form::Depth_Rows: rows_call(record, 2); return;
        case Form::Read_Back: read_back(record); return;
        case Form::Plain: qk_call_action<Rendition_Only_Action>(owner, record, r); return;
        default: break;
        }

        // The record is told count, which may be negative; the arrays are sized by n, which is
        // not. For count -3 the record gets -3 and a null array.
        const int32_t count = pick_count();
        const int64_t n = std::max(count, 0);
        std::unique_ptr<QK_Point[]> fp;
        std::unique_ptr<QK_DCI_Point[]> ip;
        std::unique_ptr<QK_Point_D[]> dp;
        // The same few vertices again and again make the degenerate strips.
        const int32_t distinct = in_.below(4) == 0 ? in_.between(1, 3) : kMaxPoints;
        switch (kind.points) {
        case Points::Float:
            fp = block<QK_Point>(n);
            // Points from distinct on repeat the first ones: with distinct 2 and five points the
            // order is 0, 1, 0, 1, 0. When distinct is kMaxPoints no index reaches it, because a
            // count is at most 160, and each point is read from the input. Integer and double
            // points follow the same scheme.
            for (int64_t i = 0; i < n; ++i) fp[i] = i < distinct ? float_point() : fp[i % distinct];
            break;
        case Points::Integer:
            ip = block<QK_DCI_Point>(n);
            for (int64_t i = 0; i < n; ++i) ip[i] = i < distinct ? dci_point() : ip[i % distinct];
            break;
        case Points::Double:
            dp = block<QK_Point_D>(n);
            for (int64_t i = 0; i < n; ++i) dp[i] = i < distinct ? double_point() : dp[i % distinct];
            break;
        case Points::None: break;
        }

        switch (kind.form) {
        case Form::Flat:
        case Form::Line:
        case Form::Marker:
            // Lines and markers share the triangle strip's argument list: a count and a point
            // array. The last branch stands for integer points, as the table has no row of these
            // forms with Points::None.
            if (kind.points == Points::Float) qk_call_action<Polytriangle_2D_Action>(owner, record, r, count, fp.get());
            else if (kind.points == Points::Double) qk_call_action<Polytriangle_3D_Action>(owner, record, r, count, dp.get());
            else qk_call_action<Polytriangle_2DI_Action>(owner, record, r, count, ip.get());
            return;
        case Form::Colorized:
        case Form::Colorized_Line: {
            const bool single = in_.flag();
            // One color per triangle of a strip, or per segment of a line: five points take 3 or 4
            // colors. With fewer points than a primitive needs the number drops to 0 or below and
            // is raised to 0, which gives a null array. A single color is allocated whatever the
            // count.
            const int64_t per = kind.form == Form::Colorized ? n - 2 : n - 1;
            auto c = colors(single ? 1 : std::max<int64_t>(per, 0));
            if (kind.points == Points::Float) qk_call_action<Colorized_2D_Action>(owner, record, r, count, fp.get(), c.get(), single);
            else if (kind.points == Points::Double) qk_call_action<Colorized_3D_Action>(owner, record, r, count, dp.get(), c.get(), single);
            else qk_call_action<Colorized_2DI_Action>(owner, record, r, count, ip.get(), c.get(), single);
            return;
        }
        case Form::Gouraud:
        case Form::Gouraud_Line: {
            // One color per vertex, so exactly n, and none for a count of 0 or less.
            auto c = colors(n);
            if (kind.points == Points::Float) qk_call_action<Gouraud_2D_Action>(owner, record, r, count, fp.get(), c.get());
            else if (kind.points == Points::Double) qk_call_action<Gouraud_3D_Action>(owner, record, r, count, dp.get(), c.get());
            else qk_call_action<Gouraud_2DI_Action>(owner, record, r, count, ip.get(), c.get());
            return;
        }
        case Form::Polygon: {
            // The optional color is one for the whole polygon; without it the record gets null.
            std::unique_ptr<QK_RGB32[]> c;
            if (in_.flag()) c = colors(1);
            if (kind.points == Points::Float) qk_call_action<Polygon_2D_Action>(owner, record, r, count, fp.get(), c.get());
            else qk_call_action<Polygon_2DI_Action>(owner, record, r, count, ip.get(), c.get());
            return;
        }
        case Form::Textured: textured(record, kind.points, count, fp.get(), ip.get(), dp.get()); return;
        default: return;
        }
    }

    // Parameters laid out as the width says: each point has |width| entries
    // (one, shared, for 0), point k's first at parameters + k x width, a
    // negative width walking back from the last point's.
    void textured(int record, Points points, int32_t count, const QK_Point* fp, const QK_DCI_Point* ip, const QK_Point_D* dp) {
        const int64_t n = std::max(count, 0);
        std::unique_ptr<QK_RGB32[]> c;
        if (in_.below(4) != 0) c = colors(n);
        int32_t width = in_.below(4) == 0 ? in_.between(-3, 0) : in_.between(1, 4);
        // One time in sixteen the width may be an extreme value. With points to lay out it usually
        // fails the size test below, but with none there is nothing to allocate and the record
        // sees the width as it is.
        if (in_.below(16) == 0) width = fuzz::special_int(in_.u8());
        // Widened before abs, because the magnitude of INT32_MIN does not fit in 32 bits.
        const int64_t span = std::abs(int64_t(width));
        const int64_t entries = n == 0 ? 0 : width == 0 ? 1 : n * span;
        if (entries > int64_t(kMaxPoints) * 4) return;  // no caller could hand these over
        auto parameters = block<QK_Parameter>(entries);
        const bool near_unit = in_.flag();
        for (int64_t i = 0; i < entries; ++i)
            for (float& p : parameters[i].p)
                p = near_unit ? float(in_.u8()) / 128.0f - 0.5f : fuzz::float_near(in_, -2, 2);
        const QK_Parameter* first = parameters.get();
        // Moves to the last point's group, of which point 0 is then the first user: four points at
        // width -2 have 8 entries, first is entry 6, and points 0 to 3 start at 6, 4, 2 and 0.
        if (width < 0 && entries > 0) first += entries - span;
        auto floats = block<float>(n);
        // Three in four are exactly 0; the array is always passed, unlike the colors and normals,
        // which may be null.
        for (int64_t i = 0; i < n; ++i) floats[i] = in_.below(4) == 0 ? fuzz::float_near(in_, -2, 2) : 0.0f;
        std::unique_ptr<QK_Vector[]> normals;
        if (in_.flag()) {
            normals = block<QK_Vector>(n);
            for (int64_t i = 0; i < n; ++i)
                normals[i] = {fuzz::float_near(in_, -1, 1), fuzz::float_near(in_, -1, 1), fuzz::float_near(in_, -1, 1)};
        }
        const QK_Renderer_Data* owner = window().renderer();
        if (points == Points::Float)
            qk_call_action<Textured_2D_Action>(owner, record, &rendition_, count, fp, c.get(), first, width,
                                               floats.get(), normals.get());
        else if (points == Points::Double)
            qk_call_action<Textured_3D_Action>(owner, record, &rendition_, count, dp, c.get(), first, width,
                                               floats.get(), normals.get());
        else
            qk_call_action<Textured_2DI_Action>(owner, record, &rendition_, count, ip, c.get(), first, width,
                                                floats.get(), normals.get());
    }

    // An image or depth-row write. The rectangle lies anywhere; its source
    // holds every byte the rectangle and the row stride reach, rows going
    // backwards for a negative stride.
    void rows_call(int record, int32_t pixel_bytes) {
        // start is the top left corner and end the bottom right, with y growing upward, so the
        // height is start.y - end.y + 1: rows 10 down to 7 are four.
        QK_DCI_Point start = dci_point();
        QK_DCI_Point end = {0, 0, z_near()};
        int64_t w = 0, h = 0;
        // One time in six both corners are free, and the rectangle may be empty or reversed. An
        // empty one is still passed on, with a source of at least one pixel.
        if (in_.below(6) == 0) {
            end.x = x_near();
            end.y = y_near();
            w = int64_t(end.x) - start.x + 1;
            h = int64_t(start.y) - end.y + 1;
        } else {
            w = in_.between(1, kMaxImageSide);
            h = in_.between(1, kMaxImageSide);
            // Checked in 64 bits before the casts. A rectangle whose far corner would not fit in
            // 32 bits is dropped instead of being wrapped to another place.
            if (int64_t(start.x) + w - 1 > INT32_MAX || int64_t(start.y) - (h - 1) < INT32_MIN) return;
            end.x = int32_t(int64_t(start.x) + w - 1);
            end.y = int32_t(int64_t(start.y) - (h - 1));
        }
        const bool empty = w < 1 || h < 1;
        if (!empty && (w > kMaxImageSide * 4 || h > kMaxImageSide * 4)) return;
        const int64_t row = empty ? 0 : w * pixel_bytes;
        int64_t stride = row;
        // Two of the six picks keep tightly packed rows. The others add padding, go backwards, go
        // backwards with padding, or take a stride from 0 up to one row, where rows overlap or are
        // all the same. Each stride is a multiple of pixel_bytes, so depth rows remain aligned to
        // 16 bits.
        switch (in_.below(6)) {
        case 0: stride = row + pixel_bytes * in_.between(1, 16); break;
        case 1: stride = -row; break;
        case 2: stride = -(row + pixel_bytes * in_.between(0, 4)); break;
        case 3: stride = pixel_bytes * in_.between(0, int32_t(std::max<int64_t>(w, 1))); break;
        default: break;
        }
        // Byte offset of the last row from the first. Three RGB32 pixels in four rows at stride
        // -16 have rows of 12 bytes and last at -48; lowest is then -48, highest 12, and the
        // source takes 60 bytes.
        const int64_t last = empty ? 0 : (h - 1) * stride;
        const int64_t lowest = std::min<int64_t>(0, last);
        const int64_t highest = std::max<int64_t>(row, last + row);
        const int64_t bytes = std::max<int64_t>(highest - lowest, pixel_bytes);
        if (bytes > int64_t(kMaxSourceBytes)) return;
        auto source = block<uint8_t>(bytes);
        // Depth rows are 16-bit: keep them aligned as a caller's would be.
        if (in_.flag()) {
            const uint8_t v = in_.u8();
            std::memset(source.get(), v, std::size_t(bytes));
        } else {
            std::size_t got = 0;
            // The input may hold fewer bytes than asked for; got says how many there were, and the
            // rest is filled with a constant so that no uninitialized byte is handed over.
            const uint8_t* d = in_.take(std::size_t(bytes), &got);
            std::memcpy(source.get(), d, got);
            std::memset(source.get() + got, 0x5A, std::size_t(bytes) - got);
        }
        // Row 0 lies -lowest bytes into the block: 48 in for a lowest of -48, leaving room for the
        // rows before it, and at the very start for a stride of 0 or more. One call in sixteen
        // passes null.
        const uint8_t* first = in_.below(16) == 0 ? nullptr : source.get() - lowest;
        const QK_Renderer_Data* owner = window().renderer();
        const int row_bytes = int(stride);
        if (pixel_bytes == 4) {
            // Read in its own statement, ahead of the i32 in the call's arguments, so the order in
            // which the two values leave the input is fixed.
            const QK_Packing packing = {in_.i32()};
            qk_call_action<RGB32_Image_Action>(owner, record, &rendition_, start, end, row_bytes,
                                               reinterpret_cast<const QK_RGB32*>(first), in_.i32(), &packing);
        } else if (pixel_bytes == 1) {
            qk_call_action<Index8_Image_Action>(owner, record, &rendition_, start, end, row_bytes, first);
        } else {
            qk_call_action<Depth_Rows_Action>(owner, record, &rendition_, start, end, row_bytes,
                                              reinterpret_cast<const uint16_t*>(first));
        }
    }

    // A read-back into a fresh handle, a handle holding an image of any size
    // and format, or a handle on the renderer's own color buffer.
    void read_back(int record) {
        // As in rows_call, first is the top left corner. Three times in four second follows from a
        // size of 0 to 48 a side; a width of 0 puts it one column left of first, which makes the
        // rectangle empty.
        QK_DCI_Point first = dci_point(), second = {0, 0, 0};
        if (in_.below(4) == 0) {
            second = dci_point();
        } else {
            const int32_t w = in_.between(0, kMaxImageSide), h = in_.between(0, kMaxImageSide);
            second.x = int32_t(std::min<int64_t>(INT32_MAX, int64_t(first.x) + w - 1));
            second.y = int32_t(std::max<int64_t>(INT32_MIN, int64_t(first.y) - (h - 1)));
        }
        // Worked out again from the corners, since clamping may have shortened the rectangle and
        // the free corners give no size. Empty rectangles go on to the record; only those with too
        // many pixels are dropped.
        const int64_t w = int64_t(second.x) - first.x + 1, h = int64_t(first.y) - second.y + 1;
        if (w > 0 && h > 0 && w * h > kMaxReadBackPixels) return;  // no caller holds such an image
        static const int32_t formats[] = {QK_IMAGE_BUFFER_FORMAT, QK_IMAGE_RGB32, QK_IMAGE_MAPPED8, QK_IMAGE_DEPTH16,
                                          QK_IMAGE_MASK1, 4, -1};
        const QK_Image_Format format = QK_Image_Format(in_.below(8) == 0 ? in_.i32() : formats[in_.below(7)]);
        QK_Shared_Image output;
        switch (in_.below(4)) {
        case 0: break;
        case 1: {
            const int32_t f = in_.below(4);
            // Half of the time the rectangle's own width is used if it is from 1 to 48, so that
            // images that fit exactly are common. For any other width the flag is not read. The
            // height is decided the same way, on its own.
            const int32_t ow = w > 0 && w <= kMaxImageSide && in_.flag() ? int32_t(w) : in_.between(1, 16);
            const int32_t oh = h > 0 && h <= kMaxImageSide && in_.flag() ? int32_t(h) : in_.between(1, 16);
            output.assign(Shared_Image_Record::create(ow, oh, f));
            break;
        }
        // The handle shares the renderer's buffer, so source and destination of the read can be
        // one image. The depth buffer below is passed in the same way.
        case 2: output = renderer().Color_Buffer; break;
        default: output = renderer().Depth_Buffer; break;
        }
        qk_call_action<Read_Image_Action>(window().renderer(), record, &rendition_, first, second, format, output);
    }

    // The guard bands are examined before anything is released. The rendition goes next, while the
    // patterns it points at are still held by the lists below, then the second window and last the
    // first. Resetting a second window that was never made does nothing.
    void finish() {
        // While the renderer still holds its buffers: they are the largest
        // images and the likeliest to be written outside.
        if (!qk::image_guards_intact()) fuzz::fail("a write outside an image changed its guard band");
        rendition_.release();
        windows_[1].window.reset();
        windows_[0].window.reset();
    }

    // A reference: the Input has to outlive the session, which the entry point ensures by
    // declaring it first.
    Input& in_;
    // Index 0 is made at the start and exists throughout the steps; index 1 stays null until
    // switch_window succeeds in making it.
    Window_State windows_[2];
    int active_ = 0;
    QK_Rendition rendition_;
    // What the rendition points at without owning it.
    std::vector<std::unique_ptr<std::vector<uint8_t>>> pattern_bits_;
    // Each pattern's bits pointer leads into a vector held by pattern_bits_, so the two lists must
    // live equally long.
    std::vector<std::unique_ptr<User_Pattern>> patterns_;
    std::vector<std::unique_ptr<QK_Lighting>> lightings_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Runs before any Input is built, so that the marker is dealt with ahead of the session's own
    // decoding.
    const int64_t fail_from = fuzz::take_failing_allocation(data, size);
    fuzz::run_failing_allocations(fail_from, [&](fuzz::Out_Of_Memory& memory) {
        // Counted ahead of the session. The inner block destroys the session and the objects it
        // holds before check_after_input gets this number, so an object the session still held
        // cannot be mistaken for one left behind.
        const int64_t live_before = qk::live_counted_objects();
        {
            Input in(data, size);
            Session session(in);
            session.run(memory);
        }
        fuzz::check_after_input(live_before);
    });
    // libFuzzer expects 0 from a normal run; failures are reported through fuzz::fail or a
    // sanitizer instead.
    return 0;
}
