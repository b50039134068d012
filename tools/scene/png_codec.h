// A self-contained PNG codec for builds without libpng: a complete inflater
// for reading and stored (uncompressed) deflate blocks for writing. It works
// on byte buffers so that tests and fuzzers can feed it anything.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "png_io.h"

namespace scene::png_codec {

std::vector<uint8_t> encode_rgb(const Rgba_Image& image);
std::vector<uint8_t> encode_gray16(const Gray16_Image& image);

bool decode_rgba(const std::vector<uint8_t>& file, Rgba_Image* image, std::string* error);
bool decode_gray16(const std::vector<uint8_t>& file, Gray16_Image* image, std::string* error);

// Whether `data` starts with the PNG signature; else the error every build
// gives for a file that is no PNG, whichever library then reads it.
bool check_signature(const uint8_t* data, std::size_t size, std::string* error);

// zlib stream decoding, bounded: more than `limit` bytes of output is an error.
bool inflate_zlib(const uint8_t* data, std::size_t size, std::size_t limit, std::vector<uint8_t>* out,
                  std::string* error);

uint32_t crc32(const uint8_t* data, std::size_t size, uint32_t crc = 0);
uint32_t adler32(const uint8_t* data, std::size_t size, uint32_t adler = 1);

// Opens a file to read. A directory is refused here, by name: the C
// libraries differ there (glibc opens one and fails the first read, the
// Windows runtime refuses to open it, each with its own reason), and every
// build must refuse the same inputs with the same message.
std::FILE* open_for_reading(const std::string& path, std::string* error);
bool read_file(const std::string& path, std::vector<uint8_t>* bytes, std::size_t limit, std::string* error);
// Writes the file whole or not at all (output_file.h).
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);
// Writes the bytes into an open stream; the error says why, not where.
bool write_stream(std::FILE* f, const std::vector<uint8_t>& bytes, std::string* error);

}  // namespace scene::png_codec
