/*
 * Owns one open fork number and does sized reads and writes through it. The number is checked
 * against the layer's 16-bit field before it is narrowed for a call, and each operation leaves its
 * code in pLastError. ReadData asks GetSize first, which both checks the number and gives the end
 * to clip against. Closing or moving from an object sets its number to 0, so a fork is not closed
 * twice.
 */
#include "osbind/ForkRef.h"

#include "platform/files/FileManagerRecords.h"
#include "platform/files/Forks.h"

#include <QtEndian>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr std::int32_t kMissingInput = 2;
constexpr std::int32_t kFailed = 3;

// The layer numbers forks in 16 bits: a wider number names no fork, rather than the
// fork its low bits name.
bool fitsForkField(std::int32_t number)
{
    // Without this check 65,537, cut to 16 bits, would act on fork 1.
    return number > 0 && number <= std::numeric_limits<std::int16_t>::max();
}

} // namespace

ForkRef::ForkRef(std::int32_t forkRefNum)
    : pForkRefNum(forkRefNum)
{ }

ForkRef::~ForkRef()
{
    Destructor();
}

ForkRef::ForkRef(ForkRef&& other) noexcept
    : pForkRefNum(std::exchange(other.pForkRefNum, 0))
    , pLastError(other.pLastError)
{ }

ForkRef& ForkRef::operator=(ForkRef&& other) noexcept
{
    // Without this test, assigning an object to itself would close its own fork.
    if (this != &other) {
        Destructor();
        pForkRefNum = std::exchange(other.pForkRefNum, 0);
        // Replaces the code left by closing the old fork, which is therefore not reported.
        pLastError = other.pLastError;
    }
    return *this;
}

void ForkRef::Destructor()
{
    if (pForkRefNum == 0) {
        return;
    }
    pLastError = fitsForkField(pForkRefNum)
        ? FileManager::closeFork(static_cast<std::int16_t>(pForkRefNum))
        : FileManager::rfNumErr;
    // Closed once: the number may soon name another file's fork.
    pForkRefNum = 0;
}

std::optional<QByteArray> ForkRef::GetSize()
{
    if (!fitsForkField(pForkRefNum)) {
        pLastError = FileManager::rfNumErr;
        return std::nullopt;
    }
    FileManager::FSForkIOParam pb;
    pb.forkRefNum = static_cast<std::int16_t>(pForkRefNum);
    pLastError = FileManager::getForkSize(pb);
    if (pLastError != 0) {
        return std::nullopt;
    }
    const auto size = static_cast<std::uint64_t>(pb.positionOffset);
    QByteArray block(8, '\0');
    // A size of 5,000,000,000 is stored as 1 and then 705,032,704, since 5,000,000,000 -
    // 4,294,967,296 = 705,032,704.
    qToUnaligned(static_cast<std::int32_t>(size >> 32), block.data());
    qToUnaligned(static_cast<std::int32_t>(size & 0xffffffffU), block.data() + 4);
    return block;
}

std::int32_t ForkRef::ReadData(std::int32_t position, QByteArray* buffer)
{
    const std::optional<QByteArray> sizeBlock = GetSize();
    if (!sizeBlock) {
        return -1;
    }
    const std::int32_t size = qFromUnaligned<std::int32_t>(sizeBlock->constData() + 4);
    // Tested before the buffer, so a read at or past the end returns 0 even without one.
    if (position >= size) {
        return 0;
    }
    if (buffer == nullptr) {
        pLastError = kFailed;
        return -1;
    }
    // Computed in 64 bits because subtracting a negative position could overflow 32. With size
    // 100, position 90 and a 64-byte buffer, the count is min(10, 64) = 10.
    const std::int64_t count
        = std::min<std::int64_t>(std::int64_t { size } - position, buffer->size());
    FileManager::FSForkIOParam pb;
    pb.forkRefNum = static_cast<std::int16_t>(pForkRefNum);
    pb.buffer = buffer;
    pb.requestCount = static_cast<std::uint32_t>(count);
    pb.positionMode = FileManager::PositionMode::fromStart;
    // Sign-extended: a negative position stays before the start instead of becoming one
    // 4 GB past it.
    pb.positionOffset = position;
    pLastError = FileManager::readFork(pb);
    return pLastError == 0 ? static_cast<std::int32_t>(pb.actualCount) : -1;
}

std::int32_t ForkRef::WriteData(const QByteArray* data)
{
    if (data == nullptr) {
        pLastError = kMissingInput;
        return pLastError;
    }
    if (!fitsForkField(pForkRefNum)) {
        pLastError = FileManager::rfNumErr;
        return pLastError;
    }
    // The parameter block wants a buffer it may modify, so it gets a copy and the caller's data
    // stays const.
    QByteArray block = *data;
    FileManager::FSForkIOParam pb;
    pb.forkRefNum = static_cast<std::int16_t>(pForkRefNum);
    pb.buffer = &block;
    pb.requestCount = static_cast<std::uint32_t>(block.size());
    // Successive writes follow one another, and a ReadData in between moves the place where the
    // next one lands.
    pb.positionMode = FileManager::PositionMode::atMark;
    pLastError = FileManager::writeFork(pb);
    return pLastError;
}
