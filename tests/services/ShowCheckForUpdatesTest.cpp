// Which road a check takes: the update framework when it loaded at start-up, else HTTP.
#include "services/ShowCheckForUpdates.h"
#include "foundation/ApplicationIdentity.h"
#include "foundation/GlobalMethodsState.h"
#include "foundation/GlobalPreferences.h"
#include "services/FrameworkCheckFixture.h"
#include "services/LocalHttpServer.h"
#include "services/SparkleTVQ.h"
#include "services/TavrelUpdates.h"
#include "support/RecordingUi.h"
#include "support/WaitFor.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// This wording belongs to the framework road; the HTTP road refuses with a different text.
const QString kBusyBox = QStringLiteral(
    "Cannot check for updates while an update is in progress.\n\nPlease wait for the existing "
    "update check to complete and try again.");

// Registers both a framework updater and an HTTP checker in the globals, so a test can tell from
// the fake's counts and from http.IsChecking() which of them ShowCheckForUpdates picked.
class FrameworkRoad : public FrameworkCheckFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up before its updater is published here, and TearDown goes in
        // the reverse order, so no global is left pointing at an object that goes away with the
        // test.
        FrameworkCheckFixture::SetUp();
        GlobalMethods::xSparkleChecker = updater.get();
        GlobalMethods::SparkleLoaded = true;
        GlobalMethods::xUpdateChecker = &http;
    }
    void TearDown() override
    {
        GlobalMethods::xSparkleChecker = nullptr;
        GlobalMethods::SparkleLoaded = false;
        GlobalMethods::xUpdateChecker = nullptr;
        FrameworkCheckFixture::TearDown();
    }

    FakeSoftwareUpdatePane* openPane()
    {
        FakeSoftwareUpdatePane* pane = newPane();
        pane->ShowTVQ();
        return pane;
    }

    RecordingUi ui;
    TavrelUpdates http;
};

TEST_F(FrameworkRoad, EachCheckGoesToTheFrameworkAndNeverOverHttp)
{
    // The argument tells a user's check (true) from a silent one (false), and the fake counts the
    // two kinds separately.
    GlobalMethods::ShowCheckForUpdates(true);
    GlobalMethods::ShowCheckForUpdates(false);
    EXPECT_EQ(fake->record->userChecks, 1);
    EXPECT_EQ(fake->record->silentChecks, 1);
    EXPECT_FALSE(http.IsChecking());
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg, QStringLiteral("Not checked."));

    // A found version reaches every open pane with one time; the stored date stays.
    FakeSoftwareUpdatePane* first = openPane();
    FakeSoftwareUpdatePane* second = openPane();
    emit fake->didFindValidUpdate(QStringLiteral("5.3"));
    for (FakeSoftwareUpdatePane* pane : { first, second }) {
        EXPECT_EQ(
            pane->lblLastThisCheck()->text(), QStringLiteral("Update to version 5.3 available!"));
        EXPECT_EQ(pane->lblLastChecked()->text(), first->lblLastChecked()->text());
    }
    EXPECT_FALSE(first->lblLastChecked()->text().isEmpty());
    // The panes show a new time, but the framework road writes only the message preference and not
    // this one.
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastCheck, 1234.0);
}

TEST_F(FrameworkRoad, ABusyFrameworkRefusesTheUserAndDropsASilentCheck)
{
    fake->busy = true;
    // The silent check goes first, while the list of messages is still empty, so the next line
    // proves that it said nothing.
    GlobalMethods::ShowCheckForUpdates(false);
    EXPECT_TRUE(ui.messages.isEmpty());
    GlobalMethods::ShowCheckForUpdates(true);
    EXPECT_EQ(ui.messages, QList<QString>({ kBusyBox }));
    EXPECT_EQ(fake->record->userChecks + fake->record->silentChecks, 0);
    EXPECT_FALSE(http.IsChecking());
}

TEST_F(FrameworkRoad, ACheckTheFrameworkCannotStartBecomesTheStatusLine)
{
    FakeSoftwareUpdatePane* pane = openPane();
    // The fake hands this text back as the result of a check. It has to reach the preference and
    // the open pane without a message box.
    fake->failure = QStringLiteral("The feed address is not valid.");
    GlobalMethods::ShowCheckForUpdates(false);
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg, fake->failure);
    EXPECT_EQ(pane->lblLastThisCheck()->text(), fake->failure);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(FrameworkRoad, AnUpdaterWhoseFrameworkDidNotLoadLeavesTheHttpRoad)
{
    LocalHttpServer server;
    // Without an answer the check stays open, so IsChecking() is still true when it is tested.
    server.silent = true;
    ApplicationIdentity::setVendorServerBase(server.base());
    // The updater pointer stays set, so this flag alone has to send the check over HTTP.
    GlobalMethods::SparkleLoaded = false;
    GlobalMethods::ShowCheckForUpdates(false);
    EXPECT_EQ(fake->record->silentChecks, 0);
    EXPECT_TRUE(http.IsChecking());
    EXPECT_TRUE(waitFor([&server] { return server.requests.size() == 1; }));
    // The check is still waiting for a reply, so it is closed while the local server exists; http
    // is a fixture member and outlives it.
    http.CloseTVQ();
    ApplicationIdentity::setVendorServerBase(QString());
}

} // namespace
