/*
 * Drives the project window's commands by identifier, menu action, drawn toolbar button and
 * keyboard shortcut, and checks what each one causes. Effects are read from the recording ui's
 * dialogs, messages and beeps, from a counter of preferences requests, and from the project and
 * files on disk. File dialogs take their answers from a queue filled before the command, and an
 * empty queue means a cancelled dialog. Imports run on a thread, so commands that may start one go
 * through a helper that waits for it. Menu states are only current after an enabling pass.
 */
#include "mainwindow/ProjectWindowFixture.h"

#include "controls/SegmentedControl.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/ProgramFolderFixture.h"
#include "mainwindow/SlideListBox.h"
#include "moviebuild/wndBuildSettings.h"
#include "support/TempDir.h"
#include "support/WindowSystemInput.h"
#include "toolbar/VLToolbarButton.h"
#include "toolbar/VLToolbarController.h"
#include "toolbar/VLToolbarEndcap.h"

#include <QDir>
#include <QFile>
#include <QStackedWidget>

#include <functional>

namespace {

const QString kNotHandled = QStringLiteral(
    "Event was not handled for this toolbar item. Please contact Tavrel Software.");
const QString kEmptyProject = QStringLiteral(
    "Could not build this slideshow as there are no slides available.\n\nAdd slides to this "
    "slideshow before building.");

// Counts the preferences window requests while it lives.
class PreferencesRequests {
public:
    // Installing a shower hands back the one it replaces, which is kept so that the destructor can
    // put it back. The counter is declared before it and is therefore already zero when the
    // callback is installed.
    PreferencesRequests()
        : previous_(GlobalPreferences::installPreferencesWindowShower([this] { ++count; }))
    { }
    ~PreferencesRequests() { GlobalPreferences::installPreferencesWindowShower(previous_); }
    // A copy would restore the earlier shower a second time, and the installed callback would
    // still point at the first object.
    PreferencesRequests(const PreferencesRequests&) = delete;
    PreferencesRequests& operator=(const PreferencesRequests&) = delete;

    int count = 0;

private:
    std::function<void()> previous_;
};

class wndMainCommandsTest : public ProjectWindowFixture {
protected:
    void SetUp() override { window = newWindow(); }

    // Settings sheets opened by a test are closed here so that none is left over for the next one.
    void TearDown() override { wndBuildSettings::CloseAllFor(window); }

    // Runs the command and waits until an import it started has finished.
    void run(const QString& identifier)
    {
        // The import thread pointer turns null when the import is over. A command that starts no
        // import leaves it null, so the wait also suits cancelled dialogs.
        window->ToolbarHandleClick(identifier);
        ASSERT_TRUE(waitFor([this] { return window->myAddThread.isNull(); }, 30000));
    }

    void writePicture(const QString& path)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        // A new QImage has undefined pixels, so it is filled before saving. The folders are made
        // first because saving does not create them.
        QImage picture(16, 12, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(path, "PNG"));
    }

    // Returns the state left by the last enabling pass, so callers run that pass first. A missing
    // item is reported as a failure and counts as disabled instead of being dereferenced.
    [[nodiscard]] bool enabled(const char* name) const
    {
        const QAction* item = window->MenuItem(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        return item != nullptr && item->isEnabled();
    }

    QPointer<wndMain> window;
    TempDir files;
    PreferencesRequests preferences;
    // The application's Open Recent list.
    ProgramFolderFixture application;
};

} // namespace

TEST_F(wndMainCommandsTest, EachIdentifierRunsItsCommandWhateverItsLetterCase)
{
    writePicture(files.file(QStringLiteral("folder/a.png")));
    writePicture(files.file(QStringLiteral("folder/b.png")));
    writePicture(files.file(QStringLiteral("single.png")));

    // The second pass repeats everything with the identifier in capitals, on the same window and
    // project. Counts that carry over are therefore compared with a starting value, not with fixed
    // numbers.
    for (const bool upper : { false, true }) {
        SCOPED_TRACE(upper);
        const auto identifier = [upper](const char* word) {
            const QString full = id(word);
            return upper ? full.toUpper() : full;
        };
        // Read afresh in each pass, because the duplicate and delete commands at the end of a pass
        // may have changed the number of rows.
        const std::int32_t rowsBefore = window->project().rowCount();

        // add: one folder, walked by the import.
        ui.fileAnswers = { QFileInfo(files.file(QStringLiteral("folder"))) };
        run(identifier("add"));
        ASSERT_EQ(ui.fileDialogs.size(), 1);
        EXPECT_EQ(ui.fileDialogs[0].kind, RecordingUi::FileDialogRequest::Kind::Folder);
        EXPECT_EQ(ui.fileDialogs[0].title, QStringLiteral("Choose a Folder of Media"));
        EXPECT_TRUE(ui.fileDialogs[0].prompt.isEmpty());
        // The folder holds a.png and b.png, so two rows are added; single.png lies beside the
        // folder and is not picked up. The next import adds it, making three.
        EXPECT_EQ(window->project().rowCount(), rowsBefore + 2);

        // addsingle: one file of any type.
        ui.fileAnswers = { QFileInfo(files.file(QStringLiteral("single.png"))) };
        run(identifier("addsingle"));
        ASSERT_EQ(ui.fileDialogs.size(), 2);
        EXPECT_EQ(ui.fileDialogs[1].kind, RecordingUi::FileDialogRequest::Kind::Open);
        EXPECT_EQ(ui.fileDialogs[1].title, QStringLiteral("Choose a Media File"));
        EXPECT_TRUE(ui.fileDialogs[1].prompt.isEmpty());
        EXPECT_EQ(ui.fileDialogs[1].filter, QStringLiteral("All Files"));
        EXPECT_EQ(window->project().rowCount(), rowsBefore + 3);

        // Cancelled dialogs import nothing.
        run(identifier("add"));
        run(identifier("addsingle"));
        EXPECT_EQ(ui.fileDialogs.size(), 4);
        EXPECT_EQ(window->project().rowCount(), rowsBefore + 3);

        // buildsettings opens the sheet and builds nothing.
        window->ToolbarHandleClick(identifier("buildsettings"));
        EXPECT_EQ(wndBuildSettings::SheetsFor(window).size(), 1);
        wndBuildSettings::CloseAllFor(window);
        // Carries out deferred deletions at once, so that a closed sheet does not linger into the
        // following steps.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The counter is never reset: it goes from 0 to 1 in the first pass and from 1 to 2 in the
        // second.
        EXPECT_EQ(preferences.count, upper ? 1 : 0);
        window->ToolbarHandleClick(identifier("preferences"));
        EXPECT_EQ(preferences.count, upper ? 2 : 1);

        // These are checked only for being accepted: no beep, no message and no further dialog.
        // What they do to the rows is not tested here.
        for (const char* word : { "duplicate", "rotateccw", "rotatecw", "delete" }) {
            window->ToolbarHandleClick(identifier(word));
        }
        EXPECT_EQ(ui.beeps, 0);
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();
        EXPECT_EQ(ui.fileDialogs.size(), 4);
        // Emptied so that the next pass finds its dialogs at positions 0 to 3 again.
        ui.fileDialogs.clear();
    }

    // build opens no settings sheet; with the slides gone it reports the empty list.
    auto emptied = std::make_unique<wndMain>();
    // The unique_ptr owns this window; if closing also deleted it, it would be destroyed twice.
    emptied->setAttribute(Qt::WA_DeleteOnClose, false);
    emptied->ToolbarHandleClick(id("build"));
    EXPECT_TRUE(wndBuildSettings::SheetsFor(emptied.get()).isEmpty());
    EXPECT_EQ(ui.messages, QStringList({ kEmptyProject }));
}

TEST_F(wndMainCommandsTest, AnIdentifierThatNamesNoCommandBeepsOnceAndSaysSo)
{
    const QString prefix = ProjectCommandIdentifiers::toolbarIdentifier() + u'.';
    // Near misses of valid identifiers: no text, a bare word without the toolbar prefix, an
    // unknown word, a trailing space, a longer word that starts like a command, the prefix alone,
    // and a valid word behind another toolbar name. Matching ignores letter case but nothing else.
    const QString refused[] = {
        QString(),
        QStringLiteral("build"),
        QStringLiteral("add"),
        prefix + QStringLiteral("unknown"),
        prefix + QStringLiteral("add "),
        prefix + QStringLiteral("builds"),
        prefix,
        QStringLiteral("macToolbarMainRevision3.build"),
    };
    for (const QString& identifier : refused) {
        SCOPED_TRACE(identifier.toStdString());
        // Reset for each identifier so that the count of one beep and one message belongs to this
        // identifier alone.
        ui.beeps = 0;
        ui.messages.clear();
        window->ToolbarHandleClick(identifier);
        EXPECT_EQ(ui.beeps, 1);
        EXPECT_EQ(ui.messages, QStringList({ kNotHandled }));
        EXPECT_TRUE(ui.fileDialogs.isEmpty());
        EXPECT_TRUE(wndBuildSettings::SheetsFor(window).isEmpty());
        EXPECT_EQ(preferences.count, 0);
    }
}

TEST_F(wndMainCommandsTest, OtherSendersUseTheFullIdentifiers)
{
    // File > Add Files and the drawn toolbar's add button ask for a folder.
    window->MenuItem(QStringLiteral("FileAddFiles"))->trigger();
    // Both folder dialogs are left unanswered, so nothing is imported and the build further down
    // still finds an empty project.
    window->cvsToolbarAdd_Action();
    ASSERT_EQ(ui.fileDialogs.size(), 2);
    EXPECT_EQ(ui.fileDialogs[1].title, QStringLiteral("Choose a Folder of Media"));

    window->cvsToolbarPreferences_Action();
    EXPECT_EQ(preferences.count, 1);
    window->cvsToolbarBuild_Action();
    EXPECT_EQ(ui.messages, QStringList({ kEmptyProject }));

    // The rotate buttons and the other drawn buttons name commands too: none is refused.
    window->cvsSlideRotateCCW_Action(1, 1);
    window->cvsSlideRotateCW_Action(1, 1);
    window->cvsToolbarDuplicate_Action();
    window->cvsToolbarRotateCCW_Action();
    window->cvsToolbarRotateCW_Action();
    window->cvsToolbarDelete_Action();
    EXPECT_EQ(ui.beeps, 0);
    // The single message is the one from the build above; a refused identifier would have added
    // another.
    EXPECT_EQ(ui.messages.size(), 1);
}

TEST_F(wndMainCommandsTest, DrawnToolbarEventsThatNeverComeWouldPlaceTheContentUnderIt)
{
    // Start as null so that the comparisons show the call filled in all three. The casts bring the
    // different item classes to the common base type for comparing.
    VLToolbarItem* first = nullptr;
    VLToolbarItem* second = nullptr;
    VLToolbarItem* third = nullptr;
    window->cvsToolbarFlex_CalcSubWidth(first, second, third);
    EXPECT_EQ(first, static_cast<VLToolbarItem*>(window->cvsToolbarDelete()));
    EXPECT_EQ(second, static_cast<VLToolbarItem*>(window->cvsToolbarBuild()));
    EXPECT_EQ(third, static_cast<VLToolbarItem*>(window->EndToolbar()));

    // The controller lies 57 up, out of the content: its bottom is the content's top.
    window->ToolbarControl_ViewChanged(12);
    EXPECT_EQ(window->lstSlides()->geometry(), QRect(0, 0, 250, 477));
    // The list covers x 0 to 249 and the panels start at 251, leaving column 250 between them. The
    // controls reach 251 + 349 = 600 across and 22 + 478 = 500 down.
    EXPECT_EQ(window->cvsPanels()->geometry().topLeft(), QPoint(251, 0));
    EXPECT_EQ(window->panControls()->geometry(), QRect(251, 22, 349, 478));
}

TEST_F(wndMainCommandsTest, SaveFollowsTheModifiedMarkAndTheShortcutFollowsTheMenu)
{
    // No menu is opened in this test, so the pass is run by hand; without it the items would show
    // an outdated state.
    window->runMenuEnabling();
    EXPECT_FALSE(enabled("FileSave"));
    EXPECT_TRUE(enabled("FileSaveAs"));
    EXPECT_TRUE(enabled("FileAddFiles"));

    const QString path = files.file(QStringLiteral("project.qrl"));
    // Gives the window a file without a dialog. Save then stays disabled for lack of changes, not
    // for lack of a file.
    ASSERT_TRUE(window->SaveDocument(QFileInfo(path), false));
    window->runMenuEnabling();
    EXPECT_FALSE(enabled("FileSave")) << "a saved project without changes";
    EXPECT_TRUE(enabled("FileSaveAs"));

    window->activateWindow();
    // The shortcut is typed at the active window, so activation has to be complete before the key
    // is sent.
    ASSERT_TRUE(waitFor([this] { return window->isActiveWindow(); }));
    // The file is removed so that its return proves the shortcut wrote it; a file left in place
    // would pass the check even if nothing were saved.
    ASSERT_TRUE(QFile::remove(path));
    window->project().myMovieWidth = 640;
    window->MarkProjectModified();
    // No menu is opened: the shortcut finds Save enabled by its own enabling pass.
    WindowSystemInput::typeKey(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
    EXPECT_TRUE(ui.fileDialogs.isEmpty()) << "Save writes to the window's file";

    ASSERT_TRUE(QFile::remove(path));
    WindowSystemInput::typeKey(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(QFileInfo::exists(path)) << "nothing left to save: the shortcut does nothing";
}

TEST_F(wndMainCommandsTest, SaveAsSuggestsTheTitleWithTheDocumentExtension)
{
    // The last extension is replaced, or one is added: "trip.v1.2" loses ".2" and becomes
    // "trip.v1.qrl", while "trip" just gains ".qrl". A leading dot does not start an extension, so
    // ".hidden" is kept whole. Long names are cut to leave room for the extension: 251 letters
    // plus the 4 characters of ".qrl" make 255.
    const struct {
        std::int32_t number;
        QString title;
        QString suggested;
    } cases[] = {
        { 1, QString(), QStringLiteral("untitled project.qrl") },
        { 2, QString(), QStringLiteral("untitled project 2.qrl") },
        { 3, QString(), QStringLiteral("untitled project 3.qrl") },
        { 0, QStringLiteral("trip.v1.2"), QStringLiteral("trip.v1.qrl") },
        { 0, QStringLiteral("trip"), QStringLiteral("trip.qrl") },
        { 0, QStringLiteral(".hidden"), QStringLiteral(".hidden.qrl") },
        { 0, QString(300, u'x'), QString(251, u'x') + QStringLiteral(".qrl") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suggested.toStdString());
        ui.fileDialogs.clear();
        QPointer<wndMain> titled = newWindow(c.number);
        if (!c.title.isEmpty()) {
            // Qt shows the modified mark at "[*]" in a window title. It is a placeholder, so it
            // must not turn up in the suggested name.
            titled->setWindowTitle(c.title + QStringLiteral("[*]"));
        }
        titled->MenuItem(QStringLiteral("FileSaveAs"))->trigger();
        ASSERT_EQ(ui.fileDialogs.size(), 1);
        EXPECT_EQ(ui.fileDialogs[0].kind, RecordingUi::FileDialogRequest::Kind::Save);
        EXPECT_EQ(ui.fileDialogs[0].title, QStringLiteral("Save Project"));
        EXPECT_TRUE(ui.fileDialogs[0].prompt.isEmpty());
        EXPECT_EQ(ui.fileDialogs[0].filter, QStringLiteral("Quillreel Document"));
        EXPECT_EQ(ui.fileDialogs[0].suggestedName, c.suggested);
        // The dialog was cancelled, so the window still has no file. Being unchanged, it also
        // closes without a question.
        EXPECT_TRUE(titled->GetWindowFileTVQ().filePath().isEmpty());
        EXPECT_TRUE(closeWindow(titled));
    }
}

TEST_F(wndMainCommandsTest, SaveAsMovesTheWindowToTheNewFileAndLeavesTheOldOne)
{
    // An untitled project with changes: Save asks, and a cancel leaves it as it was.
    window->MarkProjectModified();
    window->MenuItem(QStringLiteral("FileSave"))->trigger();
    ASSERT_EQ(ui.fileDialogs.size(), 1);
    EXPECT_EQ(ui.fileDialogs[0].suggestedName, QStringLiteral("untitled project.qrl"));
    EXPECT_TRUE(window->GetWindowFileTVQ().filePath().isEmpty());
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    EXPECT_EQ(window->documentTitle(), QStringLiteral("untitled project"));

    const QString first = files.file(QStringLiteral("first.qrl"));
    ui.fileAnswers = { QFileInfo(first) };
    // The window still has no file, so Save asks again; this time the answer is queued, and the
    // title, file and modified mark change together.
    window->MenuItem(QStringLiteral("FileSave"))->trigger();
    EXPECT_EQ(window->documentTitle(), QStringLiteral("first.qrl"));
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
    QFile firstFile(first);
    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = firstFile.readAll();
    // Closed because the same QFile is opened again below, and opening a file that is already open
    // fails.
    firstFile.close();

    // An easily recognised number: finding it in the second file, while the first keeps its
    // earlier bytes, shows that the change went only to the new file.
    window->project().myMovieWidth = 1234;
    window->MarkProjectModified();
    const QString second = files.file(QStringLiteral("second.qrl"));
    ui.fileAnswers = { QFileInfo(second) };
    window->MenuItem(QStringLiteral("FileSaveAs"))->trigger();
    // The three dialogs are the cancelled Save, the answered Save and this Save As. The suggestion
    // is now the current file's name, whose extension is already right and is not doubled.
    ASSERT_EQ(ui.fileDialogs.size(), 3);
    EXPECT_EQ(ui.fileDialogs[2].suggestedName, QStringLiteral("first.qrl"));
    EXPECT_EQ(window->documentTitle(), QStringLiteral("second.qrl"));
    EXPECT_EQ(window->GetWindowFileTVQ().absoluteFilePath(), QFileInfo(second).absoluteFilePath());
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
    // Both saved files are listed, the newest in front; the cancelled save added nothing.
    ASSERT_EQ(application.recent.size(), 2);
    EXPECT_EQ(application.recent.front().absoluteFilePath(), QFileInfo(second).absoluteFilePath());
    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(firstFile.readAll(), firstBytes) << "the old file is left as it was";
    QFile secondFile(second);
    ASSERT_TRUE(secondFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(secondFile.readAll().contains("1234"));

    // Later Saves go to the new file without a dialog.
    window->MarkProjectModified();
    // Deleted so that its reappearance shows where Save wrote, while the dialog count staying at
    // three shows that nobody was asked.
    ASSERT_TRUE(QFile::remove(second));
    window->MenuItem(QStringLiteral("FileSave"))->trigger();
    EXPECT_EQ(ui.fileDialogs.size(), 3);
    EXPECT_TRUE(QFileInfo::exists(second));

    // A save that fails has said so and keeps the changes for another try.
    window->MarkProjectModified();
    ui.fileAnswers = { QFileInfo(files.file(QStringLiteral("missing/folder/third.qrl"))) };
    window->MenuItem(QStringLiteral("FileSaveAs"))->trigger();
    // The target folder does not exist, so the write fails. The window stays with second.qrl and
    // remains modified, and the enabling pass therefore offers Save again.
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    EXPECT_EQ(window->documentTitle(), QStringLiteral("second.qrl"));
    window->runMenuEnabling();
    EXPECT_TRUE(enabled("FileSave"));
}
