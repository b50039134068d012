// Materials and textures of the substitute host.
#include "material.h"

#include <cmath>
#include <cstring>

// --- materials -------------------------------------------------------------------

Material_Record::Material_Record() = default;

Material_Record::Material_Record(Texture_Record* texture_record) : texture(texture_record) {}

Material_Record::Material_Record(const Material_Record& other) : Counted_Object(other), texture(other.texture) {
    std::memcpy(values, other.values, sizeof values);
}

Material_Record::~Material_Record() = default;

Counted_Object* Material_Record::clone() const { return new Material_Record(*this); }

bool Material_Record::has_texture() const { return static_cast<bool>(texture); }

Texture_Handle* Material_Record::fill_texture_handle(Texture_Handle* out, int32_t, int32_t, int32_t) const {
    out->record = texture;
    return out;
}

int Material_Record::light_normal(QK_Lit_Color* out, const QK_Rendition& rendition, const QK_Vector* normal, int32_t,
                                  int32_t, int32_t, int32_t, int32_t) const {
    const Rendition_Color_State& state = *rendition->color;
    const float color[3] = {state.color.r / 255.0f, state.color.g / 255.0f, state.color.b / 255.0f};
    const QK_Lighting* lighting = static_cast<const QK_Lighting*>(state.lighting);
    float lit[3] = {color[0], color[1], color[2]};
    if (lighting) {
        float cosine = 0.0f;
        if (normal) {
            const QK_Vector& n = *normal;
            const QK_Vector& l = lighting->direction;
            const float lengths = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) * std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
            if (lengths > 0.0f) cosine = (n.x * l.x + n.y * l.y + n.z * l.z) / lengths;
            if (!(cosine > 0.0f)) cosine = 0.0f;
        }
        const float highlight = cosine > 0.0f ? std::pow(cosine, lighting->shininess) : 0.0f;
        for (int i = 0; i < 3; ++i)
            lit[i] = color[i] * (lighting->ambient[i] + lighting->diffuse[i] * cosine) +
                     values[i] * lighting->highlight[i] * highlight;
    }
    out->r = lit[0];
    out->g = lit[1];
    out->b = lit[2];
    out->a = state.color.a / 255.0f;
    return 0;
}

QK_Basic_Material::QK_Basic_Material() : Counted_Handle<Material_Record>(new Material_Record()) {}

// --- textures --------------------------------------------------------------------

Texture_Record* Texture_Record::create(const QK_Shared_Image& texels, int32_t u_mode, int32_t v_mode, bool modulate) {
    Texture_Record* record = new Texture_Record();
    if (!record) return nullptr;
    record->texels = texels;
    record->u_mode = u_mode;
    record->v_mode = v_mode;
    record->modulate = modulate ? 1 : 0;
    return record;
}

Texture_Record::Texture_Record() = default;

Texture_Record::Texture_Record(const Texture_Record& other)
    : Counted_Object(other),
      u_mode(other.u_mode),
      v_mode(other.v_mode),
      host_only(other.host_only),
      modulate(other.modulate),
      texels(other.texels) {}

Texture_Record::~Texture_Record() = default;

Counted_Object* Texture_Record::clone() const { return new Texture_Record(*this); }

QK_Shared_Image* Texture_Record::image(QK_Shared_Image* out, int32_t, int32_t, int32_t) const {
    *out = texels;
    return out;
}

Texture_Handle::Texture_Handle() = default;
Texture_Handle::Texture_Handle(const Texture_Handle& other) : record(other.record) {}
Texture_Handle& Texture_Handle::operator=(const Texture_Handle& other) {
    record = other.record;
    return *this;
}
Texture_Handle::~Texture_Handle() = default;

QK_Shared_Image* Texture_Handle::image(QK_Shared_Image* out, int32_t, int32_t) const {
    if (!record) {
        out->release();
        return out;
    }
    return record->image(out, 0, 0, 0);
}

QK_Shared_Image qk_make_texel_image(int32_t width, int32_t height, const QK_RGB32* texels) {
    QK_Shared_Image image(Shared_Image_Record::create(width, height, QK_IMAGE_RGB32));
    if (image && texels) {
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(image->rows_in_memory_order[row], texels + std::size_t(row) * std::size_t(width),
                        std::size_t(width) * sizeof(QK_RGB32));
    }
    return image;
}

Counted_Handle<Material_Record> qk_make_textured_material(const QK_Shared_Image& texels, int32_t u_mode,
                                                          int32_t v_mode, bool modulate) {
    Counted_Handle<Texture_Record> texture(Texture_Record::create(texels, u_mode, v_mode, modulate));
    if (!texture) return Counted_Handle<Material_Record>();
    return Counted_Handle<Material_Record>(new Material_Record(texture.get()));
}
