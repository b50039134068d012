// Shared images: one contiguous block per image, top row first, one positive
// pitch (a multiple of 16 bytes), the block aligned to 64 bytes.
#include <cstring>
#include <new>

#include "internal.h"

namespace {
constexpr std::size_t kAlignment = 64;
constexpr int32_t kMaxSide = 65536;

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
    image->block = static_cast<uint8_t*>(::operator new(bytes, std::align_val_t(kAlignment), std::nothrow));
    image->rows_in_memory_order = new (std::nothrow) uint8_t*[std::size_t(height)];
    image->rows_by_buffer_row = new (std::nothrow) uint8_t*[std::size_t(height)];
    if (!image->block || !image->rows_in_memory_order || !image->rows_by_buffer_row) {
        delete image;
        return nullptr;
    }
    image->block_bytes = bytes;
    std::memset(image->block, 0, bytes);
    image->width = width;
    image->height = height;
    image->bytes_per_row = int32_t(pitch);
    image->format = format;
    for (int32_t r = 0; r < height; ++r) image->rows_in_memory_order[r] = image->block + std::size_t(r) * pitch;
    for (int32_t r = 0; r < height; ++r) image->rows_by_buffer_row[r] = image->rows_in_memory_order[height - 1 - r];
    return image;
}

Shared_Image_Record::~Shared_Image_Record() {
    if (block) ::operator delete(block, std::align_val_t(kAlignment));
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
