#pragma once

#include "platform/files/FileManagerCodes.h"

#include <QByteArray>

#include <cstdint>

// Catalog information of the item a reference names, in the 144-byte catalog record.
//
// Read from the item's lstat: node flags (folder or not), volume, parent folder and
// node numbers, the content's change date, permissions, and the sizes of the data and
// resource forks. The permissions are the owner's user ID, the group ID, the user-access
// byte (what the running user may not do, and whether it owns the item) and the 16-bit
// mode, type bits included. Of the fields, only the permissions can be set: owner and
// group as they are changed by chown, and the permission bits of the mode by chmod
// (never the type bits); a link's own mode is left alone.
namespace FileManager {

// Fills the fields `whichInfo` asks for (others it leaves alone; those this layer does
// not keep stay as they are) in `catalogInfo`, which must hold 144 bytes.
[[nodiscard]] OSErr getCatalogInfo(
    const QByteArray* ref, std::uint32_t whichInfo, QByteArray& catalogInfo);

// Sets the fields `whichInfo` names from `catalogInfo`; a field other than the
// permissions gives errFSBadInfoBitmap and changes nothing.
[[nodiscard]] OSErr setCatalogInfo(
    const QByteArray* ref, std::uint32_t whichInfo, const QByteArray& catalogInfo);

} // namespace FileManager
