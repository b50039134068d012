// scene-bytes: replays scenes as qdv-render does and writes every byte the
// driver left behind, losslessly: its color buffer as stored (the alpha byte
// of 32-bit pixels, the indices of an 8-bit buffer), the displayed window and
// the window as shown (the picture qdv-render writes), the depth image, the
// warnings, and the host's call log (qdv-render --log). A PNG of the window
// keeps neither alpha nor indices, so two builds are compared on these files
// instead. One process replays a whole list: a Windows program starts under
// Wine in a good fraction of a second, a scene takes milliseconds.
//
// Usage: scene-bytes DRIVER OUTPUT-DIRECTORY LIST
// LIST names one scene a line (a Windows command line is too short for a
// corpus); "demo" is the built-in demo. For each it writes
// OUTPUT-DIRECTORY/<n>.bytes, n counting the scenes from 0, or, when the
// scene is refused, <n>.refused holding the message. Exit status 0 unless
// the driver cannot be loaded or a file cannot be read or written (2).
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "facade.h"
#include "scene/demo_scene.h"
#include "scene/parser.h"
#include "scene/replayer.h"

namespace {

struct Dump {
    std::string text;

    void line(const std::string& s) { text += s + '\n'; }
    void bytes(const uint8_t* p, std::size_t n) { text.append(reinterpret_cast<const char*>(p), n); }
};

std::size_t pixel_bytes(int32_t format) {
    switch (format) {
    case QK_IMAGE_RGB32: return 4;
    case QK_IMAGE_DEPTH16: return 2;
    case QK_IMAGE_MAPPED8: return 1;
    default: return 0;  // no other format is a buffer the driver draws into
    }
}

std::string size_text(int32_t width, int32_t height) { return std::to_string(width) + "x" + std::to_string(height); }

// Rows top first, each exactly its pixels: the padding up to the pitch is
// the host's, not the driver's.
void add_image(Dump& d, const char* name, const Shared_Image_Record* image) {
    if (!image) {
        d.line(std::string(name) + " none");
        return;
    }
    d.line(std::string(name) + " " + size_text(image->width, image->height) + " format " +
           std::to_string(image->format));
    const std::size_t row = std::size_t(image->width) * pixel_bytes(image->format);
    for (int32_t y = 0; y < image->height; ++y) d.bytes(image->rows_in_memory_order[y], row);
    d.line("");
}

std::string replay(qk::QN_Renderer_Function entry, const std::string& path, std::string* refused) {
    Dump d;
    qk::clear_call_log();
    try {
        const scene::Scene parsed = path == "demo" ? scene::parse_scene(scene::demo_scene_text(), "<demo>", "")
                                                   : scene::load_scene(path);
        scene::Replayer replayer(entry);
        replayer.run(parsed);
        replayer.finish();
        // Taken before the depth image is read back, as qdv-render does: that
        // call is the tool's, not the scene's.
        const int action_calls = replayer.action_calls();
        const int standard_calls = replayer.calls_reaching_standard_actions();
        std::ostringstream log;
        scene::print_call_log(log);
        add_image(d, "color", replayer.window().published_color_buffer());
        add_image(d, "window", replayer.window().window_image());
        const scene::Rgba_Image shown = replayer.displayed_image();
        d.line("shown " + size_text(shown.width, shown.height));
        d.bytes(shown.rgba.data(), shown.rgba.size());
        d.line("");
        const scene::Gray16_Image depth = replayer.depth_image();
        d.line("depth " + size_text(depth.width, depth.height));
        for (uint16_t v : depth.values) {
            const uint8_t le[2] = {uint8_t(v), uint8_t(v >> 8)};
            d.bytes(le, 2);
        }
        d.line("");
        for (const std::string& w : replayer.warnings()) d.line("warning " + w);
        d.line("calls " + std::to_string(action_calls) + " standard " + std::to_string(standard_calls));
        d.line("log");
        d.text += log.str();
    } catch (const scene::Scene_Error& e) {
        *refused = e.what();
    } catch (const std::bad_alloc&) {
        *refused = "error: out of memory";
    } catch (const std::exception& e) {
        // Not a fault of the scene: qdv-render words these apart.
        *refused = std::string("error: ") + e.what();
    }
    return d.text;
}

bool write_file(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), std::streamsize(content.size()));
    out.close();
    if (!out) std::cerr << "scene-bytes: cannot write " << path << '\n';
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: scene-bytes DRIVER OUTPUT-DIRECTORY LIST\n";
        return 2;
    }
    std::ifstream list(argv[3]);
    if (!list) {
        std::cerr << "scene-bytes: cannot read " << argv[3] << '\n';
        return 2;
    }
    std::vector<std::string> scenes;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) scenes.push_back(line);
    }
    qk::Driver_Module module(argv[1]);
    if (!module.loaded()) {
        std::cerr << "scene-bytes: cannot load the driver " << argv[1] << ": " << module.error() << '\n';
        return 2;
    }
    const std::string out = argv[2];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        std::string refused;
        const std::string bytes = replay(module.entry(), scenes[i], &refused);
        const std::string name = out + "/" + std::to_string(i);
        if (!(refused.empty() ? write_file(name + ".bytes", bytes) : write_file(name + ".refused", refused + '\n')))
            return 2;
    }
    return 0;
}
