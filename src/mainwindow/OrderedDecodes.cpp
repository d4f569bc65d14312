/*
 * Each file becomes a pool task whose future joins the back of a queue, so decodes may finish in
 * any order while results leave from the front. A result known beforehand joins as an already
 * fulfilled future. The queue stays with the calling thread, and a worker touches just its own
 * task.
 */
#include "mainwindow/OrderedDecodes.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

// Enough decodes queued ahead that no core waits while the walker lists a folder.
constexpr int kPendingPerThread = 3;

} // namespace

OrderedDecodes::OrderedDecodes(int threads)
{
    const int count = threads > 0 ? threads : std::max(1, QThread::idealThreadCount());
    pool_.setMaxThreadCount(count);
    // Four threads give room for 12 pending files.
    maxPending_ = static_cast<std::size_t>(count) * kPendingPerThread;
}

OrderedDecodes::~OrderedDecodes()
{
    pool_.waitForDone();
}

void OrderedDecodes::add(const QFileInfo& file)
{
    // Shared because a packaged_task cannot be copied, while the callable given to the pool must
    // be.
    auto task = std::make_shared<std::packaged_task<ImportedSlide()>>([file] {
        try {
            return importPictureFile(file);
        } catch (...) {
            // A decode that ran out of memory: the file gives no slide.
            return ImportedSlide { nullptr, ImportedSlide::readFailed(file.fileName()) };
        }
    });
    pending_.push_back(task->get_future());
    pool_.start([task] { (*task)(); });
}

void OrderedDecodes::addResult(ImportedSlide result)
{
    std::promise<ImportedSlide> known;
    known.set_value(std::move(result));
    pending_.push_back(known.get_future());
}

std::optional<ImportedSlide> OrderedDecodes::takeReady()
{
    if (pending_.empty()
        || pending_.front().wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return std::nullopt;
    }
    return takeNext();
}

ImportedSlide OrderedDecodes::takeNext()
{
    // Moved out first, since pop_front destroys the queue's element.
    std::future<ImportedSlide> first = std::move(pending_.front());
    pending_.pop_front();
    return first.get();
}
