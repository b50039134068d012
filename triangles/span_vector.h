// Vector forms of the strip walk's hottest spans (triangles/strip_walk.h).
//
// A span's quantities are wrapping 32-bit accumulators that start at s and
// add d per pixel, so lane k holding s + k * d (wrapped) is exactly what the
// scalar walk holds at pixel k; a whole block of pixels is then formed at
// once and stored where the depth test passes, the failing lanes written
// back as they were. Only full blocks inside the span are loaded or stored;
// the pixels after the last full block are left to the scalar loop, which
// continues from the values handed back.
//
// SSE2 is part of every x86-64 processor and needs no check; the AVX2 blocks
// are taken only where the processor reports AVX2 at run time. Tests may
// force any path the processor has (force_path).
//
// Covered: unmasked, solid spans, with or without a depth test, of the
// 32-bit buffer that store either one color word or the opaque word of three
// interpolated bytes, and of the 8-bit buffer that dither three interpolated
// cube coordinates (SSE2 only: a block of four indices is one 32-bit store);
// everything else keeps the scalar loop.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <utility>

#include "raster/depth_rule.h"

#if defined(__x86_64__) || defined(_M_X64)
#define QDV_SPAN_VECTOR 1
#include <immintrin.h>
#else
#define QDV_SPAN_VECTOR 0
#endif

namespace span_vector {

enum class Path { scalar, sse2, avx2 };

// The widest path this processor can run.
Path best_path();
namespace detail {
extern Path in_force;
}
// The path in force: the best one unless a test forced another.
inline Path path() { return detail::in_force; }
// Forces a path; refused (false) when the processor cannot run it.
bool force_path(Path p);

// What a policy combination must offer for a vector span: a 4-byte pixel
// reached through the row tables, no pattern, and a rule that stores either
// its one color word (vector_word) or the shade's opaque word of three
// interpolated bytes (a shade marked opaque_rgb_word, a rule marked
// stores_interpolated).
template <class Cfg, class Rule>
constexpr bool constant_word = requires(const Rule& r) {
    { r.vector_word() } -> std::same_as<uint32_t>;
} && Cfg::channels == 0;

template <class Cfg, class Rule>
constexpr bool interpolated_word = requires {
    requires Rule::stores_interpolated;
    requires Cfg::shade::opaque_rgb_word;
} && Cfg::channels == 3;

// Or a 1-byte palette index of three cube coordinates, each dithered on its
// own by a threshold that the pixel's byte address picks from the row (a
// rule marked dithers_by_address over a shade that names the shift from its
// accumulators to the coordinates).
template <class Cfg, class Rule>
constexpr bool dithered_index = requires(const Rule& r) {
    requires Rule::dithers_by_address;
    { Cfg::shade::coordinate_shift } -> std::convertible_to<int>;
    { r.thresholds } -> std::convertible_to<const uint16_t*>;
    r.cube->base;
} && Cfg::channels == 3;

template <class Cfg, class Rule>
constexpr bool covers = QDV_SPAN_VECTOR && !Cfg::target::masked && !Cfg::pattern::patterned &&
                        ((sizeof(typename Cfg::target::Pixel) == 4 &&
                          (constant_word<Cfg, Rule> || interpolated_word<Cfg, Rule>)) ||
                         (sizeof(typename Cfg::target::Pixel) == 1 && dithered_index<Cfg, Rule>));

// The palette index of cube levels: base + red x its multiplier + green x
// its multiplier + blue, of which a pixel keeps the low byte.
struct Cube_Terms {
    int32_t base, red_multiplier, green_multiplier;
};

// The accumulators of one span, handed in at its first pixel and handed back
// at the first pixel the kernel left undone.
struct Lanes {
    int32_t channel[3];
    int32_t channel_step[3];
    int32_t z;
    int32_t z_step;
};

inline int32_t advanced(int32_t value, int32_t step, int32_t n) {
    return int32_t(uint32_t(value) + uint32_t(step) * uint32_t(n));
}

inline void advance(Lanes& v, int channels, int32_t n) {
    for (int i = 0; i < channels; ++i) v.channel[i] = advanced(v.channel[i], v.channel_step[i], n);
    v.z = advanced(v.z, v.z_step, n);
}

#if QDV_SPAN_VECTOR

// --- SSE2: four pixels a block ----------------------------------------------------------

// s, s + d, s + 2d, s + 3d.
inline __m128i lanes_4(int32_t s, int32_t d) {
    return _mm_set_epi32(advanced(s, d, 3), advanced(s, d, 2), advanced(s, d, 1), s);
}

// The opaque word of three 16.16 byte channels: each byte is bits 16 to 23
// of its accumulator.
inline __m128i rgb_word_4(__m128i r, __m128i g, __m128i b) {
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128i red = _mm_and_si128(r, _mm_set1_epi32(0xFF0000));
    const __m128i green = _mm_and_si128(_mm_srli_epi32(g, 8), _mm_set1_epi32(0xFF00));
    const __m128i blue = _mm_and_si128(_mm_srli_epi32(b, 16), byte);
    return _mm_or_si128(_mm_or_si128(red, green), _mm_or_si128(blue, _mm_set1_epi32(int32_t(0xFF000000u))));
}

// The 16-bit depths of 17.15 lanes, offset by -0x8000 so that the signed
// compares order them as unsigned values; the pack never saturates.
inline __m128i biased_depths_4(__m128i z) {
    const __m128i d = _mm_and_si128(_mm_srli_epi32(z, 15), _mm_set1_epi32(0xFFFF));
    return _mm_sub_epi32(d, _mm_set1_epi32(0x8000));
}

// All ones in each 16-bit lane whose depth passes against the stored one
// (both biased).
template <Depth_Mode Mode>
inline __m128i passes_16(__m128i depth, __m128i stored) {
    if constexpr (Mode == Depth_Mode::less) return _mm_cmplt_epi16(depth, stored);
    else if constexpr (Mode == Depth_Mode::greater) return _mm_cmpgt_epi16(depth, stored);
    else return _mm_xor_si128(_mm_cmpgt_epi16(depth, stored), _mm_set1_epi32(-1));
}

inline __m128i select_128(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The lanes of the three channels over a block of four pixels, and their
// step from one block to the next.
struct Channel_Lanes_4 {
    __m128i r, g, b, dr, dg, db;
    explicit Channel_Lanes_4(const Lanes& v)
        : r(lanes_4(v.channel[0], v.channel_step[0])),
          g(lanes_4(v.channel[1], v.channel_step[1])),
          b(lanes_4(v.channel[2], v.channel_step[2])),
          dr(_mm_set1_epi32(advanced(0, v.channel_step[0], 4))),
          dg(_mm_set1_epi32(advanced(0, v.channel_step[1], 4))),
          db(_mm_set1_epi32(advanced(0, v.channel_step[2], 4))) {}
    void step() {
        r = _mm_add_epi32(r, dr);
        g = _mm_add_epi32(g, dg);
        b = _mm_add_epi32(b, db);
    }
};

// The depth lanes over a block of four pixels: test tests the block's four
// stored depths at zp by the depth rule, writes the passing ones when the
// rule writes, steps to
// the next block and returns the pass mask, all ones in each 16-bit lane
// that passes (the low four of the eight).
struct Depth_Lanes_4 {
    __m128i z, dz;
    explicit Depth_Lanes_4(const Lanes& v) : z(lanes_4(v.z, v.z_step)), dz(_mm_set1_epi32(advanced(0, v.z_step, 4))) {}
    template <class Depth>
    __m128i test(uint16_t* zp) {
        const __m128i bias = _mm_set1_epi16(int16_t(0x8000));
        const __m128i biased = biased_depths_4(z);
        const __m128i depth = _mm_packs_epi32(biased, biased);
        z = _mm_add_epi32(z, dz);
        __m128i* const zout = reinterpret_cast<__m128i*>(zp);
        const __m128i stored = _mm_loadl_epi64(zout);
        const __m128i pass = passes_16<Depth::mode>(depth, _mm_xor_si128(stored, bias));
        if constexpr (Depth::writes) _mm_storel_epi64(zout, select_128(pass, _mm_xor_si128(depth, bias), stored));
        return pass;
    }
};

// Depth is the span's depth rule (No_Depth or a Depth_Rule). Returns how
// many pixels it drew (a multiple of 4); the lanes are handed back at that
// pixel.
template <int Channels, class Depth>
inline int32_t span_sse2(uint32_t* p, uint16_t* zp, int32_t width, uint32_t word, Lanes& v) {
    const int32_t done = width & ~3;
    if (done == 0) return 0;
    // The lanes a span does not use are set up but never read.
    Channel_Lanes_4 c(v);
    Depth_Lanes_4 depth(v);
    const __m128i constant = _mm_set1_epi32(int32_t(word));
    for (int32_t i = 0; i < done; i += 4) {
        __m128i color = constant;
        if constexpr (Channels == 3) {
            color = rgb_word_4(c.r, c.g, c.b);
            c.step();
        }
        __m128i* const out = reinterpret_cast<__m128i*>(p + i);
        if constexpr (Depth::enabled) {
            const __m128i pass = depth.test<Depth>(zp + i);
            const __m128i pass_32 = _mm_unpacklo_epi16(pass, pass);
            _mm_storeu_si128(out, select_128(pass_32, color, _mm_loadu_si128(out)));
        } else {
            _mm_storeu_si128(out, color);
        }
    }
    advance(v, Channels, done);
    return done;
}

// The dithered palette indices of four pixels, one in the low byte of each
// lane. Only the low byte of each product matters, so 16-bit products of the
// levels' and multipliers' low halves give it exactly.
template <int Shift>
inline __m128i cube_index_4(__m128i r, __m128i g, __m128i b, __m128i t, const Cube_Terms& k) {
    auto level = [t](__m128i c) {
        if constexpr (Shift != 0) c = _mm_srli_epi32(c, Shift);
        return _mm_srai_epi32(_mm_add_epi32(c, t), 16);
    };
    const __m128i red = _mm_mullo_epi16(level(r), _mm_set1_epi32(k.red_multiplier));
    const __m128i green = _mm_mullo_epi16(level(g), _mm_set1_epi32(k.green_multiplier));
    const __m128i index = _mm_add_epi32(_mm_add_epi32(_mm_set1_epi32(k.base), red), _mm_add_epi32(green, level(b)));
    return _mm_and_si128(index, _mm_set1_epi32(0xFF));
}

inline uint32_t load_4_bytes(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
inline void store_4_bytes(uint8_t* p, uint32_t w) { std::memcpy(p, &w, sizeof w); }

// The thresholds of pixels first .. first + 7 of a span that starts at byte
// address p: entry (address + k) & 7 of the row, widened to 32 bits.
inline void thresholds_8(const uint16_t* row, const uint8_t* p, __m128i& low, __m128i& high) {
    const unsigned column = unsigned(reinterpret_cast<uintptr_t>(p) & 7);
    alignas(16) int32_t t[8];
    for (unsigned k = 0; k < 8; ++k) t[k] = row[(column + k) & 7];
    low = _mm_load_si128(reinterpret_cast<const __m128i*>(t));
    high = _mm_load_si128(reinterpret_cast<const __m128i*>(t + 4));
}

template <int Shift, class Depth>
inline int32_t dither_span_sse2(uint8_t* p, uint16_t* zp, int32_t width, const Cube_Terms& cube,
                                const uint16_t* row, Lanes& v) {
    const int32_t done = width & ~3;
    if (done == 0) return 0;
    Channel_Lanes_4 c(v);
    Depth_Lanes_4 depth(v);
    // Blocks of four take the two halves of the row's eight thresholds in turn.
    __m128i t, t_next;
    thresholds_8(row, p, t, t_next);
    for (int32_t i = 0; i < done; i += 4) {
        const __m128i index = cube_index_4<Shift>(c.r, c.g, c.b, t, cube);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(index, index), index);
        c.step();
        std::swap(t, t_next);
        if constexpr (Depth::enabled) {
            const __m128i pass = depth.test<Depth>(zp + i);
            const __m128i pass_8 = _mm_packs_epi16(pass, pass);
            const __m128i old = _mm_cvtsi32_si128(int32_t(load_4_bytes(p + i)));
            store_4_bytes(p + i, uint32_t(_mm_cvtsi128_si32(select_128(pass_8, bytes, old))));
        } else {
            store_4_bytes(p + i, uint32_t(_mm_cvtsi128_si32(bytes)));
        }
    }
    advance(v, 3, done);
    return done;
}

// --- AVX2: eight pixels a block, then at most one SSE2 block ---------------------------------

#if defined(__GNUC__)
#define QDV_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define QDV_TARGET_AVX2
#endif

QDV_TARGET_AVX2 inline __m256i lanes_8(int32_t s, int32_t d) {
    return _mm256_set_epi32(advanced(s, d, 7), advanced(s, d, 6), advanced(s, d, 5), advanced(s, d, 4),
                            advanced(s, d, 3), advanced(s, d, 2), advanced(s, d, 1), s);
}

QDV_TARGET_AVX2 inline __m256i rgb_word_8(__m256i r, __m256i g, __m256i b) {
    const __m256i red = _mm256_and_si256(r, _mm256_set1_epi32(0xFF0000));
    const __m256i green = _mm256_and_si256(_mm256_srli_epi32(g, 8), _mm256_set1_epi32(0xFF00));
    const __m256i blue = _mm256_and_si256(_mm256_srli_epi32(b, 16), _mm256_set1_epi32(0xFF));
    return _mm256_or_si256(_mm256_or_si256(red, green),
                           _mm256_or_si256(blue, _mm256_set1_epi32(int32_t(0xFF000000u))));
}

template <int Channels, class Depth>
QDV_TARGET_AVX2 int32_t span_avx2(uint32_t* p, uint16_t* zp, int32_t width, uint32_t word, Lanes& v) {
    const int32_t done = width & ~7;
    if (done != 0) {
        __m256i r, g, b, dr, dg, db;
        if constexpr (Channels == 3) {
            r = lanes_8(v.channel[0], v.channel_step[0]);
            g = lanes_8(v.channel[1], v.channel_step[1]);
            b = lanes_8(v.channel[2], v.channel_step[2]);
            dr = _mm256_set1_epi32(advanced(0, v.channel_step[0], 8));
            dg = _mm256_set1_epi32(advanced(0, v.channel_step[1], 8));
            db = _mm256_set1_epi32(advanced(0, v.channel_step[2], 8));
        }
        __m256i z, dz;
        if constexpr (Depth::enabled) {
            z = lanes_8(v.z, v.z_step);
            dz = _mm256_set1_epi32(advanced(0, v.z_step, 8));
        }
        const __m256i constant = _mm256_set1_epi32(int32_t(word));
        const __m128i bias = _mm_set1_epi16(int16_t(0x8000));
        for (int32_t i = 0; i < done; i += 8) {
            __m256i color = constant;
            if constexpr (Channels == 3) {
                color = rgb_word_8(r, g, b);
                r = _mm256_add_epi32(r, dr);
                g = _mm256_add_epi32(g, dg);
                b = _mm256_add_epi32(b, db);
            }
            __m256i* const out = reinterpret_cast<__m256i*>(p + i);
            if constexpr (Depth::enabled) {
                const __m256i d =
                    _mm256_sub_epi32(_mm256_and_si256(_mm256_srli_epi32(z, 15), _mm256_set1_epi32(0xFFFF)),
                                     _mm256_set1_epi32(0x8000));
                const __m128i depth = _mm_packs_epi32(_mm256_castsi256_si128(d), _mm256_extracti128_si256(d, 1));
                z = _mm256_add_epi32(z, dz);
                __m128i* const zout = reinterpret_cast<__m128i*>(zp + i);
                const __m128i stored = _mm_loadu_si128(zout);
                const __m128i pass = passes_16<Depth::mode>(depth, _mm_xor_si128(stored, bias));
                if constexpr (Depth::writes) _mm_storeu_si128(zout, _mm_blendv_epi8(stored, _mm_xor_si128(depth, bias), pass));
                const __m256i pass_32 = _mm256_cvtepi16_epi32(pass);
                _mm256_storeu_si256(out, _mm256_blendv_epi8(_mm256_loadu_si256(out), color, pass_32));
            } else {
                _mm256_storeu_si256(out, color);
            }
        }
        advance(v, Channels, done);
    }
    return done + span_sse2<Channels, Depth>(p + done, Depth::enabled ? zp + done : zp, width - done, word, v);
}

#endif  // QDV_SPAN_VECTOR

// Below eight pixels the call and the lanes' setup cost more than the
// blocks save: such spans stay with the scalar loop.
inline constexpr int32_t kShortestBlocked = 8;

// The vector part of one span: draws a prefix of it and returns its length,
// with v's values moved to the first pixel left to the scalar loop.
template <class Cfg, class Rule, class Values>
inline int32_t draw(const Rule& rule, void* pixels, uint16_t* depths, int32_t width, Values& v) {
#if QDV_SPAN_VECTOR
    constexpr int channels = Cfg::channels;
    using Depth = typename Cfg::depth;
    if (width < kShortestBlocked) return 0;
    const Path in_force = path();
    if (in_force == Path::scalar) return 0;
    Lanes lanes{};
    for (int i = 0; i < channels; ++i) {
        lanes.channel[i] = v.channel[i];
        lanes.channel_step[i] = v.channel_step[i];
    }
    lanes.z = v.z;
    lanes.z_step = v.z_step;
    int32_t done;
    if constexpr (dithered_index<Cfg, Rule>) {
        constexpr int shift = Cfg::shade::coordinate_shift;
        const Cube_Terms cube = {rule.cube->base, rule.cube->red_multiplier, rule.cube->green_multiplier};
        uint8_t* const p = static_cast<uint8_t*>(pixels);
        done = dither_span_sse2<shift, Depth>(p, depths, width, cube, rule.thresholds, lanes);
    } else {
        uint32_t word = 0;
        if constexpr (constant_word<Cfg, Rule>) word = rule.vector_word();
        uint32_t* const p = static_cast<uint32_t*>(pixels);
        done = in_force == Path::avx2 ? span_avx2<channels, Depth>(p, depths, width, word, lanes)
                                      : span_sse2<channels, Depth>(p, depths, width, word, lanes);
    }
    for (int i = 0; i < channels; ++i) v.channel[i] = lanes.channel[i];
    if constexpr (Depth::enabled) v.z = lanes.z;
    return done;
#else
    (void)rule, (void)pixels, (void)depths, (void)width, (void)v;
    return 0;
#endif
}

}  // namespace span_vector
