#include "moviebuild/SlideshowBuildDestination.h"

#include "foundation/ErrorCodeHandler.h"
#include "platform/files/AtomicReplace.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A short fixed name, so that it fits beside a destination whose name is as long as a
// name can be; hidden, as it is not a movie yet.
constexpr const char* kReservedNameTemplate = ".quillreel-movie-XXXXXX";

} // namespace

SlideshowBuildDestination::~SlideshowBuildDestination()
{
    discard();
}

std::int32_t SlideshowBuildDestination::reserve(const QString& destinationPath)
{
    discard();
    if (destinationPath.isEmpty() || destinationPath.endsWith(QLatin1Char('/'))) {
        return ErrorCodeHandler::FileErrorCodeFromErrno(EINVAL);
    }
    // A destination that is a symbolic link has the file it leads to replaced, in that
    // file's folder, and stays a link; one that leads nowhere is refused.
    const PosixFiles::ResolvedDestination resolved
        = PosixFiles::resolveDestination(destinationPath);
    if (resolved.errnoValue != 0) {
        return ErrorCodeHandler::DestinationErrorCodeFromErrno(resolved.errnoValue);
    }
    const QByteArray destination = QFile::encodeName(resolved.path);
    // A folder in the destination's place can never be replaced by a movie.
    struct stat existing { };
    if (::stat(destination.constData(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        return ErrorCodeHandler::FileErrorCodeFromErrno(EISDIR);
    }
    // The resolved destination is absolute, so its folder is named in full.
    QByteArray pattern
        = QFile::encodeName(QFileInfo(resolved.path).path()) + '/' + kReservedNameTemplate;
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return ErrorCodeHandler::DestinationErrorCodeFromErrno(errno);
    }
    ::close(fd);
    destinationPath_ = QFile::decodeName(destination);
    reservedPath_ = QFile::decodeName(pattern);
    return 0;
}

std::int32_t SlideshowBuildDestination::commit()
{
    if (reservedPath_.isEmpty()) {
        return ErrorCodeHandler::FileErrorCodeFromErrno(ENOENT);
    }
    const QByteArray reserved = QFile::encodeName(reservedPath_);
    const QByteArray destination = QFile::encodeName(destinationPath_);

    // The movie takes the old file's mode, owner and group; a new file gets what any
    // new file of the user gets. A refused change of owner is not a failure.
    struct stat old { };
    if (::stat(destination.constData(), &old) == 0) {
        const mode_t mode = old.st_mode & 07777;
        (void)::chown(reserved.constData(), old.st_uid, old.st_gid);
        if (mode != 0) {
            (void)::chmod(reserved.constData(), mode);
        }
    } else {
        (void)::chmod(reserved.constData(), 0666 & ~PosixFiles::currentUmask());
    }
    if (::rename(reserved.constData(), destination.constData()) != 0) {
        const int failure = errno;
        discard();
        return ErrorCodeHandler::DestinationErrorCodeFromErrno(failure);
    }
    reservedPath_.clear();
    return 0;
}

void SlideshowBuildDestination::discard()
{
    if (!reservedPath_.isEmpty()) {
        (void)::unlink(QFile::encodeName(reservedPath_).constData());
        reservedPath_.clear();
    }
}
