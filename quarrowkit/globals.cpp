// The host globals QUARROW (id counter, built-in face patterns) and SHARED
// (ordered-dither thresholds). Both are constant-initialised.
#include "internal.h"

namespace {

// Built-in 8 x 8 face patterns, one byte per row, bit 0 the leftmost column.
// A set bit selects the pattern background. Pattern 0 is all background
// (every bit set); pattern 64 ("solid") has no bit set, so the solid id with
// the invert flag (which reads entry 64 inverted) is all background too.
constexpr uint8_t kNamedPatterns[16][8] = {
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  //  0 all background
    {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF},  //  1 horizontal lines
    {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55},  //  2 vertical lines
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},  //  3 checker 1x1
    {0x0F, 0x0F, 0x0F, 0x0F, 0xF0, 0xF0, 0xF0, 0xF0},  //  4 checker 4x4
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  //  5 diagonal
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  //  6 anti-diagonal
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  //  7 cross hatch
    {0xFF, 0x01, 0x01, 0x01, 0xFF, 0x10, 0x10, 0x10},  //  8 bricks
    {0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC},  //  9 checker 2x2
    {0x11, 0x00, 0x44, 0x00, 0x11, 0x00, 0x44, 0x00},  // 10 sparse dots
    {0xEE, 0xFF, 0xBB, 0xFF, 0xEE, 0xFF, 0xBB, 0xFF},  // 11 dense dots
    {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // 12 wide horizontal
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11},  // 13 wide vertical
    {0xFF, 0x11, 0x11, 0x11, 0xFF, 0x11, 0x11, 0x11},  // 14 grid
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // 15 thick diagonal
};

struct Pattern_Rows {
    uint8_t rows[75][8];
};

constexpr uint8_t rotate_left(uint8_t v, int s) {
    s &= 7;
    return s == 0 ? v : uint8_t((v << s) | (v >> (8 - s)));
}

constexpr Pattern_Rows make_rows() {
    Pattern_Rows t{};
    for (int i = 0; i < 75; ++i) {
        for (int r = 0; r < 8; ++r) {
            uint8_t v = 0;
            if (i < 16) {
                v = kNamedPatterns[i][r];
            } else if (i == 64) {
                v = 0x00;  // solid
            } else {
                // Generated stripes and hatches of several periods and slopes.
                int k = i - 16;
                uint8_t base = (k % 3 == 0) ? uint8_t(0x01) : (k % 3 == 1) ? uint8_t(0x11) : uint8_t(0x03);
                v = rotate_left(base, r * (1 + (k / 3) % 3) + k);
                if ((k / 9) & 1) v = uint8_t(~v);
                if (((k / 18) & 1) && (r & 1)) v = uint8_t(v | 0x81);
            }
            t.rows[i][r] = v;
        }
    }
    return t;
}

constexpr Pattern_Rows kRows = make_rows();

struct Pattern_Pointers {
    const uint8_t* p[75];
};

constexpr Pattern_Pointers make_pointers() {
    Pattern_Pointers p{};
    for (int i = 0; i < 75; ++i) p.p[i] = kRows.rows[i];
    return p;
}

constexpr Pattern_Pointers kPointers = make_pointers();

// 8 x 8 Bayer matrix (values 0 to 63).
constexpr uint8_t kBayer[64] = {
    0,  32, 8,  40, 2,  34, 10, 42,  //
    48, 16, 56, 24, 50, 18, 58, 26,  //
    12, 44, 4,  36, 14, 46, 6,  38,  //
    60, 28, 52, 20, 62, 30, 54, 22,  //
    3,  35, 11, 43, 1,  33, 9,  41,  //
    51, 19, 59, 27, 49, 17, 57, 25,  //
    15, 47, 7,  39, 13, 45, 5,  37,  //
    63, 31, 55, 23, 61, 29, 53, 21,
};

constexpr QK_Shared_Globals make_shared() {
    QK_Shared_Globals s{};
    for (int i = 0; i < 64; ++i) s.dither_matrix[i] = uint16_t(kBayer[i] * 1024 + 512);
    return s;
}

}  // namespace

extern "C" {
QK_API QK_Quarrow_Globals QUARROW = {{0}, kPointers.p};
QK_API QK_Shared_Globals SHARED = make_shared();
}
