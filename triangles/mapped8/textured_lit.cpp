// Lit textured strips of the 8-bit buffer with depth. The driver does no
// lighting of its own: at every vertex of a triangle it asks the material of
// two private copies of the rendition to light the normal, once on white
// (whose lit color scales the texel, and the vertex color too under the
// modulate flag) and once on black (whose lit color is added). The levels
// are clamped to the cube and dithered like every textured pixel.
#include "material.h"
#include "triangles/mapped8/textured_strips.h"
#include "triangles/mapped8/textured_walk.h"

namespace {

using namespace textured;
using namespace textured::mapped8;

// Installs a material in a rendition copy: the record and its color state
// are made private first, and both material fields take the material.
void rendition_set_material(QK_Rendition* rendition, const Counted_Handle<Material_Record>& material) {
    Rendition_Record* record = rendition->make_private();
    if (!record) return;
    Rendition_Color_State* color = record->color.make_private();
    if (!color) return;
    color->material.assign(material.get());
    color->material2.assign(material.get());
}

// Sets a material's three floats; a shared material is cloned first, so the
// other holders keep the floats they had.
void material_set_float3(Counted_Handle<Material_Record>* material, float a, float b, float c) {
    const Material_Record* m = material->get();
    if (!m || (m->values[0] == a && m->values[1] == b && m->values[2] == c)) return;
    Material_Record* own = material->make_private();
    if (!own) return;
    own->values[0] = a;
    own->values[1] = b;
    own->values[2] = c;
}

// A vertex of the current triangle with its lit terms: A scales the texel
// (an integer cube coordinate), B is added (a float).
struct Lit_Vertex {
    const Textured_Vertex* at = nullptr;
    int32_t a[3] = {};
    float b[3] = {};
};

// What one call lights with. The copies are made at the first triangle that
// has rows and serve the rest of the call; they are released with it.
struct Lit_Call {
    QK_Rendition_Arg rendition;
    const QK_Vector* normals;
    bool modulate;  // the texture's flag, with colors given
    const QK_Color_Cube* cube;
    QK_Rendition white, black;
    bool copies_made = false;
    Lit_Vertex vertex[3];

    void make_copies() {
        QK_Basic_Material material;
        black = *rendition;
        white = black;
        white.set_color(QK_RGB32{255, 255, 255, 255}, false);
        black.set_color(QK_RGB32{0, 0, 0, 255}, false);
        rendition_set_material(&black, material);
        material_set_float3(&material, 0.0f, 0.0f, 0.0f);
        rendition_set_material(&white, material);
        copies_made = true;
    }

    QK_Lit_Color light(const QK_Rendition& copy, int32_t point) const {
        QK_Lit_Color out{0.0f, 0.0f, 0.0f, 0.0f};
        const auto* material = static_cast<const Material_Record*>(copy->color->material.get());
        if (material) material->light_normal(&out, copy, &normals[point], 0, 0, 0, 1, 0);
        return out;
    }
};

inline float channel_of(const QK_Lit_Color& c, int i) { return i == 0 ? c.r : (i == 1 ? c.g : c.b); }

// Level of a texel byte x under the span's A and B: clamped to the cube.
inline int32_t lit_level(uint8_t x, int32_t a, int32_t b, int32_t t, int32_t scale) {
    const int32_t sum = int32_t(x) * a + b;
    const int32_t level = int16_t(((sum >> 8) + t) >> 16);
    return level < 0 ? 0 : (level >= scale ? scale : level);
}

// Channels 0-2 carry A in 8.8 like the modulated kind's colors; channels
// 3-5 carry B as floats along the edges.
struct Lit {
    static constexpr int channels = 6;
    static constexpr int float_channels_from = 3;
    Lit_Call* call;

    void begin_triangle(int32_t low_point, int32_t mid_point, int32_t high_point, const Textured_Vertex& low,
                        const Textured_Vertex& mid, const Textured_Vertex& high) const {
        if (!call->copies_made) call->make_copies();
        const int32_t point[3] = {low_point, mid_point, high_point};
        const Textured_Vertex* at[3] = {&low, &mid, &high};
        QK_Lit_Color lit_white[3], lit_black[3];
        for (int j = 0; j < 3; ++j) lit_white[j] = call->light(call->white, point[j]);
        for (int j = 0; j < 3; ++j) lit_black[j] = call->light(call->black, point[j]);
        for (int j = 0; j < 3; ++j) {
            Lit_Vertex& v = call->vertex[j];
            v.at = at[j];
            for (int c = 0; c < 3; ++c) {
                const int32_t scale = cube_scale(*call->cube, c);
                const float full = float(scale) * 255.0f;
                const float w = channel_of(lit_white[j], c);
                v.a[c] = call->modulate
                             ? truncate_float_to_int32(
                                   float(int32_t(rgb32_channel(at[j]->color, c)) * scale) * w)
                             : truncate_float_to_int32(w * full);
                v.b[c] = channel_of(lit_black[j], c) * full;
            }
        }
    }
    const Lit_Vertex& lit(const Textured_Vertex& v) const {
        for (const Lit_Vertex& l : call->vertex)
            if (l.at == &v) return l;
        return call->vertex[0];
    }
    void seed(DDA_Step& s, const Textured_Vertex& a, const Textured_Vertex& b, int i, int32_t n) const {
        if (i < 3) {
            dda_seed_8_8(&s, lit(a).a[i], lit(b).a[i], n);
            return;
        }
        const float from = lit(a).b[i - 3], to = lit(b).b[i - 3];
        s.value = bits_of(from);
        s.step = bits_of((to - from) / float(n));
    }

    struct Row {
        const QK_Color_Cube* cube;
        const uint16_t* thresholds;
        void plot(uint8_t* p, uint16_t* z, uint16_t depth, QK_RGB32 t, const int32_t* c, int) const {
            const int32_t th = Dither::at(thresholds, p);
            *p = cube_index(*cube, lit_level(t.r, c[0], c[3], th, cube->red_scale),
                            lit_level(t.g, c[1], c[4], th, cube->green_scale),
                            lit_level(t.b, c[2], c[5], th, cube->blue_scale));
            *z = depth;
        }
    };
    Row for_row(int32_t buffer_row) const { return Row{call->cube, Dither::row(buffer_row)}; }
};

}  // namespace

// Without normals there is nothing to light: the strip is drawn as the
// texture's flag says.
void draw_dci_textured_lit_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors,
                                                  const QK_Parameter* parameters, int parameter_width,
                                                  const QK_Vector* normals) {
    bool modulate = false;
    {
        const Texture_In_Use texture(rendition);
        if (!texture.handle.record) return;
        modulate = texture.handle.record->modulate != 0 && colors != nullptr;
    }
    if (!normals) {
        if (modulate)
            return draw_dci_textured_modulated_polytriangle_mapped8_z(owner, rendition, count, points, colors,
                                                                      parameters, parameter_width);
        return draw_dci_textured_replace_polytriangle_mapped8_z(owner, rendition, count, points, parameters,
                                                                parameter_width);
    }
    Lit_Call call{rendition, normals, modulate, &renderer_of(owner)->color_cube, {}, {}, false, {}};
    textured::draw_textured_strip_with<Mapped8_Format>(
        owner, rendition, Textured_Strip{count, points, modulate ? colors : nullptr, parameters, parameter_width},
        Lit{&call});
}

void draw_dc_textured_lit_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                 const QK_Point* points, const QK_RGB32* colors,
                                                 const QK_Parameter* parameters, int parameter_width,
                                                 const QK_Vector* normals) {
    if (count < 3) return;
    Point_Buffer buffer(count);
    round_points_to_dci(points, count, buffer.data());
    draw_dci_textured_lit_polytriangle_mapped8_z(owner, rendition, count, buffer.data(), colors, parameters,
                                                 parameter_width, normals);
}
