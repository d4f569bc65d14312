#pragma once

#include "platform/files/UniqueFd.h"

#include <QByteArray>
#include <QString>

class QFile;

// Opening a file the user named, for reading. Only a regular file (or a symbolic link
// that leads to one) is opened: a FIFO, a device or a socket would block the reader
// for good, or never end, and a folder holds no content. The kind is checked on the
// opened descriptor, so a path swapped for a FIFO after a first look cannot block
// either.
namespace PosixFiles {

struct OpenedFile {
    UniqueFd fd; // valid exactly when the file was opened
    // The errno of the failing call; EISDIR for a folder and ENODEV for any other
    // file that is not a regular file.
    int errnoValue = 0;
    [[nodiscard]] bool ok() const { return fd.valid(); }
};

// Opens `path` read-only (close-on-exec, never as a controlling terminal) when it is a
// regular file; the descriptor is blocking again when it is handed out.
[[nodiscard]] OpenedFile openRegularFile(const QString& path);

// Opens `path` as above into `file` (closed first, its name kept), which then owns the
// descriptor.
// 0, or the errno of the refusal.
[[nodiscard]] int openRegularFile(const QString& path, QFile& file);

struct FileContent {
    QByteArray bytes; // empty on failure
    int errnoValue = 0; // EFBIG when the file is larger than allowed
    [[nodiscard]] bool ok() const { return errnoValue == 0; }
};

// The whole content of the regular file `path`, when it holds at most `maxBytes`.
[[nodiscard]] FileContent readRegularFile(const QString& path, qint64 maxBytes);

} // namespace PosixFiles
