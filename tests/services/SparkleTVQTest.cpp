/*
 * Checks the link between the update framework and the rest of the program in both directions.
 * Signals emitted by the fake framework have to become a status line in the message preference and
 * in the open panes, while the stored check date keeps its value. In the other direction, calls on
 * the updater have to reach the fake, which records them, and its failure text has to come back as
 * the result.
 */
#include "services/SparkleTVQ.h"
#include "foundation/DateTotalSeconds.h"
#include "foundation/GlobalPreferences.h"
#include "services/FrameworkCheckFixture.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SparkleTVQTest : public FrameworkCheckFixture {
protected:
    // An open preferences window as a check leaves it: the date hidden, the bar shown
    // and Check Now disabled.
    FakeSoftwareUpdatePane* openPane()
    {
        FakeSoftwareUpdatePane* pane = newPane();
        pane->show();
        // No HTTP check runs here, so its display state is set by hand, with values that make it
        // visible if a status update touches more than the two labels.
        pane->lblLastThisCheck()->setText(QStringLiteral("Checking..."));
        pane->lblLastChecked()->setText(QStringLiteral("Never"));
        pane->lblLastChecked()->hide();
        pane->progUpdates()->show();
        pane->btnUpdateCheck()->setEnabled(false);
        return pane;
    }
};

TEST_F(SparkleTVQTest, AFoundVersionGoesIntoThePreferenceAndEveryOpenPaneWithOneTime)
{
    FakeSoftwareUpdatePane* first = openPane();
    FakeSoftwareUpdatePane* second = openPane();
    // The displayed time can roll over while the signal is handled, so it is taken on both sides
    // and a label may match either.
    const QString before = SoftwareUpdatePane::LastCheckedText(DateTotalSeconds::now());
    emit fake->didFindValidUpdate(QStringLiteral("5.3"));
    const QString after = SoftwareUpdatePane::LastCheckedText(DateTotalSeconds::now());

    const QString line = QStringLiteral("Update to version 5.3 available!");
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg, line);
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastCheck, 1234.0);
    for (FakeSoftwareUpdatePane* pane : { first, second }) {
        EXPECT_EQ(pane->lblLastThisCheck()->text(), line);
        EXPECT_TRUE(
            pane->lblLastChecked()->text() == before || pane->lblLastChecked()->text() == after)
            << pane->lblLastChecked()->text().toStdString();
        // The rest of the pane is the update check's.
        EXPECT_TRUE(pane->lblLastChecked()->isHidden());
        EXPECT_FALSE(pane->progUpdates()->isHidden());
        EXPECT_FALSE(pane->btnUpdateCheck()->isEnabled());
    }
    // Matching before or after is not enough, as each pane could match a different one; the time
    // must be taken once for all panes.
    EXPECT_EQ(first->lblLastChecked()->text(), second->lblLastChecked()->text());
}

TEST_F(SparkleTVQTest, TheTwoOutcomesMakeTheirStatusLines)
{
    emit fake->updaterDidNotFindUpdate();
    EXPECT_EQ(
        GlobalPreferences::softwareUpdateLastMsg, QStringLiteral("No updates are available."));
    // The display text goes in unchanged.
    emit fake->didFindValidUpdate(QStringLiteral(" 5.3 (beta)<b>"));
    // The version starts with a space, so two spaces follow "version", and "<b>" stays as plain
    // characters.
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg,
        QStringLiteral("Update to version  5.3 (beta)<b> available!"));
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastCheck, 1234.0);
}

TEST_F(SparkleTVQTest, WithoutAPaneOnlyThePreferenceChanges)
{
    // UpdateGUI is static and has to store the message even when there is no pane to show it in.
    SparkleTVQ::UpdateGUI(QStringLiteral("Some failure"));
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg, QStringLiteral("Some failure"));
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastCheck, 1234.0);
}

TEST_F(SparkleTVQTest, ChecksGoToTheFrameworkAndReturnItsFailure)
{
    updater->setFeedURL(QUrl(QStringLiteral("https://www.tavrel.net/versions-sparkle.php")));
    // Stops the test if nothing was recorded, because front() needs a list that is not empty.
    ASSERT_EQ(fake->record->feeds.size(), 1);
    EXPECT_EQ(fake->record->feeds.front().toString(),
        QStringLiteral("https://www.tavrel.net/versions-sparkle.php"));

    EXPECT_FALSE(updater->updateInProgress());
    // The fake stays busy for the checks below and they still reach it: the updater only reports
    // being busy, and refusing is left to its caller.
    fake->busy = true;
    EXPECT_TRUE(updater->updateInProgress());

    EXPECT_EQ(updater->checkForUpdates(), QString());
    EXPECT_EQ(updater->checkForUpdatesInBackground(), QString());
    fake->failure = QStringLiteral("The feed could not be read.");
    EXPECT_EQ(updater->checkForUpdates(), fake->failure);
    EXPECT_EQ(updater->checkForUpdatesInBackground(), fake->failure);
    // Two of each kind, since the checks that returned a failure were passed on as well.
    EXPECT_EQ(fake->record->userChecks, 2);
    EXPECT_EQ(fake->record->silentChecks, 2);
}

} // namespace
