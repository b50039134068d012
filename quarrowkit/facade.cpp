// The host application's facade: module loading, windows with a renderer,
// option access, display and the construction helpers.
#include <algorithm>
#include <cstring>
#include <new>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "internal.h"

namespace qk {

// --- Driver_Module -----------------------------------------------------------------
namespace {
// The system loaders search their library paths for a name without a
// directory, and Windows for any relative path; a driver is named as a
// file, so such a name is made a path from the current directory.
std::string as_file_path(const std::string& path) {
#if defined(_WIN32)
    char full[MAX_PATH * 4];
    // On success the call returns the length without the terminator. When the buffer is too small
    // it returns the size it needs, so n >= sizeof full means nothing usable was written. In that
    // case, as for an empty path, the name goes to the loader unchanged.
    const DWORD n = path.empty() ? 0 : GetFullPathNameA(path.c_str(), DWORD(sizeof full), full, nullptr);
    return n == 0 || n >= sizeof full ? path : std::string(full, n);
#else
    // dlopen takes a name with a slash as a path and searches for any other, so "driver.so"
    // becomes "./driver.so" while "lib/driver.so" stays as it is.
    return path.find('/') == std::string::npos ? "./" + path : path;
#endif
}

#if !defined(_WIN32)
// The loader's message without the path it repeats: the caller names the
// file already.
std::string without_path(std::string message, const std::string& path) {
    const std::string prefix = path + ": ";
    // A message shorter than the prefix simply compares unequal, so it comes back whole.
    if (message.compare(0, prefix.size(), prefix) == 0) message.erase(0, prefix.size());
    return message;
}
#endif
}  // namespace

// A failed load does not throw: the constructor returns normally with the reason in error_, and
// the destructor still runs. That is why a module that loads but lacks the export keeps its
// handle_, which the destructor then gives back.
Driver_Module::Driver_Module(const std::string& path) {
    const std::string file = as_file_path(path);
#if defined(_WIN32)
    HMODULE module = LoadLibraryA(file.c_str());
    if (!module) {
        error_ = "LoadLibraryA failed (error " + std::to_string(GetLastError()) + ")";
        return;
    }
    handle_ = reinterpret_cast<void*>(module);
    FARPROC entry = GetProcAddress(module, "QN_Renderer");
    if (!entry) {
        error_ = "it does not export QN_Renderer";
        return;
    }
    entry_ = reinterpret_cast<QN_Renderer_Function>(reinterpret_cast<void*>(entry));
#else
    // RTLD_NOW resolves the driver's symbols here, so a missing one is reported as a load error
    // and not in the middle of a later call. RTLD_LOCAL keeps its symbols from resolving those of
    // libraries loaded afterwards.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // dlerror may return null, from which no std::string can be made, hence the fixed text.
        const char* e = dlerror();
        error_ = e ? without_path(e, file) : "dlopen failed";
        return;
    }
    void* entry = dlsym(handle_, "QN_Renderer");
    if (!entry) {
        error_ = "it does not export QN_Renderer";
        return;
    }
    entry_ = reinterpret_cast<QN_Renderer_Function>(entry);
#endif
}

// Unloading can unmap the driver's code and leave entry_ dangling, so a Host_Window whose renderer
// came from this module has to be destroyed first.
Driver_Module::~Driver_Module() {
    if (!handle_) return;
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

// --- Host_Window -----------------------------------------------------------------------
namespace {
Shared_Image_Record* make_window_image(int32_t width, int32_t height) {
    return Shared_Image_Record::create(width, height, QK_IMAGE_RGB32);
}
}  // namespace

// The creation data and its callbacks are complete before entry runs, since the renderer is built
// from them. Without an entry, or when it returns null, the window stays without a renderer, and
// establish() and update() then answer -1.
Host_Window::Host_Window(QN_Renderer_Function entry, int32_t width, int32_t height) {
    // The creation data is the host's own: it does not take part in the
    // fail_object_allocations() count, so the renderer is the first object
    // allocated for the window.
    void* memory = detail::allocate_unhooked(sizeof(QK_Renderer_Data));
    if (!memory) return;
    try {
        creation_ = ::new (memory) QK_Renderer_Data(nullptr);
    } catch (...) {
        // Placement new does not free the storage when the constructor throws, so it is returned
        // by hand.
        QK_Object::operator delete(memory);
        throw;
    }
    // Both callbacks get this window's address as their context, so the window must stay where it
    // is for as long as the renderer may call them.
    creation_->image_allocation = {this, &Host_Window::allocate_image};
    creation_->display = {this, &Host_Window::display};
    if (!entry) return;
    const QK_Renderer_Data* creation_pointer = creation_;
    renderer_ = entry(&creation_pointer);
    if (!renderer_) return;
    try {
        // The renderer is made its own options owner before the first options() call, which asks
        // the renderer for the options in force.
        renderer_->options_owner = renderer_;
        QK_Renderer_Options& o = options();
        o.set_color_system(1);
        o.set_buffer_depth(0);
        o.set_alpha_blending(false);
        o.set_local_coordinates(false);
        o.set_window_origin({0, 0});
        o.set_window_size({width, height});
        // Six levels per channel make 216 colors, placed from index 16 on.
        o.set_palette(make_cube_palette({6, 6, 6}, 16));
        window_image_.assign(make_window_image(width, height));
    } catch (...) {
        // Out of memory half-way: no destructor runs for a constructor that
        // throws, so what it made is given back here.
        delete renderer_;
        delete creation_;
        throw;
    }
}

// The renderer goes first, while the window image and the creation data it was given still exist.
Host_Window::~Host_Window() {
    delete renderer_;
    renderer_ = nullptr;
    window_image_.release();
    delete creation_;
}

// With no renderer the options of the creation data serve, so the window size can still be set and
// read.
QK_Renderer_Options& Host_Window::options() {
    if (renderer_) return *renderer_->renderer_options_in_force();
    return *creation_->renderer_options_in_force();
}

void Host_Window::set_window_size(int32_t width, int32_t height) {
    options().set_window_size({width, height});
    // The new image takes nothing over from the old one, and no update is started here: the
    // picture returns only when display() next copies into it.
    window_image_.assign(make_window_image(width, height));
}

// With declared set, the search is in the renderer's own declared options, otherwise in the table
// in force, which may be absent. Callers have to expect null.
QK_Option* Host_Window::option(const std::string& name, bool declared) const {
    if (!renderer_) return nullptr;
    QK_String key(name.c_str());
    if (declared) return renderer_->declared_options.find(key);
    QK_Option_Table* table = renderer_->option_table_in_force();
    return table ? table->find(key) : nullptr;
}

namespace {
// The option is looked up before the value is made, so that a lookup that
// runs out of memory leaves no value behind.
template <class... Value>
bool set_value(QK_Option* option, QK_Option_Kind kind, const Value&... value) {
    Counted_Handle<QK_Option_Value> made(new QK_Option_Value(value...));
    if (!made) return false;
    // A value replaces only one of the same kind: an int offered to a bool option is refused with
    // false, and the option keeps what it had. The handle then drops the unused value.
    bool ok = option && option->value && option->value->kind == kind;
    if (ok) option->set(made.get());
    return ok;
}
}  // namespace

bool Host_Window::set_option(const std::string& name, bool value) {
    return set_value(option(name), QK_Option_Kind::Bool, value);
}
bool Host_Window::set_option(const std::string& name, int32_t value) {
    return set_value(option(name), QK_Option_Kind::Int, value);
}
bool Host_Window::set_option(const std::string& name, const QK_Int_RGB& value) {
    return set_value(option(name), QK_Option_Kind::Int3, value);
}
bool Host_Window::set_option_pointer(const std::string& name, void* pointer, bool counted) {
    return set_value(option(name), QK_Option_Kind::Pointer, pointer, counted);
}

// The option's value is itself a function the driver published, called here with the renderer.
// Nothing checks its signature, so the cast must match what the driver stored. True means only
// that the setter was called.
bool Host_Window::call_zbuffer_write(uint8_t value) {
    QK_Option* o = option("ZBuffer Write");
    if (!o || !o->value || o->value->kind != QK_Option_Kind::Pointer || !o->value->storage.pointer) return false;
    auto setter = reinterpret_cast<void (*)(QK_Renderer_Data*, uint8_t)>(o->value->storage.pointer);
    setter(renderer_, value);
    return true;
}

bool Host_Window::call_zbuffer_test(int32_t mode) {
    QK_Option* o = option("ZBuffer Test");
    if (!o || !o->value || o->value->kind != QK_Option_Kind::Pointer || !o->value->storage.pointer) return false;
    auto setter = reinterpret_cast<void (*)(QK_Renderer_Data*, const int32_t*)>(o->value->storage.pointer);
    // This setter takes the mode by address, and that address is good only during the call.
    setter(renderer_, &mode);
    return true;
}

int Host_Window::establish() { return renderer_ ? renderer_->renderer_establish() : -1; }
int Host_Window::update(const QK_Int_Rectangle& rectangle) { return renderer_ ? renderer_->renderer_update(rectangle) : -1; }

int Host_Window::update_whole_window() {
    const QK_Renderer_Options& o = options();
    QK_Int_Point origin = o.local_coordinates() ? QK_Int_Point{0, 0} : o.window_origin();
    QK_Int_Point size = o.window_size();
    // The rectangle is inclusive, hence the - 1: origin (10, 20) and size 100 by 50 give x 10 to
    // 109 and y 20 to 69, or 0 to 99 and 0 to 49 with local coordinates.
    return update({origin.x, origin.x + size.x - 1, origin.y, origin.y + size.y - 1});
}

uint32_t Host_Window::window_pixel(int32_t column, int32_t row_from_top) const {
    const Shared_Image_Record* image = window_image_.get();
    // Zero also stands for a position outside the image or a missing image, so the result alone
    // does not tell these from a stored zero word.
    if (!image || column < 0 || row_from_top < 0 || column >= image->width || row_from_top >= image->height) return 0;
    uint32_t word;
    std::memcpy(&word, image->rows_in_memory_order[row_from_top] + std::size_t(column) * 4, 4);
    return word;
}

const Shared_Image_Record* Host_Window::published_color_buffer() const {
    QK_Option* o = option("Color Buffer");
    if (!o || !o->value || o->value->kind != QK_Option_Kind::Pointer) return nullptr;
    // The void pointer is first turned back into the Counted_Object base and only then into the
    // record, since the two addresses need not be equal.
    return static_cast<const Shared_Image_Record*>(static_cast<Counted_Object*>(o->value->storage.pointer));
}

int Host_Window::allocate_image(void* context, int32_t width, int32_t height, const int32_t* format,
                                QK_Shared_Image* target) {
    auto* self = static_cast<Host_Window*>(context);
    // Counted before any test, so failed requests are included.
    ++self->allocation_calls_;
    if (!target) return 1;
    int32_t f = format ? *format : QK_IMAGE_RGB32;
    if (self->allocation_hook_) {
        // The hook takes the place of the allocation altogether, and the call reports success
        // whatever it left in target.
        self->allocation_hook_(width, height, f, target);
        return 0;
    }
    Shared_Image_Record* image = Shared_Image_Record::create(width, height, f);
    target->assign(image);
    // Zero means success here, whereas display() returns 1 when it has gone through the copy.
    return image ? 0 : 1;
}

int Host_Window::display(void* context, const QK_DCI_Point& a, const QK_DCI_Point& b, const QK_Shared_Image& image,
                         int32_t x, int32_t y) {
    auto* self = static_cast<Host_Window*>(context);
    self->display_calls_.push_back({a, b, image.get(), x, y});
    const Shared_Image_Record* source = image.get();
    Shared_Image_Record* window = self->window_image_.get();
    if (!source || !window || !source->rows_by_buffer_row) return 0;
    const QK_Renderer_Options& o = self->options();
    QK_Int_Point origin = o.local_coordinates() ? QK_Int_Point{0, 0} : o.window_origin();
    const Palette_Record* palette = o.palette().get();
    // Only the part that lands in both images is visited: a rectangle may
    // reach far beyond either, and its corners anywhere in 32 bits.
    const int64_t columns = int64_t(b.x) - a.x + 1;
    const int64_t rows = int64_t(a.y) - b.y + 1;
    // Buffer rows count upward and window rows downward. With origin 0 and a.y = 479, k = 0 reads
    // buffer row 479 into window row y, and each further k goes one row down in both.
    const int64_t top = int64_t(a.y) - origin.y, left = int64_t(a.x) - origin.x;
    // Each bound solves one limit for k. With a.y = 500, origin 0 and a source 480 high, top -
    // height + 1 is 21, so the first row read is 500 - 21 = 479.
    const int64_t k_first = std::max<int64_t>({0, -int64_t(y), top - source->height + 1});
    const int64_t k_end = std::min<int64_t>({rows, int64_t(window->height) - y, top + 1});
    // The same for columns: left = -5 starts at j = 5, which is source column 0.
    const int64_t j_first = std::max<int64_t>({0, -int64_t(x), -left});
    const int64_t j_end = std::min<int64_t>({columns, int64_t(window->width) - x, source->width - left});
    for (int64_t k = k_first; k < k_end; ++k) {
        int64_t source_row = top - k;
        int64_t target_row = y + k;
        if (source_row < 0 || source_row >= source->height || target_row < 0 || target_row >= window->height) continue;
        const uint8_t* from = source->rows_by_buffer_row[source_row];
        uint8_t* to = window->rows_in_memory_order[target_row];
        for (int64_t j = j_first; j < j_end; ++j) {
            int64_t source_column = left + j;
            int64_t target_column = x + j;
            if (source_column < 0 || source_column >= source->width || target_column < 0 ||
                target_column >= window->width)
                continue;
            uint32_t word = 0;
            if (source->format == QK_IMAGE_RGB32) {
                std::memcpy(&word, from + std::size_t(source_column) * 4, 4);
            } else if (source->format == QK_IMAGE_MAPPED8) {
                uint8_t index = from[source_column];
                // Without a palette the index becomes an opaque gray: 0x80 gives 0xFF808080.
                word = palette ? rgb32_word(palette->entries[index].color) : (uint32_t(index) * 0x010101u | 0xFF000000u);
            } else {
                continue;
            }
            std::memcpy(to + std::size_t(target_column) * 4, &word, 4);
        }
    }
    return 1;
}

// --- palettes ------------------------------------------------------------------------------
QK_Palette make_palette(const std::vector<QK_RGB32>& entries, const QK_Color_Cube* cube) {
    // Held from the start, so that running out of memory on the way frees it.
    QK_Palette palette(new Palette_Record);
    Palette_Record* record = palette.get();
    if (!record) return palette;
    for (std::size_t i = 0; i < entries.size() && i < 256; ++i) record->entries[i].color = entries[i];
    // The remaining entries become opaque black, so each 8-bit index has a defined color; entries
    // past 256 are ignored.
    for (std::size_t i = entries.size(); i < 256; ++i) record->entries[i].color = {0, 0, 0, 255};
    record->set_cube(cube);
    return palette;
}

QK_Palette make_cube_palette(QK_Int_RGB levels, int32_t base) {
    QK_Color_Cube cube(levels, 1.0f, base);
    std::vector<QK_RGB32> entries(256, QK_RGB32{0, 0, 0, 255});
    // Levels spread evenly over 0 to 255 in integer steps: level 3 of 6 is 3 * 255 / 5 = 153. A
    // channel with one level would divide by zero, so it gets 0.
    auto level_value = [](int32_t l, int32_t n) { return n < 2 ? uint8_t(0) : uint8_t(l * 255 / (n - 1)); };
    for (int32_t lr = 0; lr < levels.r; ++lr)
        for (int32_t lg = 0; lg < levels.g; ++lg)
            for (int32_t lb = 0; lb < levels.b; ++lb) {
                // The mask keeps the index inside the 256 entries; a cube running past 255 wraps
                // and overwrites from 0.
                int32_t index = (base + lr * cube.red_multiplier + lg * cube.green_multiplier + lb) & 0xFF;
                // The color is filled in the order blue, green, red, alpha.
                entries[std::size_t(index)] = {level_value(lb, levels.b), level_value(lg, levels.g),
                                               level_value(lr, levels.r), 255};
            }
    return make_palette(entries, &cube);
}

}  // namespace qk
