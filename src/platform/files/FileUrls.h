#pragma once

#include "platform/cf/ObjectTable.h"

#include <QByteArray>

// File URLs of the core object layer and the reference records of the file-manager
// layer, each made from the other.
namespace FileManager {

// A new file URL, owned by the caller, of the item a reference record names (a folder's
// ends with "/"); 0 when the record names no item.
[[nodiscard]] cf::Ref urlCreateFromFSRef(const QByteArray* ref);

// The reference record of the item a file URL names, into `ref`; false, and `ref` left
// alone, when the URL names no item.
[[nodiscard]] bool urlGetFSRef(cf::Ref url, QByteArray& ref);

} // namespace FileManager
