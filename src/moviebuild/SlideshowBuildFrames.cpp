#include "moviebuild/SlideshowBuildFrames.h"

#include "model/QRLSlide.h"

#include <algorithm>
#include <utility>

SlideshowBuildFrames::SlideshowBuildFrames(std::vector<Row> rows, std::int32_t width,
    std::int32_t height, int threadCount, Renderer renderer)
    : rows_(std::move(rows))
    , width_(width)
    , height_(height)
    , renderer_(std::move(renderer))
    // The build always wants the next row's frame besides its own; two more per thread
    // keep every thread busy without holding much.
    , aheadRows_(std::max(threadCount, 1) + 2)
    , slots_(rows_.size())
{
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].wanted && rows_[row].slide) {
            wantedRows_.push_back(static_cast<int>(row));
        }
    }
    const int threads = std::clamp(threadCount, 1, 64);
    threads_.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

SlideshowBuildFrames::~SlideshowBuildFrames()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

std::optional<QImage> SlideshowBuildFrames::render(int row) const
{
    const Row& entry = rows_[static_cast<std::size_t>(row)];
    if (!entry.slide || !renderer_) {
        return std::nullopt;
    }
    // A renderer that throws must not take the build's threads with it.
    try {
        return renderer_(*entry.slide, width_, height_);
    } catch (...) {
        return std::nullopt;
    }
}

void SlideshowBuildFrames::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] {
            return stopping_
                || (nextWanted_ < wantedRows_.size()
                    && wantedRows_[nextWanted_] < firstKept_ + aheadRows_);
        });
        if (stopping_) {
            return;
        }
        const int row = wantedRows_[nextWanted_++];
        Slot& slot = slots_[static_cast<std::size_t>(row)];
        if (row < firstKept_ || slot.state != State::Waiting) {
            continue;
        }
        slot.state = State::Rendering;
        lock.unlock();
        std::optional<QImage> picture = render(row);
        lock.lock();
        slot.picture = std::move(picture);
        slot.state = State::Done;
        changed_.notify_all();
    }
}

std::optional<QImage> SlideshowBuildFrames::frame(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
        return std::nullopt;
    }
    std::unique_lock lock(mutex_);
    Slot& slot = slots_[static_cast<std::size_t>(row)];
    // Exactly the rows the threads take (wanted, with a slide) come ahead; waiting for
    // any other would wait for ever.
    const Row& entry = rows_[static_cast<std::size_t>(row)];
    const bool comesAhead = entry.wanted && entry.slide && row >= firstKept_;
    if (slot.state == State::Waiting && !comesAhead) {
        // A row nobody renders ahead: render it here, once.
        slot.state = State::Rendering;
        lock.unlock();
        std::optional<QImage> picture = render(row);
        lock.lock();
        slot.picture = std::move(picture);
        slot.state = State::Done;
        changed_.notify_all();
    }
    changed_.wait(lock, [&slot] { return slot.state == State::Done; });
    return slot.picture;
}

void SlideshowBuildFrames::dropBefore(int row)
{
    {
        const std::lock_guard lock(mutex_);
        const int end = std::min(row, static_cast<int>(slots_.size()));
        for (int r = firstKept_; r < end; ++r) {
            Slot& slot = slots_[static_cast<std::size_t>(r)];
            if (slot.state == State::Done) {
                slot.picture.reset();
                slot.state = State::Waiting;
            }
        }
        firstKept_ = std::max(firstKept_, row);
    }
    changed_.notify_all();
}
