/*
 * Reads and writes single fields of a raw catalog record in place, at fixed offsets. Every
 * accessor goes through record(), which checks the block first, because the block is shared with
 * whoever took it from GetFSCatalogInfoStruct and may have been resized since.
 */
#include "osbind/FSCatalogInfo.h"

#include "osbind/FSRefException.h"
#include "osbind/NilObjectException.h"

#include "platform/files/FileManagerRecords.h"

#include <QtEndian>

#include <cstring>

namespace {
constexpr std::int32_t kMissingRecord = 4;
} // namespace

FSCatalogInfo::FSCatalogInfo()
    : pFSCatalogInfoStruct(std::make_shared<QByteArray>(FileManager::kCatalogInfoSize, '\0'))
{ }

// Const, yet it returns writable bytes: constness covers the pointer, not the block it points to.
QByteArray& FSCatalogInfo::record() const
{
    if (pFSCatalogInfoStruct == nullptr
        || pFSCatalogInfoStruct->size() < FileManager::kCatalogInfoSize) {
        throw FSRefException(kMissingRecord);
    }
    return *pFSCatalogInfoStruct;
}

std::int32_t FSCatalogInfo::NodeID() const
{
    const QByteArray& bytes = record();
    return static_cast<std::int32_t>(
        qFromBigEndian<std::uint32_t>(bytes.constData() + FileManager::CatalogField::nodeID));
}

void FSCatalogInfo::NodeID(std::int32_t value)
{
    QByteArray& bytes = record();
    qToBigEndian(
        static_cast<std::uint32_t>(value), bytes.data() + FileManager::CatalogField::nodeID);
}

QByteArray FSCatalogInfo::Permissions() const
{
    return record().mid(FileManager::CatalogField::permissions, FileManager::kPermissionsSize);
}

void FSCatalogInfo::Permissions(const QByteArray* block)
{
    // The record is checked before the argument, so when both are short the FSRefException is the
    // one raised.
    QByteArray& bytes = record();
    if (block == nullptr || block->size() < FileManager::kPermissionsSize) {
        throw NilObjectException();
    }
    std::memcpy(bytes.data() + FileManager::CatalogField::permissions, block->constData(),
        FileManager::kPermissionsSize);
}
