/*
 * Keeps a process-wide table of open resource forks, whose content is one extended attribute of
 * the file. Opening checks the fork name, finds the item, opens it and files the descriptor under
 * a number; reads, writes and size queries then go by that number. The content is not cached:
 * these calls fetch the whole attribute again, and a write puts the whole changed attribute back.
 * The table's lock is held for the full transfer, so two writes through this table cannot mix
 * their fetch and store steps.
 */
#include "platform/files/Forks.h"

#include "platform/files/FileRecords.h"
#include "platform/files/ResourceForkAttribute.h"
#include "platform/files/UniqueFd.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <linux/limits.h>
#include <mutex>
#include <unordered_map>

namespace FileManager {

namespace {

const QString kResourceForkName = QStringLiteral("ResourceFork");

struct OpenFork {
    PosixFiles::UniqueFd fd;
    bool writable = false;
    std::int64_t position = 0;
};

// The lock guards the map, the next number and the forks' positions. A pointer to an OpenFork may
// be used only while it is held, since closeFork erases the entry.
struct ForkTable {
    std::mutex lock;
    std::unordered_map<std::int16_t, OpenFork> open;
    std::int16_t next = 1;
};

ForkTable& forks()
{
    static ForkTable table;
    return table;
}

// The regular file and fork that a parameter block names.
OSErr namedFork(const FSForkIOParam& pb, Item& file)
{
    if (pb.forkNameLength < 0 || pb.forkNameLength > kMaxNameUnits) {
        return errFSBadForkName;
    }
    // The name buffer is counted in bytes, two to a unit: 12 units need at least 24 bytes.
    if (pb.forkNameLength > 0
        && (pb.forkName == nullptr || pb.forkName->size() / 2 < pb.forkNameLength)) {
        return paramErr;
    }
    if (const OSErr result = itemOfRecord(pb.ref, file); result != noErr) {
        return result;
    }
    // A zero length never touches forkName, which may then be null, and ends as errFSForkNotFound.
    // The comparison is case-sensitive.
    const QString name = pb.forkNameLength == 0
        ? QString()
        : QString::fromUtf16(
            reinterpret_cast<const char16_t*>(pb.forkName->constData()), pb.forkNameLength);
    if (name != kResourceForkName) {
        return errFSForkNotFound;
    }
    return S_ISREG(file.status.st_mode) ? noErr : notAFileErr;
}

// The file itself, opened: never a link followed, and never an item put in its place
// since it was looked at.
OSErr openItem(const Item& file, bool writable, PosixFiles::UniqueFd& fd)
{
    const int access = writable ? O_RDWR : O_RDONLY;
    // O_NOFOLLOW refuses a link as the last path component, and O_NONBLOCK keeps a FIFO put there
    // since the look-up from stalling a read-only open.
    PosixFiles::UniqueFd opened(
        ::open(file.path.constData(), access | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!opened.valid()) {
        return codeFromErrno(errno);
    }
    struct stat status { };
    // Device and inode number together identify a file, so a mismatch with the earlier look-up
    // means the path now leads to another item.
    if (::fstat(opened.get(), &status) != 0 || status.st_dev != file.status.st_dev
        || status.st_ino != file.status.st_ino) {
        return fnfErr;
    }
    fd = std::move(opened);
    return noErr;
}

// Where a read or write starts.
OSErr startOf(const FSForkIOParam& pb, const OpenFork& fork, std::int64_t size, std::int64_t& start)
{
    // With 100 bytes and the mark at 30, an offset of -20 gives 80 from the end, and 5 gives 35
    // from the mark. A start beyond the end is accepted here; readFork and writeFork each deal
    // with it.
    switch (pb.positionMode) {
    case PositionMode::atMark:
        start = fork.position;
        break;
    case PositionMode::fromStart:
        start = pb.positionOffset;
        break;
    case PositionMode::fromEnd:
        start = size + pb.positionOffset;
        break;
    case PositionMode::fromMark:
        start = fork.position + pb.positionOffset;
        break;
    default:
        return paramErr;
    }
    return start < 0 ? posErr : noErr;
}

OSErr checkTransfer(const FSForkIOParam& pb)
{
    // A buffer is required even for a count of zero. This check bounds the copies in readFork and
    // writeFork.
    if (pb.buffer == nullptr || pb.buffer->size() < static_cast<qint64>(pb.requestCount)) {
        return paramErr;
    }
    // Offsets from outside are kept far from overflow.
    constexpr std::int64_t kFar = std::int64_t { 1 } << 62;
    return pb.positionOffset > kFar || pb.positionOffset < -kFar ? posErr : noErr;
}

// What a read or a write starts from, with the fork table locked: the open fork, its
// bytes now and where the transfer starts. A write is refused on a read-only fork
// before its parameters are looked at.
struct Transfer {
    OpenFork* fork = nullptr;
    QByteArray bytes;
    std::int64_t start = 0;
};

OSErr beginTransfer(ForkTable& table, const FSForkIOParam& pb, bool writing, Transfer& transfer)
{
    const auto found = table.open.find(pb.forkRefNum);
    if (found == table.open.end()) {
        return rfNumErr;
    }
    OpenFork& fork = found->second;
    if (writing && !fork.writable) {
        return wrPermErr;
    }
    if (const OSErr result = checkTransfer(pb); result != noErr) {
        return result;
    }
    // The bytes must be fetched before startOf, which needs their count for positions from the
    // end.
    if (const OSErr result = readResourceFork(fork.fd.get(), transfer.bytes); result != noErr) {
        return result;
    }
    transfer.fork = &fork;
    return startOf(pb, fork, transfer.bytes.size(), transfer.start);
}

} // namespace

OSErr getResourceForkName(QByteArray& nameRecord)
{
    if (nameRecord.size() < kUniStr255Size) {
        return paramErr;
    }
    // The name has 12 units, so the record gets the number 12 in its first 2 bytes and the text in
    // the next 24; the rest stays as it was.
    const auto length = static_cast<std::uint16_t>(kResourceForkName.size());
    std::memcpy(nameRecord.data(), &length, sizeof length);
    std::memcpy(nameRecord.data() + sizeof length, kResourceForkName.utf16(),
        static_cast<std::size_t>(length) * 2);
    return noErr;
}

OSErr openFork(FSForkIOParam& pb)
{
    Item file;
    if (const OSErr result = namedFork(pb, file); result != noErr) {
        return result;
    }
    OpenFork fork;
    fork.writable = (pb.permissions & kWritePermission) != 0;
    if (const OSErr result = openItem(file, fork.writable, fork.fd); result != noErr) {
        return result;
    }
    ForkTable& table = forks();
    const std::lock_guard guard(table.lock);
    for (int tried = 0; tried < std::numeric_limits<std::int16_t>::max(); ++tried) {
        const std::int16_t number = table.next;
        // After 32,767 the numbers start again at 1, so a fork number is never zero or negative.
        table.next = number == std::numeric_limits<std::int16_t>::max()
            ? std::int16_t { 1 }
            : static_cast<std::int16_t>(number + 1);
        if (table.open.emplace(number, std::move(fork)).second) {
            pb.forkRefNum = number;
            return noErr;
        }
    }
    return tmfoErr;
}

OSErr deleteFork(FSForkIOParam& pb)
{
    Item file;
    if (const OSErr result = namedFork(pb, file); result != noErr) {
        return result;
    }
    PosixFiles::UniqueFd fd;
    // Reading access is enough: the kernel checks the removal against the file's permissions, not
    // the descriptor's mode. Forks already open on the file stay open and then read as empty.
    if (const OSErr result = openItem(file, false, fd); result != noErr) {
        return result;
    }
    return removeResourceFork(fd.get());
}

OSErr getForkSize(FSForkIOParam& pb)
{
    ForkTable& table = forks();
    const std::lock_guard guard(table.lock);
    const auto found = table.open.find(pb.forkRefNum);
    if (found == table.open.end()) {
        return rfNumErr;
    }
    QByteArray bytes;
    if (const OSErr result = readResourceFork(found->second.fd.get(), bytes); result != noErr) {
        return result;
    }
    pb.positionOffset = bytes.size();
    return noErr;
}

OSErr readFork(FSForkIOParam& pb)
{
    pb.actualCount = 0;
    ForkTable& table = forks();
    const std::lock_guard guard(table.lock);
    Transfer transfer;
    if (const OSErr result = beginTransfer(table, pb, false, transfer); result != noErr) {
        return result;
    }
    const QByteArray& bytes = transfer.bytes;
    const std::int64_t start = transfer.start;
    // With 10 bytes, a start of 6 and 8 requested, 4 are available: 4 are copied, the mark moves
    // to 10 and the result is eofErr. A start of 15 copies nothing and leaves the mark at 15.
    const std::int64_t available = std::max<std::int64_t>(0, bytes.size() - start);
    const std::int64_t count = std::min<std::int64_t>(pb.requestCount, available);
    if (count > 0) {
        std::memcpy(pb.buffer->data(), bytes.constData() + start, static_cast<std::size_t>(count));
    }
    pb.actualCount = static_cast<std::uint32_t>(count);
    transfer.fork->position = start + count;
    return count < static_cast<std::int64_t>(pb.requestCount) ? eofErr : noErr;
}

OSErr writeFork(FSForkIOParam& pb)
{
    pb.actualCount = 0;
    ForkTable& table = forks();
    const std::lock_guard guard(table.lock);
    Transfer transfer;
    if (const OSErr result = beginTransfer(table, pb, true, transfer); result != noErr) {
        return result;
    }
    QByteArray& bytes = transfer.bytes;
    const std::int64_t start = transfer.start;
    // A fork is one attribute, which the kernel keeps to XATTR_SIZE_MAX bytes.
    const std::int64_t end = start + pb.requestCount;
    if (end > XATTR_SIZE_MAX) {
        return dskFulErr;
    }
    if (pb.requestCount > 0) {
        // Writing 4 bytes at 16 into a 10-byte fork grows it to 20, with zeros in bytes 10 to 15.
        // A write inside the fork keeps the bytes after it.
        if (end > bytes.size()) {
            bytes.resize(static_cast<qsizetype>(end), '\0');
        }
        std::memcpy(bytes.data() + start, pb.buffer->constData(), pb.requestCount);
        if (const OSErr result = writeResourceFork(transfer.fork->fd.get(), bytes);
            result != noErr) {
            return result;
        }
    }
    // Reached only once the attribute is stored, so a failed write reports 0 bytes and leaves the
    // mark where it was.
    pb.actualCount = pb.requestCount;
    transfer.fork->position = end;
    return noErr;
}

OSErr closeFork(std::int16_t forkRefNum)
{
    ForkTable& table = forks();
    const std::lock_guard guard(table.lock);
    return table.open.erase(forkRefNum) == 1 ? noErr : rfNumErr;
}

} // namespace FileManager
