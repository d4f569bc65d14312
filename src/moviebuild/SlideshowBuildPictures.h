#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>
#include <memory>

// The movie-size pictures of one build, their pixel buffers used again and again: a
// build makes a thousand pictures of one size, and a fresh buffer for each would cost
// its pages again, and leave freed ones spread over the threads' allocators. A picture
// gives its buffer back when the last copy of it goes, on any thread, even after the
// pool itself went; the pool keeps a few idle buffers and frees the rest.
class SlideshowBuildPictures {
public:
    // Pictures of `size`; at most keptIdle buffers wait unused.
    SlideshowBuildPictures(QSize size, int keptIdle);
    ~SlideshowBuildPictures();
    SlideshowBuildPictures(const SlideshowBuildPictures&) = delete;
    SlideshowBuildPictures& operator=(const SlideshowBuildPictures&) = delete;

    [[nodiscard]] QSize size() const { return size_; }

    // A picture of the pool's size in a 32-bit format, its pixels left as they were;
    // a null image for another format, an empty size, or when memory runs out.
    [[nodiscard]] QImage take(QImage::Format format);

    // Buffers made so far, in use or idle; a build's stays at what it holds at once.
    [[nodiscard]] std::size_t buffersMade() const;

private:
    struct Store;
    struct Loan;

    QSize size_;
    std::shared_ptr<Store> store_;
};
