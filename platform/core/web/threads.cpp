// The browser's default build has one thread: start-up work runs in place, and the page's
// frame callback paces the frames (a wait here would only block the page).
#include "platform/core/background_thread.h"
#include "platform/core/pacing.h"
#include "platform/core/start_work.h"

namespace eng {

bool start_work_on_workers() { return false; }

void make_this_thread_background() {}

int usable_processors() { return 1; }

void pace_wait(std::chrono::nanoseconds) {}

}  // namespace eng
