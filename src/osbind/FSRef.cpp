/*
 * Builds file-manager references and runs catalog, permission and resource-fork operations on
 * them. A reference is made once, by a constructor, and later calls pass its record block to the
 * layer in a parameter block. Permission calls are catalog calls limited to the permission bit,
 * and both fork operations share resourceForkParam. Non-const operations pass their codes through
 * remember, while the const catalog read raises its failure and leaves LastError alone.
 */
#include "osbind/FSRef.h"

#include "osbind/AliasData.h"
#include "osbind/CarbonFileSystem.h"
#include "osbind/FSCatalogInfo.h"
#include "osbind/FSRefException.h"
#include "osbind/ForkRef.h"
#include "osbind/NilObjectException.h"

#include "platform/files/CatalogInfo.h"
#include "platform/files/FileReferences.h"
#include "platform/files/Forks.h"

#include <QFileInfo>

#include <exception>

namespace {

// The wrappers' own codes.
constexpr std::int32_t kMissingInput = 2;
constexpr std::int32_t kFailed = 3;
constexpr std::int32_t kMissingRecord = 4;

} // namespace

FSRef::FSRef(const QFileInfo* file)
{
    makeFromFile(file);
}

FSRef::FSRef(const QFileInfo& file)
{
    makeFromFile(&file);
}

FSRef::FSRef(std::int32_t volume, std::int32_t directoryID)
{
    FileManager::FSRefParam pb;
    QByteArray newRef;
    pb.ioVRefNum = static_cast<std::int16_t>(volume);
    pb.ioDirID = directoryID;
    pb.newRef = &newRef;
    if (const FileManager::OSErr result = FileManager::makeFSRef(pb); result != 0) {
        throw FSRefException(result);
    }
    pFSRefStruct = std::make_shared<QByteArray>(newRef);
}

FSRef::FSRef(std::int32_t volume)
{
    makeVolumeRoot(volume);
}

FSRef::FSRef(std::shared_ptr<QByteArray> record)
    : pFSRefStruct(std::move(record))
{ }

void FSRef::makeVolumeRoot(std::int32_t volume)
{
    QByteArray root;
    if (const FileManager::OSErr result
        = FileManager::getVolumeRoot(static_cast<std::int16_t>(volume), root);
        result != 0) {
        pLastError = result;
        throw FSRefException(result);
    }
    pFSRefStruct = std::make_shared<QByteArray>(root);
}

// Works in two steps: a reference to the parent folder from its volume and folder number, then a
// reference to the named item inside it. An item without a parent is a volume root and is found by
// its volume number alone. A parent that cannot be referenced raises from its own constructor.
void FSRef::makeFromFile(const QFileInfo* file)
{
    if (file == nullptr || !file->exists()) {
        throw FSRefException(kMissingInput);
    }
    const FileManager::FolderItemFacts facts = FileManager::folderItemFacts(*file);
    if (!facts.hasParent) {
        makeVolumeRoot(facts.macVRefNum);
        return;
    }
    const FSRef parent(facts.macVRefNum, facts.macDirID);
    if (parent.pFSRefStruct == nullptr) {
        throw FSRefException(kMissingRecord);
    }
    // The layer takes the name as raw UTF-16 bytes but its length in units: "abc" gives a 6-byte
    // block and a nameLength of 3.
    const QByteArray name(reinterpret_cast<const char*>(facts.name.utf16()), facts.name.size() * 2);
    QByteArray newRef;
    FileManager::FSRefParam pb;
    // The parameter block holds plain pointers, so parent, name and newRef must all outlive the
    // call below.
    pb.ref = parent.pFSRefStruct.get();
    pb.name = &name;
    pb.nameLength = static_cast<std::int32_t>(facts.name.size());
    pb.newRef = &newRef;
    if (const FileManager::OSErr result = FileManager::makeFSRefUnicode(pb); result != 0) {
        throw FSRefException(result);
    }
    pFSRefStruct = std::make_shared<QByteArray>(newRef);
}

// Returns the code it stores, so that a caller can keep, test and return a result in one
// expression.
std::int32_t FSRef::remember(std::int32_t code)
{
    pLastError = code;
    return code;
}

std::unique_ptr<FSCatalogInfo> FSRef::GetCatalogInfo(std::int32_t whichInfo) const
{
    if (pFSRefStruct == nullptr) {
        throw NilObjectException();
    }
    auto info = std::make_unique<FSCatalogInfo>();
    // This is the block that info itself holds, so what the layer writes into it is what the
    // returned object reads; nothing is copied back.
    const std::shared_ptr<QByteArray> record = info->GetFSCatalogInfoStruct();
    if (const FileManager::OSErr result = FileManager::getCatalogInfo(
            pFSRefStruct.get(), static_cast<std::uint32_t>(whichInfo), *record);
        result != 0) {
        throw FSRefException(result);
    }
    return info;
}

std::int32_t FSRef::SetCatalogInfo(const FSCatalogInfo* info, std::int32_t whichInfo)
{
    if (info == nullptr || pFSRefStruct == nullptr) {
        return remember(kFailed);
    }
    const std::shared_ptr<QByteArray> record = info->GetFSCatalogInfoStruct();
    if (record == nullptr) {
        return remember(kFailed);
    }
    return remember(FileManager::setCatalogInfo(
        pFSRefStruct.get(), static_cast<std::uint32_t>(whichInfo), *record));
}

QByteArray FSRef::GetPermissions() const
{
    // The temporary catalog information may go at once, since Permissions returns a copy of the
    // bytes.
    return GetCatalogInfo(kPermissionsBit)->Permissions();
}

std::int32_t FSRef::SetPermissions(const QByteArray* permissions)
{
    try {
        // A fresh, zero-filled record is enough: the bit passed below names the permissions alone,
        // so the zeros in the other fields are not meant for the item.
        FSCatalogInfo info;
        info.Permissions(permissions);
        return SetCatalogInfo(&info, kPermissionsBit);
    } catch (const std::exception&) {
        // A missing or short block makes Permissions raise; here that becomes code 3, as this
        // method reports by code. CopyPermissions therefore raises only for a missing source or a
        // failed read, and returns the code of a failed write.
        return remember(kFailed);
    }
}

std::int32_t FSRef::CopyPermissions(const FSRef* source)
{
    if (source == nullptr) {
        throw NilObjectException();
    }
    // A read that fails raises; one that returns read well, whatever the source's
    // earlier operations left in its LastError.
    const QByteArray permissions = source->GetPermissions();
    return SetPermissions(&permissions);
}

// Fills pb for OpenResFork and DeleteResourceFork. The name block comes from the caller because pb
// keeps a pointer to it: a local one would be gone before the fork call used it.
std::int32_t FSRef::resourceForkParam(FileManager::FSForkIOParam& pb, QByteArray& nameBlock) const
{
    if (pFSRefStruct == nullptr) {
        return kFailed;
    }
    const QString name = CarbonFileSystem::GetResForkName();
    // The code is what tells a failure apart, and it must be read before another GetResForkName
    // replaces it.
    if (const std::int32_t code = CarbonFileSystem::LastError(); code != 0) {
        return code;
    }
    nameBlock = QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    pb.ref = pFSRefStruct.get();
    pb.forkNameLength = static_cast<std::int32_t>(name.size());
    pb.forkName = &nameBlock;
    return 0;
}

std::unique_ptr<ForkRef> FSRef::OpenResFork(bool writePermission)
{
    FileManager::FSForkIOParam pb;
    QByteArray nameBlock;
    if (remember(resourceForkParam(pb, nameBlock)) != 0) {
        return nullptr;
    }
    pb.permissions = writePermission ? FileManager::kWritePermission : FileManager::kReadPermission;
    if (remember(FileManager::openFork(pb)) != 0) {
        return nullptr;
    }
    // The new ForkRef now owns the open fork and closes it when destroyed, so the number must not
    // be closed elsewhere.
    return std::make_unique<ForkRef>(pb.forkRefNum);
}

std::int32_t FSRef::DeleteResourceFork()
{
    FileManager::FSForkIOParam pb;
    QByteArray nameBlock;
    if (remember(resourceForkParam(pb, nameBlock)) != 0) {
        // The code that remember has just stored.
        return pLastError;
    }
    return remember(FileManager::deleteFork(pb));
}

std::unique_ptr<AliasData> FSRef::GetAlias(const FSRef* relativeTo) const
{
    return std::make_unique<AliasData>(this, relativeTo);
}
