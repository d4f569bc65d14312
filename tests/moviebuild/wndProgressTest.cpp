/*
 * Checks the progress sheet from its layout to the end of a job: keys, cancelling, updates from a
 * worker thread and the hand-over to the project window. SheetOverWindow shows a sheet over a
 * FakeProjectWindow, which records the jobs it is told to release, while FakeJob reports through
 * the ProgressReporter it shares with the sheet. At the end of a job the error log opens first,
 * then the job is released, then the sheet goes. Updates from another thread and deletions both
 * wait in Qt's event queue, so the tests deliver events before looking at the result.
 */
#include "moviebuild/wndProgress.h"
#include "moviebuild/ProgressReporter.h"
#include "moviebuild/wndErrors.h"
#include "controls/ListBoxStriped.h"
#include "foundation/ThreadTVQ.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace {

// What the sheet needs of a project window, with what it saw when the job was released.
class FakeProjectWindow : public QWidget, public wndProgress::JobHost {
public:
    // Kept as a list, so a job released twice shows up as an extra entry.
    QList<qint32> released;
    // Optional hook, run inside ReleaseJob after the type is recorded; tests use it to look at the
    // sheet at that very moment or to delete the job.
    std::function<void(qint32)> onRelease;

    void ReleaseJob(qint32 iThreadType) override
    {
        released.append(iThreadType);
        if (onRelease) {
            onRelease(iThreadType);
        }
    }
};

// Until this runs, a sheet that has asked to be deleted still exists and its QPointer is not null.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A job that writes its progress and collects errors on a real thread.
class FakeJob : public ThreadTVQ {
public:
    FakeJob(std::shared_ptr<ProgressReporter> reporter, QStringList errors)
        : reporter_(std::move(reporter))
        , errorsToReport_(std::move(errors))
    { }
    // The worker uses this class's overrides and members, so it has to be stopped here, before
    // they are destroyed; the base destructor would be too late.
    ~FakeJob() override { cancelAndWait(); }

    // Written by the worker without a lock, so it may be read only once Thread_DoTasks has
    // finished.
    QStringList sErrors;

protected:
    bool Thread_Initialize() override { return true; }
    bool Thread_DoTasks() override
    {
        reporter_->setMaximum(100);
        reporter_->setValue(40);
        reporter_->setStatus(QStringLiteral("Slides built: 2"));
        sErrors = errorsToReport_;
        return true;
    }
    void Thread_Finish(bool) override { WantsToCloseWindow = true; }

private:
    std::shared_ptr<ProgressReporter> reporter_;
    QStringList errorsToReport_;
};

// The window comes before the sheet because the sheet's initializer uses it. The sheet is held by
// a QPointer, not owned, since a finished sheet deletes itself and the tests watch for the null.
struct SheetOverWindow {
    std::unique_ptr<FakeProjectWindow> window = std::make_unique<FakeProjectWindow>();
    QPointer<wndProgress> sheet = new wndProgress(window.get());

    // Type 1 is a job type the sheet accepts when it finishes; the tests also pass 0, which is
    // accepted, and 2, which is not.
    explicit SheetOverWindow(qint32 threadType = 1)
    {
        window->resize(600, 400);
        window->show();
        sheet->wParent = window.get();
        sheet->iThreadType = threadType;
        sheet->ShowWithinTVQ(window.get(), true);
    }
    ~SheetOverWindow()
    {
        wndErrors::CloseAllFor(window.get());
        flushDeletes();
    }
};

} // namespace

TEST(wndProgress, LayoutOfTheSheet)
{
    wndProgress sheet;
    EXPECT_EQ(sheet.size(), QSize(432, 104));
    EXPECT_TRUE(sheet.windowTitle().isEmpty());
    EXPECT_FALSE(sheet.IncludeInWindowMenu);
    const Qt::WindowFlags flags = sheet.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    struct Control {
        QWidget* widget;
        QRect geometry;
        QString text;
    };
    const QList<Control> controls {
        { sheet.lblMessage, QRect(20, 14, 392, 16), "My Message" },
        { sheet.progStatus, QRect(20, 34, 300, 20), "" },
        { sheet.btnCancel, QRect(332, 34, 80, 20), "Cancel" },
        { sheet.lblStatus, QRect(20, 58, 392, 13), "My Status Message" },
        { sheet.lblMiniStatus, QRect(20, 75, 392, 13), "My Alternative Status Message" },
    };
    // Only labels have their text compared in this loop: the cast gives null for the bar and the
    // button, so the button's text is checked separately below.
    for (const Control& control : controls) {
        SCOPED_TRACE(control.widget->objectName().toStdString());
        EXPECT_EQ(control.widget->geometry(), control.geometry);
        if (auto* label = qobject_cast<QLabel*>(control.widget)) {
            EXPECT_EQ(label->text(), control.text);
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
    EXPECT_EQ(sheet.btnCancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(sheet.btnCancel->isEnabled());
    EXPECT_EQ(sheet.progStatus->value(), 0);
    EXPECT_EQ(sheet.progStatus->maximum(), 100);
    EXPECT_FALSE(sheet.bCancel());
}

TEST(wndProgress, WindowCommandsStayDisabledForTheSheetButNotForTheErrorLog)
{
    struct Case {
        const char* name;
        std::function<WindowTVQ*()> make;
        bool expectEnabled;
    };
    const QList<Case> cases {
        { "progress sheet", [] { return new wndProgress(); }, false },
        { "error log", [] { return new wndErrors(); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<WindowTVQ> window(c.make());
        // The unique_ptr owns the window, so closing it must not delete it as well.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        QList<QAction*> items;
        for (const char* name : { "WindowMinimize", "WindowZoom", "FileClose" }) {
            // A new QAction starts enabled, so for the sheet a disabled item can only be the work
            // of runMenuEnabling.
            auto* item = new QAction(QString::fromLatin1(name), window.get());
            item->setObjectName(QString::fromLatin1(name));
            window->addAction(item);
            items.append(item);
        }
        window->runMenuEnabling();
        for (const QAction* item : items) {
            EXPECT_EQ(item->isEnabled(), c.expectEnabled) << item->objectName().toStdString();
        }
    }
}

TEST(wndProgress, EscapeReturnAndCloseDoNotEndTheSheet)
{
    SheetOverWindow shown;
    // Both the sheet and its button get the keys, since either could react to them. Releases are
    // sent too, because a button can act on the release instead of the press.
    for (QWidget* target : { static_cast<QWidget*>(shown.sheet.data()),
             static_cast<QWidget*>(shown.sheet->btnCancel) }) {
        for (const Qt::Key key : { Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter }) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(target, &release);
        }
    }
    EXPECT_FALSE(shown.sheet->bCancel());
    EXPECT_TRUE(shown.sheet->btnCancel->isEnabled());

    // close() returns false when the window refuses the close event; flushing afterwards shows
    // that no deletion was queued either.
    EXPECT_FALSE(shown.sheet->close());
    flushDeletes();
    ASSERT_FALSE(shown.sheet.isNull());
    EXPECT_TRUE(shown.sheet->isVisible());
    EXPECT_TRUE(wndProgress::IsOpenFor(shown.window.get()));
    EXPECT_EQ(shown.sheet->windowModality(), Qt::WindowModal);
}

TEST(wndProgress, CancelRaisesTheFlagOnceAndLeavesTheTexts)
{
    SheetOverWindow shown;
    // The test keeps its own share of the reporter, so the flag can still be read after
    // ThreadFinished has dealt with the sheet.
    const std::shared_ptr<ProgressReporter> reporter = shown.sheet->Reporter();
    shown.sheet->lblStatus->setText(QStringLiteral("Slides built: 3"));
    shown.sheet->btnCancel->click();
    EXPECT_TRUE(reporter->isCancelled());
    EXPECT_FALSE(shown.sheet->btnCancel->isEnabled());
    EXPECT_EQ(shown.sheet->lblStatus->text(), QStringLiteral("Slides built: 3"));

    // Finishing also lowers the cancel flag, so it doesn't stay raised after the job.
    shown.sheet->ThreadFinished({});
    EXPECT_FALSE(reporter->isCancelled());
}

TEST(wndProgress, TheWorkerWritesTheSheetFromItsOwnThread)
{
    wndProgress sheet;
    const std::shared_ptr<ProgressReporter> reporter = sheet.Reporter();
    std::thread worker([reporter] {
        reporter->setMessage(QStringLiteral("Adding slides to slideshow..."));
        reporter->setValue(30); // before the maximum that makes it valid
        reporter->setMaximum(50);
        reporter->setStatus(QStringLiteral("Files Scanned: 7"));
        reporter->setMiniStatus(QStringLiteral("/tmp/<b>not markup</b>.png"));
    });
    // After the join every reporter call has been made, yet the label still has its old text:
    // calls from another thread are queued for the sheet's thread.
    worker.join();
    EXPECT_EQ(sheet.lblMessage->text(), QStringLiteral("My Message")); // not yet delivered
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(sheet.lblMessage->text(), QStringLiteral("Adding slides to slideshow..."));
    EXPECT_EQ(sheet.lblStatus->text(), QStringLiteral("Files Scanned: 7"));
    EXPECT_EQ(sheet.lblMiniStatus->text(), QStringLiteral("/tmp/<b>not markup</b>.png"));
    EXPECT_EQ(sheet.progStatus->maximum(), 50);
    EXPECT_EQ(sheet.progStatus->value(), 30);

    // Called on the sheet's own thread, so the bar changes at once without delivering events.
    reporter->setMaximum(0);
    EXPECT_EQ(sheet.progStatus->minimum(), 0);
    EXPECT_EQ(sheet.progStatus->maximum(), 0); // the busy bar
}

TEST(wndProgress, FinishShowsTheLogThenReleasesTheJobThenClosesTheSheet)
{
    struct Case {
        const char* name;
        qint32 threadType;
        QStringList errors;
        qsizetype expectedLogs;
    };
    const QList<Case> cases {
        { "import job without problems", 0, {}, 0 },
        { "build job with problems", 1, { "first", "second" }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetOverWindow shown(c.threadType);
        // Starts at -1 so that a hook that never ran can't be mistaken for a release with no logs
        // open.
        qsizetype logsAtRelease = -1;
        bool sheetOpenAtRelease = false;
        shown.window->onRelease = [&](qint32) {
            logsAtRelease = wndErrors::LogsFor(shown.window.get()).size();
            sheetOpenAtRelease = !shown.sheet.isNull() && shown.sheet->isVisible();
        };
        // For the second case this must open one log with two rows, then release type 1 while the
        // sheet is still visible, and only then let the sheet go.
        shown.sheet->ThreadFinished(c.errors);
        EXPECT_EQ(shown.window->released, QList<qint32> { c.threadType });
        EXPECT_EQ(logsAtRelease, c.expectedLogs);
        EXPECT_TRUE(sheetOpenAtRelease);
        flushDeletes();
        EXPECT_TRUE(shown.sheet.isNull());
        EXPECT_FALSE(wndProgress::IsOpenFor(shown.window.get()));
        const QList<wndErrors*> logs = wndErrors::LogsFor(shown.window.get());
        ASSERT_EQ(logs.size(), c.expectedLogs);
        if (!logs.isEmpty()) {
            EXPECT_EQ(logs.first()->lstErrors->ListCount(), c.errors.size());
        }
    }
}

TEST(wndProgress, AnUnknownJobTypeLeavesTheSheetAlone)
{
    SheetOverWindow shown(2);
    // With type 2 nothing is released, no log opens for the error passed in, and the sheet stays
    // up.
    shown.sheet->ThreadFinished({ QStringLiteral("lost") });
    flushDeletes();
    EXPECT_TRUE(shown.window->released.isEmpty());
    ASSERT_FALSE(shown.sheet.isNull());
    EXPECT_TRUE(shown.sheet->isVisible());
    EXPECT_TRUE(wndErrors::LogsFor(shown.window.get()).isEmpty());
    // Tear down the way only a test may.
    shown.sheet->iThreadType = 1;
    // Type 1 is accepted, so this ends the sheet; the deletion itself is delivered by the helper's
    // destructor.
    shown.sheet->ThreadFinished({});
}

TEST(wndProgress, FollowsARealWorkerUntilItHasStopped)
{
    SheetOverWindow shown;
    auto job = std::make_unique<FakeJob>(
        shown.sheet->Reporter(), QStringList { QStringLiteral("Slide \"a\" is missing") });
    // The raw pointer is good only until the hook below resets job, so nothing after the wait may
    // use it.
    FakeJob* running = job.get();
    // The project window lets go of its job, which deletes it, as the real window does.
    shown.window->onRelease = [&job](qint32) { job.reset(); };
    // The errors are fetched through a callback because the list is still empty now and is filled
    // by the worker. Following starts before Run, so even a very quick job is seen to finish.
    shown.sheet->FollowThread(running, [running] { return running->sErrors; });
    ASSERT_TRUE(running->Run());

    // The sheet is deleted last, so once it is null the log and the release can be checked without
    // further waiting.
    ASSERT_TRUE(waitFor([&shown] { return shown.sheet.isNull(); }));
    EXPECT_EQ(job, nullptr);
    EXPECT_EQ(shown.window->released, QList<qint32> { 1 });
    const QList<wndErrors*> logs = wndErrors::LogsFor(shown.window.get());
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs.first()->windowTitle(), QStringLiteral("Error Log: 1 error"));
    EXPECT_EQ(logs.first()->lstErrors->topLevelItem(0)->text(0),
        QStringLiteral("Slide \"a\" is missing"));
}
