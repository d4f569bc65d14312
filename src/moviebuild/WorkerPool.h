#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

// The build's one kind of worker pool: a fixed set of threads that run the jobs handed
// to them in the order given, started once and kept for the pool's life. Whoever needs a
// job's result waits for it in one way: the future submit() returns.
//
// Going away, the pool lets the jobs that run finish, drops those not started (their
// futures then report a broken promise) and ends its threads. A job must not wait for
// another job of its own pool: every thread could be waiting so.
class WorkerPool {
public:
    // threadCount is brought into 1 to 64.
    explicit WorkerPool(int threadCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    [[nodiscard]] int threadCount() const { return static_cast<int>(threads_.size()); }

    // Queues job; its result, or its exception, comes through the future. A caller that
    // does not need to wait may drop the future: dropping it waits for nothing.
    template <typename Job> std::future<std::invoke_result_t<Job&>> submit(Job job)
    {
        using Result = std::invoke_result_t<Job&>;
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        std::future<Result> result = task->get_future();
        enqueue([task] { (*task)(); });
        return result;
    }

private:
    void enqueue(std::function<void()> job);
    void work();

    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
