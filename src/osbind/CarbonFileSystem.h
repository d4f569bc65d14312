#pragma once

#include <QString>

#include <cstdint>

// The file system's own facts that the file-manager wrappers need.
namespace CarbonFileSystem {

// The resource fork's name; empty text on failure, whose code LastError then gives.
[[nodiscard]] QString GetResForkName();

// The code the last GetResForkName left, for the whole program (0 at start).
[[nodiscard]] std::int32_t LastError();

} // namespace CarbonFileSystem
