/*
 * Converts in both directions by way of a path: a record is looked up to its item and path, and a
 * URL is reduced to a local path from which a record is made.
 */
#include "platform/files/FileUrls.h"

#include "platform/cf/Url.h"
#include "platform/files/FileRecords.h"
#include "platform/files/FileReferences.h"

#include <QFile>

#include <optional>

namespace FileManager {

cf::Ref urlCreateFromFSRef(const QByteArray* ref)
{
    Item item;
    if (itemOfRecord(ref, item) != noErr) {
        return 0;
    }
    return cf::urlCreateWithPath(QFile::decodeName(item.path), S_ISDIR(item.status.st_mode));
}

bool urlGetFSRef(cf::Ref url, QByteArray& ref)
{
    const std::optional<QString> path = cf::urlLocalPath(url);
    if (!path || path->isEmpty()) {
        return false;
    }
    // Built apart from `ref`, which is assigned once the record is complete.
    QByteArray made;
    if (makeFSRefFromPath(*path, made) != noErr) {
        return false;
    }
    ref = made;
    return true;
}

} // namespace FileManager
