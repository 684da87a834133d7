// Start-up workers share the processors with the main thread: at most one fewer of them than
// there are usable processors (at least one) work at a time, and every one gets its turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/core/background_thread.h"

TEST(WorkerSlot, AtMostOneFewerWorkersThanProcessorsWorkAtOnce) {
    const int limit = std::max(1, eng::usable_processors() - 1);
    std::atomic<int> working{0}, most{0}, done{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < limit + 6; ++i)
        workers.emplace_back([&] {
            eng::WorkerSlot slot;
            const int now = ++working;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            --working;
            ++done;
        });
    for (auto& t : workers) t.join();
    EXPECT_EQ(done.load(), limit + 6);
    EXPECT_LE(most.load(), limit);
    EXPECT_GE(most.load(), 1);
}
