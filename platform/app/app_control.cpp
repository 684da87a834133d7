#include "platform/app/app_control.h"

#include "platform/core/run_state.h"

namespace eng {
AppControl& app_control() {
    // Bound on the first call; later calls reuse the same reference.
    static AppControl& c = run_state().part<AppControl>();
    return c;
}
}  // namespace eng
