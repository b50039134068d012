// Direct-color strips through the action table, as the host calls them:
// flat, colorized and gouraud, without and with depth, as many small
// triangles or as two large ones. Items are pixels covered per call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "support/driver_fixture.h"

namespace {

constexpr int32_t kSize = 512;

enum Shade : int { Flat, Colorized, Gouraud };

struct Strip {
    std::vector<QK_DCI_Point> points;
    std::vector<QK_RGB32> colors;  // one per point: enough for either kind
    int64_t pixels;
};

// A ribbon of 8 x 8 squares, two triangles each, zig-zagging across rows.
Strip small_triangles() {
    Strip s;
    for (int32_t row = 0; row < 8; ++row) {
        const int32_t y = 16 + row * 60;
        for (int32_t k = 0; k <= 56; ++k) {
            s.points.push_back({8 + k * 8, y, 1000});
            s.points.push_back({8 + k * 8, y + 8, 1000});
        }
    }
    s.pixels = 8 * 56 * 64;
    return s;
}

// One square of 480 x 480 as two triangles.
Strip large_triangles() {
    Strip s;
    s.points = {{16, 16, 1000}, {496, 16, 1000}, {16, 496, 1000}, {496, 496, 1000}};
    s.pixels = 480 * 480;
    return s;
}

void BM_Strip(benchmark::State& state) {
    const Shade shade = Shade(state.range(0));
    const bool depth = state.range(1) != 0;
    const bool large = state.range(2) != 0;

    Driver_Window w(kSize, kSize);
    w.establish(1, depth ? 16 : 0);
    QK_Rendition rendition = qk::make_rendition({0, kSize - 1, 0, kSize - 1});
    qk::color_state(rendition).color = QK_RGB32{40, 80, 120, 255};

    Strip s = large ? large_triangles() : small_triangles();
    for (std::size_t i = 0; i < s.points.size(); ++i)
        s.colors.push_back(QK_RGB32{uint8_t(i * 37), uint8_t(i * 91), uint8_t(i * 13), 255});
    const int n = int(s.points.size());
    const Raster_Renderer* r = &w.renderer();

    for (auto _ : state) {
        switch (shade) {
        case Flat:
            qk_call_action<Polytriangle_2DI_Action>(r, A_DCI_POLYTRIANGLE, &rendition, n, s.points.data());
            break;
        case Colorized:
            qk_call_action<Colorized_2DI_Action>(r, A_DCI_COLORIZED_POLYTRIANGLE, &rendition, n, s.points.data(),
                                                 s.colors.data(), false);
            break;
        case Gouraud:
            qk_call_action<Gouraud_2DI_Action>(r, A_DCI_GOURAUD_POLYTRIANGLE, &rendition, n, s.points.data(),
                                               s.colors.data());
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * s.pixels);
    static const char* const kShades[] = {"flat", "colorized", "gouraud"};
    state.SetLabel(std::string(kShades[shade]) + (depth ? " depth" : "") + (large ? " large" : " small"));
}

BENCHMARK(BM_Strip)->ArgsProduct({{Flat, Colorized, Gouraud}, {0, 1}, {0, 1}})->ArgNames({"shade", "depth", "large"});

}  // namespace

BENCHMARK_MAIN();
