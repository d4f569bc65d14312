#pragma once

#include "moviebuild/transitions/TransitionCodes.h"
#include "moviebuild/transitions/TransitionEffect.h"

#include <QImage>
#include <memory>
#include <optional>

namespace transitions {

class RowPool;

// The pictures of one transition between two frames, as the build appends them: frame
// count n gives the n + 1 pictures 0..n, picture k at progress k / n (picture 0 alone
// when n is 0). A random code is resolved once, when the sequence is made, so every
// picture of one transition shows the same wipe.
class TransitionSequence {
public:
    // Nothing when the code names no effect, the pictures are empty or of different
    // sizes, or frameCount is negative. Without a pool the sequence makes its own, one
    // thread per core.
    [[nodiscard]] static std::optional<TransitionSequence> create(int code, const QImage& first,
        const QImage& second, int frameCount, const RandomIndex& random = systemRandomIndex(),
        std::shared_ptr<RowPool> pool = nullptr);

    // The effect shown: -1, 0 or a wipe code, never a random code.
    [[nodiscard]] int effectCode() const { return effect_.code(); }
    // The effect itself; a copy shares its map.
    [[nodiscard]] const TransitionEffect& effect() const { return effect_; }
    [[nodiscard]] int frameCount() const { return frameCount_; }
    [[nodiscard]] double progressAt(int frameIndex) const;
    // The picture for a frame index (clamped to 0..frameCount), composed into `into`
    // when that is of the pictures' size and format.
    [[nodiscard]] QImage picture(int frameIndex, QImage into = {}) const;
    // The same picture composed in 8-bit 4:2:0 from the two pictures in that form, on the
    // calling thread alone: such a picture moves so few bytes that waking the pool's
    // threads for it costs about as much as they save, and the build composes the next
    // picture on a thread of its own while the encoders work.
    void compose420(
        int frameIndex, ConstYuv420Rows first, ConstYuv420Rows second, Yuv420Rows out) const;
    // The same, composed on the calling thread alone: for callers that compose several
    // pictures at once, each on its own thread.
    [[nodiscard]] QImage pictureHere(int frameIndex, QImage into = {}) const;

private:
    TransitionSequence(TransitionEffect effect, QImage first, QImage second, int frameCount,
        std::shared_ptr<RowPool> pool);

    TransitionEffect effect_;
    QImage first_;
    QImage second_;
    int frameCount_ = 0;
    std::shared_ptr<RowPool> pool_;
};

} // namespace transitions
