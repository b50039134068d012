// Shared images: one contiguous block per image, top row first, one positive
// pitch (a multiple of 16 bytes), the block aligned to 64 bytes.
//
// Every block sits between two guard bands of known bytes, so that a write
// just outside an image is seen (qk::image_guards_intact) even where the
// allocator would not notice it; under AddressSanitizer the bands are also
// poisoned, so that reads there are caught as they happen.
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

#include "internal.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QK_ASAN_GUARDS 1
#endif
#endif
#if !defined(QK_ASAN_GUARDS) && defined(__SANITIZE_ADDRESS__)
#define QK_ASAN_GUARDS 1
#endif
#if defined(QK_ASAN_GUARDS)
#include <sanitizer/asan_interface.h>
#endif

namespace {
constexpr std::size_t kAlignment = 64;
constexpr int32_t kMaxSide = 65536;
// A multiple of the alignment, so the pixels keep it.
constexpr std::size_t kGuardBytes = 64;

uint8_t guard_byte(std::size_t i) { return uint8_t(0xA7 ^ (i * 29)); }

void poison(uint8_t* p, std::size_t n, bool on) {
#if defined(QK_ASAN_GUARDS)
    if (on) ASAN_POISON_MEMORY_REGION(p, n);
    else ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
    (void)p, (void)n, (void)on;
#endif
}

void write_guards(uint8_t* pixels, std::size_t bytes) {
    for (std::size_t i = 0; i < kGuardBytes; ++i) {
        pixels[-std::ptrdiff_t(kGuardBytes) + std::ptrdiff_t(i)] = guard_byte(i);
        pixels[bytes + i] = guard_byte(i + kGuardBytes);
    }
    poison(pixels - kGuardBytes, kGuardBytes, true);
    poison(pixels + bytes, kGuardBytes, true);
}

// Leaves the bands addressable: the caller frees the block or poisons again.
bool guards_hold(uint8_t* pixels, std::size_t bytes) {
    poison(pixels - kGuardBytes, kGuardBytes, false);
    poison(pixels + bytes, kGuardBytes, false);
    for (std::size_t i = 0; i < kGuardBytes; ++i) {
        if (pixels[-std::ptrdiff_t(kGuardBytes) + std::ptrdiff_t(i)] != guard_byte(i)) return false;
        if (pixels[bytes + i] != guard_byte(i + kGuardBytes)) return false;
    }
    return true;
}

struct Guard_Registry {
    std::mutex mutex;
    std::unordered_set<const Shared_Image_Record*> live;
    bool broken_at_release = false;
};
struct Guard_Registry_Tag;
Guard_Registry& registry() {
    return qk::detail::lasting<Guard_Registry_Tag, Guard_Registry>();
}

// Bytes one row of pixels needs; 0 for an unknown format.
std::size_t row_bytes_needed(int32_t width, int32_t format) {
    switch (format) {
        case QK_IMAGE_MASK1: return (std::size_t(width) + 7) / 8;
        case QK_IMAGE_MAPPED8: return std::size_t(width);
        case QK_IMAGE_RGB32: return std::size_t(width) * 4;
        case QK_IMAGE_DEPTH16: return std::size_t(width) * 2;
        default: return 0;
    }
}
}  // namespace

Shared_Image_Record* Shared_Image_Record::create(int32_t width, int32_t height, int32_t format) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
    std::size_t needed = row_bytes_needed(width, format);
    if (needed == 0) return nullptr;
    std::size_t pitch = (needed + 15) & ~std::size_t(15);
    if (pitch > std::size_t(INT32_MAX)) return nullptr;
    if (std::size_t(height) > SIZE_MAX / pitch) return nullptr;
    std::size_t bytes = pitch * std::size_t(height);
    if (bytes > (std::size_t(1) << 34)) return nullptr;  // absurd

    Shared_Image_Record* image = new Shared_Image_Record;
    if (!image) return nullptr;
    if (auto* raw = static_cast<uint8_t*>(
            ::operator new(bytes + 2 * kGuardBytes, std::align_val_t(kAlignment), std::nothrow)))
        image->block = raw + kGuardBytes;
    image->rows_in_memory_order = new (std::nothrow) uint8_t*[std::size_t(height)];
    image->rows_by_buffer_row = new (std::nothrow) uint8_t*[std::size_t(height)];
    if (!image->block || !image->rows_in_memory_order || !image->rows_by_buffer_row) {
        delete image;
        return nullptr;
    }
    image->block_bytes = bytes;
    std::memset(image->block, 0, bytes);
    write_guards(image->block, bytes);
    bool registered = false;
    try {
        Guard_Registry& g = registry();
        std::lock_guard<std::mutex> lock(g.mutex);
        g.live.insert(image);
        registered = true;
    } catch (const std::bad_alloc&) {
    }
    if (!registered) {
        // Out of memory for the bookkeeping: the image is not made.
        delete image;
        return nullptr;
    }
    image->width = width;
    image->height = height;
    image->bytes_per_row = int32_t(pitch);
    image->format = format;
    for (int32_t r = 0; r < height; ++r) image->rows_in_memory_order[r] = image->block + std::size_t(r) * pitch;
    for (int32_t r = 0; r < height; ++r) image->rows_by_buffer_row[r] = image->rows_in_memory_order[height - 1 - r];
    return image;
}

Shared_Image_Record::~Shared_Image_Record() {
    if (block) {
        Guard_Registry& g = registry();
        std::lock_guard<std::mutex> lock(g.mutex);
        if (g.live.erase(this) && !guards_hold(block, block_bytes)) g.broken_at_release = true;
        ::operator delete(block - kGuardBytes, std::align_val_t(kAlignment));
    }
    delete[] rows_in_memory_order;
    delete[] rows_by_buffer_row;
}

Counted_Object* Shared_Image_Record::clone() const {
    Shared_Image_Record* copy = create(width, height, format);
    if (!copy) return nullptr;
    // Copy row by row: the source's rows may have been re-pointed by a test.
    std::size_t row = std::size_t(bytes_per_row < copy->bytes_per_row ? bytes_per_row : copy->bytes_per_row);
    for (int32_t r = 0; r < height; ++r) {
        if (rows_in_memory_order && rows_in_memory_order[r])
            std::memcpy(copy->rows_in_memory_order[r], rows_in_memory_order[r], row);
    }
    return copy;
}

bool qk::image_guards_intact() {
    Guard_Registry& g = registry();
    std::lock_guard<std::mutex> lock(g.mutex);
    bool intact = !g.broken_at_release;
    g.broken_at_release = false;
    for (const Shared_Image_Record* image : g.live) {
        if (!guards_hold(image->block, image->block_bytes)) intact = false;
        poison(image->block - kGuardBytes, kGuardBytes, true);
        poison(image->block + image->block_bytes, kGuardBytes, true);
    }
    return intact;
}
