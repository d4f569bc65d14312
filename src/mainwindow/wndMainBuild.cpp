#include "mainwindow/wndMain.h"

#include "foundation/Beep.h"
#include "foundation/ErrorCodeHandler.h"
#include "foundation/FileDialogs.h"
#include "foundation/FileReferences.h"
#include "foundation/MessageBox.h"
#include "foundation/myFileTypes.h"
#include "moviebuild/FrameRenderer.h"
#include "moviebuild/SlideshowBuild.h"
#include "moviebuild/ThreadBuildSlideshow.h"
#include "platform/media/CompressionSettingsRequest.h"

#include <memory>

namespace {

QString twoLineEnds()
{
    return ErrorCodeHandler::LineEnd().repeated(2);
}

} // namespace

std::optional<QImage> wndMain::PrepareFrame(
    std::int32_t uid, std::int32_t width, std::int32_t height) const
{
    const std::shared_ptr<QRLSlide> slide = project_.slideWithUID(uid);
    if (!slide) {
        return std::nullopt;
    }
    return FrameRenderer::PrepareFrame(*slide, width, height);
}

void wndMain::BuildSlideshow()
{
    if (myAddThread || myBuildThread) {
        systemBeep();
        return;
    }
    if (project_.rowCount() == 0) {
        GlobalMethods::MsgBoxUTF8(
            QStringLiteral("Could not build this slideshow as there are no slides available.")
                + twoLineEnds() + QStringLiteral("Add slides to this slideshow before building."),
            false);
        return;
    }

    // From here on the job is taken. The start is its one owner until it runs, then the
    // window is, until the progress sheet lets go of it; leaving early drops it, and with
    // it every file the start made (the job's pointer here clears itself).
    auto thread = std::make_unique<ThreadBuildSlideshow>();
    myBuildThread = thread.get();
    thread->wParent = this;
    // Each dialog below runs an event loop of its own, in which this window can close
    // and go. After each one a window that has gone ends the start at once, touching
    // nothing of it.
    const QPointer<wndMain> window(this);

    const std::int32_t width = project_.myMovieWidth;
    const std::int32_t height = project_.myMovieHeight;
    const std::optional<QImage> first
        = PrepareFrame(project_.rows().front().uniqueID, width, height);

    media::CompressionSettings compression { project_.myCodec, project_.myQuality,
        project_.myDepth };
    const bool confirmed = media::requestCompressionSettings(
        compression, QSize(width, height), first.value_or(QImage()), this);
    if (!window || !confirmed) {
        return;
    }
    // The choice is the project's from now on; a real change is one to save.
    const bool changed = project_.myDepth != compression.depth
        || project_.myCodec != compression.codec || project_.myQuality != compression.quality;
    project_.myDepth = compression.depth;
    project_.myCodec = compression.codec;
    project_.myQuality = compression.quality;
    if (changed) {
        SetWindowModifiedTVQ(true);
    }

    const QFileInfo destination
        = GlobalMethods::GetSaveFolderItemTVQ(QStringLiteral("Slideshow Destination"),
            QStringLiteral("Choose a location to save this slideshow movie"),
            myFileTypes::QuickTimeDocument().toString(),
            GlobalMethods::FileNameWithNewExtension(documentTitle(), QStringLiteral(".mov")));
    if (!window || destination.filePath().isEmpty()) {
        return;
    }

    SlideshowBuildOptions options;
    options.sound.prompt = &thread->SettingsPrompt();
    auto build = std::make_unique<SlideshowBuild>(project_.deepCopy(), options);
    if (const std::int32_t code = build->prepareDestination(destination); code != 0) {
        GlobalMethods::MsgBoxUTF8(
            QStringLiteral("Failed to compile movie as the destination could not be overwritten.")
                + twoLineEnds() + QStringLiteral("Error Code: ") + QString::number(code),
            false);
        return;
    }
    if (!build->createTrack()) {
        GlobalMethods::MsgBoxUTF8(QStringLiteral("Could not create video track for this movie.")
                + twoLineEnds() + QStringLiteral("Error Code: ")
                + QString::number(build->trackError()),
            false);
        return;
    }
    thread->build = std::move(build);
    thread->StoreSoundSettings = [window](const QByteArray& settings) {
        if (window && window->project_.mySoundBinSettings != settings) {
            window->project_.mySoundBinSettings = settings;
            window->SetWindowModifiedTVQ(true);
        }
    };
    thread->setParent(this);
    if (!thread->Run()) {
        return;
    }
    (void)thread.release();
}

void wndMain::ReleaseJob(qint32 iThreadType)
{
    QPointer<ThreadTVQ> job;
    if (iThreadType == 1) {
        job = myBuildThread.data();
        myBuildThread = nullptr;
    } else if (iThreadType == 0) {
        job = myAddThread;
        myAddThread = nullptr;
    }
    // The sheet calls this from the job's own stop signal.
    if (job) {
        job->deleteLater();
    }
}
