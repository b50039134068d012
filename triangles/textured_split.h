// The textured 2D and 2DI strips of both color buffers, with depth: the
// dispatch that decides between the host and the driver's strips, and the
// split of a 2DI strip into inside runs (drawn by the textured DCI workers)
// and crossing triangles (drawn by the textured drawer, triangles/
// textured_drawer.h). The buffers differ in their Format, their split rule
// (triangles/strip_split.h) and the kind objects they pass.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/raster_renderer.h"
#include "quarrowkit.h"
#include "raster/texture.h"
#include "triangles/front_common.h"
#include "triangles/front_split.h"
#include "triangles/textured_walk.h"
#include "triangles/strip_split.h"
#include "triangles/textured_drawer.h"

namespace textured {


// The dispatch from the pattern and depth tests on, shared by the
// dispatchers of both buffers; the texture is held until the chosen strip
// has returned. A call without a usable texture or parameters is the
// host's; a modulated texture without colors is drawn as replace.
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
    if (!texture_accepted(rendition, record)) return host();
    if (lighting_requested(rendition, normals)) return host();
    if (front::too_few_points(count) || !arrays_given(points)) return;
    if (!parameters_usable(parameters, parameter_width)) return host();
    // Its inside runs reach the DCI workers without a host action to fall
    // back on, so the whole call goes to the host.
    if (front::points_beyond_walk_reach(renderer_of(owner), rendition, count, points)) return host();
    if (record.modulate != 0 && colors != nullptr)
        return modulated(owner, rendition, count, points, colors, parameters, parameter_width);
    replace(owner, rendition, count, points, colors, parameters, parameter_width);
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

// The record of a crossing triangle as a kind without record fields of its
// own takes it: the sampler, the triangle's pointers and the call's kind.
template <class Format, class Kind>
void textured_record_init(Textured_Drawer_Record<Format, Kind>* record,
                          const Texture_Handle* texture, const QK_DCI_Point* points, const QK_RGB32* colors,
                          const QK_Parameter* parameters, int parameter_width, const Kind& kind) {
    texture_sampler_init(&record->sampler, texture);
    record->points = points;
    record->colors = colors;
    record->parameters = parameters;
    record->parameter_width = parameter_width;
    record->kind = kind;
}

// The split of a 2DI textured strip by the buffer's rule: runs of inside
// triangles to the DCI worker, crossing triangles to the drawer, each with
// the record that fill(record, texture handle, points, colors, parameters,
// parameter width) makes from the triangle's first point.
template <class Format, class Rule, class Kind, class Fill>
void split_textured_strip(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                          const QK_RGB32* colors, const QK_Parameter* parameters, int parameter_width,
                          Inside_Worker inside, Textured_Drawer<Format, Kind> drawer, Fill fill) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!Format::buffers_ready(renderer)) return;
    if (front::too_few_points(count) || !arrays_given(points)) return;
    if (!parameters_usable(parameters, parameter_width)) return;
    if (Kind::channels > 0 && colors == nullptr) return;
    QK_Int_Rectangle clip;
    if (!front::drawable_clip(renderer, rendition, &clip)) return;
    front::Outcode_Buffer codes(count);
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
    strip_split::split_strip<Rule>(
        count, codes.data(),
        [&](int first, int triangles) {
            inside(owner, rendition, triangles + 2, points + first, colors_at(first),
                   parameters + std::size_t(first) * width, parameter_width);
        },
        [&](int t) {
            // Each crossing triangle takes its own reference to the texel image.
            Textured_Drawer_Record<Format, Kind> record;
            fill(&record, &texture.handle, points + t, colors_at(t), parameters + std::size_t(t) * width,
                 parameter_width);
            drawer(owner, rendition, &record, origin);
        });
}

// A 2D strip rounds x, y and z and hands the points to its 2DI strip.
template <class Strip>
void round_and_split(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points,
                     const QK_RGB32* colors, const QK_Parameter* parameters, int parameter_width, Strip strip) {
    if (front::too_few_points(count)) return;
    front::round_and_draw(owner, rendition, count, points, strip, colors, parameters, parameter_width);
}

}  // namespace textured
