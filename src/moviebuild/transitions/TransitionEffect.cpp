/*
 * Prepares one effect for a picture size and mixes two pictures with it at a given progress. The
 * costly step, building a wipe's map, happens once in prepare; composing then only reads the map.
 * Whether a map is present selects the wipe path, and without one the code tells the cross-fade
 * from no transition. The QImage entry point checks sizes and formats, then goes through the same
 * compose as raw rows.
 */
#include "moviebuild/transitions/TransitionEffect.h"

#include "moviebuild/transitions/TransitionCodes.h"
#include "moviebuild/transitions/WipeMapBuilder.h"

#include <utility>

namespace transitions {

namespace {

bool isBlendableFormat(QImage::Format format)
{
    return format == QImage::Format_ARGB32 || format == QImage::Format_RGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

TransitionEffect::TransitionEffect(int code, QSize size, std::shared_ptr<const TransitionMap> map)
    : code_(code)
    , size_(size)
    , map_(std::move(map))
{ }

std::optional<TransitionEffect> TransitionEffect::prepare(int effectCode, QSize size, RowPool* pool)
{
    if (size.isEmpty()) {
        return std::nullopt;
    }
    // Neither effect needs a map, and the null pointer is what sends compose past its wipe branch.
    if (effectCode == kCrossFadeCode || effectCode == kNoTransitionCode) {
        return TransitionEffect(effectCode, size, nullptr);
    }
    std::optional<TransitionMap> map = buildWipeMap(effectCode, size, pool);
    if (!map) {
        return std::nullopt;
    }
    // The map is moved, not copied, into shared const storage, so copies of the effect can read it
    // together.
    return TransitionEffect(
        effectCode, size, std::make_shared<const TransitionMap>(std::move(*map)));
}

void TransitionEffect::compose(
    ConstPixelRows from, ConstPixelRows to, PixelRows out, double progress, RowPool* pool) const
{
    if (map_) {
        blendWithMap(from, to, out, *map_, progress, pool);
    } else if (code_ == kCrossFadeCode) {
        // At progress 0.99 this still copies the outgoing picture; only 1.0 or more switches.
        crossFade(from, to, out, size_.width(), size_.height(), progress, pool);
    } else {
        // No transition: the outgoing picture until the very end.
        copyPicture(progress >= 1.0 ? to : from, out, size_.width(), size_.height(), pool);
    }
}

void TransitionEffect::compose420(ConstYuv420Rows from, ConstYuv420Rows to, Yuv420Rows out,
    double progress, RowPool* pool, VectorCode vectors) const
{
    if (map_) {
        blendWithMap420(from, to, out, *map_, progress, pool, vectors);
    } else if (code_ == kCrossFadeCode) {
        crossFade420(from, to, out, size_.width(), size_.height(), progress, pool, vectors);
    } else {
        copyPicture420(progress >= 1.0 ? to : from, out, size_.width(), size_.height(), pool);
    }
}

QImage TransitionEffect::picture(
    const QImage& from, const QImage& to, double progress, RowPool* pool, QImage into) const
{
    if (from.size() != size_ || to.size() != size_) {
        return {};
    }
    // The outgoing picture sets the common format, since the blend reads and writes all three
    // buffers with one pixel layout. An RGB32 outgoing picture therefore has an ARGB32 incoming
    // one converted to RGB32.
    const QImage::Format format
        = isBlendableFormat(from.format()) ? from.format() : QImage::Format_ARGB32;
    const QImage outgoing = from.format() == format ? from : from.convertToFormat(format);
    const QImage incoming = to.format() == format ? to : to.convertToFormat(format);
    // A buffer of another size or format is left aside for a new image, whose pixels start
    // uninitialised; compose has to write them all.
    QImage result
        = into.size() == size_ && into.format() == format ? std::move(into) : QImage(size_, format);
    // A failed allocation or conversion leaves a null image, which has no pixels to hand to
    // compose.
    if (result.isNull() || outgoing.isNull() || incoming.isNull()) {
        return {};
    }
    // The non-const bits() detaches, so if the reused image still shares its pixels with another
    // QImage, that one stays unchanged.
    compose({ outgoing.constBits(), outgoing.bytesPerLine() },
        { incoming.constBits(), incoming.bytesPerLine() }, { result.bits(), result.bytesPerLine() },
        progress, pool);
    return result;
}

} // namespace transitions
