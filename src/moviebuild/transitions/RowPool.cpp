#include "moviebuild/transitions/RowPool.h"

#include <algorithm>

namespace transitions {

RowPool::RowPool(int threadCount)
{
    int total
        = threadCount > 0 ? threadCount : static_cast<int>(std::thread::hardware_concurrency());
    total = std::clamp(total, 1, 64);
    workers_.reserve(static_cast<std::size_t>(total - 1));
    for (int i = 1; i < total; ++i) {
        workers_.emplace_back([this] { workerLoop(); });
    }
}

RowPool::~RowPool()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void RowPool::run(int rowCount, const std::function<void(int, int)>& work)
{
    if (rowCount <= 0) {
        return;
    }
    if (workers_.empty()) {
        work(0, rowCount);
        return;
    }
    // Two callers sharing one pool take turns.
    std::lock_guard turn(runMutex_);
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        rowCount_ = rowCount;
        // Several bands per thread even out rows that cost more than others.
        bandRows_ = std::max(1, rowCount / (threadCount() * 4));
        nextRow_ = 0;
        rowsDone_ = 0;
        ++generation_;
    }
    wake_.notify_all();
    takeBands();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return rowsDone_ == rowCount_; });
    work_ = nullptr;
}

// A band is only ever taken from the job in hand, and that job cannot finish before the
// band is counted, so a late thread never touches a job that has returned.
void RowPool::takeBands()
{
    std::unique_lock lock(mutex_);
    while (work_ != nullptr && nextRow_ < rowCount_) {
        const int first = nextRow_;
        const int end = std::min(rowCount_, first + bandRows_);
        nextRow_ = end;
        const std::function<void(int, int)>* work = work_;
        lock.unlock();
        (*work)(first, end);
        lock.lock();
        rowsDone_ += end - first;
        if (rowsDone_ == rowCount_) {
            finished_.notify_one();
        }
    }
}

void RowPool::workerLoop()
{
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) {
                return;
            }
            seen = generation_;
        }
        takeBands();
    }
}

} // namespace transitions
