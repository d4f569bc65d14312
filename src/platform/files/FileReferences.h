#pragma once

#include "platform/files/FileManagerCodes.h"
#include "platform/files/FileManagerRecords.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class QFileInfo;

// Making reference records: of a folder from its volume and folder number, of an item
// from its folder's reference and its name, of a volume's root, and of a file the
// program names by path. Each gives noErr or a negative code, and writes the new record
// only on success.
namespace FileManager {

// The folder that pb.ioVRefNum and pb.ioDirID name (no name is used) into *pb.newRef.
[[nodiscard]] OSErr makeFSRef(FSRefParam& pb);

// The item named pb.name (pb.nameLength UTF-16 units) in the folder pb.ref names, into
// *pb.newRef. A name that is empty, longer than 255 units, or holds "/" or NUL, or is
// "." or "..", cannot name an item of the folder: bdNamErr.
[[nodiscard]] OSErr makeFSRefUnicode(FSRefParam& pb);

// The root folder of a volume.
[[nodiscard]] OSErr getVolumeRoot(std::int16_t volume, QByteArray& rootRef);

// The item at a path (absolute or from the current folder); the item itself is not
// followed when it is a link.
[[nodiscard]] OSErr makeFSRefFromPath(const QString& path, QByteArray& newRef);

// The absolute path of the item a record names.
[[nodiscard]] OSErr pathOfFSRef(const QByteArray* ref, QString& path);

// What the reference of a program's file is made from: where it is, its volume, the
// folder that holds it, and its name. A volume's root has no parent. All zero for an
// item that is not there.
struct FolderItemFacts {
    bool hasParent = false;
    std::int16_t macVRefNum = 0;
    std::int32_t macDirID = 0; // the holding folder's number
    QString name;
};
[[nodiscard]] FolderItemFacts folderItemFacts(const QFileInfo& file);

} // namespace FileManager
