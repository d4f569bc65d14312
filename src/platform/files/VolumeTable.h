#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// Volumes as the file-manager layer numbers them: each mounted file system is a volume,
// known by a negative 16-bit number that stays the same for the rest of the run. The
// root file system is -1; the others get -2, -3, … in the order they are first met.
// Mount points come from the mount table (/proc/self/mountinfo), read at each look-up,
// so mounts made while the program runs are found. Thread-safe.
namespace FileManager {

// The volume that holds an item, from its absolute path with every folder resolved
// (the item itself may be a link); 0 when no volume number is left.
[[nodiscard]] std::int16_t volumeOfPath(const QByteArray& path);

// The mount point of a volume the table has numbered.
[[nodiscard]] std::optional<QByteArray> volumeRoot(std::int16_t volume);

// Whether an absolute path, as above, is a mount point.
[[nodiscard]] bool isVolumeRoot(const QByteArray& path);

} // namespace FileManager
