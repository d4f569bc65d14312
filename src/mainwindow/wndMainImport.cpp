// Picture import: files and folders become slides.
#include "mainwindow/wndMain.h"

#include "foundation/Beep.h"
#include "mainwindow/ImportedSlide.h"
#include "mainwindow/ThreadAddFiles.h"
#include "moviebuild/ThreadBuildSlideshow.h"

#include <QMimeData>
#include <QUrl>

#include <memory>

void wndMain::lstSlides_DropObject(const QMimeData& dragged, qint32 /*action*/)
{
    // In the drag's order; what is not a file, or no longer exists, is dropped silently.
    QList<QFileInfo> files;
    for (const QUrl& url : dragged.urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        const QFileInfo file(url.toLocalFile());
        if (file.exists()) {
            files << file;
        }
    }
    if (!files.isEmpty()) {
        AddFiles(files);
    }
}

void wndMain::AddFiles(const QList<QFileInfo>& files)
{
    if (myAddThread || myBuildThread) {
        systemBeep();
        return;
    }
    auto thread = std::make_unique<ThreadAddFiles>(this);
    thread->wParent = this;
    thread->xFiles = files;
    myAddThread = thread.get();
    if (!thread->Run()) {
        myAddThread = nullptr;
        return;
    }
    // The window owns the running job until its progress sheet releases it.
    (void)thread.release();
}

std::int32_t wndMain::ProcessFile(const QFileInfo& f, QStringList& sErrors)
{
    ImportedSlide imported = importPictureFile(f);
    if (!imported.slide) {
        sErrors << imported.error;
        return -1;
    }
    return AdoptImportedSlide(imported.slide);
}

std::int32_t wndMain::AdoptImportedSlide(const std::shared_ptr<QRLSlide>& slide)
{
    slide->UniqueID = generatenewSlideUID();
    project_.addSlide(slide);
    return slide->UniqueID;
}
