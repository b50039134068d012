// Carries out a scene's commands on a window, as a host application would:
// renderer options, driver options by display name, establish, rendition
// state, action records called through the renderer's action table, update.
#pragma once

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "facade.h"
#include "png_io.h"
#include "scene.h"

namespace scene {

class Replayer {
public:
    // The window starts at 256 x 256 with the facade's default renderer
    // options. Throws std::runtime_error when the driver gives no renderer.
    explicit Replayer(qk::QN_Renderer_Function entry, int32_t width = 256, int32_t height = 256);
    ~Replayer();
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    // Every command in order; a Scene_Error at the first that cannot be
    // carried out. A drawing action or update before any establish
    // establishes first.
    void run(const Scene& scene);
    void run(const Command& command);
    // Establishes when nothing has, then updates the whole window.
    void finish();

    // What the replay of the scene would refuse beyond its text, found
    // without drawing: a driver option it does not have or of another kind,
    // a texture or image file that cannot be read and decoded or has the
    // wrong size. A Scene_Error at the first, as run() would throw it. The
    // options are set on this replayer's renderer on the way.
    void check(const Scene& scene);

    qk::Host_Window& window() { return *window_; }
    QK_Rendition& rendition() { return rendition_; }
    int establish_count() const { return establish_count_; }

    // The displayed window.
    Rgba_Image displayed_image() const;
    // The depth buffer, read back through record 103 for the window of the
    // last establish; all 0xFFFF (with a warning) when that establish made
    // no depth buffer or record 103 still holds the host's standard action.
    Gray16_Image depth_image();

    const std::vector<std::string>& warnings() const { return warnings_; }

    // Action record calls the scene made so far, and how many of them
    // reached a host's standard action (or the fill's QN_Span_DC_Rectangle).
    int action_calls() const { return action_calls_; }
    int calls_reaching_standard_actions() const { return standard_calls_; }

private:
    void establish();
    void ensure_established();
    void follow_window_clip();
    void apply_palette(const std::vector<QK_RGB32>& entries, const QK_Color_Cube* cube);
    uint8_t closest_index(QK_RGB32 color);

    void set_option(const Command& c, const Set_Option& o);
    void set_color(const Set_Color& c);
    void set_state(const Set_State& s);
    void set_user_pattern(const Set_User_Pattern& p);
    void set_lighting(const Set_Lighting& l);
    void set_material(const Command& c, const Set_Material& m);
    static Rgba_Image texture_png(const Command& c, const Set_Material& m);
    static Rgba_Image image_png(const Command& c, const Image_Write& w);
    void call(const Command& c, const Primitive& p);
    void call(const Command& c, const Image_Write& w);
    void call(const Dot& d);
    void call(const Read_Back& r);
    void call(const Rendition_Only& r);

    std::unique_ptr<qk::Host_Window> window_;
    QK_Rendition rendition_;
    bool clip_follows_window_ = true;
    int establish_count_ = 0;
    // The window the buffers were made for at the last establish.
    QK_Int_Point established_size_{0, 0};
    QK_Int_Point established_origin_{0, 0};
    bool established_depth_ = false;

    // What the rendition points at without owning it.
    struct Pattern_Storage {
        std::vector<uint8_t> bits;
        User_Pattern pattern;
    };
    std::deque<Pattern_Storage> patterns_;
    std::deque<QK_Lighting> lightings_;

    std::vector<std::string> warnings_;
    int action_calls_ = 0;
    int standard_calls_ = 0;
};

// One line per call of the host's call log: which standard action, with what.
void print_call_log(std::ostream& out);
std::string describe_call(const qk::Logged_Call& call);

}  // namespace scene
