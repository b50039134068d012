// qdv-render: replays a scene through the driver into a PNG of the
// displayed window, as a host application without a window system would.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "facade.h"
#include "scene/compare.h"
#include "scene/demo_scene.h"
#include "scene/output_file.h"
#include "scene/parser.h"
#include "scene/png_io.h"
#include "scene/replayer.h"

namespace {

// Differences have their own status so that a script can tell an image that does not match from a
// run that could not be made.
constexpr int kExitDifferent = 1;
constexpr int kExitBadInput = 2;

// Printed as it stands for -h and --help. The options, defaults and exit statuses it promises are
// carried out by parse_arguments, default_output and run, so a change there needs a matching
// change here.
const char kHelp[] = R"(Usage: qdv-render [OPTION]... [SCENE]

Replays SCENE through the driver raster.qdv and writes the displayed window
as a PNG. The driver is loaded by path through the host library, exactly as a
host application loads it; the scene sets renderer and driver options,
establishes, sets the rendition state and calls action records by name (the
scene format is described in docs/scene-format.md). After the last command
the whole window is updated through the display callback, and the window, as
displayed (an 8-bit buffer through the palette), is written.

SCENE is a scene file, or - for standard input. Without SCENE the built-in
demo scene (strips of each shading, depth, patterns, a complex clip and
blending) is rendered to demo.png.

Options (a value follows its option, as --output FILE, --output=FILE or
-oFILE; -- ends the options, so that a scene's name may begin with -):
  -o, --output FILE     write the window to FILE (default: SCENE's name with
                        .png, in the current directory; scene.png for -;
                        demo.png for the demo); - writes it to standard
                        output. FILE must not be an input of the run (the
                        scene, a texture or image it reads, an expected
                        image) nor the --depth file.
      --depth FILE      also write the depth buffer as a 16-bit grayscale PNG
                        (read back through action record 103; all 65535, with
                        a warning, when there is no depth buffer or record 103
                        holds the host's standard action); - for standard
                        output
      --driver PATH     the driver module to load (default: raster.qdv in the
                        directory of this program); a bare file name is a
                        file of the current directory
      --log             print the host's call log: every standard action that
                        was called, with its arguments, named by the record
                        the call reached the host through
      --compare FILE    compare the window with the PNG FILE, pixel by pixel
                        (red, green and blue); the window is then written
                        only when -o names a file
      --compare-depth FILE
                        compare the depth image with the 16-bit grayscale PNG
                        FILE
      --check           check the scene without drawing it: its text, and
                        what the replay would refuse beyond it (every texture
                        and image file it names is read and decoded and its
                        size checked, every driver option's name and value
                        checked against the driver)
      --print-demo      print the built-in demo scene and exit
  -q, --quiet           print no summary line
  -h, --help            print this help and exit

Each output is written to a temporary file beside it and put in its place
only once both outputs are complete, so that a run that fails or is stopped
leaves every existing file as it was.

Exit status: 0 when done (and every comparison matched), 1 when a comparison
found differences, 2 for bad input: an error in the scene (reported as
file:line:column: message), a scene without commands, a missing or unreadable
file, a bad command line, or a driver that cannot be loaded. After an error
no PNG is written.

After a run one line on standard error says what was written, the window
size, how many action records the scene called and how many of those calls
reached the host's standard action, which draws nothing in this host
(--log lists them).
)";

// An empty string means that the option was not given. parse_arguments refuses empty values, so
// the two cases cannot be confused. The scene has its own flag because an empty argument can still
// take the scene's place.
struct Arguments {
    std::string scene;
    bool has_scene = false;
    std::string output;
    std::string depth;
    std::string driver;
    std::string compare;
    std::string compare_depth;
    bool log = false;
    bool check = false;
    bool quiet = false;
};

// Returns the exit status, so that a caller can report and leave in one statement.
int usage_error(const std::string& message) {
    std::cerr << "qdv-render: " << message << "\nTry 'qdv-render --help'.\n";
    return kExitBadInput;
}

// Gives the directory without a trailing separator, or "." when the system does not tell the
// program's path. For /opt/qdv/qdv-render the result is /opt/qdv; for a program in the root it is
// empty, and the "/raster.qdv" that run appends still names a file there.
std::string program_directory() {
#if defined(_WIN32)
    char path[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameA(nullptr, path, DWORD(sizeof path));
    // A path that does not fit is cut and reported with the full buffer size, so that length
    // counts as a failure too.
    if (n == 0 || n >= sizeof path) return ".";
    std::string p(path, n);
#else
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string p(path, std::size_t(n));
#endif
    const std::size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

// Whether two paths name one file: the same existing file, or the same
// place once made absolute and normalized (for files not written yet).
bool same_file(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // This catches links as well as equal spellings, but it reports an error when a file does not
    // exist yet, and the comparison by name below then decides.
    if (fs::equivalent(a, b, ec) && !ec) return true;
    // Resolves the part of the path that exists and normalizes the rest, so that out.png and
    // ./out.png agree before either is written. Paths that cannot be resolved count as different.
    const fs::path pa = fs::weakly_canonical(fs::absolute(a, ec), ec);
    if (ec) return false;
    const fs::path pb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && pa == pb;
}

struct Input_File {
    std::string path;
    std::string what;  // "the scene", "the texture of x.scene:3", ...
};

// Every file the run reads: a PNG output over one of them would be read
// back as an input by the next run.
std::vector<Input_File> inputs_of(const Arguments& a, const scene::Scene& parsed) {
    // The scene is listed only when it is a named file: standard input and the built-in demo have
    // no file that an output could overwrite.
    std::vector<Input_File> inputs;
    if (a.has_scene && a.scene != "-") inputs.push_back({a.scene, "the scene"});
    if (!a.compare.empty()) inputs.push_back({a.compare, "the expected image of --compare"});
    if (!a.compare_depth.empty()) inputs.push_back({a.compare_depth, "the expected image of --compare-depth"});
    for (const scene::Command& c : parsed.commands) {
        // The location goes into the refusal message, so the user can find the command that reads
        // the file. Commands of other kinds, and those that name no PNG, add nothing.
        const std::string where = c.where.file + ":" + std::to_string(c.where.line);
        if (const auto* m = std::get_if<scene::Set_Material>(&c.body); m && m->source == scene::Texture_Source::Png_File)
            inputs.push_back({m->path, "the texture read at " + where});
        if (const auto* w = std::get_if<scene::Image_Write>(&c.body); w && !w->png_path.empty())
            inputs.push_back({w->png_path, "the image read at " + where});
    }
    return inputs;
}

// An empty string when the outputs are safe to write, else why not.
std::string refuse_outputs(const Arguments& a, const scene::Scene& parsed) {
    const std::vector<Input_File> inputs = inputs_of(a, parsed);
    const struct {
        // Refers to the strings in the arguments instead of copying them, so the table must not
        // outlive them. The option's name is kept beside each path for the message.
        const std::string& path;
        const char* option;
    } outputs[] = {{a.output, "-o"}, {a.depth, "--depth"}};
    for (const auto& out : outputs) {
        // An output that was not asked for, or that goes to standard output, has no path to
        // compare.
        if (out.path.empty() || out.path == "-") continue;
        for (const Input_File& in : inputs)
            if (same_file(out.path, in.path))
                return "will not write " + out.path + ": it is " + in.what + "; name another file with " + out.option;
    }
    if (!a.output.empty() && !a.depth.empty() && same_file(a.output, a.depth))
        return "will not write " + a.output + " as both the window and the depth image; name two files";
    return "";
}

std::string default_output(const std::string& scene) {
    if (scene == "-") return "scene.png";
    std::string name = scene;
    const std::size_t slash = name.find_last_of("/\\");
    // The directory goes first, so that a dot in it is not taken for the start of an extension:
    // runs.d/strips becomes strips.png.
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // Only the last extension is cut, so a.b.scene gives a.b.png. A leading dot belongs to the
    // name: .scene gives .scene.png, not a bare .png.
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return name + ".png";
}

// The command line as other tools read it: "--name VALUE" or "--name=VALUE",
// "-o FILE" or "-oFILE", and "--" ending the options.
int parse_arguments(int argc, char** argv, Arguments* out, bool* done) {
    Arguments& a = *out;
    // Each entry pairs an option with the member it fills, so a new option with a value needs an
    // entry here and a member, and no further branch below.
    const struct {
        const char* name;
        std::string Arguments::*target;
        const char* needs;
    } valued[] = {
        {"--output", &Arguments::output, "a file name"},       {"--depth", &Arguments::depth, "a file name"},
        {"--driver", &Arguments::driver, "a path"},            {"--compare", &Arguments::compare, "a file name"},
        {"--compare-depth", &Arguments::compare_depth, "a file name"},
    };
    const struct {
        const char* name;
        bool Arguments::*target;
    } switches[] = {{"--log", &Arguments::log}, {"--check", &Arguments::check}, {"--quiet", &Arguments::quiet}};
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" is one character long and so counts as a scene, which means standard input.
        // After "--" every argument does, even one such as -x.scene.
        const bool option = !options_end && arg.size() > 1 && arg[0] == '-';
        if (!option) {
            if (a.has_scene) return usage_error("more than one scene given ('" + a.scene + "' and '" + arg + "')");
            a.scene = arg;
            a.has_scene = true;
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            std::cout << kHelp;
            // The comma sets done and then yields the status 0. Arguments after this one are not
            // examined.
            return *done = true, 0;
        }
        if (arg == "--print-demo") {
            std::cout << scene::demo_scene_text();
            return *done = true, 0;
        }
        // -o FILE, -oFILE.
        std::string name = arg, inline_value;
        bool has_inline = false;
        // Tests for the prefix, so -oout.png carries its value out.png inline while -o alone takes
        // the next argument. --output does not match, since its second character is a dash.
        if (arg.rfind("-o", 0) == 0) {
            name = "--output";
            has_inline = arg.size() > 2;
            inline_value = arg.substr(2);
        } else if (arg == "-q") {
            name = "--quiet";
        } else if (const std::size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            // Splits at the first equals sign, so --output=a=b.png gives the value a=b.png.
            name = arg.substr(0, equals);
            inline_value = arg.substr(equals + 1);
            has_inline = true;
        }
        bool known = false;
        for (const auto& v : valued) {
            if (name != v.name) continue;
            known = true;
            // An inline value wins; otherwise the next argument is consumed whatever it begins
            // with, which is what lets "--output -" mean standard output.
            if (has_inline) a.*v.target = inline_value;
            else if (i + 1 < argc) a.*v.target = argv[++i];
            else return usage_error(arg + " needs " + v.needs);
            // Refuses "--output=" and an empty next argument, because the rest of the program
            // reads an empty string as an option that was not given.
            if ((a.*v.target).empty()) return usage_error(name + " needs " + v.needs);
        }
        for (const auto& sw : switches) {
            if (name != sw.name) continue;
            known = true;
            // A switch is on or absent, so --log=1 is an error and not quietly taken as --log.
            if (has_inline) return usage_error("option '" + name + "' takes no value");
            a.*sw.target = true;
        }
        if (!known) return usage_error("unknown option '" + arg + "'");
    }
    return 0;
}

int run(int argc, char** argv) {
    Arguments a;
    bool done = false;
    // Leaves with the status of a bad command line, or with 0 after --help or --print-demo.
    if (const int status = parse_arguments(argc, argv, &a, &done); status != 0 || done) return status;

    scene::Scene parsed;
    try {
        // The demo goes through the same parser as a file, under the name <demo> for its messages.
        parsed = a.has_scene ? scene::load_scene(a.scene) : scene::parse_scene(scene::demo_scene_text(), "<demo>", "");
    } catch (const scene::Scene_Error& e) {
        // Printed without the program's name in front, since the message is to begin with
        // file:line:column.
        std::cerr << e.what() << '\n';
        return kExitBadInput;
    }
    // An empty scene would draw a black window, which says nothing of why.
    if (parsed.commands.empty()) {
        std::cerr << scene::format_location({parsed.file, 0, 0}) << ": the scene holds no commands (nothing to draw)\n";
        return kExitBadInput;
    }
    // Two PNGs one after the other in a single stream could not be told apart by a reader. The
    // next check keeps the log's text out of a PNG for the same reason.
    if (a.output == "-" && a.depth == "-")
        return usage_error("-o - and --depth - would both write to standard output; name a file for one");
    if (a.log && (a.output == "-" || a.depth == "-"))
        return usage_error("--log prints to standard output, where the PNG is written; name a file with -o or --depth");

    const std::string driver = a.driver.empty() ? program_directory() + "/raster.qdv" : a.driver;
    // A check ends inside this block, before the output names are settled or the expected images
    // read, so it writes no PNG and does not report problems with those.
    if (a.check) {
        // What the replay would refuse beyond the text, without drawing.
        qk::Driver_Module module(driver);
        if (!module.loaded()) {
            std::cerr << "qdv-render: cannot load the driver " << driver << ": " << module.error() << '\n';
            return kExitBadInput;
        }
        try {
            // The module is declared before the replayer, so it is destroyed after it; the
            // replayer works through the module's entry point.
            scene::Replayer replayer(module.entry());
            replayer.check(parsed);
        } catch (const scene::Scene_Error& e) {
            std::cerr << e.what() << '\n';
            return kExitBadInput;
        } catch (const std::exception& e) {
            std::cerr << "qdv-render: " << e.what() << '\n';
            return kExitBadInput;
        }
        return 0;
    }

    const bool comparing = !a.compare.empty() || !a.compare_depth.empty();
    // A comparison alone writes no window unless -o names a file. The default is filled in before
    // refuse_outputs runs, so it is checked like a given name: a scene called strips.png in the
    // current directory would get strips.png as its output and be refused.
    if (a.output.empty() && !comparing) a.output = a.has_scene ? default_output(a.scene) : "demo.png";
    if (const std::string refused = refuse_outputs(a, parsed); !refused.empty()) {
        std::cerr << "qdv-render: " << refused << '\n';
        return kExitBadInput;
    }

    // Expected images are read first: a missing one is bad input, found
    // before anything is drawn.
    scene::Rgba_Image expected;
    scene::Gray16_Image expected_depth;
    std::string error;
    if (!a.compare.empty() && !scene::read_png_rgba(a.compare, &expected, &error)) {
        std::cerr << "qdv-render: " << error << '\n';
        return kExitBadInput;
    }
    if (!a.compare_depth.empty() && !scene::read_png_gray16(a.compare_depth, &expected_depth, &error)) {
        std::cerr << "qdv-render: " << error << '\n';
        return kExitBadInput;
    }

    qk::Driver_Module module(driver);
    if (!module.loaded()) {
        std::cerr << "qdv-render: cannot load the driver " << driver << ": " << module.error() << '\n';
        return kExitBadInput;
    }

    // Declared outside the try block, since the images and counts are needed after the replayer is
    // gone.
    scene::Rgba_Image image;
    scene::Gray16_Image depth;
    int action_calls = 0, standard_calls = 0;
    // A comparison needs the depth image even when no depth file is to be written.
    const bool want_depth = !a.depth.empty() || !a.compare_depth.empty();
    try {
        // The log is shared state, so it is emptied to hold this run's calls alone.
        qk::clear_call_log();
        scene::Replayer replayer(module.entry());
        replayer.run(parsed);
        replayer.finish();
        image = replayer.displayed_image();
        // Counted before the depth image is read back: that call is the tool's.
        action_calls = replayer.action_calls();
        standard_calls = replayer.calls_reaching_standard_actions();
        // Printed before the depth image is read back, for the same reason as the counts: that
        // read goes through an action record and could add an entry of its own.
        if (a.log) scene::print_call_log(std::cout);
        if (want_depth) depth = replayer.depth_image();
        // Comes last because reading the depth image can itself add a warning, for example when
        // there is no depth buffer.
        for (const std::string& w : replayer.warnings()) std::cerr << "qdv-render: warning: " << w << '\n';
    } catch (const scene::Scene_Error& e) {
        std::cerr << e.what() << '\n';
        return kExitBadInput;
    } catch (const std::bad_alloc&) {
        // Caught apart from other exceptions, because the text of bad_alloc varies with the
        // library and tells a user little.
        std::cerr << "qdv-render: out of memory\n";
        return kExitBadInput;
    } catch (const std::exception& e) {
        std::cerr << "qdv-render: " << e.what() << '\n';
        return kExitBadInput;
    }

    // A difference is remembered and does not end the run: both comparisons report, and outputs
    // that were asked for are still written so that they can be looked at.
    int status = 0;
    std::string report;
    if (!a.compare.empty() && !scene::same_rgb(image, expected, &report)) {
        std::cerr << "qdv-render: the window differs from " << a.compare << ": " << report << '\n';
        status = kExitDifferent;
    }
    if (!a.compare_depth.empty() && !scene::same_values(depth, expected_depth, &report)) {
        std::cerr << "qdv-render: the depth image differs from " << a.compare_depth << ": " << report << '\n';
        status = kExitDifferent;
    }

    // Both outputs are written whole before either replaces its target, so
    // that a failure leaves every existing file as it was; what goes
    // straight to standard output or a device, which cannot be taken back,
    // is written and closed last before the renames.
    struct Output {
        const std::string& path;
        scene::Output_File file;
        // The two image types share one table by passing through const void*. Each entry must
        // therefore pair its writer with an image of exactly the type the writer casts back to.
        // The lambdas capture nothing, which is what allows them to become plain function
        // pointers.
        bool (*write)(std::FILE*, const void*, std::string*);
        const void* image;
    };
    Output outputs[] = {
        {a.output, {},
         [](std::FILE* f, const void* i, std::string* e) {
             return scene::write_png_rgb(f, *static_cast<const scene::Rgba_Image*>(i), e);
         },
         &image},
        {a.depth, {},
         [](std::FILE* f, const void* i, std::string* e) {
             return scene::write_png_gray16(f, *static_cast<const scene::Gray16_Image*>(i), e);
         },
         &depth},
    };
    // Opens both before writing either, so that a name that cannot be opened is found before any
    // PNG data is produced.
    for (Output& out : outputs)
        if (!out.path.empty() && !out.file.open(out.path, &error)) {
            std::cerr << "qdv-render: " << error << '\n';
            return kExitBadInput;
        }
    // The first pass fills the outputs that will be put in place later, the second those written
    // directly. With "-o a.png --depth -" the window's data is written first, then the depth image
    // goes to standard output and is closed, and a.png is replaced in the loop after this one. If
    // standard output fails, a.png is untouched.
    for (bool in_place : {false, true})
        for (Output& out : outputs) {
            if (out.path.empty() || out.file.in_place() != in_place) continue;
            if (!out.write(out.file.stream(), out.image, &error)) {
                std::cerr << "qdv-render: cannot write " << out.file.name() << ": " << error << '\n';
                return kExitBadInput;
            }
            // Committing here closes a direct output and brings out an error that appears only
            // then, while the other output can still be held back.
            if (in_place && !out.file.commit(&error)) {
                std::cerr << "qdv-render: " << error << '\n';
                return kExitBadInput;
            }
        }
    for (Output& out : outputs)
        if (!out.path.empty() && !out.file.in_place() && !out.file.commit(&error)) {
            std::cerr << "qdv-render: " << error << '\n';
            return kExitBadInput;
        }

    // Goes to standard error because standard output may be carrying a PNG or the log.
    if (!a.quiet) {
        std::string written;
        // Joins the names, as in "wrote a.png and d.png"; a comparison without an output leaves
        // the text empty and gets its own wording.
        for (const Output& out : outputs)
            if (!out.path.empty()) written += (written.empty() ? "wrote " : " and ") + out.file.name();
        if (written.empty()) written = "wrote no image";
        std::cerr << "qdv-render: " << written << "; window " << image.width << " x " << image.height << "; "
                  << action_calls << (action_calls == 1 ? " action call, " : " action calls, ") << standard_calls
                  << " to the host's standard action"
                  << (standard_calls > 0 ? " (which draws nothing here; --log lists those calls)" : "") << '\n';
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before run, so that the handling is in place before the first temporary file can
    // exist.
    scene::Output_File::remove_temporaries_on_signals();
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        // Catches what run does not handle itself, such as a failed allocation while the arguments
        // or the scene are being read, so that the program still ends with a message and a defined
        // status.
        std::cerr << "qdv-render: " << e.what() << '\n';
        return kExitBadInput;
    }
}
