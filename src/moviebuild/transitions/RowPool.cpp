#include "moviebuild/transitions/RowPool.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace transitions {

namespace {

// One call of run(): its rows, the next band to take and the rows done so far. Shared
// with the helpers, so one that starts after the picture is finished finds no band and
// touches nothing else: work is only called for a band taken while the caller waits.
struct Picture {
    const std::function<void(int, int)>* work = nullptr;
    int rowCount = 0;
    int bandRows = 1;
    std::atomic<int> nextRow { 0 };
    std::atomic<int> rowsDone { 0 };
    std::promise<void> finished;
};

void takeBands(Picture& picture)
{
    for (;;) {
        const int first = picture.nextRow.fetch_add(picture.bandRows);
        if (first >= picture.rowCount) {
            return;
        }
        const int end = std::min(picture.rowCount, first + picture.bandRows);
        (*picture.work)(first, end);
        const int band = end - first;
        if (picture.rowsDone.fetch_add(band) + band == picture.rowCount) {
            picture.finished.set_value();
        }
    }
}

} // namespace

RowPool::RowPool(int threadCount)
{
    int total
        = threadCount > 0 ? threadCount : static_cast<int>(std::thread::hardware_concurrency());
    total = std::clamp(total, 1, 64);
    if (total > 1) {
        helpers_ = std::make_unique<WorkerPool>(total - 1);
    }
}

RowPool::~RowPool() = default;

void RowPool::run(int rowCount, const std::function<void(int, int)>& work)
{
    if (rowCount <= 0) {
        return;
    }
    if (!helpers_) {
        work(0, rowCount);
        return;
    }
    auto picture = std::make_shared<Picture>();
    picture->work = &work;
    picture->rowCount = rowCount;
    // Several bands per thread even out rows that cost more than others.
    picture->bandRows = std::max(1, rowCount / (threadCount() * 4));
    std::future<void> finished = picture->finished.get_future();
    for (int i = 0; i < helpers_->threadCount(); ++i) {
        (void)helpers_->submit([picture] { takeBands(*picture); });
    }
    takeBands(*picture);
    finished.wait();
}

} // namespace transitions
