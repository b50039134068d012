// The host graphics library's interface, as the driver uses it.
//
// The driver reads the host's records directly, so the fields below are the
// ones it relies on; everything else about the host is the host's affair.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "qk_api.h"

// ---------------------------------------------------------------------------
// Value types
// ---------------------------------------------------------------------------

struct QK_Point {
    float x, y, z;
};

struct QK_DCI_Point {
    int32_t x, y, z;
};

struct QK_Point_D {
    double x, y, z;
};

struct QK_Int_Point {
    int32_t x, y;
};

// Byte 0 blue, byte 1 green, byte 2 red, byte 3 alpha.
struct QK_RGB32 {
    uint8_t b, g, r, a;
};
static_assert(sizeof(QK_RGB32) == 4);

inline uint32_t rgb32_word(QK_RGB32 c) {
    return uint32_t(c.b) | uint32_t(c.g) << 8 | uint32_t(c.r) << 16 | uint32_t(c.a) << 24;
}
inline QK_RGB32 rgb32_from_word(uint32_t w) {
    return QK_RGB32{uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
}

struct QK_Int_RGB {
    int32_t r, g, b;
};

// Inclusive bounds, device coordinates (y grows upward).
struct QK_Int_Rectangle {
    int32_t xmin, xmax, ymin, ymax;
};

struct QK_Parameter {
    float p[3];
};

struct QK_Vector {
    float x, y, z;
};

// Opaque to the driver: the packing of a caller's RGB32 image.
struct QK_Packing {
    int32_t value;
};

enum QK_Image_Format : int32_t {
    QK_IMAGE_MASK1 = 0,  // the host's 1-bit mask images
    QK_IMAGE_MAPPED8 = 1,
    QK_IMAGE_RGB32 = 2,
    QK_IMAGE_DEPTH16 = 3,
    QK_IMAGE_BUFFER_FORMAT = 7,  // a read-back request: the buffer's own format
};

using QK_Color_System = int32_t;
using QK_Polygon_Rank = int32_t;

// ---------------------------------------------------------------------------
// Objects, counted objects and handles
// ---------------------------------------------------------------------------

class QK_API QK_Object {
public:
    // Null on failure: a new-expression then constructs nothing.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p) noexcept;
};

// A new change id: the process-wide counter's value after an atomic increment.
QK_API uint32_t qk_new_change_id();

class QK_API Counted_Object : public QK_Object {
public:
    Counted_Object();
    // A copy starts unshared, with an id of its own.
    Counted_Object(const Counted_Object& other);
    Counted_Object& operator=(const Counted_Object&) = delete;
    virtual ~Counted_Object();
    virtual Counted_Object* clone() const = 0;

    std::atomic<uint32_t> reference_count{0};
    uint32_t change_id = 0;
};

inline void qk_acquire(Counted_Object* object) {
    if (object) object->reference_count.fetch_add(1, std::memory_order_relaxed);
}

inline void qk_release(Counted_Object* object) {
    if (object && object->reference_count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete object;
}

// One pointer to a counted object, or null.
template <class T>
class Counted_Handle {
public:
    Counted_Handle() = default;
    explicit Counted_Handle(T* object) : object_(object) { qk_acquire(object_); }
    Counted_Handle(const Counted_Handle& other) : object_(other.object_) { qk_acquire(object_); }
    Counted_Handle(Counted_Handle&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    ~Counted_Handle() { release(); }

    Counted_Handle& operator=(const Counted_Handle& other) {
        assign(other.object_);
        return *this;
    }
    Counted_Handle& operator=(Counted_Handle&& other) noexcept {
        if (this != &other) {
            T* old = object_;
            object_ = other.object_;
            other.object_ = nullptr;
            qk_release(old);
        }
        return *this;
    }

    // Acquire the new object, release the old one, then store.
    void assign(T* object) {
        qk_acquire(object);
        T* old = object_;
        object_ = object;
        qk_release(old);
    }
    void release() {
        T* old = object_;
        object_ = nullptr;
        qk_release(old);
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Copy-on-write: a sole owner takes a new id and is written in place; a
    // shared object is cloned first and the clone replaces it here.
    T* make_private() {
        if (!object_) return nullptr;
        if (object_->reference_count.load(std::memory_order_acquire) < 2) {
            object_->change_id = qk_new_change_id();
            return object_;
        }
        T* copy = static_cast<T*>(object_->clone());
        assign(copy);
        return copy;
    }

private:
    T* object_ = nullptr;
};
static_assert(sizeof(Counted_Handle<Counted_Object>) == sizeof(void*));

// ---------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------

class QK_API Shared_Image_Record : public Counted_Object {
public:
    // A window-sized image of one contiguous block, top row first, rows at
    // one pitch; null when the size or format can't be held.
    static Shared_Image_Record* create(int32_t width, int32_t height, int32_t format);
    ~Shared_Image_Record() override;
    Counted_Object* clone() const override;

    uint8_t** rows_in_memory_order = nullptr;  // entry 0: top row, first byte of the pixels
    uint8_t** rows_by_buffer_row = nullptr;    // entry r: device y = origin y + r
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytes_per_row = 0;
    int32_t format = 0;

    // Host bookkeeping, not read by the driver.
    uint8_t* block = nullptr;
    std::size_t block_bytes = 0;
};

class QK_Shared_Image : public Counted_Handle<Shared_Image_Record> {
public:
    using Counted_Handle::Counted_Handle;
};

// ---------------------------------------------------------------------------
// Palette and color cube
// ---------------------------------------------------------------------------

// Twelve words: base index, five the driver does not read, the index step of
// one level of red, green and blue, then the 8.8 level-per-channel-byte scales.
struct QK_API QK_Color_Cube {
    QK_Color_Cube() = default;
    QK_Color_Cube(QK_Int_RGB levels, float scale, int32_t base);

    int32_t base = 0;
    int32_t unread[5] = {};
    int32_t red_multiplier = 0, green_multiplier = 0, blue_multiplier = 0;
    int32_t red_scale = 0, green_scale = 0, blue_scale = 0;
};
static_assert(sizeof(QK_Color_Cube) == 48);

struct Palette_Entry {
    QK_RGB32 color;
    uint32_t unread;
};

class QK_API Palette_Record : public Counted_Object {
public:
    Palette_Record();
    Palette_Record(const Palette_Record& other);
    ~Palette_Record() override;
    Counted_Object* clone() const override;

    Palette_Entry entries[256] = {};
    QK_Color_Cube* cube = nullptr;  // owned by the record; null without a cube

    // Nearest entry by squared RGB distance, lowest index on ties.
    int32_t closest_match(QK_RGB32 color, bool use_alpha) const;
    void set_cube(const QK_Color_Cube* new_cube);
    int32_t closest_match_calls = 0;  // host bookkeeping for tests
};

class QK_Palette : public Counted_Handle<Palette_Record> {
public:
    using Counted_Handle::Counted_Handle;
    int32_t closest_match(QK_RGB32 color, bool use_alpha) const { return get()->closest_match(color, use_alpha); }
};

// ---------------------------------------------------------------------------
// Contour sets and the complex-clip mask
// ---------------------------------------------------------------------------

using QK_Triangle_Callback = void (*)(const QK_Point& a, const QK_Point& b, const QK_Point& c, void* context);

class QK_API QK_Contour_Set_Data : public Counted_Object {
public:
    QK_Contour_Set_Data();
    QK_Contour_Set_Data(const QK_Contour_Set_Data& other);
    ~QK_Contour_Set_Data() override;
    Counted_Object* clone() const override;

    void add_contour(int32_t count, const QK_Point* points);
    // Drop the coordinate along the given axis: the set becomes planar.
    void force_projection(const QK_Vector& axis);
    // Ear clipping of every contour; one callback per triangle.
    void triangulate(QK_Triangle_Callback emit, void* context) const;

    int32_t contour_count() const;
    int32_t point_count(int32_t contour) const;
    const QK_Point* points(int32_t contour) const;

private:
    struct Storage;
    Storage* storage_;
};

class QK_API QK_Contour_Set : public Counted_Handle<QK_Contour_Set_Data> {
public:
    using Counted_Handle::Counted_Handle;
    QK_Contour_Set() = default;
    // One contour of count points.
    QK_Contour_Set(int32_t count, const QK_Point* points, bool closed);
};

class QK_API Frame_Buffer_Mask : public QK_Object {
public:
    Frame_Buffer_Mask();
    virtual ~Frame_Buffer_Mask();

    // Size the mask image for the window; bit (c, r) stands for device
    // (c + origin x, r + origin y).
    int establish_configuration(int32_t width, int32_t height, int32_t origin_x, int32_t origin_y);
    // Set every bit whose pixel lies outside the clip (even-odd rule) and
    // record the clip's change id as the key.
    int clear_and_rasterize_mask(const QK_Contour_Set& clip);

    QK_Shared_Image mask_image;
    QK_Shared_Image second_image;
    uint32_t key = 0;
    QK_Shared_Image third_image;
    Frame_Buffer_Mask* next = nullptr;
    Frame_Buffer_Mask* previous = nullptr;
    uintptr_t reserved = 0;

    int32_t origin_x = 0, origin_y = 0;  // host bookkeeping
};

// ---------------------------------------------------------------------------
// Renditions: the drawing state of one primitive
// ---------------------------------------------------------------------------

struct User_Pattern {
    const uint8_t* bits;
    int32_t width;
    int32_t height;
    int32_t bytes_per_row;
};

class QK_API Rendition_Clip_State : public Counted_Object {
public:
    Counted_Object* clone() const override;
    int32_t clip_shift_x = 0;
    int32_t clip_shift_y = 0;
    Counted_Handle<Counted_Object> transform;  // the matrix data
    QK_Int_Rectangle clip_rectangle = {0, 0, 0, 0};
    QK_Contour_Set complex_clip;  // null: the clip is the rectangle
    uint8_t depth_flag = 1;
    QK_Contour_Set shifted_clip;  // host bookkeeping: what shifted_complex_clip() answers
};

class QK_API Rendition_Color_State : public Counted_Object {
public:
    Counted_Object* clone() const override;
    QK_RGB32 color = {255, 255, 255, 255};
    uint8_t color_index = 0;
    QK_RGB32 pattern_background = {0, 0, 0, 255};
    uint8_t pattern_background_index = 0;
    QK_RGB32 window_color = {0, 0, 0, 255};
    uint8_t window_color_index = 0;
    Counted_Handle<Counted_Object> material;   // a material object (see material.h)
    Counted_Handle<Counted_Object> material2;  // set together with the first on lit copies
    const void* lighting = nullptr;            // non-null when lighting is in force
};

class QK_API Rendition_Line_State : public Counted_Object {
public:
    Counted_Object* clone() const override;
    int32_t line_pattern = 0;
    int32_t line_weight = 1;
};

using Face_Pattern_Id = int32_t;

class QK_API Rendition_Face_State : public Counted_Object {
public:
    Counted_Object* clone() const override;
    Face_Pattern_Id face_pattern = 64;
    const User_Pattern* user_pattern = nullptr;
    int32_t depth_offset = 0;
};

class QK_API Rendition_Marker_State : public Counted_Object {
public:
    Counted_Object* clone() const override;
    uint32_t marker_kind = 0;
};

class QK_API Rendition_Unread_State : public Counted_Object {
public:
    Counted_Object* clone() const override;
};

enum : uint32_t {
    QK_PATTERN_FILL_BACKGROUND = 0x01,
    QK_PATTERN_INVERT = 0x02,
    QK_ADVANCED_IGNORE_IMAGE_ALPHA = 0x04,
    QK_ADVANCED_TRANSPARENCY = 0x08,
    QK_ADVANCED_STRIP_EDGES = 0x20,
    QK_TEXTURE_TO_HOST = 0x01,
};
constexpr int32_t QK_DRAWING_MODE_MERGE = 20;

class QK_API Rendition_Mode_State : public Counted_Object {
public:
    Counted_Object* clone() const override;
    int32_t pattern_origin_x = 0;
    int32_t pattern_origin_y = 0;
    int32_t drawing_mode = 0;
    uint32_t pattern_flags = 0;
    uint32_t texture_flags = 0;
    int32_t lighting_mode = 0;
    uint32_t advanced_options = 0;
};

class QK_API Rendition_Record : public Counted_Object {
public:
    // A record with default state records.
    static Rendition_Record* create();
    Counted_Object* clone() const override;

    Counted_Handle<Rendition_Clip_State> clip;
    Counted_Handle<Rendition_Color_State> color;
    Counted_Handle<Rendition_Line_State> line;
    Counted_Handle<Rendition_Face_State> face;
    Counted_Handle<Rendition_Marker_State> marker;
    Counted_Handle<Rendition_Unread_State> unread;
    Counted_Handle<Rendition_Mode_State> mode;
};

class QK_API QK_Rendition : public Counted_Handle<Rendition_Record> {
public:
    using Counted_Handle::Counted_Handle;
    QK_Rendition() = default;

    // The complex clip moved by the clip shifts.
    QK_Contour_Set shifted_complex_clip() const;
    // Copy-on-write setters: the change is seen through this handle only.
    void set_hard_clip_unrestricted(const QK_Int_Rectangle& clip, bool unrestricted);
    void set_color(QK_RGB32 color, bool with_index);
    void set_advanced_options(uint32_t options);
};

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

class QK_API QK_String {
public:
    QK_String(const char* text);
    QK_String(const QK_String& other);
    QK_String& operator=(const QK_String& other);
    ~QK_String();
    const char* c_str() const { return text_; }
    bool operator==(const QK_String& other) const;

private:
    char* text_;
};

enum class QK_Option_Kind : int32_t { Bool, Int, Int3, Pointer };

namespace QK_Option_Enum {
enum Scope : int32_t { Renderer = 0, Shared = 1 };
}

class QK_API QK_Option_Value : public Counted_Object {
public:
    explicit QK_Option_Value(bool value);
    explicit QK_Option_Value(int32_t value);
    explicit QK_Option_Value(const QK_Int_RGB& value);
    // An object pointer: a counted object is acquired while the value holds it.
    explicit QK_Option_Value(void* pointer, bool counted = true);
    QK_Option_Value(const QK_Option_Value& other);
    ~QK_Option_Value() override;
    Counted_Object* clone() const override;

    QK_Option_Kind kind;
    bool pointer_counted = false;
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
    QK_Option(const QK_String& name, QK_Option_Enum::Scope scope, void* default_value);
    QK_Option(const QK_Option& other);
    ~QK_Option() override;
    Counted_Object* clone() const override;

    // The option takes the value (acquired).
    void set(QK_Option_Value* value);

    QK_String name;
    QK_Option_Enum::Scope scope;
    Counted_Handle<QK_Option_Value> value;
};

class QK_API QK_Option_Table {
public:
    QK_Option_Table();
    ~QK_Option_Table();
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

class QK_API QK_Renderer_Options {
public:
    int32_t buffer_depth() const { return buffer_depth_; }
    QK_Color_System color_system() const { return color_system_; }
    bool alpha_blending() const { return alpha_blending_; }
    bool local_coordinates() const { return local_coordinates_; }
    QK_Int_Point window_origin() const { return window_origin_; }
    QK_Int_Point window_size() const { return window_size_; }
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
    void* function;
    uint64_t reserved;
    uint32_t enabled;
};
static_assert(sizeof(Action_Record) == 32);

constexpr int QK_ACTION_COUNT = 106;

struct Image_Allocation_Callback {
    void* context;
    int (*function)(void* context, int32_t width, int32_t height, const int32_t* format, QK_Shared_Image* target);
};

struct Display_Callback {
    void* context;
    int (*function)(void* context, const QK_DCI_Point& a, const QK_DCI_Point& b, const QK_Shared_Image& image,
                    int32_t destination_x, int32_t destination_y);
};

class QK_API QK_Renderer_Data : public QK_Object {
public:
    // The creation argument: the host's renderer data to take callbacks from.
    explicit QK_Renderer_Data(const QK_Renderer_Data* creation);
    QK_Renderer_Data(const QK_Renderer_Data&) = delete;
    QK_Renderer_Data& operator=(const QK_Renderer_Data&) = delete;

    virtual ~QK_Renderer_Data();                                           // 0
    virtual QK_Renderer_Data* renderer_clone() const;                      // 1
    virtual const QK_Renderer_Options* renderer_options_in_force() const;  // 2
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
    QK_Option_Table declared_options;
    QK_Option_Table options_in_force;
    QK_Renderer_Options declared_renderer_options;
    QK_Renderer_Options renderer_options;
    // The renderer data whose options slots 2, 3 and 6 answer for.
    QK_Renderer_Data* options_owner = nullptr;
};

// ---------------------------------------------------------------------------
// Action signatures and the host's standard actions
// ---------------------------------------------------------------------------

using QK_Owner = const QK_Renderer_Data*;
using QK_Rendition_Arg = const QK_Rendition*;

using Polytriangle_2D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point*);
using Polytriangle_2DI_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*);
using Polytriangle_3D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*);
using Colorized_2D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point*, const QK_RGB32*, bool);
using Colorized_2DI_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*, const QK_RGB32*, bool);
using Colorized_3D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*, const QK_RGB32*, bool);
using Gouraud_2D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point*, const QK_RGB32*);
using Gouraud_2DI_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*, const QK_RGB32*);
using Gouraud_3D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*, const QK_RGB32*);
using Textured_2D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point*, const QK_RGB32*,
                                    const QK_Parameter*, int, const float*, const QK_Vector*);
using Textured_2DI_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*, const QK_RGB32*,
                                     const QK_Parameter*, int, const float*, const QK_Vector*);
using Textured_3D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*, const QK_RGB32*,
                                    const QK_Parameter*, int, const float*, const QK_Vector*);
using Polyline_Action = Polytriangle_2DI_Action;
using Polyline_3D_Action = Polytriangle_3D_Action;
using Colorized_Polyline_Action = Colorized_2DI_Action;
using Colorized_Polyline_3D_Action = Colorized_3D_Action;
using Gouraud_Polyline_Action = Gouraud_2DI_Action;
using Gouraud_Polyline_3D_Action = Gouraud_3D_Action;
using Polymarker_Action = Polytriangle_2DI_Action;
using Polygon_2D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point*, const QK_RGB32*);
using Polygon_2DI_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*, const QK_RGB32*);
using Dot_Action = void (*)(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_RGB32*);
using RGB32_Image_Action = void (*)(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&, int,
                                    const QK_RGB32*, int, const QK_Packing*);
using Index8_Image_Action = void (*)(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&, int,
                                     const uint8_t*);
using Depth_Rows_Action = void (*)(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&, int,
                                   const uint16_t*);
using Read_Image_Action = void (*)(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&,
                                   const QK_Image_Format&, QK_Shared_Image&);
using Rendition_Only_Action = void (*)(QK_Owner, QK_Rendition_Arg);

// Action records by number.
enum QK_Action : int {
    A_2D_POLYTRIANGLE = 0, A_DC_POLYTRIANGLE = 1, A_2DI_POLYTRIANGLE = 2, A_DCI_POLYTRIANGLE = 3,
    A_3D_POLYTRIANGLE = 4,
    A_2D_COLORIZED_POLYTRIANGLE = 5, A_DC_COLORIZED_POLYTRIANGLE = 6, A_2DI_COLORIZED_POLYTRIANGLE = 7,
    A_DCI_COLORIZED_POLYTRIANGLE = 8, A_3D_COLORIZED_POLYTRIANGLE = 9,
    A_2D_GOURAUD_POLYTRIANGLE = 10, A_DC_GOURAUD_POLYTRIANGLE = 11, A_2DI_GOURAUD_POLYTRIANGLE = 12,
    A_DCI_GOURAUD_POLYTRIANGLE = 13, A_3D_GOURAUD_POLYTRIANGLE = 14,
    A_2D_TEXTURED_POLYTRIANGLE = 20, A_DC_TEXTURED_POLYTRIANGLE = 21, A_2DI_TEXTURED_POLYTRIANGLE = 22,
    A_DCI_TEXTURED_POLYTRIANGLE = 23, A_3D_TEXTURED_POLYTRIANGLE = 24,
    A_2DI_POLYLINE = 27, A_DCI_POLYLINE = 28, A_3D_POLYLINE = 29,
    A_2DI_COLORIZED_POLYLINE = 32, A_DCI_COLORIZED_POLYLINE = 33, A_3D_COLORIZED_POLYLINE = 34,
    A_2DI_GOURAUD_POLYLINE = 37, A_DCI_GOURAUD_POLYLINE = 38, A_3D_GOURAUD_POLYLINE = 39,
    A_2DI_POLYMARKER = 52,
    A_2D_POLYGON = 62, A_DC_POLYGON = 63, A_2DI_POLYGON = 64, A_DCI_POLYGON = 65,
    A_DCI_DOT = 77,
    A_DCI_RGB32_IMAGE = 87, A_DCI_INDEX8_IMAGE = 91, A_DCI_INDEX8_IMAGE_2 = 93,
    A_WRITE_DEPTH_IMAGE = 97,
    A_READ_COLOR_IMAGE = 101, A_READ_DEPTH_IMAGE = 103,
    A_FILL_CLIP_RECTANGLE = 104, A_CLEAR_DEPTH = 105,
};

// Call an installed action as the host does: function(owner, rendition, ...).
template <class Fn, class... Args>
inline void qk_call_action(const QK_Renderer_Data* renderer, int record, Args... args) {
    const Action_Record& r = renderer->action_table[record];
    reinterpret_cast<Fn>(r.function)(r.owner, args...);
}

extern "C++" {
QK_API void QN_Standard_Draw_2D_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*);
QK_API void QN_Standard_Draw_DC_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*);
QK_API void QN_Standard_Draw_2DI_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*);
QK_API void QN_Standard_Draw_DCI_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*);
QK_API void QN_Standard_Draw_3D_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*);
QK_API void QN_Standard_Draw_2D_Colorized_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*,
                                                       const QK_RGB32*, bool);
QK_API void QN_Standard_Draw_DC_Colorized_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*,
                                                       const QK_RGB32*, bool);
QK_API void QN_Standard_Draw_2DI_Colorized_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                        const QK_RGB32*, bool);
QK_API void QN_Standard_Draw_DCI_Colorized_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                        const QK_RGB32*, bool);
QK_API void QN_Standard_Draw_3D_Colorized_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*,
                                                       const QK_RGB32*, bool);
QK_API void QN_Standard_Draw_2D_Gouraud_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*,
                                                     const QK_RGB32*);
QK_API void QN_Standard_Draw_DC_Gouraud_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*,
                                                     const QK_RGB32*);
QK_API void QN_Standard_Draw_2DI_Gouraud_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                      const QK_RGB32*);
QK_API void QN_Standard_Draw_DCI_Gouraud_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                      const QK_RGB32*);
QK_API void QN_Standard_Draw_3D_Gouraud_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*,
                                                     const QK_RGB32*);
QK_API void QN_Standard_Draw_2D_Textured_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*,
                                                      const QK_RGB32*, const QK_Parameter*, int, const float*,
                                                      const QK_Vector*);
QK_API void QN_Standard_Draw_DC_Textured_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*,
                                                      const QK_RGB32*, const QK_Parameter*, int, const float*,
                                                      const QK_Vector*);
QK_API void QN_Standard_Draw_2DI_Textured_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                       const QK_RGB32*, const QK_Parameter*, int, const float*,
                                                       const QK_Vector*);
QK_API void QN_Standard_Draw_DCI_Textured_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                       const QK_RGB32*, const QK_Parameter*, int, const float*,
                                                       const QK_Vector*);
QK_API void QN_Standard_Draw_3D_Textured_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*,
                                                      const QK_RGB32*, const QK_Parameter*, int, const float*,
                                                      const QK_Vector*);
QK_API void QN_Standard_Draw_2DI_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*);
QK_API void QN_Standard_Draw_DCI_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*);
QK_API void QN_Standard_Draw_3D_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*);
QK_API void QN_Standard_Draw_2DI_Colorized_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                    const QK_RGB32*, bool);
QK_API void QN_Standard_Draw_DCI_Colorized_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                    const QK_RGB32*, bool);
QK_API void QN_Standard_Draw_3D_Colorized_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*,
                                                   const QK_RGB32*, bool);
QK_API void QN_Standard_Draw_2DI_Gouraud_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                  const QK_RGB32*);
QK_API void QN_Standard_Draw_DCI_Gouraud_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                  const QK_RGB32*);
QK_API void QN_Standard_Draw_3D_Gouraud_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*,
                                                 const QK_RGB32*);
QK_API void QN_Standard_Draw_2DI_Polymarker(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*);
QK_API void QN_Standard_Draw_2D_Polygon(QK_Owner, QK_Rendition_Arg, int, const QK_Point*, const QK_RGB32*);
QK_API void QN_Standard_Draw_DC_Polygon(QK_Owner, QK_Rendition_Arg, int, const QK_Point*, const QK_RGB32*);
QK_API void QN_Standard_Draw_2DI_Polygon(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*, const QK_RGB32*);
QK_API void QN_Standard_Draw_DCI_Polygon(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*, const QK_RGB32*);
QK_API void QN_Standard_Draw_DCI_Dot(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_RGB32*);
QK_API void QN_Standard_Draw_DCI_RGB32_Image(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&,
                                             int, const QK_RGB32*, int, const QK_Packing*);
QK_API void QN_Standard_Draw_DCI_Index8_Image(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&,
                                              int, const uint8_t*);
QK_API void QN_Standard_Write_Depth_Image(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&, int,
                                          const uint16_t*);
QK_API void QN_Standard_Read_Color_Image(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&,
                                         const QK_Image_Format&, QK_Shared_Image&);
QK_API void QN_Standard_Read_Depth_Image(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&,
                                         const QK_Image_Format&, QK_Shared_Image&);
QK_API void QN_Standard_Fill_Clip_Rectangle(QK_Owner, QK_Rendition_Arg);
QK_API void QN_Standard_Clear_Depth(QK_Owner, QK_Rendition_Arg);

// The host's rectangle fill, which record 104's standard content calls with
// the rendition's clip rectangle.
QK_API void QN_Span_DC_Rectangle(QK_Owner, QK_Rendition_Arg, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax);

// Classify points against an inclusive rectangle: one code per point in the
// low 4 bits (0 inside). Returns count when every code is 0, 0 only when the
// AND of all codes is non-zero, another value otherwise.
QK_API int QN_Clip(const QK_Int_Rectangle& rectangle, int count, const QK_DCI_Point* points, int16_t* codes);
QK_API int QN_Clip(const QK_Int_Rectangle& rectangle, int count, const QK_Point_D* points, int16_t* codes);

// 0 where the polygon can be drawn as one zig-zag strip (convex and simple).
QK_API QK_Polygon_Rank QN_Rank_Polygon(int count, const QK_Point* points);

QK_API void* QN_AllocateMemory(std::size_t bytes, bool heap);
QK_API void QN_ReleaseMemory(void* memory);
}

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------

struct QK_Quarrow_Globals {
    std::atomic<uint32_t> id_counter;
    const uint8_t* const* built_in_patterns;  // indexed by Face_Pattern_Id, 75 entries of 8 rows
};

struct QK_Shared_Globals {
    uint16_t dither_matrix[64];  // 8 x 8 thresholds, row-major
};

extern "C" QK_API QK_Quarrow_Globals QUARROW;
extern "C" QK_API QK_Shared_Globals SHARED;

// ---------------------------------------------------------------------------
// Double-precision pre-clip
// ---------------------------------------------------------------------------

// Cut a triangle of points relative to the window origin to the box in
// double precision; on true, count vertices (at most 8) of the visible part
// are left in points_out as a triangle strip of integer points, with the
// attributes that were given (colors: three; params: param_width triples
// per vertex; floats and normals: one per vertex) interpolated into their
// outputs. False when nothing of the triangle lies in the box.
extern "C++" QK_API bool QN_Preclip_2D_Triangle(const QK_Renderer_Data* renderer, const QK_Rendition* rendition,
                                                const QK_Int_Rectangle& box, const QK_Point_D triangle[3], int& count,
                                                QK_DCI_Point* points_out, const QK_RGB32* colors,
                                                QK_RGB32* colors_out, const QK_Parameter* params, int param_width,
                                                QK_Parameter* params_out, const float* floats, float* floats_out,
                                                const QK_Vector* normals, QK_Vector* normals_out);

// Cut one polyline segment (two points, absolute device coordinates) to the
// inclusive box in double precision and write the cut ends as integer device
// points, absolute too. Head: segment[0] is outside (its code given), the
// entry point is written. Tail: segment[1] is outside, the exit point is
// written. Ends: both are outside (codes[0], codes[1]); false when the
// segment misses the box, else both cut ends. With colors (the segment's
// two), each cut end's color is interpolated into out_color(s).
extern "C++" {
QK_API void QN_Preclip_Head(int16_t code, const QK_Int_Rectangle& box, const QK_Point_D* segment, QK_DCI_Point* out,
                            const QK_RGB32* colors, QK_RGB32* out_color);
QK_API void QN_Preclip_Tail(int16_t code, const QK_Int_Rectangle& box, const QK_Point_D* segment, QK_DCI_Point* out,
                            const QK_RGB32* colors, QK_RGB32* out_color);
QK_API bool QN_Preclip_Ends(const int16_t* codes, const QK_Int_Rectangle& box, const QK_Point_D* segment,
                            QK_DCI_Point* out, const QK_RGB32* colors, QK_RGB32* out_colors);
}

// ---------------------------------------------------------------------------
// Matrices
// ---------------------------------------------------------------------------

// The data behind a QK_Matrix (and behind a rendition's transform): a 4 x 4
// matrix m[row][column] applied to column vectors (x, y, z, 1), and its
// classical adjoint, kept as data of the same precision once computed.
class QK_API QK_Matrix_Data : public Counted_Object {
public:
    // Out of line, so the class's type information lives in the host only.
    ~QK_Matrix_Data() override;
    int32_t precision = 0;  // 0 single (QK_Matrix_Single_Data), otherwise double (QK_Matrix_Double_Data)
    Counted_Handle<QK_Matrix_Data> adjoint;  // null until validate_adjoint
};

class QK_API QK_Matrix_Single_Data : public QK_Matrix_Data {
public:
    explicit QK_Matrix_Single_Data(bool identity);
    Counted_Object* clone() const override;
    // out = (X, Y, Z) / W for (X, Y, Z, W) = m (x, y, z + z_offset, 1);
    // W goes to *w when w is given.
    void transform(const QK_Point& in, QK_Point& out, float* w, float z_offset) const;
    void validate_adjoint();
    float m[4][4];
};

class QK_API QK_Matrix_Double_Data : public QK_Matrix_Data {
public:
    explicit QK_Matrix_Double_Data(bool identity);
    Counted_Object* clone() const override;
    void transform(const QK_Point_D& in, QK_Point_D& out, float* w, double z_offset) const;
    void validate_adjoint();
    double m[4][4];
};

class QK_API QK_Matrix : public Counted_Handle<QK_Matrix_Data> {
public:
    using Counted_Handle::Counted_Handle;
    QK_Matrix() = default;

    // New data of the precision (0 single), the identity when identity is
    // set, all zero otherwise; stays null when the allocation fails.
    void allocate(int32_t precision, bool identity);
    // The transform of the data's own precision; without data, the identity.
    void transform(const QK_Point_D& in, QK_Point_D& out, float* w, double z_offset) const;
};
