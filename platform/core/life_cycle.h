// A component's life cycle, written once: wake (awake, once, and listed live), enable and
// disable (on_enable and on_disable, strictly alternating), tear down (its routines and delayed
// calls end, on_disable if due, on_destroy if it woke). Component, GameObject and Scene call these
// and nothing else runs the hooks; each runs guarded (a throwing hook is logged and skipped).
#pragma once

namespace eng {

class Component;

struct LifeCycle {
    // awake once, for a component not destroyed; it joins its scene's live list first.
    static void wake(Component& c);
    // on_enable for a woken, enabled component of an active object, unless it already ran.
    static void enable(Component& c);
    // on_disable if on_enable ran last.
    static void disable(Component& c);
    // Its object became inactive: its routines end and it is disabled.
    static void deactivate(Component& c);
    // Destruction: routines and delayed calls end, on_disable if due, on_destroy if it woke.
    static void tear_down(Component& c);
};

}  // namespace eng
