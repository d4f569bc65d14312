#include "mainwindow/ImportedSlide.h"

#include "foundation/PictureFitting.h"
#include "platform/picture/PictureFile.h"

#include <QChar>

namespace {

constexpr std::int32_t kThumbnailSide = 64;
constexpr std::int32_t kPreviewSide = 192;
constexpr std::int32_t kDepth = 32;
constexpr double kImportedDurationSeconds = 5.0;

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Decoding at exactly the preview's size makes the preview the fit of the whole picture,
// and the thumbnail fitted from it the same as one fitted from the whole.
QSize previewDecodeSize(QSize shown)
{
    return GlobalMethods::FittedPictureSize(shown, kPreviewSide, kPreviewSide, false);
}

} // namespace

QString ImportedSlide::previewFailed(const QString& displayName)
{
    return QStringLiteral("Preview failed for ") + quoted(displayName);
}

QString ImportedSlide::readFailed(const QString& displayName)
{
    return QStringLiteral("Read picture failed for ") + quoted(displayName);
}

QString ImportedSlide::sizeMissing(const QString& displayName)
{
    return QStringLiteral("Missing height/width for ") + quoted(displayName);
}

ImportedSlide importPictureFile(const QFileInfo& file)
{
    ImportedSlide imported;
    const QString displayName = file.fileName();
    const PictureFileOpening opening = openPictureFile(file.filePath(), previewDecodeSize);
    switch (opening.outcome) {
    case PictureFileOpening::Outcome::NotAPicture:
        imported.error = ImportedSlide::previewFailed(displayName);
        return imported;
    case PictureFileOpening::Outcome::Unreadable:
        imported.error = ImportedSlide::readFailed(displayName);
        return imported;
    case PictureFileOpening::Outcome::Opened:
        break;
    }
    if (opening.shownSize.width() <= 0 || opening.shownSize.height() <= 0) {
        imported.error = ImportedSlide::sizeMissing(displayName);
        return imported;
    }

    auto slide = std::make_shared<QRLSlide>();
    slide->Width = opening.shownSize.width();
    slide->Height = opening.shownSize.height();
    slide->Duration = kImportedDurationSeconds;
    slide->Kind = 0;
    // A file item of its own: the caller's copy may be used on another thread.
    slide->mFile = QFileInfo(file.filePath());
    slide->pPreview = GlobalMethods::ScalePictureWithMask(
        opening.picture, kThumbnailSide, kThumbnailSide, kDepth, false, false, false, false);
    slide->pPreviewLarge = GlobalMethods::ScalePictureWithMask(
        opening.picture, kPreviewSide, kPreviewSide, kDepth, false, false, false, false);
    slide->sName = displayName;
    imported.slide = std::move(slide);
    return imported;
}
