/*
 * Checks how start-up uses an update framework when one loads, when it is missing or fails to
 * load, and when the environment is left as it is. Tests replace two hooks of
 * app.startupEnvironment: findFramework answers a name with a path, and updateFramework makes the
 * object to load. The fake notes what it is told in a shared Record, which the test can still read
 * after the run. Program state is read inside the run() callback, while the windows are still
 * open. SparkleLoaded lasts for the whole process, so a test that sets it has to clear it.
 */
#include "ProgramFixture.h"

#include "app/wndPreferences.h"
#include "foundation/GlobalMethodsState.h"
#include "foundation/GlobalPreferences.h"
#include "services/SparkleTVQ.h"
#include "services/VendorAddresses.h"
#include "support/FakeUpdateFramework.h"

#include <QLabel>
#include <QPointer>

#include <memory>

namespace {

class UpdateFrameworkAtStartup : public ProgramFixture { };

TEST_F(UpdateFrameworkAtStartup, AFrameworkThatLoadsGetsTheFeedAndReportsIntoThePreferences)
{
    const TempDir folder;
    // Shared because the program takes ownership of the fake; the test's own reference keeps the
    // record readable whatever happens to the fake.
    auto record = std::make_shared<FakeUpdateFramework::Record>();
    QStringList asked;
    app.startupEnvironment.findFramework = [&](const QString& name) {
        asked.append(name);
        return QFileInfo(folder.path());
    };
    // Ownership moves to the program with the unique_ptr, so the test keeps a QPointer, which
    // turns null if the fake is deleted.
    QPointer<FakeUpdateFramework> made;
    app.startupEnvironment.updateFramework = [&] {
        auto framework = std::make_unique<FakeUpdateFramework>(record);
        made = framework.get();
        return framework;
    };

    // These start with values that the checks below reject, so a callback that never ran cannot
    // pass the test.
    bool loaded = false;
    bool checkerMade = false;
    double lastCheckBefore = -1;
    QString status;
    QString checked;
    run({}, [&] {
        loaded = GlobalMethods::SparkleLoaded;
        checkerMade = GlobalMethods::xSparkleChecker != nullptr;
        GlobalPreferences::ShowPreferencesWindow();
        wndPreferences* preferences = wndPreferences::openWindow();
        // If either is missing, the texts stay empty and the checks fail, where using a null
        // pointer would crash the whole test program.
        if (preferences != nullptr && made != nullptr) {
            lastCheckBefore = GlobalPreferences::softwareUpdateLastCheck;
            // The test plays the framework's part by emitting its signal. The labels are read on
            // the next lines without returning to the event loop, so the news has to reach the
            // window during the emit.
            emit made->didFindValidUpdate(QStringLiteral("5.3"));
            status = preferences->lblLastThisCheck()->text();
            checked = preferences->lblLastChecked()->text();
        }
        closeAllWindows();
    });

    EXPECT_EQ(asked, QStringList { QStringLiteral("Sparkle.framework") });
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(checkerMade);
    // The size is asserted first because front() on an empty list is undefined.
    ASSERT_EQ(record->loadedFrom.size(), 1);
    EXPECT_EQ(record->loadedFrom.front().filePath(), folder.path());
    ASSERT_EQ(record->feeds.size(), 1);
    EXPECT_EQ(record->feeds.front(), VendorAddresses::updateFeed(VendorRequestFacts::current()));
    EXPECT_EQ(status, QStringLiteral("Update to version 5.3 available!"));
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg, status);
    EXPECT_FALSE(checked.isEmpty());
    EXPECT_NE(checked, QStringLiteral("Not checked."));
    // News of an update changes the stored message but leaves the stored time of the last check
    // alone.
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastCheck, lastCheckBefore);
    // Later runs in this process start without it.
    GlobalMethods::SparkleLoaded = false;
}

TEST_F(UpdateFrameworkAtStartup, AMissingOrFailingFrameworkLeavesTheProgramsOwnRoad)
{
    const TempDir folder;
    // The first row would load if asked, so its zero attempts show that a framework that was not
    // found is not even tried. The second is found and tried once, then refuses.
    const struct {
        const char* name;
        bool found;
        bool loads;
        int loadAttempts;
    } cases[] = {
        { "not found", false, true, 0 },
        { "found, does not load", true, false, 1 },
    };
    for (const auto& c : cases) {
        auto record = std::make_shared<FakeUpdateFramework::Record>();
        // A default QFileInfo, which names no file, stands for "not found".
        app.startupEnvironment.findFramework
            = [&](const QString&) { return c.found ? QFileInfo(folder.path()) : QFileInfo(); };
        app.startupEnvironment.updateFramework = [&] {
            auto framework = std::make_unique<FakeUpdateFramework>(record);
            framework->loads = c.loads;
            return framework;
        };
        GlobalMethods::bStillLoading = true;
        // Both start as true, the opposite of what is expected, so the callback must really have
        // run.
        bool loaded = true;
        bool checkerMade = true;
        run({}, [&] {
            loaded = GlobalMethods::SparkleLoaded;
            checkerMade = GlobalMethods::xSparkleChecker != nullptr;
            closeAllWindows();
        });
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_FALSE(checkerMade) << c.name;
        EXPECT_EQ(record->loadedFrom.size(), c.loadAttempts) << c.name;
        // The feed address is not handed over in either case, even after the failed load.
        EXPECT_TRUE(record->feeds.isEmpty()) << c.name;
    }
}

// No hook is replaced here, so this shows what the fixture's environment gives by default.
TEST_F(UpdateFrameworkAtStartup, TheShippedEnvironmentHasNoFramework)
{
    bool loaded = true;
    bool checkerMade = true;
    run({}, [&] {
        loaded = GlobalMethods::SparkleLoaded;
        checkerMade = GlobalMethods::xSparkleChecker != nullptr;
        closeAllWindows();
    });
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(checkerMade);
}

} // namespace
