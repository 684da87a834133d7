#include "platform/core/background_thread.h"

#include <algorithm>
#include <semaphore>

#include "platform/core/start_work.h"

namespace eng {

namespace {

constexpr int k_max_slots = 64;

std::counting_semaphore<k_max_slots>& slots() {
    static std::counting_semaphore<k_max_slots> s(std::clamp(usable_processors() - 1, 1, k_max_slots));
    return s;
}

}  // namespace

// Where start-up work runs in place there is nobody to take turns with (and a slot held around
// work that starts more work in place would wait for itself).
WorkerSlot::WorkerSlot() {
    if (start_work_on_workers()) slots().acquire();
}
WorkerSlot::~WorkerSlot() {
    if (start_work_on_workers()) slots().release();
}

}  // namespace eng
