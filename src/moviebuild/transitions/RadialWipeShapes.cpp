// Edges that sweep round a pivot: clock hands, pinwheels, fans, sweeps from an edge or a
// corner, saloon doors and windshield wipers. Angles are measured in pixels, so a hand
// turns at an even speed whatever the frame's shape.
#include "moviebuild/transitions/WipeShape.h"

#include <cmath>

namespace transitions {

namespace {

// Clock directions, clockwise from twelve o'clock.
constexpr float kTwelve = 0;
constexpr float kThree = kPi / 2;
constexpr float kSix = kPi;
constexpr float kNine = 3 * kPi / 2;
constexpr float kFullTurn = 2 * kPi;

enum class Turn { Clockwise, CounterClockwise };

struct Pivot {
    float u = 0.5f;
    float v = 0.5f;
};

constexpr Pivot kCentre { 0.5f, 0.5f };
constexpr Pivot kTopMiddle { 0.5f, 0 };
constexpr Pivot kBottomMiddle { 0.5f, 1 };
constexpr Pivot kLeftMiddle { 0, 0.5f };
constexpr Pivot kRightMiddle { 1, 0.5f };
constexpr Pivot kTopLeft { 0, 0 };
constexpr Pivot kTopRight { 1, 0 };
constexpr Pivot kBottomLeft { 0, 1 };
constexpr Pivot kBottomRight { 1, 1 };

float wrapped(float angle)
{
    angle = std::fmod(angle, kFullTurn);
    return angle < 0 ? angle + kFullTurn : angle;
}

class Sweeps {
public:
    explicit Sweeps(FrameSize frame)
        : frame_(frame)
    { }

    // The clock direction of (u, v) seen from the pivot.
    [[nodiscard]] float direction(Pivot pivot, float u, float v) const
    {
        const float dx = (u - pivot.u) * frame_.width;
        const float dy = (v - pivot.v) * frame_.height;
        return wrapped(std::atan2(dx, -dy));
    }

    // How far a hand starting at the clock direction start has turned when it reaches (u, v).
    [[nodiscard]] float swept(Pivot pivot, float start, Turn turn, float u, float v) const
    {
        const float to = direction(pivot, u, v);
        return turn == Turn::Clockwise ? wrapped(to - start) : wrapped(start - to);
    }

    // How far two hands opening both ways from the axis have turned when one reaches (u, v).
    [[nodiscard]] float fan(Pivot pivot, float axis, float u, float v) const
    {
        const float apart = wrapped(direction(pivot, u, v) - axis);
        return std::min(apart, kFullTurn - apart);
    }

private:
    FrameSize frame_;
};

std::function<float(float, float)> radialOrder(int code, const Sweeps& s)
{
    constexpr Turn cw = Turn::Clockwise;
    constexpr Turn ccw = Turn::CounterClockwise;
    switch (code) {
    // One clock hand round the centre.
    case 201:
        return [s](float u, float v) { return s.swept(kCentre, kTwelve, cw, u, v); };
    case 202:
        return [s](float u, float v) { return s.swept(kCentre, kThree, cw, u, v); };
    case 203:
        return [s](float u, float v) { return s.swept(kCentre, kSix, cw, u, v); };
    case 204:
        return [s](float u, float v) { return s.swept(kCentre, kNine, cw, u, v); };
    // Pinwheels: two or four hands at once.
    case 205:
        return
            [s](float u, float v) { return std::fmod(s.swept(kCentre, kTwelve, cw, u, v), kPi); };
    case 206:
        return [s](float u, float v) { return std::fmod(s.swept(kCentre, kThree, cw, u, v), kPi); };
    case 207:
        return [s](float u, float v) {
            return std::fmod(s.swept(kCentre, kTwelve, cw, u, v), kPi / 2);
        };
    // Fans opening round the centre, from one or two directions.
    case 211:
        return [s](float u, float v) { return s.fan(kCentre, kTwelve, u, v); };
    case 212:
        return [s](float u, float v) { return s.fan(kCentre, kThree, u, v); };
    case 213:
        return [s](float u, float v) {
            return std::min(s.fan(kCentre, kTwelve, u, v), s.fan(kCentre, kSix, u, v));
        };
    case 214:
        return [s](float u, float v) {
            return std::min(s.fan(kCentre, kThree, u, v), s.fan(kCentre, kNine, u, v));
        };
    // One hand pivoting on the middle of an edge, sweeping half a turn.
    case 221:
        return [s](float u, float v) { return s.swept(kTopMiddle, kThree, cw, u, v); };
    case 222:
        return [s](float u, float v) { return s.swept(kRightMiddle, kSix, cw, u, v); };
    case 223:
        return [s](float u, float v) { return s.swept(kBottomMiddle, kNine, cw, u, v); };
    case 224:
        return [s](float u, float v) { return s.swept(kLeftMiddle, kTwelve, cw, u, v); };
    // Two hands on the middles of opposite edges.
    case 225:
        return [s](float u, float v) {
            return std::min(
                s.swept(kTopMiddle, kThree, cw, u, v), s.swept(kBottomMiddle, kNine, cw, u, v));
        };
    case 226:
        return [s](float u, float v) {
            return std::min(
                s.swept(kLeftMiddle, kTwelve, cw, u, v), s.swept(kRightMiddle, kSix, cw, u, v));
        };
    case 227:
        return [s](float u, float v) {
            return std::min(
                s.swept(kTopMiddle, kThree, cw, u, v), s.swept(kBottomMiddle, kThree, ccw, u, v));
        };
    case 228:
        return [s](float u, float v) {
            return std::min(
                s.swept(kLeftMiddle, kTwelve, cw, u, v), s.swept(kRightMiddle, kTwelve, ccw, u, v));
        };
    // A fan opening from the middle of an edge, in one half or in both.
    case 231:
        return [s](float u, float v) { return s.fan(kTopMiddle, kSix, u, v); };
    case 232:
        return [s](float u, float v) { return s.fan(kRightMiddle, kNine, u, v); };
    case 233:
        return [s](float u, float v) { return s.fan(kBottomMiddle, kTwelve, u, v); };
    case 234:
        return [s](float u, float v) { return s.fan(kLeftMiddle, kThree, u, v); };
    case 235:
        return [s](float u, float v) {
            return v < 0.5f ? s.fan(kTopMiddle, kSix, u, v) : s.fan(kBottomMiddle, kTwelve, u, v);
        };
    case 236:
        return [s](float u, float v) {
            return u < 0.5f ? s.fan(kLeftMiddle, kThree, u, v) : s.fan(kRightMiddle, kNine, u, v);
        };
    // One hand pivoting on a corner, a quarter turn along the frame.
    case 241:
        return [s](float u, float v) { return s.swept(kTopLeft, kThree, cw, u, v); };
    case 242:
        return [s](float u, float v) { return s.swept(kBottomLeft, kThree, ccw, u, v); };
    case 243:
        return [s](float u, float v) { return s.swept(kBottomRight, kNine, cw, u, v); };
    case 244:
        return [s](float u, float v) { return s.swept(kTopRight, kNine, ccw, u, v); };
    // Two hands on opposite corners turning the same way.
    case 245:
        return [s](float u, float v) {
            return std::min(
                s.swept(kTopLeft, kThree, cw, u, v), s.swept(kBottomRight, kNine, cw, u, v));
        };
    case 246:
        return [s](float u, float v) {
            return std::min(
                s.swept(kBottomLeft, kThree, ccw, u, v), s.swept(kTopRight, kNine, ccw, u, v));
        };
    // Saloon doors: hands on the two corners of one edge swing away from it.
    case 251:
        return [s](float u, float v) {
            return std::min(
                s.swept(kTopLeft, kThree, cw, u, v), s.swept(kTopRight, kNine, ccw, u, v));
        };
    case 252:
        return [s](float u, float v) {
            return std::min(
                s.swept(kTopLeft, kSix, ccw, u, v), s.swept(kBottomLeft, kTwelve, cw, u, v));
        };
    case 253:
        return [s](float u, float v) {
            return std::min(
                s.swept(kBottomLeft, kThree, ccw, u, v), s.swept(kBottomRight, kNine, cw, u, v));
        };
    case 254:
        return [s](float u, float v) {
            return std::min(
                s.swept(kTopRight, kSix, cw, u, v), s.swept(kBottomRight, kTwelve, ccw, u, v));
        };
    // Windshield wipers: each half of the frame has its own pivot at its centre.
    case 261:
        return [s](float u, float v) {
            return v < 0.5f ? s.swept({ 0.5f, 0.25f }, kThree, ccw, u, v)
                            : s.swept({ 0.5f, 0.75f }, kThree, cw, u, v);
        };
    case 262:
        return [s](float u, float v) {
            return u < 0.5f ? s.swept({ 0.25f, 0.5f }, kTwelve, ccw, u, v)
                            : s.swept({ 0.75f, 0.5f }, kTwelve, cw, u, v);
        };
    case 263:
        return [s](float u, float v) {
            return v < 0.5f ? s.fan({ 0.5f, 0.25f }, kTwelve, u, v)
                            : s.fan({ 0.5f, 0.75f }, kSix, u, v);
        };
    case 264:
        return [s](float u, float v) {
            return u < 0.5f ? s.fan({ 0.25f, 0.5f }, kNine, u, v)
                            : s.fan({ 0.75f, 0.5f }, kThree, u, v);
        };
    default:
        return nullptr;
    }
}

} // namespace

std::optional<WipeShape> radialWipeShape(int code, FrameSize frame)
{
    auto order = radialOrder(code, Sweeps(frame));
    if (!order) {
        return std::nullopt;
    }
    return WipeShape { std::move(order), WipeEdge::Soft };
}

} // namespace transitions
