#include "moviebuild/transitions/WipeMapBuilder.h"

#include "moviebuild/transitions/RowPool.h"
#include "moviebuild/transitions/WipeShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace transitions {

namespace {

// A soft edge a few levels wide: wide enough to hide the steps of 256 levels, narrow
// enough that shapes keep crisp outlines.
constexpr int kSoftEdgeLevels = 2;

std::optional<WipeShape> shapeOf(int code, FrameSize frame)
{
    if (auto shape = edgeWipeShape(code, frame)) {
        return shape;
    }
    if (auto shape = irisWipeShape(code, frame)) {
        return shape;
    }
    if (auto shape = radialWipeShape(code, frame)) {
        return shape;
    }
    return matrixWipeShape(code, frame);
}

void runRows(RowPool* pool, int rows, const std::function<void(int, int)>& work)
{
    if (pool != nullptr) {
        pool->run(rows, work);
    } else {
        work(0, rows);
    }
}

} // namespace

std::optional<TransitionMap> buildWipeMap(int wipeCode, QSize size, RowPool* pool)
{
    if (size.isEmpty()) {
        return std::nullopt;
    }
    const int width = size.width();
    const int height = size.height();
    const FrameSize frame { static_cast<float>(width), static_cast<float>(height) };
    std::optional<WipeShape> shape = shapeOf(wipeCode, frame);
    if (!shape) {
        return std::nullopt;
    }

    const std::size_t pixelCount
        = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<float> orders(pixelCount);
    std::vector<float> rowLowest(static_cast<std::size_t>(height));
    std::vector<float> rowHighest(static_cast<std::size_t>(height));
    runRows(pool, height, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const float v = (static_cast<float>(y) + 0.5f) / frame.height;
            float* row
                = orders.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            float lowest = std::numeric_limits<float>::max();
            float highest = std::numeric_limits<float>::lowest();
            for (int x = 0; x < width; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / frame.width;
                float order = shape->switchOrder(u, v);
                if (!std::isfinite(order)) {
                    order = std::numeric_limits<float>::max();
                }
                row[x] = order;
                lowest = std::min(lowest, order);
                highest = std::max(highest, order);
            }
            rowLowest[static_cast<std::size_t>(y)] = lowest;
            rowHighest[static_cast<std::size_t>(y)] = highest;
        }
    });

    const float lowest = *std::min_element(rowLowest.begin(), rowLowest.end());
    const float highest = *std::max_element(rowHighest.begin(), rowHighest.end());
    const float span = highest - lowest;
    const float scale = span > 0 ? 255.0f / span : 0.0f;

    TransitionMap map;
    map.width = width;
    map.height = height;
    map.rampLevels = shape->edge == WipeEdge::Soft ? kSoftEdgeLevels : 1;
    map.levels.resize(pixelCount);
    runRows(pool, height, [&](int first, int end) {
        const std::size_t begin = static_cast<std::size_t>(first) * static_cast<std::size_t>(width);
        const std::size_t stop = static_cast<std::size_t>(end) * static_cast<std::size_t>(width);
        for (std::size_t i = begin; i < stop; ++i) {
            const float level = std::clamp((orders[i] - lowest) * scale, 0.0f, 255.0f);
            map.levels[i] = static_cast<std::uint8_t>(std::lround(level));
        }
    });
    return map;
}

} // namespace transitions
