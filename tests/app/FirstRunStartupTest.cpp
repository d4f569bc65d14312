/*
 * Runs whole start-ups that meet a modal window, be it the setup assistant, its agreement sheet or
 * the unsupported-system warning, and checks whether the answer lets the start go on or ends it. A
 * ModalScript is prepared before the run, because the run does not return until it is over; its
 * steps wait for a window or a condition and then act. The function given to run is reached when
 * the start goes on, and closes the project windows to end it. Results are read from the exit
 * status and the preferences file. The last test opens the warning on its own to check its layout.
 */
#include "ModalScript.h"
#include "ProgramFixture.h"
#include "app/wndAgreementConfirm.h"
#include "app/wndInitialSetup.h"
#include "app/wndSuggestUpgrade.h"
#include "foundation/GlobalPreferences.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

class FirstRunStartup : public ProgramFixture {
protected:
    [[nodiscard]] QString preferencesPath() const
    {
        return config.file(GlobalPreferences::preferencesFileName());
    }

    // Closes the project windows once start-up has finished, which ends the run.
    static void endRun()
    {
        for (wndMain* window : App::ProjectWindows()) {
            window->close();
        }
    }
};

TEST_F(FirstRunStartup, AFirstStartWalksTheAssistantToDoneAndGoesOn)
{
    // The fixture has already stored preferences; without the file this counts as a first start.
    ASSERT_TRUE(QFile::remove(preferencesPath()));
    // Becomes null when the assistant is destroyed, which guards the script's conditions and is
    // checked at the end.
    QPointer<wndInitialSetup> seen;
    const auto forward = [](wndInitialSetup* a) { a->btnForward->click(); };
    ModalScript script;
    script.at<wndInitialSetup>([&](wndInitialSetup* a) {
        seen = a;
        a->btnForward->click();
    });
    // Waiting for the pane number makes sure that the previous click has taken effect before the
    // next one.
    script.then([&] { return seen && seen->CurrentIndex() == 1; }, [&] { forward(seen); });
    script.then([&] { return seen && seen->CurrentIndex() == 2; }, [&] { forward(seen); });
    // Going forward from pane 2 brings up the agreement sheet; pane 3 follows once it is agreed
    // to.
    script.at<wndAgreementConfirm>([](wndAgreementConfirm* sheet) { sheet->btnAgree->click(); });
    script.then([&] { return seen && seen->CurrentIndex() == 3; },
        [&] {
            // The click toggles a box that starts ticked, hence the False expected in the file.
            seen->chkSUCheckAtStartup->click();
            forward(seen);
        });
    QStringList titles;
    const int status = run({}, [&] {
        // Read before the windows are closed, as there would be no titles afterwards.
        titles = projectTitles();
        endRun();
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(titles, QStringList({ "untitled project" }));
    EXPECT_TRUE(seen.isNull());
    const QByteArray written = contents(preferencesPath());
    EXPECT_TRUE(written.contains("<CompletedInitialSetup>True</CompletedInitialSetup>"));
    EXPECT_TRUE(written.contains("<CheckUpdatesAtStartup>False</CheckUpdatesAtStartup>"));
}

TEST_F(FirstRunStartup, DisagreeThenQuitEndsTheStartLeavingNoPreferences)
{
    ASSERT_TRUE(QFile::remove(preferencesPath()));
    QPointer<wndInitialSetup> seen;
    ModalScript script;
    script.at<wndInitialSetup>([&](wndInitialSetup* a) {
        seen = a;
        // Jumps straight to the pane whose forward button opens the agreement sheet.
        a->ChangePane(2);
        a->chkSCR->click();
        a->btnForward->click();
    });
    script.at<wndAgreementConfirm>([](wndAgreementConfirm* sheet) { sheet->btnDisagree->click(); });
    // Disagreeing leads to one question, and Cancel as its answer ends the start.
    ui.questionAnswers = { MessageButton::Cancel };
    const int status = run({}, [] { ADD_FAILURE() << "the start went on"; });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(ui.questions.size(), 1);
    EXPECT_FALSE(GlobalPreferences::CompletedInitialSetup);
    EXPECT_TRUE(app.isQuittingWithoutSaving());
    EXPECT_TRUE(App::ProjectWindows().isEmpty());
    // Deferred deletions wait for an event loop, and none is running after the run, so they are
    // carried out by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.isNull());
    EXPECT_FALSE(QFile::exists(preferencesPath()));
}

TEST_F(FirstRunStartup, TheUnsupportedSystemWarningIsAnsweredOrSwitchedOff)
{
    const struct {
        const char* name;
        QByteArray stored;
        bool clearBox;
        bool quit;
        bool shown;
        bool started;
        // The value expected in the file afterwards; nullptr means that the file must stay byte
        // for byte as stored.
        const char* writtenWarning;
    } cases[] = {
        { "untouched", "", false, false, true, true, "True" },
        { "cleared then Continue", "", true, false, true, true, "False" },
        { "cleared then Quit", "", true, true, true, false, nullptr },
        { "switched off before", "\t\t<showUnsupportedWarning>False</showUnsupportedWarning>\n",
            false, false, false, true, "False" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray stored = writeStoredPreferences(
            "\t\t<CompletedInitialSetup>True</CompletedInitialSetup>\n" + c.stored);
        app.startupEnvironment.systemSupported = [] { return false; };
        // The cases share one application, and a start that is quit can leave this flag set, which
        // would keep the next case from writing its preferences.
        app.setQuitWithoutSaving(false);
        GlobalMethods::bStillLoading = true;
        bool shown = false;
        bool tickedAtFirst = false;
        bool refusedClose = false;
        ModalScript script;
        // This step does not run in the "switched off before" case, so the test checks shown
        // instead of asking whether the script finished.
        script.at<wndSuggestUpgrade>([&](wndSuggestUpgrade* w) {
            shown = true;
            tickedAtFirst = w->chkTigerWarning->isChecked();
            // Closing the window is refused: it stays visible until one of its buttons is clicked.
            w->close();
            refusedClose = w->isVisible();
            if (c.clearBox) {
                w->chkTigerWarning->click();
                // The preference changes with the click on the box, before either button is
                // chosen.
                EXPECT_FALSE(GlobalPreferences::showUnsupportedWarning);
            }
            (c.quit ? w->btnQuit : w->btnSubmitReport)->click();
        });
        bool started = false;
        const int status = run({}, [&] {
            started = true;
            endRun();
        });

        EXPECT_EQ(status, 0);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(started, c.started);
        // Without the warning these two keep their initial false, so they are checked only when it
        // appeared.
        if (c.shown) {
            EXPECT_TRUE(tickedAtFirst);
            EXPECT_TRUE(refusedClose);
        }
        if (c.writtenWarning == nullptr) {
            // In the Quit case the box was cleared in memory, yet the file still holds what was
            // stored before the start.
            EXPECT_EQ(contents(preferencesPath()), stored);
        } else {
            EXPECT_TRUE(contents(preferencesPath())
                            .contains(QByteArray("<showUnsupportedWarning>") + c.writtenWarning))
                << contents(preferencesPath()).toStdString();
        }
    }
}

TEST(UnsupportedSystemWarning, LaysOutItsTextsAsPlainText)
{
    // Created with new because the window deletes itself after a button click; the guard shows
    // when that has happened.
    auto* warning = new wndSuggestUpgrade;
    const QPointer<wndSuggestUpgrade> guard(warning);
    warning->ensureOpen();
    EXPECT_EQ(warning->size(), QSize(458, 183));
    EXPECT_EQ(warning->windowTitle(), "Unsupported Operating System");
    EXPECT_EQ(warning->lblBigBoldInfo->textFormat(), Qt::PlainText);
    EXPECT_TRUE(warning->lblBigBoldInfo->font().bold());
    EXPECT_EQ(warning->lblBigBoldInfo->text(),
        "This application is not supported on this version of your operating system.");
    EXPECT_EQ(warning->chkTigerWarning->geometry(), QRect(96, 105, 346, 18));
    EXPECT_EQ(warning->btnQuit->geometry(), QRect(96, 143, 69, 20));
    EXPECT_EQ(warning->btnSubmitReport->geometry(), QRect(333, 143, 105, 20));
    EXPECT_EQ(warning->btnSubmitReport->text(), "Continue...");
    // With no default, cancel or close button, the user has to pick one of the two buttons.
    EXPECT_EQ(warning->DefaultButton(), nullptr);
    EXPECT_EQ(warning->CancelButton(), nullptr);
    EXPECT_FALSE(warning->windowFlags() & Qt::WindowCloseButtonHint);
    warning->btnSubmitReport->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

} // namespace
