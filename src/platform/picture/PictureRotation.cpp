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

} // namespace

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
