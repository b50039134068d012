// QK_Object allocation, counted objects, change ids and strings.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "internal.h"

namespace {
// How many of the coming object allocations are still to fail; each failure takes one off.
std::atomic<int> g_failing_allocations{0};
std::atomic<int64_t> g_live_counted{0};
// Counted allocations made so far, and the count from which on each one
// fails (0: none fails).
std::atomic<int64_t> g_counted_allocations{0};
std::atomic<int64_t> g_failing_from{0};

bool take_failure() {
    int n = g_failing_allocations.load(std::memory_order_relaxed);
    while (n > 0) {
        // A failed exchange reloads n, so the loop tests the current count again and two threads
        // cannot use up the same failure. With the count at 2, two allocations fail and the third
        // succeeds.
        if (g_failing_allocations.compare_exchange_weak(n, n - 1, std::memory_order_relaxed)) return true;
    }
    return false;
}
}  // namespace

bool qk::counted_allocation_fails() noexcept {
    // fetch_add returns the count before this call, so the 1 added makes it this allocation's own
    // ordinal. With the threshold at 5, the fifth allocation and those after it fail.
    const int64_t made = g_counted_allocations.fetch_add(1, std::memory_order_relaxed) + 1;
    const int64_t from = g_failing_from.load(std::memory_order_relaxed);
    return from > 0 && made >= from;
}

void* QK_Object::operator new(std::size_t size) noexcept {
    // Counted first, so that a count taken with the switch off matches a run
    // with it on.
    const bool fails = qk::counted_allocation_fails();
    // take_failure() stands first so that its count goes down even when the other switch already
    // fails this allocation. As the operator is noexcept, a null result makes the new expression
    // yield null without running a constructor.
    if (take_failure() || fails) return nullptr;
    return ::operator new(size == 0 ? 1 : size, std::nothrow);
}

void QK_Object::operator delete(void* p) noexcept { ::operator delete(p); }

// Touches neither the allocation count nor the failure switches.
void* qk::detail::allocate_unhooked(std::size_t size) noexcept { return ::operator new(size == 0 ? 1 : size, std::nothrow); }

uint32_t qk_new_change_id() { return QUARROW.id_counter.fetch_add(1, std::memory_order_relaxed) + 1; }

Counted_Object::Counted_Object() : change_id(qk_new_change_id()) { g_live_counted.fetch_add(1, std::memory_order_relaxed); }

// Nothing is taken from the source: the copy gets its own change id, so answers cached under the
// old id, as in the palette matcher, do not apply to it.
Counted_Object::Counted_Object(const Counted_Object&) : QK_Object(), change_id(qk_new_change_id()) {
    g_live_counted.fetch_add(1, std::memory_order_relaxed);
}

Counted_Object::~Counted_Object() { g_live_counted.fetch_sub(1, std::memory_order_relaxed); }

namespace qk {
void fail_object_allocations(int n) { g_failing_allocations.store(n < 0 ? 0 : n, std::memory_order_relaxed); }
void fail_allocations_from(int64_t n) {
    // n counts from now: with 10 allocations made, n = 3 stores 13, so two more succeed before
    // failures begin. Zero or a negative n turns the switch off.
    g_failing_from.store(n > 0 ? g_counted_allocations.load(std::memory_order_relaxed) + n : 0,
                         std::memory_order_relaxed);
}
int64_t counted_allocations() { return g_counted_allocations.load(std::memory_order_relaxed); }
int64_t live_counted_objects() { return g_live_counted.load(std::memory_order_relaxed); }
}  // namespace qk

// --- QK_String ---------------------------------------------------------------
namespace {
char* duplicate(const char* text) {
    // Null becomes an empty string, so text_ can go to strlen and strcmp without a test. The array
    // new throws when memory runs out and is not counted as an object allocation.
    if (!text) text = "";
    std::size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}
}  // namespace

QK_String::QK_String(const char* text) : text_(duplicate(text)) {}
QK_String::QK_String(const QK_String& other) : text_(duplicate(other.text_)) {}
QK_String& QK_String::operator=(const QK_String& other) {
    if (this != &other) {
        // Copied before the old text is deleted, so a throwing allocation leaves this string as it
        // was.
        char* copy = duplicate(other.text_);
        delete[] text_;
        text_ = copy;
    }
    return *this;
}
QK_String::~QK_String() { delete[] text_; }
bool QK_String::operator==(const QK_String& other) const { return std::strcmp(text_, other.text_) == 0; }

// --- host memory ---------------------------------------------------------------
void* QN_AllocateMemory(std::size_t bytes, bool /*heap*/) {
    // Shares the ordinal count and its threshold with QK_Object, but fail_object_allocations has
    // no effect here.
    if (qk::counted_allocation_fails()) return nullptr;
    return std::malloc(bytes == 0 ? 1 : bytes);
}
void QN_ReleaseMemory(void* memory) { std::free(memory); }
