/*
 * Owns an alias record's handle: makes one from references or bytes, resolves it and disposes of
 * it. Ownership passes by exchanging pAliasHandle for 0, the value that stands for no handle. Both
 * public Resolve overloads end in the private resolve, which leaves the outcome in pLastError.
 */
#include "osbind/AliasData.h"

#include "osbind/FSRef.h"
#include "osbind/NilObjectException.h"

#include "platform/files/Aliases.h"
#include "platform/files/MemoryHandles.h"

#include <utility>

namespace {
constexpr std::int32_t kMissingInput = 2;
} // namespace

AliasData::AliasData(std::int32_t handle)
    : pAliasHandle(handle)
{ }

AliasData::AliasData(const FSRef* target, const FSRef* relativeTo)
{
    if (target == nullptr) {
        pLastError = kMissingInput;
        throw NilObjectException();
    }
    const std::shared_ptr<QByteArray> targetRecord = target->GetFSRefStruct();
    const std::shared_ptr<QByteArray> fromRecord
        = relativeTo == nullptr ? nullptr : relativeTo->GetFSRefStruct();
    // A base reference that was given but has no record is refused, rather than quietly making an
    // alias without a base.
    if (targetRecord == nullptr || (relativeTo != nullptr && fromRecord == nullptr)) {
        throw NilObjectException();
    }
    MemoryHandles::Handle handle = 0;
    pLastError = FileManager::newAlias(fromRecord.get(), *targetRecord, handle);
    // A result of 0 is not enough: without a handle the creation also counts as failed.
    if (pLastError != 0 || handle == 0) {
        throw NilObjectException(QString(), pLastError);
    }
    pAliasHandle = handle;
}

AliasData::AliasData(const QByteArray& bytes)
    : pAliasHandle(MemoryHandles::newHandle(bytes))
{ }

AliasData::~AliasData()
{
    Destructor();
}

AliasData::AliasData(AliasData&& other) noexcept
    : pAliasHandle(std::exchange(other.pAliasHandle, 0))
    , pLastError(other.pLastError)
{ }

AliasData& AliasData::operator=(AliasData&& other) noexcept
{
    // Moving an object onto itself would otherwise dispose the handle and leave the object with
    // none.
    if (this != &other) {
        Destructor();
        pAliasHandle = std::exchange(other.pAliasHandle, 0);
        pLastError = other.pLastError;
    }
    return *this;
}

void AliasData::Destructor()
{
    // The member is cleared as the handle is taken out, so a second call, or the destructor after
    // an explicit call, passes 0 and disposes nothing.
    DisposeHandle(std::exchange(pAliasHandle, 0));
}

void AliasData::DisposeHandle(std::int32_t handle)
{
    if (handle != 0) {
        MemoryHandles::disposeHandle(handle);
    }
}

std::unique_ptr<FSRef> AliasData::Resolve(bool& wasChanged)
{
    return resolve(nullptr, wasChanged);
}

std::unique_ptr<FSRef> AliasData::Resolve(const FSRef* relativeTo, bool& wasChanged)
{
    // A null base is an error in this overload; to resolve without a base, call the one that takes
    // only wasChanged.
    if (relativeTo == nullptr) {
        pLastError = kMissingInput;
        return nullptr;
    }
    const std::shared_ptr<QByteArray> from = relativeTo->GetFSRefStruct();
    if (from == nullptr) {
        pLastError = kMissingInput;
        return nullptr;
    }
    return resolve(from.get(), wasChanged);
}

std::unique_ptr<FSRef> AliasData::resolve(const QByteArray* relativeTo, bool& wasChanged)
{
    if (pAliasHandle == 0) {
        pLastError = kMissingInput;
        return nullptr;
    }
    QByteArray target;
    bool changed = false;
    pLastError = FileManager::resolveAlias(relativeTo, pAliasHandle, target, changed);
    if (pLastError != 0) {
        return nullptr;
    }
    wasChanged = changed;
    return std::make_unique<FSRef>(std::make_shared<QByteArray>(target));
}

QByteArray AliasData::GetData() const
{
    // An empty result can mean no handle or an empty record, and pLastError is not updated to tell
    // them apart.
    return MemoryHandles::handleBytes(pAliasHandle).value_or(QByteArray());
}
