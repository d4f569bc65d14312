#include "platform/picture/PictureRotation.h"

#include <QPainter>
#include <QTransform>
#include <cmath>
#include <utility>

double normalizedAngleDegrees(double angleDegrees)
{
    if (!std::isfinite(angleDegrees)) {
        return 0.0;
    }
    double angle = std::fmod(angleDegrees, 360.0);
    if (angle < 0.0) {
        angle += 360.0;
    }
    // fmod of a tiny negative value plus 360 can round to 360 itself.
    return angle >= 360.0 ? 0.0 : angle;
}

namespace {

QImage rotateByRightAngle(const QImage& source, int quarterTurnsCounterClockwise)
{
    if (quarterTurnsCounterClockwise == 0) {
        return source.copy();
    }
    // Qt's y axis points down, so a positive angle turns clockwise on screen; negate it. The
    // transform of an exact multiple of 90 degrees is exact, and QImage moves the pixels without
    // resampling.
    QTransform turn;
    turn.rotate(-90.0 * quarterTurnsCounterClockwise);
    return source.transformed(turn);
}

QImage rotateByAnyAngle(const QImage& source, double angleDegrees, const QColor& fill)
{
    QTransform turn;
    turn.rotate(-angleDegrees);
    const QRectF bounds = turn.mapRect(QRectF(source.rect()));
    const QSize size(static_cast<int>(std::ceil(bounds.width() - 1e-6)),
        static_cast<int>(std::ceil(bounds.height() - 1e-6)));
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull()) {
        return {};
    }
    result.fill(fill);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.rotate(-angleDegrees);
    painter.drawImage(QPointF(-source.width() / 2.0, -source.height() / 2.0), source);
    painter.end();
    // In place: the turned picture is as large as the frame it is shown in.
    return std::move(result).convertToFormat(QImage::Format_ARGB32);
}

bool is32Bit(const QImage& picture)
{
    switch (picture.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

} // namespace

bool copyTurnedPicture(const QImage& picture, int quarterTurns, QImage& target, QPoint topLeft)
{
    const int turns = ((quarterTurns % 4) + 4) % 4;
    const int width = picture.width();
    const int height = picture.height();
    const QSize turned = turns % 2 == 0 ? picture.size() : picture.size().transposed();
    const bool straight = picture.format() == QImage::Format_RGB32
        || picture.format() == QImage::Format_ARGB32;
    if (picture.isNull() || !straight || !is32Bit(target)
        || !target.rect().contains(QRect(topLeft, turned))) {
        return false;
    }
    // Turned pixel (x, y) comes from the picture's pixel at these coordinates: the picture's
    // top-right corner turns to the top-left for a quarter turn counter-clockwise.
    const auto sourceOf = [turns, width, height](int x, int y) -> QPoint {
        switch (turns) {
        case 1:
            return { width - 1 - y, x };
        case 2:
            return { width - 1 - x, height - 1 - y };
        case 3:
            return { y, height - 1 - x };
        default:
            return { x, y };
        }
    };
    const qsizetype sourceStride = picture.bytesPerLine() / 4;
    const auto* source = reinterpret_cast<const QRgb*>(picture.constBits());
    for (int y = 0; y < turned.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(target.scanLine(topLeft.y() + y)) + topLeft.x();
        for (int x = 0; x < turned.width(); ++x) {
            const QPoint from = sourceOf(x, y);
            row[x] = source[from.y() * sourceStride + from.x()];
        }
    }
    return true;
}

QImage rotatePicture(const QImage& picture, double angleDegrees, const QColor& fill)
{
    if (picture.isNull()) {
        return {};
    }
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    if (source.isNull()) {
        return {};
    }
    const double angle = normalizedAngleDegrees(angleDegrees);
    if (angle == 0.0 || angle == 90.0 || angle == 180.0 || angle == 270.0) {
        return rotateByRightAngle(source, static_cast<int>(angle) / 90);
    }
    return rotateByAnyAngle(source, angle, fill);
}
