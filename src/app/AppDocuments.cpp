/*
 * Opens projects into windows, whether the request comes from the desktop, a menu or another start
 * of the program. Requests that arrive during start-up wait in GlobalMethods::HaltedDocuments
 * until EventLoadedPrefs replays them. Event_OpenDocument finishes its checks and reads the text
 * before it makes a window, so a failed request adds neither a window nor a recent entry. New and
 * opened projects then share LoadProjectWindow.
 */
#include "app/App.h"

#include "app/DocumentText.h"
#include "foundation/ErrorCodeHandler.h"
#include "foundation/FileDialogs.h"
#include "foundation/FileReferences.h"
#include "foundation/GlobalMethodsState.h"
#include "foundation/MessageBox.h"
#include "foundation/SystemHelpers.h"
#include "foundation/myFileTypes.h"
#include "mainwindow/wndMain.h"

#include <QApplication>

#include <utility>

namespace {

QString projectNotFoundText()
{
    return QStringLiteral("Quillreel could not find the specified database on the disk to open."
                          "\n\nThe project may have been been moved, deleted, or renamed.");
}

} // namespace

QList<wndMain*> App::ProjectWindows()
{
    QList<wndMain*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<wndMain*>(widget);
        // A closed window can still be among the top-level widgets; counting it would keep
        // Event_Activate from making an untitled project.
        if (window != nullptr && !window->bClosedForSure) {
            windows.append(window);
        }
    }
    return windows;
}

void App::Event_OpenDocument(const QFileInfo& f)
{
    if (GlobalMethods::bStillLoading) {
        GlobalMethods::HaltedDocuments.append(f);
        return;
    }
    if (f.filePath().isEmpty()) {
        showMessageBox(projectNotFoundText());
        return;
    }
    // A fresh look at the disk: the item may have been made long before.
    const QFileInfo file(f.filePath());
    if (!file.exists()) {
        showMessageBox(projectNotFoundText() + QStringLiteral("\n\n")
            + GlobalMethods::UnixPathTVQ(file, false));
        return;
    }
    for (wndMain* window : ProjectWindows()) {
        const QFileInfo windowFile(window->GetWindowFileTVQ().filePath());
        // Untitled windows have an empty path and never match, nor does a window whose file has
        // gone from the disk.
        if (!windowFile.filePath().isEmpty() && windowFile.exists()
            && GlobalMethods::IsSameFileTVQ(windowFile, file)) {
            window->ShowTVQ();
            return;
        }
    }
    QString text;
    // Zero means the text was read; any other value is an errno, translated for the message.
    if (const int error = readDocumentText(file, text); error != 0) {
        GlobalMethods::MsgBoxUTF8(QStringLiteral("The project \"") + file.fileName()
                + QStringLiteral("\" could not be opened for reading.\n\n"
                                 "Please ensure you have adequate permissions.\n\nError: ")
                + QString::number(ErrorCodeHandler::FileErrorCodeFromErrno(error)),
            false);
        return;
    }
    AddFileToRecent(file);
    auto* window = new wndMain();
    window->SetWindowFileTVQ(file);
    LoadProjectWindow(window, text);
}

void App::CreateNewDocument()
{
    ++NewDocCount;
    auto* window = new wndMain();
    // The count is not lowered on closing: after untitled project 1 is closed, the next one gets
    // 2.
    window->iThisNewDocCount = NewDocCount;
    LoadProjectWindow(window, QString());
}

void App::LoadProjectWindow(wndMain* window, const QString& text)
{
    window->ToolbarInitialize();
    window->setupControls();
    window->LoadDataFromFileString(text, false);
    window->ShowTVQ();
}

void App::EventLoadedPrefs()
{
    // The list is emptied before the replay because Event_OpenDocument may append to it.
    // bStillLoading must already be false here, or each document would just be held again.
    const QList<QFileInfo> held = std::exchange(GlobalMethods::HaltedDocuments, {});
    for (const QFileInfo& document : held) {
        Event_OpenDocument(document);
    }
    // Also covers held documents that all failed to open.
    if (ProjectWindows().isEmpty()) {
        CreateNewDocument();
    }
}

void App::Event_Activate()
{
    if (!GlobalMethods::bStillLoading && ProjectWindows().isEmpty()) {
        CreateNewDocument();
    }
}

bool App::_FileNew_Action()
{
    CreateNewDocument();
    return true;
}

bool App::_FileOpen_Action()
{
    const QFileInfo chosen = GlobalMethods::GetOpenFolderItemTVQ(
        QStringLiteral("Open Project"), QString(), myFileTypes::EveryFile());
    // An empty path means nothing was chosen; passing it on would show the not-found message.
    if (!chosen.filePath().isEmpty()) {
        Event_OpenDocument(chosen);
    }
    return true;
}

void App::HandleHandover(const QList<QFileInfo>& documents)
{
    if (documents.isEmpty()) {
        GlobalMethods::BringAllWindowsToFront();
        Event_Activate();
        return;
    }
    for (const QFileInfo& document : documents) {
        Event_OpenDocument(document);
    }
}
