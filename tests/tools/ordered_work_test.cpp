// The per-file steps run ahead on a few threads: results in job order, never
// more than the allowed number ahead, and what was done but never taken
// handed back when the work stops.
#include "tools/capupdate/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tarvo::tools::capupdate {
namespace {

TEST(OrderedWorkTest, ResultsAreTakenInJobOrderWhateverFinishesFirst) {
    for (std::size_t threads : {1, 2, 4}) {
        // Early jobs take longest, so later ones finish first.
        OrderedWork<std::size_t, int> work(
            20, 8, std::vector<int>(threads), [](std::size_t job, int&) {
                std::this_thread::sleep_for(std::chrono::microseconds((20 - job) * 50));
                return job * 10;
            });
        for (std::size_t job = 0; job < 20; ++job) EXPECT_EQ(work.take(job), job * 10);
    }
}

TEST(OrderedWorkTest, NoJobStartsMoreThanTheAllowedNumberAheadAndStopHandsBackTheRest) {
    std::atomic<std::size_t> started{0};
    OrderedWork<std::size_t, int> work(100, 3, std::vector<int>(4), [&](std::size_t job, int&) {
        ++started;
        return job;
    });
    EXPECT_EQ(work.take(0), 0u);
    EXPECT_EQ(work.take(1), 1u);
    // Jobs 2, 3 and 4 may run; none after them until more are taken.
    while (started < 5) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(started, 5u);
    auto left = work.stop();
    ASSERT_EQ(left.size(), 3u);
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].first, i + 2);
        EXPECT_EQ(left[i].second, i + 2);
    }
}

}  // namespace
}  // namespace tarvo::tools::capupdate
