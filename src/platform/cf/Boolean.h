#pragma once

#include "platform/cf/ObjectTable.h"

// The two boolean constants of the core object layer. They live for the whole run:
// retaining and releasing them changes nothing. A call given a handle that names no
// boolean answers false and counts a misuse.
namespace cf {

[[nodiscard]] TypeId booleanTypeId();
[[nodiscard]] Ref booleanTrue();
[[nodiscard]] Ref booleanFalse();
[[nodiscard]] bool booleanGetValue(Ref boolean);

} // namespace cf
