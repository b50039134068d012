// A 32-bit window with the linked driver established, a rendition covering
// it, and the device strip records.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/mask_cache.h"
#include "support/record_window.h"
#include "triangles/rgb32/strips.h"

namespace strip_test {

using test_picture::describe;
using test_picture::rgba;
using test_picture::same;

using test_picture::Picture;

// What the buffers hold before a test draws.
constexpr QK_RGB32 kUntouched = test_picture::kUntouchedRgb32;
using test_picture::kFarDepth;

struct Window_Setup {
    int32_t width = 8;
    int32_t height = 8;
    int32_t depth_bits = 0;
    bool blending = false;
    QK_Int_Point origin = {0, 0};
    bool use_mask = false;
    bool force_merge = false;
};

class Strip_Window : public test_support::Buffer_Window<QK_RGB32, test_support::Device_Strip_Records> {
public:
    explicit Strip_Window(const Window_Setup& s) : Buffer_Window(s.width, s.height, kUntouched), setup(s) {
        open({1, s.depth_bits, s.blending, s.origin, s.use_mask, s.force_merge, false});
    }

    Window_Setup setup;
};

using test_picture::to_float;

}  // namespace strip_test
