// Parses the input as a scene and replays whatever parses, once per renderer
// configuration: each replay starts with a prologue that sets the color
// system, the depth buffer, blending, "Use Mask" and "Enable Tiling", and the
// scene's own commands follow (and may change them again).
//
// A scene that fails to parse, or a command that fails to replay, ends with a
// Scene_Error, which is an answer, not a fault; any other exception escapes
// and is reported. A
// marker byte and a 16-bit n before the text (fuzz_support.h) make every
// replay run out of memory from its n-th allocation on.
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "fuzz_support.h"
#include "parser.h"
#include "replayer.h"

namespace {

struct Configuration {
    int32_t color_system;
    int32_t buffer_depth;
    bool blending;
    bool use_mask;
    bool tiling;
};

// The seven ways establish fills the table, each with and without the mask,
// and color system 3 (which leaves the 8-bit gouraud records alone).
constexpr Configuration kConfigurations[] = {
    {1, 0, false, true, false}, {1, 0, true, false, true},  {0, 0, false, true, false},
    {3, 0, false, false, false}, {1, 16, false, false, true}, {1, 16, true, true, false},
    {0, 16, false, false, false}, {0, 16, true, true, true},
};

// The bounds below keep one replay fast: a scene may ask for windows,
// images and textures that the parser accepts but that would take seconds
// each to fill.
constexpr int32_t kMaxWindowSide = 96;
constexpr int64_t kMaxPixels = int64_t(1) << 16;

int64_t area(int64_t width, int64_t height) { return width > 0 && height > 0 ? width * height : 0; }

// False for a command the fuzzer leaves out: anything that reads a file, and
// rectangles too large to be worth their time. Window sizes are clamped.
bool keep(scene::Command& command) {
    using namespace scene;
    return std::visit(
        [](auto& body) -> bool {
            using T = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<T, Set_Window_Size>) {
                body.width = std::min(body.width, kMaxWindowSide);
                body.height = std::min(body.height, kMaxWindowSide);
                return true;
            } else if constexpr (std::is_same_v<T, Set_Material>) {
                if (body.source == Texture_Source::Png_File) return false;
                return area(body.width, body.height) <= kMaxPixels;
            } else if constexpr (std::is_same_v<T, Image_Write>) {
                if (!body.png_path.empty()) return false;
                return area(int64_t(body.end.x) - body.start.x + 1, int64_t(body.start.y) - body.end.y + 1) <= kMaxPixels;
            } else if constexpr (std::is_same_v<T, Read_Back>) {
                return area(int64_t(body.second.x) - body.first.x + 1, int64_t(body.first.y) - body.second.y + 1) <=
                       kMaxPixels;
            } else {
                return true;
            }
        },
        command.body);
}

scene::Command prologue_command(const char* name, scene::Command_Body body) {
    return scene::Command{scene::Location{"prologue", 0, 0}, name, std::move(body)};
}

std::vector<scene::Command> prologue(const Configuration& c) {
    using namespace scene;
    auto option = [](const char* name, bool on) {
        return prologue_command("option", Set_Option{name, {Option_Word{on ? "on" : "off", 1}}});
    };
    return {
        prologue_command("color-system", Set_Color_System{c.color_system}),
        prologue_command("buffer-depth", Set_Buffer_Depth{c.buffer_depth}),
        prologue_command("alpha-blending", Set_Alpha_Blending{c.blending}),
        option("Use Mask", c.use_mask),
        option("Enable Tiling", c.tiling),
    };
}

// Out of memory, a command ends where it ran out and the next one follows;
// so does a command the replayer refuses, like a host that reports an error
// and goes on. A replay whose renderer could not be made ends at once.
void replay(const scene::Scene& parsed, const Configuration& c, fuzz::Out_Of_Memory& memory) {
    const int64_t live_before = qk::live_counted_objects();
    {
        std::optional<scene::Replayer> replayer;
        memory.step([&] {
            if (!memory.failing()) {
                replayer.emplace(&QN_Renderer, 32, 24);
                return;
            }
            try {
                replayer.emplace(&QN_Renderer, 32, 24);
            } catch (const std::runtime_error&) {  // no renderer
            }
        });
        if (replayer) {
            auto carry_on = [&](auto&& command) {
                memory.step([&] {
                    try {
                        command();
                    } catch (const scene::Scene_Error&) {
                    }
                });
            };
            for (const scene::Command& command : prologue(c)) carry_on([&] { replayer->run(command); });
            for (const scene::Command& command : parsed.commands) carry_on([&] { replayer->run(command); });
            carry_on([&] { replayer->finish(); });
            memory.stop();
            carry_on([&] { replayer->depth_image(); });
        }
        memory.stop();
        if (!qk::image_guards_intact()) fuzz::fail("a write outside an image changed its guard band");
    }
    fuzz::check_after_input(live_before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const int64_t fail_from = fuzz::take_failing_allocation(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    scene::Scene parsed;
    try {
        parsed = scene::parse_scene(text, "fuzz.scene", "");
    } catch (const scene::Scene_Error&) {
        return 0;
    }
    std::erase_if(parsed.commands, [](scene::Command& c) { return !keep(c); });
    for (const Configuration& c : kConfigurations)
        fuzz::run_failing_allocations(fail_from, [&](fuzz::Out_Of_Memory& memory) { replay(parsed, c, memory); });
    return 0;
}
