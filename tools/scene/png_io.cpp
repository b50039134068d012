/*
 * Turns RGB and 16-bit gray images into PNG streams and back, through libpng when QDV_HAVE_LIBPNG
 * is defined and through png_codec otherwise. In the libpng half, write_rows and read_rows hold
 * the setjmp frames, while the functions around them open files, rearrange bytes and put the path
 * into errors. A libpng error goes from on_error by longjmp to the setjmp branch, which frees the
 * libpng structs and returns false. The path writers at the end serve both halves: they open an
 * Output_File, run the stream writer on it and commit only if that succeeded.
 */
#include "png_io.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "output_file.h"
#include "png_codec.h"

#if defined(QDV_HAVE_LIBPNG)
#include <png.h>
#endif

namespace scene {

#if defined(QDV_HAVE_LIBPNG)

const char* png_backend() { return "libpng"; }

namespace {

// libpng reports errors by longjmp; the message is kept for the caller.
struct Png_Messages {
    // Set by on_error just before it jumps, so it is valid in the setjmp branches.
    std::string error;
};

// libpng requires that an error handler never returns. The text is copied into the caller's
// Png_Messages, found through the pointer given at creation, before the jump leaves this frame.
void on_error(png_structp png, png_const_charp message) {
    auto* messages = static_cast<Png_Messages*>(png_get_error_ptr(png));
    messages->error = message ? message : "libpng error";
    png_longjmp(png, 1);
}

// An empty handler replaces libpng's default, which prints to stderr; a warning fails nothing.
void on_warning(png_structp, png_const_charp) {}

// libpng's test and words for a file that is no PNG differ from the built-in
// codec's, and every build must refuse such a file with the same message: the
// codec's test decides. The signature stays read, as libpng is told.
bool read_signature(std::FILE* f, std::string* error) {
    uint8_t signature[8];
    const std::size_t n = std::fread(signature, 1, sizeof signature, f);
    return png_codec::check_signature(signature, n, error);
}

// Everything that lives across setjmp is created before it, so a longjmp
// skips no destructor.
bool write_rows(std::FILE* f, uint32_t width, uint32_t height, int depth, int color_type,
                const std::vector<uint8_t>& bytes, std::size_t row_bytes, std::string* error) {
    Png_Messages messages;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &messages, on_error, on_warning);
    if (!png) return (*error = "libpng: out of memory", false);
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return (*error = "libpng: out of memory", false);
    }
    // setjmp returns 0 on the first pass; a libpng error in the calls below returns here with a
    // nonzero value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = "libpng: " + messages.error;  // the caller names the file
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, depth, color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < height; ++y) png_write_row(png, bytes.data() + row_bytes * y);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

enum class Target { Rgba, Gray16 };

// Owned by the caller of read_rows, not by read_rows itself: the vectors grow after setjmp, and a
// longjmp must not skip their destructors.
struct Read_Result {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> bytes;  // rows back to back
    // Pointers into bytes, one per row, as png_read_image wants them; bytes must not be resized
    // once they are set.
    std::vector<png_bytep> rows;
};

// Expects f just past the signature that read_signature consumed. The header checks come first,
// then the transforms, then the pixel buffer, so a file refused by its header costs no pixel
// memory.
bool read_rows(std::FILE* f, Target target, Read_Result* result, std::string* error) {
    Png_Messages messages;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &messages, on_error, on_warning);
    if (!png) return (*error = "libpng: out of memory", false);
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return (*error = "libpng: out of memory", false);
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        *error = messages.error;
        return false;
    }
    png_init_io(png, f);
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_read_info(png, info);
    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int color_type = png_get_color_type(png, info);
    // The side limits alone would still allow 65536 x 65536 = 2^32 pixels, which overflows 32
    // bits, hence the 64-bit product. png_error does not return; it jumps to the setjmp branch
    // above.
    if (int64_t(width) * int64_t(height) > kMaxPngPixels) png_error(png, "PNG image size out of range");
    // The built-in codec reads no interlaced files; refusing them here too
    // keeps every build accepting the same files.
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        png_error(png, "interlaced PNG files are not supported");
    std::size_t pixel_bytes;
    if (target == Target::Gray16) {
        if (color_type != PNG_COLOR_TYPE_GRAY || depth != 16) png_error(png, "not a 16-bit grayscale PNG file");
        pixel_bytes = 2;
    } else {
        // Each transform brings a source format nearer to four 8-bit channels. For example, 8-bit
        // gray without tRNS becomes RGB and gets 0xFF as its fourth byte; a palette with tRNS gets
        // its alpha from png_set_tRNS_to_alpha, and the filler is skipped.
        if (depth == 16) png_set_strip_16(png);
        if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (color_type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        const bool key = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
        if (key) png_set_tRNS_to_alpha(png);
        if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        if (!(color_type & PNG_COLOR_MASK_ALPHA) && !key) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        pixel_bytes = 4;
    }
    png_read_update_info(png, info);
    const std::size_t row_bytes = std::size_t(width) * pixel_bytes;
    // libpng writes png_get_rowbytes bytes to each row, so the buffer fits only if this equals
    // width * pixel_bytes: 400 for an RGBA row of 100 pixels.
    if (png_get_rowbytes(png, info) != row_bytes) png_error(png, "unexpected PNG row size");
    result->width = width;
    result->height = height;
    result->bytes.assign(row_bytes * height, 0);
    result->rows.resize(height);
    for (uint32_t y = 0; y < height; ++y) result->rows[y] = result->bytes.data() + row_bytes * y;
    png_read_image(png, result->rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool write_png_rgb(std::FILE* f, const Rgba_Image& image, std::string* error) {
    const std::size_t row_bytes = std::size_t(image.width) * 3;
    std::vector<uint8_t> bytes(row_bytes * std::size_t(image.height));
    // Pixel i moves from offset 4 * i to 3 * i and loses its fourth byte: pixel 2 goes from bytes
    // 8 to 10 into bytes 6 to 8.
    for (std::size_t i = 0, n = std::size_t(image.width) * std::size_t(image.height); i < n; ++i)
        std::memcpy(&bytes[3 * i], &image.rgba[4 * i], 3);
    return write_rows(f, uint32_t(image.width), uint32_t(image.height), 8, PNG_COLOR_TYPE_RGB, bytes, row_bytes, error);
}

bool write_png_gray16(std::FILE* f, const Gray16_Image& image, std::string* error) {
    const std::size_t row_bytes = std::size_t(image.width) * 2;
    std::vector<uint8_t> bytes(row_bytes * std::size_t(image.height));
    // PNG stores 16-bit samples high byte first, whatever the machine: 0x1234 becomes 0x12, 0x34.
    for (std::size_t i = 0; i < image.values.size(); ++i) {
        bytes[2 * i] = uint8_t(image.values[i] >> 8);
        bytes[2 * i + 1] = uint8_t(image.values[i]);
    }
    return write_rows(f, uint32_t(image.width), uint32_t(image.height), 16, PNG_COLOR_TYPE_GRAY, bytes, row_bytes,
                      error);
}

// Decodes into a local result, so image stays as it was when reading fails. The error of
// open_for_reading goes out unchanged, while later ones get the path in front.
bool read_png_rgba(const std::string& path, Rgba_Image* image, std::string* error) {
    std::FILE* f = png_codec::open_for_reading(path, error);
    if (!f) return false;
    Read_Result result;
    std::string message;
    const bool ok = read_signature(f, &message) && read_rows(f, Target::Rgba, &result, &message);
    std::fclose(f);
    if (!ok) return (*error = path + ": " + message, false);
    image->width = int32_t(result.width);
    image->height = int32_t(result.height);
    image->rgba = std::move(result.bytes);
    return true;
}

bool read_png_gray16(const std::string& path, Gray16_Image* image, std::string* error) {
    std::FILE* f = png_codec::open_for_reading(path, error);
    if (!f) return false;
    Read_Result result;
    std::string message;
    const bool ok = read_signature(f, &message) && read_rows(f, Target::Gray16, &result, &message);
    std::fclose(f);
    if (!ok) return (*error = path + ": " + message, false);
    image->width = int32_t(result.width);
    image->height = int32_t(result.height);
    image->values.assign(std::size_t(result.width) * result.height, 0);
    for (std::size_t i = 0; i < image->values.size(); ++i)
        image->values[i] = uint16_t(result.bytes[2 * i] << 8 | result.bytes[2 * i + 1]);
    return true;
}

#else  // no libpng: the built-in codec

const char* png_backend() { return "built-in"; }

namespace {
// Bounds what read_file may load into memory: 1 << 30 bytes is 1 GiB.
constexpr std::size_t kMaxPngFileBytes = std::size_t(1) << 30;
}

bool write_png_rgb(std::FILE* f, const Rgba_Image& image, std::string* error) {
    return png_codec::write_stream(f, png_codec::encode_rgb(image), error);
}

bool write_png_gray16(std::FILE* f, const Gray16_Image& image, std::string* error) {
    return png_codec::write_stream(f, png_codec::encode_gray16(image), error);
}

bool read_png_rgba(const std::string& path, Rgba_Image* image, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!png_codec::read_file(path, &bytes, kMaxPngFileBytes, error)) return false;
    std::string message;
    // The codec works on bytes and knows no file name, so the path is added here; read_file is
    // given the path and words its own error.
    if (!png_codec::decode_rgba(bytes, image, &message)) return (*error = path + ": " + message, false);
    return true;
}

bool read_png_gray16(const std::string& path, Gray16_Image* image, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!png_codec::read_file(path, &bytes, kMaxPngFileBytes, error)) return false;
    std::string message;
    if (!png_codec::decode_gray16(bytes, image, &message)) return (*error = path + ": " + message, false);
    return true;
}

#endif

namespace {
// The type of the write parameter picks the FILE* overload of a writer, so the path overloads
// below do not call themselves.
template <class Image>
bool write_to_path(const std::string& path, const Image& image, bool (*write)(std::FILE*, const Image&, std::string*),
                   std::string* error) {
    Output_File out;
    if (!out.open(path, error)) return false;
    std::string reason;
    if (!write(out.stream(), image, &reason)) return (*error = "cannot write " + out.name() + ": " + reason, false);
    return out.commit(error);
}
}  // namespace

bool write_png_rgb(const std::string& path, const Rgba_Image& image, std::string* error) {
    return write_to_path<Rgba_Image>(path, image, write_png_rgb, error);
}

bool write_png_gray16(const std::string& path, const Gray16_Image& image, std::string* error) {
    return write_to_path<Gray16_Image>(path, image, write_png_gray16, error);
}

}  // namespace scene
