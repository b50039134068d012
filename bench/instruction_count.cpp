// The side-by-side benchmark's workloads drawn by the driver alone, for
// callgrind to count the instructions of (bench/instructions runs it).
//
// Wall clock on a shared machine wanders; an instruction count does not. Each
// workload is set up and drawn once as the benchmark does before its timed
// loop (so that the depth buffer holds what the timed pictures find), then
// drawn once more with collection switched on around that picture alone, and
// the counts dumped under the workload's key. Setup, the covered-pixel count
// and the first picture are not counted.
//
//   instruction_count --meta=PATH [--workloads=WORD,...] [--module=PATH]
// writes one line per workload to PATH: key, title, primitives, covered
// pixels, why it did not draw (empty when it did) and the hash of the
// buffers after the counted picture (for comparing two builds' pictures).
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "peer_backend.h"

namespace {

std::string directory_of_self() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return ".";
    buffer[n] = 0;
    std::string path = buffer;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string clean(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::string meta_path, module_path;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--meta=", 0) == 0) {
            meta_path = arg.substr(7);
        } else if (arg.rfind("--module=", 0) == 0) {
            module_path = arg.substr(9);
        } else if (arg.rfind("--workloads=", 0) == 0) {
            std::stringstream list(arg.substr(12));
            std::string word;
            while (std::getline(list, word, ','))
                if (!word.empty()) words.push_back(word);
        } else {
            std::fprintf(stderr, "usage: %s --meta=PATH [--workloads=WORD,...] [--module=PATH]\n", argv[0]);
            return 2;
        }
    }
    if (meta_path.empty()) {
        std::fprintf(stderr, "instruction_count: --meta=PATH is needed\n");
        return 2;
    }
    if (!RUNNING_ON_VALGRIND) {
        std::fprintf(stderr, "instruction_count: run it under callgrind (bench/instructions does)\n");
        return 2;
    }
    if (module_path.empty()) module_path = directory_of_self() + "/" + QDV_MODULE_NAME;

    std::vector<peer::Workload> workloads = peer::make_workloads();
    peer::keep_workloads(workloads, words);
    std::string error;
    std::unique_ptr<peer::Backend> driver = peer::make_driver_backend(module_path, error);
    if (!driver) {
        std::fprintf(stderr, "instruction_count: %s\n", error.c_str());
        return 1;
    }
    std::ofstream meta(meta_path);
    for (const peer::Workload& w : workloads) {
        const peer::Probe probe = driver->prepare(w);
        uint64_t hash = 0;
        if (probe.ok) {
            driver->begin(w);
            driver->draw(w);  // the steady state the timed loop draws in
            CALLGRIND_TOGGLE_COLLECT;
            driver->draw(w);
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_DUMP_STATS_AT(w.key.c_str());
            hash = driver->picture_hash(w);
        }
        meta << w.key << '\t' << clean(w.title) << '\t' << w.primitives << '\t' << probe.covered << '\t'
             << (probe.ok ? "" : clean(probe.note.empty() ? "n/a" : probe.note)) << '\t' << std::hex << hash
             << std::dec << '\n';
    }
    return 0;
}
