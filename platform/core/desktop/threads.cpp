// The desktop's threads: start-up work on workers, priorities and affinity from Linux.
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "platform/core/background_thread.h"
#include "platform/core/pacing.h"
#include "platform/core/start_work.h"

namespace eng {

bool start_work_on_workers() { return true; }

void make_this_thread_background() {
    // On Linux (and Android) the nice value belongs to each thread, named by its thread id.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}

int usable_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void pace_wait(std::chrono::nanoseconds how_long) {
    if (how_long.count() > 0) std::this_thread::sleep_for(how_long);
}

}  // namespace eng
