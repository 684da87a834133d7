/*
 * Flags on the component decide which hook is due, so a repeated call does nothing.
 */
#include "platform/core/life_cycle.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/guarded_hook.h"
#include "platform/core/scene.h"

namespace eng {

void LifeCycle::wake(Component& c) {
    if (c.destroyed_ || c.awoken_ || !c.object_) return;
    // Set before awake runs, so a nested wake returns at once and an awake that throws is not
    // retried.
    c.awoken_ = true;
    c.scene().register_live(&c);
    guarded_hook(&c, "awake", [&c] { c.awake(); });
}

void LifeCycle::enable(Component& c) {
    if (c.destroyed_ || !c.awoken_ || !c.enabled_ || c.enabled_called_ || !c.object_) return;
    if (!c.object_->active_in_hierarchy()) return;
    c.enabled_called_ = true;
    guarded_hook(&c, "on_enable", [&c] { c.on_enable(); });
}

void LifeCycle::disable(Component& c) {
    if (!c.enabled_called_) return;
    // Cleared first, so an on_disable that leads back here is not run twice.
    c.enabled_called_ = false;
    guarded_hook(&c, "on_disable", [&c] { c.on_disable(); });
}

void LifeCycle::deactivate(Component& c) {
    if (c.destroyed_) return;
    c.stop_all_routines();
    disable(c);
}

void LifeCycle::tear_down(Component& c) {
    if (c.destroyed_) return;
    c.stop_all_routines();
    if (c.object_) c.scene().remove_invokes(&c, {}, true);
    disable(c);
    // A component that never woke gets neither on_disable nor on_destroy, since enable also
    // requires awoken_.
    if (c.awoken_) guarded_hook(&c, "on_destroy", [&c] { c.on_destroy(); });
    c.destroyed_ = true;
}

}  // namespace eng
