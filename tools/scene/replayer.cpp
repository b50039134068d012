/*
 * Plays a scene's commands against a driver loaded into a Host_Window. run visits each command:
 * some change window options, others the rendition's state, and the action commands call functions
 * through the driver's action table. The first update or action establishes the window if no
 * command has, and actions first bring the clip in line with the window. Options and rendition are
 * shared state, so a command's effect depends on those before it. displayed_image and depth_image
 * give the results, check tries options and PNG files without calling actions, and describe_call
 * words entries of the host's call log.
 */
#include "replayer.h"

#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "material.h"
#include "parser.h"

namespace scene {

namespace {

// Joins lambdas into one visitor for std::visit. A command type that no lambda accepts fails to
// compile, so a new command needs its branch in run.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The host calls function(owner, rendition, ...) from the record; arguments
// are passed through as they are, so that an output handle is the caller's.
template <class Fn, class... Args>
void call_record(const QK_Renderer_Data* renderer, int record, Args&&... args) {
    // The table holds untyped function pointers, so Fn must match the signature of the record's
    // function exactly; the cast checks nothing. Neither is record checked against the table's
    // size.
    const Action_Record& r = renderer->action_table[record];
    reinterpret_cast<Fn>(r.function)(r.owner, std::forward<Args>(args)...);
}

Location column_of(const Command& c, int column) { return {c.where.file, c.where.line, column}; }

// A PNG's pixels, top row first, as the host's texels.
std::vector<QK_RGB32> texels_of(const Rgba_Image& png) {
    // The braces below fill a texel in the order blue, green, red, alpha, which is why bytes 2, 1,
    // 0 and 3 of each PNG pixel are taken.
    std::vector<QK_RGB32> texels(std::size_t(png.width) * std::size_t(png.height));
    for (std::size_t i = 0; i < texels.size(); ++i)
        texels[i] = {png.rgba[4 * i + 2], png.rgba[4 * i + 1], png.rgba[4 * i], png.rgba[4 * i + 3]};
    return texels;
}

// The log also holds the host's helpers the driver calls on its way (the
// pre-clip functions), which draw nothing by design; the fill's standard
// content ends in QN_Span_DC_Rectangle, logged as a plain host call.
bool reaches_standard_action(const qk::Logged_Call& call) {
    return call.record >= 0 || call.function == "QN_Span_DC_Rectangle";
}

}  // namespace

// Throws if the driver or the host gives nothing, so later code uses renderer() and rendition_
// without checks. The rectangle is inclusive and ordered xmin, xmax, ymin, ymax: 640 x 480 gives
// 0, 639, 0, 479.
Replayer::Replayer(qk::QN_Renderer_Function entry, int32_t width, int32_t height)
    : window_(std::make_unique<qk::Host_Window>(entry, width, height)) {
    if (!window_->renderer()) throw std::runtime_error("the driver's QN_Renderer made no renderer");
    rendition_ = qk::make_rendition({0, width - 1, 0, height - 1});
    if (!rendition_) throw std::runtime_error("the host could not make a rendition");
}

Replayer::~Replayer() = default;

void Replayer::run(const Scene& scene) {
    for (const Command& c : scene.commands) run(c);
}

// Records the size, origin and depth-buffer state the window was established with, since later
// commands may change the options before the next establish. depth_image relies on these copies.
// With local coordinates the origin is 0, 0.
void Replayer::establish() {
    window_->establish();
    ++establish_count_;
    const QK_Renderer_Options& o = window_->options();
    established_size_ = o.window_size();
    established_origin_ = o.local_coordinates() ? QK_Int_Point{0, 0} : o.window_origin();
    established_depth_ = o.buffer_depth() >= 1;
}

// Gives a scene without an establish command one at its first update or action; later option
// changes do not cause another.
void Replayer::ensure_established() {
    if (establish_count_ == 0) establish();
}

// Unless the scene set a clip rectangle, the clip is the whole window in
// device coordinates, following later window and origin changes.
void Replayer::follow_window_clip() {
    if (!clip_follows_window_) return;
    const QK_Renderer_Options& o = window_->options();
    const QK_Int_Point origin = o.local_coordinates() ? QK_Int_Point{0, 0} : o.window_origin();
    const QK_Int_Point size = o.window_size();
    // Both ends are inclusive: origin 10, 20 and size 100 x 50 give x from 10 to 109 and y from 20
    // to 69.
    const QK_Int_Rectangle window = {origin.x, origin.x + size.x - 1, origin.y, origin.y + size.y - 1};
    const QK_Int_Rectangle& now = rendition_->clip->clip_rectangle;
    // Left alone when unchanged, so that the clip state keeps its change id.
    if (now.xmin != window.xmin || now.xmax != window.xmax || now.ymin != window.ymin || now.ymax != window.ymax)
        qk::clip_state(rendition_).clip_rectangle = window;
}

// cube may point into the palette now in force, so the new palette is built before set_palette
// replaces the old one. A null cube gives a palette without one.
void Replayer::apply_palette(const std::vector<QK_RGB32>& entries, const QK_Color_Cube* cube) {
    QK_Palette palette = qk::make_palette(entries, cube);
    if (!palette) throw std::bad_alloc();
    window_->options().set_palette(palette);
}

// Without a palette there is nothing to match, and the index is 0.
uint8_t Replayer::closest_index(QK_RGB32 color) {
    const QK_Palette& palette = window_->options().palette();
    return palette ? uint8_t(palette.closest_match(color, false)) : 0;
}

void Replayer::run(const Command& command) {
    qk::Host_Window& w = *window_;
    QK_Renderer_Options& o = w.options();
    // Wraps an action and uses the log's length before it to tell the entries it adds from earlier
    // ones. However many standard actions one command reaches, standard_calls_ grows by one at
    // most; an action that throws is not counted at all.
    auto counted = [&](auto&& action) {
        const std::size_t logged = qk::call_log().size();
        action();
        ++action_calls_;
        const std::vector<qk::Logged_Call>& log = qk::call_log();
        for (std::size_t i = logged; i < log.size(); ++i)
            if (reaches_standard_action(log[i])) {
                ++standard_calls_;
                break;
            }
    };
    std::visit(
        Overloaded{
            [&](const Set_Window_Size& c) {
                w.set_window_size(c.width, c.height);
                if (!w.window_image())
                    throw Scene_Error(command.where, "window: the host could not allocate a window of " +
                                                         std::to_string(c.width) + " x " + std::to_string(c.height));
            },
            [&](const Set_Window_Origin& c) { o.set_window_origin({c.x, c.y}); },
            [&](const Set_Color_System& c) { o.set_color_system(c.value); },
            [&](const Set_Buffer_Depth& c) { o.set_buffer_depth(c.value); },
            [&](const Set_Alpha_Blending& c) { o.set_alpha_blending(c.value); },
            [&](const Set_Local_Coordinates& c) { o.set_local_coordinates(c.value); },
            [&](const Palette_Cube& c) {
                QK_Palette palette = qk::make_cube_palette(c.levels, c.base);
                if (!palette) throw std::bad_alloc();
                o.set_palette(palette);
            },
            [&](const Palette_Entries& c) {
                // Starts from opaque black, lays the current palette over it and then the scene's
                // colors from c.first on, so entries the command does not name keep their color.
                // c.first plus the number of colors must not exceed 256.
                std::vector<QK_RGB32> entries(256, QK_RGB32{0, 0, 0, 255});
                const Palette_Record* now = o.palette().get();
                if (now)
                    for (int i = 0; i < 256; ++i) entries[std::size_t(i)] = now->entries[i].color;
                for (std::size_t i = 0; i < c.colors.size(); ++i) entries[std::size_t(c.first) + i] = c.colors[i];
                apply_palette(entries, now ? now->cube : nullptr);
            },
            [&](const Palette_Drop_Cube&) {
                // The colors stay; the cube alone is dropped, by passing null.
                std::vector<QK_RGB32> entries(256, QK_RGB32{0, 0, 0, 255});
                if (const Palette_Record* now = o.palette().get())
                    for (int i = 0; i < 256; ++i) entries[std::size_t(i)] = now->entries[i].color;
                apply_palette(entries, nullptr);
            },
            [&](const Set_Option& c) { set_option(command, c); },
            [&](const Set_ZBuffer_Write& c) {
                if (!w.call_zbuffer_write(c.value))
                    throw Scene_Error(command.where, "zbuffer-write: the driver's \"ZBuffer Write\" holds no setter");
            },
            [&](const Set_ZBuffer_Test& c) {
                if (!w.call_zbuffer_test(c.mode))
                    throw Scene_Error(command.where, "zbuffer-test: the driver's \"ZBuffer Test\" holds no setter");
            },
            [&](const Establish&) { establish(); },
            [&](const Update& c) {
                ensure_established();
                if (c.whole_window) w.update_whole_window();
                else w.update(c.rectangle);
            },
            [&](const Set_Color& c) { set_color(c); },
            [&](const Set_Clip& c) {
                // When following, the rectangle is not set here but by follow_window_clip at the
                // next action, from the options in force then.
                clip_follows_window_ = c.follow_window;
                if (!c.follow_window) qk::clip_state(rendition_).clip_rectangle = c.rectangle;
            },
            [&](const Set_Clip_Shift& c) {
                Rendition_Clip_State& s = qk::clip_state(rendition_);
                s.clip_shift_x = c.x;
                s.clip_shift_y = c.y;
            },
            [&](const Set_Complex_Clip& c) {
                // An empty contour list leaves set null, which removes the complex clip.
                QK_Contour_Set set;
                if (!c.contours.empty()) {
                    set = qk::make_contour_set(c.contours);
                    if (!set) throw std::bad_alloc();
                }
                qk::clip_state(rendition_).complex_clip = set;
            },
            [&](const Set_State& c) { set_state(c); },
            [&](const Set_Pattern_Origin& c) {
                Rendition_Mode_State& s = qk::mode_state(rendition_);
                s.pattern_origin_x = c.x;
                s.pattern_origin_y = c.y;
            },
            [&](const Set_User_Pattern& c) { set_user_pattern(c); },
            [&](const Set_Lighting& c) { set_lighting(c); },
            [&](const Set_Material& c) { set_material(command, c); },
            [&](const Primitive& c) { counted([&] { call(command, c); }); },
            [&](const Dot& c) { counted([&] { call(c); }); },
            [&](const Image_Write& c) { counted([&] { call(command, c); }); },
            [&](const Read_Back& c) { counted([&] { call(c); }); },
            [&](const Rendition_Only& c) { counted([&] { call(c); }); },
        },
        command.body);
}

// Establishes even a scene that drew nothing, so that the last update has an established window to
// work on.
void Replayer::finish() {
    ensure_established();
    window_->update_whole_window();
}

// --- driver options -------------------------------------------------------------------------

void Replayer::set_option(const Command& c, const Set_Option& o) {
    // The driver's own option decides how the scene's words are read: the kind of its current
    // value selects the parser and the number of words. o.values must hold at least one word,
    // since count takes the error column from the first.
    QK_Option* option = window_->option(o.name);
    if (!option || !option->value) {
        std::string known;
        if (const QK_Option_Table* table = window_->renderer()->option_table_in_force())
            for (int32_t i = 0; i < table->size(); ++i)
                if (const QK_Option* each = table->at(i))
                    known += std::string(known.empty() ? "" : ", ") + "\"" + each->name.c_str() + "\"";
        throw Scene_Error(c.where, "option: the driver has no option \"" + o.name + "\" (it has " + known + ")");
    }
    // Parses to 64 bits before the range check, so 2147483648 is refused and not wrapped to a
    // negative number.
    auto integer = [&](const Option_Word& word) {
        const std::optional<int64_t> v = parse_integer_word(word.text);
        if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
            throw Scene_Error(column_of(c, word.column),
                              "option: \"" + o.name + "\" takes a 32-bit integer, got '" + word.text + "'");
        return int32_t(*v);
    };
    auto count = [&](std::size_t n, const char* what) {
        if (o.values.size() != n)
            throw Scene_Error(column_of(c, o.values[0].column), "option: \"" + o.name + "\" takes " + what);
    };
    bool ok = false;
    switch (option->value->kind) {
    case QK_Option_Kind::Bool: {
        count(1, "one switch (on or off)");
        const std::optional<bool> v = parse_switch_word(o.values[0].text);
        if (!v)
            throw Scene_Error(column_of(c, o.values[0].column),
                              "option: \"" + o.name + "\" takes on or off, got '" + o.values[0].text + "'");
        ok = window_->set_option(o.name, *v);
        break;
    }
    case QK_Option_Kind::Int:
        count(1, "one integer");
        ok = window_->set_option(o.name, integer(o.values[0]));
        break;
    case QK_Option_Kind::Int3:
        count(3, "three integers");
        ok = window_->set_option(o.name, QK_Int_RGB{integer(o.values[0]), integer(o.values[1]), integer(o.values[2])});
        break;
    case QK_Option_Kind::Pointer:
        throw Scene_Error(c.where, "option: \"" + o.name + "\" holds a pointer, which a scene cannot set");
    }
    if (!ok) throw Scene_Error(c.where, "option: the host could not set \"" + o.name + "\"");
}

// --- rendition state ---------------------------------------------------------------------------

void Replayer::set_color(const Set_Color& c) {
    // Unless the scene gave an index, it is matched now against the palette in force; a later
    // palette change does not update it.
    const uint8_t index = c.index ? *c.index : closest_index(c.color);
    Rendition_Color_State& s = qk::color_state(rendition_);
    switch (c.slot) {
    case Color_Slot::Drawing:
        s.color = c.color;
        s.color_index = index;
        break;
    case Color_Slot::Pattern_Background:
        s.pattern_background = c.color;
        s.pattern_background_index = index;
        break;
    case Color_Slot::Window:
        s.window_color = c.color;
        s.window_color_index = index;
        break;
    }
}

void Replayer::set_state(const Set_State& s) {
    // Fields are signed or unsigned, so the value is taken both ways: -1 gives v = -1 and u =
    // 0xFFFFFFFF. Depth_Flag keeps just the low byte of u.
    const int32_t v = int32_t(s.value);
    const uint32_t u = uint32_t(s.value);
    switch (s.field) {
    case State_Field::Depth_Flag: qk::clip_state(rendition_).depth_flag = uint8_t(u); break;
    case State_Field::Line_Pattern: qk::line_state(rendition_).line_pattern = v; break;
    case State_Field::Line_Weight: qk::line_state(rendition_).line_weight = v; break;
    case State_Field::Face_Pattern: qk::face_state(rendition_).face_pattern = v; break;
    case State_Field::Depth_Offset: qk::face_state(rendition_).depth_offset = v; break;
    case State_Field::Drawing_Mode: qk::mode_state(rendition_).drawing_mode = v; break;
    case State_Field::Pattern_Flags: qk::mode_state(rendition_).pattern_flags = u; break;
    case State_Field::Texture_Flags: qk::mode_state(rendition_).texture_flags = u; break;
    case State_Field::Lighting_Mode: qk::mode_state(rendition_).lighting_mode = v; break;
    case State_Field::Advanced_Options: rendition_.set_advanced_options(u); break;
    case State_Field::Marker_Kind: qk::marker_state(rendition_).marker_kind = u; break;
    }
}

void Replayer::set_user_pattern(const Set_User_Pattern& p) {
    if (p.none) {
        qk::face_state(rendition_).user_pattern = nullptr;
        return;
    }
    // The rendition keeps a bare pointer to the pattern, and the pattern one to its bits, so both
    // must outlive this call. Earlier patterns are kept when a new one is set, and patterns_ must
    // not move its elements as it grows.
    Pattern_Storage& stored = patterns_.emplace_back();
    stored.bits = p.bits;
    stored.pattern = User_Pattern{stored.bits.data(), p.width, p.height, p.bytes_per_row};
    qk::face_state(rendition_).user_pattern = &stored.pattern;
}

void Replayer::set_lighting(const Set_Lighting& l) {
    if (l.off) {
        qk::color_state(rendition_).lighting = nullptr;
        return;
    }
    // Kept for the same reason as the patterns: the color state holds the address of the stored
    // copy, so lightings_ must not move its elements either.
    lightings_.push_back(l.lighting);
    qk::color_state(rendition_).lighting = &lightings_.back();
}

// Builds the whole material before the color state gets it, so a bad PNG or a failed allocation
// leaves the previous material in place. Texture_Source::None gives a plain record, a PNG file
// gives its pixels as texels, and otherwise a two-color checkerboard is made.
void Replayer::set_material(const Command& c, const Set_Material& m) {
    if (m.none) {
        qk::color_state(rendition_).material.release();
        return;
    }
    Counted_Handle<Material_Record> material;
    if (m.source == Texture_Source::None) {
        material.assign(new Material_Record());
    } else {
        std::vector<QK_RGB32> texels;
        int32_t width = m.width, height = m.height;
        if (m.source == Texture_Source::Png_File) {
            const Rgba_Image png = texture_png(c, m);
            width = png.width;
            height = png.height;
            texels = texels_of(png);
        } else {
            // The checkerboard changes color every m.cell texels in x and y, so m.cell must not be
            // 0. With a cell of 8, texel (9, 3) gives 1 + 0, which is odd, and takes m.second;
            // texel (9, 12) gives 1 + 1 and takes m.first.
            texels.resize(std::size_t(width) * std::size_t(height));
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    texels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                        ((x / m.cell + y / m.cell) & 1) ? m.second : m.first;
        }
        QK_Shared_Image image = qk_make_texel_image(width, height, texels.data());
        if (!image) throw std::bad_alloc();
        material = qk_make_textured_material(image, m.u_mode, m.v_mode, m.modulate);
        if (!material) throw std::bad_alloc();
        material->texture->host_only = m.host_only ? 1 : 0;
    }
    if (!material) throw std::bad_alloc();
    // Copies as many bytes as the scene's array has, so material->values must be at least that
    // large.
    std::memcpy(material->values, m.values, sizeof m.values);
    qk::color_state(rendition_).material.assign(material.get());
}

// --- files a scene names ----------------------------------------------------------------------

Rgba_Image Replayer::texture_png(const Command& c, const Set_Material& m) {
    Rgba_Image png;
    std::string error;
    if (!read_png_rgba(m.path, &png, &error)) throw Scene_Error(column_of(c, m.path_column), "material: " + error);
    if (png.width > kMaxTextureSide || png.height > kMaxTextureSide)
        throw Scene_Error(column_of(c, m.path_column),
                          "material: a texture may be at most " + std::to_string(kMaxTextureSide) + " a side");
    return png;
}

Rgba_Image Replayer::image_png(const Command& c, const Image_Write& w) {
    // Both corners belong to the rectangle, and start has the larger y: start (0, 49) and end (99,
    // 0) give 100 x 50. Subtracting in 64 bits keeps extreme coordinates from overflowing.
    const int32_t width = int32_t(int64_t(w.end.x) - w.start.x + 1);
    const int32_t height = int32_t(int64_t(w.start.y) - w.end.y + 1);
    Rgba_Image png;
    std::string error;
    if (!read_png_rgba(w.png_path, &png, &error)) throw Scene_Error(column_of(c, w.png_column), c.name + ": " + error);
    if (png.width != width || png.height != height)
        throw Scene_Error(column_of(c, w.png_column),
                          c.name + ": the image is " + std::to_string(png.width) + " x " + std::to_string(png.height) +
                              ", the rectangle " + std::to_string(width) + " x " + std::to_string(height));
    return png;
}

// Finds errors that need the driver or the disk to show, without calling any action: options the
// driver lacks or cannot take, and PNG files that are unreadable or of the wrong size. The options
// are really set in this Replayer's window, not just looked up. The decoded images are dropped,
// and running the command reads the file again.
void Replayer::check(const Scene& scene) {
    for (const Command& c : scene.commands) {
        if (const auto* o = std::get_if<Set_Option>(&c.body)) set_option(c, *o);
        if (const auto* m = std::get_if<Set_Material>(&c.body); m && m->source == Texture_Source::Png_File)
            texture_png(c, *m);
        if (const auto* w = std::get_if<Image_Write>(&c.body); w && !w->png_path.empty()) image_png(c, *w);
    }
}

// --- action records ----------------------------------------------------------------------------

void Replayer::call(const Command& c, const Primitive& p) {
    (void)c;
    // The clip is refreshed right before the call, so that window and origin commands given since
    // the last action count.
    ensure_established();
    follow_window_clip();
    const QK_Renderer_Data* r = window_->renderer();
    const QK_Rendition* rendition = &rendition_;
    const int record = p.record;
    // The driver is given null, not an empty array, when the command has no colors or normals.
    const QK_RGB32* colors = p.has_colors ? p.colors.data() : nullptr;
    const QK_Vector* normals = p.has_normals ? p.normals.data() : nullptr;

    // One call per point type; the shapes share the argument lists of
    // their records.
    auto dispatch = [&](int count, const auto* points) {
        using Point = std::remove_cv_t<std::remove_pointer_t<decltype(points)>>;
        using Flat = void (*)(QK_Owner, QK_Rendition_Arg, int, const Point*);
        using Colorized = void (*)(QK_Owner, QK_Rendition_Arg, int, const Point*, const QK_RGB32*, bool);
        using Gouraud = void (*)(QK_Owner, QK_Rendition_Arg, int, const Point*, const QK_RGB32*);
        using Textured = void (*)(QK_Owner, QK_Rendition_Arg, int, const Point*, const QK_RGB32*, const QK_Parameter*,
                                  int, const float*, const QK_Vector*);
        // Shapes in one case share a signature. A shape put in the wrong case would still compile,
        // but call the driver's function with arguments it does not expect.
        switch (p.shape) {
        case Shape::Flat:
        case Shape::Polyline:
        case Shape::Polymarker: call_record<Flat>(r, record, rendition, count, points); break;
        case Shape::Colorized:
        case Shape::Colorized_Polyline: call_record<Colorized>(r, record, rendition, count, points, colors, p.single); break;
        case Shape::Gouraud:
        case Shape::Gouraud_Polyline:
        case Shape::Polygon: call_record<Gouraud>(r, record, rendition, count, points, colors); break;
        case Shape::Textured:
            call_record<Textured>(r, record, rendition, count, points, colors, p.parameters.data(), p.parameter_width,
                                  p.floats.data(), normals);
            break;
        }
    };
    // p.kind tells which of the three vectors holds the points; it must fit the record, whose
    // function takes that point type.
    switch (p.kind) {
    case Point_Kind::Float: dispatch(int(p.points.size()), p.points.data()); break;
    case Point_Kind::Integer: dispatch(int(p.dci_points.size()), p.dci_points.data()); break;
    case Point_Kind::Double: dispatch(int(p.points_d.size()), p.points_d.data()); break;
    }
}

void Replayer::call(const Dot& d) {
    ensure_established();
    follow_window_clip();
    call_record<Dot_Action>(window_->renderer(), A_DCI_DOT, &rendition_, d.point, d.has_color ? &d.color : nullptr);
}

void Replayer::call(const Command& c, const Image_Write& w) {
    ensure_established();
    follow_window_clip();
    const QK_Renderer_Data* r = window_->renderer();
    // Width in pixels; each case turns it into the bytes of a row: 100 pixels make 400 for Rgb32,
    // 100 for Index8 and 200 for Depth16.
    const int32_t width = int32_t(int64_t(w.end.x) - w.start.x + 1);
    switch (w.kind) {
    case Pixel_Kind::Rgb32: {
        // A PNG is read anew each time the command runs. pixels is local to this case, so its
        // texels are gone soon after the call returns.
        const std::vector<QK_RGB32> pixels = w.png_path.empty() ? w.rgb32 : texels_of(image_png(c, w));
        const QK_Packing packing{0};
        call_record<RGB32_Image_Action>(r, w.record, &rendition_, w.start, w.end, width * 4, pixels.data(), 0, &packing);
        break;
    }
    case Pixel_Kind::Index8:
        call_record<Index8_Image_Action>(r, w.record, &rendition_, w.start, w.end, width, w.index8.data());
        break;
    case Pixel_Kind::Depth16:
        call_record<Depth_Rows_Action>(r, w.record, &rendition_, w.start, w.end, width * 2, w.depth16.data());
        break;
    }
}

void Replayer::call(const Read_Back& b) {
    ensure_established();
    follow_window_clip();
    // The driver hands its image back through this handle; nothing here looks at it, and the
    // handle ends with the function.
    QK_Shared_Image out;
    const QK_Image_Format format = QK_Image_Format(b.format);
    call_record<Read_Image_Action>(window_->renderer(), b.record, &rendition_, b.first, b.second, format, out);
}

void Replayer::call(const Rendition_Only& o) {
    ensure_established();
    follow_window_clip();
    call_record<Rendition_Only_Action>(window_->renderer(), o.record, &rendition_);
}

// --- results ----------------------------------------------------------------------------------------

Rgba_Image Replayer::displayed_image() const {
    Rgba_Image image;
    const Shared_Image_Record* window = window_->window_image();
    if (!window) return image;
    image.width = window->width;
    image.height = window->height;
    image.rgba.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            const QK_RGB32 c = rgb32_from_word(window_->window_pixel(x, y));
            uint8_t* out = &image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
        }
    return image;
}

// Reads the depth buffer through the driver's read-image record. When there is nothing to read, or
// the answer does not fit, it adds a warning and returns an image of all 0xFFFF, so the caller
// gets one of the expected size either way. The call does not pass through counted, so the
// counters stay as they are.
Gray16_Image Replayer::depth_image() {
    Gray16_Image image;
    // The depth buffer has the size of the last establish, which the window options may have left
    // since.
    const QK_Int_Point size = establish_count_ > 0 ? established_size_ : window_->options().window_size();
    image.width = size.x;
    image.height = size.y;
    image.values.assign(std::size_t(size.x) * std::size_t(size.y), 0xFFFF);
    if (establish_count_ == 0 || !established_depth_) {
        warnings_.push_back("the last establish made no depth buffer: the depth image is all 0xFFFF");
        return image;
    }
    const QK_Renderer_Data* r = window_->renderer();
    if (r->action_table[A_READ_DEPTH_IMAGE].function == reinterpret_cast<void*>(&QN_Standard_Read_Depth_Image)) {
        warnings_.push_back("record 103 (read depth image) holds the host's standard action: the depth image is all 0xFFFF");
        return image;
    }
    const QK_Int_Point origin = established_origin_;
    // The corners are inclusive and the first has the larger y: origin 0, 0 and size 100 x 50 give
    // (0, 49) and (99, 0).
    const QK_DCI_Point first = {origin.x, origin.y + size.y - 1, 0};
    const QK_DCI_Point second = {origin.x + size.x - 1, origin.y, 0};
    QK_Shared_Image out;
    const QK_Image_Format format = QK_IMAGE_DEPTH16;
    call_record<Read_Image_Action>(r, A_READ_DEPTH_IMAGE, &rendition_, first, second, format, out);
    const Shared_Image_Record* read = out.get();
    // The copy below depends on these checks: it reads size.x two-byte values from each of size.y
    // rows, which would run past the end of a smaller image.
    if (!read || read->format != QK_IMAGE_DEPTH16 || read->width != size.x || read->height != size.y ||
        !read->rows_in_memory_order) {
        warnings_.push_back("record 103 (read depth image) gave no depth image of the window's size: the depth image is all 0xFFFF");
        return image;
    }
    for (int32_t y = 0; y < size.y; ++y)
        std::memcpy(&image.values[std::size_t(y) * std::size_t(size.x)], read->rows_in_memory_order[y],
                    std::size_t(size.x) * 2);
    return image;
}

// --- the call log -----------------------------------------------------------------------------------

std::string describe_call(const qk::Logged_Call& call) {
    // Builds one line for a call, such as "record 5 F count 1 points (1,2,3) colors 255,0,0,255",
    // leaving out the parts that are empty.
    std::ostringstream s;
    if (call.record >= 0) s << "record " << call.record << ' ';
    else s << "host ";
    s << call.function;
    auto points = [&](const auto& list) {
        for (const auto& p : list) s << " (" << p.x << ',' << p.y << ',' << p.z << ')';
    };
    if (!call.points.empty() || !call.dci_points.empty() || !call.points_d.empty()) {
        s << " count " << call.count << " points";
        points(call.points);
        points(call.dci_points);
        points(call.points_d);
    }
    if (!call.colors.empty()) {
        // The int casts make the channels print as numbers, not as characters.
        s << " colors";
        for (const QK_RGB32& c : call.colors)
            s << ' ' << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ',' << int(c.a);
    } else if (call.function.find("Colorized") != std::string::npos || call.function.find("Gouraud") != std::string::npos ||
               call.function.find("Polygon") != std::string::npos || call.function.find("Dot") != std::string::npos ||
               call.function.find("Textured") != std::string::npos) {
        // Null colors are reported just for functions whose name says they take colors; in other
        // lines the note would mislead.
        if (call.colors_null) s << " colors null";
    }
    if (call.single) s << " single";
    if (!call.integers.empty()) {
        s << " integers";
        for (int64_t v : call.integers) s << ' ' << v;
    }
    return s.str();
}

void print_call_log(std::ostream& out) {
    for (const qk::Logged_Call& call : qk::call_log()) out << describe_call(call) << '\n';
}

}  // namespace scene
