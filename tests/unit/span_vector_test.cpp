// The vector spans: each path this processor has must draw what the scalar
// walk draws, pixel for pixel and depth for depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <type_traits>
#include <vector>

#include "mapped8_fixture.h"
#include "strip_fixture.h"
#include "triangles/span_vector.h"

namespace {

using namespace strip_test;
using span_vector::Path;

std::vector<Path> vector_paths() {
    std::vector<Path> paths = {Path::sse2};
    if (span_vector::best_path() == Path::avx2) paths.push_back(Path::avx2);
    return paths;
}

const char* name_of(Path p) {
    switch (p) {
    case Path::scalar: return "scalar";
    case Path::sse2: return "sse2";
    default: return "avx2";
    }
}

// Restores the processor's best path however a test ends.
struct Forced_Path {
    explicit Forced_Path(Path p) { EXPECT_TRUE(span_vector::force_path(p)); }
    ~Forced_Path() { span_vector::force_path(span_vector::best_path()); }
};

TEST(SpanVector, OnlyPathsTheProcessorHasCanBeForced) {
    EXPECT_TRUE(span_vector::force_path(Path::scalar));
    EXPECT_EQ(span_vector::path(), Path::scalar);
    EXPECT_TRUE(span_vector::force_path(Path::sse2));
    EXPECT_EQ(span_vector::force_path(Path::avx2), span_vector::best_path() == Path::avx2);
    span_vector::force_path(span_vector::best_path());
    EXPECT_EQ(span_vector::path(), span_vector::best_path());
}

// --- one span against a model of the walk ---------------------------------------------------
// Pixel k holds the accumulators start + k x step, wrapped: its color word is
// bits 16 to 23 of red, green and blue under an opaque alpha byte (or the
// one color word), its depth bits 15 to 30 of z.

struct Span_Case {
    int32_t width;
    uint32_t word;
    int32_t c[3], dc[3];
    int32_t z, dz;
};

uint32_t model_word(const Span_Case& s, int channels, int32_t k) {
    if (channels == 0) return s.word;
    uint32_t byte[3];
    for (int i = 0; i < 3; ++i) byte[i] = ((uint32_t(s.c[i]) + uint32_t(k) * uint32_t(s.dc[i])) >> 16) & 0xFF;
    return 0xFF000000u | byte[0] << 16 | byte[1] << 8 | byte[2];
}

uint16_t model_depth(const Span_Case& s, int32_t k) {
    return uint16_t((uint32_t(s.z) + uint32_t(k) * uint32_t(s.dz)) >> 15);
}

bool model_passes(int mode, uint16_t depth, uint16_t stored) {
    if (mode == 1) return depth < stored;
    if (mode == 5) return depth > stored;
    return depth <= stored;
}

using Kernel = int32_t (*)(uint32_t*, uint16_t*, int32_t, uint32_t, span_vector::Lanes&);

// The kernels' depth rule of a case's mode code (0 none).
template <int Mode, bool Write>
using Depth_Of = std::conditional_t<Mode == 0, No_Depth, Depth_Rule<Depth_Mode(Mode), Write>>;

template <int Channels, int Mode, bool Write>
Kernel kernel_for(Path p) {
    if (p == Path::avx2) return &span_vector::span_avx2<Channels, Depth_Of<Mode, Write>>;
    return &span_vector::span_sse2<Channels, Depth_Of<Mode, Write>>;
}

struct Kernel_Case {
    int channels;
    int mode;  // 0 none
    bool write;
    Kernel (*kernel)(Path);
};

// One span of a gouraud depth strip, worked out from the span rule by a
// model of its own: each channel and the depth restart from the integer
// parts of the two edges (16.16 and 17.15, started half a unit in) and step
// by their difference over the width, shifted for 1, 2, 4 and 8 and divided
// otherwise; the second pixel of a two-pixel span takes the mean of the edge
// values.
struct Span_Model {
    static int32_t step(int32_t d, int32_t width, int k) {
        switch (width) {
        case 1: return int32_t(uint32_t(d) << k);
        case 2: return int32_t(uint32_t(d) << (k - 1));
        case 4: return int32_t(uint32_t(d) << (k - 2));
        case 8: return int32_t(uint32_t(d) << (k - 3));
        default: return int32_t(uint32_t(d) << k) / width;
        }
    }
    static uint8_t channel(int32_t left, int32_t right, int32_t width, int32_t k) {
        const uint32_t start = (uint32_t(left) << 16) + 0x8000u;
        if (width == 2 && k == 1) return uint8_t((((start + ((uint32_t(right) << 16) + 0x8000u)) >> 1) >> 16));
        return uint8_t((start + uint32_t(step(right - left, width, 16)) * uint32_t(k)) >> 16);
    }
    static uint16_t depth(int32_t left, int32_t right, int32_t width, int32_t k) {
        const uint32_t start = (uint32_t(left) << 15) + 0x4000u;
        if (width == 2 && k == 1) return uint16_t(((start >> 1) + (((uint32_t(right) << 15) + 0x4000u) >> 1)) >> 15);
        return uint16_t((start + uint32_t(step(right - left, width, 15)) * uint32_t(k)) >> 15);
    }
};

TEST(SpanVector, SpansOfEveryWidthFollowTheSpanRuleUnderEveryPath) {
    // A triangle of one row: its lowest two vertices share y, so the row is
    // the span from the first (the long edge, on the left) to the second
    // (the short edge, on the right), each edge at its vertex's values.
    struct Ends {
        QK_RGB32 left, right;
        int32_t z_left, z_right;
    };
    const Ends ends[] = {
        {rgba(10, 200, 37, 255), rgba(250, 3, 90, 255), 100, 60000},
        {rgba(255, 0, 128, 255), rgba(0, 255, 121, 255), 65535, 0},
        {rgba(7, 99, 200, 255), rgba(31, 98, 13, 255), 1234, 1250},
    };
    std::vector<Path> paths = vector_paths();
    paths.insert(paths.begin(), Path::scalar);
    for (const Path path : paths) {
        SCOPED_TRACE(name_of(path));
        const Forced_Path forced(path);
        for (const Ends& e : ends) {
            for (int32_t width = 1; width <= 19; ++width) {
                SCOPED_TRACE(testing::Message() << "width " << width);
                Strip_Window w({.width = 24, .height = 4, .depth_bits = 16});
                const QK_DCI_Point points[3] = {{2, 1, e.z_left}, {2 + width, 1, e.z_right}, {3, 2, 0}};
                const QK_RGB32 colors[3] = {e.left, e.right, rgba(0, 0, 0, 255)};
                w.gouraud(3, points, colors);
                for (int32_t k = 0; k < width; ++k) {
                    const QK_RGB32 expected = rgba(Span_Model::channel(e.left.r, e.right.r, width, k),
                                                   Span_Model::channel(e.left.g, e.right.g, width, k),
                                                   Span_Model::channel(e.left.b, e.right.b, width, k), 255);
                    EXPECT_RGBA(w.pixel(2 + k, 1), expected) << "pixel " << k;
                    EXPECT_EQ(w.depth(2 + k, 1), Span_Model::depth(e.z_left, e.z_right, width, k)) << "pixel " << k;
                }
                EXPECT_RGBA(w.pixel(1, 1), kUntouched);
                EXPECT_RGBA(w.pixel(2 + width, 1), kUntouched);
            }
        }
    }
}

TEST(SpanVector, EachPathDrawsTheWalkOfRandomSpansAndHandsBackTheRest) {
    const Kernel_Case kinds[] = {
        {3, 0, false, &kernel_for<3, 0, false>}, {3, 2, true, &kernel_for<3, 2, true>},
        {3, 1, true, &kernel_for<3, 1, true>},   {3, 5, false, &kernel_for<3, 5, false>},
        {0, 2, true, &kernel_for<0, 2, true>},   {0, 1, false, &kernel_for<0, 1, false>},
        {0, 5, true, &kernel_for<0, 5, true>},
    };
    std::mt19937 random(16);
    constexpr int32_t kGuard = 9;
    constexpr uint32_t kGuardWord = 0x5A5A5A5Au;
    constexpr uint16_t kGuardDepth = 0xA5A5;
    for (Path path : vector_paths()) {
        for (const Kernel_Case& kind : kinds) {
            SCOPED_TRACE(testing::Message() << name_of(path) << " channels " << kind.channels << " mode " << kind.mode
                                            << " write " << kind.write);
            const Kernel kernel = kind.kernel(path);
            for (int trial = 0; trial < 400; ++trial) {
                Span_Case s;
                s.width = int32_t(random() % 41);
                s.word = random();
                for (int i = 0; i < 3; ++i) {
                    s.c[i] = int32_t(random());
                    // Small steps as in real spans, any step now and then.
                    s.dc[i] = trial % 4 == 0 ? int32_t(random()) : int32_t(random() % 0x40000) - 0x20000;
                }
                s.z = int32_t(random());
                s.dz = trial % 4 == 1 ? int32_t(random()) : int32_t(random() % 0x100000) - 0x80000;

                std::vector<uint32_t> pixels(std::size_t(s.width + kGuard), kGuardWord);
                std::vector<uint16_t> depths(std::size_t(s.width + kGuard), kGuardDepth);
                std::vector<uint16_t> stored(std::size_t(s.width));
                for (int32_t k = 0; k < s.width; ++k) {
                    // Around the span's own depth, so that every comparison goes both ways and ties occur.
                    const int32_t spread = int32_t(random() % 5) - 2;
                    stored[k] = uint16_t(model_depth(s, k) + spread);
                    pixels[k] = random();
                    depths[k] = stored[k];
                }
                const std::vector<uint32_t> before = pixels;

                span_vector::Lanes lanes{};
                for (int i = 0; i < 3; ++i) lanes.channel[i] = s.c[i], lanes.channel_step[i] = s.dc[i];
                lanes.z = s.z;
                lanes.z_step = s.dz;
                const int32_t done = kernel(pixels.data(), depths.data(), s.width, s.word, lanes);

                ASSERT_EQ(done, s.width & ~3) << "width " << s.width;
                for (int i = 0; i < kind.channels; ++i)
                    EXPECT_EQ(uint32_t(lanes.channel[i]), uint32_t(s.c[i]) + uint32_t(done) * uint32_t(s.dc[i]));
                if (kind.mode != 0) {
                    EXPECT_EQ(uint32_t(lanes.z), uint32_t(s.z) + uint32_t(done) * uint32_t(s.dz));
                }
                for (int32_t k = 0; k < s.width + kGuard; ++k) {
                    uint32_t word = k < s.width ? before[k] : kGuardWord;
                    uint16_t depth = k < s.width ? stored[k] : kGuardDepth;
                    if (k < done) {
                        const bool pass = kind.mode == 0 || model_passes(kind.mode, model_depth(s, k), stored[k]);
                        if (pass) word = model_word(s, kind.channels, k);
                        if (pass && kind.write) depth = model_depth(s, k);
                    }
                    ASSERT_EQ(pixels[k], word) << "pixel " << k << " of " << s.width << ", trial " << trial;
                    ASSERT_EQ(depths[k], depth) << "depth " << k << " of " << s.width << ", trial " << trial;
                }
            }
        }
    }
}

// The 8-bit form: each coordinate (the accumulator, or its bits 8 and up)
// plus the threshold at the pixel's byte address gives a level in its bits
// 16 and up; the index is the low byte of base + red x multiplier + green x
// multiplier + blue.
int32_t model_level(int32_t accumulator, int shift, uint16_t t) {
    const int32_t coordinate = shift == 8 ? int32_t(uint32_t(accumulator) >> 8) : accumulator;
    return int32_t(uint32_t(coordinate) + t) >> 16;
}

using Dither_Kernel = int32_t (*)(uint8_t*, uint16_t*, int32_t, const span_vector::Cube_Terms&, const uint16_t*,
                                  span_vector::Lanes&);

struct Dither_Case {
    int shift;
    int mode;
    bool write;
    Dither_Kernel kernel;
};

TEST(SpanVector, DitheredSpansMatchTheWalkAtEveryByteAddress) {
    const Dither_Case kinds[] = {
        {0, 0, false, &span_vector::dither_span_sse2<0, Depth_Of<0, false>>},
        {8, 2, true, &span_vector::dither_span_sse2<8, Depth_Of<2, true>>},
        {8, 1, false, &span_vector::dither_span_sse2<8, Depth_Of<1, false>>},
        {0, 5, true, &span_vector::dither_span_sse2<0, Depth_Of<5, true>>},
    };
    std::mt19937 random(8);
    uint16_t row[8];
    for (uint16_t& t : row) t = uint16_t(random());
    constexpr int32_t kGuard = 9;
    for (const Dither_Case& kind : kinds) {
        SCOPED_TRACE(testing::Message() << "shift " << kind.shift << " mode " << kind.mode << " write " << kind.write);
        for (int trial = 0; trial < 400; ++trial) {
            const int32_t width = int32_t(random() % 41);
            const int32_t phase = trial % 8;  // the span's first byte address, modulo 8
            const span_vector::Cube_Terms cube = {int32_t(random() % 256), trial % 3 == 0 ? int32_t(random()) : 36,
                                                  trial % 3 == 0 ? int32_t(random()) : 6};
            span_vector::Lanes lanes{};
            for (int i = 0; i < 3; ++i) {
                lanes.channel[i] = trial % 4 == 0 ? int32_t(random()) : int32_t(random() % 0x600000);
                lanes.channel_step[i] = trial % 4 == 1 ? int32_t(random()) : int32_t(random() % 0x40000) - 0x20000;
            }
            lanes.z = int32_t(random());
            lanes.z_step = int32_t(random() % 0x100000) - 0x80000;
            const span_vector::Lanes start = lanes;

            alignas(16) uint8_t storage[64 + 8];
            uint8_t* const pixels = storage + phase;
            std::vector<uint16_t> depths(std::size_t(width + kGuard), 0xA5A5);
            std::vector<uint16_t> stored(static_cast<std::size_t>(width));
            for (int32_t k = 0; k < 64; ++k) storage[k] = uint8_t(random());
            for (int32_t k = 0; k < width; ++k) {
                stored[k] = uint16_t(model_depth({0, 0, {}, {}, start.z, start.z_step}, k) + int32_t(random() % 5) - 2);
                depths[k] = stored[k];
            }
            uint8_t before[64 + 8];
            std::memcpy(before, storage, sizeof before);

            const int32_t done = kind.kernel(pixels, depths.data(), width, cube, row, lanes);
            ASSERT_EQ(done, width & ~3);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(uint32_t(lanes.channel[i]),
                          uint32_t(start.channel[i]) + uint32_t(done) * uint32_t(start.channel_step[i]));
            for (int32_t k = 0; k < width + kGuard; ++k) {
                uint8_t index = before[phase + k];
                uint16_t depth = k < width ? stored[k] : 0xA5A5;
                if (k < done) {
                    const uint16_t d = model_depth({0, 0, {}, {}, start.z, start.z_step}, k);
                    const bool pass = kind.mode == 0 || model_passes(kind.mode, d, stored[k]);
                    const uint16_t t = row[uintptr_t(pixels + k) & 7];
                    int32_t level[3];
                    for (int i = 0; i < 3; ++i)
                        level[i] = model_level(
                            int32_t(uint32_t(start.channel[i]) + uint32_t(k) * uint32_t(start.channel_step[i])),
                            kind.shift, t);
                    if (pass)
                        index = uint8_t(uint32_t(cube.base) + uint32_t(level[0]) * uint32_t(cube.red_multiplier) +
                                        uint32_t(level[1]) * uint32_t(cube.green_multiplier) + uint32_t(level[2]));
                    if (pass && kind.write) depth = d;
                }
                ASSERT_EQ(int(pixels[k]), int(index)) << "pixel " << k << " of " << width << ", trial " << trial;
                ASSERT_EQ(depths[k], depth) << "depth " << k << " of " << width << ", trial " << trial;
            }
        }
    }
}

// --- whole strips through the records ------------------------------------------------------

struct Buffers {
    std::vector<QK_RGB32> color;
    std::vector<uint16_t> depth;
};

Buffers buffers_of(const Strip_Window& w) {
    Buffers b;
    for (int32_t y = 0; y < w.setup.height; ++y)
        for (int32_t x = 0; x < w.setup.width; ++x) {
            b.color.push_back(w.pixel(x, y));
            if (w.setup.depth_bits > 0) b.depth.push_back(w.depth(x, y));
        }
    return b;
}

enum class Record { flat, colorized, gouraud };

// A random strip for the path comparisons, and the depths the window holds
// before it is drawn: its points lie around a random one, within a few
// pixels, thirty or the whole window as the strip's number goes; each
// point's color is color(r, g, b) of three random bytes.
struct Random_Strip {
    int count;
    std::vector<QK_DCI_Point> points;
    std::vector<QK_RGB32> colors;
    std::vector<uint16_t> initial_depth;
};

template <class Color>
Random_Strip random_strip(std::mt19937& random, int strip, int32_t width, int32_t height, Color color) {
    Random_Strip s;
    const int32_t reach = strip % 3 == 0 ? 8 : (strip % 3 == 1 ? 30 : width);
    s.count = 3 + int(random() % 10);
    const int32_t x0 = int32_t(random() % width), y0 = int32_t(random() % height);
    for (int k = 0; k < s.count; ++k) {
        const int32_t x = std::clamp<int32_t>(x0 + int32_t(random() % (2 * reach + 1)) - reach, 0, width - 1);
        const int32_t y = std::clamp<int32_t>(y0 + int32_t(random() % (2 * reach + 1)) - reach, 0, height - 1);
        s.points.push_back({x, y, int32_t(random() % 65536)});
        s.colors.push_back(color(uint8_t(random()), uint8_t(random()), uint8_t(random())));
    }
    s.initial_depth.resize(std::size_t(width * height));
    for (uint16_t& d : s.initial_depth) d = uint16_t(random());
    return s;
}

struct Strip_Case {
    const char* name;
    Record record;
    int32_t depth_bits;
    int32_t test_mode;
    uint8_t write;
    int32_t depth_offset;
};

// Random strips of every size, with depths that cross each other, under
// each path; the scalar path's buffers are the expectation.
TEST(SpanVector, RandomStripsDrawTheSameUnderEveryPath) {
    const Strip_Case cases[] = {
        {"gouraud", Record::gouraud, 0, 2, 1, 0},
        {"gouraud depth", Record::gouraud, 16, 2, 1, 0},
        {"gouraud depth offset below zero", Record::gouraud, 16, 2, 1, -40000},
        {"colorized depth", Record::colorized, 16, 2, 1, 0},
        {"colorized depth less, no write", Record::colorized, 16, 1, 0, 0},
        {"colorized depth greater", Record::colorized, 16, 5, 1, 0},
        {"flat depth", Record::flat, 16, 2, 1, 0},
        {"flat depth less", Record::flat, 16, 1, 1, 123},
    };
    constexpr int32_t kWidth = 97, kHeight = 61;
    for (const Strip_Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(1600);
        for (int strip = 0; strip < 12; ++strip) {
            const auto [count, points, colors, initial_depth] = random_strip(
                random, strip, kWidth, kHeight, [](uint8_t r, uint8_t g, uint8_t b) { return rgba(r, g, b, 255); });

            std::vector<Buffers> drawn;
            std::vector<Path> paths = {Path::scalar};
            for (Path p : vector_paths()) paths.push_back(p);
            for (Path p : paths) {
                Forced_Path forced(p);
                Strip_Window w({.width = kWidth, .height = kHeight, .depth_bits = c.depth_bits});
                if (c.depth_bits > 0) {
                    ASSERT_TRUE(w.w.window.call_zbuffer_test(c.test_mode));
                    ASSERT_TRUE(w.w.window.call_zbuffer_write(c.write));
                    for (int32_t y = 0; y < kHeight; ++y)
                        for (int32_t x = 0; x < kWidth; ++x) w.depth(x, y) = initial_depth[std::size_t(y * kWidth + x)];
                }
                w.face().depth_offset = c.depth_offset;
                w.color().color = colors[0];
                // Twice, so that the second pass meets the first one's depths.
                for (int pass = 0; pass < 2; ++pass) {
                    switch (c.record) {
                    case Record::flat: w.flat(count, points.data()); break;
                    case Record::colorized: w.colorized(count, points.data(), colors.data(), false); break;
                    case Record::gouraud: w.gouraud(count, points.data(), colors.data()); break;
                    }
                }
                drawn.push_back(buffers_of(w));
            }
            for (std::size_t k = 1; k < drawn.size(); ++k) {
                SCOPED_TRACE(testing::Message() << name_of(paths[k]) << ", strip " << strip);
                ASSERT_EQ(drawn[k].color.size(), drawn[0].color.size());
                for (std::size_t i = 0; i < drawn[0].color.size(); ++i) {
                    ASSERT_EQ(describe(drawn[k].color[i]), describe(drawn[0].color[i])) << "pixel " << i;
                }
                EXPECT_EQ(drawn[k].depth, drawn[0].depth);
            }
        }
    }
}

// The 8-bit gouraud strips, with and without depth, in rows moved off their
// 8-byte phase so that the dither's address columns differ from the columns.
TEST(SpanVector, RandomDitheredStripsDrawTheSameUnderEveryPath) {
    constexpr int32_t kWidth = 90, kHeight = 50;
    for (int32_t depth_bits : {0, 16}) {
        SCOPED_TRACE(depth_bits);
        std::mt19937 random(808);
        std::size_t drawn = 0;
        for (int strip = 0; strip < 12; ++strip) {
            const auto [count, points, colors, initial_depth] =
                random_strip(random, strip, kWidth, kHeight,
                             [](uint8_t r, uint8_t g, uint8_t b) { return mapped8_test::rgb(r, g, b); });
            const int32_t row_shift = strip % 4;

            std::vector<std::vector<uint8_t>> indices;
            std::vector<std::vector<uint16_t>> depths;
            std::vector<Path> paths = {Path::scalar, Path::sse2};
            for (Path p : paths) {
                Forced_Path forced(p);
                mapped8_test::Mapped8_Window w({.width = kWidth, .height = kHeight, .depth_bits = depth_bits});
                w.shift_rows(row_shift);
                w.fill(mapped8_test::kUntouched);
                for (int32_t y = 0; y < kHeight && depth_bits > 0; ++y)
                    for (int32_t x = 0; x < kWidth; ++x) w.depth(x, y) = initial_depth[std::size_t(y * kWidth + x)];
                for (int pass = 0; pass < 2; ++pass) w.gouraud(count, points.data(), colors.data());
                indices.emplace_back();
                depths.emplace_back();
                for (int32_t y = 0; y < kHeight; ++y)
                    for (int32_t x = 0; x < kWidth; ++x) {
                        indices.back().push_back(w.pixel(x, y));
                        if (depth_bits > 0) depths.back().push_back(w.depth(x, y));
                    }
            }
            SCOPED_TRACE(testing::Message() << "strip " << strip);
            drawn += indices[0].size() -
                     std::size_t(std::count(indices[0].begin(), indices[0].end(), mapped8_test::kUntouched));
            EXPECT_EQ(indices[1], indices[0]);
            EXPECT_EQ(depths[1], depths[0]);
        }
        // Most of the window, so that the spans are long enough for blocks.
        EXPECT_GT(drawn, std::size_t(kWidth * kHeight / 2));
    }
}

}  // namespace
