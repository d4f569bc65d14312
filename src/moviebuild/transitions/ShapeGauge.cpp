/*
 * Works out by how much a shape around the origin must be scaled to reach a point. The polygon's
 * constructor turns the vertices into edges sorted by direction; a query then finds the edge
 * facing the point by binary search and divides two dot products. The single and the batch call
 * both end in gaugeAt, so they agree. The disc keeps no state and solves a quadratic instead.
 */
#include "moviebuild/transitions/ShapeGauge.h"

#include "moviebuild/transitions/FastAngle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace transitions {

namespace {

float angleOf(float x, float y)
{
    // Negative angles move up one turn, so vertices and query points are compared on the same
    // scale: -pi/2 becomes 3pi/2.
    const float angle = fastAtan2(y, x);
    return angle < 0 ? angle + 2 * std::numbers::pi_v<float> : angle;
}

constexpr float kNever = std::numeric_limits<float>::max();

} // namespace

StarPolygonGauge::StarPolygonGauge(std::vector<Point2> vertices)
{
    const std::size_t count = vertices.size();
    // Walk counter-clockwise so each edge's outward side is on its right.
    float signedArea = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Point2 a = vertices[i];
        const Point2 b = vertices[(i + 1) % count];
        signedArea += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area, negative for a clockwise outline. Without the reversal
    // such an outline would get inward normals and negative distances, and gaugeAt would return 0.
    if (signedArea < 0) {
        std::reverse(vertices.begin(), vertices.end());
    }
    edges_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Point2 a = vertices[i];
        const Point2 b = vertices[(i + 1) % count];
        Edge edge;
        edge.angle = angleOf(a.x, a.y);
        // The normal is the edge turned a quarter turn clockwise, left unnormalised because its
        // length cancels in gaugeAt's quotient. From (1,0) to (0,1) it is (1,1) with distance 1,
        // so the point (1,1) has gauge 2.
        edge.nx = b.y - a.y;
        edge.ny = a.x - b.x;
        edge.distance = edge.nx * a.x + edge.ny * a.y;
        edges_.push_back(edge);
    }
    std::sort(edges_.begin(), edges_.end(),
        [](const Edge& left, const Edge& right) { return left.angle < right.angle; });
}

float StarPolygonGauge::operator()(Point2 p) const
{
    return gaugeAt(p, angleOf(p.x, p.y));
}

void StarPolygonGauge::operator()(std::span<const Point2> points, std::span<float> gauges) const
{
    constexpr std::size_t kChunk = 256;
    float angles[kChunk];
    // Chunks let the angles sit in a fixed stack buffer; 600 points go as 256, 256 and 88.
    for (std::size_t first = 0; first < points.size(); first += kChunk) {
        const std::size_t count = std::min(kChunk, points.size() - first);
        for (std::size_t i = 0; i < count; ++i) {
            angles[i] = angleOf(points[first + i].x, points[first + i].y);
        }
        for (std::size_t i = 0; i < count; ++i) {
            gauges[first + i] = gaugeAt(points[first + i], angles[i]);
        }
    }
}

float StarPolygonGauge::gaugeAt(Point2 p, float angle) const
{
    if (edges_.empty()) {
        return 0;
    }
    // The edge whose first vertex lies at or before the point's direction; before the
    // first vertex, the edge that wraps round from the last one.
    auto it = std::upper_bound(edges_.begin(), edges_.end(), angle,
        [](float value, const Edge& edge) { return value < edge.angle; });
    const Edge& edge = it == edges_.begin() ? edges_.back() : *(it - 1);
    // Such an edge has the origin on its line or its outer side; the quotient would divide by zero
    // or change sign.
    if (edge.distance <= 0) {
        return 0;
    }
    return std::max(0.0f, (edge.nx * p.x + edge.ny * p.y) / edge.distance);
}

float discGauge(Point2 p, Point2 centre, float radius)
{
    const float along = p.x * centre.x + p.y * centre.y;
    const float lengthSquared = p.x * p.x + p.y * p.y;
    const float inside = radius * radius - (centre.x * centre.x + centre.y * centre.y);
    if (inside > 0) {
        // The larger root of t^2 (r^2 - |c|^2) + 2t (p.c) - |p|^2 = 0.
        return (-along + std::sqrt(along * along + inside * lengthSquared)) / inside;
    }
    const float outside = -inside;
    // With the origin outside, the smaller root is the first contact. Centre (2,0), radius 1 and
    // point (3,0) give along 6, outside 3 and discriminant 9, so the scale is (6 - 3) / 3 = 1.
    const float discriminant = along * along - outside * lengthSquared;
    // These tests must precede the division and the root: the origin may lie on the circle, the
    // point may lie away from the disc, or its ray may miss it.
    if (outside <= 0 || along <= 0 || discriminant < 0) {
        return kNever;
    }
    return (along - std::sqrt(discriminant)) / outside;
}

} // namespace transitions
