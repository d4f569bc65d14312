#pragma once

#include "platform/cf/ObjectTable.h"

#include <optional>

// Dates of the core object layer: an absolute time, seconds (with any fraction) counted
// from the reference instant in 2001. A call given a handle that names no date gives
// nothing and counts a misuse.
namespace cf {

[[nodiscard]] TypeId dateTypeId();
// A new date, owned by the caller.
[[nodiscard]] Ref dateCreate(double absoluteTime);
[[nodiscard]] std::optional<double> dateGetAbsoluteTime(Ref date);

} // namespace cf
