// The host's materials and textures, as the driver uses them.
//
// A rendition's color state holds its material as a counted object; the
// driver casts it to Material_Record and reaches it only through the
// record's virtual slots: slot 3 fills a Texture_Handle, slot 4 lights a
// vertex normal on a given rendition.
#pragma once

#include <cstdint>

#include "qk_api.h"
#include "qk_images.h"
#include "qk_objects.h"
#include "qk_renditions.h"
#include "qk_values.h"

class Texture_Record;
class Texture_Handle;

// What a lighting call writes: red, green and blue (1.0 is full intensity),
// then the drawing color's alpha.
struct QK_Lit_Color {
    float r, g, b, a;
};

// The substitute host's lighting object, behind Rendition_Color_State's
// lighting pointer. A vertex lit on a rendition with drawing color c and a
// material whose three floats are m gets, per channel,
//   c / 255 x (ambient + diffuse x n.l) + m x highlight x (n.l)^shininess
// with n.l the cosine between the normal and the direction to the light,
// clamped at 0. Without a lighting object a vertex gets c / 255.
struct QK_Lighting {
    float ambient[3] = {1.0f, 1.0f, 1.0f};  // red, green, blue
    float diffuse[3] = {0.0f, 0.0f, 0.0f};
    QK_Vector direction = {0.0f, 0.0f, 1.0f};  // toward the light
    float highlight[3] = {0.0f, 0.0f, 0.0f};
    float shininess = 1.0f;
};

// A material. Its three floats weight the lighting's highlight; a material
// may carry a texture.
class QK_API Material_Record : public Counted_Object {
public:
    Material_Record();
    explicit Material_Record(Texture_Record* texture);
    Material_Record(const Material_Record& other);
    ~Material_Record() override;
    Counted_Object* clone() const override;  // slot 1

    // Slot 2: whether slot 3 yields a texture.
    virtual bool has_texture() const;
    // Slot 3: out's record becomes this material's texture (released and left
    // null when it has none). The two middle arguments are not read.
    virtual Texture_Handle* fill_texture_handle(Texture_Handle* out, int32_t unused_a, int32_t unused_b,
                                                int32_t zero) const;
    // Slot 4: lights the normal on the rendition's drawing color and
    // lighting (see QK_Lighting). The last five arguments are not read. The
    // result is 0.
    virtual int light_normal(QK_Lit_Color* out, const QK_Rendition& rendition, const QK_Vector* normal, int32_t a,
                             int32_t b, int32_t c, int32_t d, int32_t e) const;

    float values[3] = {1.0f, 1.0f, 1.0f};
    Counted_Handle<Texture_Record> texture;
};

// A handle to a new untextured material whose three floats are 1.0.
class QK_API QK_Basic_Material : public Counted_Handle<Material_Record> {
public:
    QK_Basic_Material();
};

// A texture: the texel image and how the driver may sample it.
class QK_API Texture_Record : public Counted_Object {
public:
    // A record for the image (acquired); null when allocation fails.
    static Texture_Record* create(const QK_Shared_Image& texels, int32_t u_mode, int32_t v_mode, bool modulate);
    Texture_Record();
    Texture_Record(const Texture_Record& other);
    ~Texture_Record() override;
    Counted_Object* clone() const override;

    // The record's image route (its slot 5): out takes the texel image and
    // is returned. The two integers are not read.
    virtual QK_Shared_Image* image(QK_Shared_Image* out, int32_t a, int32_t b, int32_t zero) const;

    int32_t u_mode = 2;        // 2 repeat, 0 nothing outside, other modes drawn by the host
    int32_t v_mode = 2;
    uint8_t host_only = 0;     // non-zero: only the host draws this texture
    uint8_t modulate = 0;      // 1: texel times the vertex color
    QK_Shared_Image texels;    // 32-bit texels, format 2
};

// What a material fills: a function table and a counted texture record.
// Destroying or releasing the handle releases the record.
class QK_API Texture_Handle final {
public:
    Texture_Handle();
    Texture_Handle(const Texture_Handle& other);
    Texture_Handle& operator=(const Texture_Handle& other);
    ~Texture_Handle();

    // Slot 0: out takes the record's texel image (the same one the record's
    // own route gives) and is returned; out is released when there is no
    // record.
    virtual QK_Shared_Image* image(QK_Shared_Image* out, int32_t a, int32_t b) const;

    Counted_Handle<Texture_Record> record;
};

// A texel image of format 2 (QK_RGB32 texels) of the given size, filled from
// `texels` in memory order (top row first, width texels a row) when it is not
// null; a null handle when the size can't be held.
QK_API QK_Shared_Image qk_make_texel_image(int32_t width, int32_t height, const QK_RGB32* texels);

// A material holding a texture of that image (for hosts and tests).
QK_API Counted_Handle<Material_Record> qk_make_textured_material(const QK_Shared_Image& texels, int32_t u_mode,
                                                                 int32_t v_mode, bool modulate);
