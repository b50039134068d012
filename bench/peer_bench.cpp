// The driver side by side with the software renderers a user would take
// instead: Mesa's llvmpipe on one thread and on all threads, and softpipe,
// through OSMesa, on the same pictures, in one run, printed as one table.
//
// Mesa picks its Gallium driver and llvmpipe its thread count once per
// process, from the environment, so each peer runs in a child: this program
// executed again with --peer=NAME and the environment set, its results
// handed back through a file. The driver and the memset bound run in the
// parent.
//
//   peer_bench [--peers=llvmpipe1,llvmpipe,softpipe] [--workloads=WORD,...] [--module=PATH] [--verbose]
//              [--benchmark_...]
//   peer_bench --peer=NAME [--result-file=PATH] [--workloads=WORD,...] [--verbose] [--benchmark_...]
// --workloads keeps the workloads whose key holds one of the words, or ends
// in it when the word ends in '$' (nothing else is even drawn, which keeps a
// profile of one workload clean).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "peer_backend.h"

namespace {

using peer::Backend;
using peer::Probe;
using peer::Workload;

// One workload's outcome on one renderer. An ok probe can still carry a negative time, for
// instance when --benchmark_filter leaves its benchmark out; cell then prints "not run".
struct Result {
    Probe probe;
    double ms = -1.0;  // per picture; negative when not timed
};

// One renderer's side of the table. The name is an identifier: it starts the benchmark names and
// finds llvmpipe1 for the last column, while the title is only printed. Once error is set, cell
// and time_of no longer look at the results.
struct Column {
    std::string name;   // driver, llvmpipe1, llvmpipe, softpipe, memset
    std::string title;  // the table's header
    std::string description;
    std::string error;  // the whole column failed
    std::map<std::string, Result> results;  // by workload key
};

// How one peer's child is started. The gallium word serves twice: the parent exports it as
// GALLIUM_DRIVER, and the child expects to find it in the renderer string.
struct Peer_Spec {
    std::string name;
    std::string title;
    std::string gallium;
    std::string threads;  // LP_NUM_THREADS; empty: unset
};

// hardware_concurrency may return 0 when it cannot tell; falling back to 1 keeps both the thread
// setting and the column title meaningful.
unsigned hardware_threads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n ? n : 1;
}

// Read by the parent to start children and by the child to look up its gallium word. A thread
// count of "0" turns llvmpipe's worker threads off, so it rasterizes on the calling thread; that
// is the one-thread column.
std::vector<Peer_Spec> known_peers() {
    const std::string all = std::to_string(hardware_threads());
    return {
        {"llvmpipe1", "llvmpipe 1 thread", "llvmpipe", "0"},
        {"llvmpipe", "llvmpipe " + all + " threads", "llvmpipe", all},
        {"softpipe", "softpipe", "softpipe", ""},
    };
}

// Keeps each benchmark's time per picture; prints Google Benchmark's own
// report only when asked.
class Capture_Reporter final : public benchmark::ConsoleReporter {
public:
    // Colored output only on a terminal, so that a redirected verbose report holds no escape
    // sequences.
    explicit Capture_Reporter(bool verbose)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular), verbose_(verbose) {}

    // Returning false here would make the library give up before it runs a benchmark, so the quiet
    // case has to return true.
    bool ReportContext(const Context& context) override {
        return verbose_ ? ConsoleReporter::ReportContext(context) : true;
    }

    // Stores times under function_name, which leaves out suffixes such as "/real_time" and
    // therefore equals what benchmark_name built. Runs that ended in an error store nothing and
    // later read as not timed.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate) {
                // The other aggregates (mean, deviation) are dropped, so medians_ holds one number
                // a benchmark.
                if (run.aggregate_name == "median") medians_[name] = run.GetAdjustedRealTime();
            } else {
                // The adjusted time is already per iteration and in the benchmark's own unit, and
                // one iteration is one picture.
                samples_[name].push_back(run.GetAdjustedRealTime());
            }
        }
        if (verbose_) ConsoleReporter::ReportRuns(runs);
    }

    // Milliseconds (every benchmark here reports in them); the median of
    // repetitions when there are any.
    double milliseconds(const std::string& name) const {
        // The library's median wins. Without one the samples are sorted and the middle taken, the
        // upper of the two for an even count: of 4 samples it is the third. A name that was never
        // reported gives -1.
        if (auto m = medians_.find(name); m != medians_.end()) return m->second;
        auto s = samples_.find(name);
        if (s == samples_.end() || s->second.empty()) return -1.0;
        std::vector<double> v = s->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }

private:
    bool verbose_;
    std::map<std::string, double> medians_;
    std::map<std::string, std::vector<double>> samples_;
};

// Registration and collect both build the name here, since the reporter finds times by exact
// match. The backend's prefix keeps the same workload apart in the driver and memset columns,
// which share one reporter.
std::string benchmark_name(const std::string& backend, const Workload& w) { return backend + "/" + w.key; }

// Probe every workload, then time those that drew, in one Google Benchmark run.
void prepare_and_register(Backend& backend, Column& column, const std::vector<Workload>& workloads) {
    column.description = backend.describe();
    for (const Workload& w : workloads) {
        // The entry is made even when the probe fails, so that its note reaches the table in place
        // of a time.
        Result& result = column.results[w.key];
        result.probe = backend.prepare(w);
        // Nothing is registered for it, so ms stays at -1.
        if (!result.probe.ok) continue;
        // The registered function keeps plain pointers, so the backend and the workloads vector
        // must stay alive and unmoved until RunSpecifiedBenchmarks has returned.
        Backend* b = &backend;
        const Workload* wp = &w;
        // Registration only stores the function; nothing is timed yet. Real time matters for the
        // threaded peer, because work done on llvmpipe's own threads would not show in the calling
        // thread's CPU time.
        benchmark::RegisterBenchmark(benchmark_name(column.name, w).c_str(),
                                     [b, wp](benchmark::State& state) {
                                         // The library calls this function several times while it
                                         // settles on an iteration count, and again for each
                                         // repetition. Each call makes the state current and draws
                                         // one picture before the clock starts with the loop
                                         // below.
                                         b->begin(*wp);
                                         b->draw(*wp);  // reach the steady state first
                                         for (auto _ : state) b->draw(*wp);
                                         // Workloads with no primitives report a byte rate over
                                         // the whole picture, because an item rate would be zero.
                                         if (wp->primitives)
                                             state.SetItemsProcessed(int64_t(state.iterations()) * wp->primitives);
                                         else
                                             state.SetBytesProcessed(int64_t(state.iterations()) * peer::kWidth *
                                                                     peer::kHeight * 6);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

// Must run after RunSpecifiedBenchmarks and with the reporter that run used. Workloads that failed
// their probe are skipped and keep their -1.
void collect(const Capture_Reporter& reporter, Column& column, const std::vector<Workload>& workloads) {
    for (const Workload& w : workloads) {
        Result& result = column.results[w.key];
        if (result.probe.ok) result.ms = reporter.milliseconds(benchmark_name(column.name, w));
    }
}

// --- child: one peer --------------------------------------------------------

std::string clean(std::string s) {
    // Tabs separate the fields of the result file and newlines its records, so neither may appear
    // inside a text.
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

// Writes the format read_column parses: one record a line, its kind first, tabs between fields.
// The covered count is not passed on, since the table takes it from the driver's column alone.
void write_column(const Column& column, const std::string& path) {
    std::ofstream out(path);
    // Written even when the column failed, so a child that got this far never leaves the file
    // empty, which the parent would take for a dead process.
    out << "description\t" << clean(column.description) << "\n";
    if (!column.error.empty()) out << "error\t" << clean(column.error) << "\n";
    // The stream writes ms with its default six significant digits, so 12.3456789 arrives as
    // 12.3457, more than format_ms shows. The note goes last because it may be empty.
    for (const auto& [key, r] : column.results)
        out << "result\t" << key << "\t" << (r.probe.ok ? 1 : 0) << "\t" << r.ms << "\t" << r.probe.pixels << "\t"
            << clean(r.probe.note) << "\n";
}

// Returns whether the file held anything at all. The parent creates it empty, so false means the
// child ended before write_column.
bool read_column(Column& column, const std::string& path) {
    std::ifstream in(path);
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string part;
        while (std::getline(ss, part, '\t')) f.push_back(part);
        // An empty line splits into no fields, and f[0] below needs at least one.
        if (f.empty()) continue;
        any = true;
        if (f[0] == "description" && f.size() > 1) column.description = f[1];
        else if (f[0] == "error" && f.size() > 1) column.error = f[1];
        else if (f[0] == "result" && f.size() >= 5) {
            // Five fields are enough: getline yields nothing after a final tab, so a record with
            // an empty note has 5 fields, not 6, and the note is then set empty.
            Result& r = column.results[f[1]];
            r.probe.ok = f[2] == "1";
            r.ms = std::strtod(f[3].c_str(), nullptr);
            r.probe.pixels = std::strtoll(f[4].c_str(), nullptr, 10);
            r.probe.note = f.size() > 5 ? f[5] : "";
        }
    }
    return any;
}

// Probes, times and hands back one peer. Failing to create the backend is reported through
// column.error, which reaches the parent as the file's error record; the exit status stays 0 in
// that case too.
int run_child(const std::string& peer_name, const std::string& result_file, bool verbose,
              const std::vector<Workload>& workloads) {
    Column column;
    column.name = peer_name;
    // Stays empty when no known peer has the name, which is how an unknown peer is told from one
    // whose backend fails.
    std::string expected;
    for (const Peer_Spec& p : known_peers())
        if (p.name == peer_name) expected = p.gallium;
    std::unique_ptr<Backend> backend;
    if (expected.empty()) column.error = "unknown peer " + peer_name;
    else backend = peer::make_osmesa_backend(expected, column.error);
    if (backend) {
        prepare_and_register(*backend, column, workloads);
        Capture_Reporter reporter(verbose);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        collect(reporter, column, workloads);
    } else {
        std::fprintf(stderr, "peer_bench: %s: %s\n", peer_name.c_str(), column.error.c_str());
    }
    if (!result_file.empty()) {
        // With a result file the numbers go to the parent, which prints the table. Without one,
        // the child was started by hand and prints its own plain list, where an untimed workload
        // shows -1.000 ms and its note.
        write_column(column, result_file);
    } else {
        for (const Workload& w : workloads) {
            const Result& r = column.results[w.key];
            std::printf("%-56s %12.3f ms  %9lld pixels  %s\n", w.title.c_str(), r.ms, (long long)r.probe.pixels,
                        r.probe.note.c_str());
        }
    }
    // Only now may the backend go: the registered benchmarks point at it while they run.
    backend.reset();
    return 0;
}

// --- parent: the driver, the bound and the table -----------------------------

std::string self_path() {
    char buffer[PATH_MAX];
    // readlink does not terminate what it writes, so one byte is held back for the zero below. On
    // failure the path is empty, which directory_of turns into ".".
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return {};
    buffer[n] = 0;
    return buffer;
}

// "/opt/bench/tool" gives "/opt/bench". "/tool" gives an empty string, which is still right for
// the caller: it appends "/" and a file name.
std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Runs one peer from start to finish and waits for it. Failures end up in column.error instead of
// stopping the program, so the remaining peers still run.
void run_peer_process(const Peer_Spec& spec, const std::vector<std::string>& forwarded, bool verbose, Column& column) {
    column.name = spec.name;
    column.title = spec.title;
    // mkstemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char path_template[] = "/tmp/peer_bench.XXXXXX";
    const int fd = mkstemp(path_template);
    if (fd < 0) {
        column.error = "no temporary file";
        return;
    }
    // Only the name is needed; the child opens the file again by path.
    close(fd);
    const std::string result_file = path_template;
    const std::string self = self_path();
    // These strings must outlive the fork, since the child's argv points into them. The first is
    // both the program to execute and its argv[0].
    std::vector<std::string> args = {self, "--peer=" + spec.name, "--result-file=" + result_file};
    if (verbose) args.push_back("--verbose");
    args.insert(args.end(), forwarded.begin(), forwarded.end());

    std::fprintf(stderr, "peer_bench: running %s ...\n", spec.title.c_str());
    // Gets the parent's buffered text out before the child starts writing to the same streams.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Set after the fork, so the parent's environment and the next peer's are untouched.
        // LP_NUM_THREADS is removed when the peer has no count, or a value from the user's shell
        // would be inherited.
        setenv("GALLIUM_DRIVER", spec.gallium.c_str(), 1);
        if (spec.threads.empty()) unsetenv("LP_NUM_THREADS");
        else setenv("LP_NUM_THREADS", spec.threads.c_str(), 1);
        // execv wants mutable pointers with a null at the end.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(self.c_str(), argv.data());
        std::perror("peer_bench: exec");
        // Reached only when execv failed. _exit skips the exit handlers and stream buffers copied
        // from the parent. The result file is still empty then, so the parent reports "peer
        // process exited 127".
        _exit(127);
    }
    int status = 0;
    // A failed fork gives a negative pid, and the test stops there without waiting.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        column.error = "could not run the peer process";
    } else if (!read_column(column, result_file)) {
        // The exit status is consulted only when the file is empty; results that were written
        // count however the child ended.
        column.error = WIFSIGNALED(status) ? "peer process died of signal " + std::to_string(WTERMSIG(status))
                                           : "peer process exited " + std::to_string(WEXITSTATUS(status));
    }
    column.title = spec.title;
    std::remove(result_file.c_str());
}

// Gives about four significant digits at any size: 3.14159 becomes "3.142 ms", 42.5 "42.50 ms" and
// 123.456 "123.5 ms". The choice looks at the unrounded value, so 9.9996 prints as "10.000 ms".
std::string format_ms(double ms) {
    char b[32];
    std::snprintf(b, sizeof(b), ms < 10 ? "%.3f ms" : ms < 100 ? "%.2f ms" : "%.1f ms", ms);
    return b;
}

std::string format_rate(double mega) {
    char b[32];
    std::snprintf(b, sizeof(b), mega < 100 ? "%.1f" : "%.0f", mega);
    return b;
}

std::string format_ratio(double r) {
    char b[32];
    std::snprintf(b, sizeof(b), "%.2fx", r);
    return b;
}

// A time, or why there is none.
std::string cell(const Column& column, const std::string& key) {
    // The order matters: a failed column hides its entries, a missing entry has no note to show, a
    // failed probe explains itself, and only then is a negative time a benchmark that did not run.
    if (!column.error.empty()) return "n/a (failed)";
    auto it = column.results.find(key);
    if (it == column.results.end()) return "n/a";
    const Result& r = it->second;
    if (!r.probe.ok) return r.probe.note.empty() ? "n/a" : r.probe.note;
    if (r.ms < 0) return "not run";
    return format_ms(r.ms);
}

// Folds every reason for a missing time into a negative number, so print_table needs one test,
// greater than zero, before it divides.
double time_of(const Column& column, const std::string& key) {
    if (!column.error.empty()) return -1.0;
    auto it = column.results.find(key);
    if (it == column.results.end() || !it->second.probe.ok) return -1.0;
    return it->second.ms;
}

void print_table(const std::vector<Workload>& workloads, const Column& driver, const std::vector<Column>& peers,
                 const Column& bound) {
    // The cells are all formatted first, because a column's width is known only when its last row
    // is.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> header = {"workload", "driver", "driver Mpx/s", "8-bit / 32-bit"};
    for (const Column& p : peers) {
        header.push_back(p.title);
        header.push_back("ratio");
    }
    header.push_back("memset");
    header.push_back("ratio");
    header.push_back("ahead of llvmpipe 1 thread");
    rows.push_back(header);

    // Stays null when llvmpipe1 was not among the peers; the last column then shows "-" in each
    // row.
    const Column* single = nullptr;
    for (const Column& p : peers)
        if (p.name == "llvmpipe1") single = &p;

    for (const Workload& w : workloads) {
        std::vector<std::string> row = {w.title, cell(driver, w.key)};
        const double d = time_of(driver, w.key);
        const auto it = driver.results.find(w.key);
        const int64_t covered = it == driver.results.end() ? 0 : it->second.probe.covered;
        // Pixels over milliseconds times 1000 is millions of pixels a second: 1,000,000 pixels in
        // 2 ms give 1,000,000 / 2000 = 500.
        row.push_back(d > 0 && covered > 0 ? format_rate(double(covered) / (d * 1e3)) : "-");
        // The dithered buffer's time against the same picture in the 32-bit one.
        const double sibling = w.sibling.empty() ? -1.0 : time_of(driver, w.sibling);
        // 3 ms for the dithered picture against 2 ms for its sibling prints "1.50x". Rows without
        // a sibling stay blank.
        row.push_back(d > 0 && sibling > 0 ? format_ratio(d / sibling) : "");
        // Both ways through push exactly two cells, to match the two headers each renderer has.
        // The ratio is the peer's time over the driver's: 6 ms against 2 ms gives "3.00x".
        auto add_peer = [&](const Column& p, bool show) {
            if (!show) {
                row.push_back("");
                row.push_back("");
                return;
            }
            row.push_back(cell(p, w.key));
            const double t = time_of(p, w.key);
            row.push_back(d > 0 && t > 0 ? format_ratio(t / d) : "-");
        };
        for (const Column& p : peers) add_peer(p, true);
        add_peer(bound, w.memset_bound);
        const double s = single ? time_of(*single, w.key) : -1.0;
        // A tie counts as "NO": the driver has to be strictly faster.
        row.push_back(d > 0 && s > 0 ? (d < s ? "yes" : "NO") : "-");
        rows.push_back(row);
    }

    // Rows must not have more cells than the header, since the loop below indexes width by cell. A
    // column added to the header needs its cell in each row.
    std::vector<std::size_t> width(header.size(), 0);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i) width[i] = std::max(width[i], row[i].size());
    auto print_row = [&](const std::vector<std::string>& row) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            std::string c = row[i];
            const std::size_t pad = width[i] - c.size();
            // The workload titles align left, the numbers right.
            line += i == 0 ? c + std::string(pad, ' ') : std::string(pad, ' ') + c;
            if (i + 1 < row.size()) line += " | ";
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::printf("%s\n", line.c_str());
    };
    print_row(rows[0]);
    std::string rule;
    for (std::size_t i = 0; i < width.size(); ++i) {
        rule += std::string(width[i], '-');
        // As wide as the " | " between cells, so the rule's bars stand under the header's.
        if (i + 1 < width.size()) rule += "-|-";
    }
    std::printf("%s\n", rule.c_str());
    for (std::size_t r = 1; r < rows.size(); ++r) print_row(rows[r]);
}

// The first column must be the driver's, because the covered count is read from there, and the
// list must not be empty.
void print_coverage(const std::vector<Workload>& workloads, const std::vector<const Column*>& columns) {
    std::printf("\nPixels each renderer changed when drawing the workload once from cleared buffers, and the pixels the\n"
                "driver's primitives cover each drawn alone (both outside timing):\n");
    std::printf("%-56s %20s", "workload", "driver, each alone");
    for (const Column* c : columns) std::printf(" %20s", c->title.c_str());
    std::printf("\n");
    for (const Workload& w : workloads) {
        std::printf("%-56s", w.title.c_str());
        const auto it = columns.front()->results.find(w.key);
        if (it == columns.front()->results.end() || it->second.probe.covered == 0) std::printf(" %20s", "-");
        else std::printf(" %20lld", (long long)it->second.probe.covered);
        for (const Column* c : columns) {
            auto it = c->results.find(w.key);
            // probe.ok is not asked: a picture that drew but failed a later check still shows its
            // pixels here. Zero prints as "-".
            if (!c->error.empty() || it == c->results.end() || it->second.probe.pixels == 0) std::printf(" %20s", "-");
            else std::printf(" %20lld", (long long)it->second.probe.pixels);
        }
        std::printf("\n");
    }
}

// The order of steps carries data: the driver's probes supply the memset bound's pixel counts, and
// both are timed before the first peer starts, so no child competes with them for the machine.
int run_parent(const std::string& module_path, const std::vector<std::string>& peer_names,
               const std::vector<std::string>& forwarded, bool verbose, const std::vector<Workload>& workloads) {
    Column driver{"driver", "driver", "", "", {}};
    Column bound{"memset", "memset", "", "", {}};
    std::unique_ptr<Backend> driver_backend = peer::make_driver_backend(module_path, driver.error);
    // The bound writes the bytes of the pixels the driver's probe found covered.
    std::unique_ptr<Backend> memset_backend = peer::make_memset_backend([&driver](const Workload& w) -> int64_t {
        // Looked up when the bound asks, not when it is made, so the driver's results are in place
        // by then. A failed probe or an absent driver counts as 0 pixels.
        const auto it = driver.results.find(w.key);
        return it == driver.results.end() || !it->second.probe.ok ? 0 : it->second.probe.covered;
    });
    // Without the driver the run goes on: its cells read "n/a (failed)" and the peers are still
    // measured.
    if (driver_backend) prepare_and_register(*driver_backend, driver, workloads);
    else std::fprintf(stderr, "peer_bench: driver: %s\n", driver.error.c_str());
    prepare_and_register(*memset_backend, bound, workloads);
    std::fprintf(stderr, "peer_bench: running the driver and the memset bound ...\n");
    {
        Capture_Reporter reporter(verbose);
        // One run times both columns; collect then separates them by the names' prefix.
        benchmark::RunSpecifiedBenchmarks(&reporter);
        collect(reporter, driver, workloads);
        collect(reporter, bound, workloads);
    }

    std::vector<Column> peers;
    // Columns follow the order of --peers, one child at a time, since run_peer_process waits for
    // its own.
    for (const std::string& name : peer_names) {
        for (const Peer_Spec& spec : known_peers()) {
            if (spec.name != name) continue;
            peers.emplace_back();
            run_peer_process(spec, forwarded, verbose, peers.back());
        }
    }

    std::printf("\nraster.qdv beside OSMesa, %d x %d, 32-bit color (8-bit where a row says so), 16-bit depth, depth test less-or-equal.\n",
                peer::kWidth, peer::kHeight);
    std::printf("Time per picture (wall clock, lower is better); ratio = peer time / driver time (above 1: the driver is faster).\n");
    std::printf("driver Mpx/s: the pixels the primitives cover, each drawn alone (overlaps counted every time), per second;\n");
    std::printf("8-bit / 32-bit: the 8-bit dithered picture's time over the same picture's in the 32-bit buffer;\n");
    std::printf("memset: of the bytes the covered pixels write (color and depth), its ratio the driver's share of that bound.\n\n");
    print_table(workloads, driver, peers, bound);
    std::printf("\nRenderers:\n");
    std::printf("  driver: %s\n", driver.error.empty() ? (module_path).c_str() : driver.error.c_str());
    for (const Column& p : peers)
        std::printf("  %s: %s\n", p.title.c_str(), p.error.empty() ? p.description.c_str() : p.error.c_str());
    // The driver goes first, as print_coverage expects. Pointers into peers are fine here because
    // the vector no longer grows.
    std::vector<const Column*> all = {&driver};
    for (const Column& p : peers) all.push_back(&p);
    print_coverage(workloads, all);
    driver_backend.reset();
    return 0;
}

// Empty parts are dropped, so "a,,b" gives two words and an empty string none.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, sep))
        if (!part.empty()) out.push_back(part);
    return out;
}

// The '=' in the prefix keeps similar options apart: "--peers=x" does not match "--peer=". On a
// mismatch value is left alone.
bool take(const std::string& arg, const char* prefix, std::string& value) {
    const std::size_t n = std::strlen(prefix);
    if (arg.compare(0, n, prefix) != 0) return false;
    value = arg.substr(n);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string peer_name, result_file, module_path, peers_list = "llvmpipe1,llvmpipe,softpipe";
    std::vector<std::string> workload_words;
    bool verbose = false;
    std::vector<std::string> forwarded;
    std::vector<char*> benchmark_argv = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        if (take(arg, "--peer=", value)) peer_name = value;
        else if (take(arg, "--result-file=", value)) result_file = value;
        else if (take(arg, "--module=", value)) module_path = value;
        else if (take(arg, "--peers=", value)) peers_list = value;
        else if (take(arg, "--workloads=", value)) {
            // Used here and also forwarded whole, so that the children select the same workloads.
            workload_words = split(value, ',');
            forwarded.push_back(arg);
        }
        else if (arg == "--verbose") verbose = true;
        else if (arg == "--help" || arg == "-h") {
            std::printf(
                "usage: %s [--peers=llvmpipe1,llvmpipe,softpipe] [--workloads=WORD,...] [--module=PATH] [--verbose]\n"
                "          [--benchmark_...]\n"
                "       %s --peer=NAME [--result-file=PATH] [--workloads=WORD,...] [--verbose] [--benchmark_...]\n",
                argv[0], argv[0]);
            return 0;
        } else {
            // Anything unknown is left for the library to accept or reject below. The prefix test
            // also holds back --benchmark_out_format.
            benchmark_argv.push_back(argv[i]);
            // The parent's output files stay the parent's.
            if (arg.rfind("--benchmark_out", 0) != 0) forwarded.push_back(arg);
        }
    }
    // A shared or just-woken machine makes single runs wander: by default
    // each time is the median of three, each after a warm-up.
    std::vector<std::string> defaults;
    // Looks for the flag by prefix in the original arguments, so a user's value, whatever it is,
    // keeps the default out.
    auto given = [&](const char* flag) {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
        return false;
    };
    if (!given("--benchmark_repetitions")) defaults.push_back("--benchmark_repetitions=3");
    if (!given("--benchmark_min_warmup_time")) defaults.push_back("--benchmark_min_warmup_time=0.3");
    if (!given("--benchmark_report_aggregates_only")) defaults.push_back("--benchmark_report_aggregates_only=true");
    // The defaults list is complete by now, so pointers into its strings stay valid. The children
    // get the same flags spelled out and, finding them given, add none of their own.
    for (std::string& d : defaults) {
        benchmark_argv.push_back(d.data());
        forwarded.push_back(d);
    }
    // Counted before the closing null goes in, which is not an argument.
    int benchmark_argc = int(benchmark_argv.size());
    benchmark_argv.push_back(nullptr);
    // Initialize takes out the flags it knows and lowers the count; whatever is left was not
    // understood and ends the program.
    benchmark::Initialize(&benchmark_argc, benchmark_argv.data());
    if (benchmark::ReportUnrecognizedArguments(benchmark_argc, benchmark_argv.data())) return 2;

    std::vector<Workload> workloads = peer::make_workloads();
    // Has to come before the benchmarks are registered, since those keep pointers to the vector's
    // elements.
    peer::keep_workloads(workloads, workload_words);
    int status;
    if (!peer_name.empty()) {
        status = run_child(peer_name, result_file, verbose, workloads);
    } else {
        // The driver module is expected beside the executable. Only the parent loads it, so
        // --module is not forwarded.
        if (module_path.empty()) module_path = directory_of(self_path()) + "/" + QDV_MODULE_NAME;
        status = run_parent(module_path, split(peers_list, ','), forwarded, verbose, workloads);
    }
    benchmark::Shutdown();
    return status;
}
