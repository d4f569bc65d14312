#pragma once

#include "platform/files/FileManagerRecords.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

class AliasData;
class FSCatalogInfo;
class ForkRef;
class QFileInfo;

// A reference to an existing file, folder or volume root: the 80-byte reference record
// of the file-manager layer, which names the item by volume and node and is checked
// against the item on every use. Made from a program's file, from a volume and folder
// number, from a volume alone, or from record bytes at hand.
//
// Constructors and catalog reads raise FSRefException with the code; the other
// operations return the code and keep it as LastError.
class FSRef {
public:
    // The file's reference. No file, or one that does not exist, raises code 2.
    explicit FSRef(const QFileInfo* file);
    // The same, as a conversion from a file.
    FSRef(const QFileInfo& file); // NOLINT(google-explicit-constructor): a conversion
    // The folder a volume (its low 16 bits, signed) and folder number name.
    FSRef(std::int32_t volume, std::int32_t directoryID);
    // The root folder of a volume (its low 16 bits, signed: 65,535 is -1). A failure is
    // also kept as LastError.
    explicit FSRef(std::int32_t volume);
    // Holds the block as the record, as it is: nothing checks it until it is used.
    explicit FSRef(std::shared_ptr<QByteArray> record);
    FSRef(FSRef&&) noexcept = default;
    FSRef& operator=(FSRef&&) noexcept = default;
    FSRef(const FSRef&) = delete;
    FSRef& operator=(const FSRef&) = delete;
    ~FSRef() = default;

    // The held record block itself; nothing when the reference holds none.
    [[nodiscard]] std::shared_ptr<QByteArray> GetFSRefStruct() const { return pFSRefStruct; }
    [[nodiscard]] std::int32_t LastError() const { return pLastError; }

    // The catalog fields `whichInfo` names. No record raises NilObjectException.
    [[nodiscard]] std::unique_ptr<FSCatalogInfo> GetCatalogInfo(std::int32_t whichInfo) const;
    // Sets the fields `whichInfo` names: 3 without catalog information or a record.
    [[nodiscard]] std::int32_t SetCatalogInfo(const FSCatalogInfo* info, std::int32_t whichInfo);

    // The 16-byte permission record: owner, group, user-access byte and mode.
    [[nodiscard]] QByteArray GetPermissions() const;
    // Sets owner, group and permission bits from a permission record; 3 when the block
    // is missing or short.
    [[nodiscard]] std::int32_t SetPermissions(const QByteArray* permissions);
    // Gives this item the source's permissions. The source's read failures are raised;
    // a source's earlier failures do not matter. No source raises NilObjectException.
    [[nodiscard]] std::int32_t CopyPermissions(const FSRef* source);

    // Opens the item's resource fork, for writing too when asked; nothing on failure.
    [[nodiscard]] std::unique_ptr<ForkRef> OpenResFork(bool writePermission);
    // Removes the item's resource fork; the code.
    [[nodiscard]] std::int32_t DeleteResourceFork();

    // An alias of this item, relative to `relativeTo` when that is given (see AliasData).
    [[nodiscard]] std::unique_ptr<AliasData> GetAlias(const FSRef* relativeTo) const;

    // The bit of the catalog fields that names the permissions.
    static constexpr std::int32_t kPermissionsBit = 0x400;

private:
    void makeFromFile(const QFileInfo* file);
    void makeVolumeRoot(std::int32_t volume);
    [[nodiscard]] std::int32_t remember(std::int32_t code);
    // The parameters that name the resource fork of the held record, or the code why not.
    [[nodiscard]] std::int32_t resourceForkParam(
        FileManager::FSForkIOParam& pb, QByteArray& nameBlock) const;

    std::shared_ptr<QByteArray> pFSRefStruct;
    std::int32_t pLastError = 0;
};
