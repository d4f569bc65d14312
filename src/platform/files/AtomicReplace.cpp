#include "platform/files/AtomicReplace.h"

#include "platform/files/UniqueFd.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PosixFiles {

namespace {

int writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return ".";
    }
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

void syncFolder(const QByteArray& folder)
{
    UniqueFd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) {
        (void)::fsync(dir.get());
    }
}

// Gives the new file the old one's owner, group and mode; a new file gets what any new
// file of the user gets.
int takeAttributes(int fd, const struct stat* old)
{
    mode_t mode = 0666U & ~static_cast<mode_t>(currentUmask());
    if (old != nullptr) {
        // Owner and group first: a change of owner clears set-id bits that the mode
        // below then puts back. Refusals are not failures: a user who may not give the
        // file away still gets the new content.
        struct stat made { };
        if (::fstat(fd, &made) == 0 && (made.st_uid != old->st_uid || made.st_gid != old->st_gid)) {
            if (::fchown(fd, old->st_uid, old->st_gid) != 0 && made.st_gid != old->st_gid) {
                (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
            }
        }
        if ((old->st_mode & 07777U) != 0) {
            mode = old->st_mode & 07777U;
        }
    }
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

} // namespace

unsigned int currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const unsigned int mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) {
                    return mask & 0777U;
                }
            }
        }
    }
    return 022U;
}

ResolvedDestination resolveDestination(const QString& path)
{
    ResolvedDestination resolved;
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || name.endsWith('/')) {
        resolved.errnoValue = name.isEmpty() ? ENOENT : EISDIR;
        return resolved;
    }
    struct stat found { };
    if (::lstat(name.constData(), &found) != 0) {
        if (errno != ENOENT) {
            resolved.errnoValue = errno;
            return resolved;
        }
        resolved.path = QFileInfo(path).absoluteFilePath();
        return resolved;
    }
    resolved.exists = true;
    if (!S_ISLNK(found.st_mode)) {
        resolved.path = QFileInfo(path).absoluteFilePath();
        return resolved;
    }
    // Resolved once; everything after works on the target, so a link changed meanwhile
    // changes nothing.
    char target[PATH_MAX];
    if (::realpath(name.constData(), target) == nullptr) {
        resolved.errnoValue = errno;
        resolved.exists = false;
        return resolved;
    }
    resolved.path = QFile::decodeName(target);
    return resolved;
}

ReplaceOutcome replaceWithContent(const QString& destPath, const QByteArray& content)
{
    ReplaceOutcome outcome;
    const ResolvedDestination resolved = resolveDestination(destPath);
    if (resolved.errnoValue != 0) {
        outcome.failedStage = ReplaceStage::Resolve;
        outcome.errnoValue = resolved.errnoValue;
        return outcome;
    }
    outcome.replacedPath = resolved.path;
    const QByteArray dest = QFile::encodeName(resolved.path);

    // The old file's attributes (a link in the path is followed, so the new file gets
    // the mode of what the link named, not a link's 0777).
    struct stat old { };
    if (::stat(dest.constData(), &old) == 0) {
        outcome.destinationExisted = true;
    } else if (errno != ENOENT) {
        outcome.failedStage = ReplaceStage::Resolve;
        outcome.errnoValue = errno;
        return outcome;
    }

    const QByteArray folder = folderOf(dest);
    QByteArray pattern = folder + (folder.endsWith('/') ? "" : "/") + ".quillreel-XXXXXX";
    UniqueFd out(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!out.valid()) {
        outcome.failedStage = ReplaceStage::CreateBeside;
        outcome.errnoValue = errno;
        return outcome;
    }
    const auto fail = [&](ReplaceStage stage, int err) {
        out.reset();
        ::unlink(pattern.constData());
        outcome.failedStage = stage;
        outcome.errnoValue = err;
        return outcome;
    };

    if (const int err
        = writeAll(out.get(), content.constData(), static_cast<size_t>(content.size()));
        err != 0) {
        return fail(ReplaceStage::Write, err);
    }
    if (const int err = takeAttributes(out.get(), outcome.destinationExisted ? &old : nullptr);
        err != 0) {
        return fail(ReplaceStage::Write, err);
    }
    if (::fsync(out.get()) != 0) {
        return fail(ReplaceStage::Write, errno);
    }
    // Closed before the rename: a late write error shows up here.
    if (::close(out.release()) != 0) {
        return fail(ReplaceStage::Write, errno);
    }
    if (::rename(pattern.constData(), dest.constData()) != 0) {
        return fail(ReplaceStage::Rename, errno);
    }
    syncFolder(folder);
    return outcome;
}

KeptCopy keepPrivateCopy(
    const QString& folder, const QString& stem, const QString& suffix, const QByteArray& content)
{
    KeptCopy kept;
    const QByteArray suffixBytes = QFile::encodeName(suffix);
    QByteArray pattern
        = QFile::encodeName(folder) + '/' + QFile::encodeName(stem) + "XXXXXX" + suffixBytes;
    // mkostemps creates the file with mode 0600 whatever the umask.
    UniqueFd out(::mkostemps(pattern.data(), static_cast<int>(suffixBytes.size()), O_CLOEXEC));
    if (!out.valid()) {
        kept.errnoValue = errno;
        return kept;
    }
    int err = writeAll(out.get(), content.constData(), static_cast<size_t>(content.size()));
    if (err == 0 && ::fsync(out.get()) != 0) {
        err = errno;
    }
    if (::close(out.release()) != 0 && err == 0) {
        err = errno;
    }
    if (err != 0) {
        ::unlink(pattern.constData());
        kept.errnoValue = err;
        return kept;
    }
    kept.path = QFile::decodeName(pattern);
    return kept;
}

} // namespace PosixFiles
