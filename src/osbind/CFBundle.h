#pragma once

#include "osbind/CFObject.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class CFArray;
class CFString;
class CFURL;
class QFileInfo;

// A core-object bundle: the program's own, the loaded one with an identifier, or the
// folder at a URL (see cf::bundleCreate). It answers for its exported data, resources,
// strings and the facts of its Info.plist; nothing in it is loaded as code.
//
// Checks name the operation and "CFBundle"; a bundle that cannot be found or made raises
// CFNilObjectException ("Constructor", "CFBundle"). A required string argument that is
// missing, or holds nothing, raises CFNilObjectException with the operation's name and
// "CFBundle", unless the operation says otherwise.
class CFBundle : public CFObject {
public:
    // The program's own bundle.
    CFBundle();
    // The loaded bundle with that identifier.
    explicit CFBundle(const CFString* identifier);
    // The bundle of the folder at the URL; a missing URL raises NilObjectException.
    explicit CFBundle(const CFURL* url);
    // The bundle of the folder, reached through its file reference: a folder that has no
    // reference raises that reference's FSRefException.
    explicit CFBundle(const QFileInfo& folder);
    // Wraps a bundle reference (see CFObject).
    CFBundle(std::int32_t reference, bool retain);
    CFBundle(CFBundle&&) noexcept = default;
    CFBundle& operator=(CFBundle&&) noexcept = default;
    ~CFBundle() override = default;

    // A 4-byte block holding the reference the bundle exports under the name (host byte
    // order); empty when it exports no such name. A missing name raises
    // NilObjectException.
    [[nodiscard]] QByteArray GetDataPointerForName(const CFString* name) const;
    // A non-zero token when the bundle exports the name, 0 otherwise; never an address.
    [[nodiscard]] std::int32_t GetDataPointerForNameAsInteger(const CFString* name) const;

    // The URL of "name.type" among the resources (in the subfolder, when one is given).
    // A resource that is not there raises CFNilObjectException ("Constructor",
    // "CFObject").
    [[nodiscard]] std::unique_ptr<CFURL> GetNamedResource(
        const CFString* name, const CFString* type, const CFString* subdirectory = nullptr) const;
    // The URLs of the resources of the type; nothing when no list can be made.
    [[nodiscard]] std::unique_ptr<CFArray> GetResourcesOfType(
        const CFString* type, const CFString* subdirectory = nullptr) const;
    // There are no strings tables: the value when one is given and not empty, else the
    // key. Nothing for a missing key or table name.
    [[nodiscard]] std::unique_ptr<CFString> GetLocalizedString(
        const CFString* key, const CFString* value, const CFString* tableName) const;
    [[nodiscard]] std::unique_ptr<CFString> GetLocalizedString(
        const CFString* key, const CFString* tableName) const;

    // Empty text where the bundle gives none.
    [[nodiscard]] QString GetDevelopmentRegion() const;
    [[nodiscard]] QString GetIdentifier() const;
    // Each code as exactly four bytes, first character first; zeros where none is given.
    void GetPackageInfo(QByteArray& packageType, QByteArray& packageCreator) const;
    // The packed version (see cf::bundleGetVersionNumber) as a signed number.
    [[nodiscard]] std::int32_t GetVersionNumber() const;

private:
    struct Made { };
    CFBundle(Made, std::int32_t reference);
    // The reference of a required argument, checked under the operation's name.
    [[nodiscard]] static std::int32_t required(const CFString* argument, const QString& method);

    // Would answer every string look-up with its key; nothing sets it.
    bool pDebugMode = false;
};
