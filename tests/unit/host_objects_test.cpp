// The substitute host's objects: palettes, renditions, options, images.
#include <gtest/gtest.h>

#include "quarrowkit/facade.h"
#include "support/record_window.h"

namespace {

// Pins down how palettes, renditions, option tables, shared images and action tables behave when
// they are shared, copied, changed or refused. Palette answers are compared with a plain search
// over all entries, and copy-on-write is checked by changing one handle and reading the other. The
// lifetime tests take the live object count first and compare it again once an inner scope has
// released its handles. The action test relies on a call log that must be cleared before the calls
// it inspects.
TEST(HostPalette, ClosestMatchTakesTheLowestIndexOnTies) {
    // Entries 3 and 5 are equally far from the color; 7 is exact only with alpha ignored.
    std::vector<QK_RGB32> entries(8, QK_RGB32{200, 200, 200, 255});
    entries[3] = {10, 10, 10, 255};
    entries[5] = {10, 10, 30, 255};
    entries[7] = {10, 10, 20, 0};
    QK_Palette palette = qk::make_palette(entries, nullptr);
    // With alpha ignored, entry 7 is at distance 0. With alpha counted it is 255 squared, or
    // 65025, away, so entries 3 and 5 win at 100 each and the lower index is taken.
    EXPECT_EQ(palette.closest_match({10, 10, 20, 255}, false), 7);
    EXPECT_EQ(palette.closest_match({10, 10, 20, 255}, true), 3);
    // Entries 8 onwards are black: black matches 8, the lowest of them.
    EXPECT_EQ(palette.closest_match({0, 0, 0, 255}, false), 8);
}

// Long merges ask the same palette again and again; whatever it remembers,
// every answer must be the nearest entry of the palette as it stands, also
// when two palettes alternate and when one is changed by copy-on-write.
TEST(HostPalette, RepeatedMatchesAreTheNearestEntryOfThePaletteAsItStands) {
    // Plain search used as the reference. Entries past the end of the vector count as opaque
    // black, as in a short palette, and the strict comparison keeps the lowest index on ties. The
    // -1 marks that no entry has been measured yet.
    auto nearest = [](const std::vector<QK_RGB32>& entries, QK_RGB32 c, bool use_alpha) {
        int best = 0;
        long best_d = -1;
        for (int i = 0; i < 256; ++i) {
            const QK_RGB32 e = i < int(entries.size()) ? entries[std::size_t(i)] : QK_RGB32{0, 0, 0, 255};
            // The channel bytes are promoted to int before the subtraction, so a negative
            // difference squares correctly instead of wrapping.
            long d = long(e.r - c.r) * (e.r - c.r) + long(e.g - c.g) * (e.g - c.g) + long(e.b - c.b) * (e.b - c.b);
            if (use_alpha) d += long(e.a - c.a) * (e.a - c.a);
            if (best_d < 0 || d < best_d) best = i, best_d = d;
        }
        return best;
    };
    // The fixed seed makes each run ask the same colors, so a failure can be repeated from the
    // round and k it prints. Unsigned arithmetic wraps, which the generator relies on.
    uint32_t state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    auto random_color = [&next] {
        const uint32_t w = next();
        return QK_RGB32{uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w)};
    };
    std::vector<QK_RGB32> first(256), second(256);
    for (QK_RGB32& c : first) c = random_color();
    for (QK_RGB32& c : second) c = random_color();
    QK_Palette a = qk::make_palette(first, nullptr), b = qk::make_palette(second, nullptr);
    // A small set of colors asked many times, as a merge does.
    std::vector<QK_RGB32> asked(40);
    for (QK_RGB32& c : asked) c = random_color();
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 400; ++k) {
            const QK_RGB32 c = asked[next() % asked.size()];
            const bool use_alpha = (next() & 1) != 0;
            ASSERT_EQ(a.closest_match(c, use_alpha), nearest(first, c, use_alpha)) << round << " " << k;
            // Both palettes get the same color back to back, so an answer remembered by color
            // alone would surface here as the other palette's index.
            ASSERT_EQ(b.closest_match(c, use_alpha), nearest(second, c, use_alpha)) << round << " " << k;
        }
        // A shared palette changed through its own handle: the copy answers
        // for the new entries, the original still for the old ones.
        QK_Palette shared = a;
        Palette_Record* changed = shared.make_private();
        // While a still holds the record, make_private has to return a separate one; otherwise the
        // writes below would change a's entries as well.
        ASSERT_NE(changed, a.get());
        std::vector<QK_RGB32> moved = first;
        // Starts from first in each round, so the reds are mirrored once and do not flip back: 10
        // becomes 245.
        for (QK_RGB32& c : moved) c.r = uint8_t(255 - c.r);
        // The colors are written straight into the record after a has already answered many
        // queries, so a copy that carried over remembered answers would fail the checks that
        // follow.
        for (int i = 0; i < 256; ++i) changed->entries[i].color = moved[std::size_t(i)];
        for (const QK_RGB32& c : asked) {
            ASSERT_EQ(shared.closest_match(c, false), nearest(moved, c, false));
            ASSERT_EQ(a.closest_match(c, false), nearest(first, c, false));
        }
    }
}

TEST(HostPalette, CubePaletteAndScales) {
    QK_Palette palette = qk::make_cube_palette({6, 6, 6}, 16);
    const QK_Color_Cube* cube = palette->cube;
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->base, 16);
    // Index steps for 6 levels per channel: blue moves by 1, green by 6 and red by 6 * 6 = 36.
    EXPECT_EQ(cube->red_multiplier, 36);
    EXPECT_EQ(cube->green_multiplier, 6);
    EXPECT_EQ(cube->blue_multiplier, 1);
    EXPECT_EQ(cube->red_scale, 5);  // floor(5 * 256 / 255)
    // Channel byte 255 under the largest threshold stays at the top level.
    uint32_t t_max = 0;
    for (uint16_t t : SHARED.dither_matrix) t_max = t > t_max ? t : t_max;
    // 255 * 5 shifted left by 8 is 326400, and level 5 starts at 5 * 65536 = 327680, so the
    // largest threshold must add at least 1280. Even 65535 gives 391935, still below the 393216
    // where level 6 would begin.
    EXPECT_EQ((((255u * cube->red_scale) << 8) + t_max) >> 16, 5u);
    // Index of levels (2, 3, 4) holds their color.
    QK_RGB32 c = palette->entries[16 + 2 * 36 + 3 * 6 + 4].color;
    EXPECT_EQ(c.r, 102);
    EXPECT_EQ(c.g, 153);
    EXPECT_EQ(c.b, 204);
}

TEST(HostRendition, SettersAreCopyOnWriteAtBothLevels) {
    QK_Rendition original = qk::make_rendition({0, 99, 0, 99});
    QK_Rendition copy = original;
    ASSERT_EQ(copy.get(), original.get());
    // These three setters write to three different state records, mode, clip and color, so each of
    // them has to be split from the original separately.
    copy.set_advanced_options(QK_ADVANCED_TRANSPARENCY);
    copy.set_hard_clip_unrestricted({1, 2, 3, 4}, false);
    copy.set_color({1, 2, 3, 4}, false);

    EXPECT_NE(copy.get(), original.get());
    EXPECT_EQ(original->mode->advanced_options, 0u);
    EXPECT_EQ(copy->mode->advanced_options, QK_ADVANCED_TRANSPARENCY);
    EXPECT_EQ(original->clip->clip_rectangle.xmax, 99);
    EXPECT_EQ(copy->clip->clip_rectangle.xmax, 2);
    EXPECT_EQ(original->color->color.r, 255);
    // The third value in the braces is red, hence 3; the original keeps its full red of 255.
    EXPECT_EQ(copy->color->color.r, 3);
    // State records not written stay shared.
    EXPECT_EQ(copy->line.get(), original->line.get());
    EXPECT_EQ(copy->face.get(), original->face.get());
}

TEST(HostOptions, AddReturnsTheTablesOwnOptionAndKeepsAnExistingOne) {
    QK_Option_Table table;
    // The cast gives the null a pointer type, so that the constructor for pointer values is
    // chosen.
    QK_Option cache(QK_String("Mask Cache"), QK_Option_Enum::Shared, static_cast<void*>(nullptr));
    QK_Option* own = table.add(cache);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &cache);
    EXPECT_EQ(own->scope, QK_Option_Enum::Shared);
    EXPECT_EQ(table.find(QK_String("Mask Cache")), own);

    QK_Option_Value* published = new QK_Option_Value(int32_t(42));
    // The option keeps this very object, not a copy of it, as the pointer comparison below shows;
    // the test therefore does not delete it.
    own->set(published);
    QK_Option again(QK_String("Mask Cache"), QK_Option_Enum::Renderer, int32_t(7));
    // Adding a name that is already present changes nothing: the value 7 and the Renderer scope
    // are dropped, and the caller gets the existing option. Code that adds on every use thus
    // cannot overwrite what another has published.
    EXPECT_EQ(table.add(again), own);
    EXPECT_EQ(own->value.get(), published);
    EXPECT_EQ(own->scope, QK_Option_Enum::Shared);
    EXPECT_EQ(table.size(), 1);
}

TEST(HostOptions, CountedPointerValuesHoldTheirObject) {
    // Taken before anything is created, because other live objects may already be counted; only
    // the difference matters.
    int64_t before = qk::live_counted_objects();
    {
        QK_Shared_Image image(Shared_Image_Record::create(4, 4, QK_IMAGE_RGB32));
        QK_Option option(QK_String("Color Buffer"), QK_Option_Enum::Renderer, static_cast<void*>(nullptr));
        QK_Option_Value* value = new QK_Option_Value(image.get());
        option.set(value);
        // One reference belongs to the handle and one to the option value, which was given the raw
        // pointer.
        EXPECT_EQ(image->reference_count.load(), 2u);
        option.value.make_private();  // shared? no: written in place
        EXPECT_EQ(option.value.get(), value);
        // A clone takes its own reference to the image, so both values can be destroyed
        // independently. It is not put in a handle, so it has to be deleted by hand.
        QK_Option_Value* clone = static_cast<QK_Option_Value*>(value->clone());
        EXPECT_EQ(image->reference_count.load(), 3u);
        delete clone;
        EXPECT_EQ(image->reference_count.load(), 2u);
    }
    EXPECT_EQ(qk::live_counted_objects(), before);
}

TEST(HostImages, LayoutAndLimits) {
    Shared_Image_Record* image = Shared_Image_Record::create(13, 5, QK_IMAGE_RGB32);
    ASSERT_NE(image, nullptr);
    // Takes hold of the record early, so it is released when the test ends.
    QK_Shared_Image handle(image);
    EXPECT_EQ(image->bytes_per_row % 16, 0);
    // 13 pixels of 4 bytes need 52, and with the multiple of 16 required above the shortest
    // possible row is 64 bytes.
    EXPECT_GE(image->bytes_per_row, 13 * 4);
    // An aligned first row together with a row length divisible by 16 puts every row on a 16-byte
    // boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image->rows_in_memory_order[0]) % 16, 0u);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(image->rows_in_memory_order[r], image->rows_in_memory_order[0] + r * image->bytes_per_row);
        // The two tables run in opposite directions over the same memory: buffer row 0 is memory
        // row 4, and buffer row 4 is memory row 0.
        EXPECT_EQ(image->rows_by_buffer_row[r], image->rows_in_memory_order[4 - r]);
    }
    // Bad requests are refused with null: an empty width, a negative height, a width one above
    // 65536, and an unknown format.
    EXPECT_EQ(Shared_Image_Record::create(0, 5, QK_IMAGE_RGB32), nullptr);
    EXPECT_EQ(Shared_Image_Record::create(5, -1, QK_IMAGE_MAPPED8), nullptr);
    EXPECT_EQ(Shared_Image_Record::create(65537, 1, QK_IMAGE_MAPPED8), nullptr);
    EXPECT_EQ(Shared_Image_Record::create(5, 5, 42), nullptr);
}

TEST(HostObjects, FailingAllocationsReturnNullAndCountedObjectsDoNotLeak) {
    int64_t before = qk::live_counted_objects();
    // Affects just the next allocation: the first new below yields null without throwing, and the
    // second succeeds.
    qk::fail_object_allocations(1);
    EXPECT_EQ(new QK_Option_Value(true), nullptr);
    QK_Option_Value* ok = new QK_Option_Value(true);
    ASSERT_NE(ok, nullptr);
    // Exactly one more than before, so the failed allocation was not counted.
    EXPECT_EQ(qk::live_counted_objects(), before + 1);
    delete ok;
    {
        QK_Rendition r = qk::make_rendition({0, 1, 0, 1});
        QK_Rendition copy = r;
        // The copy shares its records with r until this write, which creates new ones; both sets
        // must be gone after the scope closes.
        copy.set_color({0, 0, 0, 0}, false);
    }
    EXPECT_EQ(qk::live_counted_objects(), before);
}

TEST(HostActions, StandardActionsFillEveryRecordAndLog) {
    QK_Renderer_Data data(nullptr);
    data.set_standard_actions(false);
    for (int i = 0; i < QK_ACTION_COUNT; ++i) {
        EXPECT_EQ(data.action_table[i].owner, &data);
        EXPECT_NE(data.action_table[i].function, nullptr);
        EXPECT_EQ(data.action_table[i].enabled, 1u);
    }
    QK_Rendition rendition = qk::make_rendition({0, 9, 0, 9});
    // Must come before the calls, since the checks below index the log from its first entry.
    qk::clear_call_log();
    QK_DCI_Point points[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    QK_RGB32 colors[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    // Four points in a strip make two triangles, hence two colors. The casts pass the arrays as
    // pointers to const instead of as arrays.
    test_support::call_record<A_2DI_COLORIZED_POLYTRIANGLE>(
        &data, &rendition, 4, static_cast<const QK_DCI_Point*>(points), static_cast<const QK_RGB32*>(colors), false);
    test_support::call_record<A_FILL_CLIP_RECTANGLE>(&data, &rendition);
    qk_call_action<Rendition_Only_Action>(&data, 50, &rendition);
    const auto& log = qk::call_log();
    // Three calls leave four entries, because filling the clip rectangle logs record 104 and then
    // the rectangle function it reaches. Asserting the size first keeps the indexing below in
    // range.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].record, 7);
    EXPECT_EQ(log[0].function, "QN_Standard_Draw_2DI_Colorized_Polytriangle");
    EXPECT_EQ(log[0].rendition, rendition.get());
    EXPECT_EQ(log[0].dci_points.size(), 4u);
    EXPECT_EQ(log[0].colors.size(), 2u);  // one per triangle
    EXPECT_EQ(log[1].record, 104);
    EXPECT_EQ(log[2].function, "QN_Span_DC_Rectangle");
    // The rectangle drawn is the clip rectangle the rendition was made with.
    EXPECT_EQ(log[2].integers, (std::vector<int64_t>{0, 9, 0, 9}));
    EXPECT_EQ(log[3].record, 50);
}

}  // namespace
