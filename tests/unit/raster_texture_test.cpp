#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "facade.h"
#include "material.h"
#include "raster/texture.h"

namespace {

// Texel (column, memory row) of a test image: blue the column, green the
// memory row (0 = top).
std::vector<QK_RGB32> numbered_texels(int32_t width, int32_t height) {
    std::vector<QK_RGB32> texels;
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column)
            texels.push_back(QK_RGB32{uint8_t(column), uint8_t(row), 0x40, 0xFF});
    return texels;
}

struct Textured {
    Textured(int32_t width, int32_t height, int32_t u_mode, int32_t v_mode)
        : image(qk_make_texel_image(width, height, numbered_texels(width, height).data())) {
        Counted_Handle<Material_Record> m = qk_make_textured_material(image, u_mode, v_mode, true);
        material.assign(m.get());
    }
    QK_Shared_Image image;
    Counted_Handle<Counted_Object> material;  // as a rendition's color state holds it
};

TEST(RasterTexture, MaterialFillsTheHandleWithItsTextureRecord) {
    Textured t(8, 4, 2, 0);
    ASSERT_TRUE(t.image);
    const Texture_Record* record = static_cast<Material_Record*>(t.material.get())->texture.get();
    ASSERT_NE(record, nullptr);
    const uint32_t count_before = record->reference_count.load();

    Texture_Handle handle;
    EXPECT_EQ(rendition_get_texture(&t.material, &handle), &handle);
    EXPECT_EQ(handle.record.get(), record);
    EXPECT_EQ(record->reference_count.load(), count_before + 1);
    EXPECT_EQ(handle.record->u_mode, 2);
    EXPECT_EQ(handle.record->v_mode, 0);
    EXPECT_EQ(handle.record->host_only, 0);
    EXPECT_EQ(handle.record->modulate, 1);

    texture_handle_release(&handle);
    EXPECT_EQ(handle.record.get(), nullptr);
    EXPECT_EQ(record->reference_count.load(), count_before);
}

TEST(RasterTexture, BothImageRoutesGiveTheSameCountedImage) {
    Textured t(8, 4, 2, 2);
    Texture_Handle handle;
    rendition_get_texture(&t.material, &handle);
    const uint32_t count_before = t.image->reference_count.load();

    QK_Shared_Image from_record, from_handle;
    EXPECT_EQ(texture_get_image(&handle, &from_record, 0, 0), &from_record);
    EXPECT_EQ(handle.image(&from_handle, 0, 0), &from_handle);
    EXPECT_EQ(from_record.get(), t.image.get());
    EXPECT_EQ(from_handle.get(), t.image.get());
    EXPECT_EQ(t.image->reference_count.load(), count_before + 2);
    EXPECT_EQ(t.image->format, QK_IMAGE_RGB32);

    from_record.release();
    from_handle.release();
    EXPECT_EQ(t.image->reference_count.load(), count_before);
}

TEST(RasterTexture, SamplerTakesSizesMasksAndAReferenceToTheImage) {
    struct Case {
        int32_t u_mode, v_mode;
        int32_t u_outside, v_outside;
    };
    const Case cases[] = {{2, 2, 0, 0}, {0, 2, ~7, 0}, {2, 0, 0, ~3}, {0, 0, -8, -4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modes " << c.u_mode << " " << c.v_mode);
        Textured t(8, 4, c.u_mode, c.v_mode);
        Texture_Handle handle;
        rendition_get_texture(&t.material, &handle);
        const uint32_t count_before = t.image->reference_count.load();
        {
            Texture_Sampler s;
            EXPECT_EQ(texture_sampler_init(&s, &handle), &s);
            EXPECT_EQ(s.image.get(), t.image.get());
            EXPECT_EQ(t.image->reference_count.load(), count_before + 1);
            EXPECT_EQ(s.width, 8);
            EXPECT_EQ(s.height, 4);
            EXPECT_EQ(s.width_mask, 7);
            EXPECT_EQ(s.height_mask, 3);
            EXPECT_EQ(s.u_outside, c.u_outside);
            EXPECT_EQ(s.v_outside, c.v_outside);
            // A second init releases the first reference.
            texture_sampler_init(&s, &handle);
            EXPECT_EQ(t.image->reference_count.load(), count_before + 1);
        }
        EXPECT_EQ(t.image->reference_count.load(), count_before);
    }
}

TEST(RasterTexture, WithoutMaterialOrRecordNothingIsSampled) {
    Counted_Handle<Counted_Object> no_material;
    Texture_Handle handle;
    rendition_get_texture(&no_material, &handle);
    EXPECT_FALSE(handle.record);

    Texture_Sampler s;
    texture_sampler_init(&s, &handle);
    EXPECT_FALSE(s.image);
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.height, 0);

    // An untextured material fills no record either.
    QK_Basic_Material basic;
    Counted_Handle<Counted_Object> as_object(basic.get());
    rendition_get_texture(&as_object, &handle);
    EXPECT_FALSE(handle.record);
}

// Texel reads go row by row through the memory-order table, a 32-bit word
// per column: an image whose pitch cannot hold its width would have the
// reads of a row's last texels leave it, so it is taken as no image at all,
// which sends the call to the host. Where the table puts each row is the
// host's: it is read as given, not walked on every call.
TEST(RasterTexture, AnImageWhoseRowsCannotHoldItsWidthIsNotSampled) {
    struct Case {
        const char* name;
        int32_t pitch;          // bytes from one row to the next
        bool row_tables_agree;  // each table lists the rows at that pitch
        bool sampled;
    };
    const Case cases[] = {
        {"the host's own layout", 0, true, true},
        {"rows of exactly the width", 32, true, true},
        {"rows one texel short", 28, true, false},
        {"rows of one byte", 1, true, false},
        {"a memory-order table at another pitch, each row whole", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Textured t(8, 4, 2, 2);
        Shared_Image_Record* image = t.image.get();
        uint8_t* const top = image->rows_in_memory_order[0];
        if (c.pitch != 0) {
            image->bytes_per_row = c.pitch;
            for (int32_t i = 0; i < 4; ++i) {
                image->rows_in_memory_order[i] = top + c.pitch * i;
                image->rows_by_buffer_row[3 - i] = top + c.pitch * i;
            }
        }
        if (!c.row_tables_agree) image->rows_in_memory_order[2] = image->rows_in_memory_order[1];
        Texture_Handle handle;
        rendition_get_texture(&t.material, &handle);
        Texture_Sampler s;
        texture_sampler_init(&s, &handle);
        EXPECT_EQ(bool(s.image), c.sampled);
        EXPECT_EQ(s.rows != nullptr, c.sampled);
        EXPECT_EQ(s.width, c.sampled ? 8 : 0);
        texture_handle_release(&handle);
    }
}

TEST(RasterTexture, TexelsWrapInRepeatModeAndAreOutsideOtherwise) {
    Textured repeat(8, 4, 2, 2);
    Textured clamp(8, 4, 0, 0);
    Texture_Handle hr, hc;
    rendition_get_texture(&repeat.material, &hr);
    rendition_get_texture(&clamp.material, &hc);
    Texture_Sampler r, c;
    texture_sampler_init(&r, &hr);
    texture_sampler_init(&c, &hc);

    struct Case {
        int32_t u, v;
        bool outside_in_mode_0;
        uint8_t column, memory_row;  // of the texel read in mode 2
    };
    const Case cases[] = {
        {0, 0, false, 0, 3},   // v = 0 is the bottom row, the last in memory
        {7, 3, false, 7, 0},
        {-1, 0, true, 7, 3},
        {8, 0, true, 0, 3},
        {3, -1, true, 3, 0},
        {3, 4, true, 3, 3},
        {9, 5, true, 1, 2},
        {5, 1, false, 5, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "u " << k.u << " v " << k.v);
        EXPECT_FALSE(texel_outside(r, k.u, k.v));
        EXPECT_EQ(texel_outside(c, k.u, k.v), k.outside_in_mode_0);
        const QK_RGB32 texel = texel_at(r, k.u, k.v);
        EXPECT_EQ(texel.b, k.column);
        EXPECT_EQ(texel.g, k.memory_row);
        if (!k.outside_in_mode_0) {
            EXPECT_EQ(rgb32_word(texel_at(c, k.u, k.v)), rgb32_word(texel));
        }
    }
}

TEST(RasterTexture, VertexTexelCoordinatesTruncateTheSinglePrecisionProduct) {
    EXPECT_EQ(texel_coordinate(0.999f, 8), 7);
    EXPECT_EQ(texel_coordinate(1.0f, 8), 8);
    EXPECT_EQ(texel_coordinate(-0.01f, 8), 0);  // toward zero, not down
    EXPECT_EQ(texel_coordinate(-0.2f, 8), -1);
    EXPECT_EQ(texel_coordinate(0.5f, 1024), 512);
    EXPECT_EQ(texel_coordinate(std::numeric_limits<float>::quiet_NaN(), 8), INT32_MIN);
}

// --- the host's materials ------------------------------------------------------------

TEST(HostMaterial, BasicMaterialIsANewRecordWithFloatsOfOne) {
    QK_Basic_Material a, b;
    ASSERT_TRUE(a);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->reference_count.load(), 1u);
    for (float v : a->values) EXPECT_EQ(v, 1.0f);
    EXPECT_FALSE(a->has_texture());
}

TEST(HostMaterial, LightingScalesTheDrawingColorAndAddsTheWeightedHighlight) {
    QK_Rendition rendition = qk::make_rendition({0, 100, 0, 100});
    QK_Lighting lighting;
    qk::color_state(rendition).lighting = &lighting;
    QK_Basic_Material material;
    const QK_Vector up = {0.0f, 0.0f, 2.0f};
    // 60 degrees from the light: cosine 0.5.
    const QK_Vector tilted = {0.0f, 0.8660254f, 0.5f};
    QK_Lit_Color lit;

    struct Case {
        QK_RGB32 color;
        float ambient, diffuse[3], highlight, shininess, material_float;
        const QK_Vector* normal;
        float r, g, b;
    };
    const Case cases[] = {
        // White under a plain ambient of 1: exactly 1.0.
        {{255, 255, 255, 255}, 1.0f, {0, 0, 0}, 0.0f, 1.0f, 1.0f, &up, 1.0f, 1.0f, 1.0f},
        // Twice the ambient: 2.0, beyond full intensity.
        {{255, 255, 255, 255}, 2.0f, {0, 0, 0}, 0.0f, 1.0f, 1.0f, &up, 2.0f, 2.0f, 2.0f},
        // Diffuse only, normal toward the light: color x diffuse.
        {{255, 255, 255, 255}, 0.0f, {1.0f, 0.5f, 0.0f}, 0.0f, 1.0f, 1.0f, &up, 1.0f, 0.5f, 0.0f},
        // Tilted: half the diffuse; a red of 51 is 0.2.
        {{0, 0, 51, 255}, 0.0f, {1.0f, 1.0f, 1.0f}, 0.0f, 1.0f, 1.0f, &tilted, 0.1f, 0.0f, 0.0f},
        // Black with a highlight: material float x cosine^2.
        {{0, 0, 0, 255}, 1.0f, {0, 0, 0}, 1.0f, 2.0f, 1.0f, &tilted, 0.25f, 0.25f, 0.25f},
        // The same with the material's floats at 0: nothing.
        {{0, 0, 0, 255}, 1.0f, {0, 0, 0}, 1.0f, 2.0f, 0.0f, &tilted, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        qk::color_state(rendition).color = c.color;
        for (int i = 0; i < 3; ++i) {
            lighting.ambient[i] = c.ambient;
            lighting.diffuse[i] = c.diffuse[i];
            lighting.highlight[i] = c.highlight;
            material->values[i] = c.material_float;
        }
        lighting.shininess = c.shininess;
        EXPECT_EQ(material->light_normal(&lit, rendition, c.normal, 0, 0, 0, 1, 0), 0);
        EXPECT_NEAR(lit.r, c.r, 1e-6);
        EXPECT_NEAR(lit.g, c.g, 1e-6);
        EXPECT_NEAR(lit.b, c.b, 1e-6);
        EXPECT_EQ(lit.a, 1.0f);
    }
}

// The highlight is cosine^shininess correctly rounded, the same bits on
// every build: the C libraries' powf differ in the last bit for these (and
// glibc's is the one off), so a host that used it lit alike nowhere. A
// black vertex under a full highlight of material floats 1 is the power
// alone; the cosine n.l / (|n| |l|) is exact for these Pythagorean lights.
// Expected values: the exact power rounded to float (80-digit reference).
TEST(HostMaterial, TheHighlightPowerIsCorrectlyRoundedOnEveryBuild) {
    QK_Rendition rendition = qk::make_rendition({0, 100, 0, 100});
    qk::color_state(rendition).color = QK_RGB32{0, 0, 0, 255};
    QK_Lighting lighting;
    for (int i = 0; i < 3; ++i) {
        lighting.ambient[i] = 1.0f;
        lighting.diffuse[i] = 1.0f;
        lighting.highlight[i] = 1.0f;
    }
    qk::color_state(rendition).lighting = &lighting;
    QK_Basic_Material material;
    for (float& v : material->values) v = 1.0f;
    const QK_Vector up = {0.0f, 0.0f, 1.0f};
    struct Case {
        QK_Vector light;  // cosine with up: z / |light|
        float shininess;
        float highlight;
    };
    const Case cases[] = {
        {{0, 3, 4}, 0x1.ap+0f, 0x1.6447ap-1f},       // 0.8^1.625
        {{0, 3, 4}, 0x1.4ecp+5f, 0x1.7178e4p-14f},   // 0.8^41.84375
        {{0, 5, 12}, 0x1.5d2p+5f, 0x1.f22c3ap-6f},   // (12/13)^43.640625
        {{0, 8, 15}, 0x1.9cp+5f, 0x1.a006a8p-10f},   // (15/17)^51.5
        {{0, 4, 3}, 0x1.66p+3f, 0x1.b017cep-9f},     // 0.6^11.1875
        {{0, 7, 24}, 0x1.1c4p+4f, 0x1.efd5c2p-2f},   // 0.96^17.765625
        {{0, 12, 5}, 0x1.784p+4f, 0x1.7f983p-33f},   // (5/13)^23.515625
        {{0, 12, 5}, 0x1.28cp+5f, 0x1.d28874p-52f},  // (5/13)^37.09375
        // A square is the square rounded once: 0.8f x 0.8f = 0.64000001907...
        {{0, 3, 4}, 2.0f, 0x1.47ae16p-1f},
        {{0, 3, 4}, 1.0f, 0x1.99999ap-1f},  // the cosine itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shininess " << c.shininess);
        lighting.direction = c.light;
        lighting.shininess = c.shininess;
        QK_Lit_Color lit;
        material->light_normal(&lit, rendition, &up, 0, 0, 0, 1, 0);
        EXPECT_EQ(lit.r, c.highlight);
        EXPECT_EQ(lit.g, c.highlight);
        EXPECT_EQ(lit.b, c.highlight);
    }
}

TEST(HostMaterial, WithoutLightingAVertexTakesTheDrawingColor) {
    QK_Rendition rendition = qk::make_rendition({0, 100, 0, 100});
    qk::color_state(rendition).color = QK_RGB32{0, 255, 51, 255};
    QK_Basic_Material material;
    const QK_Vector normal = {0, 0, 1};
    QK_Lit_Color lit;
    material->light_normal(&lit, rendition, &normal, 0, 0, 0, 1, 0);
    EXPECT_NEAR(lit.r, 0.2f, 1e-6);
    EXPECT_EQ(lit.g, 1.0f);
    EXPECT_EQ(lit.b, 0.0f);
}

TEST(HostMaterial, CloneKeepsFloatsAndTextureButIsItsOwnRecord) {
    Textured t(4, 4, 2, 2);
    Material_Record* original = static_cast<Material_Record*>(t.material.get());
    original->values[1] = 0.25f;
    Counted_Handle<Material_Record> copy(static_cast<Material_Record*>(original->clone()));
    EXPECT_NE(copy.get(), original);
    EXPECT_NE(copy->change_id, original->change_id);
    EXPECT_EQ(copy->values[1], 0.25f);
    EXPECT_EQ(copy->texture.get(), original->texture.get());
}

}  // namespace
