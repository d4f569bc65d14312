/*
 * Fetches the resource fork's name from the file-manager layer and copies it out of the returned
 * length-and-units record into a QString. Each call overwrites the one result code the whole
 * program shares, so LastError has to be read straight after GetResForkName.
 */
#include "osbind/CarbonFileSystem.h"

#include "platform/files/Forks.h"

#include <atomic>
#include <cstring>

namespace CarbonFileSystem {

namespace {

std::atomic<std::int32_t> pLastError { 0 };

constexpr qsizetype kNameBufferSize = 4096;
constexpr std::int32_t kFailed = 3;

} // namespace

QString GetResForkName()
{
    QByteArray record(kNameBufferSize, '\0');
    const FileManager::OSErr result = FileManager::getResourceForkName(record);
    pLastError = result;
    if (result != 0) {
        return {};
    }
    // The record starts with a 16-bit count of UTF-16 units, at most (4096 - 2) / 2 = 2047.
    std::int16_t units = 0;
    std::memcpy(&units, record.constData(), sizeof units);
    // A length the name record cannot hold is not read.
    if (units < 0 || units > (kNameBufferSize - 2) / 2) {
        pLastError = kFailed;
        return {};
    }
    QString name(units, Qt::Uninitialized);
    std::memcpy(name.data(), record.constData() + 2, static_cast<std::size_t>(units) * 2);
    return name;
}

std::int32_t LastError()
{
    return pLastError;
}

} // namespace CarbonFileSystem
