#pragma once

#include <QMouseEvent>
#include <QPoint>
#include <QSize>

#include <algorithm>
#include <cmath>

// Press tracking shared by the drawn buttons.
namespace CanvasMouse {

// A drawn button counts its far edges as inside: the column x = width and the row
// y = height, one pixel beyond its area, still take a release.
[[nodiscard]] inline bool isInside(QSize size, int x, int y)
{
    return x >= 0 && x <= size.width() && y >= 0 && y <= size.height();
}

// The event's position in whole pixels of the control, rounded down so that a point
// just left of or above the control stays outside.
[[nodiscard]] inline QPoint point(const QMouseEvent& event)
{
    const QPointF at = event.position();
    const auto whole = [](qreal v) {
        constexpr qreal kLimit = 1.0e9;
        return static_cast<int>(std::floor(std::clamp(v, -kLimit, kLimit)));
    };
    return { whole(at.x()), whole(at.y()) };
}

} // namespace CanvasMouse
