// The bound for the fill and the large triangles: memset of the bytes that
// the picture's covered pixels write, color and depth, into buffers of the
// window's size (as often over as the pixels fill them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "peer_backend.h"

namespace peer {
namespace {

class Memset_Backend final : public Backend {
public:
    explicit Memset_Backend(std::function<int64_t(const Workload&)> covered)
        : covered_(std::move(covered)), color_(std::size_t(kWidth) * kHeight), depth_(std::size_t(kWidth) * kHeight) {}
    std::string describe() const override { return "memset"; }
    Probe prepare(const Workload& w) override {
        Probe probe;
        if (!w.memset_bound) {
            probe.note = "n/a";
            return probe;
        }
        pixels_ = covered_(w);
        if (pixels_ <= 0) {
            probe.note = "n/a (no covered pixels)";
            return probe;
        }
        draw(w);
        probe.ok = true;
        probe.pixels = std::min<int64_t>(pixels_, int64_t(color_.size()));
        return probe;
    }
    void begin(const Workload& w) override { pixels_ = covered_(w); }
    void draw(const Workload&) override {
        for (int64_t left = pixels_; left > 0;) {
            const std::size_t n = std::size_t(std::min<int64_t>(left, int64_t(color_.size())));
            std::memset(color_.data(), 0, n * sizeof(uint32_t));
            std::memset(depth_.data(), 0xFF, n * sizeof(uint16_t));
            benchmark::DoNotOptimize(color_.data());
            benchmark::DoNotOptimize(depth_.data());
            benchmark::ClobberMemory();
            left -= int64_t(n);
        }
    }

private:
    std::function<int64_t(const Workload&)> covered_;
    int64_t pixels_ = 0;
    std::vector<uint32_t> color_;
    std::vector<uint16_t> depth_;
};

}  // namespace

std::unique_ptr<Backend> make_memset_backend(std::function<int64_t(const Workload&)> covered) {
    return std::make_unique<Memset_Backend>(std::move(covered));
}

}  // namespace peer
