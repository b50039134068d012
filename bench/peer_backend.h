// One renderer of the side-by-side benchmark: the driver, an OSMesa peer or
// the memset bound.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "peer_workloads.h"

namespace peer {

// What drawing a workload once, outside the timed loop, showed.
struct Probe {
    bool ok = false;     // false: no time is taken for this workload
    std::string note;    // why not, or what a check found
    int64_t pixels = 0;  // pixels that changed from the background
    // Pixels the primitives cover, each drawn alone (overlaps counted every
    // time): what a picture rasterizes. 0 when the backend does not count them.
    int64_t covered = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // What is measured, e.g. the renderer string a peer reports.
    virtual std::string describe() const = 0;
    // Set up the workload's data, draw it once from cleared buffers and say
    // whether it drew; the buffers are left as the timed loop finds them.
    virtual Probe prepare(const Workload& w) = 0;
    // Make the workload's state current before its timed loop.
    virtual void begin(const Workload& w) = 0;
    // One complete picture: when it returns the pixels are in memory.
    virtual void draw(const Workload& w) = 0;
    // A hash of the color and depth buffers the workload draws into, as they
    // stand: pictures of two builds compare by it. 0 where not offered.
    virtual uint64_t picture_hash(const Workload&) const { return 0; }
};

// The driver module at module_path, through the substitute host.
std::unique_ptr<Backend> make_driver_backend(const std::string& module_path, std::string& error);
// OSMesa with the Gallium driver the environment selects; expected_renderer
// must appear in its renderer string.
std::unique_ptr<Backend> make_osmesa_backend(const std::string& expected_renderer, std::string& error);
// memset of the bytes a workload's covered pixels write into a color and a
// depth buffer: the bound beside the workloads that ask for one. covered(w)
// is their count (what the driver's probe found).
std::unique_ptr<Backend> make_memset_backend(std::function<int64_t(const Workload&)> covered);

// Pixels of a 32-bit buffer that are not zero.
int64_t count_nonzero(const uint32_t* pixels, std::size_t count);

}  // namespace peer
