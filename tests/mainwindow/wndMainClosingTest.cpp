/*
 * Checks when a project window may close and what goes with it: its error log and settings sheet
 * disappear, while a second window's log stays. Each test starts from two windows with one log
 * each. Most first mark the project changed, queue answers in the recording ui, then close through
 * the fixture or the event loop. The ui is read afterwards for questions, file dialogs, messages
 * and beeps. Guarded pointers show what was destroyed, since they turn null by themselves.
 */
#include "mainwindow/ProjectWindowFixture.h"

#include "moviebuild/wndBuildSettings.h"
#include "moviebuild/wndErrors.h"
#include "moviebuild/wndProgress.h"
#include "support/TempDir.h"
#include "support/TimeLimit.h"

#include <QTimer>

#include <chrono>

namespace {

class wndMainClosingTest : public ProjectWindowFixture {
protected:
    // Both windows get a log so that each test can tell its own window's clean-up from one that
    // reaches too far. The lookups yield null when no log exists, and the assertion then stops the
    // test before a null pointer is used.
    void SetUp() override
    {
        window = newWindow(1);
        other = newWindow(2);
        Engine::ShowErrors(window, { QStringLiteral("a.png could not be read") });
        Engine::ShowErrors(other, { QStringLiteral("b.png could not be read") });
        log = wndErrors::LogsFor(window).value(0);
        otherLog = wndErrors::LogsFor(other).value(0);
        ASSERT_TRUE(log && otherLog);
    }

    // A log that went with its window has already left its guarded pointer null, and deleting null
    // does nothing, so this works whether or not the test closed the window.
    void TearDown() override
    {
        delete otherLog.data();
        delete log.data();
    }

    // Gives the project a change to save.
    void change()
    {
        // The value is changed along with the mark so that a test can check that the edit itself
        // survived a refused close.
        window->project().myMovieWidth = 800;
        window->MarkProjectModified();
    }

    // The window was asked once, as a sheet, about its unsaved changes.
    void expectAskedOnce(const QWidget* asker) const
    {
        // The size is asserted because the next line indexes the list. A failure here leaves only
        // this helper, and the calling test goes on.
        ASSERT_EQ(ui.questions.size(), 1);
        const MessageQuestion& asked = ui.questions[0];
        // The window was created with number 1, which adds no number to the title; number 2 would
        // read "untitled project 2".
        EXPECT_EQ(asked.message,
            QStringLiteral(
                "Do you want to save the changes you made in the project \"untitled project\"?"));
        EXPECT_EQ(
            asked.explanation, QStringLiteral("Your changes will be lost if you don't save them."));
        EXPECT_EQ(asked.actionCaption, QStringLiteral("Save"));
        EXPECT_TRUE(asked.alternateVisible);
        EXPECT_EQ(asked.alternateCaption, QStringLiteral("Don't Save"));
        EXPECT_TRUE(asked.cancelVisible);
        EXPECT_EQ(asked.cancelCaption, QStringLiteral("Cancel"));
        // Only the address is compared, so the asker may already be destroyed by the time this
        // runs.
        EXPECT_EQ(ui.questionWindows.value(0), asker);
    }

    QPointer<wndMain> window;
    QPointer<wndMain> other;
    QPointer<wndErrors> log;
    QPointer<wndErrors> otherLog;
    TempDir files;
};

} // namespace

TEST_F(wndMainClosingTest, AnUnchangedProjectClosesWithoutAQuestionAndTakesItsWindowsAlong)
{
    // Opens a settings sheet so that the close has a second dependent window, besides the log, to
    // take along.
    window->ToolbarHandleClick(id("buildsettings"));
    const QPointer<wndBuildSettings> sheet = wndBuildSettings::SheetsFor(window).value(0);
    ASSERT_TRUE(sheet);

    ASSERT_TRUE(closeWindow(window));
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_TRUE(log.isNull());
    EXPECT_TRUE(sheet.isNull());
    EXPECT_FALSE(otherLog.isNull()) << "another project's log stays";
    EXPECT_EQ(ui.beeps, 0);
}

TEST_F(wndMainClosingTest, CancelKeepsTheWindowItsChangesAndItsLog)
{
    change();
    // Queued before the close because the question is answered from this list while the close is
    // still running.
    ui.questionAnswers = { MessageButton::Cancel };
    EXPECT_FALSE(closeWindow(window));
    expectAskedOnce(window);
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    EXPECT_EQ(window->project().myMovieWidth, 800);
    EXPECT_FALSE(log.isNull());
    EXPECT_TRUE(ui.fileDialogs.isEmpty());
}

TEST_F(wndMainClosingTest, DontSaveDropsTheChangesWithTheWindow)
{
    change();
    window->ToolbarHandleClick(id("buildsettings"));
    const QPointer<wndBuildSettings> sheet = wndBuildSettings::SheetsFor(window).value(0);
    ui.questionAnswers = { MessageButton::Alternate };
    // Kept as a plain pointer because the guarded one is null once the window is gone, and the
    // question's asker could then no longer be compared.
    const wndMain* asker = window;
    ASSERT_TRUE(closeWindow(window));
    expectAskedOnce(asker);
    EXPECT_TRUE(log.isNull());
    EXPECT_TRUE(sheet.isNull());
    EXPECT_FALSE(otherLog.isNull());
    EXPECT_TRUE(ui.fileDialogs.isEmpty());
}

TEST_F(wndMainClosingTest, SaveRunsTheSaveRoadAndOnlyASavedProjectCloses)
{
    // No answers are queued for the question anywhere in this test. An unanswered question counts
    // as Save, which is why a file dialog follows, and an unanswered file dialog counts as
    // cancelled.
    change();
    // The dialog cancelled.
    EXPECT_FALSE(closeWindow(window));
    ASSERT_EQ(ui.fileDialogs.size(), 1);
    EXPECT_EQ(ui.fileDialogs[0].title, QStringLiteral("Save Project"));
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    EXPECT_FALSE(log.isNull());

    // The save failing.
    ui.fileAnswers = { QFileInfo(files.file(QStringLiteral("missing/project.qrl"))) };
    // The folder "missing" is never created, so the chosen file cannot be written. The failure
    // gives one message, and the window stays open with its changes still marked.
    EXPECT_FALSE(closeWindow(window));
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    EXPECT_FALSE(log.isNull());

    // Saved: the window goes.
    const QString path = files.file(QStringLiteral("project.qrl"));
    ui.fileAnswers = { QFileInfo(path) };
    EXPECT_TRUE(closeWindow(window));
    // One question for each of the three attempts: a refused close leaves no memory of the earlier
    // answer.
    EXPECT_EQ(ui.questions.size(), 3);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(log.isNull());
}

TEST_F(wndMainClosingTest, AnOpenDeleteConfirmationBringsTheWindowForwardAndKeepsIt)
{
    change();
    // Any widget held in wMsg stands for the open confirmation here. As a child of the window it
    // is destroyed with it, so the test does not delete it.
    auto* confirmation = new QWidget(window);
    window->wMsg = confirmation;
    other->activateWindow();
    // The other window must really be active first, or the later check that the closing window
    // came forward would prove nothing.
    ASSERT_TRUE(waitFor([this] { return other->isActiveWindow(); }));

    EXPECT_FALSE(closeWindow(window));
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_FALSE(log.isNull());
    EXPECT_TRUE(waitFor([this] { return window->isActiveWindow(); }));
}

TEST_F(wndMainClosingTest, AnOpenProgressSheetKeepsTheWindowAndItsLog)
{
    change();
    // Created without a parent and tied to the window only through wParent, so the test owns it
    // and has to delete it.
    auto* progress = new wndProgress();
    progress->wParent = window;
    EXPECT_FALSE(closeWindow(window));
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_TRUE(ui.questions.isEmpty()) << "nothing is asked of a window that cannot close";
    EXPECT_FALSE(log.isNull());
    delete progress;

    // With the sheet gone the same window closes normally, which shows that the refusal came from
    // the sheet and left nothing blocked behind.
    ui.questionAnswers = { MessageButton::Alternate };
    EXPECT_TRUE(closeWindow(window));
}

TEST_F(wndMainClosingTest, ACloseOrQuitThatArrivesWhileTheWindowAsksIsRefusedUnasked)
{
    change();
    // Runs while the question is open and again while the file dialog is open, so both a second
    // close and a quit arrive in the middle of the first close.
    const auto closeAndQuit = [this] {
        window->close();
        QCoreApplication::quit();
    };
    ui.whileQuestionOpen = closeAndQuit;
    ui.whileFileDialogOpen = closeAndQuit;
    bool runningAfterQuit = false;
    // Closed from the event loop, as the user's Close and Quit come.
    QTimer::singleShot(0, [this] { window->close(); });
    // Queued after the close, so it runs only if the event loop outlived the quit; otherwise exec
    // returns first and the flag stays false. It leaves with exit, which windows cannot refuse as
    // they can a quit.
    QTimer::singleShot(0, [&] {
        runningAfterQuit = true;
        QCoreApplication::exit(0);
    });
    runWithinTimeLimit("the quit", std::chrono::seconds(20), [] { QCoreApplication::exec(); });
    // Delivers pending deferred deletions now. Without this, a window wrongly closed could still
    // exist at the checks below and look as if it had been kept.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(runningAfterQuit) << "the quit ended the program while the window asked";
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    EXPECT_FALSE(other.isNull()) << "the refused quit closed no other window";
    EXPECT_FALSE(otherLog.isNull());
    // One question and one dialog, although a close and a quit arrived during each: the nested
    // requests asked nothing themselves.
    EXPECT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(ui.fileDialogs.size(), 1);

    // Asked again later, as a new close.
    ui.whileQuestionOpen = nullptr;
    ui.whileFileDialogOpen = nullptr;
    ui.questionAnswers = { MessageButton::Alternate };
    EXPECT_TRUE(closeWindow(window));
    EXPECT_EQ(ui.questions.size(), 2);
}

TEST_F(wndMainClosingTest, AQuitStopsAtAWindowAnsweredCancel)
{
    change();
    ui.questionAnswers = { MessageButton::Cancel };
    bool runningAfterQuit = false;
    // The quit comes first here, and the question arises from it. Cancel has to stop the whole
    // quit, so the second timer still finds the loop running and ends it.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QTimer::singleShot(0, [&] {
        runningAfterQuit = true;
        QCoreApplication::exit(0);
    });
    runWithinTimeLimit("the quit", std::chrono::seconds(20), [] { QCoreApplication::exec(); });
    EXPECT_TRUE(runningAfterQuit);
    EXPECT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ui.questions.size(), 1);
}
