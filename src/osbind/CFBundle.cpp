/*
 * Wraps a bundle reference and gives access to its resources, localized strings, exported data and
 * package details. The query methods check the wrapper first, except for the debug path of
 * GetLocalizedString, and pass CFString arguments through required to get their references.
 * Ownership follows the platform call: a bundle that is only looked up is lent and needs a retain,
 * while results of create and copy calls are already owned and are wrapped with retain false.
 */
#include "osbind/CFBundle.h"

#include "osbind/CFArray.h"
#include "osbind/CFNilObjectException.h"
#include "osbind/CFString.h"
#include "osbind/CFURL.h"
#include "osbind/CoreFoundation.h"
#include "osbind/FSRef.h"
#include "osbind/NilObjectException.h"

#include "platform/cf/Bundle.h"

#include <cstring>
#include <optional>

namespace {

const QString kClass = QStringLiteral("CFBundle");

// A four-character code as its four bytes, first character first.
QByteArray bytesOf(std::uint32_t code)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        // Shifts of 24, 16, 8 and 0 take the highest byte first whatever the host's byte order:
        // 0x4150504C becomes the bytes A, P, P, L.
        bytes[i] = static_cast<char>((code >> (24 - 8 * i)) & 0xff);
    }
    return bytes;
}

} // namespace

CFBundle::CFBundle(Made, std::int32_t reference)
{
    pCFObjectRef = reference;
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

// The delegated constructor checks the reference before this body runs, so the retain is taken
// only on one that passed.
CFBundle::CFBundle()
    : CFBundle(Made {}, cf::bundleGetMainBundle())
{
    // The main bundle is lent: the wrapper takes a retain of its own.
    CoreFoundation::Retain(pCFObjectRef);
    pDebugMode = false;
}

CFBundle::CFBundle(const CFString* identifier)
    : CFBundle(Made {},
        cf::bundleGetBundleWithIdentifier(required(identifier, QStringLiteral("Constructor"))))
{
    // A bundle found by identifier is lent like the main one; without this retain the wrapper
    // would later release a reference it does not own.
    CoreFoundation::Retain(pCFObjectRef);
}

// The null test sits in a lambda because the reference is needed for the delegation, before any
// constructor body could run. The created bundle is already owned, so no retain follows, unlike in
// the two constructors above.
CFBundle::CFBundle(const CFURL* url)
    : CFBundle(Made {}, [url] {
        if (url == nullptr) {
            throw NilObjectException();
        }
        return cf::bundleCreate(url->GetReference());
    }())
{ }

// The FSRef and CFURL are needed only while the bundle is being created and end with the lambda.
CFBundle::CFBundle(const QFileInfo& folder)
    : CFBundle([&folder] {
        const FSRef reference(folder);
        const CFURL url(&reference);
        return CFBundle(&url);
    }())
{ }

CFBundle::CFBundle(std::int32_t reference, bool retain)
    : CFObject(reference, retain)
{ }

// Gives the argument's reference without a retain, so the string has to outlive the platform call.
// An invalid string is reported under the calling method and CFBundle, not under CFString.
std::int32_t CFBundle::required(const CFString* argument, const QString& method)
{
    if (argument == nullptr) {
        throw CFNilObjectException(method, kClass);
    }
    argument->AssertValidObject(method, kClass);
    return argument->GetReference();
}

QByteArray CFBundle::GetDataPointerForName(const CFString* name) const
{
    const QString method = QStringLiteral("GetDataPointerForName");
    AssertValidObject(method, kClass);
    // A null name raises NilObjectException here, before required could raise
    // CFNilObjectException; required then still catches a string without a valid object.
    if (name == nullptr) {
        throw NilObjectException();
    }
    const std::optional<cf::ExportedData> data
        = cf::bundleGetDataForName(pCFObjectRef, required(name, method));
    if (!data) {
        return {};
    }
    // A copy of the value's bytes in host order, which the caller can keep. CFBoolean::constantOf
    // reads its constant from this block and accepts it only at the size of a 32-bit reference.
    QByteArray block(sizeof data->value, '\0');
    std::memcpy(block.data(), &data->value, sizeof data->value);
    return block;
}

std::int32_t CFBundle::GetDataPointerForNameAsInteger(const CFString* name) const
{
    const QString method = QStringLiteral("GetDataPointerForName");
    AssertValidObject(method, kClass);
    if (name == nullptr) {
        throw NilObjectException();
    }
    const std::optional<cf::ExportedData> data
        = cf::bundleGetDataForName(pCFObjectRef, required(name, method));
    // Gives the token that stands for the data instead of its bytes, or 0 when the name is not
    // found.
    return data ? data->token : 0;
}

std::unique_ptr<CFURL> CFBundle::GetNamedResource(
    const CFString* name, const CFString* type, const CFString* subdirectory) const
{
    const QString method = QStringLiteral("GetNamedResourceInDirectory");
    AssertValidObject(method, kClass);
    const std::int32_t nameRef = required(name, method);
    const std::int32_t typeRef = required(type, method);
    // The subdirectory is optional and goes to the platform as 0 when null, whereas a null name or
    // type raises an exception.
    const std::int32_t subRef = subdirectory == nullptr ? 0 : required(subdirectory, method);
    // Wrapped as the platform's answer stands: a resource that is not there fails the
    // wrapper's own check.
    return std::make_unique<CFURL>(
        cf::bundleCopyResourceUrl(pCFObjectRef, nameRef, typeRef, subRef), false);
}

std::unique_ptr<CFArray> CFBundle::GetResourcesOfType(
    const CFString* type, const CFString* subdirectory) const
{
    const QString method = QStringLiteral("GetResourcesOfType");
    AssertValidObject(method, kClass);
    const std::int32_t typeRef = required(type, method);
    const std::int32_t subRef = subdirectory == nullptr ? 0 : required(subdirectory, method);
    const std::int32_t urls = cf::bundleCopyResourceUrlsOfType(pCFObjectRef, typeRef, subRef);
    // A missing answer is returned as nothing, unlike in GetNamedResource, where the wrapper's
    // check raises an exception.
    if (urls == 0) {
        return nullptr;
    }
    return std::make_unique<CFArray>(urls, false);
}

std::unique_ptr<CFString> CFBundle::GetLocalizedString(
    const CFString* key, const CFString* value, const CFString* tableName) const
{
    // In debug mode the key itself is the answer, and neither the bundle, the default value nor
    // the table is looked at. The key's reference still belongs to the caller, so the new wrapper
    // takes its own retain.
    if (pDebugMode) {
        return key == nullptr ? nullptr : std::make_unique<CFString>(key->GetReference(), true);
    }
    const QString method = QStringLiteral("GetLocalizedString");
    AssertValidObject(method, kClass);
    // A null key or table gives nothing rather than an exception, so required below is left to
    // catch only strings without a valid object.
    if (key == nullptr || tableName == nullptr) {
        return nullptr;
    }
    const std::int32_t keyRef = required(key, method);
    const std::int32_t tableRef = required(tableName, method);
    const std::int32_t valueRef = value == nullptr ? 0 : required(value, method);
    const std::int32_t string
        = cf::bundleCopyLocalizedString(pCFObjectRef, keyRef, valueRef, tableRef);
    if (string == 0) {
        return nullptr;
    }
    return std::make_unique<CFString>(string, false);
}

std::unique_ptr<CFString> CFBundle::GetLocalizedString(
    const CFString* key, const CFString* tableName) const
{
    return GetLocalizedString(key, nullptr, tableName);
}

QString CFBundle::GetDevelopmentRegion() const
{
    AssertValidObject(QStringLiteral("GetDevelopmentRegion"), kClass);
    // A bundle without a development region gives an empty string, not an error; GetIdentifier
    // treats a missing identifier the same way.
    return cf::bundleGetDevelopmentRegion(pCFObjectRef).value_or(QString());
}

QString CFBundle::GetIdentifier() const
{
    AssertValidObject(QStringLiteral("GetIdentifier"), kClass);
    return cf::bundleGetIdentifier(pCFObjectRef).value_or(QString());
}

void CFBundle::GetPackageInfo(QByteArray& packageType, QByteArray& packageCreator) const
{
    AssertValidObject(QStringLiteral("GetPackageInfo"), kClass);
    const cf::PackageInfo info = cf::bundleGetPackageInfo(pCFObjectRef);
    // Both outputs are replaced, each by exactly four bytes, whatever the caller's arrays held
    // before.
    packageType = bytesOf(info.type);
    packageCreator = bytesOf(info.creator);
}

std::int32_t CFBundle::GetVersionNumber() const
{
    AssertValidObject(QStringLiteral("GetVersionNumber"), kClass);
    return static_cast<std::int32_t>(cf::bundleGetVersionNumber(pCFObjectRef));
}
