/*
 * Sorts items into kinds through two tables, one for folders and one for files. A folder is judged
 * by its name alone, without touching the disk, while a file has to be opened so that its content
 * can be weighed along with its name. Both searches return the first match and fall back to the
 * empty text.
 */
#include "platform/files/ItemKind.h"

#include "platform/files/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

#include <array>

namespace PosixFiles {

namespace {

const QString kApplication = QStringLiteral("Application");
const QString kBundle = QStringLiteral("Bundle");
const QString kPlugIn = QStringLiteral("Plug-in");
const QString kWidget = QStringLiteral("Widget");
const QString kInstallerPackage = QStringLiteral("Installer package");

// The kind is a reference, so it must be bound to a string that outlives the table, such as the
// constants above.
struct KindOf {
    const char* key; // a folder suffix or a content type
    const QString& kind;
};

// No suffix here is the ending of another, ".mpkg" and ".pkg" included, so the order of the rows
// does not matter.
const std::array<KindOf, 7> kFolderSuffixes { {
    { ".app", kApplication },
    { ".bundle", kBundle },
    { ".framework", kBundle },
    { ".plugin", kPlugIn },
    { ".wdgt", kWidget },
    { ".pkg", kInstallerPackage },
    { ".mpkg", kInstallerPackage },
} };

// Exact types: scripts are sub-types of "executable" and are documents here.
const std::array<KindOf, 10> kContentTypes { {
    { "application/x-executable", kApplication },
    { "application/x-pie-executable", kApplication },
    { "application/vnd.appimage", kApplication },
    { "application/x-iso9660-appimage", kApplication },
    { "application/x-sharedlib", kPlugIn },
    { "application/vnd.debian.binary-package", kInstallerPackage },
    { "application/x-rpm", kInstallerPackage },
    { "application/x-source-rpm", kInstallerPackage },
    { "application/vnd.snap", kInstallerPackage },
    { "application/vnd.flatpak", kInstallerPackage },
} };

} // namespace

QString folderKind(const QString& name)
{
    for (const KindOf& suffix : kFolderSuffixes) {
        // "Foo.APP" has 7 characters against 4 and matches; ".app" has 4 against 4 and does not.
        const QLatin1String text(suffix.key);
        // ".app" alone is a hidden folder, not an application.
        if (name.size() > text.size() && name.endsWith(text, Qt::CaseInsensitive)) {
            return suffix.kind;
        }
    }
    return {};
}

QString fileKind(const QString& path)
{
    QFile file(path);
    // The empty path is turned away before any open is tried.
    if (path.isEmpty() || openRegularFile(path, file) != 0) {
        return {};
    }
    const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFileNameAndData(QFileInfo(path).fileName(), &file);
    for (const KindOf& content : kContentTypes) {
        if (type.name() == QLatin1String(content.key)) {
            return content.kind;
        }
    }
    return {};
}

} // namespace PosixFiles
