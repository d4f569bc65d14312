#include "moviebuild/SlideshowBuildFrames.h"

#include "model/QRLSlide.h"

#include <algorithm>
#include <utility>

namespace {

// A renderer that throws must not take the build with it.
std::optional<QImage> renderSafely(const SlideshowBuildFrames::Renderer& renderer,
    const QRLSlide& slide, std::int32_t width, std::int32_t height)
{
    try {
        return renderer ? renderer(slide, width, height) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

SlideshowBuildFrames::SlideshowBuildFrames(std::vector<Row> rows, std::int32_t width,
    std::int32_t height, int threadCount, Renderer renderer)
    : rows_(std::move(rows))
    , width_(width)
    , height_(height)
    , renderer_(std::make_shared<const Renderer>(std::move(renderer)))
    // The build always wants the next row's frame besides its own; two more per thread
    // keep every thread busy without holding much.
    , aheadRows_(std::max(threadCount, 1) + 2)
    , slots_(rows_.size())
    , pool_(threadCount)
{
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].wanted && rows_[row].slide) {
            wantedRows_.push_back(static_cast<int>(row));
        }
    }
    renderAhead();
}

SlideshowBuildFrames::~SlideshowBuildFrames() = default;

void SlideshowBuildFrames::renderAhead()
{
    while (nextWanted_ < wantedRows_.size() && wantedRows_[nextWanted_] < firstKept_ + aheadRows_) {
        const int row = wantedRows_[nextWanted_++];
        Slot& slot = slots_[static_cast<std::size_t>(row)];
        if (row < firstKept_ || slot.state != State::NotAsked) {
            continue;
        }
        // The job owns what it reads: the build may let go of the row meanwhile.
        slot.rendering = pool_.submit(
            [renderer = renderer_, slide = rows_[static_cast<std::size_t>(row)].slide,
                width = width_,
                height = height_] { return renderSafely(*renderer, *slide, width, height); });
        slot.state = State::Rendering;
    }
}

std::optional<QImage> SlideshowBuildFrames::frame(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
        return std::nullopt;
    }
    Slot& slot = slots_[static_cast<std::size_t>(row)];
    if (slot.state == State::Rendering) {
        slot.picture = slot.rendering.get();
        slot.state = State::Done;
        renderAhead();
    } else if (slot.state == State::NotAsked) {
        // A row nobody renders ahead: render it here, once.
        const Row& entry = rows_[static_cast<std::size_t>(row)];
        slot.picture
            = entry.slide ? renderSafely(*renderer_, *entry.slide, width_, height_) : std::nullopt;
        slot.state = State::Done;
    }
    return slot.picture;
}

void SlideshowBuildFrames::dropBefore(int row)
{
    const int end = std::min(row, static_cast<int>(slots_.size()));
    for (int r = firstKept_; r < end; ++r) {
        // A render still running finishes in the pool, unread.
        slots_[static_cast<std::size_t>(r)] = Slot();
    }
    firstKept_ = std::max(firstKept_, row);
    renderAhead();
}
