/*
 * Constructs the window, stops its preview and sound workers at destruction, and moves the project
 * between its file and the window. Loading goes from the text into project_, then from its rows
 * into the slide list, and shows the window last. Saving writes the file before it touches any
 * window state.
 */
#include "mainwindow/wndMain.h"

#include "foundation/ApplicationHost.h"
#include "foundation/MessageBox.h"
#include "mainwindow/ProjectWindowToolbar.h"
#include "model/ProjectDocument.h"
#include "toolbar/VLToolbarController.h"

namespace {

// Qt puts the modified mark where "[*]" stands; a literal "[*]" is written twice.
const QString kMarkPlaceholder = QStringLiteral("[*]");

} // namespace

wndMain::wndMain(QWidget* parent)
    : WindowTVQ(parent)
{
    Layout();
    CreateControls();
    AddMenuHandlers();
    // Last, because it runs the open handling of controls the earlier steps create.
    openControls();
}

wndMain::~wndMain()
{
    // Before the window's parts go: the workers report to them until they are stopped.
    stopTransitionPreview();
    stopSlideSoundTest();
}

bool wndMain::SaveDocument(const QFileInfo& f, bool noWindowUpdate)
{
    if (!ProjectDocument::save(project_, f)) {
        return false;
    }
    if (!noWindowUpdate) {
        SetWindowFileTVQ(f);
        if (ApplicationHost* host = ApplicationHost::instance()) {
            host->AddFileToRecent(f);
        }
        setDocumentTitle(f.fileName());
        SetWindowModifiedTVQ(false);
    }
    return true;
}

void wndMain::LoadDataFromFileString(const QString& text, bool /*flag*/)
{
    // The earlier value is put back at the end, so a load inside another assignment does not lift
    // the guard early.
    const bool wasAssigning = assigningValues;
    assigningValues = true;
    SetWindowModifiedTVQ(false);

    const QFileInfo file = GetWindowFileTVQ();
    const bool hasFile = !file.filePath().isEmpty();
    if (hasFile && !file.exists()) {
        GlobalMethods::MsgBoxUTF8(QStringLiteral("Could not properly load this project as the "
                                                 "source file could no longer be found!"),
            false);
    }
    if (hasFile && file.exists()) {
        setDocumentTitle(file.fileName());
    } else if (iThisNewDocCount == 1) {
        // Count 1 goes without a number, 3 gives "untitled project 3", and -1 leaves the title as
        // it was.
        setDocumentTitle(QStringLiteral("untitled project"));
    } else if (iThisNewDocCount != -1) {
        setDocumentTitle(QStringLiteral("untitled project ") + QString::number(iThisNewDocCount));
    }

    // The project is filled first, as addUpdateFrameRow looks up each ID in it.
    ProjectDocument::load(project_, text);
    for (const ProjectModel::SlideRow& row : project_.rows()) {
        addUpdateFrameRow(row.uniqueID);
    }

    ShowTVQ();
    assigningValues = wasAssigning;
}

void wndMain::MarkProjectModified()
{
    SetWindowModifiedTVQ(true);
}

QString wndMain::documentTitle() const
{
    return TitleTVQ();
}

void wndMain::setDocumentTitle(const QString& title)
{
    // A file named "a[*].txt" becomes "a[*][*].txt[*]": Qt shows the doubled part as a literal
    // "[*]" and uses the last one for the mark.
    QString escaped = title;
    escaped.replace(kMarkPlaceholder, kMarkPlaceholder + kMarkPlaceholder);
    setWindowTitle(escaped + kMarkPlaceholder);
}
