// The face pattern of the triangle walks: which path a call's pattern takes
// (solid, patterned or nothing to draw), the record a patterned call keeps,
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

#include "quarrowkit.h"
#include "raster/entry_checks.h"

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

// The record with its family's background: a color word or a palette index.
template <class Background>
struct Pattern_Source : Pattern_Bits {
    Background background = {};
};

// --- the call's path ------------------------------------------------------------------

enum class Face_Path { Solid, Pattern_With_Background, Pattern_Only, Nothing };

// The solid path is pattern 64 read as it is; every other supported id, 64
// inverted included, is drawn through the pattern. Without its background
// drawn, a pattern that is all background (0, or the solid one inverted) has
// nothing to draw. A patterned path fills source's bits (the family's
// background is the caller's to fill in); the others leave source alone.
inline Face_Path face_path(QK_Rendition_Arg r, Pattern_Bits& source) {
    const Face_Pattern_Id id = (*r)->face->face_pattern;
    const uint32_t flags = (*r)->mode->pattern_flags;
    const bool invert = (flags & QK_PATTERN_INVERT) != 0;
    const bool fill = (flags & QK_PATTERN_FILL_BACKGROUND) != 0;
    if (id == kSolidPattern && !invert) return Face_Path::Solid;
    if (!fill && ((id == 0 && !invert) || (id == kSolidPattern && invert))) return Face_Path::Nothing;
    if (id == kUserPattern) {
        const User_Pattern* user = (*r)->face->user_pattern;
        source.bits = user->bits;
        source.width = user->width;
        source.height = user->height;
        source.bytes_per_row = user->bytes_per_row;
    } else {
        source.bits = QUARROW.built_in_patterns[id];
        source.width = 8;
        source.height = 8;
        source.bytes_per_row = 1;
    }
    source.origin_x = (*r)->mode->pattern_origin_x;
    source.origin_y = (*r)->mode->pattern_origin_y;
    source.invert = invert ? 0xFF : 0x00;
    source.fill = fill;
    return fill ? Face_Path::Pattern_With_Background : Face_Path::Pattern_Only;
}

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

// Runs run.operator()<Pattern>() for the call's face path.
template <class Run>
inline void with_face_path(Face_Path path, Run&& run) {
    switch (path) {
    case Face_Path::Solid: run.template operator()<Solid>(); return;
    case Face_Path::Pattern_With_Background: run.template operator()<Patterned<true>>(); return;
    case Face_Path::Pattern_Only: run.template operator()<Patterned<false>>(); return;
    case Face_Path::Nothing: return;
    }
}

}  // namespace face_pattern
