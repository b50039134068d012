/*
 * Tests PNG reading and writing from the bottom up: the checksums, the inflater, decoding and
 * encoding in memory, then the functions that work on files. make_png assembles input files chunk
 * by chunk through put_chunk and put32, so odd or broken files do not depend on the encoder; it
 * does borrow the codec's checksums, which have a test of their own against fixed values.
 * sample_rgb and sample_gray supply the images for the round trips. The tests share no variables,
 * only the temporary directory, where each uses its own file names. With QDV_HAVE_LIBPNG defined,
 * one more test crosses the built-in codec with libpng in both directions.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scene/png_codec.h"
#include "scene/png_io.h"

namespace {

namespace codec = scene::png_codec;

// The length comes from strlen, so the terminating zero is left out and text with a zero inside
// would be cut there.
std::vector<uint8_t> bytes_of(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

TEST(ScenePng, ChecksumsMatchTheirPublishedCheckValues) {
    const std::vector<uint8_t> digits = bytes_of("123456789");
    EXPECT_EQ(codec::crc32(digits.data(), digits.size()), 0xCBF43926u);
    const std::vector<uint8_t> word = bytes_of("Wikipedia");
    EXPECT_EQ(codec::adler32(word.data(), word.size()), 0x11E60398u);
}

// Streams made by another deflate implementation: stored, fixed and
// dynamic Huffman blocks.
TEST(ScenePng, InflatesStoredFixedAndDynamicBlocks) {
    std::vector<uint8_t> out;
    std::string error;
    const uint8_t stored[] = {0x78, 0x01, 0x01, 0x03, 0x00, 0xfc, 0xff, 0x61, 0x62, 0x63, 0x02, 0x4d, 0x01, 0x27};
    ASSERT_TRUE(codec::inflate_zlib(stored, sizeof stored, 100, &out, &error)) << error;
    EXPECT_EQ(out, bytes_of("abc"));

    const uint8_t fixed[] = {0x78, 0xda, 0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x57,
                             0xc8, 0x40, 0x27, 0x01, 0x68, 0x03, 0x08, 0xb1};
    ASSERT_TRUE(codec::inflate_zlib(fixed, sizeof fixed, 100, &out, &error)) << error;
    EXPECT_EQ(out, bytes_of("hello hello hello hello"));

    const uint8_t dynamic[] = {
        0x78, 0xda, 0x85, 0xd1, 0xcb, 0x11, 0x02, 0x31, 0x0c, 0x03, 0xd0, 0x56, 0xb6, 0x04, 0xf2, 0x77, 0x86, 0x6a, 0x02,
        0x5b, 0x01, 0xfd, 0x1f, 0x80, 0x1b, 0x79, 0x07, 0xf6, 0x94, 0xd1, 0x58, 0x96, 0x25, 0x65, 0x3d, 0x5e, 0xeb, 0xb9,
        0xce, 0xf5, 0x79, 0x8e, 0xdb, 0xfd, 0x58, 0x3f, 0x30, 0xed, 0xb0, 0xee, 0x70, 0x42, 0xee, 0x3b, 0xce, 0x6d, 0xc7,
        0x85, 0x79, 0x65, 0xbf, 0x23, 0x1f, 0x5c, 0x2f, 0xc8, 0x43, 0xaf, 0x63, 0xc7, 0x23, 0xc3, 0x47, 0x0d, 0xf5, 0xce,
        0x7c, 0xea, 0x9e, 0xf3, 0xc3, 0xaa, 0xd8, 0x6f, 0xf0, 0xa7, 0xe9, 0x2d, 0xd3, 0xae, 0xdd, 0x87, 0xdf, 0xb8, 0x1f,
        0xc4, 0xc1, 0x7e, 0xa6, 0x9d, 0x80, 0xdf, 0x90, 0xcf, 0xc4, 0x09, 0x3f, 0xcb, 0xcf, 0xe1, 0x5e, 0x62, 0x1e, 0xc4,
        0xef, 0xd6, 0x81, 0x9f, 0xc2, 0xfd, 0x64, 0x3e, 0xda, 0xa1, 0xad, 0xc0, 0xce, 0xc0, 0xfe, 0x70, 0x5e, 0x2e, 0xf0,
        0x85, 0x9e, 0xf7, 0xf4, 0xd3, 0xff, 0xa7, 0x31, 0xad, 0x6d, 0xd8, 0xd6, 0xb7, 0xcd, 0x37, 0x17, 0x4d, 0x37, 0x81};
    std::string text;
    // The repeated word gives the compressor matches to use while the numbers vary: i = 10 gives
    // 100 % 97, so "abracadabra 3; ". A piece has at most 16 characters, so the whole text stays
    // under 960 and the limit of 10000 below does not come into play.
    for (int i = 0; i < 60; ++i) text += "abracadabra " + std::to_string(i * i % 97) + "; ";
    ASSERT_TRUE(codec::inflate_zlib(dynamic, sizeof dynamic, 10000, &out, &error)) << error;
    EXPECT_EQ(std::string(out.begin(), out.end()), text);

    // Every shortened stream is refused, and so is one whose output would
    // pass the limit.
    for (std::size_t n = 0; n < sizeof dynamic; ++n)
        EXPECT_FALSE(codec::inflate_zlib(dynamic, n, 10000, &out, &error)) << n;
    // The limit is one byte less than the true output, so an inflater that checks it one byte too
    // late fails here.
    EXPECT_FALSE(codec::inflate_zlib(dynamic, sizeof dynamic, text.size() - 1, &out, &error));
    uint8_t bad_sum[sizeof stored];
    std::memcpy(bad_sum, stored, sizeof stored);
    // Only the lowest bit of the last byte changes, and that byte belongs to the Adler-32 trailer.
    // The block itself still inflates, so the comparison of checksums is the one step left that
    // can refuse the stream.
    bad_sum[sizeof stored - 1] ^= 1;
    EXPECT_FALSE(codec::inflate_zlib(bad_sum, sizeof bad_sum, 100, &out, &error));
    EXPECT_EQ(error, "image data checksum mismatch");
}

// A PNG assembled here from raw scan lines (filter byte included) in stored
// deflate blocks, with optional chunks before the image data.
struct Chunk {
    // Must point to at least four characters, since put_chunk copies exactly four and looks for no
    // terminator.
    const char* type;
    std::vector<uint8_t> data;
};

// Appends the highest byte first, as PNG and the zlib trailer require: 0x12345678 becomes 12 34 56
// 78. The counter is signed so that it can reach -8 and end the loop.
void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
}

// The length field counts the data alone, while the CRC covers the type and the data. For a header
// chunk that means a length of 13 and a CRC over 17 bytes, which is why the two are joined in body
// first.
void put_chunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
    put32(file, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    file.insert(file.end(), body.begin(), body.end());
    put32(file, codec::crc32(body.data(), body.size()));
}

// Nothing is checked against anything else, so callers can ask for a depth, size or row count that
// does not fit and get a file with correct checksums around the wrong content. The scan lines must
// stay below 65536 bytes, because they go into a single stored block with a 16-bit length.
std::vector<uint8_t> make_png(uint32_t width, uint32_t height, uint8_t depth, uint8_t color_type,
                              const std::vector<uint8_t>& scan_lines, const std::vector<Chunk>& extra = {}) {
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, width);
    put32(header, height);
    // After depth and color type come the compression method, the filter method and the interlace
    // flag, all zero, which completes the 13 bytes of the header.
    header.insert(header.end(), {depth, color_type, 0, 0, 0});
    put_chunk(file, "IHDR", header);
    // Extra chunks keep the caller's order and land between header and image data, where a palette
    // and its transparency have to be; PLTE must be listed before tRNS.
    for (const Chunk& c : extra) put_chunk(file, c.type, c.data);
    // Two bytes of zlib header, then a 1 that marks a final stored block, then the length and its
    // complement, both low byte first. The 28 bytes of the row filter test give 1C 00 E3 FF.
    std::vector<uint8_t> z = {0x78, 0x01, 0x01, uint8_t(scan_lines.size()), uint8_t(scan_lines.size() >> 8),
                              uint8_t(~scan_lines.size()), uint8_t(~scan_lines.size() >> 8)};
    z.insert(z.end(), scan_lines.begin(), scan_lines.end());
    // The trailer is taken over the uncompressed scan lines, filter bytes included, and is stored
    // high byte first, unlike the block length above.
    put32(z, codec::adler32(scan_lines.data(), scan_lines.size()));
    put_chunk(file, "IDAT", z);
    put_chunk(file, "IEND", {});
    return file;
}

// Uses EXPECT_TRUE because the fatal ASSERT macros need a function that returns void. After a
// failed decode the caller still gets whatever the image holds, and its own comparison follows.
std::vector<uint8_t> decoded(const std::vector<uint8_t>& file) {
    scene::Rgba_Image image;
    std::string error;
    EXPECT_TRUE(codec::decode_rgba(file, &image, &error)) << error;
    return image.rgba;
}

TEST(ScenePng, UndoesEachRowFilter) {
    // Two RGB pixels a row. Worked by hand: Sub adds the pixel to the left,
    // Paeth picks the neighbour nearest to left + up - up-left, Average
    // adds the floor of (left + up) / 2, Up adds the pixel above (mod 256).
    const std::vector<uint8_t> lines = {
        1, 10, 20, 30, 5, 5, 5,         // Sub
        4, 1,  1,  1,  2, 2, 2,         // Paeth
        3, 0,  0,  0,  4, 4, 4,         // Average
        2, 1,  2,  3,  250, 250, 250};  // Up
    // Rows build on the finished row above, so an early mistake spreads downwards. Red of the
    // second pixel: Sub gives 5 + 10 = 15; Paeth has left 11, up 15, up-left 10, estimate 16, so
    // it picks 15 and gives 17; Average gives 4 + (5 + 17) / 2 = 15; Up gives 250 + 15 = 265,
    // which wraps to 9.
    const std::vector<uint8_t> expected = {
        10, 20, 30, 255, 15, 25, 35, 255,  //
        11, 21, 31, 255, 17, 27, 37, 255,  //
        5,  10, 15, 255, 15, 22, 30, 255,  //
        6,  12, 18, 255, 9,  16, 24, 255};
    EXPECT_EQ(decoded(make_png(2, 4, 8, 2, lines)), expected);
}

TEST(ScenePng, ReadsEveryColorTypeAsRgba) {
    struct Case {
        const char* what;
        uint32_t width;
        uint8_t depth, color_type;
        // The filter byte is 0, so the samples stand as written. Samples under 8 bits are packed
        // from the high bit down and the row is filled up to a whole byte: ten 1-bit pixels take
        // two bytes, the last six bits being padding.
        std::vector<uint8_t> line;  // one scan line, filter byte first
        // The meaning of tRNS depends on the color type. With a palette it lists alpha values by
        // index, and entries past its end stay opaque; for gray and RGB it is one color in 16-bit
        // samples, even at depth 8, whose pixels get alpha 0.
        std::vector<Chunk> extra;
        // Small gray samples are stretched to the full range: 2-bit values times 85, 4-bit values
        // times 17, so 0x3C gives 51 and 204. Of 16-bit samples the high byte is kept: 0xABCD
        // becomes 0xAB.
        std::vector<uint8_t> rgba;
    } cases[] = {
        {"gray 1-bit", 10, 1, 0, {0, 0b10110000, 0b01000000}, {},
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255,
          0,   0,   0,   255, 0, 0, 0, 255, 0,   0,   0,   255, 0,   0,   0,   255, 255, 255, 255, 255}},
        {"gray 2-bit", 4, 2, 0, {0, 0b00011011}, {}, {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}},
        {"gray 4-bit", 2, 4, 0, {0, 0x3C}, {}, {51, 51, 51, 255, 204, 204, 204, 255}},
        {"gray 16-bit with a key", 2, 16, 0, {0, 0x12, 0x34, 0xAB, 0xCD}, {{"tRNS", {0x12, 0x34}}},
         {0x12, 0x12, 0x12, 0, 0xAB, 0xAB, 0xAB, 255}},
        {"palette 2-bit with alpha", 4, 2, 3, {0, 0b00011011},
         {{"PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90}}, {"tRNS", {128}}},
         // Index 3 lies beyond the palette: opaque black.
         {10, 20, 30, 128, 40, 50, 60, 255, 70, 80, 90, 255, 0, 0, 0, 255}},
        {"rgb 16-bit", 1, 16, 2, {0, 1, 2, 3, 4, 5, 6}, {}, {1, 3, 5, 255}},
        {"rgb 8-bit with a key", 2, 8, 2, {0, 1, 2, 3, 1, 2, 4}, {{"tRNS", {0, 1, 0, 2, 0, 3}}},
         {1, 2, 3, 0, 1, 2, 4, 255}},
        {"gray and alpha", 1, 8, 4, {0, 77, 99}, {}, {77, 77, 77, 99}},
        {"rgba 16-bit", 1, 16, 6, {0, 9, 0, 8, 0, 7, 0, 6, 0}, {}, {9, 8, 7, 6}},
        {"an ancillary chunk is skipped", 1, 8, 2, {0, 4, 5, 6}, {{"tEXt", {'a', 0, 'b'}}}, {4, 5, 6, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decoded(make_png(c.width, 1, c.depth, c.color_type, c.line, c.extra)), c.rgba);
    }
}

TEST(ScenePng, RefusesWhatItCannotRead) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        // Compared in full, so each case must fail for its own reason. The 70000-pixel header also
        // has too little data, so the size has to be refused before the rows are counted.
        const char* error;
    } cases[] = {
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, "not a PNG file"},
        {"a bad depth", make_png(1, 1, 3, 2, {0, 1, 2, 3}), "bad PNG color type or bit depth"},
        {"interlaced", [] {
             auto f = make_png(1, 1, 8, 0, {0, 1});
             // Offset 28: 8 bytes of signature, 8 of chunk length and type, then the last of the
             // 13 header bytes.
             f[8 + 8 + 12] = 1;  // the interlace byte of the header
             // The CRC has to be made anew over type and header, bytes 12 to 28, and written back
             // at 29 to 32. With the old one the file would also be damaged, and the refusal could
             // come from the checksum instead of the interlace flag.
             const uint32_t crc = codec::crc32(&f[12], 17);
             for (int i = 0; i < 4; ++i) f[29 + std::size_t(i)] = uint8_t(crc >> (24 - 8 * i));
             return f;
         }(),
         "interlaced PNG files are not supported"},
        {"a palette image without a palette", make_png(1, 1, 8, 3, {0, 0}), "PNG palette missing"},
        {"too few scan lines", make_png(1, 2, 8, 0, {0, 1}), "bad PNG image data: too short"},
        {"a bad filter", make_png(1, 1, 8, 0, {5, 1}), "bad PNG row filter"},
        {"an unknown critical chunk", make_png(1, 1, 8, 0, {0, 1}, {{"ZZZZ", {}}}), "unknown critical PNG chunk ZZZZ"},
        {"a huge header", make_png(70000, 1, 8, 0, {0, 1}), "PNG image size out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene::Rgba_Image image;
        std::string error;
        EXPECT_FALSE(codec::decode_rgba(c.file, &image, &error));
        EXPECT_EQ(error, c.error);
    }
    scene::Gray16_Image gray;
    std::string error;
    // This file is a valid 8-bit gray PNG, so the refusal shows that samples are not widened to 16
    // bits.
    EXPECT_FALSE(codec::decode_gray16(make_png(1, 1, 8, 0, {0, 1}), &gray, &error));
    EXPECT_EQ(error, "not a 16-bit grayscale PNG file");
}

scene::Rgba_Image sample_rgb() {
    scene::Rgba_Image image;
    // With its filter byte a row is 901 bytes, so 80 rows make 72080, above the 65535 that one
    // stored block can hold. Alpha is 255 throughout because encode_rgb output has to come back
    // equal, alpha included.
    image.width = 300;  // rows of 900 bytes: more than one stored block for the image
    image.height = 80;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            image.rgba.insert(image.rgba.end(), {uint8_t(x), uint8_t(y * 3), uint8_t(x ^ y), 255});
    return image;
}

scene::Gray16_Image sample_gray() {
    scene::Gray16_Image image;
    image.width = 7;
    image.height = 5;
    // The step 1999 is 0x07CF, so swapped bytes would show up as different values. The last two
    // products pass 65535 and wrap: 33 * 1999 = 65967 is stored as 431.
    for (int i = 0; i < 35; ++i) image.values.push_back(uint16_t(i * 1999));
    return image;
}

TEST(ScenePng, WhatItWritesItReadsBack) {
    const scene::Rgba_Image rgb = sample_rgb();
    scene::Rgba_Image back;
    std::string error;
    ASSERT_TRUE(codec::decode_rgba(codec::encode_rgb(rgb), &back, &error)) << error;
    EXPECT_EQ(back.width, rgb.width);
    EXPECT_EQ(back.height, rgb.height);
    EXPECT_EQ(back.rgba, rgb.rgba);

    const scene::Gray16_Image gray = sample_gray();
    scene::Gray16_Image gray_back;
    ASSERT_TRUE(codec::decode_gray16(codec::encode_gray16(gray), &gray_back, &error)) << error;
    EXPECT_EQ(gray_back.values, gray.values);
}

// Shortened or damaged files end in an error or an image, never a crash.
TEST(ScenePng, DamagedFilesNeverCrashTheReader) {
    scene::Rgba_Image small;
    small.width = 5;
    small.height = 3;
    small.rgba.assign(60, 200);
    const std::vector<uint8_t> file = codec::encode_rgb(small);
    scene::Rgba_Image image;
    std::string error;
    // Runs from the empty file to the one that lacks only its last byte, so even a cut inside the
    // closing IEND chunk must be refused.
    for (std::size_t n = 0; n < file.size(); ++n) {
        const std::vector<uint8_t> shortened(file.begin(), file.begin() + std::ptrdiff_t(n));
        EXPECT_FALSE(codec::decode_rgba(shortened, &image, &error)) << n;
    }
    for (std::size_t i = 0; i < file.size(); ++i) {
        std::vector<uint8_t> damaged = file;
        // XOR with a nonzero value changes the byte whatever it was, and the fresh copy keeps the
        // damage to one place at a time.
        damaged[i] ^= 0x5A;
        // The result is dropped on purpose, as either outcome is allowed; the check is that the
        // call returns.
        codec::decode_rgba(damaged, &image, &error);
    }
}

// Only forms the path and creates nothing, so a name such as missing.png can stand for a file that
// is not there.
std::string temp_path(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("scene_png_test_") + name)).string();
}

TEST(ScenePng, TheFileFunctionsRoundTripAndReportMissingFiles) {
    const std::string path = temp_path("round.png");
    std::string error;
    ASSERT_TRUE(scene::write_png_rgb(path, sample_rgb(), &error)) << error;
    scene::Rgba_Image back;
    ASSERT_TRUE(scene::read_png_rgba(path, &back, &error)) << error;
    EXPECT_EQ(back.rgba, sample_rgb().rgba);
    const std::string depth_path = temp_path("depth.png");
    ASSERT_TRUE(scene::write_png_gray16(depth_path, sample_gray(), &error)) << error;
    scene::Gray16_Image gray;
    ASSERT_TRUE(scene::read_png_gray16(depth_path, &gray, &error)) << error;
    EXPECT_EQ(gray.values, sample_gray().values);
    // A color file is not a depth file.
    EXPECT_FALSE(scene::read_png_gray16(path, &gray, &error));
    std::remove(path.c_str());
    std::remove(depth_path.c_str());

    EXPECT_FALSE(scene::read_png_rgba(temp_path("missing.png"), &back, &error));
    // Only this phrase is looked for, which leaves the rest of the message free to vary.
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    // The parent directory does not exist, so the write must fail, and the writer must not create
    // directories by itself.
    EXPECT_FALSE(scene::write_png_rgb(temp_path("no-such-dir/x.png"), sample_rgb(), &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

// What is no PNG file is refused with the same words by every build, libpng
// or not: a scene that names one must fail alike on Linux and Windows.
TEST(ScenePng, EveryBuildRefusesWhatIsNoPngFileWithOneMessage) {
    const std::string dir = temp_path("not-a-file");
    std::filesystem::create_directories(dir);
    const std::string empty = temp_path("empty.png"), short_file = temp_path("short.png"),
                      text = temp_path("text.png");
    std::string error;
    // Opening for output creates the file, or empties an old one, and closing it at once leaves
    // zero bytes.
    std::ofstream(empty, std::ios::binary).close();
    // Just the first half of the 8-byte PNG signature: what there is matches, yet the file must
    // still be refused.
    ASSERT_TRUE(codec::write_file(short_file, {0x89, 'P', 'N', 'G'}, &error)) << error;
    ASSERT_TRUE(codec::write_file(text, bytes_of("window 8 8\nestablish\n"), &error)) << error;
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {dir, "cannot open " + dir + ": it is a directory"},
        {empty, empty + ": not a PNG file"},
        {short_file, short_file + ": not a PNG file"},
        {text, text + ": not a PNG file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        scene::Rgba_Image rgba;
        scene::Gray16_Image gray;
        // Cleared before each call so that the message left by the call before cannot satisfy the
        // comparison.
        error.clear();
        EXPECT_FALSE(scene::read_png_rgba(c.path, &rgba, &error));
        EXPECT_EQ(error, c.message);
        error.clear();
        EXPECT_FALSE(scene::read_png_gray16(c.path, &gray, &error));
        EXPECT_EQ(error, c.message);
    }
    // Scenes are read by the same function.
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(codec::read_file(dir, &bytes, 1 << 20, &error));
    EXPECT_EQ(error, "cannot open " + dir + ": it is a directory");
    for (const std::string* f : {&empty, &short_file, &text}) std::remove(f->c_str());
    // The directory goes through std::filesystem::remove because std::remove is not portable for
    // directories; it is still empty, as it must be for this call.
    std::filesystem::remove(dir);
}

#if defined(QDV_HAVE_LIBPNG)
// Where libpng is the tool's codec, the built-in one must agree with it
// both ways, so that every build reads the same files alike.
TEST(ScenePng, TheBuiltInCodecAgreesWithLibpng) {
    std::string error;
    const std::string by_libpng = temp_path("libpng.png");
    ASSERT_TRUE(scene::write_png_rgb(by_libpng, sample_rgb(), &error)) << error;
    std::vector<uint8_t> bytes;
    // The limit of 16 MiB is far above the 72000 bytes of color data in the sample, so it plays no
    // part here.
    ASSERT_TRUE(codec::read_file(by_libpng, &bytes, 1 << 24, &error)) << error;
    scene::Rgba_Image image;
    ASSERT_TRUE(codec::decode_rgba(bytes, &image, &error)) << error;
    EXPECT_EQ(image.rgba, sample_rgb().rgba);

    const std::string by_codec = temp_path("codec.png");
    ASSERT_TRUE(codec::write_file(by_codec, codec::encode_gray16(sample_gray()), &error)) << error;
    scene::Gray16_Image gray;
    ASSERT_TRUE(scene::read_png_gray16(by_codec, &gray, &error)) << error;
    EXPECT_EQ(gray.values, sample_gray().values);

    // The hand-made files of every color type read alike.
    const std::vector<uint8_t> palette = make_png(4, 1, 2, 3, {0, 0b00011011},
                                                  {{"PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90}}, {"tRNS", {128}}});
    const std::vector<uint8_t> keyed = make_png(2, 1, 16, 0, {0, 0x12, 0x34, 0xAB, 0xCD}, {{"tRNS", {0x12, 0x34}}});
    const std::vector<uint8_t> filtered =
        make_png(2, 4, 8, 2, {1, 10, 20, 30, 5, 5, 5, 4, 1, 1, 1, 2, 2, 2, 3, 0, 0, 0, 4, 4, 4, 2, 1, 2, 3, 250, 250, 250});
    // Each file overwrites the one before at the path by_codec, so it must be written and read
    // within the same round.
    for (const auto* file : {&palette, &keyed, &filtered}) {
        ASSERT_TRUE(codec::write_file(by_codec, *file, &error)) << error;
        scene::Rgba_Image through_libpng;
        ASSERT_TRUE(scene::read_png_rgba(by_codec, &through_libpng, &error)) << error;
        // The two decoders are compared with each other, not with a table. The palette row
        // includes index 3 with only three entries defined, so they must agree on that case too.
        EXPECT_EQ(through_libpng.rgba, decoded(*file));
    }
    std::remove(by_libpng.c_str());
    std::remove(by_codec.c_str());
}
#endif

}  // namespace
