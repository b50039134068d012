// Fixed-point accumulators shared by every edge, span and line walker.
//
// All arithmetic wraps in 32 bits. Left shifts are done on uint32_t so that
// shifting a negative difference is defined without relying on -fwrapv, and
// the one division that can trap on x86 (INT32_MIN / -1) is given its
// wrapped result instead.
#pragma once

#include <bit>
#include <cstdint>

// One interpolated quantity: 16.16 (colors, x, texture coordinates) or 17.15
// (depth). Each step adds `step` to `value`.
struct DDA_Step {
    int32_t value;
    int32_t step;
};

// Three 16.16 channels in the caller's order (the callers pass red, green,
// blue).
struct Color_DDA_3 {
    DDA_Step channel[3];
};

// Plain integer interpolation.
struct Int_Step {
    int32_t start;
    int32_t step;
};

// An edge carrying depth (17.15) and x (16.16).
struct Z_Edge {
    int32_t z;
    int32_t z_step;
    int32_t x;
    int32_t x_step;
};

// An edge of a textured triangle: u and v (16.16 texel coordinates), depth
// (17.15) and x (16.16).
struct Textured_Edge {
    int32_t u;
    int32_t u_step;
    int32_t v;
    int32_t v_step;
    int32_t z;
    int32_t z_step;
    int32_t x;
    int32_t x_step;
};

// --- wrapping helpers -----------------------------------------------------------

inline int32_t wrap_shl(int32_t v, int k) { return int32_t(uint32_t(v) << k); }
inline int32_t wrap_add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t wrap_sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

// Signed division truncating toward zero; INT32_MIN / -1 wraps to INT32_MIN
// rather than trapping. n must not be 0.
inline int32_t wrap_div(int32_t d, int32_t n) {
    if (n == -1) return int32_t(0u - uint32_t(d));
    return d / n;
}

// The counts whose step is a shift rather than a division: the powers of two
// up to 8 (so they agree with the division except where the shifted value
// overflows), picked out by one bit test rather than a jump table (spans meet
// every small width in turn).
inline constexpr uint32_t kShiftingCounts = (1u << 1) | (1u << 2) | (1u << 4) | (1u << 8);
inline bool is_shifting_count(uint32_t n) { return n <= 8 && ((kShiftingCounts >> n) & 1u) != 0; }

// The step of a difference d over n steps at precision k (16 or 15): a
// shifting count shifts, n = 0 keeps the raw difference. The test, with 0
// among the counts, is written into the condition: as a call returning its
// value it costs the division path of every line and span seed an
// instruction or two.
inline int32_t dda_step_for(int32_t d, int32_t n, int k) {
    const uint32_t u = uint32_t(n);
    constexpr uint32_t shifting_counts = kShiftingCounts | 1u;
    if (u <= 8 && ((shifting_counts >> u) & 1u) != 0) return wrap_shl(d, u == 0 ? 0 : k - std::countr_zero(u));
    return wrap_div(wrap_shl(d, k), n);
}

// Start values: the integer part plus one half.
inline int32_t fixed_16_16_start(int32_t v) { return wrap_add(wrap_shl(v, 16), 0x8000); }
inline int32_t fixed_17_15_start(int32_t v) { return wrap_add(wrap_shl(v, 15), 0x4000); }

// The stored depth of a 17.15 value: its integer part, truncated to the 16
// bits of the depth buffer (bits 15..30, unsigned).
inline uint16_t stored_depth(int32_t value) { return uint16_t(uint32_t(value) >> 15); }

// The stored depth halfway between two 17.15 values, as the second pixel of a
// narrow width-2 span takes it: each value halved (unsigned) before the sum,
// so that the sum cannot wrap.
inline uint16_t stored_depth_mean(int32_t a, int32_t b) {
    return stored_depth(int32_t((uint32_t(a) >> 1) + (uint32_t(b) >> 1)));
}

// --- seeds ------------------------------------------------------------------------

inline void dda_seed_16_16(DDA_Step* out, int32_t a, int32_t b, int32_t n) {
    out->value = fixed_16_16_start(a);
    out->step = dda_step_for(wrap_sub(b, a), n, 16);
}

inline void dda_seed_17_15(DDA_Step* out, int32_t a, int32_t b, int32_t n) {
    out->value = fixed_17_15_start(a);
    out->step = dda_step_for(wrap_sub(b, a), n, 15);
}

// Color levels in 8.8: seeded as 16.16 and narrowed, the value as unsigned
// (so the half stays as 0x80) and the step arithmetically.
inline void dda_seed_8_8(DDA_Step* out, int32_t a, int32_t b, int32_t n) {
    DDA_Step wide;
    dda_seed_16_16(&wide, a, b, n);
    out->value = int32_t(uint32_t(wide.value) >> 8);
    out->step = wide.step >> 8;
}

inline void color_dda_3_seed(Color_DDA_3* out, const int32_t c0[3], const int32_t c1[3], int32_t n) {
    for (int i = 0; i < 3; ++i) dda_seed_16_16(&out->channel[i], c0[i], c1[i], n);
}

inline void z_edge_init(Z_Edge* out, int32_t x0, int32_t x1, int32_t z0, int32_t z1, int32_t n) {
    out->z = fixed_17_15_start(z0);
    out->z_step = dda_step_for(wrap_sub(z1, z0), n, 15);
    out->x = fixed_16_16_start(x0);
    out->x_step = dda_step_for(wrap_sub(x1, x0), n, 16);
}

// (u0, v0) at the start of the edge, (u1, v1) at its end.
inline void textured_edge_init(Textured_Edge* out, int32_t x0, int32_t x1, int32_t z0, int32_t z1, int32_t u0,
                               int32_t v0, int32_t u1, int32_t v1, int32_t n) {
    out->u = fixed_16_16_start(u0);
    out->u_step = dda_step_for(wrap_sub(u1, u0), n, 16);
    out->v = fixed_16_16_start(v0);
    out->v_step = dda_step_for(wrap_sub(v1, v0), n, 16);
    out->z = fixed_17_15_start(z0);
    out->z_step = dda_step_for(wrap_sub(z1, z0), n, 15);
    out->x = fixed_16_16_start(x0);
    out->x_step = dda_step_for(wrap_sub(x1, x0), n, 16);
}

// The walkers' edges hold each quantity as a DDA_Step: these fill x and depth,
// or x, depth, u and v, of such an edge from the records above.
template <class Edge>
inline void seed_z_edge(Edge& e, int32_t x0, int32_t x1, int32_t z0, int32_t z1, int32_t n) {
    Z_Edge seeded;
    z_edge_init(&seeded, x0, x1, z0, z1, n);
    e.z = DDA_Step{seeded.z, seeded.z_step};
    e.x = DDA_Step{seeded.x, seeded.x_step};
}

template <class Edge>
inline void seed_textured_edge(Edge& e, int32_t x0, int32_t x1, int32_t z0, int32_t z1, int32_t u0, int32_t v0,
                               int32_t u1, int32_t v1, int32_t n) {
    Textured_Edge seeded;
    textured_edge_init(&seeded, x0, x1, z0, z1, u0, v0, u1, v1, n);
    e.u = DDA_Step{seeded.u, seeded.u_step};
    e.v = DDA_Step{seeded.v, seeded.v_step};
    e.z = DDA_Step{seeded.z, seeded.z_step};
    e.x = DDA_Step{seeded.x, seeded.x_step};
}

// The x accumulators of x-major lines. Each starts half a step from the
// pixel edge that the line's direction leaves from, so that the line walkers
// change column exactly where the ideal line crosses a pixel boundary.
inline void dda_seed_x_major_up_left(DDA_Step* out, int32_t x, int32_t d, int32_t n) {
    const int32_t s = dda_step_for(d, n, 16);
    out->step = s;
    out->value = wrap_add(wrap_sub(wrap_shl(x, 16), 1), wrap_add(s, 1) >> 1);
}

inline void dda_seed_x_major_up_right(DDA_Step* out, int32_t x, int32_t d, int32_t n) {
    const int32_t s = dda_step_for(d, n, 16);
    out->step = s;
    out->value = wrap_add(wrap_add(wrap_shl(x, 16), 0x10000), s >> 1);
}

inline void dda_seed_x_major_down_left(DDA_Step* out, int32_t x, int32_t d, int32_t n) {
    const int32_t s = dda_step_for(d, n, 16);
    out->step = s;
    out->value = wrap_add(wrap_shl(x, 16), wrap_add(s, 1) >> 1);
}

// Integer interpolation: the powers of two up to 8 shift arithmetically
// (rounding toward minus infinity), every other n truncates toward zero.
inline void int_step_seed(Int_Step* out, int32_t a, int32_t b, int32_t n) {
    const int32_t d = wrap_sub(b, a);
    out->start = a;
    switch (n) {
    case 0:
    case 1: out->step = d; break;
    case 2: out->step = d >> 1; break;
    case 4: out->step = d >> 2; break;
    case 8: out->step = d >> 3; break;
    default: out->step = wrap_div(d, n); break;
    }
}
