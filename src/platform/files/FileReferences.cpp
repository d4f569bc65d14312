/*
 * Makes reference records from the ways a caller can name an item, and turns them back into paths.
 * A folder number goes through folderOfNode, a folder's record with a name through itemOfRecord
 * and itemAtPath, and a plain path through placeOf and itemAtPath. The resulting item is packed by
 * recordOf and stored only after every check has passed, so a failed call leaves the caller's
 * record as it was.
 */
#include "platform/files/FileReferences.h"

#include "platform/files/FileRecords.h"
#include "platform/files/VolumeTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cstdlib>
#include <memory>

namespace FileManager {

namespace {

// An absolute path with its folders resolved and the last part left as it is; empty
// when its folder cannot be resolved.
QByteArray placeOf(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (absolute == QStringLiteral("/")) {
        return QByteArrayLiteral("/");
    }
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    // Only the folder goes to realpath; resolving the last part too would follow a link that is
    // itself the item asked for.
    const QByteArray folder
        = QFile::encodeName(slash <= 0 ? QStringLiteral("/") : absolute.left(slash));
    // Given a null buffer, realpath allocates the result with malloc, so it has to be released
    // with free.
    const std::unique_ptr<char, decltype(&std::free)> resolved(
        ::realpath(folder.constData(), nullptr), &std::free);
    if (resolved == nullptr) {
        return {};
    }
    const QByteArray name = QFile::encodeName(absolute.mid(slash + 1));
    const QByteArray base(resolved.get());
    // The root already ends in a slash: an item x in it becomes "/x", not "//x".
    return base == "/" ? "/" + name : base + '/' + name;
}

bool isPlainName(const QString& name)
{
    // Joined to the folder's path, such a name would lead to something other than a direct entry
    // of that folder.
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

} // namespace

OSErr makeFSRef(FSRefParam& pb)
{
    if (pb.newRef == nullptr) {
        return paramErr;
    }
    Item folder;
    // Tested before the cast below, which would turn a negative ID into a large node number.
    if (pb.ioDirID < 0) {
        return dirNFErr;
    }
    if (const OSErr result
        = folderOfNode(pb.ioVRefNum, static_cast<std::uint32_t>(pb.ioDirID), folder);
        result != noErr) {
        return result;
    }
    *pb.newRef = recordOf(folder);
    return noErr;
}

OSErr makeFSRefUnicode(FSRefParam& pb)
{
    if (pb.newRef == nullptr || pb.name == nullptr) {
        return paramErr;
    }
    if (pb.nameLength <= 0 || pb.nameLength > kMaxNameUnits) {
        return bdNamErr;
    }
    // The array counts bytes and the length counts two-byte units: 5 units need 10 bytes.
    // fromUtf16 reads as many units as it is told, so a short array has to be refused here.
    if (pb.name->size() / 2 < pb.nameLength) {
        return paramErr;
    }
    Item folder;
    if (const OSErr result = itemOfRecord(pb.ref, folder); result != noErr) {
        return result;
    }
    if (!S_ISDIR(folder.status.st_mode)) {
        return dirNFErr;
    }
    const QString name = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(pb.name->constData()), pb.nameLength);
    if (!isPlainName(name)) {
        return bdNamErr;
    }
    const QByteArray path
        = (folder.path == "/" ? QByteArray() : folder.path) + '/' + QFile::encodeName(name);
    Item item;
    if (const OSErr result = itemAtPath(path, item); result != noErr) {
        return result;
    }
    *pb.newRef = recordOf(item);
    return noErr;
}

OSErr getVolumeRoot(std::int16_t volume, QByteArray& rootRef)
{
    Item root;
    if (const OSErr result = folderOfNode(volume, kRootDirID, root); result != noErr) {
        // The root folder missing means that the volume cannot be reached, hence the volume's
        // code.
        return result == dirNFErr ? nsvErr : result;
    }
    rootRef = recordOf(root);
    return noErr;
}

OSErr makeFSRefFromPath(const QString& path, QByteArray& newRef)
{
    const QByteArray place = placeOf(path);
    // Empty only when the holding folder cannot be resolved; a missing item in an existing folder
    // gets its code from itemAtPath.
    if (place.isEmpty()) {
        return dirNFErr;
    }
    Item item;
    if (const OSErr result = itemAtPath(place, item); result != noErr) {
        return result;
    }
    newRef = recordOf(item);
    return noErr;
}

OSErr pathOfFSRef(const QByteArray* ref, QString& path)
{
    Item item;
    if (const OSErr result = itemOfRecord(ref, item); result != noErr) {
        return result;
    }
    path = QFile::decodeName(item.path);
    return noErr;
}

FolderItemFacts folderItemFacts(const QFileInfo& file)
{
    FolderItemFacts facts;
    const QByteArray place = placeOf(file.filePath());
    Item item;
    if (file.filePath().isEmpty() || place.isEmpty() || itemAtPath(place, item) != noErr) {
        return facts;
    }
    facts.macVRefNum = item.volume;
    // For a volume's root only the volume number is filled in; the folder number stays 0 and the
    // name empty.
    facts.hasParent = item.node != kRootDirID;
    if (facts.hasParent) {
        // Looking the holding folder up also numbers it if it had no number yet. The cast keeps
        // the value, since numbers end at the largest signed 32-bit integer.
        facts.macDirID = static_cast<std::int32_t>(folderNodeOfPath(parentPath(place)));
        facts.name = QFile::decodeName(place.mid(place.lastIndexOf('/') + 1));
    }
    return facts;
}

} // namespace FileManager
