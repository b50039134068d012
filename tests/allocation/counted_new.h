// The runtime's operator new as one of the host's counted allocations.
//
// A test program that links counted_new.cpp replaces the global operator new
// and delete (every form but the over-aligned ones). While a Counting_Window
// is open on a thread, each operator new there counts through
// qk::counted_allocation_fails() and fails (throws std::bad_alloc, or returns
// null for the nothrow forms) when the host's switch says so. Outside a
// window nothing is counted, so that the program's own work (parsing, the
// test framework, messages) never fails.
//
// The driver module and the host library resolve operator new to the
// program's definition on Linux; a Windows DLL with a static runtime keeps
// its own, so the replacement is built on Linux only. A program built with it
// defines QDV_COUNTED_NEW; in one without, a window counts nothing.
#pragma once

namespace alloc_test {

#if defined(QDV_COUNTED_NEW)
inline constexpr bool kRuntimeCounted = true;

class Counting_Window {
public:
    Counting_Window();
    ~Counting_Window();
    Counting_Window(const Counting_Window&) = delete;
    Counting_Window& operator=(const Counting_Window&) = delete;
};
#else
inline constexpr bool kRuntimeCounted = false;

class Counting_Window {
public:
    Counting_Window() {}
    Counting_Window(const Counting_Window&) = delete;
    Counting_Window& operator=(const Counting_Window&) = delete;
};
#endif

}  // namespace alloc_test
