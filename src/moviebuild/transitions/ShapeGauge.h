#pragma once

#include <span>
#include <vector>

namespace transitions {

struct Point2 {
    float x = 0;
    float y = 0;
};

// The scale at which a shape around the origin, grown from nothing, first covers a
// point: 1 on the shape's outline, 0 at the origin, 2 twice as far out. An iris wipe is
// its shape's gauge, so the shape keeps its form while it grows.

// A polygon whose every outline point is seen from the origin (stars, arrowheads, a heart).
class StarPolygonGauge {
public:
    // The vertices in order around the origin, either way round.
    explicit StarPolygonGauge(std::vector<Point2> vertices);
    [[nodiscard]] float operator()(Point2 p) const;
    // The gauges of many points, the same numbers as one by one: their directions are
    // worked out in one loop that runs in vector registers. Both spans are as long.
    void operator()(std::span<const Point2> points, std::span<float> gauges) const;

private:
    [[nodiscard]] float gaugeAt(Point2 p, float angle) const;

    struct Edge {
        float angle = 0; // direction of the edge's first vertex from the origin, 0..2pi
        float nx = 0;
        float ny = 0;
        float distance = 1;
    };
    std::vector<Edge> edges_; // sorted by angle
};

// A disc of radius r around centre c. With the origin inside the disc this is its gauge;
// with the origin outside, the scale at which the grown disc first reaches the point
// (a very large number when it never does).
[[nodiscard]] float discGauge(Point2 p, Point2 centre, float radius);

} // namespace transitions
