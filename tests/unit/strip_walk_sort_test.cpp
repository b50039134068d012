#include <gtest/gtest.h>

#include <algorithm>

#include "triangles/strip_walk.h"

namespace {

using strip_walk::sort_by_y;
using strip_walk::Strip_Vertex;

// Every assignment of three y values from four levels (ties of two and of
// three in every position) against a stable sort of the strip positions.
TEST(StripWalkSort, OrdersOnYKeepingStripOrderAmongEqualY) {
    const int32_t levels[] = {INT32_MIN, -1, 0, INT32_MAX};
    for (int32_t a : levels)
        for (int32_t b : levels)
            for (int32_t c : levels) {
                SCOPED_TRACE(testing::Message() << a << " " << b << " " << c);
                const Strip_Vertex v[3] = {{0, a, 0, {}}, {1, b, 0, {}}, {2, c, 0, {}}};
                int want[3] = {0, 1, 2};
                std::stable_sort(want, want + 3, [&](int i, int j) { return v[i].y < v[j].y; });
                const Strip_Vertex *low, *mid, *high;
                sort_by_y(v, low, mid, high);
                EXPECT_EQ(low, &v[want[0]]);
                EXPECT_EQ(mid, &v[want[1]]);
                EXPECT_EQ(high, &v[want[2]]);
            }
}

}  // namespace
