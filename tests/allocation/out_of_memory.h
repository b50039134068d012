// Out of memory from the n-th counted allocation on, and the same run made
// once without failures to count its allocations, K, and then again failing
// from each n in turn: the one way the test programs and the fuzz targets
// run out of memory.
//
// The host's switch is process-wide: an Out_Of_Memory turns it off again on
// every way out of its scope (an exception, a failed assertion), and before a
// crash report (std::terminate), so that nothing of one run leaks into the
// next or into the report.
#pragma once

#include <cstdint>
#include <exception>
#include <new>

#include "allocation/counted_new.h"
#include "facade.h"

namespace alloc_test {

class Out_Of_Memory {
public:
    // fail_from >= 1: from now on the fail_from-th counted allocation fails,
    // and every later one. 0: none fails; with counted, the steps still count
    // the runtime's operator new, so that such a run counts what a failing
    // one reaches.
    explicit Out_Of_Memory(int64_t fail_from, bool counted = false)
        : start_(qk::counted_allocations()), counted_(counted) {
        if (fail_from > 0) turn_on(fail_from);
    }
    ~Out_Of_Memory() { stop(); }
    Out_Of_Memory(const Out_Of_Memory&) = delete;
    Out_Of_Memory& operator=(const Out_Of_Memory&) = delete;

    // From the next counted allocation on, every one fails: for a test that
    // picks the failing allocation when it sees it asked for.
    void fail_from_next() { turn_on(qk::counted_allocations() - start_ + 1); }

    bool failing() const { return failing_; }
    // Counted from the start of the run; 0 in a run that fails nothing.
    int64_t fail_from() const { return fail_from_; }
    // True once the first failing allocation has been asked for.
    bool reached() const { return fail_from_ > 0 && allocations() >= fail_from_; }
    // Counted allocations since the start, up to stop().
    int64_t allocations() const { return (stopped_ ? end_ : qk::counted_allocations()) - start_; }

    // Nothing fails or is counted after this.
    void stop() {
        if (stopped_) return;
        if (failing_) qk::fail_allocations_from(0);
        end_ = qk::counted_allocations();
        stopped_ = true;
        failing_ = false;
    }

    // Runs s with the runtime's operator new counted (where the program
    // replaces it). False when s ran out of memory: a std::bad_alloc is taken
    // only while failing, as a host takes it that reports out of memory and
    // goes on; without a failure asked for, it is a fault of its own.
    template <class Step>
    bool step(Step&& s) {
        if (stopped_ || !(failing_ || counted_)) {
            s();
            return true;
        }
        Counting_Window window;
        if (!failing_) {
            s();
            return true;
        }
        try {
            s();
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

private:
    void turn_on(int64_t fail_from) {
        turn_off_on_terminate();
        fail_from_ = fail_from;
        failing_ = true;
        qk::fail_allocations_from(start_ + fail_from - qk::counted_allocations());
    }
    static void turn_off_on_terminate() {
        static const std::terminate_handler previous = std::set_terminate([] {
            qk::fail_allocations_from(0);
            if (previous) previous();
            std::abort();
        });
    }

    int64_t start_;
    int64_t end_ = 0;
    int64_t fail_from_ = 0;
    bool counted_;
    bool failing_ = false;
    bool stopped_ = false;
};

// The failing allocations to try once a run's K is known.
struct In_Turn {
    int64_t first = 1;
    int64_t last = 0;  // 0: K
    int64_t stride = 1;
};
struct Every_Allocation {
    In_Turn operator()(int64_t) const { return {}; }
};

// Calls run(memory) once with memory counting and nothing failing, and then
// once failing from each n that schedule(K) gives, while run answers true.
// Whatever run does after it starts is counted, up to memory.stop() (or its
// end): its own setup belongs before. Returns K.
template <class Run, class Schedule = Every_Allocation>
int64_t fail_each_allocation_in_turn(Run&& run, Schedule schedule = {}) {
    int64_t k = 0;
    {
        Out_Of_Memory memory(0, true);
        const bool go_on = run(memory);
        memory.stop();
        k = memory.allocations();
        if (!go_on) return k;
    }
    const In_Turn turn = schedule(k);
    const int64_t last = turn.last > 0 ? turn.last : k;
    for (int64_t n = turn.first; n >= 1 && n <= last; n += turn.stride > 0 ? turn.stride : 1) {
        Out_Of_Memory memory(n);
        if (!run(memory)) break;
    }
    return k;
}

// The counted allocations of one step that fails nothing.
template <class Step>
int64_t allocations_of(Step&& s) {
    Out_Of_Memory memory(0, true);
    memory.step(s);
    memory.stop();
    return memory.allocations();
}

// True when s, failing from its n-th counted allocation on, ran out of memory.
template <class Step>
bool runs_out_failing_from(int64_t n, Step&& s) {
    Out_Of_Memory memory(n);
    return !memory.step(s);
}

}  // namespace alloc_test
