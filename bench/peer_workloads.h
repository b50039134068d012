// The pictures every renderer of the side-by-side benchmark draws: the same
// triangles, colors and depths for the driver and for each peer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quarrowkit.h"

namespace peer {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

enum class Shape {
    Strips3,    // one strip of 3 points per triangle, each its own call
    LongStrip,  // every triangle in one strip, one call
    Fill,       // fill of the clip rectangle plus depth clear
};

enum class Shading { Gouraud, Flat, None };

struct Workload {
    std::string key;    // benchmark name part, e.g. "small_gouraud_strips3"
    std::string title;  // the table's row label
    Shape shape = Shape::Fill;
    Shading shading = Shading::None;
    int triangles = 0;  // triangles that cover pixels (a long strip also holds zero-area joins)
    // Strips3: 3 points per triangle; LongStrip: the one strip.
    std::vector<QK_DCI_Point> points;
    // Gouraud: one per point. Flat: one per strip triangle (Strips3: one per
    // triangle; LongStrip: points.size() - 2, joins included).
    std::vector<QK_RGB32> colors;
};

// Deterministic: the same seed gives the same pictures in every process.
std::vector<Workload> make_workloads();

}  // namespace peer
