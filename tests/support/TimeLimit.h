#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

// Runs `work` on a thread of its own and waits at most `limit` for it. A call that
// blocks in the kernel (an open of a FIFO, a read of a terminal) cannot be interrupted,
// and waiting for it would hang the whole test run, so a late `work` ends the test
// program at once with a failure that names it.
inline void runWithinTimeLimit(
    const char* what, std::chrono::milliseconds limit, const std::function<void()>& work)
{
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    if (done.wait_for(limit) != std::future_status::ready) {
        std::fprintf(stderr, "FAILED: %s did not finish within %lld ms\n", what,
            static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    runner.join();
    done.get(); // passes on an exception thrown by work
}
