/*
 * Registers the driver's options from one table of definitions and gives the rest of the driver
 * null-tolerant access to them. Registration walks the table in order, finds or creates each
 * option and stores those with a number in the caller's pointer array. The readers follow an
 * option to its value's storage without checking the kind, so the caller must pick the reader that
 * matches the definition.
 */
#include "driver_options.h"

namespace {

struct Option_Definition {
    int number;  // index into the pointer arrays, -1 beyond 11
    const char* name;
    QK_Option_Kind kind;
    // Bool and Int read only the first number, Int3 reads all three, and Pointer reads none
    // because its value starts out null.
    int32_t default_value[3];
    QK_Option_Enum::Scope scope;
};

// In registration order: "Mask Cache" comes after the setters and is looked
// up first, since the host may already share one between renderers.
constexpr Option_Definition kOptions[] = {
    {OPT_MARGIN, "Margin", QK_Option_Kind::Int, {0}, QK_Option_Enum::Renderer},
    {OPT_COLOR_BUFFER, "Color Buffer", QK_Option_Kind::Pointer, {0}, QK_Option_Enum::Renderer},
    {OPT_DEPTH_BUFFER, "Depth Buffer", QK_Option_Kind::Pointer, {0}, QK_Option_Enum::Renderer},
    {OPT_TRY_MMX, "Try MMX", QK_Option_Kind::Bool, {1}, QK_Option_Enum::Renderer},
    {OPT_USE_MASK, "Use Mask", QK_Option_Kind::Bool, {0}, QK_Option_Enum::Renderer},
    {OPT_CLIP_PHASE, "Clip Phase", QK_Option_Kind::Bool, {0}, QK_Option_Enum::Renderer},
    {OPT_ENABLE_TILING, "Enable Tiling", QK_Option_Kind::Bool, {0}, QK_Option_Enum::Renderer},
    {OPT_MERGE_BACKGROUND_COLOR, "Merge Control Background Color", QK_Option_Kind::Int3, {255, 255, 255},
     QK_Option_Enum::Renderer},
    {OPT_FORCE_MERGE, "Force Merge Control On", QK_Option_Kind::Bool, {0}, QK_Option_Enum::Renderer},
    {OPT_ZBUFFER_WRITE, "ZBuffer Write", QK_Option_Kind::Pointer, {0}, QK_Option_Enum::Renderer},
    {OPT_ZBUFFER_TEST, "ZBuffer Test", QK_Option_Kind::Pointer, {0}, QK_Option_Enum::Renderer},
    {OPT_MASK_CACHE, "Mask Cache", QK_Option_Kind::Pointer, {0}, QK_Option_Enum::Shared},
    {-1, "Supports Advanced Brevant Rendering", QK_Option_Kind::Bool, {1}, QK_Option_Enum::Renderer},
    {-1, "Supports Antialiased Lines", QK_Option_Kind::Bool, {0}, QK_Option_Enum::Renderer},
    {-1, "Supports Gooch Shader", QK_Option_Kind::Bool, {0}, QK_Option_Enum::Renderer},
    {-1, "Supports Shadow Mapping Shader", QK_Option_Kind::Bool, {0}, QK_Option_Enum::Renderer},
    {-1, "Shadow Mapping Quality", QK_Option_Kind::Int, {0}, QK_Option_Enum::Renderer},
    {-1, "Max Active Lights", QK_Option_Kind::Int, {2147483647}, QK_Option_Enum::Renderer},
};

QK_Option* add_option(QK_Option_Table& table, const Option_Definition& d) {
    const QK_String name(d.name);
    switch (d.kind) {
    case QK_Option_Kind::Bool: {
        // The comparison makes the third argument a bool and not an int32_t. The argument's type
        // is all that tells the constructor which kind of value to store.
        QK_Option temporary(name, d.scope, d.default_value[0] != 0);
        return table.add(temporary);
    }
    case QK_Option_Kind::Int: {
        QK_Option temporary(name, d.scope, int32_t(d.default_value[0]));
        return table.add(temporary);
    }
    case QK_Option_Kind::Int3: {
        QK_Option temporary(name, d.scope, QK_Int_RGB{d.default_value[0], d.default_value[1], d.default_value[2]});
        return table.add(temporary);
    }
    case QK_Option_Kind::Pointer:
    default: {
        QK_Option temporary(name, d.scope, static_cast<void*>(nullptr));
        return table.add(temporary);
    }
    }
}

}  // namespace

bool register_driver_options(Option_Pointer_Array& pointers, QK_Option_Table& table) {
    bool complete = true;
    for (const Option_Definition& d : kOptions) {
        QK_Option* option = nullptr;
        if (d.number == OPT_MASK_CACHE) option = table.find(QK_String(d.name));
        if (!option) option = add_option(table, d);
        if (d.number >= 0) pointers[d.number] = option;
        // A failure does not end the loop: the later options are still registered, and a missing
        // one leaves null in its slot, which the readers below take as false or null.
        if (!option || !option->value) complete = false;
    }
    return complete;
}

void set_zbuffer_write(QK_Renderer_Data* renderer, uint8_t value) {
    if (renderer) static_cast<Raster_Renderer*>(renderer)->depth_write = value;
}

void set_zbuffer_test(QK_Renderer_Data* renderer, const int32_t* mode) {
    if (renderer && mode) static_cast<Raster_Renderer*>(renderer)->depth_test_mode = *mode;
}

bool option_bool(const QK_Option* option) {
    return option && option->value && option->value->storage.boolean != 0;
}

// The pointer leads into the value's own storage, so it is good only while that value exists; for
// an Int3 option it addresses three integers in a row.
const int32_t* option_integers(const QK_Option* option) {
    return option && option->value ? option->value->storage.integers : nullptr;
}

void* option_pointer(const QK_Option* option) {
    return option && option->value ? option->value->storage.pointer : nullptr;
}

void publish_option_pointer(QK_Option* option, Counted_Object* object) {
    if (!option) return;
    // The handle keeps the new value alive while the option takes its reference, and lets go at
    // the end of the function. A null object is published too, as a null pointer.
    Counted_Handle<QK_Option_Value> temporary(new QK_Option_Value(static_cast<void*>(object), true));
    if (temporary) option->set(temporary.get());
}
