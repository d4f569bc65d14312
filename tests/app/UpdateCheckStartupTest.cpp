// The update check as start-up sets it up: the application's own checker, and the silent
// check at launch when the preference asks for it.
#include "ProgramFixture.h"

#include "services/TavrelUpdates.h"
#include "support/WaitFor.h"

namespace {

// Holds on to the checker that the program made, so that tests can look at it after the run has
// ended.
class UpdateCheckStartup : public ProgramFixture {
protected:
    int runUntilStarted()
    {
        return run({}, [this] {
            // The global pointer is copied while the program is up. The QPointer turns null if the
            // checker is deleted, which the tests assert against before using it.
            checker = GlobalMethods::xUpdateChecker;
            for (wndMain* window : App::ProjectWindows()) {
                window->close();
            }
        });
    }

    QPointer<TavrelUpdates> checker;
};

} // namespace

TEST_F(UpdateCheckStartup, TheApplicationsCheckerAsksSilentlyAtLaunch)
{
    // Cleared so that the text found later must come from this run's check.
    GlobalPreferences::softwareUpdateLastMsg.clear();
    EXPECT_EQ(runUntilStarted(), 0);
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->parent(), &app);
    EXPECT_TRUE(checker->Yield);
    // The request arrives before its answer has been handled, so the wait also needs IsChecking()
    // to be false; otherwise the message could be read too early.
    ASSERT_TRUE(waitFor([this] { return vendor.requests.size() == 1 && !checker->IsChecking(); }));
    EXPECT_TRUE(vendor.requests[0].requestLine.startsWith("GET /versions.php?"));
    EXPECT_FALSE(checker->showAllNotices);
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg,
        QStringLiteral("No new software updates were available."));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(UpdateCheckStartup, NoCheckAtLaunchWhenThePreferenceIsOff)
{
    writeStoredPreferences("\t\t<CompletedInitialSetup>True</CompletedInitialSetup>\n"
                           "\t\t<CheckUpdatesAtStartup>False</CheckUpdatesAtStartup>\n");
    EXPECT_EQ(runUntilStarted(), 0);
    ASSERT_NE(checker, nullptr);
    // The condition is never true, so this waits the full 200 ms and gives an unwanted request
    // time to arrive.
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(vendor.requests.isEmpty());
    EXPECT_FALSE(checker->IsChecking());
}
