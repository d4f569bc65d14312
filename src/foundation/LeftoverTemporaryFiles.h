#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// Temporary files (movies being built, converted sounds) live in the system's temporary
// folder while a build runs; a run that is killed midway leaves them there for good. A
// lock that the program holds while it runs tells a later start whether they can still
// be in use.
namespace LeftoverTemporaryFiles {

// Held from start-up until the program ends; releasing it ends the claim.
using RunLock = std::unique_ptr<QLockFile>;

// Takes this user's run lock in `lockFolder`. When it is had, no other run of the
// program by this user is going on, so the user's own files of the program's naming in
// `tempFolder` are left over from runs that ended early, and they are removed. Without
// the lock (another run holds it, or it cannot be made) nothing is removed and the result
// is null. Other users' files, links and folders are never touched.
[[nodiscard]] RunLock claimRunAndRemoveLeftovers(
    const QString& lockFolder, const QString& tempFolder);

} // namespace LeftoverTemporaryFiles
