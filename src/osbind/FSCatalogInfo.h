#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>

// The catalog information of a file or folder, as the 144-byte big-endian catalog
// record, with typed access to its node number and permission record. It makes no
// file-manager call itself (see FSRef::GetCatalogInfo).
//
// The record is handed out (GetFSCatalogInfoStruct) as the very block it holds; an
// accessor that finds it shorter than a record raises FSRefException 4.
class FSCatalogInfo {
public:
    // A zero-filled record.
    FSCatalogInfo();

    [[nodiscard]] std::shared_ptr<QByteArray> GetFSCatalogInfoStruct() const
    {
        return pFSCatalogInfoStruct;
    }

    // The node number; the field is unsigned, so numbers above 2^31 - 1 read negative.
    [[nodiscard]] std::int32_t NodeID() const;
    void NodeID(std::int32_t value);

    // A copy of the 16-byte permission record.
    [[nodiscard]] QByteArray Permissions() const;
    // The block's first 16 bytes become the permission record. A missing block, or one
    // shorter than a permission record, raises NilObjectException and changes nothing.
    void Permissions(const QByteArray* block);

private:
    [[nodiscard]] QByteArray& record() const;

    std::shared_ptr<QByteArray> pFSCatalogInfoStruct;
};
