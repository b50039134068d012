// The outcode split of a strip, written once for the front ends of both
// color buffers: runs of triangles inside the clip rectangle go to a DCI
// rasterizer as sub-strips, triangles wholly beyond one side are skipped,
// and every other triangle goes to a single-triangle drawer.
//
// The buffers differ in one point, named by the split rule: what happens to
// a triangle wholly beyond one side that comes right after a crossing one.
#pragma once

#include <cstdint>

namespace strip_split {

// The 32-bit front ends (and the double-precision actions): once a crossing
// triangle has been met, the next ones are tested only for all codes 0, so
// a triangle wholly outside that follows a crossing one reaches the drawer
// too (which draws nothing for it).
struct Drawer_After_Crossing {
    static constexpr bool skips_after_crossing = false;
};

// The 8-bit front ends: a triangle whose three codes share a side is
// skipped wherever it stands in the strip, and never reaches the drawer.
struct Skip_Outside_Everywhere {
    static constexpr bool skips_after_crossing = true;
};

// With c(k) the outcode of point k and triangle i = (i, i+1, i+2), until the
// last triangle has been handled: skip while the three codes share a side;
// hand triangles to the drawer while any code is set (the rule says whether
// a triangle that shares a side ends that phase); then draw the inside
// triangles, extended while each next triangle's third point is inside, as
// one run. run(first triangle, triangles), cross(triangle).
template <class Rule, class Run, class Cross>
inline void split_strip(int count, const int16_t* codes, Run&& run, Cross&& cross) {
    const int last = count - 3;
    const auto beyond_one_side = [codes](int t) { return (codes[t] & codes[t + 1] & codes[t + 2]) != 0; };
    const auto inside = [codes](int t) { return (codes[t] | codes[t + 1] | codes[t + 2]) == 0; };
    int i = 0;
    while (i <= last) {
        while (i <= last && beyond_one_side(i)) ++i;
        while (i <= last && !inside(i) && !(Rule::skips_after_crossing && beyond_one_side(i))) cross(i++);
        if (i <= last && inside(i)) {
            int t = 1;
            while (i + t <= last && codes[i + t + 2] == 0) ++t;
            run(i, t);
            i += t;
        }
    }
}

}  // namespace strip_split
