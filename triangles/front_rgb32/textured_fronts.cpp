#include "triangles/front_rgb32/textured_fronts.h"

#include "raster/strip_edges.h"
#include "triangles/front_rgb32/front_common.h"
#include "triangles/front_rgb32/strip_split.h"
#include "triangles/front_rgb32/textured_drawer.h"
#include "triangles/rgb32/textured_strips.h"
#include "triangles/rgb32/textured_walk.h"

namespace {

using namespace front_rgb32;
using rgb32_textured::parameters_usable;
using rgb32_textured::Texture_In_Use;
using rgb32_textured::texture_drawable;

// The dispatch from the pattern and depth tests on, shared by the four
// dispatchers; the texture is held until the chosen strip has returned.
template <class Point, class Standard, class Modulated, class Replace>
void textured_front_chain(QK_Owner owner, QK_Rendition_Arg rendition, int count, const Point* points,
                          const QK_RGB32* colors, const QK_Parameter* parameters, int parameter_width,
                          const float* floats, const QK_Vector* normals, Standard standard, Modulated modulated,
                          Replace replace) {
    auto host = [&] { standard(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals); };
    if (face_pattern_unsupported(rendition) || depth_switched_off(rendition)) return host();
    const Texture_In_Use texture(rendition);
    if (!texture_drawable(texture)) return host();
    const Texture_Record& record = *texture.handle.record;
    if (!rgb32_textured::texture_accepted(rendition, record)) return host();
    if (rgb32_textured::lighting_requested(rendition, normals)) return host();
    if (too_few_points(count)) return;
    if (!parameters_usable(parameters, parameter_width)) return host();
    if (record.modulate != 0 && colors != nullptr)
        return modulated(owner, rendition, count, points, colors, parameters, parameter_width);
    replace(owner, rendition, count, points, colors, parameters, parameter_width);
}

bool buffers_ready(QK_Owner owner) {
    const Raster_Renderer* r = renderer_of(owner);
    return has_color_buffer(r) && has_depth_buffer(r);
}

// How a strip's inside runs reach their DCI worker: the modulated workers
// take the colors, the replace workers do not.
using Modulated_Worker = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*, const QK_RGB32*,
                                  const QK_Parameter*, int);
using Replace_Worker = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*, const QK_Parameter*, int);

struct Inside_Worker {
    Modulated_Worker modulated = nullptr;
    Replace_Worker replace = nullptr;
    void operator()(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                    const QK_RGB32* colors, const QK_Parameter* parameters, int width) const {
        if (modulated) modulated(owner, rendition, count, points, colors, parameters, width);
        else replace(owner, rendition, count, points, parameters, width);
    }
};

// The split of a 2DI textured strip: runs of inside triangles to the DCI
// worker, crossing triangles to the textured drawer of the kind.
template <class Kind>
void split_textured_strip(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                          const QK_RGB32* colors, const QK_Parameter* parameters, int parameter_width,
                          Inside_Worker inside) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer) || !has_depth_buffer(renderer)) return;
    if (too_few_points(count)) return;
    if (!parameters_usable(parameters, parameter_width)) return;
    if (Kind::channels > 0 && colors == nullptr) return;
    QK_Int_Rectangle clip;
    if (!drawable_clip(renderer, rendition, &clip)) return;
    Outcode_Buffer codes(count);
    const int result = QN_Clip(clip, count, points, codes.data());
    if (result == count) return inside(owner, rendition, count, points, colors, parameters, parameter_width);
    if (result == 0) return;

    const Texture_In_Use texture(rendition);
    if (!texture_drawable(texture)) return;
    QK_Shared_Image texels;
    texture_get_image(&texture.handle, &texels, 0, 0);
    const int32_t origin[2] = {renderer->window_origin_x, renderer->window_origin_y};
    const std::size_t width = std::size_t(parameter_width);
    const auto colors_at = [&](int t) { return Kind::channels > 0 ? colors + t : nullptr; };
    split_strip(
        count, codes.data(),
        [&](int first, int triangles) {
            inside(owner, rendition, triangles + 2, points + first, colors_at(first),
                   parameters + std::size_t(first) * width, parameter_width);
        },
        [&](int t) {
            // Each crossing triangle takes its own reference to the texel image.
            Texture_Sampler sampler;
            texture_sampler_init(&sampler, &texture.handle);
            Textured_Drawer_Record<Kind> record;
            record.sampler = &sampler;
            record.points = points + t;
            record.colors = colors_at(t);
            record.parameters = parameters + std::size_t(t) * width;
            record.parameter_width = parameter_width;
            draw_clipped_textured_triangle<Kind>(owner, rendition, &record, origin);
        });
}

template <class Strip>
void round_and_split(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points,
                     const QK_RGB32* colors, const QK_Parameter* parameters, int parameter_width, Strip strip) {
    if (too_few_points(count)) return;
    front_rgb32::round_and_draw(owner, rendition, count, points, strip, colors, parameters, parameter_width);
}

}  // namespace

// --- dispatchers ----------------------------------------------------------------------------

void draw_2d_textured_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                           const QK_Point* points, const QK_RGB32* colors,
                                           const QK_Parameter* parameters, int parameter_width, const float* floats,
                                           const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    if (strip_edges_requested(rendition)) return draw_2d_polytriangle_edges_rgb32_z(owner, rendition, count, points);
    if (transparency_requested(rendition))
        return draw_2d_textured_polytriangle_rgb32_z_blend(owner, rendition, count, points, colors, parameters,
                                                           parameter_width, floats, normals);
    textured_front_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                         QN_Standard_Draw_2D_Textured_Polytriangle, draw_2d_textured_modulated_polytriangle_rgb32_z,
                         draw_2d_textured_replace_polytriangle_rgb32_z);
}

void draw_2di_textured_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                            const QK_DCI_Point* points, const QK_RGB32* colors,
                                            const QK_Parameter* parameters, int parameter_width, const float* floats,
                                            const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    if (strip_edges_requested(rendition)) return draw_2di_polytriangle_edges_rgb32_z(owner, rendition, count, points);
    if (transparency_requested(rendition))
        return draw_2di_textured_polytriangle_rgb32_z_blend(owner, rendition, count, points, colors, parameters,
                                                            parameter_width, floats, normals);
    textured_front_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                         QN_Standard_Draw_2DI_Textured_Polytriangle,
                         draw_2di_textured_modulated_polytriangle_rgb32_z,
                         draw_2di_textured_replace_polytriangle_rgb32_z);
}

void draw_2d_textured_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                 const QK_Point* points, const QK_RGB32* colors,
                                                 const QK_Parameter* parameters, int parameter_width,
                                                 const float* floats, const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    if (strip_edges_requested(rendition)) return draw_2d_polytriangle_edges_rgb32_z(owner, rendition, count, points);
    textured_front_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                         QN_Standard_Draw_2D_Textured_Polytriangle,
                         draw_2d_textured_modulated_polytriangle_rgb32_z_blend,
                         draw_2d_textured_replace_polytriangle_rgb32_z_blend);
}

void draw_2di_textured_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors,
                                                  const QK_Parameter* parameters, int parameter_width,
                                                  const float* floats, const QK_Vector* normals) {
    if (!buffers_ready(owner)) return;
    if (strip_edges_requested(rendition)) return draw_2di_polytriangle_edges_rgb32_z(owner, rendition, count, points);
    textured_front_chain(owner, rendition, count, points, colors, parameters, parameter_width, floats, normals,
                         QN_Standard_Draw_2DI_Textured_Polytriangle,
                         draw_2di_textured_modulated_polytriangle_rgb32_z_blend,
                         draw_2di_textured_replace_polytriangle_rgb32_z_blend);
}

// --- strips ---------------------------------------------------------------------------------

void draw_2di_textured_modulated_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                      const QK_DCI_Point* points, const QK_RGB32* colors,
                                                      const QK_Parameter* parameters, int parameter_width) {
    if (!colors)
        return draw_2di_textured_replace_polytriangle_rgb32_z(owner, rendition, count, points, colors, parameters,
                                                              parameter_width);
    split_textured_strip<rgb32_textured::Modulated_Opaque>(
        owner, rendition, count, points, colors, parameters, parameter_width,
        Inside_Worker{draw_dci_textured_modulated_polytriangle_rgb32_z, nullptr});
}

void draw_2di_textured_replace_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                    const QK_DCI_Point* points, const QK_RGB32*,
                                                    const QK_Parameter* parameters, int parameter_width) {
    split_textured_strip<rgb32_textured::Replace_Opaque>(
        owner, rendition, count, points, nullptr, parameters, parameter_width,
        Inside_Worker{nullptr, draw_dci_textured_replace_polytriangle_rgb32_z});
}

void draw_2di_textured_modulated_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                            const QK_DCI_Point* points, const QK_RGB32* colors,
                                                            const QK_Parameter* parameters, int parameter_width) {
    if (!buffers_ready(owner)) return;
    if (strip_edges_requested(rendition)) return draw_2di_polytriangle_edges_rgb32_z(owner, rendition, count, points);
    if (!colors)
        return draw_2di_textured_replace_polytriangle_rgb32_z_blend(owner, rendition, count, points, colors,
                                                                    parameters, parameter_width);
    split_textured_strip<rgb32_textured::Modulated_Blended>(
        owner, rendition, count, points, colors, parameters, parameter_width,
        Inside_Worker{draw_dci_textured_modulated_polytriangle_rgb32_z_blend, nullptr});
}

void draw_2di_textured_replace_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                          const QK_DCI_Point* points, const QK_RGB32*,
                                                          const QK_Parameter* parameters, int parameter_width) {
    split_textured_strip<rgb32_textured::Replace_Blended>(
        owner, rendition, count, points, nullptr, parameters, parameter_width,
        Inside_Worker{nullptr, draw_dci_textured_replace_polytriangle_rgb32_z_blend});
}

void draw_2d_textured_modulated_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                     const QK_Point* points, const QK_RGB32* colors,
                                                     const QK_Parameter* parameters, int parameter_width) {
    round_and_split(owner, rendition, count, points, colors, parameters, parameter_width,
                    draw_2di_textured_modulated_polytriangle_rgb32_z);
}

void draw_2d_textured_replace_polytriangle_rgb32_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                   const QK_Point* points, const QK_RGB32* colors,
                                                   const QK_Parameter* parameters, int parameter_width) {
    round_and_split(owner, rendition, count, points, colors, parameters, parameter_width,
                    draw_2di_textured_replace_polytriangle_rgb32_z);
}

void draw_2d_textured_modulated_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                           const QK_Point* points, const QK_RGB32* colors,
                                                           const QK_Parameter* parameters, int parameter_width) {
    round_and_split(owner, rendition, count, points, colors, parameters, parameter_width,
                    draw_2di_textured_modulated_polytriangle_rgb32_z_blend);
}

void draw_2d_textured_replace_polytriangle_rgb32_z_blend(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                         const QK_Point* points, const QK_RGB32* colors,
                                                         const QK_Parameter* parameters, int parameter_width) {
    round_and_split(owner, rendition, count, points, colors, parameters, parameter_width,
                    draw_2di_textured_replace_polytriangle_rgb32_z_blend);
}
