// Where an edge of a pre-clipped triangle or polyline meets a side of the
// box. Interpolating a + (b - a) t loses every bit that matters once the
// ends lie far beyond the box: an edge from (-1e30, 1e30) to (1e30, -1e30)
// meets x = -2^30 at y = 2^30, a difference of two numbers near 1e30 whose
// rounding error alone is near 1e14. So the cut is taken from the line's
// equation instead, with every product and sum in it exact, and rounded
// once: the point then lies on the edge to within a few units in the last
// place of the box's own size, whatever finite magnitude the ends have.
#pragma once

#include <cmath>

namespace qk::preclip {

// a + b = s + e exactly.
inline void two_sum(double a, double b, double& s, double& e) {
    s = a + b;
    const double b_part = s - a;
    e = (a - (s - b_part)) + (b - b_part);
}

// a = high + low, each of at most 26 significant bits (|a| far below 2^996).
inline void split(double a, double& high, double& low) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    high = c - (c - a);
    low = a - high;
}

// a * b = p + e exactly, while no partial product falls below the smallest
// normal double. Needs products rounded one by one (no fused multiply-add),
// which the build's -ffp-contract=off gives on every target.
inline void two_product(double a, double b, double& p, double& e) {
    p = a * b;
    double a_high, a_low, b_high, b_low;
    split(a, a_high, a_low);
    split(b, b_high, b_low);
    e = ((a_high * b_high - p) + a_high * b_low + a_low * b_high) + a_low * b_low;
}

// The sum of the terms, exact until the one final rounding: the terms are
// gathered into a sum of non-overlapping parts (smallest first), which are
// then added from the smallest up.
template <int N>
double exact_sum(const double (&terms)[N]) {
    double parts[N];
    int count = 0;
    for (const double term : terms) {
        double carry = term;
        for (int k = 0; k < count; ++k) two_sum(carry, parts[k], carry, parts[k]);
        parts[count++] = carry;
    }
    double sum = 0.0;
    for (int k = 0; k < count; ++k) sum += parts[k];
    return sum;
}

// The coordinate v of the point where the line through (au, av) and
// (bu, bv) meets u = bound, for ends on either side of it (u is x and v is
// y for the sides x = const, the other way round for y = const). Solves
// u (bv - av) - v (bu - au) = au bv - av bu for v. Everything is first
// scaled by one power of two that brings the largest magnitude below 1, so
// that no product overflows; the parts this makes too small to hold lie far
// below a unit of the result. The result is kept within the ends' v range.
// An infinite or NaN end has no line to cut: NaN.
inline double cut_coordinate(double au, double av, double bu, double bv, double bound) {
    if (!(std::isfinite(au) && std::isfinite(av) && std::isfinite(bu) && std::isfinite(bv))) return std::nan("");
    const double largest = std::fmax(std::fmax(std::fmax(std::fabs(au), std::fabs(av)),
                                               std::fmax(std::fabs(bu), std::fabs(bv))),
                                     std::fabs(bound));
    int exponent = 0;
    std::frexp(largest, &exponent);
    const double su = std::ldexp(au, -exponent), sv = std::ldexp(av, -exponent);
    const double tu = std::ldexp(bu, -exponent), tv = std::ldexp(bv, -exponent);
    const double s_bound = std::ldexp(bound, -exponent);
    // bound bv - bound av - au bv + av bu, each product as two exact parts.
    double terms[8];
    two_product(s_bound, tv, terms[0], terms[1]);
    two_product(-s_bound, sv, terms[2], terms[3]);
    two_product(-su, tv, terms[4], terms[5]);
    two_product(sv, tu, terms[6], terms[7]);
    double v = exact_sum(terms) / (tu - su);
    const double low = std::fmin(sv, tv), high = std::fmax(sv, tv);
    if (!(v >= low)) v = low;
    if (!(v <= high)) v = high;
    return std::ldexp(v, exponent);
}

// part / (from - to), the fraction of the way at which a cut lies; halved
// first when from - to overflows (ends near the largest double on either
// side of the box), which leaves every other quotient as it is.
inline double share(double part, double from, double to) {
    const double span = from - to;
    if (std::isinf(span) && std::isfinite(from) && std::isfinite(to))
        return (0.5 * part) / (0.5 * from - 0.5 * to);
    return part / span;
}

}  // namespace qk::preclip
