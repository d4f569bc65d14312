/*
 * Runs the Build command of a project window from the toolbar click to the finished movie, with
 * the dialogs and the desktop replaced by recorders. A start asks for the compression, then for
 * the destination, makes a temporary movie and hands the work to a thread held in myBuildThread
 * while a progress sheet is open. The tests stop this path at different points and check what is
 * left: messages, files, the modified mark and the error log. Tests that let a build run call
 * waitForTheBuild(), because the build needs the event loop of the user-interface thread to
 * finish.
 */
#include "mainwindow/wndMain.h"

#include "mainwindow/ProjectCommandIdentifiers.h"

#include "controls/ListBoxStriped.h"
#include "foundation/ErrorCodeHandler.h"
#include "foundation/ThreadTVQ.h"
#include "model/QRLSlide.h"
#include "moviebuild/SlideshowBuild.h"
#include "moviebuild/ThreadBuildSlideshow.h"
#include "moviebuild/wndErrors.h"
#include "moviebuild/wndProgress.h"
#include "platform/media/AudioExportSettings.h"
#include "platform/media/AudioExporter.h"
#include "platform/media/AudioFixtures.h"
#include "platform/media/AudioSettingsPrompt.h"
#include "platform/media/CompressionDialog.h"
#include "platform/media/CompressionSettingsRequest.h"
#include "platform/system/DesktopBrowser.h"
#include "support/DesktopRecorder.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

namespace {

// The movie and the slides' pictures have this same size.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// These bytes are both the settings stored in the project and the answer given by
// ThreadNotingPrompt, so a test can compare the two. The local static lets callers keep the
// reference.
const QByteArray& aacSettings()
{
    static const QByteArray settings
        = media::AudioExportSettings { QStringLiteral("mp4a"), 44100, 2, 16, 128000 }.toBytes();
    return settings;
}

// A worker that is never started: a job the window holds.
class IdleJob : public ThreadTVQ {
protected:
    // The three tasks do nothing, as the test needs just an object for the window to hold.
    bool Thread_Initialize() override { return true; }
    bool Thread_DoTasks() override { return true; }
    void Thread_Finish(bool) override { }
};

// Answers the compression dialog: records what it was shown and confirms with the
// given choice, or cancels.
class CompressionAnswer {
public:
    // Setting a runner returns the one before it, which is kept for the destructor. The runner
    // holds this object's address, so it must be gone before the object is. Without a choice it
    // returns false, which stands for Cancel.
    explicit CompressionAnswer(std::optional<media::CompressionSettings> choice)
        : choice_(std::move(choice))
        , previous_(media::setCompressionDialogRunner([this](media::CompressionDialog& dialog) {
            ++timesShown;
            shownSettings = dialog.settings();
            previewShown = !dialog.shownPreview().isNull();
            if (!choice_) {
                return false;
            }
            // The choice is put into the dialog before it is confirmed, and the tests then find it
            // in the project.
            dialog.setSettings(*choice_);
            return true;
        }))
    { }
    // Answers that overlap in one test are destroyed in reverse order, so each puts back the
    // runner it replaced.
    ~CompressionAnswer() { media::setCompressionDialogRunner(std::move(previous_)); }
    // A copy would put the old runner back while the first object was still in use.
    CompressionAnswer(const CompressionAnswer&) = delete;
    CompressionAnswer& operator=(const CompressionAnswer&) = delete;

    int timesShown = 0;
    media::CompressionSettings shownSettings;
    bool previewShown = false;

private:
    std::optional<media::CompressionSettings> choice_;
    media::CompressionDialogRunner previous_;
};

// Points the system's temporary folder at a test folder while it lives.
class TemporaryFolderScope {
public:
    // Qt and other code read TMPDIR when they look for the temporary folder. The old value is
    // saved before the new one is set, so scopes can be nested.
    explicit TemporaryFolderScope(const QString& folder)
        : previous_(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolderScope() { qputenv("TMPDIR", previous_); }
    TemporaryFolderScope(const TemporaryFolderScope&) = delete;
    TemporaryFolderScope& operator=(const TemporaryFolderScope&) = delete;

private:
    QByteArray previous_;
};

// Answers the export settings dialog and notes the thread it was asked on.
class ThreadNotingPrompt : public media::AudioSettingsPrompt {
public:
    int timesAsked = 0;
    bool askedOnUiThread = false;
    std::optional<media::AudioExportSettings> ask(
        const media::AudioExporter&, const media::AudioStreamFormat&) override
    {
        ++timesAsked;
        // The application object lives on the user-interface thread, so its thread is the one to
        // compare with.
        askedOnUiThread = QThread::currentThread() == qApp->thread();
        return media::AudioExportSettings::fromBytes(aacSettings());
    }
};

// Hidden files are included, so a leftover with a dotted name is found too. Subfolders are not
// listed, and a folder that does not exist gives an empty list.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList rowsOf(const wndErrors& log)
{
    QStringList rows;
    for (int i = 0; i < log.lstErrors->topLevelItemCount(); ++i) {
        rows << log.lstErrors->topLevelItem(i)->text(0);
    }
    return rows;
}

class wndMainBuildTest : public ::testing::Test {
protected:
    RecordingUi ui;
    TempDir pictures;
    TempDir temporary;
    TempDir output;
    // Declared after temporary, whose path it needs, and before window, so the window is destroyed
    // while TMPDIR still points at the test's folder.
    TemporaryFolderScope temporaryScope { temporary.path() };
    std::unique_ptr<wndMain> window;

    void SetUp() override
    {
        window = std::make_unique<wndMain>();
        // The unique_ptr owns the window, so closing it must not delete it. Tests can go on
        // reading the window after close().
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->iThisNewDocCount = 1;
        window->LoadDataFromFileString(QString(), false);
        ProjectModel& project = window->project();
        project.myMovieWidth = kWidth;
        project.myMovieHeight = kHeight;
        project.myFrameRate = 30.0;
        // The codec names used here have four characters, so the trailing space is part of the
        // name.
        project.myCodec = QStringLiteral("png ");
        project.myQuality = 768;
        project.myDepth = 24; // what the dialog gives for PNG
        // With settings stored, a build has no need to ask for them. The sound test clears them to
        // bring up the question.
        project.mySoundBinSettings = aacSettings();
    }

    // The error logs are looked up by their window, so they are deleted while it still exists.
    void TearDown() override
    {
        for (wndErrors* log : wndErrors::LogsFor(window.get())) {
            delete log;
        }
        window.reset();
    }

    // Adds a one-second slide with no title and no transition. A missing slide gets a path but no
    // file, so it is in the project and its picture cannot be loaded.
    std::shared_ptr<QRLSlide> addSlide(const QString& name, QColor colour, bool missing = false)
    {
        ProjectModel& project = window->project();
        auto slide = std::make_shared<QRLSlide>();
        slide->UniqueID = project.generatenewSlideUID();
        slide->sName = name;
        slide->TitleShow = false;
        slide->Duration = 1.0;
        slide->Transition = 0;
        const QString path = pictures.file(name + QStringLiteral(".png"));
        if (!missing) {
            QImage picture(kWidth, kHeight, QImage::Format_RGB32);
            picture.fill(colour);
            picture.save(path, "PNG");
        }
        slide->mFile = QFileInfo(path);
        project.addSlide(slide);
        return slide;
    }

    // Runs the event loop until the window has let go of its build.
    void waitForTheBuild()
    {
        // Null means that the build has already gone, or was never started.
        if (!window->myBuildThread) {
            return;
        }
        QEventLoop loop;
        // The window's guarded pointer is null once the build object has been destroyed, so that
        // signal ends the wait.
        QObject::connect(
            window->myBuildThread.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        // Ends the wait after a minute if the build hangs; the ASSERT below then fails. It returns
        // from this helper alone, so the calling test goes on.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        ASSERT_TRUE(window->myBuildThread.isNull());
    }
};

} // namespace

// While the window runs a job (an import or a build), Build only beeps.
TEST_F(wndMainBuildTest, RefusedWithABeepWhileAJobRuns)
{
    // With a slide in the list, the refusal cannot come from an empty project.
    addSlide(QStringLiteral("A"), Qt::red);
    CompressionAnswer compression(std::nullopt);
    // The first round holds an import job, the second a build job. Each sets one of the window's
    // two job pointers.
    for (const bool importRuns : { true, false }) {
        SCOPED_TRACE(importRuns);
        auto* job = importRuns ? static_cast<ThreadTVQ*>(new IdleJob())
                               : new ThreadBuildSlideshow(window.get());
        if (importRuns) {
            window->myAddThread = job;
        } else {
            window->myBuildThread = static_cast<ThreadBuildSlideshow*>(job);
        }
        // The recorder's count runs on through both rounds, so the test compares it with its value
        // just before the click.
        const int beeps = ui.beeps;
        window->ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("build")));
        EXPECT_EQ(ui.beeps, beeps + 1);
        EXPECT_EQ(compression.timesShown, 0);
        EXPECT_TRUE(ui.messages.isEmpty());
        // Both pointers are cleared before the job is deleted, so the window does not hold a
        // deleted object.
        window->myAddThread = nullptr;
        window->myBuildThread = nullptr;
        delete job;
    }
}

TEST_F(wndMainBuildTest, EmptyListIsRefusedWithAMessage)
{
    CompressionAnswer compression(std::nullopt);
    window->ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("build")));
    EXPECT_EQ(ui.messages,
        QList<QString> { QStringLiteral("Could not build this slideshow as there are no slides "
                                        "available.\n\nAdd slides to this slideshow before "
                                        "building.") });
    // The empty list is noticed before the first dialog, so the compression is not asked for.
    EXPECT_EQ(compression.timesShown, 0);
    EXPECT_TRUE(window->myBuildThread.isNull());
    EXPECT_EQ(filesIn(temporary.path()), QStringList());
}

// Cancelling either dialog ends the start with no file made; a compression chosen
// before the destination was cancelled stays in the project, marks it modified (it is
// saved with it), and is offered first by the next Build.
TEST_F(wndMainBuildTest, CancelledDialogsLeaveNoFileAndKeepTheChosenCompression)
{
    addSlide(QStringLiteral("A"), Qt::red);
    const media::CompressionSettings chosen { QStringLiteral("jpeg"), 512, 24 };
    const media::CompressionSettings stored { QStringLiteral("png "), 768, 24 };
    // The order matters. The first round cancels the compression and must leave the stored one.
    // The second confirms the new one and is then stopped at the destination, for which no answer
    // was queued.
    for (const bool cancelCompression : { true, false }) {
        SCOPED_TRACE(cancelCompression);
        CompressionAnswer compression(cancelCompression ? std::nullopt : std::optional(chosen));
        window->ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("build")));
        EXPECT_EQ(compression.timesShown, 1);
        EXPECT_TRUE(compression.previewShown);
        EXPECT_TRUE(window->myBuildThread.isNull());
        EXPECT_EQ(filesIn(temporary.path()), QStringList());
        // Not modified after the first round, modified after the second, as the codec and quality
        // have changed.
        EXPECT_EQ(window->GetWindowModifiedTVQ(), !cancelCompression);
        const ProjectModel& project = window->project();
        const media::CompressionSettings now { project.myCodec, project.myQuality,
            project.myDepth };
        EXPECT_EQ(now, cancelCompression ? stored : chosen);
    }
    // Two rounds but one file dialog: cancelling the compression ends the start before the
    // destination is asked for.
    ASSERT_EQ(ui.fileDialogs.size(), 1);
    const auto& request = ui.fileDialogs.front();
    EXPECT_EQ(request.kind, RecordingUi::FileDialogRequest::Kind::Save);
    EXPECT_EQ(request.title, QStringLiteral("Slideshow Destination"));
    EXPECT_EQ(request.prompt, QStringLiteral("Choose a location to save this slideshow movie"));
    EXPECT_EQ(request.filter, QStringLiteral("QuickTime Document"));
    EXPECT_EQ(request.suggestedName, QStringLiteral("untitled project.mov"));

    // Cancels as well, but records the settings the dialog opened with.
    CompressionAnswer again(std::nullopt);
    window->ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("build")));
    EXPECT_EQ(again.timesShown, 1);
    EXPECT_EQ(again.shownSettings, chosen);
    EXPECT_TRUE(ui.messages.isEmpty());

    // Confirming what the project already holds changes nothing, and marks nothing.
    window->SetWindowModifiedTVQ(false);
    // Confirms the stored values and is stopped at the destination again, so a modified mark could
    // come from the compression step alone.
    CompressionAnswer same(chosen);
    window->ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("build")));
    EXPECT_EQ(same.timesShown, 1);
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
}

// The window closes, and goes, while a dialog of the start is open: the start ends
// without touching it, leaving no job, no file and nothing for the sanitizers.
TEST_F(wndMainBuildTest, WindowClosedWhileADialogIsOpenEndsTheStart)
{
    for (const bool duringCompression : { true, false }) {
        SCOPED_TRACE(duringCompression);
        // This window deletes itself on close, unlike the fixture's, so no smart pointer owns it.
        auto* closing = new wndMain();
        closing->iThisNewDocCount = 2;
        closing->LoadDataFromFileString(QString(), false);
        // The test depends on close() leading to deletion, so this is made certain first.
        ASSERT_TRUE(closing->testAttribute(Qt::WA_DeleteOnClose));
        ProjectModel& project = closing->project();
        project.myMovieWidth = kWidth;
        project.myMovieHeight = kHeight;
        project.myFrameRate = 30.0;
        project.myCodec = QStringLiteral("png ");
        project.mySoundBinSettings = aacSettings();
        auto slide = std::make_shared<QRLSlide>();
        slide->UniqueID = project.generatenewSlideUID();
        slide->mFile = QFileInfo(pictures.file(QStringLiteral("closing.png")));
        QImage picture(kWidth, kHeight, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(slide->mFile.filePath(), "PNG"));
        project.addSlide(slide);

        QPointer<wndMain> alive(closing);
        QPointer<ThreadBuildSlideshow> job;
        const auto closeTheWindow = [&] {
            // Noted before the close, as the window cannot be asked afterwards. The pointer stays
            // null if the start had made no job yet.
            job = alive->myBuildThread;
            // A compression chosen in the dialog counts as a change; it is dropped.
            ui.questionAnswers = { MessageButton::Alternate };
            ASSERT_TRUE(alive->close());
            // Deletes the window while the dialog's call is still on the stack. The start then
            // returns from the dialog to find its window gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(alive.isNull());
        };
        const media::CompressionDialogRunner previous
            = media::setCompressionDialogRunner([&](media::CompressionDialog&) {
                  if (duringCompression) {
                      closeTheWindow();
                  }
                  // Confirms even after the window has gone, so the start has to notice that by
                  // itself and not from a cancelled dialog.
                  return true;
              });
        // In the first round the window has gone by then and the file dialog must not open, so
        // this is not called.
        ui.whileFileDialogOpen = closeTheWindow;
        // A destination that could be used, so that in the second round it is the closed window
        // that stops the start.
        ui.fileAnswers.push_back(QFileInfo(output.file(QStringLiteral("closed.mov"))));

        closing->ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("build")));
        // The replacement runner and the hook refer to variables of this round, so both are
        // removed before the round ends.
        media::setCompressionDialogRunner(previous);
        ui.whileFileDialogOpen = nullptr;
        ui.fileAnswers.clear();

        EXPECT_TRUE(alive.isNull());
        EXPECT_TRUE(job.isNull());
        // No file dialog when the window closed during the compression, one when it closed during
        // the file dialog itself.
        EXPECT_EQ(ui.fileDialogs.size(), duringCompression ? 0 : 1);
        ui.fileDialogs.clear();
        EXPECT_EQ(filesIn(temporary.path()), QStringList());
        EXPECT_EQ(filesIn(output.path()), QStringList());
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

// A destination folder that cannot take the new movie is refused before the build.
TEST_F(wndMainBuildTest, DestinationThatCannotBeWrittenIsRefusedAtTheStart)
{
    addSlide(QStringLiteral("A"), Qt::red);
    CompressionAnswer compression(media::CompressionSettings { QStringLiteral("png "), 768, 24 });
    // The folder "gone" is never made, so no file can be created there.
    ui.fileAnswers.push_back(QFileInfo(output.file(QStringLiteral("gone/show.mov"))));
    window->ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("build")));
    EXPECT_EQ(ui.messages,
        QList<QString> { QStringLiteral("Failed to compile movie as the destination could not "
                                        "be overwritten.\n\nError Code: 100") });
    EXPECT_TRUE(window->myBuildThread.isNull());
    // The refusal comes without a temporary movie being left behind.
    EXPECT_EQ(filesIn(temporary.path()), QStringList());
}

// The whole road: the sheet covers the window while the thread builds, the window
// refuses to close meanwhile, the finished movie is handed to the desktop, the slide
// whose picture is missing is in the error log, the temporary movie is gone, and the
// window's error log closes with it.
TEST_F(wndMainBuildTest, BuildsOpensTheMovieAndShowsTheErrorLog)
{
    // addSlide() sets 0, no transition; -1 gives this slide one, so the build has a transition to
    // make as well.
    addSlide(QStringLiteral("First"), Qt::red)->Transition = -1;
    addSlide(QStringLiteral("Lost"), Qt::green, true);
    addSlide(QStringLiteral("Last"), Qt::blue);
    const QString destination = output.file(QStringLiteral("show.mov"));
    {
        // An older file of three bytes stands at the destination. The size check further down
        // shows that the movie has replaced it. The inner block closes the file before the build
        // starts.
        QFile old(destination);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    CompressionAnswer compression(media::CompressionSettings { QStringLiteral("png "), 768, 24 });
    ui.fileAnswers.push_back(QFileInfo(destination));
    DesktopRecorder desktop(true);
    QString sheetMessage;
    qint32 sheetJob = -1;
    bool closed = true;
    int beepsWhileOpen = 0;
    // Runs when the finished movie is handed to the desktop, while the sheet is still open and the
    // build still held. It notes what it sees, and the checks follow after the build.
    desktop.onOpen = [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // The progress sheet is a window of its own, so it is found among the top-level
            // widgets and matched to this window by wParent.
            if (auto* sheet = qobject_cast<wndProgress*>(widget);
                sheet != nullptr && sheet->wParent == window.get()) {
                sheetMessage = sheet->lblMessage->text();
                sheetJob = sheet->iThreadType;
            }
        }
        const int beeps = ui.beeps;
        // The build is still running as far as the window knows, so this close must be refused
        // with a beep.
        closed = window->close();
        beepsWhileOpen = ui.beeps - beeps;
    };

    window->ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("build")));
    // The click returns while the build is still going, so the job can be seen here.
    ASSERT_FALSE(window->myBuildThread.isNull());
    EXPECT_TRUE(ui.messages.isEmpty());
    waitForTheBuild();

    EXPECT_EQ(desktop.opened, QList<QUrl> { QUrl::fromLocalFile(destination) });
    EXPECT_EQ(sheetMessage, QStringLiteral("Launching slideshow movie..."));
    EXPECT_EQ(sheetJob, 1);
    EXPECT_FALSE(closed);
    EXPECT_EQ(beepsWhileOpen, 1);
    EXPECT_FALSE(wndProgress::IsOpenFor(window.get()));
    EXPECT_EQ(filesIn(temporary.path()), QStringList());
    EXPECT_EQ(filesIn(output.path()), QStringList { QStringLiteral("show.mov") });
    EXPECT_GT(QFileInfo(destination).size(), 100);
    // The confirmed compression is the one SetUp() stored, so nothing in the project has changed.
    EXPECT_FALSE(window->GetWindowModifiedTVQ());

    const QList<wndErrors*> logs = wndErrors::LogsFor(window.get());
    ASSERT_EQ(logs.size(), 1);
    // The count is of rows and not of slides: the one missing slide is reported twice.
    EXPECT_EQ(logs.front()->windowTitle(), QStringLiteral("Error Log: 2 errors"));
    EXPECT_EQ(rowsOf(*logs.front()),
        (QStringList { QStringLiteral("Failed to include slide: Lost"),
            QStringLiteral("Failed to include slide: Lost") }));

    EXPECT_TRUE(window->close());
    // The log can still be read after the window has closed; TearDown() deletes it.
    EXPECT_TRUE(logs.front()->bClosedForSure);
}

// A movie the desktop cannot open is reported in the error log.
TEST_F(wndMainBuildTest, MovieTheDesktopCannotOpenIsReported)
{
    addSlide(QStringLiteral("A"), Qt::red);
    CompressionAnswer compression(media::CompressionSettings { QStringLiteral("png "), 768, 24 });
    ui.fileAnswers.push_back(QFileInfo(output.file(QStringLiteral("show.mov"))));
    // The recorder notes the request and then reports failure, so one opened movie and one error
    // are expected.
    DesktopRecorder desktop(false);
    window->ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("build")));
    waitForTheBuild();
    EXPECT_EQ(desktop.opened.size(), 1);
    const QList<wndErrors*> logs = wndErrors::LogsFor(window.get());
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs.front()->windowTitle(), QStringLiteral("Error Log: 1 error"));
    EXPECT_EQ(rowsOf(*logs.front()),
        QStringList { QStringLiteral("Could not launch movie at destination. (Error Code: -8)") });
}

// A project without export settings asks for them once, on the user-interface thread,
// and keeps the choice, which marks it modified (the choice is saved with it).
TEST_F(wndMainBuildTest, SoundSettingsAreAskedOnTheUserInterfaceThreadAndKept)
{
    const QString tone = pictures.file(QStringLiteral("tone.wav"));
    // Two slides have sound, so a single question shows that the answer is kept for the rest of
    // the build.
    addSlide(QStringLiteral("A"), Qt::red)->SoundFile = QFileInfo(tone);
    addSlide(QStringLiteral("B"), Qt::blue)->SoundFile = QFileInfo(tone);
    window->project().mySoundBinSettings.clear();
    // Writes the file both slides name, 0.3 seconds long, before the build reads it.
    ASSERT_TRUE(audiofixtures::writeTone(tone, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 0.3));

    CompressionAnswer compression(media::CompressionSettings { QStringLiteral("png "), 768, 24 });
    ui.fileAnswers.push_back(QFileInfo(output.file(QStringLiteral("show.mov"))));
    DesktopRecorder desktop(true);
    ThreadNotingPrompt prompt;
    window->ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("build")));
    ASSERT_FALSE(window->myBuildThread.isNull());
    // Set after the start but still in time: the question is asked on this thread, which answers
    // nothing until waitForTheBuild() runs the event loop. The prompt lives on the stack and
    // outlasts that wait.
    window->myBuildThread->SettingsPromptOnUi = &prompt;
    waitForTheBuild();

    EXPECT_EQ(prompt.timesAsked, 1);
    EXPECT_TRUE(prompt.askedOnUiThread);
    EXPECT_EQ(window->project().mySoundBinSettings, aacSettings());
    // The compression was confirmed unchanged, so the mark comes from the kept sound settings.
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    EXPECT_TRUE(wndErrors::LogsFor(window.get()).isEmpty());
}

namespace {

// The open progress sheet of a window, or null.
wndProgress* sheetOf(const wndMain* window)
{
    // Sheets are matched by wParent, and a hidden one does not count as open.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* sheet = qobject_cast<wndProgress*>(widget);
            sheet != nullptr && sheet->wParent == window && sheet->isVisible()) {
            return sheet;
        }
    }
    return nullptr;
}

// What a progress sheet shows at the moment it appears.
class SheetOpening : public QObject {
public:
    // A filter on the application sees the events of widgets the test has no pointer to yet. It
    // must be installed before the sheet appears and removed before this object goes.
    SheetOpening() { qApp->installEventFilter(this); }
    ~SheetOpening() override { qApp->removeEventFilter(this); }
    SheetOpening(const SheetOpening&) = delete;
    SheetOpening& operator=(const SheetOpening&) = delete;

    QStringList texts;
    // The -1 here and below stays if no sheet is shown, so such a run fails the test's checks.
    int value = -1;
    int maximum = -1;
    qint32 job = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* sheet = qobject_cast<wndProgress*>(watched);
        // Takes the first showing alone, as the texts are no longer empty afterwards. A filter
        // runs before the sheet handles the event, so these are the values set before it appeared.
        if (sheet != nullptr && event->type() == QEvent::Show && texts.isEmpty()) {
            texts = QStringList { sheet->lblMessage->text(), sheet->lblStatus->text(),
                sheet->lblMiniStatus->text() };
            value = sheet->progStatus->value();
            maximum = sheet->progStatus->maximum();
            job = sheet->iThreadType;
        }
        // Lets the event go on to its receiver, so watching changes nothing.
        return false;
    }
};

} // namespace

// The sheet opens over the window with the build's first texts, before any row.
TEST_F(wndMainBuildTest, TheSheetOpensWithTheStartTexts)
{
    addSlide(QStringLiteral("A"), Qt::red);
    CompressionAnswer compression(media::CompressionSettings { QStringLiteral("png "), 768, 24 });
    ui.fileAnswers.push_back(QFileInfo(output.file(QStringLiteral("show.mov"))));
    DesktopRecorder desktop(true);
    // In place before the click, since the sheet may open during it.
    SheetOpening opening;
    window->ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("build")));
    waitForTheBuild();
    EXPECT_EQ(opening.texts,
        (QStringList { QStringLiteral("Building slideshow..."), QStringLiteral("Slides built: 0"),
            QStringLiteral("Total frames compiled: 0") }));
    EXPECT_EQ(opening.value, 0);
    EXPECT_EQ(opening.maximum, 100);
    EXPECT_EQ(opening.job, 1);
}

// A temporary movie that cannot be made (the temporary folder takes no files, whoever
// asks): the start says so with the code, and leaves no job and no file.
TEST_F(wndMainBuildTest, VideoTrackThatCannotBeMadeIsReported)
{
    addSlide(QStringLiteral("A"), Qt::red);
    CompressionAnswer compression(media::CompressionSettings { QStringLiteral("png "), 768, 24 });
    ui.fileAnswers.push_back(QFileInfo(output.file(QStringLiteral("show.mov"))));
    // New files cannot be made in /proc, even by the superuser. This scope lies inside the
    // fixture's own and is destroyed first, so TMPDIR goes back to the test folder and then to its
    // value before the test.
    const TemporaryFolderScope noFiles(QStringLiteral("/proc"));
    window->ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("build")));
    EXPECT_EQ(ui.messages,
        QList<QString> { QStringLiteral("Could not create video track for this movie.\n\nError "
                                        "Code: %1")
                             .arg(AVERROR(EIO)) });
    EXPECT_TRUE(window->myBuildThread.isNull());
    // Looks in the fixture's folder, while the lines around it show that neither a job nor a
    // destination file was made.
    EXPECT_EQ(filesIn(temporary.path()), QStringList());
    EXPECT_EQ(filesIn(output.path()), QStringList());
}

// A temporary movie that cannot be deleted is named in the error log with its code,
// and the finished movie is still opened.
TEST_F(wndMainBuildTest, TemporaryMovieThatCannotBeDeletedIsReported)
{
    addSlide(QStringLiteral("A"), Qt::red);
    CompressionAnswer compression(media::CompressionSettings { QStringLiteral("png "), 768, 24 });
    ui.fileAnswers.push_back(QFileInfo(output.file(QStringLiteral("show.mov"))));
    DesktopRecorder desktop(true);
    QString blocked;
    // Runs with the movie already finished but the temporary one not yet deleted, the one moment
    // when the path can be blocked.
    desktop.onOpen = [&] {
        // Even a user allowed everything cannot delete a folder that holds a file.
        blocked = window->myBuildThread->build->temporaryMovie().filePath();
        // The file has to go first, because a folder cannot be made under a name that a file
        // holds. The inner folder then keeps the outer one from being empty.
        ASSERT_TRUE(QFile::remove(blocked));
        ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/kept")));
    };
    window->ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("build")));
    waitForTheBuild();

    EXPECT_EQ(desktop.opened.size(), 1);
    const QList<wndErrors*> logs = wndErrors::LogsFor(window.get());
    ASSERT_EQ(logs.size(), 1);
    // Deleting a folder that is not empty fails with ENOTEMPTY, and the log shows that error in
    // the program's own numbering.
    EXPECT_EQ(rowsOf(*logs.front()),
        QStringList { QStringLiteral("Could not delete temporary movie file (Error Code: %1)")
                          .arg(ErrorCodeHandler::FileErrorCodeFromErrno(ENOTEMPTY)) });
    // Takes away the folder this test put in place of the temporary movie.
    EXPECT_TRUE(QDir(blocked).removeRecursively());
}

// Cancel in the sheet reaches the running build: it stops, writes no movie, leaves no
// temporary file and shows no error log.
TEST_F(wndMainBuildTest, CancelInTheSheetStopsTheRunningBuild)
{
    // A transition of ten minutes: thousands of pictures, far more than the build
    // makes before Cancel reaches it.
    auto slide = addSlide(QStringLiteral("A"), Qt::red);
    // Replaces the 0 from addSlide(), which means no transition and would make the length below
    // count for nothing.
    slide->Transition = -1;
    slide->TransitionDuration = 600.0;
    CompressionAnswer compression(media::CompressionSettings { QStringLiteral("png "), 768, 24 });
    const QString destination = output.file(QStringLiteral("show.mov"));
    ui.fileAnswers.push_back(QFileInfo(destination));
    DesktopRecorder desktop(true);
    window->ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("build")));
    ASSERT_FALSE(window->myBuildThread.isNull());
    // The sheet may appear some time after the click, so the test waits up to 30 seconds for
    // something to press Cancel on.
    ASSERT_TRUE(waitFor([&] { return sheetOf(window.get()) != nullptr; }, 30000));
    // Clicks the real button, so the whole way from the sheet to the working thread is tested.
    sheetOf(window.get())->btnCancel->click();
    waitForTheBuild();

    // A cancelled build must not reach the step that hands the movie to the desktop.
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(destination));
    EXPECT_EQ(filesIn(temporary.path()), QStringList());
    EXPECT_EQ(filesIn(output.path()), QStringList());
    // Cancelling is not an error, so no log is opened for it.
    EXPECT_TRUE(wndErrors::LogsFor(window.get()).isEmpty());
    EXPECT_FALSE(wndProgress::IsOpenFor(window.get()));
}
