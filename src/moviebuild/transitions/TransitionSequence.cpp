/*
 * Ties two pictures, one resolved effect and a row pool together and composes the transition's
 * picture for a frame index. Everything that can be refused is refused in create, so a finished
 * sequence holds a prepared effect and pictures of equal size. Each compose call turns its index
 * into progress and hands over to the effect; they differ in pixel layout and in whether the pool
 * helps.
 */
#include "moviebuild/transitions/TransitionSequence.h"

#include "moviebuild/transitions/RowPool.h"

#include <algorithm>
#include <utility>

namespace transitions {

TransitionSequence::TransitionSequence(TransitionEffect effect, QImage first, QImage second,
    int frameCount, std::shared_ptr<RowPool> pool)
    : effect_(std::move(effect))
    , first_(std::move(first))
    , second_(std::move(second))
    , frameCount_(frameCount)
    , pool_(std::move(pool))
{ }

std::optional<TransitionSequence> TransitionSequence::create(int code, const QImage& first,
    const QImage& second, int frameCount, const RandomIndex& random, std::shared_ptr<RowPool> pool)
{
    if (frameCount < 0 || first.isNull() || second.isNull() || first.size() != second.size()) {
        return std::nullopt;
    }
    const std::optional<int> effectCode = resolveTransitionCode(code, random);
    if (!effectCode) {
        return std::nullopt;
    }
    // The pool has to exist before prepare, which already uses it for the wipe's map.
    if (!pool) {
        pool = std::make_shared<RowPool>();
    }
    std::optional<TransitionEffect> effect
        = TransitionEffect::prepare(*effectCode, first.size(), pool.get());
    if (!effect) {
        return std::nullopt;
    }
    return TransitionSequence(std::move(*effect), first, second, frameCount, std::move(pool));
}

double TransitionSequence::progressAt(int frameIndex) const
{
    // A count of 0 would otherwise divide by zero; its single picture is at progress 0.
    if (frameCount_ <= 0) {
        return 0;
    }
    // Clamping keeps progress within 0..1: with 4 frames, index 1 gives 0.25 and index 9 gives 1.
    return static_cast<double>(std::clamp(frameIndex, 0, frameCount_)) / frameCount_;
}

QImage TransitionSequence::picture(int frameIndex, QImage into) const
{
    return effect_.picture(first_, second_, progressAt(frameIndex), pool_.get(), std::move(into));
}

void TransitionSequence::compose420(
    int frameIndex, ConstYuv420Rows first, ConstYuv420Rows second, Yuv420Rows out) const
{
    effect_.compose420(first, second, out, progressAt(frameIndex));
}

QImage TransitionSequence::pictureHere(int frameIndex, QImage into) const
{
    return effect_.picture(first_, second_, progressAt(frameIndex), nullptr, std::move(into));
}

} // namespace transitions
