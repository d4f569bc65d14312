#pragma once

#include "platform/cf/ObjectTable.h"

#include <QString>

#include <cstdint>
#include <optional>

// URLs of the core object layer: file URLs made from paths. A call given a handle that
// names no URL gives a null answer and counts a misuse.
namespace cf {

// The one path style understood: a POSIX path.
inline constexpr std::int32_t kUrlPosixPathStyle = 0;

[[nodiscard]] TypeId urlTypeId();

// A new file URL of the path held by the string, owned by the caller. A relative path
// is taken from the current folder; a folder's URL ends with "/". 0 for a path style
// other than POSIX, an empty path, one holding a NUL, or a handle that names no string.
[[nodiscard]] Ref urlCreateWithFileSystemPath(Ref path, std::int32_t pathStyle, bool isDirectory);
// As above, from text.
[[nodiscard]] Ref urlCreateWithPath(const QString& path, bool isDirectory);

// The URL's text ("file:///..."), a string the URL keeps: valid while the URL lives,
// not retained for the caller. 0 for a handle that names no URL.
[[nodiscard]] Ref urlGetString(Ref url);
// The absolute local path the URL names.
[[nodiscard]] std::optional<QString> urlLocalPath(Ref url);

} // namespace cf
