/*
 * Stores a resource fork as one extended attribute, read and written whole. A missing attribute,
 * or a file system without support for them, reads as an empty fork, but removing it then reports
 * errFSForkNotFound. Writing makes no such allowance and passes the error on.
 */
#include "platform/files/ResourceForkAttribute.h"

#include <cerrno>
#include <sys/xattr.h>

namespace FileManager {

namespace {

// A fork that grows between the size query and the read is asked again, a few times.
constexpr int kReadAttempts = 4;

bool missing(int errnoValue)
{
    return errnoValue == ENODATA || errnoValue == ENOTSUP;
}

} // namespace

OSErr readResourceFork(int fd, QByteArray& bytes)
{
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, kResourceForkAttribute, nullptr, 0);
        if (size < 0) {
            if (missing(errno)) {
                bytes.clear();
                return noErr;
            }
            return codeFromErrno(errno);
        }
        // The attribute may change after the size query. If it shrank, the truncate below drops
        // the unused tail; if it grew, the call fails with ERANGE and the next attempt asks for
        // the size again.
        QByteArray read(static_cast<qsizetype>(size), '\0');
        const ssize_t got = ::fgetxattr(
            fd, kResourceForkAttribute, read.data(), static_cast<std::size_t>(read.size()));
        if (got >= 0) {
            read.truncate(static_cast<qsizetype>(got));
            bytes = read;
            return noErr;
        }
        if (errno != ERANGE) {
            return missing(errno) ? (bytes.clear(), noErr) : codeFromErrno(errno);
        }
    }
    return ioErr;
}

OSErr writeResourceFork(int fd, const QByteArray& bytes)
{
    // Flags of 0 create the attribute or replace it, whichever applies.
    if (::fsetxattr(fd, kResourceForkAttribute, bytes.constData(),
            static_cast<std::size_t>(bytes.size()), 0)
        != 0) {
        return codeFromErrno(errno);
    }
    return noErr;
}

OSErr removeResourceFork(int fd)
{
    if (::fremovexattr(fd, kResourceForkAttribute) != 0) {
        return missing(errno) ? errFSForkNotFound : codeFromErrno(errno);
    }
    return noErr;
}

std::int64_t resourceForkSize(const QByteArray& path)
{
    // A link at the path is not followed, and any failure counts as size 0.
    const ssize_t size = ::lgetxattr(path.constData(), kResourceForkAttribute, nullptr, 0);
    return size < 0 ? 0 : static_cast<std::int64_t>(size);
}

} // namespace FileManager
