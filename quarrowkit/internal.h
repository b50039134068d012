// Private helpers of the substitute host (not part of its interface).
#pragma once

#include <cstdint>
#include <new>

#include "facade.h"
#include "quarrowkit.h"

namespace qk::detail {

// A process-wide registry, made on first use without the heap (a host
// destructor may be the first to reach it, with memory run out) and never
// destroyed (objects may still reach it while the process exits). Each
// registry names its own Tag, so two registries of one type stay two objects.
template <class Tag, class T>
T& lasting() {
    alignas(T) static unsigned char storage[sizeof(T)];
    static T* const made = ::new (static_cast<void*>(storage)) T();
    return *made;
}

// Append one entry to the call log (thread-safe).
void log_call(Logged_Call&& call);

// Allocation that bypasses the fail_object_allocations() hook, for the
// host's own bookkeeping objects (a deletable QK_Object storage block).
void* allocate_unhooked(std::size_t size) noexcept;

// The standard content of action record `record` (never null).
void* standard_action(int record);

// Bookkeeping of the declared option table: the id of the value an option
// held when it was last synchronised into the table in force.
void remember_synced_value(const QK_Option* option, uint32_t value_id);
bool synced_value(const QK_Option* option, uint32_t* value_id);
void forget_option(const QK_Option* option);

// The source of a shifted contour set (see QK_Rendition::shifted_complex_clip).
struct Shift_Source {
    uint32_t source_id;
    int32_t dx, dy;
};
void remember_shift_source(const QK_Contour_Set_Data* shifted, Shift_Source source);
bool shift_source(const QK_Contour_Set_Data* shifted, Shift_Source* source);
void forget_shift_source(const QK_Contour_Set_Data* shifted);

}  // namespace qk::detail
