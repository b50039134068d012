// The host's images, palettes and color cube.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qk_api.h"
#include "qk_objects.h"
#include "qk_values.h"

// ---------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------

class QK_API Shared_Image_Record : public Counted_Object {
public:
    // A window-sized image of one contiguous block, top row first, rows at
    // one pitch; null when the size or format can't be held.
    static Shared_Image_Record* create(int32_t width, int32_t height, int32_t format);
    ~Shared_Image_Record() override;
    Counted_Object* clone() const override;

    uint8_t** rows_in_memory_order = nullptr;  // entry 0: top row, first byte of the pixels
    uint8_t** rows_by_buffer_row = nullptr;    // entry r: device y = origin y + r
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytes_per_row = 0;
    int32_t format = 0;

    // Host bookkeeping, not read by the driver.
    uint8_t* block = nullptr;
    std::size_t block_bytes = 0;
};

class QK_Shared_Image : public Counted_Handle<Shared_Image_Record> {
public:
    using Counted_Handle::Counted_Handle;
};

// ---------------------------------------------------------------------------
// Palette and color cube
// ---------------------------------------------------------------------------

// Twelve words: base index, five the driver does not read, the index step of
// one level of red, green and blue, then the 8.8 level-per-channel-byte scales.
struct QK_API QK_Color_Cube {
    QK_Color_Cube() = default;
    QK_Color_Cube(QK_Int_RGB levels, float scale, int32_t base);

    int32_t base = 0;
    int32_t unread[5] = {};
    int32_t red_multiplier = 0, green_multiplier = 0, blue_multiplier = 0;
    int32_t red_scale = 0, green_scale = 0, blue_scale = 0;
};
static_assert(sizeof(QK_Color_Cube) == 48);

struct Palette_Entry {
    QK_RGB32 color;
    uint32_t unread;
};

class QK_API Palette_Record : public Counted_Object {
public:
    Palette_Record();
    Palette_Record(const Palette_Record& other);
    ~Palette_Record() override;
    Counted_Object* clone() const override;

    Palette_Entry entries[256] = {};
    QK_Color_Cube* cube = nullptr;  // owned by the record; null without a cube

    // Nearest entry by squared RGB distance, lowest index on ties.
    int32_t closest_match(QK_RGB32 color, bool use_alpha) const;
    void set_cube(const QK_Color_Cube* new_cube);
    int32_t closest_match_calls = 0;  // host bookkeeping for tests
};

class QK_Palette : public Counted_Handle<Palette_Record> {
public:
    using Counted_Handle::Counted_Handle;
    int32_t closest_match(QK_RGB32 color, bool use_alpha) const { return get()->closest_match(color, use_alpha); }
};
