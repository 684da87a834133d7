// Start-up work that may run beside the main thread: on a worker thread where the platform
// has them, in place (at once, on the calling thread) where it has not, as in the browser's
// default build. Either way the result comes back through a future.
#pragma once
#include <future>
#include <type_traits>
#include <utility>

namespace eng {

// Whether this platform runs start-up work on worker threads (platform/core/<platform>/).
bool start_work_on_workers();

template <typename F>
std::future<std::invoke_result_t<std::decay_t<F>>> start_work(F&& f) {
    if (start_work_on_workers()) return std::async(std::launch::async, std::forward<F>(f));
    std::packaged_task<std::invoke_result_t<std::decay_t<F>>()> task(std::forward<F>(f));
    auto result = task.get_future();
    task();
    return result;
}

}  // namespace eng
