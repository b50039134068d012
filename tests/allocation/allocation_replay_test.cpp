// Out of memory at every allocation in turn. Each golden scene (and the demo,
// and a sample of the fuzz corpus's scenes) is replayed once to count its
// allocations, K, and then K times more, the n-th replay with the n-th
// allocation and every later one failing. Like a host that reports out of
// memory, or a command it could not carry out, and goes on, the replay takes
// a std::bad_alloc or a refusal at the command that raised it and carries on
// with the next command.
//
// Every replay must end with no sanitizer finding, every counted object
// freed and the images' guard bands intact, and along the way:
// - a renderer creation in which an allocation failed gives no renderer and
//   leaves nothing behind;
// - an establish that is left by an exception, or whose images could not all
//   be made, leaves no color image: every action installed then returns at
//   once, drawing nothing and calling no standard action;
// - a command left by an exception still has the window origin and the
//   depth-offset override it started with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "allocation/out_of_memory.h"
#include "core/raster_renderer.h"
#include "facade.h"
#include "scene/demo_scene.h"
#include "scene/parser.h"
#include "scene/replayer.h"

extern "C" QK_Renderer_Data* QN_Renderer(const QK_Renderer_Data* const* creation);

namespace {

using alloc_test::Out_Of_Memory;

struct Input {
    std::string name;  // the test's name
    std::string file;
    std::string text;     // the scene itself when it is no file (the demo)
    int64_t stride;       // 1: fail at every allocation; 0: at every one while that stays short
    bool may_be_refused;  // a corpus seed the replayer refuses is skipped

    scene::Scene load() const { return text.empty() ? scene::load_scene(file) : scene::parse_scene(text, file, ""); }
};

std::string test_name(const std::string& prefix, const std::string& stem) {
    std::string name = prefix;
    for (char c : stem) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// The regular files of a directory that keep() picks, in name order.
template <class Keep>
std::vector<std::filesystem::path> files_in(const std::string& directory, Keep keep) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.is_regular_file() && keep(entry.path())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Input> golden_inputs() {
    std::vector<Input> inputs;
    for (const auto& path : files_in(QDV_SCENES_DIR, [](const auto& p) { return p.extension() == ".scene"; }))
        inputs.push_back({test_name("golden_", path.stem().string()), path.string(), "", 1, false});
    inputs.push_back({"golden_demo", "<demo>", scene::demo_scene_text(), 1, false});
    return inputs;
}

// The corpus grows with the scene fuzzer. The sample is its hand-made seeds
// and those of the grown seeds that draw whose names start with "0": the
// names end in a hash of the text, so that is a fixed sixteenth of them, and
// a seed added or removed never changes which of the others are picked (the
// grown seeds the replayer refuses draw nothing to run out of memory in).
// Each is failed at every allocation while that stays short, at a stride
// beyond.
constexpr std::size_t kGrownSample = 12;
constexpr int64_t kCorpusFailures = 1500;

std::vector<Input> corpus_inputs() {
    const std::string grown = "grown-", grown_drawing = "grown-draws-0";
    std::vector<Input> inputs;
    std::size_t grown_picked = 0;
    for (const auto& path : files_in(QDV_SCENE_CORPUS_DIR, [](const auto&) { return true; })) {
        const std::string name = path.filename().string();
        if (name.starts_with(grown)) {
            if (!name.starts_with(grown_drawing) || grown_picked == kGrownSample) continue;
            ++grown_picked;
        }
        inputs.push_back({test_name("corpus_", name), path.string(), "", 0, true});
    }
    return inputs;
}

// --- what the replay sees of the renderer's creation -------------------------------------------

struct Creation {
    const Out_Of_Memory* memory;
    bool called = false;
    bool threw = false;
    bool failed_inside = false;  // the first failing allocation was asked for inside
    bool null = false;
    int64_t objects_left = 0;  // counted objects a null creation left behind
};
Creation* g_creation = nullptr;

QK_Renderer_Data* observed_renderer(const QK_Renderer_Data* const* creation) {
    Creation& c = *g_creation;
    c.called = true;
    const int64_t live = qk::live_counted_objects();
    QK_Renderer_Data* renderer = nullptr;
    try {
        renderer = QN_Renderer(creation);
    } catch (...) {
        c.threw = true;
        throw;
    }
    c.failed_inside = c.memory->reached();
    c.null = renderer == nullptr;
    if (c.null) c.objects_left = qk::live_counted_objects() - live;
    return renderer;
}

// --- one replay -----------------------------------------------------------------------------------

struct Replay_Result {
    int64_t allocations = 0;
    std::vector<std::string> faults;
    std::string refused;  // the first command the replayer refused before any allocation failed
};

int action_record(const scene::Command& c) {
    return std::visit(
        [](const auto& body) -> int {
            using T = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<T, scene::Primitive> || std::is_same_v<T, scene::Image_Write> ||
                          std::is_same_v<T, scene::Read_Back> || std::is_same_v<T, scene::Rendition_Only>)
                return body.record;
            else if constexpr (std::is_same_v<T, scene::Dot>)
                return A_DCI_DOT;
            else
                return -1;
        },
        c.body);
}

bool establishes(const scene::Command& c, bool established_before) {
    if (std::holds_alternative<scene::Establish>(c.body)) return true;
    // Actions and updates establish first when nothing has.
    return !established_before && (action_record(c) >= 0 || std::holds_alternative<scene::Update>(c.body));
}

uint64_t image_checksum(const Shared_Image_Record* image) {
    if (!image || !image->block) return 0;
    uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < image->block_bytes; ++i) h = (h ^ image->block[i]) * 1099511628211ull;
    return h;
}

class Replay {
public:
    Replay(const scene::Scene& scene, Out_Of_Memory& memory) : scene_(scene), memory_(memory) {}

    Replay_Result run() {
        qk::clear_call_log();
        const int64_t live_before = qk::live_counted_objects();
        Creation creation{&memory_};
        g_creation = &creation;
        {
            std::unique_ptr<scene::Replayer> replayer;
            memory_.step([&] {
                try {
                    replayer = std::make_unique<scene::Replayer>(&observed_renderer);
                } catch (const std::runtime_error&) {  // no renderer
                }
            });
            check_creation(creation);
            if (memory_.reached()) failed_in_ = "the window's creation";
            if (replayer) {
                for (const scene::Command& c : scene_.commands) run(*replayer, c);
                memory_.step([&] { replayer->finish(); });
            }
            if (memory_.reached() && failed_in_.empty()) failed_in_ = "finish";
            memory_.stop();
            result_.allocations = memory_.allocations();
        }
        g_creation = nullptr;
        qk::clear_call_log();
        if (const int64_t left = qk::live_counted_objects() - live_before)
            fault("the replay left " + std::to_string(left) + " counted objects");
        if (!qk::image_guards_intact()) fault("a write outside an image changed its guard band");
        if (!result_.faults.empty()) fault("(the first failed allocation was in " + failed_in_ + ")");
        return result_;
    }

private:
    void fault(const std::string& what) { result_.faults.push_back(what); }
    void fault_at(const scene::Command& c, const std::string& what) {
        fault(scene::format_location(c.where) + " (" + c.name + "): " + what);
    }

    void check_creation(const Creation& c) {
        if (!c.called) return;
        if (c.threw) fault("QN_Renderer let an exception out");
        if (c.failed_inside && !c.null) fault("an allocation failed in QN_Renderer, which still gave a renderer");
        if (!c.failed_inside && c.null) fault("QN_Renderer gave no renderer, though no allocation failed");
        if (c.null && c.objects_left != 0)
            fault("QN_Renderer gave no renderer but left " + std::to_string(c.objects_left) + " counted objects");
    }

    void run(scene::Replayer& replayer, const scene::Command& c) {
        const Raster_Renderer& r = *as_raster_renderer(replayer.window().renderer());
        const bool establishing = establishes(c, replayer.establish_count() > 0);
        const int establish_count = replayer.establish_count();
        const int32_t origin_x = r.window_origin_x, origin_y = r.window_origin_y;
        const int32_t override_offset = r.Depth_Offset_Override;
        const bool had_color = bool(r.Color_Buffer);
        const int record = action_record(c);
        const bool driver_record =
            record >= 0 && r.action_table[record].function != r.standard_actions[record].function;
        const std::size_t logged = qk::call_log().size();
        const uint64_t depth = had_color ? 0 : image_checksum(r.Depth_Buffer.get());

        const bool ran = memory_.step([&] {
            try {
                replayer.run(c);
            } catch (const scene::Scene_Error& e) {
                // The replayer's words for a host that could not make what
                // the scene asked for; out of memory, an answer like any.
                if (!memory_.reached() && result_.refused.empty())
                    result_.refused = scene::format_location(c.where) + " (" + c.name + "): " + e.what();
            }
        });
        if (!ran && !memory_.reached()) fault_at(c, "left by std::bad_alloc though no allocation failed");
        if (memory_.reached() && failed_in_.empty()) failed_in_ = scene::format_location(c.where) + " (" + c.name + ")";

        if (establishing) {
            const bool establish_returned = replayer.establish_count() > establish_count;
            if (!establish_returned && r.Color_Buffer) fault_at(c, "establish was left by an exception and kept a color image");
            if (establish_returned && r.Color_Buffer) check_buffers(c, r, replayer.window().options());
        } else {
            if (r.window_origin_x != origin_x || r.window_origin_y != origin_y)
                fault_at(c, "the window origin was not restored");
            if (r.Depth_Offset_Override != override_offset) fault_at(c, "the depth-offset override was not restored");
            if (driver_record && !had_color) {
                if (qk::call_log().size() != logged)
                    fault_at(c, "an action without a color image called the host: " +
                                    scene::describe_call(qk::call_log()[logged]));
                if (image_checksum(r.Depth_Buffer.get()) != depth)
                    fault_at(c, "an action without a color image changed the depth image");
            }
        }
    }

    // A color image after establish is one the actions can draw into: the
    // window's size, and beside a depth image of that size when the
    // configuration asks for depth.
    void check_buffers(const scene::Command& c, const Raster_Renderer& r, const QK_Renderer_Options& o) {
        const QK_Int_Point size = o.window_size();
        const Shared_Image_Record* color = r.Color_Buffer.get();
        if (color->width != size.x || color->height != size.y) fault_at(c, "the color image is not the window's size");
        if (o.buffer_depth() >= 1) {
            const Shared_Image_Record* depth = r.Depth_Buffer.get();
            if (!depth) fault_at(c, "a color image is kept without the depth image the configuration asks for");
            else if (depth->width != size.x || depth->height != size.y)
                fault_at(c, "the depth image is not the window's size");
        }
    }

    const scene::Scene& scene_;
    Out_Of_Memory& memory_;
    std::string failed_in_;
    Replay_Result result_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& line : lines) s += "\n  " + line;
    return s;
}

void PrintTo(const Input& input, std::ostream* out) { *out << input.file; }

class AllocationFailure : public ::testing::TestWithParam<Input> {};

TEST_P(AllocationFailure, EveryAllocationFailingInTurnIsSurvived) {
    const Input& input = GetParam();
    scene::Scene parsed;
    try {
        parsed = input.load();
    } catch (const scene::Scene_Error& e) {
        GTEST_SKIP() << "does not parse: " << e.what();
    }
    // What a process makes once, on first use (the host's registries, the
    // runtime's tables), is made by a first replay: the counted one that
    // follows makes only what every replay makes.
    {
        Out_Of_Memory nothing_failing(0, true);
        Replay(parsed, nothing_failing).run();
    }
    Replay_Result clean;
    int failed_replays = 0;
    const int64_t k = alloc_test::fail_each_allocation_in_turn(
        [&](Out_Of_Memory& memory) {
            const Replay_Result r = Replay(parsed, memory).run();
            if (memory.fail_from() == 0) {
                clean = r;
                return r.faults.empty() && r.refused.empty() && r.allocations > 0;
            }
            std::vector<std::string> faults = r.faults;
            // The replay is the counted one up to the failure, so it gets there.
            if (!memory.reached()) faults.push_back("the failing allocation was never asked for " + std::to_string(r.allocations));
            if (!r.refused.empty()) faults.push_back("refused before any allocation failed: " + r.refused);
            if (!faults.empty()) {
                ADD_FAILURE() << "failing from allocation " << memory.fail_from() << " of " << clean.allocations << ":"
                              << joined(faults);
                if (++failed_replays == 5) return false;
            }
            return true;
        },
        [&](int64_t k) {
            const int64_t stride = input.stride > 0 ? input.stride : std::max<int64_t>(1, k / kCorpusFailures);
            std::cout << input.file << ": " << k << " counted allocations, failing at every "
                      << (stride == 1 ? std::string("one") : std::to_string(stride) + "th") << std::endl;
            RecordProperty("allocations", std::to_string(k));
            // QDV_FAIL_FROM=n replays only the one failing from n (to look at it in a debugger).
            if (const char* only = std::getenv("QDV_FAIL_FROM")) return alloc_test::In_Turn{std::atoll(only), std::atoll(only), 1};
            return alloc_test::In_Turn{1, k, stride};
        });
    if (!clean.refused.empty()) {
        if (input.may_be_refused) GTEST_SKIP() << "the replayer refuses it: " << clean.refused;
        ADD_FAILURE() << "refused without failures: " << clean.refused;
    }
    EXPECT_TRUE(clean.faults.empty()) << "without failures:" << joined(clean.faults);
    EXPECT_GT(k, 0);
}

std::string name_of(const ::testing::TestParamInfo<Input>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Golden, AllocationFailure, ::testing::ValuesIn(golden_inputs()), name_of);
INSTANTIATE_TEST_SUITE_P(Corpus, AllocationFailure, ::testing::ValuesIn(corpus_inputs()), name_of);

}  // namespace
