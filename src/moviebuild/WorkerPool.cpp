#include "moviebuild/WorkerPool.h"

#include <algorithm>

WorkerPool::WorkerPool(int threadCount)
{
    const int count = std::clamp(threadCount, 1, 64);
    threads_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

WorkerPool::~WorkerPool()
{
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    queued_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
    // The dropped jobs go here, outside the lock: what they hold may be large.
}

void WorkerPool::enqueue(std::function<void()> job)
{
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    queued_.notify_one();
}

void WorkerPool::work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // A packaged task keeps its job's exception for the future.
        job();
    }
}
