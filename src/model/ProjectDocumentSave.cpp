#include "model/ProjectDocument.h"

#include "foundation/ErrorCodeHandler.h"
#include "foundation/MessageBox.h"
#include "foundation/SafeFileReplacement.h"

namespace ProjectDocument {

bool save(const ProjectModel& project, const QFileInfo& destination)
{
    const QString lineEnds = ErrorCodeHandler::LineEnd() + ErrorCodeHandler::LineEnd();
    if (destination.filePath().isEmpty()) {
        GlobalMethods::MsgBoxUTF8(QStringLiteral("Could not save this file.") + lineEnds
                + QStringLiteral("There was a problem with the computers memory. Perhaps you are "
                                 "out of RAM, or RAM is running low. Quit some programs and try "
                                 "again."),
            false);
        return false;
    }
    // Written straight into the file that replaces the destination: no full copy goes
    // through the temporary folder, which may be full while the destination's disk is
    // not. The replacement reports its own failures.
    return GlobalMethods::ApplyTempFile(documentText(project).toUtf8(), destination, false,
        QStringLiteral("Failed to save \"") + destination.fileName()
            + QStringLiteral("\" to disk."));
}

} // namespace ProjectDocument
