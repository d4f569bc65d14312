#include "moviebuild/transitions/RowPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace transitions {

namespace {

using Clock = std::chrono::steady_clock;

// How long a thread watches for what it waits on before it sleeps. Long enough to span
// the gap between two pictures of one transition, short enough that a pool left alone
// costs nothing worth counting.
constexpr auto kWatch = std::chrono::microseconds(50);

inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins until done() or kWatch has passed; says whether done() came true.
template <typename Done> bool watchFor(Done&& done)
{
    const auto until = Clock::now() + kWatch;
    while (!done()) {
        if (Clock::now() >= until) {
            return false;
        }
        relax();
    }
    return true;
}

} // namespace

struct RowPool::Helpers {
    // One call of run(): its rows, the next band to take and the rows done so far. Shared
    // with the helpers, so one that comes to it after the picture is finished finds no band
    // and touches nothing else: work is only called for a band taken while the caller waits.
    struct Picture {
        const std::function<void(int, int)>* work = nullptr;
        int rowCount = 0;
        int bandRows = 1;
        std::atomic<int> nextRow { 0 };
        std::atomic<int> rowsDone { 0 };
        std::promise<void> finished;
    };

    static void takeBands(Picture& picture)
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

    explicit Helpers(int count)
    {
        threads.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            threads.emplace_back([this] { serve(); });
        }
    }

    ~Helpers()
    {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        posted.notify_all();
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;

    void post(std::shared_ptr<Picture> next)
    {
        {
            const std::lock_guard lock(mutex);
            picture = std::move(next);
            ++generation;
            latest.store(generation, std::memory_order_release);
        }
        // Costs no call into the system while every helper is still watching.
        posted.notify_all();
    }

    void serve()
    {
        std::uint64_t seen = 0;
        for (;;) {
            (void)watchFor([&] { return latest.load(std::memory_order_acquire) != seen; });
            std::shared_ptr<Picture> next;
            {
                std::unique_lock lock(mutex);
                posted.wait(lock, [&] { return stopping || generation != seen; });
                if (stopping) {
                    return;
                }
                seen = generation;
                next = picture;
            }
            takeBands(*next);
        }
    }

    std::mutex callers; // held by the one caller whose picture the helpers take
    std::mutex mutex;
    std::condition_variable posted;
    std::shared_ptr<Picture> picture; // the latest picture posted; guarded by mutex
    std::uint64_t generation = 0; // pictures posted so far; guarded by mutex
    bool stopping = false; // guarded by mutex
    std::atomic<std::uint64_t> latest { 0 }; // generation, for watching without the lock
    std::vector<std::thread> threads;
};

RowPool::RowPool(int threadCount)
{
    int total
        = threadCount > 0 ? threadCount : static_cast<int>(std::thread::hardware_concurrency());
    total = std::clamp(total, 1, 64);
    if (total > 1) {
        helpers_ = std::make_unique<Helpers>(total - 1);
    }
}

RowPool::~RowPool() = default;

int RowPool::threadCount() const
{
    return helpers_ ? static_cast<int>(helpers_->threads.size()) + 1 : 1;
}

void RowPool::run(int rowCount, const std::function<void(int, int)>& work)
{
    if (rowCount <= 0) {
        return;
    }
    std::unique_lock<std::mutex> caller;
    if (helpers_) {
        caller = std::unique_lock(helpers_->callers, std::try_to_lock);
    }
    if (!caller.owns_lock()) {
        work(0, rowCount);
        return;
    }
    auto picture = std::make_shared<Helpers::Picture>();
    picture->work = &work;
    picture->rowCount = rowCount;
    // Several bands per thread even out rows that cost more than others.
    picture->bandRows = std::max(1, rowCount / (threadCount() * 4));
    std::future<void> finished = picture->finished.get_future();
    helpers_->post(picture);
    Helpers::takeBands(*picture);
    // The last bands are usually a few rows from done, well before a sleep would end.
    if (!watchFor([&] { return picture->rowsDone.load() == rowCount; })) {
        finished.wait();
    }
}

} // namespace transitions
