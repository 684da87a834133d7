#include "platform/core/background_thread.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <semaphore>
#include <thread>

namespace eng {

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

namespace {

constexpr int k_max_slots = 64;

std::counting_semaphore<k_max_slots>& slots() {
    static std::counting_semaphore<k_max_slots> s(std::clamp(usable_processors() - 1, 1, k_max_slots));
    return s;
}

}  // namespace

WorkerSlot::WorkerSlot() { slots().acquire(); }
WorkerSlot::~WorkerSlot() { slots().release(); }

}  // namespace eng
