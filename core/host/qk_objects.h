// The host's object conventions: its allocator, counted objects with their
// change ids and the handles that hold them; the host's memory routines and
// its process-wide globals.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "qk_api.h"

// ---------------------------------------------------------------------------
// Objects, counted objects and handles
// ---------------------------------------------------------------------------

class QK_API QK_Object {
public:
    // Null on failure: a new-expression then constructs nothing.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p) noexcept;
};

// A new change id: the process-wide counter's value after an atomic increment.
QK_API uint32_t qk_new_change_id();

class QK_API Counted_Object : public QK_Object {
public:
    Counted_Object();
    // A copy starts unshared, with an id of its own.
    Counted_Object(const Counted_Object& other);
    Counted_Object& operator=(const Counted_Object&) = delete;
    virtual ~Counted_Object();
    virtual Counted_Object* clone() const = 0;

    std::atomic<uint32_t> reference_count{0};
    uint32_t change_id = 0;
};

inline void qk_acquire(Counted_Object* object) {
    if (object) object->reference_count.fetch_add(1, std::memory_order_relaxed);
}

inline void qk_release(Counted_Object* object) {
    if (object && object->reference_count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete object;
}

// One pointer to a counted object, or null.
template <class T>
class Counted_Handle {
public:
    Counted_Handle() = default;
    explicit Counted_Handle(T* object) : object_(object) { qk_acquire(object_); }
    Counted_Handle(const Counted_Handle& other) : object_(other.object_) { qk_acquire(object_); }
    Counted_Handle(Counted_Handle&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    ~Counted_Handle() { release(); }

    Counted_Handle& operator=(const Counted_Handle& other) {
        assign(other.object_);
        return *this;
    }
    Counted_Handle& operator=(Counted_Handle&& other) noexcept {
        if (this != &other) {
            T* old = object_;
            object_ = other.object_;
            other.object_ = nullptr;
            qk_release(old);
        }
        return *this;
    }

    // Acquire the new object, release the old one, then store.
    void assign(T* object) {
        qk_acquire(object);
        T* old = object_;
        object_ = object;
        qk_release(old);
    }
    void release() {
        T* old = object_;
        object_ = nullptr;
        qk_release(old);
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Copy-on-write: a sole owner takes a new id and is written in place; a
    // shared object is cloned first and the clone replaces it here. When no
    // clone can be made the handle keeps the shared object, unchanged.
    T* make_private() {
        if (!object_) return nullptr;
        if (object_->reference_count.load(std::memory_order_acquire) < 2) {
            object_->change_id = qk_new_change_id();
            return object_;
        }
        T* copy = static_cast<T*>(object_->clone());
        if (!copy) return nullptr;
        assign(copy);
        return copy;
    }

private:
    T* object_ = nullptr;
};
static_assert(sizeof(Counted_Handle<Counted_Object>) == sizeof(void*));

extern "C++" {
QK_API void* QN_AllocateMemory(std::size_t bytes, bool heap);
QK_API void QN_ReleaseMemory(void* memory);
}

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------

struct QK_Quarrow_Globals {
    std::atomic<uint32_t> id_counter;
    const uint8_t* const* built_in_patterns;  // indexed by Face_Pattern_Id, 75 entries of 8 rows
};

struct QK_Shared_Globals {
    uint16_t dither_matrix[64];  // 8 x 8 thresholds, row-major
};

extern "C" QK_API QK_Quarrow_Globals QUARROW;
extern "C" QK_API QK_Shared_Globals SHARED;
