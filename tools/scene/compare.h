// Pixel-exact comparison of what the tool made with an expected image.
#pragma once

#include <string>

#include "png_io.h"

namespace scene {

// True when both have the same size and every pixel the same red, green
// and blue (alpha is not shown by a window and is not compared). Otherwise
// false, with what differs in *report.
bool same_rgb(const Rgba_Image& actual, const Rgba_Image& expected, std::string* report);
bool same_values(const Gray16_Image& actual, const Gray16_Image& expected, std::string* report);

}  // namespace scene
