#pragma once

#include "moviebuild/transitions/TransitionMap.h"

#include <QSize>
#include <optional>

namespace transitions {

class RowPool;

// The map of a wipe code at a picture size; nothing for a code that is not a wipe or an
// empty size. With a pool, the rows are computed on its threads.
[[nodiscard]] std::optional<TransitionMap> buildWipeMap(
    int wipeCode, QSize size, RowPool* pool = nullptr);

} // namespace transitions
