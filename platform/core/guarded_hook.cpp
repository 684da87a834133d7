/*
 * Turns an exception that escaped a component's hook or routine into one error line, letting
 * nothing further escape.
 */
#include "platform/core/guarded_hook.h"

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"

namespace eng {

// A null c, or one without an object, only shortens the message.
void report_hook_failure(const Component* c, const char* hook, const char* what) noexcept {
    try {
        std::string who = "a component";
        if (c) {
            const TypeInfo* t = c->type_info();
            who = t ? t->name : std::string("a component");
            if (c->game_object()) who += " on '" + c->game_object()->name() + "'";
        }
        log_error(std::string(hook) + " of " + who + " failed: " + what);
    } catch (...) {
        // Nothing more can be said when even the message cannot be made.
    }
}


// The coroutine machinery calls this while the exception is still being handled, so the bare throw
// raises it again to be sorted by type.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        report_hook_failure(owner, "a routine", e.what());
    } catch (...) {
        report_hook_failure(owner, "a routine", "an unknown exception");
    }
}

}  // namespace eng
