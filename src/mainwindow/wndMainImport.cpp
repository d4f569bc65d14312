// Picture import: files and folders become slides.
#include "mainwindow/wndMain.h"

#include "foundation/Beep.h"
#include "mainwindow/ImportedSlide.h"
#include "mainwindow/ThreadAddFiles.h"
#include "moviebuild/ThreadBuildSlideshow.h"

#include <memory>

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
