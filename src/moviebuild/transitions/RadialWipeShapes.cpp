// Edges that sweep round a pivot: clock hands, pinwheels, fans, sweeps from an edge or a
// corner, saloon doors and windshield wipers. Every one of them is a few hands, each with
// its pivot, its starting direction and its way of turning; a pixel switches when the
// first hand that works on it reaches it. Angles are measured in pixels, so a hand turns
// at an even speed whatever the frame's shape.
#include "moviebuild/transitions/FastAngle.h"
#include "moviebuild/transitions/WipeShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace transitions {

namespace {

// Clock directions, clockwise from twelve o'clock.
constexpr float kTwelve = 0;
constexpr float kThree = kPi / 2;
constexpr float kSix = kPi;
constexpr float kNine = 3 * kPi / 2;
constexpr float kFullTurn = 2 * kPi;

enum class Turn {
    Clockwise,
    CounterClockwise,
    BothWays, // a fan: two edges open away from the starting direction
};

// The part of the frame a hand works on; the windshield wipers and the split fans give
// each half of the frame its own hand.
enum class Part { Whole, TopHalf, BottomHalf, LeftHalf, RightHalf };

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
constexpr Pivot kTopHalfCentre { 0.5f, 0.25f };
constexpr Pivot kBottomHalfCentre { 0.5f, 0.75f };
constexpr Pivot kLeftHalfCentre { 0.25f, 0.5f };
constexpr Pivot kRightHalfCentre { 0.75f, 0.5f };

struct Hand {
    Pivot pivot;
    float start = kTwelve;
    Turn turn = Turn::Clockwise;
    Part part = Part::Whole;
};

struct RadialWipe {
    int code = 0;
    std::vector<Hand> hands;
};

constexpr Turn cw = Turn::Clockwise;
constexpr Turn ccw = Turn::CounterClockwise;
constexpr Turn fan = Turn::BothWays;

const std::vector<RadialWipe>& radialWipes()
{
    static const std::vector<RadialWipe> table {
        // One clock hand round the centre.
        { 201, { { kCentre, kTwelve, cw } } },
        { 202, { { kCentre, kThree, cw } } },
        { 203, { { kCentre, kSix, cw } } },
        { 204, { { kCentre, kNine, cw } } },
        // Pinwheels: two or four hands on the centre, each sweeping its share of the turn.
        { 205, { { kCentre, kTwelve, cw }, { kCentre, kSix, cw } } },
        { 206, { { kCentre, kThree, cw }, { kCentre, kNine, cw } } },
        { 207,
            { { kCentre, kTwelve, cw }, { kCentre, kThree, cw }, { kCentre, kSix, cw },
                { kCentre, kNine, cw } } },
        // Fans opening round the centre, from one direction or two opposite ones.
        { 211, { { kCentre, kTwelve, fan } } },
        { 212, { { kCentre, kThree, fan } } },
        { 213, { { kCentre, kTwelve, fan }, { kCentre, kSix, fan } } },
        { 214, { { kCentre, kThree, fan }, { kCentre, kNine, fan } } },
        // One hand on the middle of an edge, sweeping half a turn from along that edge.
        { 221, { { kTopMiddle, kThree, cw } } },
        { 222, { { kRightMiddle, kSix, cw } } },
        { 223, { { kBottomMiddle, kNine, cw } } },
        { 224, { { kLeftMiddle, kTwelve, cw } } },
        // Hands on the middles of two opposite edges, turning the same way or opposite ways.
        { 225, { { kTopMiddle, kThree, cw }, { kBottomMiddle, kNine, cw } } },
        { 226, { { kLeftMiddle, kTwelve, cw }, { kRightMiddle, kSix, cw } } },
        { 227, { { kTopMiddle, kThree, cw }, { kBottomMiddle, kThree, ccw } } },
        { 228, { { kLeftMiddle, kTwelve, cw }, { kRightMiddle, kTwelve, ccw } } },
        // A fan opening from the middle of an edge, or from two opposite ones, each filling
        // its own half.
        { 231, { { kTopMiddle, kSix, fan } } },
        { 232, { { kRightMiddle, kNine, fan } } },
        { 233, { { kBottomMiddle, kTwelve, fan } } },
        { 234, { { kLeftMiddle, kThree, fan } } },
        { 235,
            { { kTopMiddle, kSix, fan, Part::TopHalf },
                { kBottomMiddle, kTwelve, fan, Part::BottomHalf } } },
        { 236,
            { { kLeftMiddle, kThree, fan, Part::LeftHalf },
                { kRightMiddle, kNine, fan, Part::RightHalf } } },
        // One hand on a corner, a quarter turn from along one edge to along the other.
        { 241, { { kTopLeft, kThree, cw } } },
        { 242, { { kBottomLeft, kThree, ccw } } },
        { 243, { { kBottomRight, kNine, cw } } },
        { 244, { { kTopRight, kNine, ccw } } },
        // Hands on two opposite corners turning the same way.
        { 245, { { kTopLeft, kThree, cw }, { kBottomRight, kNine, cw } } },
        { 246, { { kBottomLeft, kThree, ccw }, { kTopRight, kNine, ccw } } },
        // Saloon doors: hands on the two corners of one edge swing away from it.
        { 251, { { kTopLeft, kThree, cw }, { kTopRight, kNine, ccw } } },
        { 252, { { kTopLeft, kSix, ccw }, { kBottomLeft, kTwelve, cw } } },
        { 253, { { kBottomLeft, kThree, ccw }, { kBottomRight, kNine, cw } } },
        { 254, { { kTopRight, kSix, cw }, { kBottomRight, kTwelve, ccw } } },
        // Windshield wipers: each half of the frame has a hand pivoted at its centre. The two
        // start on the centre line pointing at each other and turn outwards, so the
        // incoming picture opens from the middle of the named side.
        { 261,
            { { kTopHalfCentre, kSix, ccw, Part::TopHalf },
                { kBottomHalfCentre, kTwelve, cw, Part::BottomHalf } } },
        { 262,
            { { kLeftHalfCentre, kThree, ccw, Part::LeftHalf },
                { kRightHalfCentre, kNine, cw, Part::RightHalf } } },
        { 263,
            { { kTopHalfCentre, kTwelve, fan, Part::TopHalf },
                { kBottomHalfCentre, kSix, fan, Part::BottomHalf } } },
        { 264,
            { { kLeftHalfCentre, kNine, fan, Part::LeftHalf },
                { kRightHalfCentre, kThree, fan, Part::RightHalf } } },
    };
    return table;
}

// An angle of less than a turn either way, as 0..2pi.
float wrapped(float angle)
{
    return angle < 0 ? angle + kFullTurn : (angle >= kFullTurn ? angle - kFullTurn : angle);
}

bool worksOn(Part part, float u, float v)
{
    switch (part) {
    case Part::TopHalf:
        return v < 0.5f;
    case Part::BottomHalf:
        return v >= 0.5f;
    case Part::LeftHalf:
        return u < 0.5f;
    case Part::RightHalf:
        return u >= 0.5f;
    case Part::Whole:
        break;
    }
    return true;
}

// The clock direction of (u, v) seen from a pivot, in a frame of the given size.
float directionFrom(Pivot pivot, FrameSize frame, float u, float v)
{
    const float dx = (u - pivot.u) * frame.width;
    const float dy = (v - pivot.v) * frame.height;
    return wrapped(fastAtan2(dx, -dy));
}

// How far a hand has turned when it reaches the direction.
// How far a hand has turned when it reaches the direction, for each way of turning.
float turnedClockwise(float start, float direction)
{
    return wrapped(direction - start);
}
float turnedCounterClockwise(float start, float direction)
{
    return wrapped(start - direction);
}
float turnedBothWays(float start, float direction)
{
    const float apart = wrapped(direction - start);
    return std::min(apart, kFullTurn - apart);
}

float turnedTo(const Hand& hand, float direction)
{
    switch (hand.turn) {
    case Turn::Clockwise:
        return turnedClockwise(hand.start, direction);
    case Turn::CounterClockwise:
        return turnedCounterClockwise(hand.start, direction);
    case Turn::BothWays:
        break;
    }
    return turnedBothWays(hand.start, direction);
}

// A hand turning through the directions of pixels first..end of a chunk, onto the
// orders so far; one loop per way of turning, so that each runs in vector registers.
void turnThrough(const Hand& hand, const float* directions, int first, int end, float* orders)
{
    const auto apply = [&](auto turned) {
        for (int i = first; i < end; ++i) {
            orders[i] = std::min(orders[i], turned(hand.start, directions[i]));
        }
    };
    switch (hand.turn) {
    case Turn::Clockwise:
        apply(turnedClockwise);
        return;
    case Turn::CounterClockwise:
        apply(turnedCounterClockwise);
        return;
    case Turn::BothWays:
        apply(turnedBothWays);
        return;
    }
}

// The orders of a row: the pixels' directions are worked out once for each pivot, then
// every hand on that pivot turns through them, in chunks that stay on the stack.
void orderRow(const std::vector<Hand>& hands, FrameSize frame, float v, std::span<float> row)
{
    constexpr int kChunk = 256;
    float directions[kChunk];
    const auto width = static_cast<int>(row.size());
    for (int first = 0; first < width; first += kChunk) {
        const int count = std::min(kChunk, width - first);
        const auto uAt
            = [&](int i) { return (static_cast<float>(first + i) + 0.5f) / frame.width; };
        // The chunk's pixels left of the frame's middle are 0..leftEnd.
        int leftEnd = 0;
        for (int end = count; leftEnd < end;) {
            const int middle = leftEnd + (end - leftEnd) / 2;
            if (worksOn(Part::LeftHalf, uAt(middle), v)) {
                leftEnd = middle + 1;
            } else {
                end = middle;
            }
        }
        float* orders = row.data() + first;
        std::fill(orders, orders + count, std::numeric_limits<float>::infinity());
        const Pivot* pivot = nullptr;
        for (const Hand& hand : hands) {
            if ((hand.part == Part::TopHalf || hand.part == Part::BottomHalf)
                && !worksOn(hand.part, 0.5f, v)) {
                continue;
            }
            if (pivot == nullptr || pivot->u != hand.pivot.u || pivot->v != hand.pivot.v) {
                pivot = &hand.pivot;
                for (int i = 0; i < count; ++i) {
                    directions[i] = directionFrom(hand.pivot, frame, uAt(i), v);
                }
            }
            turnThrough(hand, directions, hand.part == Part::RightHalf ? leftEnd : 0,
                hand.part == Part::LeftHalf ? leftEnd : count, orders);
        }
    }
}

} // namespace

std::optional<WipeShape> radialWipeShape(int code, FrameSize frame)
{
    const auto& table = radialWipes();
    const auto wipe = std::find_if(
        table.begin(), table.end(), [code](const RadialWipe& w) { return w.code == code; });
    if (wipe == table.end()) {
        return std::nullopt;
    }
    WipeShape shape { [hands = wipe->hands, frame](float u, float v) {
        float order = std::numeric_limits<float>::infinity();
        // Hands on one pivot (the pinwheels) share the pixel's direction.
        const Pivot* pivot = nullptr;
        float direction = 0;
        for (const Hand& hand : hands) {
            if (!worksOn(hand.part, u, v)) {
                continue;
            }
            if (pivot == nullptr || pivot->u != hand.pivot.u || pivot->v != hand.pivot.v) {
                pivot = &hand.pivot;
                direction = directionFrom(hand.pivot, frame, u, v);
            }
            order = std::min(order, turnedTo(hand, direction));
        }
        return order;
    } };
    shape.rowOrders = [hands = wipe->hands, frame](
                          float v, std::span<float> row) { orderRow(hands, frame, v, row); };
    return shape;
}

} // namespace transitions
