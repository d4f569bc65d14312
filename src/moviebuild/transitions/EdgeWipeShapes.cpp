// Edges that move across the frame: bars, boxes, diagonals, barn doors, vees and
// zig-zags. All of them are linear ramps in the frame's own 0..1 coordinates, so they
// stretch with the frame and reach its far corners exactly at the end.
#include "moviebuild/transitions/WipeShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace transitions {

namespace {

constexpr float kZigZagTeeth = 8;
constexpr float kZigZagDepth = 1.0f / 16;

// 0 at tooth tips, 1 at the notches between them.
float zigZag(float along)
{
    return 2 * std::abs(along * kZigZagTeeth - std::floor(along * kZigZagTeeth) - 0.5f);
}

float fromMiddle(float t)
{
    return std::abs(t - 0.5f);
}
float fromNearEdge(float t)
{
    return std::min(t, 1 - t);
}

using Separable = WipeShape::Separable;

// Bars, boxes and barn doors: the larger of a number across and one down.
std::optional<Separable> separableOrder(int code)
{
    switch (code) {
    case 1:
        return Separable { [](float u) { return u; }, nullptr };
    case 2:
        return Separable { nullptr, [](float v) { return v; } };
    // A box grows from a corner.
    case 3:
        return Separable { [](float u) { return u; }, [](float v) { return v; } };
    case 4:
        return Separable { [](float u) { return 1 - u; }, [](float v) { return v; } };
    case 5:
        return Separable { [](float u) { return 1 - u; }, [](float v) { return 1 - v; } };
    case 6:
        return Separable { [](float u) { return u; }, [](float v) { return 1 - v; } };
    // Four boxes from the corners inwards; four boxes from the quadrant centres outwards.
    case 7:
        return Separable { fromNearEdge, fromNearEdge };
    case 8: {
        const auto inQuadrant = [](float t) { return fromMiddle(2 * t - std::floor(2 * t)); };
        return Separable { inQuadrant, inQuadrant };
    }
    // Barn doors open from the centre line.
    case 21:
        return Separable { fromMiddle, nullptr };
    case 22:
        return Separable { nullptr, fromMiddle };
    // A box grows from the middle of one edge.
    case 23:
        return Separable { [](float u) { return 2 * fromMiddle(u); }, [](float v) { return v; } };
    case 24:
        return Separable { [](float u) { return 1 - u; },
            [](float v) { return 2 * fromMiddle(v); } };
    case 25:
        return Separable { [](float u) { return 2 * fromMiddle(u); },
            [](float v) { return 1 - v; } };
    case 26:
        return Separable { [](float u) { return u; }, [](float v) { return 2 * fromMiddle(v); } };
    default:
        return std::nullopt;
    }
}

// Every other edge: a number of u and v together, pixel by pixel.
std::optional<WipeShape> edgeShape(int code)
{
    switch (code) {
    // A diagonal line crosses from one corner to the other.
    case 41:
        return wipeShapeOf([](float u, float v) { return u + v; });
    case 42:
        return wipeShapeOf([](float u, float v) { return (1 - u) + v; });
    // Two wedges come in from opposite edges.
    case 43:
        return wipeShapeOf([](float u, float v) { return fromNearEdge(v) + fromMiddle(u); });
    case 44:
        return wipeShapeOf([](float u, float v) { return fromNearEdge(u) + fromMiddle(v); });
    // A diagonal splits and opens towards the other two corners.
    case 45:
        return wipeShapeOf([](float u, float v) { return std::abs(u + v - 1); });
    case 46:
        return wipeShapeOf([](float u, float v) { return std::abs(u - v); });
    // Both diagonals open at once (a cross); a diamond opens both ways.
    case 47:
        return wipeShapeOf(
            [](float u, float v) { return std::min(std::abs(u - v), std::abs(u + v - 1)); });
    case 48:
        return wipeShapeOf(
            [](float u, float v) { return std::abs(fromMiddle(u) + fromMiddle(v) - 0.5f); });
    // A filled wedge travels across, its point first.
    case 61:
        return wipeShapeOf([](float u, float v) { return v + fromMiddle(u); });
    case 62:
        return wipeShapeOf([](float u, float v) { return (1 - u) + fromMiddle(v); });
    case 63:
        return wipeShapeOf([](float u, float v) { return (1 - v) + fromMiddle(u); });
    case 64:
        return wipeShapeOf([](float u, float v) { return u + fromMiddle(v); });
    // A hollow V from the middle of one edge to the far corners opens both ways.
    case 65:
        return wipeShapeOf([](float u, float v) { return std::abs(2 * fromMiddle(u) + v - 1); });
    case 66:
        return wipeShapeOf([](float u, float v) { return std::abs(u - 2 * fromMiddle(v)); });
    case 67:
        return wipeShapeOf([](float u, float v) { return std::abs(2 * fromMiddle(u) - v); });
    case 68:
        return wipeShapeOf([](float u, float v) { return std::abs((1 - u) - 2 * fromMiddle(v)); });
    // Zig-zag edges, alone or as barn doors.
    case 71:
        return wipeShapeOf([](float u, float v) { return u + kZigZagDepth * zigZag(v); });
    case 72:
        return wipeShapeOf([](float u, float v) { return v + kZigZagDepth * zigZag(u); });
    case 73:
        return wipeShapeOf(
            [](float u, float v) { return 2 * fromMiddle(u) + 2 * kZigZagDepth * zigZag(v); });
    case 74:
        return wipeShapeOf(
            [](float u, float v) { return 2 * fromMiddle(v) + 2 * kZigZagDepth * zigZag(u); });
    default:
        return std::nullopt;
    }
}

} // namespace

WipeShape separableWipeShape(WipeShape::Separable parts)
{
    constexpr float kNone = -std::numeric_limits<float>::infinity();
    return WipeShape {
        [parts](float u, float v) {
            return std::max(parts.across != nullptr ? parts.across(u) : kNone,
                parts.down != nullptr ? parts.down(v) : kNone);
        },
        parts,
    };
}

std::optional<WipeShape> edgeWipeShape(int code, FrameSize)
{
    if (const std::optional<Separable> parts = separableOrder(code)) {
        return separableWipeShape(*parts);
    }
    return edgeShape(code);
}

} // namespace transitions
