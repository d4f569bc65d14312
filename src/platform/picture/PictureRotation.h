#pragma once

#include <QColor>
#include <QImage>

// Returns a new 32-bit picture turned by angleDegrees counter-clockwise (the slide's rotate-left
// command adds 90, so angles count that way); 90 and 270 exchange width and height. Right angles
// move pixels exactly and keep transparency. Any other angle gives the turned picture's bounding
// box, where fill paints what the picture does not cover. A null picture, or one that cannot be
// made, gives a null picture.
[[nodiscard]] QImage rotatePicture(const QImage& picture, double angleDegrees, const QColor& fill);

// Copies picture turned by quarterTurns quarter turns counter-clockwise into target, its top-left
// corner at topLeft, with the same pixels rotatePicture gives, but without making the turned
// copy. The picture must be RGB32 or ARGB32 and the target 32-bit (the pixels are copied as
// they are, so a premultiplied target suits only an opaque picture), and the turned picture
// must lie inside target; false, and target untouched, otherwise.
[[nodiscard]] bool copyTurnedPicture(
    const QImage& picture, int quarterTurns, QImage& target, QPoint topLeft);

// The angle brought into [0, 360); NaN and infinities count as 0.
[[nodiscard]] double normalizedAngleDegrees(double angleDegrees);
