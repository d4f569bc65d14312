#include "moviebuild/WorkerPool.h"

#include "support/TimeLimit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

// Results and exceptions come back through the futures, in whatever order the jobs
// finish, and every job runs once.
TEST(WorkerPool, ResultsAndExceptionsComeThroughTheFutures)
{
    runWithinTimeLimit("pool jobs", 60s, [] {
        WorkerPool pool(3);
        EXPECT_EQ(pool.threadCount(), 3);
        std::atomic<int> runs = 0;
        std::vector<std::future<int>> results;
        for (int k = 0; k < 50; ++k) {
            results.push_back(pool.submit([k, &runs] {
                ++runs;
                return k * k;
            }));
        }
        auto failing = pool.submit([]() -> int { throw std::runtime_error("no picture"); });
        for (int k = 0; k < 50; ++k) {
            EXPECT_EQ(results[static_cast<std::size_t>(k)].get(), k * k);
        }
        EXPECT_THROW(failing.get(), std::runtime_error);
        EXPECT_EQ(runs, 50);
    });
}

// Going away, the pool lets a running job finish and drops the ones not started, whose
// futures then say so instead of waiting for ever.
TEST(WorkerPool, GoingAwayFinishesRunningJobsAndDropsTheRest)
{
    runWithinTimeLimit("a pool going away", 60s, [] {
        std::atomic<bool> started = false;
        std::atomic<bool> release = false;
        std::atomic<bool> finished = false;
        std::future<void> running;
        std::future<void> queued;
        std::thread releaser;
        {
            WorkerPool pool(1);
            running = pool.submit([&] {
                started = true;
                while (!release) {
                    std::this_thread::sleep_for(1ms);
                }
                finished = true;
            });
            queued = pool.submit([] {});
            while (!started) {
                std::this_thread::sleep_for(1ms);
            }
            releaser = std::thread([&] {
                std::this_thread::sleep_for(20ms);
                release = true;
            });
        }
        releaser.join();
        EXPECT_TRUE(finished);
        EXPECT_NO_THROW(running.get());
        try {
            queued.get();
            ADD_FAILURE() << "a job not started ran";
        } catch (const std::future_error& error) {
            EXPECT_EQ(error.code(), std::future_errc::broken_promise);
        }
    });
}
