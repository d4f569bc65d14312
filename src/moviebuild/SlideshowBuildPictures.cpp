/*
 * Hands out images over recycled memory maps of one fixed byte size. take() borrows a buffer from
 * the store, wraps it in a QImage and ties it to a loan record; when Qt drops the image data, the
 * clean-up function returns the buffer to the store and deletes the record. The mutex in the store
 * guards the idle list and the count, while mapping and unmapping buffers on loan run outside it.
 */
#include "moviebuild/SlideshowBuildPictures.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr int kBytesPerPixel = 4;

// Buffers are mapped straight from the system, not taken from the allocator: they live
// long and are many megabytes each, and among the allocator's heaps they would pin the
// memory around them, and what they leave when freed, for the rest of the process.
void* mapBuffer(std::size_t bytes)
{
    void* buffer = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return buffer == MAP_FAILED ? nullptr : buffer;
}

void unmapBuffer(void* buffer, std::size_t bytes)
{
    munmap(buffer, bytes);
}

bool isPixelFormat32(QImage::Format format)
{
    return format == QImage::Format_ARGB32 || format == QImage::Format_RGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

struct SlideshowBuildPictures::Store {
    Store(std::size_t bytes, int idleLimit)
        : bufferBytes(bytes)
        , keptIdle(static_cast<std::size_t>(std::max(idleLimit, 0)))
    { }
    // Only idle buffers need unmapping here: each loan holds the store by shared pointer, so the
    // destructor cannot run while a buffer is out.
    ~Store()
    {
        for (void* buffer : idle) {
            unmapBuffer(buffer, bufferBytes);
        }
    }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    void* lend()
    {
        {
            const std::lock_guard lock(mutex);
            if (!idle.empty()) {
                void* buffer = idle.back();
                idle.pop_back();
                return buffer;
            }
            // The buffer is counted before it is mapped, because the system call runs without the
            // lock; a failed mapping takes the count back below.
            ++made;
        }
        void* buffer = mapBuffer(bufferBytes);
        if (buffer == nullptr) {
            const std::lock_guard lock(mutex);
            --made;
        }
        return buffer;
    }

    void giveBack(void* buffer)
    {
        {
            const std::lock_guard lock(mutex);
            // With keptIdle 2 and two buffers already waiting, a third is unmapped and leaves the
            // count; with a limit of 0 nothing is kept.
            if (idle.size() < keptIdle) {
                idle.push_back(buffer);
                return;
            }
            --made;
        }
        unmapBuffer(buffer, bufferBytes);
    }

    const std::size_t bufferBytes;
    const std::size_t keptIdle;
    mutable std::mutex mutex;
    std::vector<void*> idle;
    std::size_t made = 0;
};

// What a picture's clean-up needs: the buffer and the store it goes back to.
struct SlideshowBuildPictures::Loan {
    std::shared_ptr<Store> store;
    void* buffer;
};

SlideshowBuildPictures::SlideshowBuildPictures(QSize size, int keptIdle)
    : size_(size.isEmpty() ? QSize() : size)
{
    if (size_.isEmpty()) {
        return;
    }
    // Widened before multiplying, so the product is not computed in int: 1920 by 1080 gives
    // 8,294,400 bytes.
    const auto width = static_cast<std::size_t>(size_.width());
    const auto height = static_cast<std::size_t>(size_.height());
    store_ = std::make_shared<Store>(width * height * kBytesPerPixel, keptIdle);
}

SlideshowBuildPictures::~SlideshowBuildPictures() = default;

QImage SlideshowBuildPictures::take(QImage::Format format)
{
    if (!store_ || !isPixelFormat32(format)) {
        return {};
    }
    void* buffer = store_->lend();
    if (buffer == nullptr) {
        return {};
    }
    auto* loan = new (std::nothrow) Loan { store_, buffer };
    if (loan == nullptr) {
        store_->giveBack(buffer);
        return {};
    }
    const auto giveBack = [](void* info) {
        auto* returned = static_cast<Loan*>(info);
        returned->store->giveBack(returned->buffer);
        delete returned;
    };
    QImage picture(static_cast<uchar*>(buffer), size_.width(), size_.height(),
        static_cast<qsizetype>(size_.width()) * kBytesPerPixel, format, giveBack, loan);
    // No image holds the loan then, so it is returned by hand; otherwise the buffer would stay
    // lent and keep the store alive.
    if (picture.isNull()) {
        giveBack(loan);
    }
    return picture;
}

std::size_t SlideshowBuildPictures::buffersMade() const
{
    if (!store_) {
        return 0;
    }
    const std::lock_guard lock(store_->mutex);
    return store_->made;
}
