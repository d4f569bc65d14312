/*
 * Reads one folder into a sorted list of its readable items. Entries are looked up relative to the
 * open folder descriptor, told apart as folder, link or other, and gathered with their names;
 * sorting happens once at the end, and the items move into the result after it. The result starts
 * as Unreadable with no items, so the early returns hand it back as it is, and a cancelled listing
 * is empty too.
 */
#include "platform/files/FolderListing.h"

#include "platform/files/NaturalOrder.h"
#include "platform/files/UniqueFd.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace PosixFiles {

namespace {

// How many entries are read between two looks at the cancel request.
constexpr int kEntriesPerCancelCheck = 64;

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

// The name is the entry's own even when the item's path has become a link's target: a link "a10"
// to "/data/b1" sorts as "a10".
struct Named {
    QString name; // for ordering only
    QByteArray rawName;
    ListedItem item;
};

// The resolved target of a link, or nothing for a link to a folder, a broken link or a
// target the user cannot read.
std::optional<QByteArray> fileTargetOfLink(int folderFd, const char* name, const QByteArray& path)
{
    struct stat target { };
    // Flags of 0 follow the link, so a broken link fails here and the mode is the target's.
    if (::fstatat(folderFd, name, &target, 0) != 0 || S_ISDIR(target.st_mode)) {
        return std::nullopt;
    }
    if (::faccessat(folderFd, name, R_OK, AT_EACCESS) != 0) {
        return std::nullopt;
    }
    // With a null buffer realpath allocates the result by malloc, so it has to go back through
    // free.
    const std::unique_ptr<char, decltype(&std::free)> resolved(
        ::realpath(path.constData(), nullptr), &std::free);
    if (!resolved) {
        return std::nullopt;
    }
    return QByteArray(resolved.get());
}

} // namespace

QByteArray childPath(const QByteArray& folder, const char* name)
{
    QByteArray path = folder;
    // "/" with "etc" gives "/etc", and "/usr" with "lib" gives "/usr/lib".
    if (!path.endsWith('/')) {
        path += '/';
    }
    return path + name;
}

FolderListing listFolder(const QByteArray& path, bool followLink,
    VirtualFileSystems& virtualFileSystems, const std::function<bool()>& cancelled)
{
    FolderListing listing;
    const int noFollow = followLink ? 0 : O_NOFOLLOW;
    UniqueFd folderFd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow));
    if (!folderFd.valid() || virtualFileSystems.isVirtual(folderFd.get())) {
        return listing;
    }
    // The stream reads through its own descriptor; folderFd stays for the look-ups.
    const int streamFd = ::dup(folderFd.get());
    if (streamFd < 0) {
        return listing;
    }
    const DirPtr stream(::fdopendir(streamFd));
    if (!stream) {
        ::close(streamFd);
        return listing;
    }

    std::vector<Named> named;
    int sinceCheck = 0;
    for (;;) {
        // The first look comes on the 64th pass, so a smaller folder is asked about just once,
        // after the loop.
        if (++sinceCheck == kEntriesPerCancelCheck) {
            sinceCheck = 0;
            if (cancelled && cancelled()) {
                listing.outcome = FolderListing::Outcome::Cancelled;
                return listing;
            }
        }
        // readdir returns null both at the end and on a failure, and sets errno only for the
        // failure; a stale value would be taken for one.
        errno = 0;
        const dirent* entry = ::readdir(stream.get());
        if (entry == nullptr) {
            if (errno != 0 && named.empty()) {
                return listing;
            }
            break; // a folder that fails part way gives what it gave
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
            continue;
        }
        unsigned char type = entry->d_type;
        // Some file systems leave d_type unset. The entry itself is examined, not a link's target,
        // so links still reach the link branch below. DT_REG here means no more than "neither
        // folder nor link".
        if (type == DT_UNKNOWN) {
            struct stat found { };
            if (::fstatat(folderFd.get(), name, &found, AT_SYMLINK_NOFOLLOW) != 0) {
                continue;
            }
            type = S_ISDIR(found.st_mode) ? DT_DIR : S_ISLNK(found.st_mode) ? DT_LNK : DT_REG;
        }
        ListedItem item { childPath(path, name), type == DT_DIR };
        if (type == DT_LNK) {
            std::optional<QByteArray> target = fileTargetOfLink(folderFd.get(), name, item.path);
            if (!target) {
                continue;
            }
            item.path = std::move(*target);
        } else if (::faccessat(folderFd.get(), name, R_OK, AT_EACCESS) != 0) {
            continue;
        }
        named.push_back({ QFile::decodeName(name), QByteArray(name), std::move(item) });
    }
    if (cancelled && cancelled()) {
        listing.outcome = FolderListing::Outcome::Cancelled;
        return listing;
    }

    std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
        if (const int order = naturalCompare(a.name, b.name); order != 0) {
            return order < 0;
        }
        // Names that differ only in bytes that are not text.
        return a.rawName < b.rawName;
    });
    listing.items.reserve(named.size());
    for (Named& entry : named) {
        listing.items.push_back(std::move(entry.item));
    }
    listing.outcome = FolderListing::Outcome::Listed;
    return listing;
}

} // namespace PosixFiles
