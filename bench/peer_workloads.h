// The pictures every renderer of the side-by-side benchmark draws: the same
// triangles, lines, colors, depths and texels for the driver and for each peer.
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
    Strips,     // triangle strips of the lengths in `runs`, each its own call
    Polylines,  // polylines of the lengths in `runs`, each its own call
    Fill,       // fill of the clip rectangle plus depth clear
};

enum class Shading { Gouraud, Flat, Textured, None };

// Which action records draw it: DCI points lie inside the clip rectangle;
// the driver clips 2DI points itself.
enum class Entry { DCI, Clipped_2DI };

enum class Buffer { RGB32, Mapped8 };

// A texel image in memory order, top row first; the driver's v = 0 is its
// bottom row.
struct Texture {
    int32_t width = 0, height = 0;
    std::vector<QK_RGB32> texels;
};

struct Workload {
    std::string key;    // benchmark name part, e.g. "small_gouraud_strips3"
    std::string title;  // the table's row label
    Shape shape = Shape::Fill;
    Shading shading = Shading::None;
    Entry entry = Entry::DCI;
    Buffer buffer = Buffer::RGB32;
    // Triangles that cover pixels (a strip may also hold zero-area joins), or
    // polyline segments.
    int primitives = 0;
    // Strips3: 3 points per triangle; Strips and Polylines: every call's
    // points, one call after the other.
    std::vector<QK_DCI_Point> points;
    std::vector<int> runs;  // Strips and Polylines: points of each call
    // Gouraud and Textured: one per point. Flat: one per strip triangle
    // (Strips3: one per triangle; Strips: points - 2 per strip, joins included).
    std::vector<QK_RGB32> colors;
    // Textured: one per point, u and v in units of the texture's size
    // (1 is its width or height), modulating the colors, nearest texel, repeated.
    std::vector<QK_Parameter> params;
    Texture texture;
    QK_Int_Rectangle clip = {0, kWidth - 1, 0, kHeight - 1};
    // Mapped8: the key of the same picture in the 32-bit buffer, which no
    // peer can draw dithered; the table sets the two beside each other.
    std::string sibling;
    // memset of the bytes its covered pixels write is shown as its bound.
    bool memset_bound = false;
};

// Deterministic: the same seed gives the same pictures in every process.
std::vector<Workload> make_workloads();

// Keeps the workloads whose key holds one of the words, or ends in it when
// the word ends in '$'; no words keep them all.
void keep_workloads(std::vector<Workload>& workloads, const std::vector<std::string>& words);

}  // namespace peer
