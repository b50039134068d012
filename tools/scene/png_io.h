// PNG files of the scene tool: the displayed window, the depth buffer,
// texture images and the expected images of comparisons.
//
// Where libpng is available the files go through it; elsewhere (the Windows
// cross-build has no libpng) through the small codec of png_codec.h. Both
// give the same pixel values for the same file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace scene {

// Top row first, four bytes a pixel: red, green, blue, alpha.
struct Rgba_Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// Top row first, one value a pixel.
struct Gray16_Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> values;
};

// Largest side and pixel count a PNG read here may have: the reader must not
// be talked into a huge allocation by a file's header.
constexpr int32_t kMaxPngSide = 65536;
constexpr int64_t kMaxPngPixels = int64_t(1) << 28;

// Writers: an 8-bit RGB file (alpha is dropped: a window shows no alpha) and
// a 16-bit grayscale file. Readers: any non-interlaced PNG as RGBA (16-bit
// channels keep their high byte, gray becomes RGB, a palette or tRNS gives
// alpha), and 16-bit grayscale files exactly. False with a reason on failure.
// A file is written whole or not at all (output_file.h): a failed write
// leaves what was at path as it was.
bool write_png_rgb(const std::string& path, const Rgba_Image& image, std::string* error);
bool write_png_gray16(const std::string& path, const Gray16_Image& image, std::string* error);
// The same into an open stream; the error says why, the caller names where.
bool write_png_rgb(std::FILE* f, const Rgba_Image& image, std::string* error);
bool write_png_gray16(std::FILE* f, const Gray16_Image& image, std::string* error);
bool read_png_rgba(const std::string& path, Rgba_Image* image, std::string* error);
bool read_png_gray16(const std::string& path, Gray16_Image* image, std::string* error);

// Which implementation the four functions above use ("libpng" or "built-in").
const char* png_backend();

}  // namespace scene
