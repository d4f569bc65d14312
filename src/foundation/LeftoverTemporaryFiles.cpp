#include "foundation/LeftoverTemporaryFiles.h"

#include "foundation/ApplicationIdentity.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

namespace LeftoverTemporaryFiles {

namespace {

// The names the program gives its temporary files: built movies and sound tracks,
// converted sounds, and documents written by earlier versions before they replaced the
// saved file.
const QStringList kLeftoverNames = {
    QStringLiteral("quillreel-*.mov"),
    QStringLiteral("quillreel-audio-*"),
    QStringLiteral("quillreel-*.qrl"),
};

void removeLeftovers(const QString& tempFolder)
{
    const QDir folder(tempFolder);
    const QStringList names = folder.entryList(kLeftoverNames,
        QDir::Files | QDir::System | QDir::Hidden | QDir::CaseSensitive | QDir::NoDotAndDotDot);
    const uid_t user = ::geteuid();
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        // Looked at without following links: only this user's own plain files go.
        struct stat found { };
        if (::lstat(path.constData(), &found) == 0 && S_ISREG(found.st_mode)
            && found.st_uid == user) {
            (void)::unlink(path.constData());
        }
    }
}

} // namespace

RunLock claimRunAndRemoveLeftovers(const QString& lockFolder, const QString& tempFolder)
{
    if (lockFolder.isEmpty()) {
        return nullptr;
    }
    auto lock = std::make_unique<QLockFile>(
        QDir(lockFolder)
            .filePath(ApplicationIdentity::bundleIdentifier() + QStringLiteral(".lock")));
    // Held for the whole run: never taken for stale because of its age. A lock of a
    // program that has died is still recognised by its process.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return nullptr;
    }
    removeLeftovers(tempFolder);
    return lock;
}

} // namespace LeftoverTemporaryFiles
