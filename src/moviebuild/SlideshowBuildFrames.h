#pragma once

#include "moviebuild/WorkerPool.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

class QRLSlide;

// The frames of a build's rows, rendered ahead of the build by a worker pool while it
// encodes. Each row's frame is rendered once, whether it is asked for as the picture a
// transition leads into, for the row itself, or both. Only rows a few places ahead of
// the build are rendered, and the frames of rows the build has left are dropped, so the
// memory held does not grow with the length of the show.
//
// Used by one thread, the build's: a frame that is not being rendered ahead is
// rendered by the caller when asked for, so no request waits for a render nobody
// started.
class SlideshowBuildFrames {
public:
    using Renderer = std::function<std::optional<QImage>(
        const QRLSlide& slide, std::int32_t width, std::int32_t height)>;

    // One entry per row: its slide (null for a row whose slide is missing) and whether
    // the build will ask for its frame at all.
    struct Row {
        std::shared_ptr<const QRLSlide> slide;
        bool wanted = false;
    };

    SlideshowBuildFrames(std::vector<Row> rows, std::int32_t width, std::int32_t height,
        int threadCount, Renderer renderer);
    // Waits for the frames being rendered; renders no more.
    ~SlideshowBuildFrames();
    SlideshowBuildFrames(const SlideshowBuildFrames&) = delete;
    SlideshowBuildFrames& operator=(const SlideshowBuildFrames&) = delete;

    // The frame of a row, waiting for it when it is being rendered; none when it cannot
    // be rendered. Rows before the last dropBefore are rendered again when asked for.
    [[nodiscard]] std::optional<QImage> frame(int row);
    // The build has left the rows before `row`: their frames are let go and rendering
    // moves on.
    void dropBefore(int row);

private:
    enum class State { NotAsked, Rendering, Done };
    struct Slot {
        State state = State::NotAsked;
        std::future<std::optional<QImage>> rendering;
        std::optional<QImage> picture;
    };

    // Hands the pool the wanted rows that have come within reach.
    void renderAhead();

    std::vector<Row> rows_;
    std::int32_t width_;
    std::int32_t height_;
    std::shared_ptr<const Renderer> renderer_;
    int aheadRows_;
    std::vector<Slot> slots_;
    std::vector<int> wantedRows_; // in row order, each with a slide
    std::size_t nextWanted_ = 0;
    int firstKept_ = 0;
    // Last: it goes first, finishing the renders that run before their slots go.
    WorkerPool pool_;
};
