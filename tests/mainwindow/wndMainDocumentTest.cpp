/*
 * Checks how a project window loads, titles and saves its document, using real files in a
 * temporary folder. A window is given its number or its file first and is loaded afterwards,
 * because the title is settled during the load. Saving also reaches the Open Recent list through
 * the global application host, so the save tests install a RecordingHost before they create a
 * window. Messages are read back from the RecordingUi that each test declares first.
 */
#include "mainwindow/wndMain.h"

#include "foundation/ApplicationHost.h"
#include "model/ProjectDocument.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "support/TempFolderScope.h"

#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The application object's Open Recent list, as far as saving reaches it.
class RecordingHost : public ApplicationHost {
public:
    // Declare the host before any window: locals are destroyed in reverse order, so the window
    // goes while the host is still installed.
    RecordingHost() { ApplicationHost::setInstance(this); }
    ~RecordingHost() override { ApplicationHost::setInstance(nullptr); }
    QList<QFileInfo>& RecentFiles() override { return recent; }
    // The newest file comes first, so recent[0] is the last one saved. A file added twice appears
    // twice.
    void AddFileToRecent(const QFileInfo& file) override { recent.prepend(file); }
    QList<QFileInfo> recent;
};

// A file that cannot be opened gives the same empty array as a file without bytes.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<wndMain> newProject(std::int32_t number)
{
    auto window = std::make_unique<wndMain>();
    // The unique_ptr owns the window. If Qt also deleted it on close, it would be deleted twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->iThisNewDocCount = number;
    window->LoadDataFromFileString(QString(), false);
    return window;
}

} // namespace

// Number 1 gets the bare title, 2 is added to it, and 0 counts as a number too. Each case has its
// own window, so no title carries over.
TEST(wndMainDocument, NewProjectsAreTitledByTheirNumber)
{
    RecordingUi ui;
    const struct {
        std::int32_t number;
        const char* title;
    } cases[] = {
        { 1, "untitled project" }, { 2, "untitled project 2" }, { 0, "untitled project 0" },
        { -1, "untitled project" }, // left as the window had it
    };
    for (const auto& c : cases) {
        const auto window = newProject(c.number);
        EXPECT_EQ(window->documentTitle(), QString::fromLatin1(c.title)) << c.number;
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->GetWindowModifiedTVQ());
        EXPECT_EQ(window->project().myMovieWidth, 320);
        EXPECT_EQ(window->project().myFrameRate, 30.0);
        EXPECT_EQ(window->project().rowCount(), 0);
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

// The load must put assigningValues back to what it was, not simply clear it: the first window
// goes in and comes out with true, the second with false. A caller already filling the editors
// thus keeps its guard.
TEST(wndMainDocument, LoadingKeepsTheEditorGuardAndTitlesByDocument)
{
    RecordingUi ui;
    TempDir dir;
    // Qt reads [*] in a window title as the place for its modified mark, so this name shows
    // whether documentTitle() returns it unaltered.
    const QString path = dir.file(QStringLiteral("Holiday [*] 2024.qrl"));
    // The file only has to exist, so it is created empty; the content comes from the string given
    // to the load.
    QFile(path).open(QIODevice::WriteOnly);

    wndMain window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.SetWindowFileTVQ(QFileInfo(path));
    window.assigningValues = true;
    window.SetWindowModifiedTVQ(true);
    window.LoadDataFromFileString(QStringLiteral("<root><settings><myMovieWidth>640</myMovieWidth>"
                                                 "</settings></root>"),
        false);
    EXPECT_TRUE(window.assigningValues);
    EXPECT_FALSE(window.GetWindowModifiedTVQ());
    EXPECT_EQ(window.documentTitle(), QStringLiteral("Holiday [*] 2024.qrl"));
    EXPECT_EQ(window.project().myMovieWidth, 640);
    EXPECT_TRUE(ui.messages.isEmpty());

    // The document file has gone since: a message, and the title follows the number.
    wndMain gone;
    gone.setAttribute(Qt::WA_DeleteOnClose, false);
    gone.SetWindowFileTVQ(QFileInfo(dir.file(QStringLiteral("gone.qrl"))));
    gone.iThisNewDocCount = 3;
    gone.LoadDataFromFileString(QString(), false);
    EXPECT_FALSE(gone.assigningValues);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0],
        QStringLiteral(
            "Could not properly load this project as the source file could no longer be found!"));
    EXPECT_EQ(gone.documentTitle(), QStringLiteral("untitled project 3"));
}

// With false as the second argument, a successful save changes title, window file, modified mark
// and Open Recent list together. The window is marked as modified first, so that clearing the mark
// can be seen.
TEST(wndMainDocument, SaveMakesTheFileTheWindowsDocument)
{
    RecordingUi ui;
    RecordingHost host;
    TempDir dir;
    const auto window = newProject(1);
    window->SetWindowModifiedTVQ(true);
    const QString path = dir.file(QStringLiteral("Trip.qrl"));

    ASSERT_TRUE(window->SaveDocument(QFileInfo(path), false));
    const QByteArray saved = contents(path);
    EXPECT_EQ(saved, ProjectDocument::documentText(window->project()).toUtf8());
    EXPECT_TRUE(saved.endsWith("\t</settings>\n\n</root>\n"));
    EXPECT_EQ(window->documentTitle(), QStringLiteral("Trip.qrl"));
    EXPECT_EQ(window->GetWindowFileTVQ().absoluteFilePath(), QFileInfo(path).absoluteFilePath());
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
    ASSERT_EQ(host.recent.size(), 1);
    EXPECT_EQ(host.recent[0].filePath(), path);

    // Saving again over the document writes the same bytes.
    ASSERT_TRUE(window->SaveDocument(QFileInfo(path), false));
    EXPECT_EQ(contents(path), saved);
    EXPECT_TRUE(ui.messages.isEmpty());
}

// Three saves run on one window and its state is checked at the end, so a change made by any of
// them would show. The copy succeeds but passes true, which leaves the window alone; the other two
// fail.
TEST(wndMainDocument, SaveWithoutWindowUpdateOrThatFailsLeavesTheWindow)
{
    RecordingUi ui;
    RecordingHost host;
    TempDir dir;
    const TempFolderScope temp; // where the unsaved document is kept
    const auto window = newProject(2);
    window->SetWindowModifiedTVQ(true);

    const QString copy = dir.file(QStringLiteral("copy.qrl"));
    ASSERT_TRUE(window->SaveDocument(QFileInfo(copy), true));
    EXPECT_FALSE(contents(copy).isEmpty());

    // No destination: the memory message, nothing written.
    EXPECT_FALSE(window->SaveDocument(QFileInfo(), false));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0],
        QStringLiteral("Could not save this file.\n\nThere was a problem with the computers "
                       "memory. Perhaps you are out of RAM, or RAM is running low. Quit some "
                       "programs and try again."));

    // A destination that cannot be written: the replacement reports it.
    EXPECT_FALSE(
        window->SaveDocument(QFileInfo(dir.file(QStringLiteral("no such folder/a.qrl"))), false));
    EXPECT_EQ(ui.messages.size(), 2);

    EXPECT_EQ(window->documentTitle(), QStringLiteral("untitled project 2"));
    EXPECT_TRUE(window->GetWindowFileTVQ().filePath().isEmpty());
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    EXPECT_TRUE(host.recent.isEmpty());
}

// The first identity handed out is 1, while array positions start at 0, so slide 1 is found at
// position 0. An identity that no slide has gives -1.
TEST(wndMainDocument, SlideIdentityHandsOverToTheProject)
{
    RecordingUi ui;
    const auto window = newProject(1);
    auto slide = std::make_shared<QRLSlide>();
    slide->UniqueID = window->generatenewSlideUID();
    window->project().addSlide(slide);
    EXPECT_EQ(slide->UniqueID, 1);
    EXPECT_EQ(window->addUpdateFrameRow(1), 0);
    EXPECT_EQ(window->returnSlideArrayPosFromUID(1), 0);
    EXPECT_EQ(window->returnSlideArrayPosFromUID(2), -1);
}
