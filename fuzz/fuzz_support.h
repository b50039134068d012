// What both fuzz targets share: reading values out of the fuzzer's bytes, the
// awkward numbers callers hand a driver, and the checks made after every input.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <exception>
#include <new>

#include "allocation/out_of_memory.h"
#include "facade.h"
#include "quarrowkit.h"

extern "C" QK_Renderer_Data* QN_Renderer(const QK_Renderer_Data* const* creation);

namespace fuzz {

// Reads from the front; an exhausted input reads as zeros, so every prefix of
// an input is an input too and the fuzzer's truncations stay meaningful.
class Input {
public:
    Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return position_ >= size_; }
    std::size_t remaining() const { return empty() ? 0 : size_ - position_; }

    uint8_t u8() { return empty() ? 0 : data_[position_++]; }
    uint16_t u16() { return uint16_t(u8() | uint16_t(u8()) << 8); }
    uint32_t u32() { return uint32_t(u16()) | uint32_t(u16()) << 16; }
    uint64_t u64() { return uint64_t(u32()) | uint64_t(u32()) << 32; }
    int32_t i32() { return int32_t(u32()); }
    bool flag() { return (u8() & 1) != 0; }
    // 0 .. n - 1 (n >= 1), from one byte when n fits in it.
    int32_t below(int32_t n) {
        if (n <= 1) return 0;
        if (n <= 256) return int32_t(u8() % uint32_t(n));
        return int32_t(u16() % uint32_t(n));
    }
    int32_t between(int32_t lo, int32_t hi) { return lo + below(hi - lo + 1); }
    // The bytes left, handed out in order.
    const uint8_t* take(std::size_t n, std::size_t* got) {
        const std::size_t k = n < remaining() ? n : remaining();
        const uint8_t* p = data_ + position_;
        position_ += k;
        *got = k;
        return p;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// Integers where 32-bit arithmetic on coordinates goes wrong.
inline int32_t special_int(uint8_t k) {
    static const int32_t values[] = {
        std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min() + 1,
        std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max() - 1,
        1 << 30, -(1 << 30), (1 << 30) - 1, 1 << 24, -(1 << 24), (1 << 16), -(1 << 16), (1 << 16) - 1,
        (1 << 15), -(1 << 15), (1 << 15) - 1, (1 << 17), -(1 << 17), 1 << 20, -(1 << 20), 46341, -46341,
        0, -1, 1, 0xFFFF, 0x10000, 0x7FFF8000, -0x7FFF8000,
    };
    return values[k % (sizeof values / sizeof values[0])];
}

inline float special_float(uint8_t k) {
    static const float values[] = {
        std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
        std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(), -0.0f, 1e30f, -1e30f,
        2147483648.0f, -2147483648.0f, 2147483520.0f, -2147483520.0f, 4294967296.0f, 65536.0f, -65536.0f,
        16777216.0f, -16777216.0f, 8388608.5f, 32767.5f, -32768.5f, 0.49999997f, 0.5f, -0.5f, 1.5f, 65535.0f,
        65535.99f, 65536.5f, 1e10f, -1e10f,
    };
    return values[k % (sizeof values / sizeof values[0])];
}

inline double special_double(uint8_t k) {
    static const double values[] = {
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(), -0.0, 1e300, -1e300,
        2147483648.0, -2147483649.0, 2147483647.5, 9.2233720368547758e18, -9.2233720368547758e18, 1e30, -1e30,
        3.4028235677973366e38, 65536.0, -65536.0, 0.49999999999999994, 0.5, -0.5, 65535.999999, 1e10, -1e10,
    };
    return values[k % (sizeof values / sizeof values[0])];
}

// A value in [lo, hi] most of the time, else one of the special ones or raw bits.
inline int32_t int_near(Input& in, int32_t lo, int32_t hi) {
    const uint8_t s = in.u8();
    if (s < 200) {
        const int64_t span = int64_t(hi) - lo + 1;
        const int64_t v = int64_t(lo) + int64_t(in.u16()) % (span > 0 ? span : 1);
        return int32_t(v);
    }
    if (s < 216) return int32_t(int64_t(lo) + int8_t(in.u8()) * 64);
    if (s < 240) return special_int(in.u8());
    return in.i32();
}

inline float float_near(Input& in, int32_t lo, int32_t hi) {
    const uint8_t s = in.u8();
    if (s < 160) return float(int_near(in, lo, hi)) + float(in.u8() & 15) / 16.0f;
    if (s < 200) return float(int_near(in, lo, hi)) + float(in.u8()) / 256.0f - 0.5f;
    if (s < 236) return special_float(in.u8());
    float f;
    const uint32_t bits = in.u32();
    std::memcpy(&f, &bits, 4);
    return f;
}

inline double double_near(Input& in, int32_t lo, int32_t hi) {
    const uint8_t s = in.u8();
    if (s < 160) return double(int_near(in, lo, hi)) + double(in.u8() & 15) / 16.0;
    if (s < 200) return double(int_near(in, lo, hi)) + double(in.u16()) / 65536.0 - 0.5;
    if (s < 236) return special_double(in.u8());
    double d;
    const uint64_t bits = in.u64();
    std::memcpy(&d, &bits, 8);
    return d;
}

inline QK_RGB32 color(Input& in) { return rgb32_from_word(in.u32()); }

// --- out of memory -------------------------------------------------------------------------

// An input whose first byte is this marker (no seed in the old form starts
// with it) is followed by a 16-bit n: the input that comes after runs with
// the n-th counted allocation and every later one failing (n = 0: none).
constexpr uint8_t kFailingAllocationMarker = 0xA5;

// Takes the marker and n off the front of an input; 0 for an input without.
inline int64_t take_failing_allocation(const uint8_t*& data, std::size_t& size) {
    if (size < 3 || data[0] != kFailingAllocationMarker) return 0;
    const int64_t n = int64_t(data[1]) | int64_t(data[2]) << 8;
    data += 3;
    size -= 3;
    return n;
}

// True when QDV_FUZZ_EVERY_ALLOCATION is set: each input given is run once
// to count its allocations, K, and then K times more, failing from each.
inline bool every_allocation_in_turn() { return std::getenv("QDV_FUZZ_EVERY_ALLOCATION") != nullptr; }

// A crash report must not run out of memory itself: libFuzzer writes the
// input out from inside it, on the thread that failed. Every way a report
// starts (a sanitizer's, an uncaught exception, a failed check) turns the
// failing off first; Out_Of_Memory sees to the uncaught exception.
inline void stop_failing_allocations() noexcept { qk::fail_allocations_from(0); }

using alloc_test::Out_Of_Memory;

// Runs one input as run_input(memory) says: out of memory from fail_from on,
// or, with QDV_FUZZ_EVERY_ALLOCATION set, counted once and then failing from
// each of its allocations in turn.
template <class Run>
void run_failing_allocations(int64_t fail_from, Run&& run_input) {
    if (!every_allocation_in_turn()) {
        Out_Of_Memory memory(fail_from);
        run_input(memory);
        return;
    }
    alloc_test::fail_each_allocation_in_turn(
        [&](Out_Of_Memory& memory) {
            run_input(memory);
            return true;
        },
        [](int64_t k) {
            std::fprintf(stderr, "failing each of %lld counted allocations in turn\n", static_cast<long long>(k));
            return alloc_test::In_Turn{};
        });
}

[[noreturn]] inline void fail(const char* what) {
    stop_failing_allocations();
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

// After an input: every image's guard bands are as the host wrote them, and
// every counted object the input made is gone again.
inline void check_after_input(int64_t live_before) {
    if (!qk::image_guards_intact()) fail("a write outside an image changed its guard band");
    const int64_t live = qk::live_counted_objects();
    if (live != live_before) {
        std::fprintf(stderr, "counted objects before the input: %lld, after: %lld\n",
                     static_cast<long long>(live_before), static_cast<long long>(live));
        fail("a counted object outlived its input (a reference was leaked or dropped)");
    }
    qk::clear_call_log();
}

}  // namespace fuzz

// The sanitizers call these at the start of a report (this header is
// included by the one source file of each fuzz target).
extern "C" void __asan_on_error() { fuzz::stop_failing_allocations(); }
extern "C" void __ubsan_on_report() { fuzz::stop_failing_allocations(); }
