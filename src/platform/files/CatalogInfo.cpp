/*
 * Reads and writes chosen groups of fields in a fixed-layout, big-endian catalog record of a file
 * or folder. getCatalogInfo resolves the reference once into an Item, fills the groups named in
 * whichInfo mostly from that item's stat data, and leaves other bytes of the caller's buffer
 * alone. setCatalogInfo takes only the permissions group and hands it to setPermissions, which
 * opens the path again and confirms it is still the same item before changing it.
 */
#include "platform/files/CatalogInfo.h"

#include "platform/files/FileManagerRecords.h"
#include "platform/files/FileRecords.h"
#include "platform/files/ResourceForkAttribute.h"
#include "platform/files/UniqueFd.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace FileManager {

namespace {

// Seconds from 1 January 1904 to 1 January 1970, both UTC.
constexpr std::int64_t kSecondsFrom1904To1970 = 2082844800;

// The offset is not checked here; getCatalogInfo checks the buffer's size before any write. The
// pointer holds only until the array is resized or detached.
uchar* at(QByteArray& record, qsizetype offset)
{
    return reinterpret_cast<uchar*>(record.data()) + offset;
}

// Writes eight bytes: the high 16 bits of the seconds, the low 32 bits, then the fraction in
// 1/65536 second. Half a second past the start of 1970 gives 0, 2082844800 and 32768. The high
// part becomes 1 once the seconds reach 4294967296, in 2040. Seconds before 1904 are held at 0, as
// the field is unsigned.
void putDate(QByteArray& record, qsizetype offset, const struct timespec& time)
{
    const std::int64_t seconds = time.tv_sec + kSecondsFrom1904To1970;
    const auto clamped = static_cast<std::uint64_t>(std::max<std::int64_t>(seconds, 0));
    qToBigEndian(static_cast<std::uint16_t>(clamped >> 32), at(record, offset));
    qToBigEndian(static_cast<std::uint32_t>(clamped), at(record, offset + 2));
    qToBigEndian(
        static_cast<std::uint16_t>(time.tv_nsec * 65536 / 1000000000), at(record, offset + 6));
}

// The bits name what the user lacks, so 0 means an owner with full access. Effective ids are used
// throughout, matching what the system checks when a file is opened.
std::uint8_t userAccessOf(const Item& item)
{
    std::uint8_t access = 0;
    if (::geteuid() != item.status.st_uid) {
        access |= kUserNotOwner;
    }
    // The access checks below follow links and would report on the target instead of the link.
    if (S_ISLNK(item.status.st_mode)) {
        return access;
    }
    if (::faccessat(AT_FDCWD, item.path.constData(), W_OK, AT_EACCESS) != 0) {
        access |= kUserNoMakeChanges;
    }
    // Listing a folder needs read permission and reaching its entries needs search permission, so
    // lacking either sets both bits.
    if (S_ISDIR(item.status.st_mode)
        && ::faccessat(AT_FDCWD, item.path.constData(), R_OK | X_OK, AT_EACCESS) != 0) {
        access |= kUserNoSeeFolders | kUserNoSeeFiles;
    }
    return access;
}

void putPermissions(QByteArray& record, const Item& item)
{
    uchar* permissions = at(record, CatalogField::permissions);
    // Cleared first so that bytes outside the four fields do not keep the caller's old content.
    std::fill(permissions, permissions + kPermissionsSize, 0);
    qToBigEndian(
        static_cast<std::uint32_t>(item.status.st_uid), permissions + PermissionField::userID);
    qToBigEndian(
        static_cast<std::uint32_t>(item.status.st_gid), permissions + PermissionField::groupID);
    permissions[PermissionField::userAccess] = userAccessOf(item);
    // The whole mode goes in, file type bits included: a plain file with 0644 is stored as
    // 0100644.
    qToBigEndian(
        static_cast<std::uint16_t>(item.status.st_mode), permissions + PermissionField::mode);
}

// The root has no folder above it to look up, so it gets a fixed parent number.
std::uint32_t parentNodeOf(const Item& item)
{
    return item.node == kRootDirID ? kRootParentDirID : folderNodeOfPath(parentPath(item.path));
}

// Owner, group and permission bits, on the item itself as opened, so that an item put
// in its place after the check is never changed.
OSErr setPermissions(const Item& item, const uchar* permissions)
{
    // O_PATH needs no read permission on the item, and with O_NOFOLLOW a link is opened itself and
    // not its target.
    const PosixFiles::UniqueFd fd(::open(item.path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened { };
    if (!fd.valid()) {
        return codeFromErrno(errno);
    }
    if (::fstat(fd.get(), &opened) != 0 || opened.st_dev != item.status.st_dev
        || opened.st_ino != item.status.st_ino) {
        return fnfErr;
    }
    const auto user = qFromBigEndian<std::uint32_t>(permissions + PermissionField::userID);
    const auto group = qFromBigEndian<std::uint32_t>(permissions + PermissionField::groupID);
    const auto mode = qFromBigEndian<std::uint16_t>(permissions + PermissionField::mode);
    // An id of -1 tells the system to leave it alone. Passing only real changes lets a caller who
    // sends back the current owner with a new group ask for the group change alone.
    const uid_t newUser = user == opened.st_uid ? static_cast<uid_t>(-1) : user;
    const gid_t newGroup = group == opened.st_gid ? static_cast<gid_t>(-1) : group;
    if ((newUser != static_cast<uid_t>(-1) || newGroup != static_cast<gid_t>(-1))
        && ::fchownat(fd.get(), "", newUser, newGroup, AT_EMPTY_PATH) != 0) {
        return codeFromErrno(errno);
    }
    // Masking drops the type bits that getCatalogInfo stores with the mode, so 0100644 read
    // earlier comes back as 0644.
    constexpr mode_t kPermissionBits = 07777;
    if (S_ISLNK(opened.st_mode) || (mode & kPermissionBits) == (opened.st_mode & kPermissionBits)) {
        return noErr;
    }
    // The descriptor's own entry in /proc leads chmod to the opened item.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd.get());
    // fchmod refuses a descriptor opened with O_PATH, so the change goes by path and needs /proc
    // to be mounted.
    if (::chmod(self.constData(), mode & kPermissionBits) != 0) {
        return codeFromErrno(errno);
    }
    return noErr;
}

} // namespace

OSErr getCatalogInfo(const QByteArray* ref, std::uint32_t whichInfo, QByteArray& catalogInfo)
{
    if (catalogInfo.size() < kCatalogInfoSize) {
        return paramErr;
    }
    Item item;
    if (const OSErr result = itemOfRecord(ref, item); result != noErr) {
        return result;
    }
    const bool folder = S_ISDIR(item.status.st_mode);
    if (whichInfo & CatalogBit::nodeFlags) {
        qToBigEndian(folder ? kNodeIsDirectory : std::uint16_t { 0 },
            at(catalogInfo, CatalogField::nodeFlags));
    }
    if (whichInfo & CatalogBit::volume) {
        qToBigEndian(item.volume, at(catalogInfo, CatalogField::volume));
    }
    if (whichInfo & CatalogBit::parentDirID) {
        qToBigEndian(parentNodeOf(item), at(catalogInfo, CatalogField::parentDirID));
    }
    if (whichInfo & CatalogBit::nodeID) {
        qToBigEndian(item.node, at(catalogInfo, CatalogField::nodeID));
    }
    if (whichInfo & CatalogBit::contentMod) {
        putDate(catalogInfo, CatalogField::contentModDate, item.status.st_mtim);
    }
    if (whichInfo & CatalogBit::permissions) {
        putPermissions(catalogInfo, item);
    }
    // For a folder the size fields are left as they were, not zeroed; a caller must look at the
    // node flags before using them.
    if ((whichInfo & CatalogBit::dataSizes) && !folder) {
        qToBigEndian(static_cast<std::uint64_t>(item.status.st_size),
            at(catalogInfo, CatalogField::dataLogicalSize));
        // st_blocks counts units of 512 bytes whatever the file system's block size: a one-byte
        // file holding 8 units has a physical size of 4096.
        qToBigEndian(static_cast<std::uint64_t>(item.status.st_blocks) * 512,
            at(catalogInfo, CatalogField::dataPhysicalSize));
    }
    if ((whichInfo & CatalogBit::rsrcSizes) && !folder) {
        const auto size = static_cast<std::uint64_t>(resourceForkSize(item.path));
        qToBigEndian(size, at(catalogInfo, CatalogField::rsrcLogicalSize));
        qToBigEndian(size, at(catalogInfo, CatalogField::rsrcPhysicalSize));
    }
    return noErr;
}

OSErr setCatalogInfo(const QByteArray* ref, std::uint32_t whichInfo, const QByteArray& catalogInfo)
{
    if (catalogInfo.size() < kCatalogInfoSize) {
        return paramErr;
    }
    // Any other bit refuses the whole request before the item is looked up, so no part of it is
    // applied.
    if ((whichInfo & ~CatalogBit::permissions) != 0) {
        return errFSBadInfoBitmap;
    }
    Item item;
    if (const OSErr result = itemOfRecord(ref, item); result != noErr) {
        return result;
    }
    // Reached with no bits set: nothing is changed, but a reference that cannot be resolved has
    // already returned its error.
    if ((whichInfo & CatalogBit::permissions) == 0) {
        return noErr;
    }
    return setPermissions(
        item, reinterpret_cast<const uchar*>(catalogInfo.constData()) + CatalogField::permissions);
}

} // namespace FileManager
