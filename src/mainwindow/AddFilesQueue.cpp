#include "mainwindow/AddFilesQueue.h"

#include <QFile>

#include <sys/stat.h>

AddFilesQueue::AddFilesQueue(QList<QFileInfo> given)
    : given_(std::move(given))
{ }

std::optional<AddFilesQueue::Item> AddFilesQueue::take(const std::function<bool()>& cancelled)
{
    if (nextGiven_ < given_.size()) {
        const QFileInfo& file = given_[nextGiven_++];
        Item item { QFile::encodeName(file.absoluteFilePath()), false, true };
        // A link the user gave stands for what it leads to.
        struct stat found { };
        item.isFolder = ::stat(item.path.constData(), &found) == 0 && S_ISDIR(found.st_mode);
        return item;
    }
    for (;;) {
        if (nextListed_ < listed_.size()) {
            const PosixFiles::ListedItem& listed = listed_[nextListed_++];
            return Item { listed.path, listed.isFolder, false };
        }
        listed_.clear();
        nextListed_ = 0;
        if (foldersToList_.empty()) {
            return std::nullopt;
        }
        const Item folder = std::move(foldersToList_.front());
        foldersToList_.pop_front();
        PosixFiles::FolderListing listing
            = PosixFiles::listFolder(folder.path, folder.given, virtualFileSystems_, cancelled);
        if (listing.outcome == PosixFiles::FolderListing::Outcome::Cancelled) {
            return std::nullopt;
        }
        listed_ = std::move(listing.items);
    }
}

void AddFilesQueue::enter(const Item& folder)
{
    foldersToList_.push_back(folder);
}
