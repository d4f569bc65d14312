// The transition preview: the current slide's transition written as a small movie by a
// worker and handed to the desktop.
#include "mainwindow/wndMain.h"

#include "foundation/ErrorCodeHandler.h"
#include "foundation/MessageBox.h"
#include "mainwindow/SlideListBox.h"
#include "moviebuild/ThreadTransitionPreview.h"
#include "platform/system/DesktopBrowser.h"

#include <QFile>
#include <QPushButton>
#include <QUrl>

#include <cerrno>

namespace {

QString twoLineEnds()
{
    return ErrorCodeHandler::LineEnd() + ErrorCodeHandler::LineEnd();
}

} // namespace

void wndMain::btnSlideTransitionPreview_Action()
{
    if (previewJob_) {
        return;
    }
    const qint32 row = lstSlides()->ListIndex();
    const std::shared_ptr<QRLSlide> slide = slideOfListRow(row);
    if (!slide) {
        return;
    }
    if (!ThreadTransitionPreview::showsAnEffect(slide->Transition)) {
        GlobalMethods::MsgBoxUTF8(QStringLiteral("Cannot create a transition preview.")
                + twoLineEnds() + QStringLiteral("A transition was not selected."),
            false);
        return;
    }

    // The worker gets copies: the slides may be edited while it renders.
    ThreadTransitionPreview::Request request { *slide, std::nullopt, project_.myFrameRate,
        media::CompressionSettings { project_.myCodec, project_.myQuality, project_.myDepth } };
    if (const std::shared_ptr<QRLSlide> next = slideOfListRow(row + 1)) {
        request.to = *next;
    }
    auto* job = new ThreadTransitionPreview(std::move(request), this);
    connect(job, &ThreadTVQ::stopped, this, &wndMain::transitionPreviewStopped);
    previewJob_ = job;
    btnSlideTransitionPreview()->setEnabled(false);
    if (!job->Run()) {
        previewJob_ = nullptr;
        delete job;
        btnSlideTransitionPreview()->setEnabled(true);
    }
}

void wndMain::transitionPreviewStopped()
{
    ThreadTransitionPreview* job = previewJob_.data();
    previewJob_ = nullptr;
    if (job == nullptr) {
        return;
    }
    job->deleteLater();
    btnSlideTransitionPreview()->setEnabled(true);

    switch (job->outcome()) {
    case ThreadTransitionPreview::Outcome::Written:
        // The movie stays: the application that opens it reads it after this returns.
        if (!DesktopBrowser::openUrl(QUrl::fromLocalFile(job->moviePath()))) {
            // The desktop found no application that opens it.
            GlobalMethods::MsgBoxUTF8(QStringLiteral("Could not launch movie at destination.")
                    + twoLineEnds() + QStringLiteral("Error Code: ")
                    + QString::number(ErrorCodeHandler::FileErrorCodeFromErrno(ENOEXEC)),
                false);
        }
        break;
    case ThreadTransitionPreview::Outcome::TrackNotCreated:
        GlobalMethods::MsgBoxUTF8(
            QStringLiteral("Could not create video track for transition preview movie."), false);
        if (job->deleteErrorCode() != 0) {
            GlobalMethods::MsgBoxUTF8(QStringLiteral("Could not delete temporary movie file.")
                    + twoLineEnds() + QStringLiteral("Error Code: ")
                    + QString::number(job->deleteErrorCode()),
                false);
        }
        break;
    case ThreadTransitionPreview::Outcome::NotRun:
    case ThreadTransitionPreview::Outcome::Cancelled:
        break;
    }
}

void wndMain::stopTransitionPreview()
{
    ThreadTransitionPreview* job = previewJob_.data();
    previewJob_ = nullptr;
    if (job == nullptr) {
        return;
    }
    disconnect(job, nullptr, this, nullptr);
    // Its finish step removes an unfinished movie; a finished one nobody will open goes too.
    job->cancelAndWait();
    if (job->outcome() == ThreadTransitionPreview::Outcome::Written) {
        QFile::remove(job->moviePath());
    }
    delete job;
}
