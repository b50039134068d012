// Replaces the global operator new and delete with malloc and free, all
// together, so that every allocation the program, the host library and the
// driver make pairs with its release under any allocator (AddressSanitizer
// included). The over-aligned forms stay the runtime's: they pair among
// themselves.
#include "counted_new.h"

#if !defined(QDV_COUNTED_NEW)
#error "a program built with this replacement defines QDV_COUNTED_NEW, so that its windows count"
#endif

#include <cstdlib>
#include <new>

#include "facade.h"

namespace {

thread_local int t_open_windows = 0;

void* counted_malloc(std::size_t size) noexcept {
    if (t_open_windows > 0 && qk::counted_allocation_fails()) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void* counted_or_throw(std::size_t size) {
    void* p = counted_malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace alloc_test {
Counting_Window::Counting_Window() { ++t_open_windows; }
Counting_Window::~Counting_Window() { --t_open_windows; }
}  // namespace alloc_test

void* operator new(std::size_t size) { return counted_or_throw(size); }
void* operator new[](std::size_t size) { return counted_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted_malloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted_malloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
