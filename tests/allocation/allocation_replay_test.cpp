// Out of memory at every allocation in turn. Each golden scene (and the demo,
// and a sample of the fuzz corpus's scenes) is replayed once to count its
// allocations, K, and then K times more, the n-th replay with the n-th
// allocation and every later one failing. Like a host that reports out of
// memory and goes on, the replay takes a std::bad_alloc at the command that
// raised it and carries on with the next command.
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
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "allocation/counted_new.h"
#include "core/raster_renderer.h"
#include "facade.h"
#include "scene/demo_scene.h"
#include "scene/parser.h"
#include "scene/replayer.h"

extern "C" QK_Renderer_Data* QN_Renderer(const QK_Renderer_Data* const* creation);

namespace {

struct Input {
    std::string name;  // the test's name
    std::string file;
    std::string text;
    int64_t stride;  // 1: fail at every allocation; more: at every stride-th
};

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string test_name(const std::string& prefix, const std::string& stem) {
    std::string name = prefix;
    for (char c : stem) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

std::vector<std::filesystem::path> files_in(const std::string& directory, const std::string& extension) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Input> golden_inputs() {
    std::vector<Input> inputs;
    for (const auto& path : files_in(QDV_SCENES_DIR, ".scene"))
        inputs.push_back({test_name("golden_", path.stem().string()), path.string(), read_file(path), 1});
    inputs.push_back({"golden_demo", "<demo>", scene::demo_scene_text(), 1});
    return inputs;
}

// The corpus grows with the scene fuzzer: a bounded sample of it, each
// scene failed at every allocation while that stays short, at a stride
// beyond.
constexpr std::size_t kCorpusSample = 12;
constexpr int64_t kCorpusFailures = 1500;

std::vector<Input> corpus_inputs() {
    std::vector<Input> inputs;
    std::vector<std::filesystem::path> files = files_in(QDV_SCENE_CORPUS_DIR, "");
    const std::size_t step = std::max<std::size_t>(1, files.size() / kCorpusSample);
    for (std::size_t i = 0; i < files.size() && inputs.size() < kCorpusSample; i += step)
        inputs.push_back({test_name("corpus_", files[i].filename().string()), files[i].string(), read_file(files[i]), 0});
    return inputs;
}

// --- what the replay sees of the renderer's creation -------------------------------------------

struct Creation {
    bool called = false;
    bool threw = false;
    int64_t allocations_after = 0;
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
    c.allocations_after = qk::counted_allocations();
    c.null = renderer == nullptr;
    if (c.null) c.objects_left = qk::live_counted_objects() - live;
    return renderer;
}

// --- one replay -----------------------------------------------------------------------------------

struct Replay_Result {
    int64_t allocations = 0;
    std::vector<std::string> faults;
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
    Replay(const scene::Scene& scene, int64_t fail_from) : scene_(scene), fail_from_(fail_from) {}

    Replay_Result run() {
        qk::clear_call_log();
        const int64_t live_before = qk::live_counted_objects();
        const int64_t start = qk::counted_allocations();
        failing_at_ = fail_from_ > 0 ? start + fail_from_ : 0;
        Creation creation;
        g_creation = &creation;
        qk::fail_allocations_from(fail_from_);
        {
            std::unique_ptr<scene::Replayer> replayer;
            {
                alloc_test::Counting_Window window;
                try {
                    replayer = std::make_unique<scene::Replayer>(&observed_renderer);
                } catch (const std::bad_alloc&) {
                } catch (const std::runtime_error&) {  // no renderer
                }
            }
            check_creation(creation);
            if (failure_reached()) failed_in_ = "the window's creation";
            if (replayer) {
                for (const scene::Command& c : scene_.commands) run(*replayer, c);
                alloc_test::Counting_Window window;
                try {
                    replayer->finish();
                } catch (const std::bad_alloc&) {
                }
            }
            if (failure_reached() && failed_in_.empty()) failed_in_ = "finish";
            result_.allocations = qk::counted_allocations() - start;
            qk::fail_allocations_from(0);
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
    bool failure_reached() const { return failing_at_ > 0 && qk::counted_allocations() >= failing_at_; }

    void fault(const std::string& what) { result_.faults.push_back(what); }
    void fault_at(const scene::Command& c, const std::string& what) {
        fault(scene::format_location(c.where) + " (" + c.name + "): " + what);
    }

    void check_creation(const Creation& c) {
        if (!c.called) return;
        if (c.threw) fault("QN_Renderer let an exception out");
        const bool failed_inside = failing_at_ > 0 && failing_at_ <= c.allocations_after;
        if (failed_inside && !c.null) fault("an allocation failed in QN_Renderer, which still gave a renderer");
        if (!failed_inside && c.null) fault("QN_Renderer gave no renderer, though no allocation failed");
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

        bool threw = false;
        {
            alloc_test::Counting_Window window;
            try {
                replayer.run(c);
            } catch (const std::bad_alloc&) {
                threw = true;
            } catch (const scene::Scene_Error& e) {
                // The replayer's words for a host that could not make what
                // the scene asked for.
                threw = true;
                if (!failure_reached()) fault_at(c, std::string("no allocation failed, yet: ") + e.what());
            }
        }
        if (threw && !failure_reached()) fault_at(c, "left by an exception though no allocation failed");
        if (failure_reached() && failed_in_.empty()) failed_in_ = scene::format_location(c.where) + " (" + c.name + ")";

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
    int64_t fail_from_;
    int64_t failing_at_ = 0;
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
        parsed = scene::parse_scene(input.text, input.file, scene::directory_of(input.file));
    } catch (const scene::Scene_Error& e) {
        GTEST_SKIP() << "does not parse: " << e.what();
    }
    const Replay_Result clean = Replay(parsed, 0).run();
    ASSERT_TRUE(clean.faults.empty()) << "without failures:" << joined(clean.faults);
    const int64_t k = clean.allocations;
    ASSERT_GT(k, 0);
    const int64_t stride = input.stride > 0 ? input.stride : std::max<int64_t>(1, k / kCorpusFailures);
    std::cout << input.file << ": " << k << " counted allocations, failing at every "
              << (stride == 1 ? std::string("one") : std::to_string(stride) + "th") << std::endl;
    RecordProperty("allocations", std::to_string(k));
    // QDV_FAIL_FROM=n replays only the one failing from n (to look at it in a debugger).
    int64_t first = 1, last = k;
    if (const char* only = std::getenv("QDV_FAIL_FROM")) first = last = std::atoll(only);
    int failed_replays = 0;
    for (int64_t n = first; n <= last; n += stride) {
        const Replay_Result r = Replay(parsed, n).run();
        if (!r.faults.empty()) {
            ADD_FAILURE() << "failing from allocation " << n << " of " << k << ":" << joined(r.faults);
            if (++failed_replays == 5) break;
        }
    }
}

std::string name_of(const ::testing::TestParamInfo<Input>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Golden, AllocationFailure, ::testing::ValuesIn(golden_inputs()), name_of);
INSTANTIATE_TEST_SUITE_P(Corpus, AllocationFailure, ::testing::ValuesIn(corpus_inputs()), name_of);

}  // namespace
