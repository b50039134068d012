// Scratch arrays of a call: a few entries on the stack, more on the heap, so
// that the common short strip or polyline allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "quarrowkit.h"

// Where entries beyond the inline ones come from.
struct New_Heap {
    template <class T>
    static T* allocate(std::size_t count) {
        return new T[count];
    }
    template <class T>
    static void release(T* entries) {
        delete[] entries;
    }
};

// The host's allocator, for scratch the host is to see taken and given back.
struct Host_Heap {
    template <class T>
    static T* allocate(std::size_t count) {
        void* memory = QN_AllocateMemory(sizeof(T) * count, false);
        if (!memory) throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    template <class T>
    static void release(T* entries) {
        QN_ReleaseMemory(entries);
    }
};

// Room for count entries: Inline of them on the stack, the heap's when more
// are asked for. A count below one takes the inline room (and reads none).
template <class T, std::size_t Inline = 64, class Heap = New_Heap>
class Scratch {
public:
    explicit Scratch(int64_t count) {
        if (count > int64_t(Inline)) heap_ = Heap::template allocate<T>(std::size_t(count));
    }
    ~Scratch() {
        if (heap_) Heap::release(heap_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    T* data() { return heap_ ? heap_ : inline_; }

private:
    T inline_[Inline];
    T* heap_ = nullptr;
};

// The DCI points a DC or 2D entry rounds its points into.
using Point_Buffer = Scratch<QK_DCI_Point>;
