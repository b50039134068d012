// Option values, options and option tables.
#include <map>
#include <mutex>
#include <vector>

#include "internal.h"

// --- values --------------------------------------------------------------------
QK_Option_Value::QK_Option_Value(bool value) : kind(QK_Option_Kind::Bool), storage{} { storage.boolean = value ? 1 : 0; }
QK_Option_Value::QK_Option_Value(int32_t value) : kind(QK_Option_Kind::Int), storage{} { storage.integer = value; }
QK_Option_Value::QK_Option_Value(const QK_Int_RGB& value) : kind(QK_Option_Kind::Int3), storage{} {
    storage.integers[0] = value.r;
    storage.integers[1] = value.g;
    storage.integers[2] = value.b;
}
// A null pointer is never counted, so that a pointer written into a private
// copy later (the depth-test setters) is never released as an object.
QK_Option_Value::QK_Option_Value(void* pointer, bool counted)
    : kind(QK_Option_Kind::Pointer), pointer_counted(counted && pointer != nullptr), storage{} {
    storage.pointer = pointer;
    // The void pointer is cast straight back, with no adjustment for base classes, so a counted
    // pointer must have been a Counted_Object* when it was passed in. The reference taken here is
    // given back by the destructor.
    if (pointer_counted) qk_acquire(static_cast<Counted_Object*>(pointer));
}
QK_Option_Value::QK_Option_Value(const QK_Option_Value& other)
    : Counted_Object(other), kind(other.kind), pointer_counted(other.pointer_counted), storage(other.storage) {
    // Copying storage duplicates only the pointer. Both values will release it when destroyed, so
    // the copy needs a reference of its own.
    if (kind == QK_Option_Kind::Pointer && pointer_counted) qk_acquire(static_cast<Counted_Object*>(storage.pointer));
}
QK_Option_Value::~QK_Option_Value() {
    if (kind == QK_Option_Kind::Pointer && pointer_counted) qk_release(static_cast<Counted_Object*>(storage.pointer));
}
Counted_Object* QK_Option_Value::clone() const { return new QK_Option_Value(*this); }

// --- options ---------------------------------------------------------------------
QK_Option::QK_Option(const QK_String& option_name, QK_Option_Enum::Scope option_scope, bool default_value)
    : name(option_name), scope(option_scope) {
    // The allocation can yield null, so an option may end up without a value; add() allows for
    // that.
    value.assign(new QK_Option_Value(default_value));
}
QK_Option::QK_Option(const QK_String& option_name, QK_Option_Enum::Scope option_scope, int32_t default_value)
    : name(option_name), scope(option_scope) {
    value.assign(new QK_Option_Value(default_value));
}
QK_Option::QK_Option(const QK_String& option_name, QK_Option_Enum::Scope option_scope, const QK_Int_RGB& default_value)
    : name(option_name), scope(option_scope) {
    value.assign(new QK_Option_Value(default_value));
}
// A default pointer is not owned by the option.
QK_Option::QK_Option(const QK_String& option_name, QK_Option_Enum::Scope option_scope, void* default_value)
    : name(option_name), scope(option_scope) {
    // With counted false the pointer is neither acquired nor released, so what it points to must
    // outlive its use through this option and through copies of the value.
    value.assign(new QK_Option_Value(default_value, false));
}
// The copy shares the value object and does not duplicate it, yet has a change id of its own as an
// option.
QK_Option::QK_Option(const QK_Option& other) : Counted_Object(other), name(other.name), scope(other.scope), value(other.value) {}
QK_Option::~QK_Option() = default;
Counted_Object* QK_Option::clone() const { return new QK_Option(*this); }
// Replaces this option's value object as a whole; options that shared the old one keep it.
void QK_Option::set(QK_Option_Value* new_value) { value.assign(new_value); }

// --- tables ------------------------------------------------------------------------
struct QK_Option_Table::Storage {
    std::vector<QK_Option*> options;  // each acquired by the table
};

QK_Option_Table::QK_Option_Table() : storage_(new Storage) {}
QK_Option_Table::~QK_Option_Table() {
    for (QK_Option* option : storage_->options) {
        // Forgotten before the release, which may destroy the option: a new option could then be
        // allocated at the same address and would find the old entry under its own key.
        qk::detail::forget_option(option);
        qk_release(option);
    }
    delete storage_;
}

QK_Option* QK_Option_Table::add(const QK_Option& option) {
    // Names are unique within a table. Adding one a second time returns the first option unchanged
    // and ignores the value of the given one.
    if (QK_Option* existing = find(option.name)) return existing;
    QK_Option* own = new QK_Option(option);  // shares the given one's value
    if (!own) return nullptr;
    // The table's reference is taken before push_back, so that the catch block has exactly one to
    // drop if the vector cannot grow.
    qk_acquire(own);
    try {
        storage_->options.push_back(own);
    } catch (...) {
        qk_release(own);
        throw;
    }
    // Records the current value's change id, so a new option starts out as synchronised; 0 stands
    // for an option without a value. Putting another value object in place later makes the two ids
    // differ.
    qk::detail::remember_synced_value(own, own->value ? own->value->change_id : 0);
    return own;
}

QK_Option* QK_Option_Table::find(const QK_String& name) const {
    // A linear search in order of insertion. The pointer returned is borrowed: no reference is
    // taken for the caller, here or in at().
    for (QK_Option* option : storage_->options)
        if (option->name == name) return option;
    return nullptr;
}

int32_t QK_Option_Table::size() const { return int32_t(storage_->options.size()); }
QK_Option* QK_Option_Table::at(int32_t index) const {
    if (index < 0 || index >= size()) return nullptr;
    return storage_->options[std::size_t(index)];
}

// --- synchronisation bookkeeping -----------------------------------------------------
namespace {
std::mutex g_sync_mutex;
struct Synced_Values_Tag;
// The reference returned is not protected by itself; the three functions below take g_sync_mutex
// before calling this and hold it until they are done with the map.
std::map<const QK_Option*, uint32_t>& synced() {
    return qk::detail::lasting<Synced_Values_Tag, std::map<const QK_Option*, uint32_t>>();
}
}  // namespace

void qk::detail::remember_synced_value(const QK_Option* option, uint32_t value_id) {
    std::lock_guard<std::mutex> lock(g_sync_mutex);
    // Inserts the option or overwrites its earlier id. The pointer serves only as a key and is not
    // dereferenced.
    synced()[option] = value_id;
}
bool qk::detail::synced_value(const QK_Option* option, uint32_t* value_id) {
    std::lock_guard<std::mutex> lock(g_sync_mutex);
    auto it = synced().find(option);
    // False leaves *value_id untouched, which tells an option never recorded from one recorded
    // with id 0.
    if (it == synced().end()) return false;
    *value_id = it->second;
    return true;
}
void qk::detail::forget_option(const QK_Option* option) {
    std::lock_guard<std::mutex> lock(g_sync_mutex);
    // Erasing an option that has no entry does nothing.
    synced().erase(option);
}
