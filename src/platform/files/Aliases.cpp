/*
 * Packs a file's identity and paths into a byte record kept in a memory handle, and uses that
 * record later to find the file again. newAlias looks the target up and stores the encoded bytes.
 * resolveAlias decodes them, tries the stored places, settles on one item and writes a refreshed
 * record into the same handle when the bytes differ. encoded and decoded share the AliasField
 * offsets and the same length rules, so they must change together.
 */
#include "platform/files/Aliases.h"

#include "platform/files/FileRecords.h"

#include <QList>
#include <QtEndian>

#include <array>
#include <linux/limits.h>
#include <optional>

namespace FileManager {

namespace {

constexpr std::uint32_t kAliasMagic = 0x5152414c; // "QRAL"
constexpr std::uint16_t kAliasVersion = 1;

namespace AliasField {
// Each offset is the one before plus that field's width: device at 12 takes 8 bytes, so inode
// starts at 20.
constexpr qsizetype magic = 0; // 32-bit
constexpr qsizetype version = 4; // 16-bit
constexpr qsizetype flags = 6; // 16-bit, none yet
constexpr qsizetype length = 8; // 32-bit: the whole record
constexpr qsizetype device = 12; // 64-bit
constexpr qsizetype inode = 20; // 64-bit
constexpr qsizetype targetLength = 28; // 16-bit
constexpr qsizetype relativeLength = 30; // 16-bit
constexpr qsizetype paths = 32; // the target's path, then the relative path
} // namespace AliasField

struct AliasRecord {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    QByteArray targetPath;
    QByteArray relativePath; // empty for an alias made without a relative-to item
};

// The two path lengths are narrowed to 16 bits, so longer paths would not survive; newAlias holds
// both below PATH_MAX first. Target "/a/b" with relative path "b" gives a total of 32 + 4 + 1 =
// 37. The flags keep the zero of the initial fill, which decoded insists on.
QByteArray encoded(const AliasRecord& alias)
{
    QByteArray bytes(AliasField::paths, '\0');
    auto* at = reinterpret_cast<uchar*>(bytes.data());
    const auto total = static_cast<std::uint32_t>(
        AliasField::paths + alias.targetPath.size() + alias.relativePath.size());
    qToBigEndian(kAliasMagic, at + AliasField::magic);
    qToBigEndian(kAliasVersion, at + AliasField::version);
    qToBigEndian(total, at + AliasField::length);
    qToBigEndian(alias.device, at + AliasField::device);
    qToBigEndian(alias.inode, at + AliasField::inode);
    qToBigEndian(
        static_cast<std::uint16_t>(alias.targetPath.size()), at + AliasField::targetLength);
    qToBigEndian(
        static_cast<std::uint16_t>(alias.relativePath.size()), at + AliasField::relativeLength);
    return bytes + alias.targetPath + alias.relativePath;
}

std::optional<AliasRecord> decoded(const QByteArray& bytes)
{
    // The fixed part must be complete before any field is read, since the reads below go through a
    // raw pointer without bounds checks.
    if (bytes.size() < AliasField::paths) {
        return std::nullopt;
    }
    const auto* at = reinterpret_cast<const uchar*>(bytes.constData());
    const auto targetLength = qFromBigEndian<std::uint16_t>(at + AliasField::targetLength);
    const auto relativeLength = qFromBigEndian<std::uint16_t>(at + AliasField::relativeLength);
    // The stored total and the sum of the path lengths must both match the real size, so the mid
    // calls below get exactly the bytes they ask for and no trailing bytes go unnoticed.
    if (qFromBigEndian<std::uint32_t>(at + AliasField::magic) != kAliasMagic
        || qFromBigEndian<std::uint16_t>(at + AliasField::version) != kAliasVersion
        || qFromBigEndian<std::uint16_t>(at + AliasField::flags) != 0
        || qFromBigEndian<std::uint32_t>(at + AliasField::length) != bytes.size()
        || AliasField::paths + targetLength + relativeLength != bytes.size()) {
        return std::nullopt;
    }
    AliasRecord alias;
    alias.device = qFromBigEndian<std::uint64_t>(at + AliasField::device);
    alias.inode = qFromBigEndian<std::uint64_t>(at + AliasField::inode);
    alias.targetPath = bytes.mid(AliasField::paths, targetLength);
    alias.relativePath = bytes.mid(AliasField::paths + targetLength, relativeLength);
    // An empty relative path passes, as it stands for none. A NUL is refused because system calls
    // would end the path there and look at a different item.
    if (!alias.targetPath.startsWith('/') || alias.targetPath.contains('\0')
        || alias.relativePath.startsWith('/') || alias.relativePath.contains('\0')) {
        return std::nullopt;
    }
    return alias;
}

// The folder relative paths start from: the item itself when it is a folder.
QByteArray startFolder(const Item& item)
{
    return S_ISDIR(item.status.st_mode) ? item.path : parentPath(item.path);
}

// Empty parts are dropped, so leading, trailing and doubled slashes do not count: "/a//b/" gives
// "a" and "b", and "/" gives an empty list.
QList<QByteArray> partsOf(const QByteArray& path)
{
    QList<QByteArray> parts = path.split('/');
    parts.removeAll(QByteArray());
    return parts;
}

// Skips the leading parts both paths share, climbs one ".." for each folder part left over, then
// descends to the target. From "/a/b/c" to "/a/d/f" one part is shared, which gives "../../d/f".
// Equal paths give "." because an empty result would read as an alias without a relative path.
QByteArray relativePath(const QByteArray& folder, const QByteArray& target)
{
    const QList<QByteArray> from = partsOf(folder);
    const QList<QByteArray> to = partsOf(target);
    qsizetype common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common]) {
        ++common;
    }
    QList<QByteArray> parts;
    for (qsizetype i = common; i < from.size(); ++i) {
        parts.append("..");
    }
    parts.append(to.mid(common));
    return parts.isEmpty() ? QByteArray(".") : parts.join('/');
}

// The folder and relative path joined, "." and ".." taken away.
QByteArray joined(const QByteArray& folder, const QByteArray& relative)
{
    QList<QByteArray> parts = partsOf(folder);
    for (const QByteArray& part : partsOf(relative)) {
        // Works on the text alone, without following links. At the root ".." has nothing left to
        // remove and stays there: "/a" with "../../d" gives "/d".
        if (part == "..") {
            if (!parts.isEmpty()) {
                parts.removeLast();
            }
        } else if (part != ".") {
            parts.append(part);
        }
    }
    return '/' + parts.join('/');
}

// An inode number is unique only within its device, so both must match.
bool isTarget(const Item& item, const AliasRecord& alias)
{
    return static_cast<std::uint64_t>(item.status.st_dev) == alias.device
        && static_cast<std::uint64_t>(item.status.st_ino) == alias.inode;
}

} // namespace

// The handle is assigned only after every check has passed, so a failure leaves the caller's
// variable untouched.
OSErr newAlias(const QByteArray* fromFile, const QByteArray& target, MemoryHandles::Handle& alias)
{
    Item item;
    if (const OSErr result = itemOfRecord(&target, item); result != noErr) {
        return result;
    }
    AliasRecord record;
    record.device = static_cast<std::uint64_t>(item.status.st_dev);
    record.inode = static_cast<std::uint64_t>(item.status.st_ino);
    record.targetPath = item.path;
    if (fromFile != nullptr) {
        Item from;
        if (const OSErr result = itemOfRecord(fromFile, from); result != noErr) {
            return result;
        }
        record.relativePath = relativePath(startFolder(from), item.path);
    }
    // PATH_MAX includes the ending NUL, so a path of exactly that many bytes is already too long.
    // The relative path needs its own check: climbing out of a deep folder can make it longer than
    // the target's path.
    if (record.targetPath.size() >= PATH_MAX || record.relativePath.size() >= PATH_MAX) {
        return bdNamErr;
    }
    alias = MemoryHandles::newHandle(encoded(record));
    return noErr;
}

OSErr resolveAlias(
    const QByteArray* fromFile, MemoryHandles::Handle alias, QByteArray& target, bool& wasChanged)
{
    const std::optional<QByteArray> bytes = MemoryHandles::handleBytes(alias);
    if (!bytes) {
        return nilHandleErr;
    }
    const std::optional<AliasRecord> record = decoded(*bytes);
    if (!record) {
        return paramErr;
    }
    // The order matters: the absolute path is tried first, and the first existing item becomes the
    // fallback.
    QList<QByteArray> places { record->targetPath };
    std::optional<QByteArray> folder;
    if (fromFile != nullptr) {
        Item from;
        if (const OSErr result = itemOfRecord(fromFile, from); result != noErr) {
            return result;
        }
        folder = startFolder(from);
        if (!record->relativePath.isEmpty()) {
            places.append(joined(*folder, record->relativePath));
        }
    }
    std::optional<Item> found;
    std::optional<Item> standIn;
    for (const QByteArray& place : places) {
        Item item;
        if (itemAtPath(place, item) != noErr) {
            continue;
        }
        // A match of device and inode ends the search at once. An existing item with another
        // identity is only remembered, so if the file at the absolute path was replaced but the
        // original sits at the relative place, the original is chosen.
        if (isTarget(item, *record)) {
            found = item;
            break;
        }
        if (!standIn) {
            standIn = item;
        }
    }
    if (!found) {
        found = standIn;
    }
    if (!found) {
        return fnfErr;
    }
    // Starts from the old record so that what cannot be worked out again is kept. Without a
    // relative-to item the stored relative path stays as it was, and an alias made without one
    // never gains one here.
    AliasRecord now = *record;
    now.device = static_cast<std::uint64_t>(found->status.st_dev);
    now.inode = static_cast<std::uint64_t>(found->status.st_ino);
    now.targetPath = found->path;
    if (folder && !now.relativePath.isEmpty()) {
        now.relativePath = relativePath(*folder, found->path);
    }
    const QByteArray updated = encoded(now);
    // Comparing whole records catches a new identity, a new path and a relative path altered by a
    // move of the relative-to item.
    const bool changed = updated != *bytes;
    if (changed && !MemoryHandles::setHandleBytes(alias, updated)) {
        return nilHandleErr;
    }
    // The outputs are set only after the handle has taken the new record, so a failed store
    // reports no target.
    target = recordOf(*found);
    wasChanged = changed;
    return noErr;
}

} // namespace FileManager
