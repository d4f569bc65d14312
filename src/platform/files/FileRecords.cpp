/*
 * Turns paths into numbered items and items into records, and leads records back to items.
 * itemAtPath takes the lstat, finds the volume and gives the node number; recordOf packs these
 * with the device and inode. On the way back, itemOfRecord checks the record's form, finds the
 * path for its node in a table shared by the whole process, and has itemAtPath look at the disk
 * again, so that a changed path shows up as a mismatch. The table lives in memory only, so a
 * number means nothing to another run.
 */
#include "platform/files/FileRecords.h"

#include "platform/files/FileManagerRecords.h"
#include "platform/files/VolumeTable.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace FileManager {

namespace {

constexpr std::uint32_t kRecordMagic = 0x51524652; // "QRFR"
constexpr std::uint16_t kRecordVersion = 1;
// Below this the old platform kept numbers for its own folders.
constexpr std::uint32_t kFirstNode = 16;

namespace RecordField {
constexpr qsizetype magic = 0; // 32-bit
constexpr qsizetype version = 4; // 16-bit
constexpr qsizetype volume = 6; // 16-bit
constexpr qsizetype node = 8; // 32-bit
constexpr qsizetype device = 16; // 64-bit
constexpr qsizetype inode = 24; // 64-bit
constexpr qsizetype end = 32; // zero to the end of the record
} // namespace RecordField

struct Node {
    QByteArray path;
    dev_t device = 0;
    ino_t inode = 0;
};

// Both maps change together under the lock: byIdentity gives an item seen again its old number,
// and byNumber leads from that number to a path. Entries are not removed, so a number is not given
// out twice.
struct NodeTable {
    std::mutex lock;
    std::unordered_map<std::uint32_t, Node> byNumber;
    std::map<std::pair<dev_t, ino_t>, std::uint32_t> byIdentity;
    std::uint32_t next = kFirstNode;
};

NodeTable& nodes()
{
    // Built on the first call; the language guarantees that this happens once even when threads
    // race to it.
    static NodeTable table;
    return table;
}

// The node number of an item, made on first sight; its path is the latest it was seen at.
std::uint32_t numberOf(const QByteArray& path, const struct stat& status)
{
    NodeTable& table = nodes();
    const std::lock_guard guard(table.lock);
    const auto identity = std::make_pair(status.st_dev, status.st_ino);
    if (const auto found = table.byIdentity.find(identity); found != table.byIdentity.end()) {
        // A file numbered 16 at /a/x, renamed to /a/y and seen there, keeps 16, which now leads to
        // /a/y; records made before the rename then work again.
        table.byNumber[found->second].path = path;
        return found->second;
    }
    // Numbers end at 2147483647 so that they also fit the signed folder ID of a parameter record.
    // Counting starts at 16, which leaves 0 free to mean that none is left.
    if (table.next > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        return 0;
    }
    const std::uint32_t number = table.next++;
    table.byIdentity.emplace(identity, number);
    table.byNumber.emplace(number, Node { path, status.st_dev, status.st_ino });
    return number;
}

bool samePlace(const struct stat& status, std::uint64_t device, std::uint64_t inode)
{
    // The record holds 64 bits for each, whatever the width of dev_t and ino_t, so both sides are
    // compared at that width.
    return static_cast<std::uint64_t>(status.st_dev) == device
        && static_cast<std::uint64_t>(status.st_ino) == inode;
}

} // namespace

QByteArray parentPath(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // "/a/b" gives "/a"; "/a" has its only slash at 0 and gives "/", as does "/" itself.
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

OSErr itemAtPath(const QByteArray& path, Item& item)
{
    // lstat stops at the first NUL, so a path with one inside would be looked up under a shorter
    // name than the one stored.
    if (!path.startsWith('/') || path.contains('\0')) {
        return bdNamErr;
    }
    struct stat status { };
    if (::lstat(path.constData(), &status) != 0) {
        return codeFromErrno(errno);
    }
    const std::int16_t volume = volumeOfPath(path);
    if (volume == 0) {
        return nsvErr;
    }
    // A volume's root does not enter the table: each one is node 2, so a node number names an item
    // only together with its volume.
    const bool root = S_ISDIR(status.st_mode) && isVolumeRoot(path);
    const std::uint32_t node = root ? kRootDirID : numberOf(path, status);
    if (node == 0) {
        return memFullErr;
    }
    item = Item { path, status, volume, node };
    return noErr;
}

QByteArray recordOf(const Item& item)
{
    // The fill matters: itemOfRecord refuses a record with anything but zeros from byte 32 on.
    QByteArray record(kFSRefSize, '\0');
    auto* bytes = reinterpret_cast<uchar*>(record.data());
    qToBigEndian(kRecordMagic, bytes + RecordField::magic);
    qToBigEndian(kRecordVersion, bytes + RecordField::version);
    qToBigEndian(item.volume, bytes + RecordField::volume);
    qToBigEndian(item.node, bytes + RecordField::node);
    qToBigEndian(static_cast<std::uint64_t>(item.status.st_dev), bytes + RecordField::device);
    qToBigEndian(static_cast<std::uint64_t>(item.status.st_ino), bytes + RecordField::inode);
    return record;
}

namespace {

// The item at the path a node number stands for now (a volume's root for node 2).
OSErr itemOfNode(std::int16_t volume, std::uint32_t node, Item& item)
{
    QByteArray path;
    if (node == kRootDirID) {
        const std::optional<QByteArray> root = volumeRoot(volume);
        if (!root) {
            return nsvErr;
        }
        path = *root;
    } else {
        NodeTable& table = nodes();
        // Held only to the end of this block. itemAtPath below takes the same lock through
        // numberOf, and a std::mutex locked twice by one thread would deadlock.
        const std::lock_guard guard(table.lock);
        const auto found = table.byNumber.find(node);
        if (found == table.byNumber.end()) {
            return fnfErr;
        }
        path = found->second.path;
    }
    return itemAtPath(path, item);
}

} // namespace

OSErr itemOfRecord(const QByteArray* record, Item& item)
{
    // A longer block is accepted, and only its first 80 bytes are read.
    if (record == nullptr || record->size() < kFSRefSize) {
        return errFSBadFSRef;
    }
    const auto* bytes = reinterpret_cast<const uchar*>(record->constData());
    const bool unusedClear = std::all_of(
        bytes + RecordField::end, bytes + kFSRefSize, [](uchar byte) { return byte == 0; });
    if (qFromBigEndian<std::uint32_t>(bytes + RecordField::magic) != kRecordMagic
        || qFromBigEndian<std::uint16_t>(bytes + RecordField::version) != kRecordVersion
        || !unusedClear) {
        return errFSBadFSRef;
    }
    const auto volume = qFromBigEndian<std::int16_t>(bytes + RecordField::volume);
    const auto node = qFromBigEndian<std::uint32_t>(bytes + RecordField::node);
    const auto device = qFromBigEndian<std::uint64_t>(bytes + RecordField::device);
    const auto inode = qFromBigEndian<std::uint64_t>(bytes + RecordField::inode);

    Item now;
    if (const OSErr result = itemOfNode(volume, node, now); result != noErr) {
        return result;
    }
    // If the file was replaced at its path by one with another inode, the lstat differs from the
    // record and the old item counts as gone. The node comparison also catches a path that has
    // become a volume's root since.
    if (!samePlace(now.status, device, inode) || now.node != node) {
        return fnfErr;
    }
    item = std::move(now);
    return noErr;
}

OSErr folderOfNode(std::int16_t volume, std::uint32_t node, Item& item)
{
    Item now;
    if (const OSErr result = itemOfNode(volume, node, now); result != noErr) {
        // The caller asked for a folder, so a missing item is reported as a missing folder; other
        // codes pass through.
        return result == fnfErr ? dirNFErr : result;
    }
    // There is no device or inode to compare here. Another folder now at the path shows itself by
    // its own number, given by itemAtPath.
    if (!S_ISDIR(now.status.st_mode) || now.node != node || now.volume != volume) {
        return dirNFErr;
    }
    item = std::move(now);
    return noErr;
}

std::uint32_t folderNodeOfPath(const QByteArray& path)
{
    Item folder;
    if (itemAtPath(path, folder) != noErr || !S_ISDIR(folder.status.st_mode)) {
        return 0;
    }
    return folder.node;
}

} // namespace FileManager
