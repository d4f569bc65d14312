#include "foundation/PictureFitting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace GlobalMethods {

namespace {

struct FittedSize {
    std::int64_t width;
    std::int64_t height;
};

// Integer arithmetic throughout: a side computed as w x (box / w) in doubles can
// come out one pixel short of the box (98 x 49 into 64 x 64 gave 63 x 31).
FittedSize fittedSize(
    std::int64_t w, std::int64_t h, std::int64_t maxW, std::int64_t maxH, bool enlarge)
{
    if (w <= maxW && h <= maxH && !enlarge) {
        return { w, h };
    }
    // maxW / w <= maxH / h, cross-multiplied: the width limits the fit.
    if (maxW * h <= maxH * w) {
        return { maxW, std::max<std::int64_t>(1, h * maxW / w) };
    }
    return { std::max<std::int64_t>(1, w * maxH / h), maxH };
}

// Top-left corner that centres `inner` in `outer`, each half taken as a double
// and the difference truncated toward zero.
int centredOffset(std::int64_t outer, std::int64_t inner)
{
    return static_cast<int>(
        std::trunc(static_cast<double>(outer) / 2.0 - static_cast<double>(inner) / 2.0));
}

} // namespace

QSize FittedPictureSize(QSize picture, std::int32_t maxWidth, std::int32_t maxHeight, bool enlarge)
{
    if (picture.isEmpty() || maxWidth < 1 || maxHeight < 1) {
        return {};
    }
    const FittedSize fitted
        = fittedSize(picture.width(), picture.height(), maxWidth, maxHeight, enlarge);
    return { static_cast<int>(fitted.width), static_cast<int>(fitted.height) };
}

QImage ScalePictureWithMask(const QImage& pic, std::int32_t maxWidth, std::int32_t maxHeight,
    std::int32_t /*depth*/, bool enlarge, bool centre, bool fullBox, bool /*unused*/)
{
    if (pic.isNull() || maxWidth < 1 || maxHeight < 1) {
        return {};
    }
    const FittedSize scaled = fittedSize(pic.width(), pic.height(), maxWidth, maxHeight, enlarge);
    const std::int64_t canvasW = fullBox ? maxWidth : scaled.width;
    const std::int64_t canvasH = fullBox ? maxHeight : scaled.height;

    // Resampling and drawing happen premultiplied, so transparent pixels don't
    // bleed their hidden colour into the edges of the mask.
    const bool hasMask = pic.hasAlphaChannel();
    const QImage::Format workFormat
        = hasMask ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;

    QImage canvas(static_cast<int>(canvasW), static_cast<int>(canvasH), workFormat);
    if (canvas.isNull()) {
        return {};
    }
    canvas.fill(hasMask ? Qt::transparent : Qt::black);

    QImage source = pic.convertToFormat(workFormat);
    if (source.isNull()) {
        return {};
    }
    if (source.width() != scaled.width || source.height() != scaled.height) {
        source = source.scaled(static_cast<int>(scaled.width), static_cast<int>(scaled.height),
            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (source.isNull()) {
            return {};
        }
    }

    const int x = centre ? centredOffset(canvasW, scaled.width) : 0;
    const int y = centre ? centredOffset(canvasH, scaled.height) : 0;
    {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(x, y, source);
    }
    return hasMask ? canvas.convertToFormat(QImage::Format_ARGB32) : canvas;
}

} // namespace GlobalMethods
