#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

// Runs `work` on the calling thread (so that it may use the user-interface thread's
// services) while a watchdog waits at most `limit` for it. A call that blocks in the
// kernel (an open of a FIFO, a read of a terminal) cannot be interrupted, and waiting
// for it would hang the whole test run, so a late `work` ends the test program at once
// with a failure that names it.
inline void runWithinTimeLimit(
    const char* what, std::chrono::milliseconds limit, const std::function<void()>& work)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!finished.wait_for(lock, limit, [&] { return done; })) {
            std::fprintf(stderr, "FAILED: %s did not finish within %lld ms\n", what,
                static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    });
    const auto release = [&] {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        finished.notify_one();
        watchdog.join();
    };
    try {
        work();
    } catch (...) {
        release();
        throw;
    }
    release();
}
