#pragma once

#include "platform/files/FolderListing.h"
#include "platform/files/VirtualFileSystems.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The import's walk through the files and folders it was given, breadth-first: the given
// items in their order, then the items of the first folder entered, then those of the
// next, level by level. It holds only the folders still to be listed and the items of
// the folder being walked: a folder's items are read when its turn comes, so a walk of
// a whole disk holds one folder's items at a time, not a level's.
//
// Items carry the system's own path bytes; links the user gave are followed, links
// inside folders give their file targets only (FolderListing.h). Used by one thread.
class AddFilesQueue {
public:
    struct Item {
        QByteArray path;
        bool isFolder = false;
        bool given = false; // one of the items the user gave
    };

    explicit AddFilesQueue(QList<QFileInfo> given);

    // The next item in walk order; none when the walk is over, or when `cancelled`
    // answered true while a folder was listed.
    [[nodiscard]] std::optional<Item> take(const std::function<bool()>& cancelled);

    // A folder taken from the queue: its items come after every item queued before them.
    // A folder that cannot be read (or that lies on a file system the kernel makes up)
    // gives none.
    void enter(const Item& folder);

private:
    QList<QFileInfo> given_;
    qsizetype nextGiven_ = 0;
    std::deque<Item> foldersToList_;
    std::vector<PosixFiles::ListedItem> listed_;
    std::size_t nextListed_ = 0;
    PosixFiles::VirtualFileSystems virtualFileSystems_;
};
