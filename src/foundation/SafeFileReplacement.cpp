#include "foundation/SafeFileReplacement.h"

#include "foundation/ErrorCodeHandler.h"
#include "foundation/FileReferences.h"
#include "foundation/MessageBox.h"
#include "platform/files/AtomicReplace.h"

#include <QDir>

namespace GlobalMethods {

namespace {

QString twoLineEnds()
{
    return ErrorCodeHandler::LineEnd() + ErrorCodeHandler::LineEnd();
}

void showFailure(const QString& statement, std::int32_t code, const QString& path)
{
    MsgBoxUTF8(statement + twoLineEnds() + ErrorCodeHandler::RetrieveFolderItemErrMsg(code, false)
            + twoLineEnds() + path,
        false);
}

// A name for the kept copy that says what it is and never looks like one of the
// program's own temporary files, which a later start removes.
PosixFiles::KeptCopy keepCopy(const QFileInfo& dest, const QByteArray& content)
{
    const QString suffix = dest.suffix().isEmpty() ? QString() : QLatin1Char('.') + dest.suffix();
    const QString stem
        = QStringLiteral("unsaved-") + dest.completeBaseName().left(100) + QLatin1Char('-');
    return PosixFiles::keepPrivateCopy(QDir::tempPath(), stem, suffix.left(20), content);
}

} // namespace

bool ApplyTempFile(
    const QByteArray& content, const QFileInfo& dest, bool quiet, const QString& unsavedStatement)
{
    const PosixFiles::ReplaceOutcome outcome
        = PosixFiles::replaceWithContent(dest.filePath(), content);
    if (outcome.ok()) {
        return true;
    }
    if (quiet) {
        return false;
    }
    if (outcome.failedStage == PosixFiles::ReplaceStage::Rename && outcome.destinationExisted) {
        // The old file could not be put aside; it is still there, untouched.
        showFailure(QStringLiteral("Failed to delete pre-existing destination file."),
            ErrorCodeHandler::FileErrorCodeFromErrno(outcome.errnoValue), UnixPathTVQ(dest, false));
        return false;
    }
    const PosixFiles::KeptCopy kept = keepCopy(dest, content);
    if (!kept.path.isEmpty()) {
        showFailure(QStringLiteral("Failed to copy temporary file to destination file."),
            ErrorCodeHandler::DestinationErrorCodeFromErrno(outcome.errnoValue), kept.path);
        return false;
    }
    MsgBoxUTF8(unsavedStatement + twoLineEnds() + QStringLiteral("Error Code: ")
            + ErrorCodeHandler::RetrieveFolderItemErrMsg(
                ErrorCodeHandler::FileErrorCodeFromErrno(outcome.errnoValue), true),
        false);
    return false;
}

} // namespace GlobalMethods
