/*
 * Carries out a component's side of enabling, routines, delayed calls and calls by name. The
 * component owns its coroutine handles in routines_, while the scene resumes them and keeps their
 * waits, so stopping one involves both. Delayed calls are held by the scene under the component's
 * pointer and the operation's name. Work that needs the scene is refused or skipped while the
 * component has no object.
 */
#include "platform/core/component.h"

#include <algorithm>

#include "platform/core/engine_assert.h"
#include "platform/core/game_object.h"
#include "platform/core/life_cycle.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"

namespace eng {

Component::~Component() {
    for (auto h : routines_)
        if (h) h.destroy();
}

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const {
    ENG_ASSERT(object_, "scene() of a component on no object: it has no scene until it is added to one");
    return object_->scene();
}
const std::string& Component::name() const { return object_->name(); }

void Component::set_enabled(bool e) {
    if (e == enabled_) return;
    // The flag changes before the hooks are run, so code called from them already sees the new
    // value.
    enabled_ = e;
    if (e)
        LifeCycle::enable(*this);
    else
        LifeCycle::disable(*this);
}

bool Component::is_active_and_enabled() const {
    return enabled_ && !destroyed_ && object_ && awoken_ && object_->active_in_hierarchy();
}

uint64_t Component::start_routine(Routine r) {
    static uint64_t next_id = 1;
    auto h = r.release();
    if (!h) return 0;
    if (destroyed_ || !object_) {
        h.destroy();
        return 0;
    }
    // The counter is shared by all components and starts at 1, leaving 0 to mean that nothing was
    // started.
    uint64_t id = next_id++;
    h.promise().owner = this;
    h.promise().id = id;
    routines_.push_back(h);
    // The body runs inside this call up to its first wait, so owner, id and the list entry must be
    // in place beforehand.
    scene().resume(h);
    return id;
}

void Component::stop_routine(uint64_t id) {
    for (auto& h : routines_) {
        if (h && h.promise().id == id) {
            // Only this routine's waits go: the component's other routines keep theirs.
            auto stopped = h;
            // A copy of the handle is used from here on, because erase shifts the vector under the
            // reference h. The loop cannot continue after that either, hence the return.
            scene().forget_routine(stopped);
            routines_.erase(std::find(routines_.begin(), routines_.end(), stopped));
            scene().end_routine(stopped);
            return;
        }
    }
}

void Component::stop_all_routines() {
    // Waits come only from running routines: a component without any has none to drop (most
    // components, so clearing a scene does not scan the wait list once per component).
    if (object_ && !routines_.empty()) scene().forget_routines(this);
    for (auto h : routines_)
        if (h) {
            if (object_)
                scene().end_routine(h);
            else
                h.destroy();
        }
    routines_.clear();
}

const TypeInfo* Component::type_info() const {
    // Only a successful lookup is remembered; an unregistered class is searched for again on each
    // call.
    if (!type_) type_ = registry().find(std::type_index(typeid(*this)));
    return type_;
}

void Component::invoke(std::string_view op, float delay) {
    if (destroyed_ || !object_) return;
    scene().add_invoke(this, std::string(op), delay);
}
void Component::cancel_invoke(std::string_view op) {
    if (object_) scene().remove_invokes(this, op);
}
void Component::cancel_invokes() {
    if (object_) scene().remove_invokes(this, {}, true);
}
bool Component::is_invoking(std::string_view op) const { return object_ && scene().has_invoke(this, op); }

bool Component::call(std::string_view op) {
    const TypeInfo* t = type_info();
    const OpInfo* o = t ? t->op(op) : nullptr;
    if (!o) return false;
    o->call(*this, OpArg{});
    return true;
}

}  // namespace eng
