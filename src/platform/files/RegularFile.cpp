#include "platform/files/RegularFile.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace PosixFiles {

namespace {

int refusalFor(mode_t mode)
{
    return S_ISDIR(mode) ? EISDIR : ENODEV;
}

} // namespace

OpenedFile openRegularFile(const QString& path)
{
    OpenedFile opened;
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) {
        opened.errnoValue = ENOENT;
        return opened;
    }
    // A first look keeps devices from being opened at all: opening one can act on it
    // (a new pseudo-terminal, a tape that rewinds on close).
    struct stat found { };
    if (::stat(name.constData(), &found) != 0) {
        opened.errnoValue = errno;
        return opened;
    }
    if (!S_ISREG(found.st_mode)) {
        opened.errnoValue = refusalFor(found.st_mode);
        return opened;
    }
    // The decisive check is on the descriptor; O_NONBLOCK lets the open of a FIFO put
    // there since the look return at once instead of waiting for a writer.
    UniqueFd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        opened.errnoValue = errno;
        return opened;
    }
    if (::fstat(fd.get(), &found) != 0) {
        opened.errnoValue = errno;
        return opened;
    }
    if (!S_ISREG(found.st_mode)) {
        opened.errnoValue = refusalFor(found.st_mode);
        return opened;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        opened.errnoValue = errno;
        return opened;
    }
    opened.fd = std::move(fd);
    return opened;
}

int openRegularFile(const QString& path, QFile& file)
{
    file.close();
    OpenedFile opened = openRegularFile(path);
    if (!opened.ok()) {
        return opened.errnoValue;
    }
    const int fd = opened.fd.get();
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        return EIO;
    }
    (void)opened.fd.release(); // the QFile closes it now
    return 0;
}

FileContent readRegularFile(const QString& path, qint64 maxBytes)
{
    FileContent content;
    const OpenedFile opened = openRegularFile(path);
    if (!opened.ok()) {
        content.errnoValue = opened.errnoValue;
        return content;
    }
    struct stat found { };
    if (::fstat(opened.fd.get(), &found) == 0 && found.st_size > maxBytes) {
        content.errnoValue = EFBIG;
        return content;
    }
    std::array<char, 64 * 1024> buffer {};
    for (;;) {
        const ssize_t got = ::read(opened.fd.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            content.errnoValue = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        // The file may grow while it is read.
        if (content.bytes.size() + got > maxBytes) {
            content.errnoValue = EFBIG;
            break;
        }
        content.bytes.append(buffer.data(), static_cast<qsizetype>(got));
    }
    if (content.errnoValue != 0) {
        content.bytes.clear();
    }
    return content;
}

} // namespace PosixFiles
