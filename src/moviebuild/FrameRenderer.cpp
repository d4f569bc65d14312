#include "moviebuild/FrameRenderer.h"

#include "foundation/PictureFitting.h"
#include "model/QRLSlide.h"
#include "moviebuild/TitleLayout.h"
#include "platform/picture/PictureFile.h"
#include "platform/picture/PictureRotation.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace FrameRenderer {

namespace {

constexpr std::int32_t kPictureSlide = 0;

bool turnsSideways(double angleDegrees)
{
    return angleDegrees == 90.0 || angleDegrees == 270.0;
}

bool isRightAngle(double angleDegrees)
{
    return angleDegrees == 0.0 || angleDegrees == 180.0 || turnsSideways(angleDegrees);
}

// The size the fitting gives a picture of `size` in the frame: the side that limits the fit
// equals the frame's side, the other follows the exact ratio, rounded down and at least 1.
QSize fittedSize(QSize size, QSize frame)
{
    const std::int64_t w = size.width();
    const std::int64_t h = size.height();
    const std::int64_t frameW = frame.width();
    const std::int64_t frameH = frame.height();
    if (w <= frameW && h <= frameH) {
        return size;
    }
    if (frameW * h <= frameH * w) {
        return { static_cast<int>(frameW),
            static_cast<int>(std::max<std::int64_t>(1, h * frameW / w)) };
    }
    return { static_cast<int>(std::max<std::int64_t>(1, w * frameH / h)),
        static_cast<int>(frameH) };
}

// The size a picture of `size` turned by a slanted angle is decoded at: the largest whose
// turned bounding box fits the frame, so a large photo costs no more than the frame shows
// and its box needs no second scaling; an invalid size (decode it whole) when it fits as it is.
QSize slantedDecodeSize(QSize size, double angleDegrees, QSize frame)
{
    const double radians = angleDegrees * std::numbers::pi / 180.0;
    const double cosine = std::abs(std::cos(radians));
    const double sine = std::abs(std::sin(radians));
    const double boxWidth = size.width() * cosine + size.height() * sine;
    const double boxHeight = size.width() * sine + size.height() * cosine;
    const double scale = std::min(frame.width() / boxWidth, frame.height() / boxHeight);
    if (!(scale < 1.0)) {
        return {};
    }
    const auto side
        = [scale](int length) { return std::max(1, static_cast<int>(std::floor(length * scale))); };
    return { side(size.width()), side(size.height()) };
}

// The slide's picture, upright, decoded with no more pixels than the fitted frame shows;
// scratch lends its pixels to the decode.
std::optional<QImage> readSlidePicture(
    const QRLSlide& slide, double angleDegrees, QSize frame, QImage& scratch)
{
    const DecodeSizeChooser chooseSize = [&](QSize shownSize) -> QSize {
        if (shownSize.isEmpty()) {
            return {};
        }
        if (!isRightAngle(angleDegrees)) {
            return slantedDecodeSize(shownSize, angleDegrees, frame);
        }
        const bool sideways = turnsSideways(angleDegrees);
        const QSize turned = sideways ? shownSize.transposed() : shownSize;
        const QSize fitted = fittedSize(turned, frame);
        return sideways ? fitted.transposed() : fitted;
    };
    return readPictureFile(slide.mFile.filePath(), chooseSize, &scratch);
}

bool isOpaque(const QImage& picture)
{
    if (picture.format() != QImage::Format_ARGB32) {
        return !picture.hasAlphaChannel();
    }
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        QRgb alphas = 0xFF000000U;
        for (int x = 0; x < picture.width(); ++x) {
            alphas &= row[x];
        }
        if ((alphas & 0xFF000000U) != 0xFF000000U) {
            return false;
        }
    }
    return true;
}

QColor opaque(const QColor& colour)
{
    return QColor::fromRgb(colour.rgb());
}

QFont titleFont(const QRLSlide& slide)
{
    QFont font(slide.TitleFont);
    // A size below 1 leaves the platform's default size, as the editors' empty size does.
    if (slide.TitleTextSize >= 1) {
        font.setPixelSize(slide.TitleTextSize);
    }
    font.setBold(slide.TitleBold);
    font.setItalic(slide.TitleItalic);
    font.setUnderline(slide.TitleUnderline);
    return font;
}

void drawTitle(QPainter& painter, QImage& frame, const QRLSlide& slide)
{
    const QFont font = titleFont(slide);
    painter.setFont(font);
    const QFontMetrics metrics(font, &frame);
    const QFontMetricsF exactMetrics(font, &frame);

    const TitleMetrics measured { metrics.lineSpacing(), metrics.ascent(),
        exactMetrics.horizontalAdvance(slide.sName) };
    const TitleLayout layout = layoutTitle(
        measured, titleAnchorFromText(slide.TitlePosition), slide.TitleBackdropShow, frame.size());

    if (slide.TitleBackdropShow) {
        const QColor backdrop = opaque(slide.TitleBackdropColor);
        if (slide.TitleBackdropRounded) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(backdrop);
            painter.drawRoundedRect(
                QRectF(layout.box), layout.marginPixels, layout.marginPixels, Qt::AbsoluteSize);
            painter.restore();
        } else {
            painter.fillRect(layout.box, backdrop);
        }
    }

    if (layout.widthLimitPixels <= 0) {
        return;
    }
    // Kept on one line: a title too wide for the frame ends in an ellipsis instead of wrapping.
    const QString text = layout.shortened
        ? exactMetrics.elidedText(slide.sName, Qt::ElideRight, layout.widthLimitPixels)
        : slide.sName;
    if (slide.TitleShadow) {
        painter.setPen(opaque(slide.TitleShadowColor));
        painter.drawText(layout.baseline + QPoint(1, 1), text);
    }
    painter.setPen(opaque(slide.TitleTextColor));
    painter.drawText(layout.baseline, text);
}

} // namespace

std::optional<QImage> PrepareFrame(const QRLSlide& slide, std::int32_t width, std::int32_t height)
{
    return PrepareFrame(slide, width, height,
        [](QSize size, QImage::Format format) { return QImage(size, format); });
}

std::optional<QImage> PrepareFrame(
    const QRLSlide& slide, std::int32_t width, std::int32_t height, const FrameMaker& makeFrame)
{
    if (slide.Kind != kPictureSlide || width < 1 || height < 1) {
        return std::nullopt;
    }
    const QSize frameSize(width, height);
    const double angle = normalizedAngleDegrees(slide.RotateAngle);

    // Painting happens premultiplied, which is fast; the frame starts as the background colour,
    // so it stays opaque and its bytes are the same in the non-premultiplied format handed out.
    // The background also shows through a transparent picture that covers the whole frame.
    QImage frame = makeFrame ? makeFrame(frameSize, QImage::Format_ARGB32_Premultiplied) : QImage();
    if (frame.isNull() || frame.size() != frameSize
        || frame.format() != QImage::Format_ARGB32_Premultiplied) {
        return std::nullopt;
    }
    // The frame is painted over last, so the photo is decoded in its pixels first: a large
    // photo then costs no memory of its own before it is scaled down.
    std::optional<QImage> upright = readSlidePicture(slide, angle, frameSize, frame);
    if (!upright) {
        return std::nullopt;
    }
    // An upright picture is only relabelled, not copied.
    QImage picture = std::move(*upright).convertToFormat(QImage::Format_ARGB32);
    upright.reset();
    if (picture.isNull()) {
        return std::nullopt;
    }
    // An opaque picture turned by right angles that fits is copied turned straight into the
    // frame: a turned copy beside the picture would double what a frame thread holds.
    const int quarterTurns = isRightAngle(angle) ? static_cast<int>(angle) / 90 : 0;
    const QSize turnedSize = quarterTurns % 2 == 0 ? picture.size() : picture.size().transposed();
    const bool turnsIntoFrame = quarterTurns != 0 && turnedSize.width() <= width
        && turnedSize.height() <= height && isOpaque(picture);
    if (angle != 0.0 && !turnsIntoFrame) {
        picture = rotatePicture(picture, angle, Qt::white);
        if (picture.isNull()) {
            return std::nullopt;
        }
    }
    // An opaque picture that already fits comes out of the fitting unchanged, so the
    // copies the fitting makes are skipped.
    const bool fits = picture.width() <= width && picture.height() <= height;
    if (!turnsIntoFrame && picture.size() != frameSize && !(fits && isOpaque(picture))) {
        picture = GlobalMethods::ScalePictureWithMask(
            picture, width, height, 32, false, false, false, false);
        if (picture.isNull()) {
            return std::nullopt;
        }
    }

    frame.fill(opaque(slide.BackColor));
    // Both sides fit the frame here; a leftover odd pixel goes to the right or bottom.
    const QSize shownSize = turnsIntoFrame ? turnedSize : picture.size();
    const QPoint topLeft((width - shownSize.width()) / 2, (height - shownSize.height()) / 2);
    if (turnsIntoFrame && !copyTurnedPicture(picture, quarterTurns, frame, topLeft)) {
        return std::nullopt;
    }
    {
        QPainter painter(&frame);
        if (!turnsIntoFrame) {
            painter.drawImage(topLeft, picture);
        }
        if (slide.TitleShow) {
            drawTitle(painter, frame, slide);
        }
    }
    frame.reinterpretAsFormat(QImage::Format_ARGB32);
    return frame;
}

} // namespace FrameRenderer
