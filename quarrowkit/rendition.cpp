// Renditions: a counted record of six counted state records, written
// copy-on-write at both levels.
#include <new>

#include "internal.h"

Counted_Object* Rendition_Clip_State::clone() const { return new Rendition_Clip_State(*this); }
Counted_Object* Rendition_Color_State::clone() const { return new Rendition_Color_State(*this); }
Counted_Object* Rendition_Line_State::clone() const { return new Rendition_Line_State(*this); }
Counted_Object* Rendition_Face_State::clone() const { return new Rendition_Face_State(*this); }
Counted_Object* Rendition_Marker_State::clone() const { return new Rendition_Marker_State(*this); }
Counted_Object* Rendition_Unread_State::clone() const { return new Rendition_Unread_State(*this); }
Counted_Object* Rendition_Mode_State::clone() const { return new Rendition_Mode_State(*this); }
Counted_Object* Rendition_Record::clone() const { return new Rendition_Record(*this); }

Rendition_Record* Rendition_Record::create() {
    Rendition_Record* record = new Rendition_Record;
    if (!record) return nullptr;
    record->clip.assign(new Rendition_Clip_State);
    record->color.assign(new Rendition_Color_State);
    record->line.assign(new Rendition_Line_State);
    record->face.assign(new Rendition_Face_State);
    record->marker.assign(new Rendition_Marker_State);
    record->unread.assign(new Rendition_Unread_State);
    record->mode.assign(new Rendition_Mode_State);
    if (!record->clip || !record->color || !record->line || !record->face || !record->marker || !record->unread ||
        !record->mode) {
        delete record;
        return nullptr;
    }
    return record;
}

namespace {
// Make the record private to this handle, then the state record behind the
// given member. A copy that cannot be allocated throws std::bad_alloc, as a
// new-expression would: the setters have no other way to say they did nothing.
template <class State>
State* private_state(QK_Rendition& rendition, Counted_Handle<State> Rendition_Record::*member) {
    if (!rendition) return nullptr;
    Rendition_Record* record = rendition.make_private();
    State* state = record ? (record->*member).make_private() : nullptr;
    if (!state) throw std::bad_alloc();
    return state;
}
}  // namespace

void QK_Rendition::set_hard_clip_unrestricted(const QK_Int_Rectangle& clip, bool /*unrestricted*/) {
    if (Rendition_Clip_State* state = private_state(*this, &Rendition_Record::clip)) state->clip_rectangle = clip;
}

void QK_Rendition::set_color(QK_RGB32 color, bool with_index) {
    if (Rendition_Color_State* state = private_state(*this, &Rendition_Record::color)) {
        state->color = color;
        // With an index: the index of a 3-3-2 palette (this host keeps no
        // palette in the rendition); without: the index stays.
        if (with_index) state->color_index = uint8_t((color.r & 0xE0) | ((color.g >> 3) & 0x1C) | (color.b >> 6));
    }
}

void QK_Rendition::set_advanced_options(uint32_t options) {
    if (Rendition_Mode_State* state = private_state(*this, &Rendition_Record::mode)) state->advanced_options = options;
}

namespace qk {

QK_Rendition make_rendition(const QK_Int_Rectangle& clip) {
    Rendition_Record* record = Rendition_Record::create();
    if (!record) return QK_Rendition();
    record->clip->clip_rectangle = clip;
    return QK_Rendition(record);
}

Rendition_Clip_State& clip_state(QK_Rendition& rendition) { return *private_state(rendition, &Rendition_Record::clip); }
Rendition_Color_State& color_state(QK_Rendition& rendition) {
    return *private_state(rendition, &Rendition_Record::color);
}
Rendition_Line_State& line_state(QK_Rendition& rendition) { return *private_state(rendition, &Rendition_Record::line); }
Rendition_Face_State& face_state(QK_Rendition& rendition) { return *private_state(rendition, &Rendition_Record::face); }
Rendition_Marker_State& marker_state(QK_Rendition& rendition) {
    return *private_state(rendition, &Rendition_Record::marker);
}
Rendition_Mode_State& mode_state(QK_Rendition& rendition) { return *private_state(rendition, &Rendition_Record::mode); }

}  // namespace qk
