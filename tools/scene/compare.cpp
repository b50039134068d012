/*
 * Compares two images pixel by pixel and words the first mismatch for a person to read. Both
 * public functions pass a shared template two small callables, one that tells whether the pixel at
 * an index differs and one that prints it. The template does the size check, the scan and the
 * message, and it writes the report only when the result is false.
 */
#include "compare.h"

#include <cstdint>
#include <string>

namespace scene {

namespace {

std::string size_text(int32_t width, int32_t height) { return std::to_string(width) + " x " + std::to_string(height); }

template <class Image, class Differs, class Show>
bool same(const Image& actual, const Image& expected, std::string* report, Differs differs, Show show) {
    // One index serves both images in the scan below, so unequal sizes must end here.
    if (actual.width != expected.width || actual.height != expected.height) {
        *report = "the image is " + size_text(actual.width, actual.height) + ", the expected one " +
                  size_text(expected.width, expected.height);
        return false;
    }
    int64_t count = 0;
    int32_t first_x = 0, first_y = 0;
    for (int32_t y = 0; y < actual.height; ++y)
        for (int32_t x = 0; x < actual.width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(actual.width) + std::size_t(x);
            if (!differs(i)) continue;
            // True only at the first difference. The scan runs row by row, so that pixel is the
            // topmost one and, within its row, the leftmost.
            if (count++ == 0) {
                first_x = x;
                first_y = y;
            }
        }
    if (count == 0) return true;
    const std::size_t i = std::size_t(first_y) * std::size_t(actual.width) + std::size_t(first_x);
    *report = std::to_string(count) + " of " + std::to_string(int64_t(actual.width) * actual.height) +
              " pixels differ; the first at column " + std::to_string(first_x) + ", row " + std::to_string(first_y) +
              " from the top: expected " + show(expected, i) + ", got " + show(actual, i);
    return false;
}

}  // namespace

bool same_rgb(const Rgba_Image& actual, const Rgba_Image& expected, std::string* report) {
    return same(
        actual, expected, report,
        [&](std::size_t i) {
            // Four bytes a pixel, of which three are compared: pixel 5 starts at byte 20 and bytes
            // 20 to 22 count.
            for (std::size_t c = 0; c < 3; ++c)
                if (actual.rgba[4 * i + c] != expected.rgba[4 * i + c]) return true;
            return false;
        },
        [](const Rgba_Image& image, std::size_t i) {
            return std::to_string(image.rgba[4 * i]) + "," + std::to_string(image.rgba[4 * i + 1]) + "," +
                   std::to_string(image.rgba[4 * i + 2]);
        });
}

bool same_values(const Gray16_Image& actual, const Gray16_Image& expected, std::string* report) {
    return same(
        actual, expected, report, [&](std::size_t i) { return actual.values[i] != expected.values[i]; },
        [](const Gray16_Image& image, std::size_t i) { return std::to_string(image.values[i]); });
}

}  // namespace scene
