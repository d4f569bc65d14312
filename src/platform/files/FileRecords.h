#pragma once

#include "platform/files/FileManagerCodes.h"

#include <QByteArray>

#include <cstdint>
#include <sys/stat.h>

// The reference records of the file-manager layer, and the node numbers they carry.
//
// A record (80 bytes, big-endian) holds a magic value and version, the volume number,
// the node number, and the device and inode of the item it was made for. Every node
// number stands for one path in a table of this run; a volume's root folder is node 2
// of its volume. A record is checked on every use: a record this layer did not make is
// refused (errFSBadFSRef), and one whose path now holds another item, or nothing, names
// an item that is gone (fnfErr).
namespace FileManager {

// An item as it is now: its absolute path (folders resolved, the item itself not
// followed), its lstat, its volume and node number.
struct Item {
    QByteArray path;
    struct stat status { };
    std::int16_t volume = 0;
    std::uint32_t node = 0;
};

// The item at such a path, numbered.
[[nodiscard]] OSErr itemAtPath(const QByteArray& path, Item& item);

// The record for an item.
[[nodiscard]] QByteArray recordOf(const Item& item);

// The item a record names, checked as above.
[[nodiscard]] OSErr itemOfRecord(const QByteArray* record, Item& item);

// The folder a volume and folder number name (2: the volume's root).
[[nodiscard]] OSErr folderOfNode(std::int16_t volume, std::uint32_t node, Item& item);

// The folder number of the folder at such a path (2 for a volume's root); 0 when it is
// not a folder that can be numbered.
[[nodiscard]] std::uint32_t folderNodeOfPath(const QByteArray& path);

// The path of the folder that holds an absolute path ("/" for the items of the root).
[[nodiscard]] QByteArray parentPath(const QByteArray& path);

} // namespace FileManager
