/*
 * Draws single pixels into an 8-bit or a 32-bit color image. A call first obtains the image of its
 * format, then maps the point to a buffer position, and only then tests and writes that pixel. The
 * depth entries hand over to their plain counterparts when the rendition switches depth off.
 * Otherwise they decide by the depth image alone, while the plain entries consult the complex-clip
 * mask and the merge control. Polymarkers repeat the same steps per point, and pass marker kinds
 * other than 0 to the host's standard routine.
 */
#include "raster/dots.h"

#include "core/mask_cache.h"
#include "core/merge.h"
#include "core/raster_renderer.h"
#include "raster/action_buffers.h"
#include "raster/cursors.h"
#include "raster/depth_rule.h"
#include "raster/entry_checks.h"
#include "raster/pixel_rules.h"

namespace {


// The mask bit of a buffer position; valid only after mask_applies().
bool masked_at(const Raster_Renderer* r, const Buffer_Position& at) {
    // The cursor starts at bit 0 of the row and moves right by the column. Column 13 lands on byte
    // 1, bit 5, which is tested with 0x80 >> 5, that is 0x04.
    Mask_Cursor row, bit;
    mask_cursor_at_row(*current_mask(r), &row, at.row);
    return mask_cursor_is_set(*mask_cursor_at_column(row, &bit, at.column));
}

uint8_t* pixel_mapped8(const Shared_Image_Record* image, const Buffer_Position& at) {
    return image->rows_by_buffer_row[at.row] + at.column;
}
QK_RGB32* pixel_rgb32(const Shared_Image_Record* image, const Buffer_Position& at) {
    return reinterpret_cast<QK_RGB32*>(image->rows_by_buffer_row[at.row]) + at.column;
}
// The cast comes before the addition, so the column counts 16-bit values: column 10 is 20 bytes
// into the row.
uint16_t* depth_value(const Shared_Image_Record* depth, const Buffer_Position& at) {
    return reinterpret_cast<uint16_t*>(depth->rows_by_buffer_row[at.row]) + at.column;
}

// A given color is dithered by the four-candidate rule, the threshold's
// column taken from the pixel's byte address.
uint8_t dithered_dot_index(const Raster_Renderer* r, QK_RGB32 color, int32_t row, const uint8_t* pixel) {
    return four_candidate_dither(r->color_cube, color).pick(dither_threshold_at(row, pixel));
}

// The depth image of the same extent as the color image; null without one.
const Shared_Image_Record* depth_image(const Raster_Renderer* r, const Shared_Image_Record* color) {
    const Shared_Image_Record* depth = image_of_format(r->Depth_Buffer, QK_IMAGE_DEPTH16);
    // Equal extents let one buffer position, checked against the color image only, address both
    // images.
    if (!depth || depth->width != color->width || depth->height != color->height) return nullptr;
    return depth;
}

}  // namespace

// A given color takes the early branch and is stored as a dithered index. The drawing color
// already has a palette index, so it needs no dithering.
void draw_dci_dot_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, const QK_DCI_Point& point,
                          const QK_RGB32* color) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    const Shared_Image_Record* image = color_image_of_bytes(r->Color_Buffer);
    Buffer_Position at;
    // The position is filled in by this call, so it may be read only once the call has succeeded.
    if (!image || !buffer_position(r, point, image, &at)) return;
    uint8_t* pixel = pixel_mapped8(image, at);
    if (color) {
        const uint8_t index = dithered_dot_index(r, *color, at.row, pixel);
        // The order of the two operands matters: masked_at() dereferences the current mask, which
        // is valid only after mask_applies() has answered true.
        if (mask_applies(r, rendition) && masked_at(r, at)) return;
        *pixel = index;
        return;
    }
    // Only the drawing color merges: a given color is always dithered in.
    const bool merge = merge_control_in_force(r, rendition);
    if (mask_applies(r, rendition) && masked_at(r, at)) return;
    const uint8_t index = (*rendition)->color->color_index;
    if (merge) merge_pixel_mapped8(r, pixel, index);
    else *pixel = index;
}

// Keeps to less-or-equal with an unconditional depth write, whatever depth test and write flag the
// renderer holds.
void draw_dci_dot_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, const QK_DCI_Point& point,
                            const QK_RGB32* color) {
    if (depth_switched_off(rendition)) {
        draw_dci_dot_mapped8(owner, rendition, point, color);
        return;
    }
    const Raster_Renderer* r = as_raster_renderer(owner);
    const Shared_Image_Record* image = color_image_of_bytes(r->Color_Buffer);
    if (!image) return;
    const Shared_Image_Record* depth = depth_image(r, image);
    Buffer_Position at;
    // Without a matching depth image the dot is dropped, not drawn untested.
    if (!depth || !buffer_position(r, point, image, &at)) return;
    uint16_t* stored = depth_value(depth, at);
    // Equal depths pass, so a later dot at the same z replaces an earlier one. The compare is
    // signed and 32 bits wide: a z of 70000 fails against any stored value, whereas its low 16
    // bits, 4464, could have passed.
    if (point.z > int32_t(*stored)) return;
    *stored = uint16_t(point.z);
    uint8_t* pixel = pixel_mapped8(image, at);
    *pixel = color ? dithered_dot_index(r, *color, at.row, pixel) : (*rendition)->color->color_index;
}

// Unlike the 8-bit dot, a given color is merged here as well when a merge control is in force.
void draw_dci_dot_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, const QK_DCI_Point& point,
                        const QK_RGB32* color) {
    const Raster_Renderer* r = as_raster_renderer(owner);
    const Shared_Image_Record* image = image_of_format(r->Color_Buffer, QK_IMAGE_RGB32);
    Buffer_Position at;
    if (!image || !buffer_position(r, point, image, &at)) return;
    const bool merge = merge_control_in_force(r, rendition);
    if (mask_applies(r, rendition) && masked_at(r, at)) return;
    const QK_RGB32 value = color ? *color : (*rendition)->color->color;
    QK_RGB32* pixel = pixel_rgb32(image, at);
    if (merge) merge_pixel_rgb32(r, pixel, value);
    else *pixel = value;
}

void draw_dci_dot_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, const QK_DCI_Point& point,
                          const QK_RGB32* color) {
    if (depth_switched_off(rendition)) {
        draw_dci_dot_rgb32(owner, rendition, point, color);
        return;
    }
    const Raster_Renderer* r = as_raster_renderer(owner);
    const Shared_Image_Record* image = image_of_format(r->Color_Buffer, QK_IMAGE_RGB32);
    if (!image) return;
    const Shared_Image_Record* depth = depth_image(r, image);
    Buffer_Position at;
    if (!depth || !buffer_position(r, point, image, &at)) return;
    uint16_t* stored = depth_value(depth, at);
    // A dot's z is its own, compared signed.
    with_depth_options(r, [&]<class Depth>() {
        // This return leaves only the lambda. It runs once, with the policy chosen from the
        // renderer's test mode and write flag.
        if (!Depth::passes_point(point.z, *stored)) return;
        // With the write flag off the pixel is still colored but the stored depth stays, so later
        // drawing is compared with the older value.
        if constexpr (Depth::writes) *stored = uint16_t(point.z);
        *pixel_rgb32(image, at) = color ? *color : (*rendition)->color->color;
    });
}

void draw_2di_polymarker_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points) {
    // This hand-over comes before the marker kind is looked at; the plain polymarker makes that
    // check itself.
    if (depth_switched_off(rendition)) {
        draw_2di_polymarker_rgb32(owner, rendition, count, points);
        return;
    }
    if ((*rendition)->marker->marker_kind != 0) {
        QN_Standard_Draw_2DI_Polymarker(owner, rendition, count, points);
        return;
    }
    const Raster_Renderer* r = as_raster_renderer(owner);
    const Shared_Image_Record* image = image_of_format(r->Color_Buffer, QK_IMAGE_RGB32);
    if (!image || count < 1 || !points) return;
    const Shared_Image_Record* depth = depth_image(r, image);
    if (!depth) return;
    const QK_Int_Rectangle clip = (*rendition)->clip->clip_rectangle;
    const QK_RGB32 value = (*rendition)->color->color;
    // The policy is picked once around the whole loop, so the points do not each look up the depth
    // options.
    with_depth_options(r, [&]<class Depth>() {
        for (int i = 0; i < count; ++i) {
            const QK_DCI_Point& p = points[i];
            Buffer_Position at;
            // Both ends of the clip rectangle are inside: xmin 10 and xmax 12 admit x of 10, 11
            // and 12.
            if (p.x < clip.xmin || p.x > clip.xmax || p.y < clip.ymin || p.y > clip.ymax) continue;
            if (!buffer_position(r, p, image, &at)) continue;
            uint16_t* stored = depth_value(depth, at);
            // Points are tested in array order against depths that earlier points may have
            // written. A repeated point with the same z passes again under less-or-equal, but
            // fails under less once its depth is stored.
            if (!Depth::passes_point(p.z, *stored)) continue;
            if constexpr (Depth::writes) *stored = uint16_t(p.z);
            *pixel_rgb32(image, at) = value;
        }
    });
}

void draw_2di_polymarker_rgb32(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points) {
    if ((*rendition)->marker->marker_kind != 0) {
        QN_Standard_Draw_2DI_Polymarker(owner, rendition, count, points);
        return;
    }
    const Raster_Renderer* r = as_raster_renderer(owner);
    const Shared_Image_Record* image = image_of_format(r->Color_Buffer, QK_IMAGE_RGB32);
    const bool merge = merge_control_in_force(r, rendition);
    if (!image || count < 1 || !points) return;
    const QK_Int_Rectangle clip = (*rendition)->clip->clip_rectangle;
    const QK_RGB32 value = (*rendition)->color->color;
    // Asked once for all points, because a mask that does not fit the window is rasterized anew at
    // every asking.
    const bool masked = mask_applies(r, rendition);
    for (int i = 0; i < count; ++i) {
        const QK_DCI_Point& p = points[i];
        Buffer_Position at;
        if (p.x < clip.xmin || p.x > clip.xmax || p.y < clip.ymin || p.y > clip.ymax) continue;
        if (!buffer_position(r, p, image, &at)) continue;
        if (masked && masked_at(r, at)) continue;
        QK_RGB32* pixel = pixel_rgb32(image, at);
        // The merge runs per visit, so a pixel named by two points is merged twice.
        if (merge) merge_pixel_rgb32(r, pixel, value);
        else *pixel = value;
    }
}
