/*
 * Tests a renderer through a window fixture: the options it registers, its state after
 * construction, its depth setters, its virtual calls and the objects it leaves behind. One table
 * of expected options serves both the declared table and the table in force, which differ in the
 * two depth setters. The lifetime tests compare a live-object count taken before and after. The
 * last test needs no window and registers into a table that already holds one of the options.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/driver_options.h"
#include "support/driver_fixture.h"

namespace {

// One expected registration. How value is read depends on kind: Bool and Int use value[0], Int3
// uses all three entries, and for Pointer it is not compared, since the expected pointer is null.
struct Expected_Option {
    const char* name;
    QK_Option_Kind kind;
    int32_t value[3];
    QK_Option_Enum::Scope scope;
};

// Registration order: "Mask Cache" after the two setters.
const Expected_Option kExpected[] = {
    {"Margin", QK_Option_Kind::Int, {0}, QK_Option_Enum::Renderer},
    {"Color Buffer", QK_Option_Kind::Pointer, {0}, QK_Option_Enum::Renderer},
    {"Depth Buffer", QK_Option_Kind::Pointer, {0}, QK_Option_Enum::Renderer},
    {"Try MMX", QK_Option_Kind::Bool, {1}, QK_Option_Enum::Renderer},
    {"Use Mask", QK_Option_Kind::Bool, {0}, QK_Option_Enum::Renderer},
    {"Clip Phase", QK_Option_Kind::Bool, {0}, QK_Option_Enum::Renderer},
    {"Enable Tiling", QK_Option_Kind::Bool, {0}, QK_Option_Enum::Renderer},
    {"Merge Control Background Color", QK_Option_Kind::Int3, {255, 255, 255}, QK_Option_Enum::Renderer},
    {"Force Merge Control On", QK_Option_Kind::Bool, {0}, QK_Option_Enum::Renderer},
    {"ZBuffer Write", QK_Option_Kind::Pointer, {0}, QK_Option_Enum::Renderer},
    {"ZBuffer Test", QK_Option_Kind::Pointer, {0}, QK_Option_Enum::Renderer},
    {"Mask Cache", QK_Option_Kind::Pointer, {0}, QK_Option_Enum::Shared},
    {"Supports Advanced Brevant Rendering", QK_Option_Kind::Bool, {1}, QK_Option_Enum::Renderer},
    {"Supports Antialiased Lines", QK_Option_Kind::Bool, {0}, QK_Option_Enum::Renderer},
    {"Supports Gooch Shader", QK_Option_Kind::Bool, {0}, QK_Option_Enum::Renderer},
    {"Supports Shadow Mapping Shader", QK_Option_Kind::Bool, {0}, QK_Option_Enum::Renderer},
    {"Shadow Mapping Quality", QK_Option_Kind::Int, {0}, QK_Option_Enum::Renderer},
    {"Max Active Lights", QK_Option_Kind::Int, {2147483647}, QK_Option_Enum::Renderer},
};

// Compares table and kExpected position by position, so a change of order fails as well as a
// changed value. A failed ASSERT leaves this helper but not the calling test, which goes on to its
// next statement.
void expect_registered(const QK_Option_Table& table, bool setters_installed) {
    // Checked first because the loop dereferences what at() returns for positions 0 to 17.
    ASSERT_EQ(table.size(), 18);
    for (int i = 0; i < 18; ++i) {
        const Expected_Option& e = kExpected[i];
        const QK_Option* option = table.at(i);
        SCOPED_TRACE(e.name);
        EXPECT_STREQ(option->name.c_str(), e.name);
        EXPECT_EQ(option->scope, e.scope);
        // Fatal rather than EXPECT, as the lines below dereference the value.
        ASSERT_TRUE(option->value);
        EXPECT_EQ(option->value->kind, e.kind);
        switch (e.kind) {
        case QK_Option_Kind::Bool: EXPECT_EQ(option->value->storage.boolean, e.value[0]); break;
        case QK_Option_Kind::Int: EXPECT_EQ(option->value->storage.integer, e.value[0]); break;
        case QK_Option_Kind::Int3:
            for (int k = 0; k < 3; ++k) EXPECT_EQ(option->value->storage.integers[k], e.value[k]);
            break;
        case QK_Option_Kind::Pointer: {
            // A prefix test: rfind from position 0 can match at index 0 alone, so "ZBuffer Write"
            // gives 0 while "Depth Buffer" gives npos.
            const bool is_setter = std::string(e.name).rfind("ZBuffer", 0) == 0;
            if (!(is_setter && setters_installed)) {
                // Installed setters are skipped here;
                // DepthSettersAreReachedThroughTheOptionsInForce compares them with the actual
                // functions.
                EXPECT_EQ(option->value->storage.pointer, nullptr);
            }
            break;
        }
        }
    }
}

TEST(Renderer, RegistersTheEighteenOptionsInBothTablesInOrder) {
    Driver_Window w;
    Raster_Renderer& r = w.renderer();
    expect_registered(r.declared_options, false);
    expect_registered(r.options_in_force, true);
    // Pointers 0 to 11 address the tables' own options by number.
    const char* by_number[12] = {"Margin", "Color Buffer", "Depth Buffer", "Mask Cache", "Try MMX", "Use Mask",
                                 "Clip Phase", "Enable Tiling", "Merge Control Background Color",
                                 "Force Merge Control On", "ZBuffer Write", "ZBuffer Test"};
    // Numbers and registration positions differ: "Mask Cache" is number 3 but is registered at
    // position 11, which moves "Try MMX" from position 3 to number 4. Lookup by name bridges the
    // two orders.
    for (int i = 0; i < 12; ++i) {
        // Compares addresses, so an equal copy of the option would fail.
        EXPECT_EQ(r.declared_option_pointers[i], r.declared_options.find(QK_String(by_number[i]))) << i;
        EXPECT_EQ(r.option_in_force_pointers[i], r.options_in_force.find(QK_String(by_number[i]))) << i;
    }
}

TEST(Renderer, ConstructionState) {
    Driver_Window w;
    Raster_Renderer& r = w.renderer();
    EXPECT_EQ(r.declared_renderer_options.buffer_depth(), 16);
    EXPECT_TRUE(r.declared_renderer_options.backing_store());
    EXPECT_TRUE(r.declared_renderer_options.supports_complex_clip());
    EXPECT_FALSE(r.Color_Buffer);
    EXPECT_FALSE(r.Depth_Buffer);
    EXPECT_FALSE(r.mask_cache);
    EXPECT_EQ(r.depth_write, 1);
    EXPECT_EQ(r.depth_test_mode, 2);
    EXPECT_EQ(r.Depth_Offset_Override, 0);
    EXPECT_EQ(r.merge_background_index, 255);
    EXPECT_EQ(rgb32_word(r.merge_background_color), 0xFD000000u);
    EXPECT_EQ(r.force_merge, 0);
    const QK_Color_Cube cube(QK_Int_RGB{2, 2, 2}, 1.0f, 0);
    // Compares every byte of the object, not selected members, so the renderer's cube must match
    // one built from these same arguments.
    EXPECT_EQ(std::memcmp(&r.color_cube, &cube, sizeof cube), 0);
    // Every record holds the host's standard content, owned by the renderer.
    for (int i = 0; i < QK_ACTION_COUNT; ++i) {
        EXPECT_NE(r.action_table[i].function, nullptr) << i;
        EXPECT_EQ(r.action_table[i].enabled, 1u) << i;
    }
}

TEST(Renderer, DepthSettersAreReachedThroughTheOptionsInForce) {
    Driver_Window w;
    Raster_Renderer& r = w.renderer();
    EXPECT_EQ(r.option_in_force_pointers[OPT_ZBUFFER_WRITE]->value->storage.pointer,
              reinterpret_cast<void*>(&set_zbuffer_write));
    EXPECT_EQ(r.option_in_force_pointers[OPT_ZBUFFER_TEST]->value->storage.pointer,
              reinterpret_cast<void*>(&set_zbuffer_test));
    // The declared table keeps its null defaults: the values were made private.
    EXPECT_EQ(r.declared_option_pointers[OPT_ZBUFFER_WRITE]->value->storage.pointer, nullptr);

    // Both values differ from the constructed state (write 1, test mode 2), so a call that never
    // reached this renderer would show.
    ASSERT_TRUE(w.window.call_zbuffer_write(0));
    EXPECT_EQ(r.depth_write, 0);
    ASSERT_TRUE(w.window.call_zbuffer_test(5));
    EXPECT_EQ(r.depth_test_mode, 5);
    set_zbuffer_test(&r, nullptr);  // ignored
    EXPECT_EQ(r.depth_test_mode, 5);
}

TEST(Renderer, VirtualSlots) {
    Driver_Window w;
    QK_Renderer_Data* base = w.window.renderer();
    EXPECT_EQ(base->renderer_clone(), nullptr);
    base->begin_picture();
    base->end_picture();
    // Addresses again: the base-class calls must hand out the owner's own members.
    EXPECT_EQ(base->renderer_options_in_force(), &base->options_owner->renderer_options);
    EXPECT_EQ(base->option_table_in_force(), &base->options_owner->options_in_force);
}

TEST(Renderer, FailedAllocationReturnsNullAndConstructsNothing) {
    const int64_t before = qk::live_counted_objects();
    qk::fail_object_allocations(1);
    const QK_Renderer_Data* creation = nullptr;
    EXPECT_EQ(QN_Renderer(&creation), nullptr);
    // Switched back before the test ends, because the setting belongs to a free function and no
    // object here would undo it.
    qk::fail_object_allocations(0);
    EXPECT_EQ(qk::live_counted_objects(), before);
}

TEST(Renderer, DestructionReleasesWhatItHolds) {
    const int64_t before = qk::live_counted_objects();
    {
        Driver_Window w(8, 8);
        // Set before establish() so that the mask cache exists too. All three handles start empty,
        // so the checks below prove there is something to release when the scope closes.
        w.window.set_option("Use Mask", true);
        w.establish(1, 16);
        EXPECT_TRUE(w.renderer().Color_Buffer);
        EXPECT_TRUE(w.renderer().Depth_Buffer);
        EXPECT_TRUE(w.renderer().mask_cache);
    }
    EXPECT_EQ(qk::live_counted_objects(), before);
}

TEST(Options, RegisteringKeepsAMaskCacheTheTableAlreadyHolds) {
    QK_Option_Table table;
    int32_t marker = 0;
    QK_Option shared(QK_String("Mask Cache"), QK_Option_Enum::Shared, static_cast<void*>(nullptr));
    QK_Option* existing = table.add(shared);
    // The marker's address makes the value recognizable: a fresh registration would leave null
    // there.
    Counted_Handle<QK_Option_Value> value(new QK_Option_Value(static_cast<void*>(&marker), false));
    existing->set(value.get());

    Option_Pointer_Array pointers = {};
    register_driver_options(pointers, table);
    // One option already present plus 17 added; a second "Mask Cache" would make 19.
    EXPECT_EQ(table.size(), 18);
    EXPECT_EQ(pointers[OPT_MASK_CACHE], existing);
    EXPECT_EQ(existing->value->storage.pointer, &marker);
    EXPECT_EQ(table.at(0), existing);  // it stays where it was
}

}  // namespace
