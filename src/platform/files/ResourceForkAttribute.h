#pragma once

#include "platform/files/FileManagerCodes.h"

#include <QByteArray>

#include <cstdint>

// A file's resource fork is one user extended attribute of the file. A file without the
// attribute, or on a file system without user attributes, has an empty resource fork;
// writing to it there fails (wrgVolTypErr).
namespace FileManager {

// The attribute's name.
inline constexpr char kResourceForkAttribute[] = "user.ResourceFork";

// The fork of an open file, whole.
[[nodiscard]] OSErr readResourceFork(int fd, QByteArray& bytes);

[[nodiscard]] OSErr writeResourceFork(int fd, const QByteArray& bytes);

// Removes the fork of an open file; errFSForkNotFound when it has none.
[[nodiscard]] OSErr removeResourceFork(int fd);

// The size of the fork of the item at a path (not followed); 0 when it has none or the
// size cannot be read.
[[nodiscard]] std::int64_t resourceForkSize(const QByteArray& path);

} // namespace FileManager
