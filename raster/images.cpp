/*
 * Copies or blends caller-supplied rectangles of pixels into the color buffer, optionally under a
 * mask and a depth test, and copies rows of depth values into the depth buffer. The public image
 * entries mostly decide which variant applies: they look at the rendition and the mask, then hand
 * over to a sibling entry or call write_rows. That template does all the color drawing, with a
 * pixel rule and two flags fixed at compile time, so the choices cost nothing per pixel. The
 * masked entries consult no rendition settings, so transparency and the depth switch must be
 * settled before one of them is called.
 */
#include "raster/images.h"

#include <cstring>

#include "core/mask_cache.h"
#include "core/raster_renderer.h"
#include "raster/action_buffers.h"
#include "raster/cursors.h"
#include "raster/entry_checks.h"
#include "raster/fixed_point.h"
#include "raster/pixel_rules.h"

namespace {

// --- pixel rules -------------------------------------------------------------------
// write() answers whether the pixel was drawn, which decides whether the
// depth buffer takes its depth.

struct Copy_Index8 {
    using Pixel = uint8_t;
    // Lets write_rows replace the pixel loop with one memcpy per row. This holds only for a rule
    // that stores every source pixel unchanged and always returns true.
    static constexpr bool copies_rows = true;
    static bool write(uint8_t& pixel, const uint8_t& source) {
        pixel = source;
        return true;
    }
};

// Overwrites all four channels, alpha included, so a source pixel with alpha 0 is still stored and
// still updates depth.
struct Copy_RGB32 {
    using Pixel = QK_RGB32;
    static constexpr bool copies_rows = true;
    static bool write(QK_RGB32& pixel, const QK_RGB32& source) {
        pixel = source;
        return true;
    }
};

// A fully transparent source pixel draws nothing, so it leaves the depth as
// well; the blend makes the pixel opaque.
struct Blend_RGB32 {
    using Pixel = QK_RGB32;
    // Each result depends on the source alpha and on the pixel already there, so a row can never
    // be copied as a block.
    static constexpr bool copies_rows = false;
    static bool write(QK_RGB32& pixel, const QK_RGB32& source) {
        if (source.a == 0) return false;
        pixel = blend_rgb32(source, pixel);
        return true;
    }
};

// --- the rows walker ---------------------------------------------------------------

// The color image that pixels of the source's kind are written into.
const Shared_Image_Record* color_image_for(const Raster_Renderer* r, const uint8_t*) {
    return color_image_of_bytes(r->Color_Buffer);
}
// The overload is picked by the type of the source pointer alone; its value is not read. This ties
// the pixel type of a rule to the buffer format it may write.
const Shared_Image_Record* color_image_for(const Raster_Renderer* r, const QK_RGB32*) {
    return image_of_format(r->Color_Buffer, QK_IMAGE_RGB32);
}

// What every image entry tests before anything else: a color image of its
// format, a source, and a rectangle of at least one pixel.
template <class Pixel>
const Shared_Image_Record* image_target(const Raster_Renderer* r, const QK_DCI_Point& start, const QK_DCI_Point& end,
                                        const Pixel* source) {
    // start is the top left corner and end the bottom right, both inclusive, with y growing
    // upwards. Equal corners are therefore one pixel, while end.y above start.y is rejected.
    if (!source || int64_t(end.x) < start.x || int64_t(end.y) > start.y) return nullptr;
    return color_image_for(r, source);
}


// The rectangle's rows, each from its first pixel inside the buffer. The
// depth restarts at start.z on every row and steps towards end.z over the
// rectangle's full width; columns cut off at the left still count.
template <class Rule, bool Masked, bool Depth>
void write_rows(const Raster_Renderer* r, const QK_DCI_Point& start, const QK_DCI_Point& end, int row_bytes,
                const typename Rule::Pixel* source) {
    using Pixel = typename Rule::Pixel;
    // Tested again here because the masked entries call straight in without a check of their own.
    const Shared_Image_Record* image = image_target(r, start, end, source);
    if (!image) return;
    const Shared_Image_Record* depth = nullptr;
    if constexpr (Depth) {
        depth = image_of_format(r->Depth_Buffer, QK_IMAGE_DEPTH16);
        // Color and depth are indexed with the same row and column, so their sizes must match
        // exactly.
        if (!depth || depth->width != image->width || depth->height != image->height) return;
    }
    const Frame_Buffer_Mask* mask = nullptr;
    if constexpr (Masked) {
        // Without a usable mask nothing is drawn, rather than drawing unmasked. The mask may be
        // larger than the image but not smaller, since its bits are read at the image's rows and
        // columns.
        mask = r->mask_cache ? current_mask(r) : nullptr;
        if (!mask || !mask->mask_image || mask->mask_image->width < image->width ||
            mask->mask_image->height < image->height)
            return;
    }
    // The cut holds the visible part twice: as a position in the buffer (left_column, top_row) and
    // as the offset of the same pixel in the source (first_source_column, first_source_row). The
    // two must be used together, or the picture shifts when it is clipped.
    Rectangle_Cut cut;
    if (!cut_rectangle(r, start.x, end.x, start.y, end.y, image, &cut)) return;

    const int32_t width = int32_t(int64_t(end.x) - start.x + 1);
    // The difference is spread over the width, not width - 1, so the last column stops one step
    // short of end.z. From 100 to 200 over 4 columns the stored depths are 100, 125, 150 and 175.
    const int32_t z_step = dda_step_for(wrap_sub(end.z, start.z), width, 15);
    // Advances the depth past the columns cut off at the left, multiplying unsigned so that it
    // wraps like repeated wrap_add calls. With 2 columns cut in the example above, the row starts
    // at 150, just as it would unclipped.
    const int32_t z_first = wrap_add(fixed_17_15_start(start.z),
                                     int32_t(uint32_t(cut.first_source_column) * uint32_t(z_step)));
    const std::size_t n = std::size_t(cut.columns);

    for (int32_t k = 0; k < cut.rows; ++k) {
        // Source rows run from the top down while buffer rows count up from the bottom, so the
        // buffer row falls as k rises.
        const int32_t row = cut.top_row - k;
        // row_bytes is a distance in bytes, not pixels, so the row is found through a byte
        // pointer, and the product is formed in 64 bits.
        const auto* source_row = reinterpret_cast<const uint8_t*>(source) +
                                 (cut.first_source_row + k) * int64_t(row_bytes);
        const Pixel* s = reinterpret_cast<const Pixel*>(source_row) + cut.first_source_column;
        Pixel* p = reinterpret_cast<Pixel*>(image->rows_by_buffer_row[row]) + cut.left_column;
        // A plain copy without mask or depth needs no decision per pixel. The rest of the loop
        // body serves the other variants.
        if constexpr (Rule::copies_rows && !Masked && !Depth) {
            std::memcpy(p, s, n * sizeof(Pixel));
            continue;
        }
        Mask_Cursor bits{};
        if constexpr (Masked) {
            Mask_Cursor row_start;
            // The cursor is placed on the row first and then moved to the column, because the
            // second call starts from the first one's result.
            mask_cursor_at_row(*mask, &row_start, row);
            mask_cursor_at_column(row_start, &bits, cut.left_column);
        }
        uint16_t* d = nullptr;
        if constexpr (Depth) d = reinterpret_cast<uint16_t*>(depth->rows_by_buffer_row[row]) + cut.left_column;
        int32_t z = z_first;
        for (std::size_t j = 0; j < n; ++j) {
            bool skip = false;
            if constexpr (Masked) {
                Mask_Cursor bit;
                // The cursor moves on for every pixel, drawn or not, to stay in step with j; bit
                // keeps the position before the move. A set bit means the pixel is covered and
                // must be skipped.
                mask_cursor_post_increment(bits, &bit);
                skip = mask_cursor_is_set(bit);
            }
            if constexpr (Depth) {
                const uint16_t depth_here = stored_depth(z);
                // Stepped before the tests, so masked or hidden pixels still advance the depth for
                // the columns after them.
                z = wrap_add(z, z_step);
                // The order matters: write() runs only for a pixel that passed mask and depth, and
                // depth is stored only if write() drew something. Equal depths pass, so a later
                // image replaces an earlier one at the same depth, and a buffer cleared to 0xFFFF
                // accepts every value.
                if (!skip && depth_here <= d[j] && Rule::write(p[j], s[j])) d[j] = depth_here;
            } else if (!skip) {
                Rule::write(p[j], s[j]);
            }
        }
    }
}

}  // namespace

// --- 8-bit buffer ------------------------------------------------------------------

void draw_dci_index8_image_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, const QK_DCI_Point& start,
                                   const QK_DCI_Point& end, int row_bytes, const uint8_t* pixels) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    // Rejects a bad target before the rendition is looked at or another entry is called.
    if (!image_target(r, start, end, pixels)) return;
    if (mask_applies(r, rendition)) {
        draw_dci_index8_image_masked_mapped8(owner, rendition, start, end, row_bytes, pixels);
        return;
    }
    write_rows<Copy_Index8, false, false>(r, start, end, row_bytes, pixels);
}

void draw_dci_index8_image_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, const QK_DCI_Point& start,
                                     const QK_DCI_Point& end, int row_bytes, const uint8_t* pixels) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    if (!image_target(r, start, end, pixels)) return;
    // The depth switch is tested before the mask because the masked depth entry does not look at
    // it and would go on testing depth. The entry called here makes its own mask test, so the mask
    // is not lost.
    if (depth_switched_off(rendition)) {
        draw_dci_index8_image_mapped8(owner, rendition, start, end, row_bytes, pixels);
        return;
    }
    if (mask_applies(r, rendition)) {
        draw_dci_index8_image_masked_mapped8_z(owner, rendition, start, end, row_bytes, pixels);
        return;
    }
    write_rows<Copy_Index8, false, true>(r, start, end, row_bytes, pixels);
}

void draw_dci_index8_image_masked_mapped8(QK_Owner owner, QK_Rendition_Arg, const QK_DCI_Point& start,
                                          const QK_DCI_Point& end, int row_bytes, const uint8_t* pixels) {
    write_rows<Copy_Index8, true, false>(as_raster_renderer(owner), start, end, row_bytes, pixels);
}

void draw_dci_index8_image_masked_mapped8_z(QK_Owner owner, QK_Rendition_Arg, const QK_DCI_Point& start,
                                            const QK_DCI_Point& end, int row_bytes, const uint8_t* pixels) {
    write_rows<Copy_Index8, true, true>(as_raster_renderer(owner), start, end, row_bytes, pixels);
}

// --- 32-bit buffer -----------------------------------------------------------------

void draw_dci_rgb32_image_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, const QK_DCI_Point& start,
                                const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int value,
                                const QK_Packing* packing) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    if (!image_target(r, start, end, pixels)) return;
    // Transparency comes before the mask: the masked copy entry never blends, while the blend
    // entry checks the mask itself.
    if (transparency_requested(rendition)) {
        draw_dci_rgb32_image_rgb32_blend(owner, rendition, start, end, row_bytes, pixels, value, packing);
        return;
    }
    if (mask_applies(r, rendition)) {
        draw_dci_rgb32_image_masked_rgb32(owner, rendition, start, end, row_bytes, pixels, value, packing);
        return;
    }
    write_rows<Copy_RGB32, false, false>(r, start, end, row_bytes, pixels);
}

void draw_dci_rgb32_image_rgb32_blend(QK_Owner owner, QK_Rendition_Arg rendition, const QK_DCI_Point& start,
                                      const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int value,
                                      const QK_Packing* packing) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    if (!image_target(r, start, end, pixels)) return;
    // Handing over here, before the alpha option is read, is what keeps that option from reaching
    // masked images.
    if (mask_applies(r, rendition)) {
        draw_dci_rgb32_image_masked_rgb32_blend(owner, rendition, start, end, row_bytes, pixels, value, packing);
        return;
    }
    // Only this path lets the rendition ask for the image's alpha to be
    // ignored; the masked and depth-buffered blends always blend.
    if (((*rendition)->mode->advanced_options & QK_ADVANCED_IGNORE_IMAGE_ALPHA) != 0)
        write_rows<Copy_RGB32, false, false>(r, start, end, row_bytes, pixels);
    else
        write_rows<Blend_RGB32, false, false>(r, start, end, row_bytes, pixels);
}

void draw_dci_rgb32_image_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, const QK_DCI_Point& start,
                                  const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int value,
                                  const QK_Packing* packing) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    if (!image_target(r, start, end, pixels)) return;
    // Each hand-over settles one question and leaves the rest to the entry called. A transparent
    // image with depth switched off and a mask passes through the depth blend, then the plain
    // blend, and ends in the masked blend.
    if (transparency_requested(rendition)) {
        draw_dci_rgb32_image_rgb32_z_blend(owner, rendition, start, end, row_bytes, pixels, value, packing);
        return;
    }
    if (depth_switched_off(rendition)) {
        draw_dci_rgb32_image_rgb32(owner, rendition, start, end, row_bytes, pixels, value, packing);
        return;
    }
    // Reached only for an opaque image with depth in use, which is exactly what the masked depth
    // copy assumes.
    if (mask_applies(r, rendition)) {
        draw_dci_rgb32_image_masked_rgb32_z(owner, rendition, start, end, row_bytes, pixels, value, packing);
        return;
    }
    write_rows<Copy_RGB32, false, true>(r, start, end, row_bytes, pixels);
}

void draw_dci_rgb32_image_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, const QK_DCI_Point& start,
                                        const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int value,
                                        const QK_Packing* packing) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    if (!image_target(r, start, end, pixels)) return;
    // Must precede the mask test, since the masked depth blend would compare and store depths
    // regardless of the switch.
    if (depth_switched_off(rendition)) {
        draw_dci_rgb32_image_rgb32_blend(owner, rendition, start, end, row_bytes, pixels, value, packing);
        return;
    }
    if (mask_applies(r, rendition)) {
        draw_dci_rgb32_image_masked_rgb32_z_blend(owner, rendition, start, end, row_bytes, pixels, value, packing);
        return;
    }
    write_rows<Blend_RGB32, false, true>(r, start, end, row_bytes, pixels);
}

void draw_dci_rgb32_image_masked_rgb32(QK_Owner owner, QK_Rendition_Arg, const QK_DCI_Point& start,
                                       const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int,
                                       const QK_Packing*) {
    write_rows<Copy_RGB32, true, false>(as_raster_renderer(owner), start, end, row_bytes, pixels);
}

void draw_dci_rgb32_image_masked_rgb32_blend(QK_Owner owner, QK_Rendition_Arg, const QK_DCI_Point& start,
                                             const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int,
                                             const QK_Packing*) {
    write_rows<Blend_RGB32, true, false>(as_raster_renderer(owner), start, end, row_bytes, pixels);
}

void draw_dci_rgb32_image_masked_rgb32_z(QK_Owner owner, QK_Rendition_Arg, const QK_DCI_Point& start,
                                         const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int,
                                         const QK_Packing*) {
    write_rows<Copy_RGB32, true, true>(as_raster_renderer(owner), start, end, row_bytes, pixels);
}

void draw_dci_rgb32_image_masked_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg, const QK_DCI_Point& start,
                                               const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int,
                                               const QK_Packing*) {
    write_rows<Blend_RGB32, true, true>(as_raster_renderer(owner), start, end, row_bytes, pixels);
}

// --- depth rows ----------------------------------------------------------------------

void write_depth_image(QK_Owner owner, QK_Rendition_Arg, const QK_DCI_Point& start, const QK_DCI_Point& end,
                       int row_bytes, const uint16_t* depths) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    const Shared_Image_Record* depth = image_of_format(r->Depth_Buffer, QK_IMAGE_DEPTH16);
    // Unlike the image entries, this one needs a color buffer of no particular format: it only has
    // to be attached.
    if (!r->Color_Buffer || !depth || !depths) return;
    Rectangle_Cut cut;
    // Rows are cut to the depth image's size. What remains replaces the stored depths outright,
    // with no comparison, mask or rendition setting involved.
    if (!cut_rectangle(r, start.x, end.x, start.y, end.y, depth, &cut)) return;
    // The caller's rows need not be 2-byte aligned: they are copied as bytes.
    const std::size_t bytes = std::size_t(cut.columns) * 2;
    for (int32_t k = 0; k < cut.rows; ++k) {
        // Offsets are in bytes, hence the 2 per column. With rows of 100 bytes, 2 rows cut at the
        // top and 3 columns at the left, the first copy starts at byte 2 * 100 + 3 * 2 = 206.
        const uint8_t* source = reinterpret_cast<const uint8_t*>(depths) +
                                (cut.first_source_row + k) * int64_t(row_bytes) + cut.first_source_column * 2;
        std::memcpy(depth->rows_by_buffer_row[cut.top_row - k] + std::size_t(cut.left_column) * 2, source, bytes);
    }
}
