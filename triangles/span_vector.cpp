/*
 * Probes the processor once, caches the answer and holds the path in force, which force_path can
 * replace.
 */
#include "triangles/span_vector.h"

namespace span_vector {

namespace {

Path detect() {
#if QDV_SPAN_VECTOR && defined(__GNUC__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return Path::avx2;
    return Path::sse2;
#elif QDV_SPAN_VECTOR
    return Path::sse2;
#else
    return Path::scalar;
#endif
}

}  // namespace

Path best_path() {
    static const Path best = detect();
    return best;
}

Path detail::in_force = best_path();

bool force_path(Path p) {
    // Enumerators ascend in width: if the best is sse2 (1), avx2 (2) is refused and scalar (0)
    // accepted.
    if (int(p) > int(best_path())) return false;
    detail::in_force = p;
    return true;
}

}  // namespace span_vector
