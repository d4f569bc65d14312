#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QString>

namespace GlobalMethods {

// Puts `content` in `dest`'s place atomically: it is written straight into a new file in
// the destination's folder, which takes the old file's owner, group and mode and is then
// renamed over it. A destination that is a symbolic link has the file it leads to
// replaced and stays a link; a link that leads nowhere is refused. True when `dest` holds
// the new content; on failure it is exactly as it was.
//
// A failure is shown in a message box unless `quiet`, and the message never names a file
// that does not hold the content: when the old file could not be put aside, the message
// names it; otherwise the content is kept in a file in the temporary folder that only the
// user can read, and the message names that file. When not even that copy can be made,
// `unsavedStatement` is shown instead, followed by "Error Code: " and the title of the
// error's text.
[[nodiscard]] bool ApplyTempFile(
    const QByteArray& content, const QFileInfo& dest, bool quiet, const QString& unsavedStatement);

} // namespace GlobalMethods
