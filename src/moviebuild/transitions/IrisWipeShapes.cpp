// Shapes that grow from the centre of the frame. Boxes, diamonds, ovals and rounded
// rectangles stretch with the frame; the named figures (triangles, stars, the heart, ...)
// keep their proportions, so a circle stays round on a wide frame.
#include "moviebuild/transitions/ShapeGauge.h"
#include "moviebuild/transitions/WipeShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>

namespace transitions {

namespace {

struct Place {
    Point2 stretched; // -1..1 across and up the frame
    Point2 square; // -1..1 up the frame, the same unit across
};

// Turns a point counter-clockwise by quarter turns.
Point2 turned(Point2 p, int quarterTurns)
{
    switch (quarterTurns & 3) {
    case 1:
        return { -p.y, p.x };
    case 2:
        return { -p.x, -p.y };
    case 3:
        return { p.y, -p.x };
    default:
        return p;
    }
}

std::vector<Point2> regularPolygon(int corners, float firstAngleDegrees)
{
    std::vector<Point2> points;
    for (int i = 0; i < corners; ++i) {
        const float angle
            = (firstAngleDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(corners))
            * kPi / 180;
        points.push_back({ std::cos(angle), std::sin(angle) });
    }
    return points;
}

std::vector<Point2> star(int points, float innerRadius)
{
    std::vector<Point2> outline;
    for (int i = 0; i < 2 * points; ++i) {
        const float radius = (i % 2 == 0) ? 1.0f : innerRadius;
        const float angle = kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
        outline.push_back({ radius * std::cos(angle), radius * std::sin(angle) });
    }
    return outline;
}

// The classic heart curve, centred on a point from which all of it is seen.
std::vector<Point2> heart()
{
    constexpr int kSteps = 256;
    std::vector<Point2> outline;
    for (int i = 0; i < kSteps; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / kSteps;
        const float s = std::sin(t);
        const float x = 16 * s * s * s;
        const float y
            = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        outline.push_back({ x / 16, (y + 1) / 16 });
    }
    return outline;
}

// A figure written pointing up, turned clockwise to point right, down or left: its gauge
// at a point is the upright figure's gauge at that point turned back. Its rows hand the
// gauge a chunk of points at a time.
WipeShape pointedFigure(std::vector<Point2> outline, int quarterTurns, float aspect)
{
    auto gauge = std::make_shared<const StarPolygonGauge>(std::move(outline));
    const auto pointAt = [aspect, quarterTurns](float u, float v) {
        return turned({ (2 * u - 1) * aspect, 1 - 2 * v }, quarterTurns);
    };
    WipeShape shape { [gauge, pointAt](float u, float v) { return (*gauge)(pointAt(u, v)); } };
    shape.rowOrders = [gauge, pointAt](float v, std::span<float> row) {
        constexpr std::size_t kChunk = 256;
        std::array<Point2, kChunk> points;
        const auto width = static_cast<float>(row.size());
        for (std::size_t first = 0; first < row.size(); first += kChunk) {
            const std::size_t count = std::min(kChunk, row.size() - first);
            for (std::size_t i = 0; i < count; ++i) {
                points[i] = pointAt((static_cast<float>(first + i) + 0.5f) / width, v);
            }
            (*gauge)(std::span(points.data(), count), row.subspan(first, count));
        }
    };
    return shape;
}

// A lens between two circle arcs, pointed at its left and right ends.
float eyeGauge(Point2 p, float halfWidth, float halfHeight)
{
    const float radius = (halfWidth * halfWidth + halfHeight * halfHeight) / (2 * halfHeight);
    const float offset = radius - halfHeight;
    return std::max(discGauge(p, { 0, offset }, radius), discGauge(p, { 0, -offset }, radius));
}

// A rectangle with round corners: the gauge of a union is the smallest of its parts'.
float roundRectGauge(Point2 p, float halfWidth, float halfHeight, float cornerRadius)
{
    const float innerWidth = halfWidth - cornerRadius;
    const float innerHeight = halfHeight - cornerRadius;
    const float x = std::abs(p.x);
    const float y = std::abs(p.y);
    const float wide = std::max(x / halfWidth, y / innerHeight);
    const float tall = std::max(x / innerWidth, y / halfHeight);
    const float corner = discGauge({ x, y }, { innerWidth, innerHeight }, cornerRadius);
    return std::min({ wide, tall, corner });
}

// A round head over a stem that widens downwards. It grows from just below the head's
// centre, so the head fills most of the frame and reaches the corners last, at an even
// pace like the circle's, while the stem shows below it.
float keyholeGauge(Point2 p)
{
    static const StarPolygonGauge stem(
        { { -0.18f, 0.05f }, { -0.4f, -1.2f }, { 0.4f, -1.2f }, { 0.18f, 0.05f } });
    return std::min(discGauge(p, { 0, 0.05f }, 0.5f), stem(p));
}

std::optional<WipeShape> irisShape(int code, float aspect)
{
    const auto shape = [aspect](auto gauge) {
        return wipeShapeOf([gauge, aspect](float u, float v) {
            Place place;
            place.stretched = { 2 * u - 1, 1 - 2 * v };
            place.square = { place.stretched.x * aspect, place.stretched.y };
            return gauge(place);
        });
    };
    switch (code) {
    case 101:
        return shape([](const Place& p) {
            return std::max(std::abs(p.stretched.x), std::abs(p.stretched.y));
        });
    case 102:
        return shape(
            [](const Place& p) { return std::abs(p.stretched.x) + std::abs(p.stretched.y); });
    case 103:
        return pointedFigure(regularPolygon(3, 90), 0, aspect);
    case 104:
        return pointedFigure(regularPolygon(3, 90), 1, aspect);
    case 105:
        return pointedFigure(regularPolygon(3, 90), 2, aspect);
    case 106:
        return pointedFigure(regularPolygon(3, 90), 3, aspect);
    case 107:
    case 108:
    case 109:
    case 110:
        return pointedFigure(
            { { 0, 1 }, { -0.85f, -0.7f }, { 0, -0.35f }, { 0.85f, -0.7f } }, code - 107, aspect);
    case 111:
        return pointedFigure(regularPolygon(5, 90), 0, aspect);
    case 112:
        return pointedFigure(regularPolygon(5, 90), 2, aspect);
    case 113:
        return pointedFigure(regularPolygon(6, 0), 0, aspect);
    case 114:
        return pointedFigure(regularPolygon(6, 90), 0, aspect);
    case 119:
        return shape([](const Place& p) {
            return std::sqrt(p.square.x * p.square.x + p.square.y * p.square.y);
        });
    case 120:
        return shape([](const Place& p) {
            return std::sqrt(p.square.x * p.square.x / 4 + p.square.y * p.square.y);
        });
    case 121:
        return shape([](const Place& p) {
            return std::sqrt(p.square.x * p.square.x + p.square.y * p.square.y / 4);
        });
    case 122:
        return shape([](const Place& p) { return eyeGauge(p.square, 1, 0.45f); });
    case 123:
        return shape([](const Place& p) { return eyeGauge({ p.square.y, p.square.x }, 1, 0.45f); });
    case 124:
        return shape([](const Place& p) { return roundRectGauge(p.square, 1, 0.6f, 0.25f); });
    case 125:
        return shape([](const Place& p) { return roundRectGauge(p.square, 0.6f, 1, 0.25f); });
    case 127:
        return pointedFigure(star(4, 0.38f), 0, aspect);
    case 128:
        return pointedFigure(star(5, 0.382f), 0, aspect);
    case 129:
        return pointedFigure(star(6, 0.5f), 0, aspect);
    case 130:
        return pointedFigure(heart(), 0, aspect);
    case 131:
        return shape([](const Place& p) { return keyholeGauge(p.square); });
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<WipeShape> irisWipeShape(int code, FrameSize frame)
{
    return irisShape(code, frame.height > 0 ? frame.width / frame.height : 1);
}

} // namespace transitions
