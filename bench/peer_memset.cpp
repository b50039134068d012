// The bound for the fill: memset of the bytes of a color and a depth buffer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "peer_backend.h"

namespace peer {
namespace {

class Memset_Backend final : public Backend {
public:
    Memset_Backend() : color_(std::size_t(kWidth) * kHeight), depth_(std::size_t(kWidth) * kHeight) {}
    std::string describe() const override { return "memset"; }
    Probe prepare(const Workload& w) override {
        Probe probe;
        if (w.shape != Shape::Fill) {
            probe.note = "n/a";
            return probe;
        }
        draw(w);
        probe.ok = true;
        probe.pixels = int64_t(color_.size());
        return probe;
    }
    void begin(const Workload&) override {}
    void draw(const Workload&) override {
        std::memset(color_.data(), 0, color_.size() * sizeof(uint32_t));
        std::memset(depth_.data(), 0xFF, depth_.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(color_.data());
        benchmark::DoNotOptimize(depth_.data());
        benchmark::ClobberMemory();
    }

private:
    std::vector<uint32_t> color_;
    std::vector<uint16_t> depth_;
};

}  // namespace

std::unique_ptr<Backend> make_memset_backend() { return std::make_unique<Memset_Backend>(); }

}  // namespace peer
