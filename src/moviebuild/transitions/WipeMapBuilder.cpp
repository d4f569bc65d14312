#include "moviebuild/transitions/WipeMapBuilder.h"

#include "moviebuild/transitions/RowPool.h"
#include "moviebuild/transitions/WipeShape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace transitions {

namespace {

// The width of a moving edge's blend, the same at every frame size: enough to smooth the
// pixel steps of curves and diagonals, narrow enough to keep outlines crisp.
constexpr float kCrossingPixels = 1.5f;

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

// How fast the order changes from one pixel to the next along a line of orders: of the
// differences to the two neighbours, the smaller. A pixel beside a seam, where the order
// jumps (a clock's starting line, the border of two matrix cells), so takes the slope of
// its own side.
float slopeAlong(float before, float here, float after, bool hasBefore, bool hasAfter)
{
    if (hasBefore && hasAfter) {
        const float back = here - before;
        const float ahead = after - here;
        return std::abs(back) < std::abs(ahead) ? back : ahead;
    }
    if (hasBefore) {
        return here - before;
    }
    return hasAfter ? after - here : 0.0f;
}

// A pixel's switch point from its order and how fast the orders change across and down.
SwitchPoint switchPointOf(float order, float across, float down, float lowest, float stepsPerOrder)
{
    // Steps per pixel along the order's steepest way, so the crossing spans the same
    // pixels whichever way the edge runs.
    const float slope = std::sqrt(across * across + down * down) * stepsPerOrder;
    return packSwitchPoint((order - lowest) * stepsPerOrder, kCrossingPixels * slope);
}

float stepsPerOrderOf(float lowest, float highest)
{
    // The first pixel switches at progress 0 and the last at progress 1.
    const float span = highest - lowest;
    return span > 0 && std::isfinite(span) ? kProgressSteps / span : 0.0f;
}

// The orders of one row's pixel centres; a pixel the wipe never reaches is reached last.
void orderRow(const WipeShape& shape, FrameSize frame, int y, std::span<float> row)
{
    const float v = (static_cast<float>(y) + 0.5f) / frame.height;
    if (shape.rowOrders) {
        shape.rowOrders(v, row);
    } else {
        const auto width = static_cast<int>(row.size());
        for (int x = 0; x < width; ++x) {
            row[static_cast<std::size_t>(x)]
                = shape.switchOrder((static_cast<float>(x) + 0.5f) / frame.width, v);
        }
    }
    for (float& order : row) {
        order = std::abs(order) <= std::numeric_limits<float>::max()
            ? order
            : std::numeric_limits<float>::infinity();
    }
}

// A row's orders and those of the rows above and below it (nullptr at the frame's top
// and bottom).
struct RowOrders {
    const float* above = nullptr;
    const float* here = nullptr;
    const float* below = nullptr;
    int width = 0;
};

// Of the differences to the two neighbours, the smaller (see slopeAlong).
float nearer(float back, float ahead)
{
    return std::abs(back) < std::abs(ahead) ? back : ahead;
}

// The same points as switchPointOf with slopeAlong gives, for one row. Which rows are
// there is fixed for the whole row, and the pixels between its two ends have
// neighbours on both sides, so their loop has no tests and runs in vector registers.
template <bool kAbove, bool kBelow>
void pointRow(RowOrders orders, float lowest, float stepsPerOrder, SwitchPoint* __restrict points)
{
    const float* __restrict above = orders.above;
    const float* __restrict here = orders.here;
    const float* __restrict below = orders.below;
    const int width = orders.width;
    const auto point = [&](int x, float across) {
        const float order = here[x];
        float down = 0;
        if constexpr (kAbove && kBelow) {
            down = nearer(order - above[x], below[x] - order);
        } else if constexpr (kAbove) {
            down = order - above[x];
        } else if constexpr (kBelow) {
            down = below[x] - order;
        }
        return switchPointOf(order, across, down, lowest, stepsPerOrder);
    };
    if (width == 1) {
        points[0] = point(0, 0.0f);
        return;
    }
    points[0] = point(0, here[1] - here[0]);
    for (int x = 1; x + 1 < width; ++x) {
        points[x] = point(x, nearer(here[x] - here[x - 1], here[x + 1] - here[x]));
    }
    points[width - 1] = point(width - 1, here[width - 1] - here[width - 2]);
}

// Rows are built in bands of this many, each band by one thread.
constexpr int kBandRows = 16;

struct Band {
    int first = 0;
    int end = 0;
};

Band bandOf(int band, int height)
{
    return { band * kBandRows, std::min(height, (band + 1) * kBandRows) };
}

// Asks the shape for every pixel's order, then works out each pixel's slope from its
// neighbours' orders.
TransitionMap buildPixelByPixel(const WipeShape& shape, int width, int height, RowPool* pool)
{
    const FrameSize frame { static_cast<float>(width), static_cast<float>(height) };
    const auto rowCount = static_cast<std::size_t>(width);
    const std::size_t rowBytes = rowCount * sizeof(float);
    const int bandCount = (height + kBandRows - 1) / kBandRows;

    // The map's own memory holds each pixel's order until its switch point replaces it: a
    // second frame-sized buffer would cost more in fresh memory than the shapes do. Every
    // band also keeps its first and last rows of orders aside, for the bands next to it.
    TransitionMap map(width, height);
    static_assert(sizeof(float) == sizeof(SwitchPoint));
    std::vector<float> bandEdges(static_cast<std::size_t>(bandCount) * 2 * rowCount);
    const auto bandEdge = [&](int band, bool last) {
        return bandEdges.data() + (static_cast<std::size_t>(band) * 2 + (last ? 1 : 0)) * rowCount;
    };
    constexpr float kUnreached = std::numeric_limits<float>::infinity();
    std::vector<float> bandLowest(static_cast<std::size_t>(bandCount), kUnreached);
    std::vector<float> bandHighest(static_cast<std::size_t>(bandCount), -kUnreached);
    runRows(pool, bandCount, [&](int firstBand, int endBand) {
        std::vector<float> row(rowCount);
        std::vector<float> columnLowest(rowCount);
        std::vector<float> columnHighest(rowCount);
        for (int band = firstBand; band < endBand; ++band) {
            const Band rows = bandOf(band, height);
            // The lowest and highest order of each column over the band's rows, kept
            // apart from the bands' slots (which share cache lines between threads) and
            // taken column by column so that the loop runs in vector registers.
            std::fill(columnLowest.begin(), columnLowest.end(), kUnreached);
            std::fill(columnHighest.begin(), columnHighest.end(), -kUnreached);
            for (int y = rows.first; y < rows.end; ++y) {
                orderRow(shape, frame, y, row);
                for (std::size_t x = 0; x < rowCount; ++x) {
                    const float order = row[x];
                    columnLowest[x] = std::min(columnLowest[x], order);
                    columnHighest[x]
                        = std::max(columnHighest[x], order != kUnreached ? order : -kUnreached);
                }
                std::memcpy(map.row(y), row.data(), rowBytes);
                if (y == rows.first) {
                    std::memcpy(bandEdge(band, false), row.data(), rowBytes);
                }
                if (y == rows.end - 1) {
                    std::memcpy(bandEdge(band, true), row.data(), rowBytes);
                }
            }
            bandLowest[static_cast<std::size_t>(band)]
                = *std::min_element(columnLowest.begin(), columnLowest.end());
            bandHighest[static_cast<std::size_t>(band)]
                = *std::max_element(columnHighest.begin(), columnHighest.end());
        }
    });

    const float lowest = *std::min_element(bandLowest.begin(), bandLowest.end());
    const float highest = *std::max_element(bandHighest.begin(), bandHighest.end());
    const float stepsPerOrder = stepsPerOrderOf(lowest, highest);

    runRows(pool, bandCount, [&](int firstBand, int endBand) {
        // The orders of the rows above, at and below the row in hand.
        std::vector<float> orders(3 * rowCount);
        for (int band = firstBand; band < endBand; ++band) {
            const Band rows = bandOf(band, height);
            float* above = orders.data();
            float* here = above + rowCount;
            float* below = here + rowCount;
            if (band > 0) {
                std::memcpy(above, bandEdge(band - 1, true), rowBytes);
            }
            std::memcpy(here, map.row(rows.first), rowBytes);
            for (int y = rows.first; y < rows.end; ++y) {
                const bool hasAbove = y > 0;
                const bool hasBelow = y + 1 < height;
                if (hasBelow) {
                    // Within the band the next row still holds its orders; the next band's
                    // first row may already hold switch points.
                    std::memcpy(below,
                        y + 1 < rows.end ? static_cast<const void*>(map.row(y + 1))
                                         : bandEdge(band + 1, false),
                        rowBytes);
                }
                const RowOrders rowsAround { hasAbove ? above : nullptr, here,
                    hasBelow ? below : nullptr, width };
                if (hasAbove && hasBelow) {
                    pointRow<true, true>(rowsAround, lowest, stepsPerOrder, map.row(y));
                } else if (hasAbove) {
                    pointRow<true, false>(rowsAround, lowest, stepsPerOrder, map.row(y));
                } else if (hasBelow) {
                    pointRow<false, true>(rowsAround, lowest, stepsPerOrder, map.row(y));
                } else {
                    pointRow<false, false>(rowsAround, lowest, stepsPerOrder, map.row(y));
                }
                measureCrossings(map, y);
                std::swap(above, here);
                std::swap(here, below);
            }
        }
    });
    return map;
}

// The orders of a separable shape's part at the centres of count pixels along a side of
// size pixels; -infinity for a missing part, which the other part always outweighs.
std::vector<float> sideOrders(float (*part)(float), int count, float size)
{
    std::vector<float> orders(
        static_cast<std::size_t>(count), -std::numeric_limits<float>::infinity());
    if (part != nullptr) {
        for (int i = 0; i < count; ++i) {
            orders[static_cast<std::size_t>(i)] = part((static_cast<float>(i) + 0.5f) / size);
        }
    }
    return orders;
}

// The smallest and largest of each order with its neighbours on either side.
void neighbourhoods(
    const std::vector<float>& orders, std::vector<float>& least, std::vector<float>& most)
{
    const std::size_t count = orders.size();
    least.resize(count);
    most.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t before = i > 0 ? i - 1 : i;
        const std::size_t after = i + 1 < count ? i + 1 : i;
        least[i] = std::min({ orders[before], orders[i], orders[after] });
        most[i] = std::max({ orders[before], orders[i], orders[after] });
    }
}

// The same switch points as buildPixelByPixel gives, for a shape whose order at a pixel
// is the larger of its column's order across and its row's order down. Where a pixel and
// its four neighbours all take the order across, it is its column's point (the orders do
// not change down there); where they all take the order down, its row's. Only the
// pixels where the two meet are worked out one by one, the same way as pixel by pixel.
TransitionMap buildSeparable(WipeShape::Separable parts, int width, int height, RowPool* pool)
{
    const std::vector<float> across = sideOrders(parts.across, width, static_cast<float>(width));
    const std::vector<float> down = sideOrders(parts.down, height, static_cast<float>(height));
    const auto [acrossLowest, acrossHighest] = std::minmax_element(across.begin(), across.end());
    const auto [downLowest, downHighest] = std::minmax_element(down.begin(), down.end());
    const float lowest = std::max(*acrossLowest, *downLowest);
    const float highest = std::max(*acrossHighest, *downHighest);
    const float stepsPerOrder = stepsPerOrderOf(lowest, highest);

    const auto orderAt = [&](int x, int y) {
        return std::max(across[static_cast<std::size_t>(x)], down[static_cast<std::size_t>(y)]);
    };
    const auto pointAt = [&](int x, int y) {
        const float order = orderAt(x, y);
        const bool hasLeft = x > 0;
        const bool hasRight = x + 1 < width;
        const bool hasAbove = y > 0;
        const bool hasBelow = y + 1 < height;
        const float sideways = slopeAlong(hasLeft ? orderAt(x - 1, y) : order, order,
            hasRight ? orderAt(x + 1, y) : order, hasLeft, hasRight);
        const float upDown = slopeAlong(hasAbove ? orderAt(x, y - 1) : order, order,
            hasBelow ? orderAt(x, y + 1) : order, hasAbove, hasBelow);
        return switchPointOf(order, sideways, upDown, lowest, stepsPerOrder);
    };
    std::vector<float> acrossLeast;
    std::vector<float> acrossMost;
    std::vector<float> downLeast;
    std::vector<float> downMost;
    neighbourhoods(across, acrossLeast, acrossMost);
    neighbourhoods(down, downLeast, downMost);
    std::vector<SwitchPoint> columnPoints(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const float order = across[static_cast<std::size_t>(x)];
        const float sideways = slopeAlong(x > 0 ? across[static_cast<std::size_t>(x - 1)] : order,
            order, x + 1 < width ? across[static_cast<std::size_t>(x + 1)] : order, x > 0,
            x + 1 < width);
        columnPoints[static_cast<std::size_t>(x)]
            = switchPointOf(order, sideways, 0.0f, lowest, stepsPerOrder);
    }

    TransitionMap map(width, height);
    runRows(pool, height, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const auto row = static_cast<std::size_t>(y);
            const float order = down[row];
            const float upDown = slopeAlong(y > 0 ? down[row - 1] : order, order,
                y + 1 < height ? down[row + 1] : order, y > 0, y + 1 < height);
            const SwitchPoint rowPoint = switchPointOf(order, 0.0f, upDown, lowest, stepsPerOrder);
            SwitchPoint* points = map.row(y);
            for (int x = 0; x < width; ++x) {
                const auto column = static_cast<std::size_t>(x);
                if (acrossLeast[column] >= downMost[row]) {
                    points[x] = columnPoints[column];
                } else if (acrossMost[column] <= downLeast[row]) {
                    points[x] = rowPoint;
                } else {
                    points[x] = pointAt(x, y);
                }
            }
            measureCrossings(map, y);
        }
    });
    return map;
}

} // namespace

TransitionMap buildShapeMap(const WipeShape& shape, QSize size, RowPool* pool)
{
    if (shape.separable) {
        return buildSeparable(*shape.separable, size.width(), size.height(), pool);
    }
    return buildPixelByPixel(shape, size.width(), size.height(), pool);
}

std::optional<TransitionMap> buildWipeMap(int wipeCode, QSize size, RowPool* pool)
{
    if (size.isEmpty()) {
        return std::nullopt;
    }
    const FrameSize frame { static_cast<float>(size.width()), static_cast<float>(size.height()) };
    std::optional<WipeShape> shape = shapeOf(wipeCode, frame);
    if (!shape) {
        return std::nullopt;
    }
    return buildShapeMap(*shape, size, pool);
}

} // namespace transitions
