#pragma once

#include "platform/cf/ObjectTable.h"

#include <QString>

#include <cstdint>
#include <optional>

// Bundles of the core object layer: a folder with an optional Info.plist (a property
// list whose root is a dictionary) and its resources in "Resources/". Nothing in a bundle
// is ever loaded as code, and a resource name, type or subfolder that would lead out of
// the resources folder finds nothing. There are no strings tables.
//
// Two bundles are not folders of that kind: the program's own (its folder, resources in
// "resources/", the identifier handed in at start-up) and the built-in bundle at the
// core objects' framework path, which exports the two boolean constants by name and
// never touches the disk.
//
// A call given a handle that names no bundle gives a null answer and counts a misuse.
namespace cf {

// Where the built-in bundle is found.
inline constexpr char16_t kCoreObjectsFrameworkPath[]
    = u"/System/Library/Frameworks/CoreFoundation.framework";

[[nodiscard]] TypeId bundleTypeId();

// The main bundle's identifier; start-up hands it in once.
void bundleSetMainIdentifier(const QString& identifier);

// The program's own bundle, which lives for the run: not retained for the caller.
[[nodiscard]] Ref bundleGetMainBundle();
// The loaded bundle with that identifier, not retained for the caller; 0 when none. Only
// the main bundle counts as loaded.
[[nodiscard]] Ref bundleGetBundleWithIdentifier(Ref identifier);
// A new bundle of the folder the URL names, owned by the caller; 0 when it names no
// folder.
[[nodiscard]] Ref bundleCreate(Ref url);

// A constant a bundle exports: its value and a token of its own, never 0.
struct ExportedData {
    Ref value = 0;
    std::int32_t token = 0;
};
// Nothing when the bundle exports no data of that name.
[[nodiscard]] std::optional<ExportedData> bundleGetDataForName(Ref bundle, Ref name);

// A new URL of the resource "name.type" (type 0 or empty: "name") in the resources
// folder or its subfolder (0: none), owned by the caller; 0 when there is none.
[[nodiscard]] Ref bundleCopyResourceUrl(Ref bundle, Ref name, Ref type, Ref subfolder);
// A new array of the URLs of the resources whose names end in ".type" (type 0 or empty:
// all), sorted by name, owned by the caller; empty when there are none, 0 for a
// subfolder that leads out of the resources folder.
[[nodiscard]] Ref bundleCopyResourceUrlsOfType(Ref bundle, Ref type, Ref subfolder);
// A new string: the value when it is given and not empty, else the key; 0 without a
// key.
[[nodiscard]] Ref bundleCopyLocalizedString(Ref bundle, Ref key, Ref value, Ref table);

// The values of the Info.plist; nothing where it gives none.
[[nodiscard]] std::optional<QString> bundleGetDevelopmentRegion(Ref bundle);
[[nodiscard]] std::optional<QString> bundleGetIdentifier(Ref bundle);
// The package type and creator codes, the first character in the top byte; 0 where
// none is given.
struct PackageInfo {
    std::uint32_t type = 0;
    std::uint32_t creator = 0;
};
[[nodiscard]] PackageInfo bundleGetPackageInfo(Ref bundle);
// The version of the Info.plist in the platform's packed form (major in two BCD digits,
// minor, bug fix, stage, revision); 0 where none is given or it cannot be read.
[[nodiscard]] std::uint32_t bundleGetVersionNumber(Ref bundle);

} // namespace cf
