// The renderer-data base class: callbacks, option tables, renderer options,
// the 106-record action table and the host's virtual operations.
#include "internal.h"

QK_Renderer_Data::QK_Renderer_Data(const QK_Renderer_Data* creation) : action_table{} {
    if (creation) {
        image_allocation = creation->image_allocation;
        display = creation->display;
    }
    options_owner = this;
    set_standard_actions(false);
}

QK_Renderer_Data::~QK_Renderer_Data() = default;

QK_Renderer_Data* QK_Renderer_Data::renderer_clone() const { return nullptr; }

const QK_Renderer_Options* QK_Renderer_Data::renderer_options_in_force() const {
    return options_owner ? &options_owner->renderer_options : &renderer_options;
}
QK_Renderer_Options* QK_Renderer_Data::renderer_options_in_force() {
    return options_owner ? &options_owner->renderer_options : &renderer_options;
}
void QK_Renderer_Data::optimize_current_options() {}
void QK_Renderer_Data::optimize_current_renderer_options() {}
QK_Option_Table* QK_Renderer_Data::option_table_in_force() {
    return options_owner ? &options_owner->options_in_force : &options_in_force;
}
int QK_Renderer_Data::renderer_establish() { return 0; }
int QK_Renderer_Data::establish_all() {
    optimize_current_options();
    optimize_current_renderer_options();
    return renderer_establish();
}
void QK_Renderer_Data::begin_picture() {}
void QK_Renderer_Data::begin_picture_all() { begin_picture(); }
void QK_Renderer_Data::end_picture() {}
void QK_Renderer_Data::end_picture_all() { end_picture(); }
int QK_Renderer_Data::renderer_update(const QK_Int_Rectangle&) { return 0; }
int QK_Renderer_Data::update_all(const QK_Int_Rectangle& rectangle) { return renderer_update(rectangle); }

void QK_Renderer_Data::set_standard_actions(bool enabled_only) {
    for (int i = 0; i < QK_ACTION_COUNT; ++i) {
        Action_Record& r = action_table[i];
        if (enabled_only && !r.enabled) continue;
        r.owner = this;
        r.function = qk::detail::standard_action(i);
        r.reserved = 0;
        r.enabled = 1;
    }
}

// A value published in the declared table since the last synchronisation
// (its value object or change id differs from the one remembered) is copied
// into the same-named option of the table in force (the value object is
// shared, copy-on-write). Values the declared table merely holds from
// registration are not copied, so what the application set in force stays.
void QK_Renderer_Data::update_current_options() {
    QK_Option_Table* in_force = option_table_in_force();
    for (int32_t i = 0; i < declared_options.size(); ++i) {
        QK_Option* declared = declared_options.at(i);
        uint32_t id = declared->value ? declared->value->change_id : 0;
        uint32_t last = 0;
        if (qk::detail::synced_value(declared, &last) && last == id) continue;
        qk::detail::remember_synced_value(declared, id);
        if (!in_force || in_force == &declared_options) continue;
        QK_Option* target = in_force->find(declared->name);
        if (!target) {
            in_force->add(*declared);
            continue;
        }
        target->set(declared->value.get());
    }
}
