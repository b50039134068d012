/*
 * Checks what establishing a window's renderer leaves in its action records, images, origin,
 * palette data and mask cache, and then how updates, merging and clip masks use that state. A test
 * builds its own Driver_Window, sets window or rendering options, calls establish with a color
 * system, a buffer depth and optionally blending, and then reads the renderer directly. Options
 * have to be set before the establish that is meant to pick them up, so several tests change one
 * option and establish again to see what is kept, replaced or released. The mask tests share a
 * fixture that does this setup and feeds clips to mask_applies, the call that fills and reorders
 * the cache.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "core/driver_options.h"
#include "core/establish_table.h"
#include "core/mask_cache.h"
#include "core/merge.h"
#include "support/record_window.h"

namespace {

// Turns a function name into the untyped pointer that an action record stores, so that EXPECT_EQ
// can compare the two. The argument decays to a function pointer because it is taken by value.
void* address(auto f) { return reinterpret_cast<void*>(f); }

struct Configuration_Case {
    const char* name;
    // 1 gives a 32-bit color image. The table uses 0 and 2 for its 8-bit rows, and for both of
    // them the expectations take the 32-bit image record as the one of the other format.
    int32_t color_system;
    // 0 establishes the window without a depth buffer; 16 asks for a 16-bit depth image.
    int32_t buffer_depth;
    bool blending;
};

const Configuration_Case kConfigurations[] = {
    {"8-bit", 0, 0, false},          {"32-bit", 1, 0, false},        {"32-bit blending", 1, 0, true},
    {"8-bit depth", 2, 16, false},   {"8-bit depth blending", 2, 16, true},
    {"32-bit depth", 1, 16, false},  {"32-bit depth blending", 1, 16, true},
};

TEST(Establish, ImageRecordsOfTheOtherFormatGetTheHostsOwnFunction) {
    for (const Configuration_Case& c : kConfigurations) {
        SCOPED_TRACE(c.name);
        Driver_Window w;
        w.establish(c.color_system, c.buffer_depth, c.blending);
        // The record under test is the one that does not match the window: with color system 1 it
        // is the 8-bit image record, otherwise the 32-bit one.
        const Action_Record& other_format = c.color_system == 1 ? w.record(A_DCI_INDEX8_IMAGE) : w.record(A_DCI_RGB32_IMAGE);
        void* expected = c.color_system == 1 ? address(QN_Standard_Draw_DCI_Index8_Image)
                                             : address(QN_Standard_Draw_DCI_RGB32_Image);
        EXPECT_EQ(other_format.owner, &w.renderer());
        EXPECT_EQ(other_format.function, expected);
        EXPECT_EQ(other_format.reserved, 0u);
        EXPECT_EQ(other_format.enabled, 1u);
        // Asks the renderer to establish itself once more on an already established window; 0 is
        // expected for every configuration.
        EXPECT_EQ(w.renderer().renderer_establish(), 0);
    }
}

TEST(Establish, ClearDepthDoesNothingWithoutADepthBuffer) {
    Driver_Window w;
    w.establish(1, 0);
    EXPECT_EQ(w.record(A_CLEAR_DEPTH).function, address(do_nothing));
    // Changing the color system while the depth stays 0 must leave the no-op in place, so the
    // result does not hang on the color format.
    w.establish(0, 0);
    EXPECT_EQ(w.record(A_CLEAR_DEPTH).function, address(do_nothing));
}

TEST(Establish, AStaleRecordGetsTheHostsStandardContentBack) {
    Driver_Window w;
    // Both records are copied by value before the first establish, because later establishes
    // rewrite the live records and the host's content could not be read back from them.
    const Action_Record standard = w.record(A_DCI_INDEX8_IMAGE_2);
    const Action_Record standard_105 = w.record(A_CLEAR_DEPTH);
    w.establish(1, 0);
    // Makes sure the record really was replaced. Without this the check after the next establish
    // could pass on a record that had never changed.
    ASSERT_EQ(w.record(A_CLEAR_DEPTH).function, address(do_nothing));
    w.establish(1, 16);
    // Until a depth clear is installed the host's own stands there again,
    // never the no-op made for a window without depth.
    EXPECT_NE(w.record(A_CLEAR_DEPTH).function, address(do_nothing));
    // The whole record is compared only if the host's function is back. If establish has installed
    // a depth clear of its own, the other fields may rightly differ, and only the check against
    // the no-op applies.
    if (w.record(A_CLEAR_DEPTH).function == standard_105.function) {
        EXPECT_EQ(std::memcmp(&w.record(A_CLEAR_DEPTH), &standard_105, sizeof(Action_Record)), 0);
    }
    // A record never written stays as the host left it.
    EXPECT_EQ(std::memcmp(&w.record(A_DCI_INDEX8_IMAGE_2), &standard, sizeof(Action_Record)), 0);
}

// Turning "Enable Tiling" off writes the double-precision records no more,
// and they keep what the earlier establish put there: they forward through
// the current 2DI records, so they suit any later buffers. A record whose
// function was made for the earlier buffers gets the host's own back.
TEST(Establish, TheDoublePrecisionRecordsKeepTheirFunctionsWhenTilingIsTurnedOff) {
    const int tiling_records[] = {A_3D_POLYTRIANGLE, A_3D_COLORIZED_POLYTRIANGLE, A_3D_GOURAUD_POLYTRIANGLE,
                                  A_3D_TEXTURED_POLYTRIANGLE, A_3D_POLYLINE, A_3D_COLORIZED_POLYLINE,
                                  A_3D_GOURAUD_POLYLINE};
    Driver_Window w(8, 8);
    // These two are the contrast to the tiling records: they have to return to the host's content
    // when the format changes, so that content is saved before anything is established.
    const Action_Record standard_52 = w.record(A_2DI_POLYMARKER);
    const Action_Record standard_20 = w.record(A_2D_TEXTURED_POLYTRIANGLE);
    w.window.set_option("Enable Tiling", true);
    w.establish(1, 16);
    Action_Record installed[std::size(tiling_records)];
    for (std::size_t i = 0; i < std::size(tiling_records); ++i) {
        installed[i] = w.record(tiling_records[i]);
        // Each record must differ from the host's standard one at this point. Otherwise the later
        // comparison would hold even if tiling had installed nothing.
        ASSERT_NE(installed[i].function, w.renderer().standard_actions[tiling_records[i]].function);
    }
    w.window.set_option("Enable Tiling", false);
    w.establish(0, 0);  // another format, and no depth
    for (std::size_t i = 0; i < std::size(tiling_records); ++i) {
        SCOPED_TRACE(tiling_records[i]);
        // Compares every byte of the record and not only the function, so a rewritten owner or
        // flag would show as well.
        EXPECT_EQ(std::memcmp(&w.record(tiling_records[i]), &installed[i], sizeof(Action_Record)), 0);
    }
    EXPECT_EQ(std::memcmp(&w.record(A_2DI_POLYMARKER), &standard_52, sizeof(Action_Record)), 0);
    EXPECT_EQ(std::memcmp(&w.record(A_2D_TEXTURED_POLYTRIANGLE), &standard_20, sizeof(Action_Record)), 0);

    // The kept record draws through the 8-bit 2DI record now installed: the
    // triangle (0,0) (4,0) (0,4) covers column 0 of row 3, not column 1.
    QK_Rendition rendition = qk::make_rendition({0, 7, 0, 7});
    // The color is given as a palette index because the window is 8-bit by now; 9 is then the
    // value to look for in the image rows.
    qk::color_state(rendition).color_index = 9;
    const QK_Point_D triangle[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    // The unary plus passes a pointer to the first point instead of the array itself, next to the
    // explicit count of 3.
    test_support::call_record<A_3D_POLYTRIANGLE>(&w.renderer(), &rendition, 3, +triangle);
    const Shared_Image_Record* image = w.renderer().Color_Buffer.get();
    ASSERT_EQ(image->format, QK_IMAGE_MAPPED8);
    // Column 3 of row 0 and column 0 of row 3 both have x + y = 3, inside the slanted edge x + y =
    // 4. Column 1 of row 3 has the sum 4 and lies on that edge, so it stays undrawn.
    EXPECT_EQ(image->rows_by_buffer_row[0][3], 9);
    EXPECT_EQ(image->rows_by_buffer_row[3][0], 9);
    EXPECT_NE(image->rows_by_buffer_row[3][1], 9);
}

TEST(Establish, ColorAndDepthImages) {
    Driver_Window w(20, 10);
    w.establish(1, 16);
    Raster_Renderer& r = w.renderer();
    ASSERT_TRUE(r.Color_Buffer);
    ASSERT_TRUE(r.Depth_Buffer);
    EXPECT_EQ(r.Color_Buffer->format, QK_IMAGE_RGB32);
    EXPECT_EQ(r.Color_Buffer->width, 20);
    EXPECT_EQ(r.Color_Buffer->height, 10);
    EXPECT_EQ(r.Depth_Buffer->format, QK_IMAGE_DEPTH16);
    EXPECT_EQ(r.window_width, 20);
    EXPECT_EQ(r.window_height, 10);
    // The color image is published in the table in force; the depth image is not.
    EXPECT_EQ(option_pointer(r.option_in_force_pointers[OPT_COLOR_BUFFER]), r.Color_Buffer.get());
    EXPECT_EQ(option_pointer(r.option_in_force_pointers[OPT_DEPTH_BUFFER]), nullptr);
    // One allocation for the color image and one for the depth image.
    EXPECT_EQ(w.window.allocation_calls(), 2);

    // Same window: both kept, nothing allocated.
    const Shared_Image_Record* color = r.Color_Buffer.get();
    const Shared_Image_Record* depth = r.Depth_Buffer.get();
    w.establish(1, 16);
    EXPECT_EQ(r.Color_Buffer.get(), color);
    EXPECT_EQ(r.Depth_Buffer.get(), depth);
    // The count backs up the pointer comparisons: an image freed and allocated again could land at
    // the same address, but it would raise the count above 2.
    EXPECT_EQ(w.window.allocation_calls(), 2);

    // A new size reallocates both.
    w.window.set_window_size(21, 10);
    w.establish(1, 16);
    EXPECT_EQ(r.Color_Buffer->width, 21);
    EXPECT_EQ(r.Depth_Buffer->width, 21);
    EXPECT_EQ(w.window.allocation_calls(), 4);

    // Without depth buffering the depth image goes.
    w.establish(1, 0);
    EXPECT_FALSE(r.Depth_Buffer);
}

TEST(Establish, FormatOfAnExistingColorImageIsTestedOnlyUnderColorSystemsZeroAndOne) {
    Driver_Window w(8, 8);
    w.establish(1, 0);
    Raster_Renderer& r = w.renderer();
    const Shared_Image_Record* rgb = r.Color_Buffer.get();
    // The image made for color system 1 is still 8 x 8, so it stays the color buffer although it
    // holds 32-bit pixels.
    w.establish(2, 0);  // right size, format not tested: kept
    EXPECT_EQ(r.Color_Buffer.get(), rgb);
    w.establish(0, 0);  // format 2 under color system 0: reallocated as 8-bit
    EXPECT_NE(r.Color_Buffer.get(), rgb);
    EXPECT_EQ(r.Color_Buffer->format, QK_IMAGE_MAPPED8);
    w.establish(1, 0);
    EXPECT_EQ(r.Color_Buffer->format, QK_IMAGE_RGB32);
}

TEST(Establish, AdoptsAnOfferedColorImageOnlyWhenItsRowsAreContiguous) {
    Driver_Window w(8, 6);
    Counted_Handle<Shared_Image_Record> offered(Shared_Image_Record::create(8, 6, QK_IMAGE_RGB32));
    ASSERT_TRUE(w.window.set_option_pointer("Color Buffer", offered.get(), true));
    w.establish(1, 0);
    EXPECT_EQ(w.renderer().Color_Buffer.get(), offered.get());
    // Zero calls show that the offered image was used as it is and that the host was not asked for
    // another.
    EXPECT_EQ(w.window.allocation_calls(), 0);

    // Rows out of order: the driver allocates its own image instead.
    Driver_Window v(8, 6);
    Counted_Handle<Shared_Image_Record> scrambled(Shared_Image_Record::create(8, 6, QK_IMAGE_RGB32));
    // Swapping the first two row pointers keeps size and format right, so the row order is the
    // only ground for turning the image down.
    std::swap(scrambled->rows_in_memory_order[0], scrambled->rows_in_memory_order[1]);
    ASSERT_TRUE(v.window.set_option_pointer("Color Buffer", scrambled.get(), true));
    v.establish(1, 0);
    EXPECT_NE(v.renderer().Color_Buffer.get(), scrambled.get());
    // Needed besides the inequality above, which a null color buffer would satisfy too; the next
    // line also reads the buffer.
    ASSERT_TRUE(v.renderer().Color_Buffer);
    EXPECT_EQ(option_pointer(v.renderer().option_in_force_pointers[OPT_COLOR_BUFFER]), v.renderer().Color_Buffer.get());
    // Puts the row pointers back in order before the handle gives up the image at the end of the
    // scope.
    std::swap(scrambled->rows_in_memory_order[0], scrambled->rows_in_memory_order[1]);
}

TEST(Establish, ABadAllocationLeavesNoImageToDrawInto) {
    struct Case {
        const char* name;
        qk::Host_Window::Allocation_Hook hook;
        int32_t depth;
    };
    // Each hook stands in for the host's allocation and spoils one thing: no image at all, 7
    // columns instead of 8, 8-bit pixels where 32-bit ones were requested, or a missing depth
    // image next to a good color image.
    const Case cases[] = {
        {"left empty", [](int32_t, int32_t, int32_t, QK_Shared_Image*) {}, 0},
        {"wrong size",
         [](int32_t w, int32_t h, int32_t f, QK_Shared_Image* t) { t->assign(Shared_Image_Record::create(w - 1, h, f)); },
         0},
        {"wrong format",
         [](int32_t w, int32_t h, int32_t, QK_Shared_Image* t) {
             t->assign(Shared_Image_Record::create(w, h, QK_IMAGE_MAPPED8));
         },
         0},
        {"depth left empty",
         [](int32_t w, int32_t h, int32_t f, QK_Shared_Image* t) {
             if (f != QK_IMAGE_DEPTH16) t->assign(Shared_Image_Record::create(w, h, f));
         },
         16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver_Window w(8, 8);
        w.window.set_allocation_hook(c.hook);
        w.establish(1, c.depth);
        // The color buffer must be empty in the last case too, where only the depth allocation
        // failed: a usable color image is not kept without the depth image that was asked for.
        EXPECT_FALSE(w.renderer().Color_Buffer);
        // A window left without images still establishes with the result 0, so that value alone
        // does not tell whether there is something to draw into.
        EXPECT_EQ(w.renderer().renderer_establish(), 0);
    }
}

TEST(Establish, WindowOriginAndColorCube) {
    Driver_Window w(8, 8);
    w.options().set_window_origin(QK_Int_Point{5, -7});
    w.establish(0, 0);
    EXPECT_EQ(w.renderer().window_origin_x, 5);
    EXPECT_EQ(w.renderer().window_origin_y, -7);
    // The origin option still holds (5, -7). Local coordinates override it, and the renderer works
    // from (0, 0).
    w.options().set_local_coordinates(true);
    w.establish(0, 0);
    EXPECT_EQ(w.renderer().window_origin_x, 0);
    EXPECT_EQ(w.renderer().window_origin_y, 0);

    const QK_Color_Cube cube(QK_Int_RGB{6, 6, 6}, 1.0f, 10);
    w.options().set_palette(qk::make_palette({}, &cube));
    w.establish(0, 0);
    // The cube is compared byte by byte with the renderer's own copy, which is what lets it
    // outlive the palette in the next step.
    EXPECT_EQ(std::memcmp(&w.renderer().color_cube, &cube, sizeof cube), 0);
    // A palette without a cube keeps the copy.
    w.options().set_palette(qk::make_palette({}, nullptr));
    w.establish(0, 0);
    EXPECT_EQ(std::memcmp(&w.renderer().color_cube, &cube, sizeof cube), 0);
}

TEST(Establish, MaskCacheIsCreatedPublishedKeptEmptiedAndReleased) {
    Driver_Window w(8, 8);
    // The cache exists only while this option is on, and establish is what creates or drops it, so
    // the option has to come first.
    w.window.set_option("Use Mask", true);
    w.establish(1, 0);
    Raster_Renderer& r = w.renderer();
    ASSERT_TRUE(r.mask_cache);
    Mask_Cache* cache = r.mask_cache.get();
    EXPECT_EQ(cache->capacity, 4);
    // The cache is expected in both tables, the declared options and the options in force, and
    // both must hold the same object that the renderer owns.
    EXPECT_EQ(option_pointer(r.declared_option_pointers[OPT_MASK_CACHE]), cache);
    EXPECT_EQ(option_pointer(r.option_in_force_pointers[OPT_MASK_CACHE]), cache);
    // Publishing the cache brings only that value into the table in force.
    EXPECT_TRUE(option_bool(r.option_in_force_pointers[OPT_USE_MASK]));
    EXPECT_EQ(option_pointer(r.option_in_force_pointers[OPT_ZBUFFER_TEST]), reinterpret_cast<void*>(&set_zbuffer_test));

    // Fill it with a mask, then establish again: same cache, emptied.
    QK_Rendition rendition = qk::make_rendition({0, 7, 0, 7});
    qk::clip_state(rendition).complex_clip = qk::make_contour_set({{{1, 1, 0}, {6, 1, 0}, {6, 6, 0}, {1, 6, 0}}});
    // mask_applies rasterizes the clip and stores the result as the first entry, which gives the
    // next establish something to empty.
    ASSERT_TRUE(mask_applies(&r, &rendition));
    EXPECT_EQ(cache->count, 1);
    w.establish(1, 0);
    // The object survives and only its entries go, so the pointers published in the option tables
    // stay valid.
    EXPECT_EQ(r.mask_cache.get(), cache);
    EXPECT_EQ(cache->count, 0);
    EXPECT_EQ(cache->head, nullptr);
    EXPECT_EQ(cache->tail, nullptr);

    w.window.set_option("Use Mask", false);
    w.establish(1, 0);
    EXPECT_FALSE(r.mask_cache);
}

TEST(Establish, MergeBackgroundAndForcedMerge) {
    Driver_Window w(4, 4);
    // Palette entries list blue, green, red, alpha. Entry 2 is therefore red 10, green 20, blue
    // 30, the color that is set as background further down.
    w.options().set_palette(qk::make_palette({{0, 0, 0, 255}, {250, 250, 250, 255}, {30, 20, 10, 255}}, nullptr));
    w.establish(0, 0);
    // With no background color set, white is used. The palette has no pure white, so the index is
    // that of the nearest entry, 250, 250, 250 at index 1.
    EXPECT_EQ(rgb32_word(w.renderer().merge_background_color), 0xFFFFFFFFu);
    EXPECT_EQ(w.renderer().merge_background_index, 1);

    w.window.set_option("Merge Control Background Color", QK_Int_RGB{10, 20, 30});
    w.window.set_option("Force Merge Control On", true);
    w.establish(0, 0);
    const QK_RGB32 c = w.renderer().merge_background_color;
    EXPECT_EQ(c.r, 10);
    EXPECT_EQ(c.g, 20);
    EXPECT_EQ(c.b, 30);
    EXPECT_EQ(c.a, 255);
    // Red 10, green 20, blue 30 is exactly entry 2, so the index follows the new background color.
    EXPECT_EQ(w.renderer().merge_background_index, 2);
    EXPECT_EQ(w.renderer().force_merge, 1);
}

// The destination is where the rectangle was drawn in the window: column
// xmin - origin x, and the row from the top, height + origin y - ymax - 1.
TEST(Update, HandsTheRectangleToTheDisplayCallback) {
    struct Case {
        QK_Int_Point origin;
        QK_Int_Rectangle rectangle;
        // The opposite corners handed to the callback in device coordinates: a is (xmin, ymax),
        // the top left, and b is (xmax, ymin), the bottom right.
        QK_DCI_Point a, b;
        int32_t x, y;
    };
    // Rectangles are written xmin, xmax, ymin, ymax. In the last case the origin (100, 50) and the
    // top row 149 give column 100 - 100 = 0 and row 100 + 50 - 149 - 1 = 0.
    const Case cases[] = {
        {{0, 0}, {0, 9, 90, 99}, {0, 99, 0}, {9, 90, 0}, 0, 0},
        {{10, 20}, {10, 10, 20, 20}, {10, 20, 0}, {10, 20, 0}, 0, 99},
        // Device column 15 with origin x 10 is window column 5; the top row
        // 55 with origin y 50 is row 100 + 50 - 55 - 1 = 94 from the top.
        {{10, 50}, {15, 24, 52, 55}, {15, 55, 0}, {24, 52, 0}, 5, 94},
        {{-30, -40}, {-30, -21, -40, -40}, {-30, -40, 0}, {-21, -40, 0}, 0, 99},
        {{100, 50}, {100, 199, 50, 149}, {100, 149, 0}, {199, 50, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        Driver_Window w(100, 100);
        w.options().set_window_origin(c.origin);
        w.establish(1, 0);
        // Taken after establish, so that only the call caused by update is counted.
        const int before = int(w.window.display_calls().size());
        w.window.update(c.rectangle);
        // Stops the test if no call was added, since back() on an empty list is undefined and an
        // older call would be compared by mistake.
        ASSERT_EQ(int(w.window.display_calls().size()), before + 1);
        const auto& call = w.window.display_calls().back();
        EXPECT_EQ(call.a.x, c.a.x);
        EXPECT_EQ(call.a.y, c.a.y);
        EXPECT_EQ(call.b.x, c.b.x);
        EXPECT_EQ(call.b.y, c.b.y);
        EXPECT_EQ(call.x, c.x);
        EXPECT_EQ(call.y, c.y);
        EXPECT_EQ(call.image, w.renderer().Color_Buffer.get());
    }
}

// A dot drawn at a device point shows in the window where the window's
// corner puts it: device (ox + 5, oy + 5) of a 40 x 10 window is column 5,
// row 10 - 1 - 5 = 4 from the top, whatever the origin.
TEST(Update, ThePictureLandsWhereItWasDrawn) {
    for (const QK_Int_Point origin : {QK_Int_Point{0, 0}, QK_Int_Point{10, 0}, QK_Int_Point{100, 50},
                                      QK_Int_Point{-7, -3}}) {
        SCOPED_TRACE(testing::Message() << "origin " << origin.x << ", " << origin.y);
        Driver_Window w(40, 10);
        w.options().set_window_origin(origin);
        w.establish(1, 0);
        // The drawing area has to move with the origin. Left at 0 to 39 and 0 to 9, it would not
        // contain the dot for an origin such as (100, 50).
        const QK_Rendition rendition =
            qk::make_rendition({origin.x, origin.x + 39, origin.y, origin.y + 9});
        // The members are in the order blue, green, red, alpha, so this is opaque red.
        const QK_RGB32 red = {0, 0, 255, 255};
        const QK_DCI_Point at = {origin.x + 5, origin.y + 5, 0};
        test_support::call_record<A_DCI_DOT>(&w.renderer(), &rendition, at, &red);
        // The dot goes into the color image first; the update then brings it to the window, where
        // window_pixel can read it.
        ASSERT_EQ(w.window.update_whole_window(), 1);
        int lit = 0;
        // Scans all 400 pixels, so a dot that landed in the wrong place or was shown twice is
        // found as well as a missing one.
        for (int32_t row = 0; row < 10; ++row)
            for (int32_t column = 0; column < 40; ++column)
                if (w.window.window_pixel(column, row) == rgb32_word(red)) {
                    ++lit;
                    EXPECT_EQ(column, 5);
                    EXPECT_EQ(row, 4);
                }
        EXPECT_EQ(lit, 1);
    }
}

// --- merge -------------------------------------------------------------------

TEST(Merge, PaletteMerge) {
    Driver_Window w(4, 4);
    // Entry 0 red, 1 yellow, 2 white (the merge background), 3 a dark red
    // that is nearer to the AND of red and yellow than red itself is not.
    w.options().set_palette(
        qk::make_palette({{0, 0, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 200, 255}}, nullptr));
    w.establish(0, 0);
    Raster_Renderer& r = w.renderer();
    // The cases below rely on index 2 being the background, so there is no point in going on with
    // another value.
    ASSERT_EQ(r.merge_background_index, 2);
    const QK_Palette& palette = r.renderer_options_in_force()->palette();

    // The byte plays the destination pixel; the last argument of the merge call is the index being
    // drawn.
    uint8_t pixel = 2;
    merge_pixel_mapped8(&r, &pixel, 3);
    EXPECT_EQ(pixel, 3);  // over the background: the index

    // The counter belongs to the palette, so it is read just before the call and compared with
    // itself afterwards.
    const int32_t calls = palette->closest_match_calls;
    pixel = 1;
    merge_pixel_mapped8(&r, &pixel, 1);
    EXPECT_EQ(pixel, 1);
    EXPECT_EQ(palette->closest_match_calls, calls);  // equal: not matched

    // In blue, green, red order, {0, 0, 255} AND {0, 255, 255} is {0, 0, 255}, an exact hit on
    // entry 0, while the dark red of entry 3 is 55 away in red.
    pixel = 0;  // red AND yellow = red: entry 0 is its closest match
    merge_pixel_mapped8(&r, &pixel, 1);
    EXPECT_EQ(pixel, 0);
    pixel = 1;  // yellow AND dark red = {0, 0, 200}: entry 3
    merge_pixel_mapped8(&r, &pixel, 3);
    EXPECT_EQ(pixel, 3);
}

// --- mask cache --------------------------------------------------------------

struct Mask_Fixture {
    // Use Mask is set before establish so that the cache is there when a test starts. The
    // rendition spans the whole 16 x 16 window.
    Mask_Fixture() : w(16, 16) {
        w.window.set_option("Use Mask", true);
        w.establish(1, 0);
        rendition = qk::make_rendition({0, 15, 0, 15});
    }
    // A clip of its own contour set.
    QK_Contour_Set clip(float size) {
        // A square from (0, 0) to (size, size); different sizes give the tests clips that are easy
        // to tell apart.
        return qk::make_contour_set({{{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}}});
    }
    // Puts the set into the shared rendition and returns whether a mask applies. Other clip state,
    // such as a shift set by a test, stays in force from one call to the next.
    bool use(const QK_Contour_Set& set) {
        qk::clip_state(rendition).complex_clip = set;
        return mask_applies(&w.renderer(), &rendition);
    }
    // Valid only while the renderer has a cache, as it does after the constructor; the pointer is
    // not tested here.
    Mask_Cache& cache() { return *w.renderer().mask_cache; }
    // Walks the list from the head, so the keys come out with the most recently used mask first.
    std::vector<uint32_t> keys() {
        std::vector<uint32_t> k;
        for (Frame_Buffer_Mask* m = cache().head; m; m = m->next) k.push_back(m->key);
        return k;
    }
    Driver_Window w;
    QK_Rendition rendition;
};

TEST(MaskCache, FiveClipsInTurnReuseTheLeastRecentlyUsedMask) {
    Mask_Fixture f;
    // The handles are kept in the vector because the change ids of the sets are read again at the
    // end, after other clips have replaced them in the rendition.
    std::vector<QK_Contour_Set> clips;
    for (int i = 0; i < 5; ++i) clips.push_back(f.clip(float(3 + i)));
    // The rasterization count runs on across tests, so only differences from this reading mean
    // anything.
    const int64_t before = qk::mask_rasterizations();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(f.use(clips[i]));
    EXPECT_EQ(qk::mask_rasterizations() - before, 4);
    // After four clips the cache is full and the tail holds the mask of clips[0], the one that has
    // gone unused longest.
    Frame_Buffer_Mask* least_recent = f.cache().tail;
    ASSERT_TRUE(f.use(clips[4]));
    EXPECT_EQ(qk::mask_rasterizations() - before, 5);
    EXPECT_EQ(f.cache().count, 4);
    // The fifth clip takes over the tail's mask object and moves it to the head: the count stays
    // 4, the pointer is the same, and only the key of clips[0] is gone.
    EXPECT_EQ(f.cache().head, least_recent);
    EXPECT_EQ(f.keys(), (std::vector<uint32_t>{clips[4]->change_id, clips[3]->change_id, clips[2]->change_id,
                                               clips[1]->change_id}));
    EXPECT_EQ(f.cache().tail->next, nullptr);
    EXPECT_EQ(f.cache().head->previous, nullptr);
}

TEST(MaskCache, ARepeatedClipMovesToTheHeadWithoutRasterizing) {
    Mask_Fixture f;
    QK_Contour_Set a = f.clip(4), b = f.clip(9);
    ASSERT_TRUE(f.use(a));
    ASSERT_TRUE(f.use(b));
    // At this point the order is b, a. Using a again has to swap the two without raising the
    // count.
    const int64_t before = qk::mask_rasterizations();
    ASSERT_TRUE(f.use(a));
    EXPECT_EQ(qk::mask_rasterizations(), before);
    EXPECT_EQ(f.keys(), (std::vector<uint32_t>{a->change_id, b->change_id}));
    EXPECT_EQ(f.cache().tail->key, b->change_id);
    ASSERT_TRUE(f.use(a));  // at the head: one comparison
    EXPECT_EQ(qk::mask_rasterizations(), before);
}

TEST(MaskCache, NoClipOrNoCacheDoesNotApply) {
    Mask_Fixture f;
    // An empty handle means no complex clip: the answer is false and nothing is stored in the
    // cache.
    EXPECT_FALSE(f.use(QK_Contour_Set()));
    EXPECT_EQ(f.cache().count, 0);
    // The opposite case: a real clip, but a window established without Use Mask and so without a
    // cache.
    Driver_Window plain(8, 8);
    plain.establish(1, 0);
    QK_Rendition r = qk::make_rendition({0, 7, 0, 7});
    qk::clip_state(r).complex_clip = f.clip(3);
    EXPECT_FALSE(mask_applies(&plain.renderer(), &r));
}

TEST(MaskCache, ANegativeClipShiftKeysByTheShiftedContourSet) {
    Mask_Fixture f;
    QK_Contour_Set set = f.clip(5);
    qk::clip_state(f.rendition).clip_shift_x = -2;
    ASSERT_TRUE(f.use(set));
    // The rendition supplies the moved contour set as an object of its own, with its own change
    // id. Keying by the original id would mix up masks of one clip under different shifts.
    const QK_Contour_Set shifted = f.rendition.shifted_complex_clip();
    ASSERT_TRUE(shifted);
    EXPECT_NE(shifted->change_id, set->change_id);
    EXPECT_EQ(f.cache().head->key, shifted->change_id);
}

TEST(MaskCache, AMaskIsReusedOnlyForTheWindowItWasMadeFor) {
    Mask_Fixture f;
    QK_Contour_Set set = f.clip(5);
    ASSERT_TRUE(f.use(set));
    Frame_Buffer_Mask* first = f.cache().head;
    // The host moves the window without a new establish of the cache.
    f.w.renderer().window_origin_x = 3;
    const int64_t before = qk::mask_rasterizations();
    // The contour set and thus the key are unchanged; only the origin differs from the one stored
    // with the mask, and that must be enough to rasterize again.
    ASSERT_TRUE(f.use(set));
    EXPECT_EQ(qk::mask_rasterizations(), before + 1);
    EXPECT_NE(f.cache().head, first);
    EXPECT_EQ(f.cache().head->origin_x, 3);
}

TEST(MaskCache, ACloneIsANewEmptyCache) {
    Mask_Fixture f;
    ASSERT_TRUE(f.use(f.clip(5)));
    // The handle holds the clone through its base type, and the cast below gets back to the cache
    // members.
    Counted_Handle<Counted_Object> copy(f.cache().clone());
    auto* clone = static_cast<Mask_Cache*>(copy.get());
    EXPECT_EQ(clone->count, 0);
    EXPECT_EQ(clone->head, nullptr);
    // The capacity is carried over while the entries are not, and the source cache keeps its own
    // mask.
    EXPECT_EQ(clone->capacity, 4);
    EXPECT_NE(clone->change_id, f.cache().change_id);
    EXPECT_EQ(f.cache().count, 1);
}

}  // namespace
