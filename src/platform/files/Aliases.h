#pragma once

#include "platform/files/FileManagerCodes.h"
#include "platform/files/MemoryHandles.h"

#include <QByteArray>

// Aliases: records that find a file or folder again after it moved, held in handles.
//
// A record (big-endian) holds a magic value and version, its own length, the device and
// inode of the target, the target's absolute path and, when made relative to another
// item, the path from that item's folder (the item itself when it is a folder) to the
// target. Resolving tries the absolute path, then the relative path from where the
// relative-to item is now; an item with the target's device and inode wins over one
// that merely sits at such a path. When the target is found elsewhere, or is another
// item now, the record is brought up to date and was-changed says so.
//
// Records from outside are checked before use: a cut or garbled record, one whose
// lengths leave its bytes, or a path holding NUL, is paramErr.
namespace FileManager {

constexpr OSErr nilHandleErr = -109;

// A new alias of the item `target` names, relative to the item `fromFile` names when
// that is given, into a new handle.
[[nodiscard]] OSErr newAlias(
    const QByteArray* fromFile, const QByteArray& target, MemoryHandles::Handle& alias);

// The reference of the alias's target into `target`; `wasChanged` is written only on
// success.
[[nodiscard]] OSErr resolveAlias(
    const QByteArray* fromFile, MemoryHandles::Handle alias, QByteArray& target, bool& wasChanged);

} // namespace FileManager
