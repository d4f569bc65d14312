#pragma once

#include <QByteArray>
#include <QString>

// Putting new content in a file's place without ever leaving the file half-written or
// missing: the content is written straight into a new file created exclusively in the
// destination's folder, which takes the old file's owner, group and mode, is flushed to
// disk, and is then renamed over the old file in one step.
namespace PosixFiles {

// The file that a write to a destination replaces.
struct ResolvedDestination {
    QString path; // absolute; empty when errnoValue is set
    bool exists = false;
    int errnoValue = 0; // ENOENT for a symbolic link that leads nowhere
};

// A destination that is a symbolic link stands for the file its chain of links finally
// names (each link read relative to its own folder): writing through it replaces that
// file and leaves the link a link. A link that leads to no file is refused, so a link put
// in a shared folder cannot make the program create a file where it points. Any other
// destination is itself, whether it exists or not.
[[nodiscard]] ResolvedDestination resolveDestination(const QString& path);

enum class ReplaceStage {
    None, // replaced
    Resolve, // the destination could not be looked at, or is a link that leads nowhere
    CreateBeside, // no new file could be made in the destination's folder
    Write, // writing or flushing the new file failed
    Rename, // the new file could not take the destination's place
};

struct ReplaceOutcome {
    ReplaceStage failedStage = ReplaceStage::None;
    int errnoValue = 0; // of the failing call
    bool destinationExisted = false;
    QString replacedPath; // the resolved destination, once known
    [[nodiscard]] bool ok() const { return failedStage == ReplaceStage::None; }
};

// Replaces the file `destPath` stands for with `content`. The new file keeps the old
// one's owner and group where the system allows it (a change that is refused is not a
// failure) and its permission bits unless they were 0; a file that did not exist gets
// 0666 less the process's umask. On any failure the destination is as it was and no new
// file is left behind.
[[nodiscard]] ReplaceOutcome replaceWithContent(const QString& destPath, const QByteArray& content);

struct KeptCopy {
    QString path; // empty when no copy could be made
    int errnoValue = 0;
};

// Writes `content` into a new file in `folder`, created exclusively and readable by the
// user alone, named `stem`, six random characters, then `suffix`.
[[nodiscard]] KeptCopy keepPrivateCopy(
    const QString& folder, const QString& stem, const QString& suffix, const QByteArray& content);

// The process's file-creation mask, read without changing it.
[[nodiscard]] unsigned int currentUmask();

} // namespace PosixFiles
