#pragma once

#include "platform/files/VirtualFileSystems.h"

#include <QByteArray>

#include <functional>
#include <vector>

// Lists a folder for a walk through a folder tree, in natural order (NaturalOrder.h).
// Paths are the system's own bytes, so a name that is not valid UTF-8 is still listed
// (and can be recognised by its holder).
namespace PosixFiles {

struct ListedItem {
    QByteArray path;
    bool isFolder = false;
};

struct FolderListing {
    enum class Outcome {
        Listed,
        // Not a folder, not readable, or on a file system the kernel makes up.
        Unreadable,
        Cancelled,
    };
    Outcome outcome = Outcome::Unreadable;
    std::vector<ListedItem> items;
};

// The items of the folder `path`, except those the user cannot read. A symbolic link
// inside the folder gives its target (as a resolved path) when that is not a folder;
// links to folders and broken links are left out, so a walk never loops. `path` itself
// is followed when it is a link only with followLink. `cancelled` is asked often while
// a large folder is read.
[[nodiscard]] FolderListing listFolder(const QByteArray& path, bool followLink,
    VirtualFileSystems& virtualFileSystems, const std::function<bool()>& cancelled);

// `folder` joined with a name read from it.
[[nodiscard]] QByteArray childPath(const QByteArray& folder, const char* name);

} // namespace PosixFiles
