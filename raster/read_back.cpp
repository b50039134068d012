#include "raster/read_back.h"

#include <cstring>

#include "core/raster_renderer.h"
#include "raster/action_buffers.h"

namespace {

bool output_fits(const Shared_Image_Record* image, int64_t width, int64_t height, int32_t format,
                 int32_t pixel_bytes) {
    return image->width == width && image->height == height && image->format == format &&
           image->rows_in_memory_order != nullptr && image->bytes_per_row >= width * pixel_bytes;
}

// The buffer is read as pixels of the action's format and pixel size, which
// for the 8-bit action need not be the image's own (a kept 32-bit image is
// read a byte a column, as the 8-bit actions draw into it).
void read_rectangle(const Raster_Renderer* r, const Shared_Image_Record* buffer, int32_t format, int32_t pixel_bytes,
                    const QK_DCI_Point& first, const QK_DCI_Point& second, QK_Image_Format requested,
                    QK_Shared_Image& output) {
    if (requested != format && requested != QK_IMAGE_BUFFER_FORMAT) {
        output.release();
        return;
    }
    const int64_t width = int64_t(second.x) - first.x + 1;
    const int64_t height = int64_t(first.y) - second.y + 1;
    if (output && !output_fits(output.get(), width, height, format, pixel_bytes)) output.release();
    if (!output && width >= 1 && height >= 1 && width <= INT32_MAX && height <= INT32_MAX)
        output.assign(Shared_Image_Record::create(int32_t(width), int32_t(height), format));
    if (!output || width < 1 || height < 1) return;

    // Each output row is written through the output's own row table, so an
    // image with padded rows reads back correctly too. Pixels of the
    // rectangle beyond the buffer read as 0.
    Shared_Image_Record* out = output.get();
    const std::size_t row_bytes = std::size_t(width) * std::size_t(pixel_bytes);
    Rectangle_Cut cut;
    if (!cut_rectangle(r, first.x, second.x, first.y, second.y, buffer, &cut)) {
        for (int32_t i = 0; i < out->height; ++i) std::memset(out->rows_in_memory_order[i], 0, row_bytes);
        return;
    }
    const bool partial = cut.rows != height || cut.columns != width;
    const std::size_t skip = std::size_t(cut.first_source_column) * std::size_t(pixel_bytes);
    const std::size_t copied = std::size_t(cut.columns) * std::size_t(pixel_bytes);
    for (int32_t i = 0; i < out->height; ++i) {
        uint8_t* destination = out->rows_in_memory_order[i];
        const int64_t row = int64_t(cut.top_row) - (i - cut.first_source_row);
        if (partial) std::memset(destination, 0, row_bytes);
        if (i < cut.first_source_row || i >= cut.first_source_row + cut.rows) continue;
        const uint8_t* source = buffer->rows_by_buffer_row[row] + std::size_t(cut.left_column) * std::size_t(pixel_bytes);
        // memmove: the caller may hand the buffer itself in as the output.
        std::memmove(destination + skip, source, copied);
    }
}

}  // namespace

void read_color_image_rgb32(QK_Owner owner, QK_Rendition_Arg, const QK_DCI_Point& first, const QK_DCI_Point& second,
                            const QK_Image_Format& format, QK_Shared_Image& output) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    if (const Shared_Image_Record* buffer = image_of_format(r->Color_Buffer, QK_IMAGE_RGB32))
        read_rectangle(r, buffer, QK_IMAGE_RGB32, 4, first, second, format, output);
}

void read_color_image_mapped8(QK_Owner owner, QK_Rendition_Arg, const QK_DCI_Point& first,
                              const QK_DCI_Point& second, const QK_Image_Format& format, QK_Shared_Image& output) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    if (const Shared_Image_Record* buffer = color_image_of_bytes(r->Color_Buffer))
        read_rectangle(r, buffer, QK_IMAGE_MAPPED8, 1, first, second, format, output);
}

void read_depth_image(QK_Owner owner, QK_Rendition_Arg, const QK_DCI_Point& first, const QK_DCI_Point& second,
                      const QK_Image_Format& format, QK_Shared_Image& output) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    if (!r->Color_Buffer) return;
    if (const Shared_Image_Record* buffer = image_of_format(r->Depth_Buffer, QK_IMAGE_DEPTH16))
        read_rectangle(r, buffer, QK_IMAGE_DEPTH16, 2, first, second, format, output);
}
