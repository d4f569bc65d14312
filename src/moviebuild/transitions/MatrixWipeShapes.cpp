// Wipes that reveal the cells of a grid one after another: snakes, spirals, snakes in
// pairs, spirals in two or four boxes, and waterfalls. Each cell also fills with a short
// ramp in the direction its path travels, so a cell slides in instead of blinking on.
#include "moviebuild/transitions/WipeShape.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace transitions {

namespace {

// Both counts must stay even: the half and quarter boxes divide them by two, and with 9 columns
// the last one would belong to neither half.
constexpr int kColumns = 8;
constexpr int kRows = 6;

struct Cell {
    int column = 0;
    int row = 0;
};

// A rectangle of cells, walked from one of its corners.
struct Box {
    int column = 0;
    int row = 0;
    int columns = kColumns;
    int rows = kRows;

    // Local positions count from the chosen corner, so a walk written once from the top left
    // serves all four corners. In kRightHalf, at(0, 0, true, false) gives column 4 + 4 - 1 - 0 =
    // 7, row 0.
    [[nodiscard]] Cell at(int localColumn, int localRow, bool fromRight, bool fromBottom) const
    {
        return { column + (fromRight ? columns - 1 - localColumn : localColumn),
            row + (fromBottom ? rows - 1 - localRow : localRow) };
    }
    [[nodiscard]] bool contains(Cell cell) const
    {
        return cell.column >= column && cell.column < column + columns && cell.row >= row
            && cell.row < row + rows;
    }
};

constexpr Box kWhole {};
constexpr Box kLeftHalf { 0, 0, kColumns / 2, kRows };
constexpr Box kRightHalf { kColumns / 2, 0, kColumns / 2, kRows };
constexpr Box kTopHalf { 0, 0, kColumns, kRows / 2 };
constexpr Box kBottomHalf { 0, kRows / 2, kColumns, kRows / 2 };
constexpr Box kTopLeftQuarter { 0, 0, kColumns / 2, kRows / 2 };
constexpr Box kTopRightQuarter { kColumns / 2, 0, kColumns / 2, kRows / 2 };
constexpr Box kBottomLeftQuarter { 0, kRows / 2, kColumns / 2, kRows / 2 };
constexpr Box kBottomRightQuarter { kColumns / 2, kRows / 2, kColumns / 2, kRows / 2 };

using Path = std::vector<Cell>;

// Even rows run away from the starting side and odd rows run back, so each cell touches the one
// before it. Over the whole grid from the top left, the ninth cell is column 7, row 1, right under
// the eighth.
Path rowSnake(const Box& box, bool fromRight, bool fromBottom)
{
    Path path;
    for (int r = 0; r < box.rows; ++r) {
        for (int i = 0; i < box.columns; ++i) {
            path.push_back(box.at(r % 2 == 0 ? i : box.columns - 1 - i, r, fromRight, fromBottom));
        }
    }
    return path;
}

// The same walk as rowSnake with columns and rows exchanged: from the top left, column 0 ends at
// the bottom and column 1 starts there.
Path columnSnake(const Box& box, bool fromRight, bool fromBottom)
{
    Path path;
    for (int c = 0; c < box.columns; ++c) {
        for (int i = 0; i < box.rows; ++i) {
            path.push_back(box.at(c, c % 2 == 0 ? i : box.rows - 1 - i, fromRight, fromBottom));
        }
    }
    return path;
}

// Along the diagonals away from a corner, turning back at the end of each one.
Path diagonalSnake(const Box& box, bool fromRight, bool fromBottom)
{
    Path path;
    // Cells of one diagonal share the sum of local column and row, which runs from 0 to columns +
    // rows - 2.
    for (int diagonal = 0; diagonal <= box.columns + box.rows - 2; ++diagonal) {
        // Clips the diagonal to the box. On the whole grid, diagonal 7 would start at column 0,
        // row 7, which does not exist; first becomes 7 - 6 + 1 = 2 and last is 7, so its rows run
        // from 5 to 0.
        const int first = std::max(0, diagonal - box.rows + 1);
        const int last = std::min(diagonal, box.columns - 1);
        for (int i = 0; i <= last - first; ++i) {
            const int c = diagonal % 2 == 0 ? first + i : last - i;
            path.push_back(box.at(c, diagonal - c, fromRight, fromBottom));
        }
    }
    return path;
}

// Counts steps across plus steps down on the whole grid, not within a Box. The distances from two
// opposite corners add up to 7 + 5 = 12.
int diagonalFromCorner(Cell cell, bool fromRight, bool fromBottom)
{
    return (fromRight ? kColumns - 1 - cell.column : cell.column)
        + (fromBottom ? kRows - 1 - cell.row : cell.row);
}

// The half of a diagonal snake that is nearer its own corner than the opposite one;
// the cells halfway go to the first corner.
Path diagonalSnakeHalf(bool fromRight, bool fromBottom, bool takesMiddle)
{
    Path half;
    for (const Cell cell : diagonalSnake(kWhole, fromRight, fromBottom)) {
        const int own = diagonalFromCorner(cell, fromRight, fromBottom);
        const int other = diagonalFromCorner(cell, !fromRight, !fromBottom);
        // Halfway means 6 steps from both corners, which holds for six cells. Just one snake of a
        // pair may take them: the halves then have 27 and 21 cells and cover all 48 once.
        if (own < other || (own == other && takesMiddle)) {
            half.push_back(cell);
        }
    }
    return half;
}

// One move on the grid, with positive rows going down. As a cell's travel only the signs matter,
// and zero both ways means no direction.
struct Step {
    int columns = 0;
    int rows = 0;
};

constexpr Step kRight { 1, 0 };
constexpr Step kLeft { -1, 0 };
constexpr Step kDown { 0, 1 };
constexpr Step kUp { 0, -1 };

enum class Turn { Clockwise, CounterClockwise };

// Round the box's edge from a corner, turning inwards whenever the way ahead is done.
Path spiral(const Box& box, Cell start, Step step, Turn turn)
{
    // Sized for the whole grid even when the box is smaller, so that cells can be looked up by
    // their absolute position.
    std::vector<bool> visited(static_cast<std::size_t>(kColumns * kRows), false);
    const auto seen = [&](Cell cell) -> std::vector<bool>::reference {
        return visited[static_cast<std::size_t>(cell.row * kColumns + cell.column)];
    };
    Path path;
    Cell cell = start;
    // The count ends the walk, since at the last cell no neighbour is free. The start must be a
    // corner of the box: from elsewhere the walk could shut itself in and repeat a cell until the
    // count is reached.
    const int total = box.columns * box.rows;
    while (static_cast<int>(path.size()) < total) {
        path.push_back(cell);
        seen(cell) = true;
        // Keeps the present direction if it can, otherwise turns a quarter at a time; four tries
        // cover every direction. Clockwise, right { 1, 0 } becomes down { 0, 1 }.
        for (int tries = 0; tries < 4; ++tries) {
            const Cell next { cell.column + step.columns, cell.row + step.rows };
            // contains() must come first: column 8 of row 0 would otherwise be looked up as column
            // 0 of row 1, and other cells outside could fall beyond the vector.
            if (box.contains(next) && !seen(next)) {
                cell = next;
                break;
            }
            // On screen, with rows growing downwards.
            step = turn == Turn::Clockwise ? Step { -step.rows, step.columns }
                                           : Step { step.rows, -step.columns };
        }
    }
    return path;
}

Cell topLeftOf(const Box& box)
{
    return box.at(0, 0, false, false);
}
Cell topRightOf(const Box& box)
{
    return box.at(0, 0, true, false);
}
Cell bottomLeftOf(const Box& box)
{
    return box.at(0, 0, false, true);
}
Cell bottomRightOf(const Box& box)
{
    return box.at(0, 0, true, true);
}

// Every cell's place in the order, and the way the wipe runs through it.
class CellPlan {
public:
    // A cell that no path reaches keeps order 0 and no travel, so it would come up whole at the
    // very start. Each plan therefore has to cover the full grid.
    CellPlan()
        : cells_(static_cast<std::size_t>(kColumns * kRows))
    { }

    // Paths added together run at the same time.
    void addPath(const Path& path)
    {
        // A cell's order is its index in its own path, so every path starts at 0. Where paths
        // overlap, the one added later wins.
        for (std::size_t i = 0; i < path.size(); ++i) {
            const Cell here = path[i];
            const bool last = i + 1 == path.size();
            // Travel points to the next cell, so at the end of a row a snake's cell already fills
            // downwards. The last cell has no next one and repeats the step that led to it; a path
            // of one cell gets no direction.
            const Cell from = last ? (i > 0 ? path[i - 1] : here) : here;
            const Cell to = last ? here : path[i + 1];
            set(here, static_cast<float>(i), { to.column - from.column, to.row - from.row });
        }
    }

    void set(Cell cell, float order, Step travel)
    {
        cells_[static_cast<std::size_t>(cell.row * kColumns + cell.column)] = { order, travel };
    }

    // For example, u = 0.3, v = 0.25 gives x = 2.4, y = 1.5: column 2, row 1. In the row snake
    // from the top left that cell has order 13 and travels left, so inside is 1 - 0.4 = 0.6 and
    // the result 13 + 0.57 = 13.57.
    [[nodiscard]] float order(float u, float v) const
    {
        const float x = u * kColumns;
        const float y = v * kRows;
        // At u = 1 the column would be 8, one past the grid; the clamp keeps it in column 7, where
        // across then becomes 1.
        const int column = std::clamp(static_cast<int>(x), 0, kColumns - 1);
        const int row = std::clamp(static_cast<int>(y), 0, kRows - 1);
        const Planned& cell = cells_[static_cast<std::size_t>(row * kColumns + column)];
        const float across = std::clamp(x - static_cast<float>(column), 0.0f, 1.0f);
        const float down = std::clamp(y - static_cast<float>(row), 0.0f, 1.0f);
        float inside = 0;
        int parts = 0;
        if (cell.travel.columns != 0) {
            inside += cell.travel.columns > 0 ? across : 1 - across;
            ++parts;
        }
        if (cell.travel.rows != 0) {
            inside += cell.travel.rows > 0 ? down : 1 - down;
            ++parts;
        }
        // A diagonal step adds two ramps, and the mean brings them back to 0..1. Without travel
        // there is no ramp and nothing to divide by.
        if (parts > 0) {
            inside /= static_cast<float>(parts);
        }
        // Stays short of the next cell's turn.
        return cell.order + 0.95f * inside;
    }

private:
    struct Planned {
        float order = 0;
        Step travel;
    };
    std::vector<Planned> cells_;
};

// Columns (or rows) fill one after another, each starting before the last has finished.
CellPlan waterfall(bool vertical, bool fromRight)
{
    CellPlan plan;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int across = fromRight ? kColumns - 1 - c : c;
            // Neighbouring lines start two steps apart but take longer than that to fill, so
            // several run at once: going down, the top of the second column has order 2, the same
            // as the third cell of the first.
            const int order = vertical ? 2 * across + r : 2 * r + across;
            // fromRight never turns a vertical fall upside down; it only changes which column
            // starts. For rows it reverses the fill itself, while the top row still goes first.
            const Step travel = vertical ? kDown : (fromRight ? kLeft : kRight);
            plan.set({ c, r }, static_cast<float>(order), travel);
        }
    }
    return plan;
}

// Cases built from paths add them to plan and break; waterfalls return a plan of their own,
// because their orders are shared between cells. An unknown code gives no plan.
std::optional<CellPlan> matrixPlan(int code)
{
    CellPlan plan;
    switch (code) {
    case 301:
        plan.addPath(rowSnake(kWhole, false, false));
        break;
    case 302:
        plan.addPath(columnSnake(kWhole, false, false));
        break;
    case 303:
        plan.addPath(diagonalSnake(kWhole, false, false));
        break;
    case 304:
        plan.addPath(diagonalSnake(kWhole, true, false));
        break;
    case 305:
        plan.addPath(diagonalSnake(kWhole, true, true));
        break;
    case 306:
        plan.addPath(diagonalSnake(kWhole, false, true));
        break;
    // The eight whole-grid spirals take each corner once per turning direction, and the first step
    // runs along the edge that this direction follows.
    case 310:
        plan.addPath(spiral(kWhole, topLeftOf(kWhole), kRight, Turn::Clockwise));
        break;
    case 311:
        plan.addPath(spiral(kWhole, topRightOf(kWhole), kDown, Turn::Clockwise));
        break;
    case 312:
        plan.addPath(spiral(kWhole, bottomRightOf(kWhole), kLeft, Turn::Clockwise));
        break;
    case 313:
        plan.addPath(spiral(kWhole, bottomLeftOf(kWhole), kUp, Turn::Clockwise));
        break;
    case 314:
        plan.addPath(spiral(kWhole, topLeftOf(kWhole), kDown, Turn::CounterClockwise));
        break;
    case 315:
        plan.addPath(spiral(kWhole, topRightOf(kWhole), kLeft, Turn::CounterClockwise));
        break;
    case 316:
        plan.addPath(spiral(kWhole, bottomRightOf(kWhole), kUp, Turn::CounterClockwise));
        break;
    case 317:
        plan.addPath(spiral(kWhole, bottomLeftOf(kWhole), kRight, Turn::CounterClockwise));
        break;
    // Two snakes, one in each half, working towards the middle.
    case 320:
        // The right half is walked from its outer edge, so the snakes finish in the neighbouring
        // columns 3 and 4. Both have 24 cells and end together.
        plan.addPath(columnSnake(kLeftHalf, false, false));
        plan.addPath(columnSnake(kRightHalf, true, false));
        break;
    case 321:
        plan.addPath(columnSnake(kLeftHalf, false, true));
        plan.addPath(columnSnake(kRightHalf, true, true));
        break;
    // Here the second snake is the first one turned by half a circle, not mirrored: one starts
    // downwards while the other starts upwards.
    case 322:
        plan.addPath(columnSnake(kLeftHalf, false, false));
        plan.addPath(columnSnake(kRightHalf, true, true));
        break;
    case 323:
        plan.addPath(columnSnake(kLeftHalf, false, true));
        plan.addPath(columnSnake(kRightHalf, true, false));
        break;
    case 324:
        plan.addPath(rowSnake(kTopHalf, false, false));
        plan.addPath(rowSnake(kBottomHalf, false, true));
        break;
    case 325:
        plan.addPath(rowSnake(kTopHalf, true, false));
        plan.addPath(rowSnake(kBottomHalf, true, true));
        break;
    case 326:
        plan.addPath(rowSnake(kTopHalf, false, false));
        plan.addPath(rowSnake(kBottomHalf, true, true));
        break;
    case 327:
        plan.addPath(rowSnake(kTopHalf, true, false));
        plan.addPath(rowSnake(kBottomHalf, false, true));
        break;
    case 328:
        // Only the first snake takes the halfway cells, so it runs on for six more steps after the
        // second has ended.
        plan.addPath(diagonalSnakeHalf(false, true, true));
        plan.addPath(diagonalSnakeHalf(true, false, false));
        break;
    case 329:
        plan.addPath(diagonalSnakeHalf(false, false, true));
        plan.addPath(diagonalSnakeHalf(true, true, false));
        break;
    // Spirals in two or four boxes, mirror images of each other.
    case 340:
        // A mirror image needs the opposite corner, the opposite first step and the opposite turn
        // together.
        plan.addPath(spiral(kLeftHalf, topLeftOf(kLeftHalf), kRight, Turn::Clockwise));
        plan.addPath(spiral(kRightHalf, topRightOf(kRightHalf), kLeft, Turn::CounterClockwise));
        break;
    case 341:
        plan.addPath(spiral(kLeftHalf, bottomLeftOf(kLeftHalf), kRight, Turn::CounterClockwise));
        plan.addPath(spiral(kRightHalf, bottomRightOf(kRightHalf), kLeft, Turn::Clockwise));
        break;
    case 342:
        plan.addPath(spiral(kTopHalf, topLeftOf(kTopHalf), kDown, Turn::CounterClockwise));
        plan.addPath(spiral(kBottomHalf, bottomLeftOf(kBottomHalf), kUp, Turn::Clockwise));
        break;
    case 343:
        plan.addPath(spiral(kTopHalf, topRightOf(kTopHalf), kDown, Turn::Clockwise));
        plan.addPath(spiral(kBottomHalf, bottomRightOf(kBottomHalf), kUp, Turn::CounterClockwise));
        break;
    // Each quarter is 4 by 3 cells, so all four spirals run through orders 0 to 11 side by side.
    // This case sets off along the outer columns, the next along the outer rows.
    case 344:
        plan.addPath(
            spiral(kTopLeftQuarter, topLeftOf(kTopLeftQuarter), kDown, Turn::CounterClockwise));
        plan.addPath(
            spiral(kTopRightQuarter, topRightOf(kTopRightQuarter), kDown, Turn::Clockwise));
        plan.addPath(
            spiral(kBottomLeftQuarter, bottomLeftOf(kBottomLeftQuarter), kUp, Turn::Clockwise));
        plan.addPath(spiral(
            kBottomRightQuarter, bottomRightOf(kBottomRightQuarter), kUp, Turn::CounterClockwise));
        break;
    case 345:
        plan.addPath(spiral(kTopLeftQuarter, topLeftOf(kTopLeftQuarter), kRight, Turn::Clockwise));
        plan.addPath(
            spiral(kTopRightQuarter, topRightOf(kTopRightQuarter), kLeft, Turn::CounterClockwise));
        plan.addPath(spiral(
            kBottomLeftQuarter, bottomLeftOf(kBottomLeftQuarter), kRight, Turn::CounterClockwise));
        plan.addPath(spiral(
            kBottomRightQuarter, bottomRightOf(kBottomRightQuarter), kLeft, Turn::Clockwise));
        break;
    case 350:
        return waterfall(true, false);
    case 351:
        return waterfall(true, true);
    case 352:
        return waterfall(false, false);
    case 353:
        return waterfall(false, true);
    default:
        return std::nullopt;
    }
    return plan;
}

} // namespace

// The frame size is not needed: the grid divides u and v, so its cells stretch with the frame.
std::optional<WipeShape> matrixWipeShape(int code, FrameSize)
{
    std::optional<CellPlan> plan = matrixPlan(code);
    if (!plan) {
        return std::nullopt;
    }
    // The lambda outlives this call, so it holds the plan through a shared pointer; its copies
    // share one plan, which is only read from here on.
    auto shared = std::make_shared<const CellPlan>(std::move(*plan));
    return wipeShapeOf([shared](float u, float v) { return shared->order(u, v); });
}

} // namespace transitions
