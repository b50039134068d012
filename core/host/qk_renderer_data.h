// The host's options and the renderer-data base class: option values and
// tables, renderer options, callbacks, the virtual operations and the action
// table.
#pragma once

#include <cstdint>

#include "qk_api.h"
#include "qk_images.h"
#include "qk_objects.h"
#include "qk_values.h"

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

class QK_API QK_String {
public:
    // Not explicit, so a string literal converts where a const QK_String& is wanted, as in find or
    // the QK_Option constructors. Such a temporary dies at the end of the full expression, so its
    // c_str() must not be kept.
    QK_String(const char* text);
    QK_String(const QK_String& other);
    QK_String& operator=(const QK_String& other);
    ~QK_String();
    const char* c_str() const { return text_; }
    bool operator==(const QK_String& other) const;

private:
    char* text_;
};

// Names the member of QK_Option_Value::Storage that is live; Int3 is the three-integer form built
// from a QK_Int_RGB.
enum class QK_Option_Kind : int32_t { Bool, Int, Int3, Pointer };

namespace QK_Option_Enum {
enum Scope : int32_t { Renderer = 0, Shared = 1 };
}

class QK_API QK_Option_Value : public Counted_Object {
public:
    // The argument's type picks the constructor. A pointer to const cannot become void* and would
    // convert to bool here instead, so pass object pointers as non-const.
    explicit QK_Option_Value(bool value);
    explicit QK_Option_Value(int32_t value);
    explicit QK_Option_Value(const QK_Int_RGB& value);
    // An object pointer: a counted object is acquired while the value holds it.
    explicit QK_Option_Value(void* pointer, bool counted = true);
    QK_Option_Value(const QK_Option_Value& other);
    ~QK_Option_Value() override;
    Counted_Object* clone() const override;

    QK_Option_Kind kind;
    // The union holds the pointer raw, so no handle balances its reference; this flag tells a
    // counted object from a plain address.
    bool pointer_counted = false;
    // Members overlap: read only the one kind names. The three integers take 12 bytes, so writing
    // them also overwrites a stored pointer.
    union Storage {
        uint8_t boolean;
        int32_t integer;
        int32_t integers[3];
        void* pointer;
    } storage;
};

class QK_API QK_Option : public Counted_Object {
public:
    QK_Option(const QK_String& name, QK_Option_Enum::Scope scope, bool default_value);
    QK_Option(const QK_String& name, QK_Option_Enum::Scope scope, int32_t default_value);
    QK_Option(const QK_String& name, QK_Option_Enum::Scope scope, const QK_Int_RGB& default_value);
    // There is no counted flag here, unlike in QK_Option_Value's pointer constructor. For a plain
    // address, build the value with counted = false and hand it to set.
    QK_Option(const QK_String& name, QK_Option_Enum::Scope scope, void* default_value);
    QK_Option(const QK_Option& other);
    ~QK_Option() override;
    Counted_Object* clone() const override;

    // The option takes the value (acquired).
    void set(QK_Option_Value* value);

    QK_String name;
    QK_Option_Enum::Scope scope;
    // Other handles may hold the same value. Replace it through set, or write through
    // make_private; a write through get() is seen by every holder.
    Counted_Handle<QK_Option_Value> value;
};

class QK_API QK_Option_Table {
public:
    QK_Option_Table();
    ~QK_Option_Table();
    // A member-wise copy would leave two tables with one storage_ pointer, so options move between
    // tables one at a time, through add.
    QK_Option_Table(const QK_Option_Table&) = delete;
    QK_Option_Table& operator=(const QK_Option_Table&) = delete;

    // The table keeps its own option with the given one's name, scope and
    // value, and returns it; one already named so is returned as it stands.
    QK_Option* add(const QK_Option& option);
    QK_Option* find(const QK_String& name) const;
    int32_t size() const;
    QK_Option* at(int32_t index) const;

private:
    struct Storage;
    Storage* storage_;
};

// A setter only stores: it checks nothing and notifies nobody. Copying the whole object copies the
// plain values and shares the palette record by reference count.
class QK_API QK_Renderer_Options {
public:
    int32_t buffer_depth() const { return buffer_depth_; }
    QK_Color_System color_system() const { return color_system_; }
    bool alpha_blending() const { return alpha_blending_; }
    bool local_coordinates() const { return local_coordinates_; }
    QK_Int_Point window_origin() const { return window_origin_; }
    QK_Int_Point window_size() const { return window_size_; }
    // Refers to the member handle, so a later set_palette changes what the caller sees; copy the
    // handle to hold on to the record. It starts out null, and QK_Palette::closest_match
    // dereferences without a test, so check it first.
    const QK_Palette& palette() const { return palette_; }
    bool backing_store() const { return backing_store_; }
    bool supports_complex_clip() const { return supports_complex_clip_; }

    void set_buffer_depth(int32_t v) { buffer_depth_ = v; }
    void set_color_system(QK_Color_System v) { color_system_ = v; }
    void set_alpha_blending(bool v) { alpha_blending_ = v; }
    void set_local_coordinates(bool v) { local_coordinates_ = v; }
    void set_window_origin(QK_Int_Point v) { window_origin_ = v; }
    void set_window_size(QK_Int_Point v) { window_size_ = v; }
    void set_palette(const QK_Palette& v) { palette_ = v; }
    void set_backing_store(bool v) { backing_store_ = v; }
    void set_supports_complex_clip(bool v) { supports_complex_clip_ = v; }

private:
    int32_t buffer_depth_ = 0;
    QK_Color_System color_system_ = 1;
    bool alpha_blending_ = false;
    bool local_coordinates_ = false;
    bool backing_store_ = false;
    bool supports_complex_clip_ = false;
    QK_Int_Point window_origin_ = {0, 0};
    QK_Int_Point window_size_ = {0, 0};
    QK_Palette palette_;
};

// ---------------------------------------------------------------------------
// The renderer data base class and its action table
// ---------------------------------------------------------------------------

class QK_Renderer_Data;

struct Action_Record {
    const QK_Renderer_Data* owner;
    // The signature is erased, so whoever calls it must cast back to the exact type for that
    // action; the compiler can't notice a mismatch.
    void* function;
    uint64_t reserved;
    uint32_t enabled;
};
// With 8-byte pointers the fields take 8 + 8 + 8 + 4 = 28 bytes, padded to 32 for alignment. A
// build with 4-byte pointers stops here.
static_assert(sizeof(Action_Record) == 32);

// Sizes an array inside QK_Renderer_Data, so a change moves each member behind the table, and all
// code using the class must be rebuilt together.
constexpr int QK_ACTION_COUNT = 106;

// The function gets context back as its first argument. Both start out null in QK_Renderer_Data,
// so test function before calling.
struct Image_Allocation_Callback {
    void* context;
    int (*function)(void* context, int32_t width, int32_t height, const int32_t* format, QK_Shared_Image* target);
};

// The image arrives as a reference to the caller's handle; a function that needs it after
// returning must copy the handle.
struct Display_Callback {
    void* context;
    int (*function)(void* context, const QK_DCI_Point& a, const QK_DCI_Point& b, const QK_Shared_Image& image,
                    int32_t destination_x, int32_t destination_y);
};

class QK_API QK_Renderer_Data : public QK_Object {
public:
    // The creation argument: the host's renderer data to take callbacks from.
    explicit QK_Renderer_Data(const QK_Renderer_Data* creation);
    // A member-wise copy would carry over the action records' owner pointers unchanged;
    // renderer_clone is the virtual operation for duplicating.
    QK_Renderer_Data(const QK_Renderer_Data&) = delete;
    QK_Renderer_Data& operator=(const QK_Renderer_Data&) = delete;

    // The numbers count the virtual functions in declaration order, starting here because
    // QK_Object has none. Separately built callers find a function by its position, so inserting
    // or reordering one breaks them.
    virtual ~QK_Renderer_Data();                                           // 0
    virtual QK_Renderer_Data* renderer_clone() const;                      // 1
    virtual const QK_Renderer_Options* renderer_options_in_force() const;  // 2
    // Overloads slot 2 for non-const callers. A derived class should override both, or the answer
    // depends on the constness of the pointer used.
    virtual QK_Renderer_Options* renderer_options_in_force();              // 3
    virtual void optimize_current_options();                               // 4
    virtual void optimize_current_renderer_options();                      // 5
    virtual QK_Option_Table* option_table_in_force();                      // 6
    virtual int renderer_establish();                                      // 7
    virtual int establish_all();                                           // 8
    virtual void begin_picture();                                          // 9
    virtual void begin_picture_all();                                      // 10
    virtual void end_picture();                                            // 11
    virtual void end_picture_all();                                        // 12
    virtual int renderer_update(const QK_Int_Rectangle& rectangle);        // 13
    virtual int update_all(const QK_Int_Rectangle& rectangle);             // 14

    // Fill every record with the host's standard implementation.
    void set_standard_actions(bool enabled_only);
    // Copy a value published in the declared table into the table in force.
    void update_current_options();

    Action_Record action_table[QK_ACTION_COUNT];
    Image_Allocation_Callback image_allocation = {nullptr, nullptr};
    Display_Callback display = {nullptr, nullptr};
    // Declared options and options in force are separate tables: adding to one leaves the other as
    // it was until a value is copied across.
    QK_Option_Table declared_options;
    QK_Option_Table options_in_force;
    QK_Renderer_Options declared_renderer_options;
    QK_Renderer_Options renderer_options;
    // The renderer data whose options slots 2, 3 and 6 answer for.
    QK_Renderer_Data* options_owner = nullptr;
};
