// The face pattern of the triangle walks: the record a patterned call keeps
// and the solid and patterned policies every walker reads it through.
//
// A policy provides
//   patterned, fill          - whether a pattern is read, and whether its
//                              background is drawn or the pixel left alone
//   Walk                     - the pattern along one span: background() for
//                              the current pixel, next() for the one after
//   start(bits, column, row) - the walk from a buffer column and row
#pragma once

#include <cstddef>
#include <cstdint>

namespace face_pattern {

// What a patterned call keeps of the face pattern, whatever its buffer; each
// family adds its own background (a color word or a palette index).
struct Pattern_Bits {
    const uint8_t* bits = nullptr;
    int32_t width = 8;
    int32_t height = 8;
    int32_t bytes_per_row = 1;
    int32_t origin_x = 0;  // the pattern origin, buffer coordinates
    int32_t origin_y = 0;
    uint8_t invert = 0;  // 0xFF when the pattern is read complemented
    bool fill = false;   // draw the background where the pattern bit is 1
};

inline int32_t reduce_into(int64_t v, int32_t size) {
    int64_t m = v % size;
    if (m < 0) m += size;
    return int32_t(m);
}

struct Solid {
    static constexpr bool patterned = false;
    static constexpr bool fill = false;
    struct Walk {
        static constexpr bool background() { return false; }
        void next() {}
    };
    static Walk start(const Pattern_Bits&, int32_t, int32_t) { return Walk{}; }
};

// Pattern bits are read least significant first; a 1 bit (after the
// optional complement) selects the background, which Fill draws.
template <bool Fill>
struct Patterned {
    static constexpr bool patterned = true;
    static constexpr bool fill = Fill;
    struct Walk {
        const uint8_t* row;
        int32_t column;
        int32_t width;
        uint8_t invert;
        uint8_t byte;
        bool background() const { return ((byte >> (column & 7)) & 1) != 0; }
        void next() {
            if (++column == width) column = 0;
            if ((column & 7) == 0) byte = row[column >> 3] ^ invert;
        }
    };
    // Anchored to buffer coordinates: the pattern origin is subtracted from
    // the buffer column and row.
    static Walk start(const Pattern_Bits& s, int32_t column, int32_t row) {
        const int32_t px = reduce_into(int64_t(column) - s.origin_x, s.width);
        const int32_t py = reduce_into(int64_t(row) - s.origin_y, s.height);
        const uint8_t* bits = s.bits + std::size_t(py) * std::size_t(s.bytes_per_row);
        return Walk{bits, px, s.width, s.invert, uint8_t(bits[px >> 3] ^ s.invert)};
    }
};

}  // namespace face_pattern
