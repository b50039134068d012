// Materials and textures of the substitute host.
#include "material.h"

#include <cmath>
#include <cstring>

// --- the highlight's power ------------------------------------------------------------
//
// The C libraries' powf differ in the last bit (glibc's is not correctly
// rounded everywhere, mingw-w64's differs elsewhere), and a host must light
// alike on every system. So the power is computed here from basic
// operations alone, in double precision (some 1e-15 relative), and rounded
// once to float: correctly rounded but for values within 1e-15 of a float
// halfway point, and the same bits everywhere.

namespace {

constexpr double kLn2Hi = 6.93147180369123816490e-01;  // ln 2, its high bits exact in products with small ints
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInverseLn2 = 1.44269504088896338700e+00;

// ln x for finite x > 0: x = m 2^e with m in [sqrt(1/2), sqrt(2)), and
// ln m = 2 atanh t, t = (m - 1) / (m + 1), |t| < 0.172, by its series.
double natural_log(double x) {
    int e = 0;
    double m = std::frexp(x, &e);  // exact: m in [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    const double t = (m - 1.0) / (m + 1.0);
    const double t2 = t * t;
    double series = 0.0;
    for (int k = 29; k >= 1; k -= 2) series = series * t2 + 1.0 / double(k);
    return double(e) * kLn2Hi + (double(e) * kLn2Lo + 2.0 * t * series);
}

// e^z: z = k ln 2 + r with |r| <= ln 2 / 2, e^r by its Taylor series.
double natural_exp(double z) {
    if (z != z) return z;
    if (z > 710.0) return HUGE_VAL;
    if (z < -746.0) return 0.0;
    const double k = std::floor(z * kInverseLn2 + 0.5);
    const double r = (z - k * kLn2Hi) - k * kLn2Lo;
    double sum = 1.0;
    for (int n = 20; n >= 1; --n) sum = 1.0 + sum * r / double(n);
    return std::ldexp(sum, int(k));  // exact scaling by a power of two
}

// x^y for a positive cosine x, with powf's answers at the edges.
float highlight_power(float x, float y) {
    if (y == 0.0f || x == 1.0f) return 1.0f;
    if (x != x || y != y) return x + y;
    if (!(x > 0.0f)) return y > 0.0f ? 0.0f : HUGE_VALF;  // x is 0 here
    if (std::isinf(x)) return y > 0.0f ? x : 0.0f;
    return float(natural_exp(double(y) * natural_log(double(x))));
}

}  // namespace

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
        const float highlight = cosine > 0.0f ? highlight_power(cosine, lighting->shininess) : 0.0f;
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
