#pragma once

#include "moviebuild/transitions/TransitionMap.h"
#include "moviebuild/transitions/WipeShape.h"

#include <QSize>
#include <optional>

namespace transitions {

class RowPool;

// The map of a wipe code at a picture size; nothing for a code that is not a wipe or an
// empty size. With a pool, the rows are computed on its threads.
[[nodiscard]] std::optional<TransitionMap> buildWipeMap(
    int wipeCode, QSize size, RowPool* pool = nullptr);

// The map of a shape at a size that is not empty. A separable shape's map is made from
// its row and column of orders; without that part the same shape gives the same map
// pixel by pixel, only more slowly.
[[nodiscard]] TransitionMap buildShapeMap(
    const WipeShape& shape, QSize size, RowPool* pool = nullptr);

} // namespace transitions
