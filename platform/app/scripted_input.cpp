/*
 * Walks each list with its own cursor, so entries fire once and in list order; an early time
 * behind a later one waits.
 */
#include "platform/app/scripted_input.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace eng {

void ScriptedInput::fire(Scene& scene, UiSystem& ui) {
    // With the slack, a clock at 0.9999995 already fires a tap set for 1.
    while (next_tap_ < taps_.size() && time().time() + 1e-6f >= taps_[next_tap_]) {
        input().tap_now();
        ++next_tap_;
    }
    while (next_press_ < presses_.size() && time().time() + 1e-6f >= presses_[next_press_].at) {
        const TimedPress& p = presses_[next_press_];
        if (!ui.press_bound(scene, p.op))
            log_error("--press: no control bound to " + p.op + " accepts input at " + std::to_string(time().time()) +
                      " s");
        // Moves on after a failed press too, so it is logged once and not retried.
        ++next_press_;
    }
}

}  // namespace eng
