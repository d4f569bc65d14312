/*
 * Runs HTTP update checks against a server on this machine, from ShowCheckForUpdates to the stored
 * preferences, message boxes, panes and update windows. The fixture points the vendor address at
 * the server and registers its own checker; a test then sets a reply, starts a check and waits
 * with checkEnds. That wait watches the message preference, so the preference has to read "Not
 * checked." before another check starts. Two tests work more directly: one hands pages to
 * ParsePage, the other raises socket errors by hand.
 */
#include "services/TavrelUpdates.h"
#include "foundation/ApplicationIdentity.h"
#include "foundation/DateTotalSeconds.h"
#include "foundation/GlobalMethodsState.h"
#include "foundation/GlobalPreferences.h"
#include "services/FakeSoftwareUpdatePane.h"
#include "services/HTMLViewerTVQ.h"
#include "services/LocalHttpServer.h"
#include "services/ShowCheckForUpdates.h"
#include "services/VendorAddresses.h"
#include "services/wndUpdateAvailable.h"
#include "support/DesktopRecorder.h"
#include "support/RecordingUi.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The part after the blank line is also the status line, which the parse cases cut out of this
// text.
const QString kNoUpdateBox = QStringLiteral(
    "Software Update check has been run.\n\nNo new software updates were available.");
const QString kNewerCopyBox = QStringLiteral(
    "Software Update check has been run.\n\nThis copy is newer than posted on our site!");
// Unlike the two texts above, this box has a shorter status line of its own, "Malformed page
// received."
const QString kMalformedBox = QStringLiteral(
    "Malformed data received while checking for updates!\n\nIt is possible that a proxy server "
    "is relaying modified pages, or that this product is not properly registered on the Tavrel "
    "Software server.");
const QString kBusyBox
    = QStringLiteral("Cannot check for updates while another update checking process is still "
                     "active.");

// Wraps a version in the nesting a valid reply needs, quillreel inside root. The version is
// inserted as it is, so a caller has to pass text that is valid inside XML. The notes are escaped
// once and therefore show as the single word "Notes".
QByteArray versionBody(const QByteArray& version)
{
    return "<root>\n\t<quillreel>\n\t\t<version>" + version
        + "</version>\n\t\t<macpath>https://example.org/q.tar.gz</macpath>\n"
          "\t\t<releasenotes>&lt;p&gt;Notes&lt;/p&gt;</releasenotes>\n\t</quillreel>\n</root>\n";
}

// Keeps the preference values and proxy variables that a check reads or writes as they
// were, and starts every test without a proxy.
class SavedState {
public:
    SavedState()
    {
        for (const char* name : kProxyVariables) {
            // The value and the flag are read before the variable is removed; the flag tells an
            // unset variable from an empty one.
            saved_.append({ name, qgetenv(name), qEnvironmentVariableIsSet(name) });
            qunsetenv(name);
        }
    }
    ~SavedState()
    {
        for (const Variable& variable : saved_) {
            if (variable.wasSet) {
                qputenv(variable.name, variable.value);
            } else {
                qunsetenv(variable.name);
            }
        }
        // These are globals shared by the whole test program, so values left by a check would leak
        // into later tests.
        GlobalPreferences::softwareUpdateLastMsg = lastMsg_;
        GlobalPreferences::softwareUpdateLastCheck = lastCheck_;
        GlobalPreferences::softwareUpdateIgnoreVersion = ignoreVersion_;
        ApplicationIdentity::setVendorServerBase(QString());
    }

private:
    // The ftp variables are left alone, as the checks here go to an http address.
    static constexpr const char* kProxyVariables[]
        = { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY" };
    struct Variable {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Variable> saved_;
    // This and the two members below are filled when the object is constructed, before SetUp
    // writes its own values to the same preferences.
    QString lastMsg_ = GlobalPreferences::softwareUpdateLastMsg;
    double lastCheck_ = GlobalPreferences::softwareUpdateLastCheck;
    QString ignoreVersion_ = GlobalPreferences::softwareUpdateIgnoreVersion;
};

// Lets a test raise the socket's errors itself.
class TestChecker : public TavrelUpdates {
public:
    // Calls the handler directly, with no socket or event loop involved, so a test can look at the
    // effects as soon as it returns.
    void raiseError(std::int32_t code) { Event_Error(code); }
};

class TavrelUpdatesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The server already listens on a free port chosen in its constructor, so base() gives a
        // usable address.
        ApplicationIdentity::setVendorServerBase(server.base());
        // This text doubles as the marker that checkEnds waits to see replaced.
        GlobalPreferences::softwareUpdateLastMsg = QStringLiteral("Not checked.");
        GlobalPreferences::softwareUpdateLastCheck = 0;
        GlobalPreferences::softwareUpdateIgnoreVersion.clear();
        // With 5.0.0 running, a reply of 5.0.0 means no update and 4.0 means that this copy is
        // newer. Tests that need another outcome set their own version.
        checker.runningVersion = { 5, 0, 0 };
        GlobalMethods::xUpdateChecker = &checker;
    }
    void TearDown() override
    {
        // The checker is a member of the fixture and dies with it, so the global must not keep its
        // address.
        GlobalMethods::xUpdateChecker = nullptr;
        for (const QPointer<FakeSoftwareUpdatePane>& pane : panes) {
            // A pane that has already been deleted reads as null here, and deleting null does
            // nothing.
            delete pane.data();
        }
        // Update windows are found among the top-level widgets, so one left open would be counted
        // by the next test. The loop walks a finished list, which deleting the windows does not
        // disturb.
        for (wndUpdateAvailable* window : updateWindows()) {
            delete window;
        }
    }

    static QList<wndUpdateAvailable*> updateWindows()
    {
        QList<wndUpdateAvailable*> windows;
        // This includes hidden windows: one that was closed but not yet deleted still counts.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<wndUpdateAvailable*>(widget)) {
                windows.append(window);
            }
        }
        return windows;
    }

    // Runs a check that the server answers with the page.
    void check(bool userInitiated, const QByteArray& page)
    {
        server.response = LocalHttpServer::reply(200, page);
        GlobalPreferences::softwareUpdateLastMsg = QStringLiteral("Not checked.");
        GlobalMethods::ShowCheckForUpdates(userInitiated);
        // A failure here only leaves this helper; the calling test carries on with its next line.
        ASSERT_TRUE(checkEnds());
    }

    FakeSoftwareUpdatePane& openPane()
    {
        auto* pane = new FakeSoftwareUpdatePane;
        pane->ShowTVQ();
        // TearDown deletes the panes in this list, so a test must not delete one through the
        // returned reference and go on using it.
        panes.append(pane);
        return *pane;
    }

    // Waits until the check has ended with its page or its error.
    bool checkEnds()
    {
        // Both conditions must hold: an idle checker and a new status. If a caller leaves an old
        // status in place, the second condition is already met and the wait no longer proves that
        // this check stored anything.
        return waitFor([this] {
            return !checker.IsChecking()
                && GlobalPreferences::softwareUpdateLastMsg != QStringLiteral("Not checked.");
        });
    }

    // Declared first and so destroyed last: the checker and the server are gone before the
    // environment and preferences are put back.
    SavedState saved;
    RecordingUi ui;
    // What the server holds back and sends; they outlive it.
    QPointer<QTcpSocket> held;
    QByteArray head;
    QByteArray firstPiece;
    LocalHttpServer server;
    // Declared after the server, so the checker is destroyed while the server still exists.
    TestChecker checker;
    QList<QPointer<FakeSoftwareUpdatePane>> panes;
};

struct ParseCase {
    VersionNumbers running;
    QByteArray body;
    QString status;
    // Empty where not even a user's check shows a box, as when an update is found.
    QString box;
};

TEST_F(TavrelUpdatesTest, ThePostedVersionIsComparedFieldByField)
{
    const QString update52 = QStringLiteral("An update to version 5.2 is available.");
    const ParseCase cases[] = {
        { { 5, 1, 0 }, versionBody("5.1"), kNoUpdateBox.section(u'\n', 2), kNoUpdateBox },
        { { 5, 1, 0 }, versionBody("5.01.0"), kNoUpdateBox.section(u'\n', 2), kNoUpdateBox },
        { { 5, 1, 0 }, versionBody("5.1.0.9"), kNoUpdateBox.section(u'\n', 2), kNoUpdateBox },
        { { 5, 1, 9 }, versionBody("5.2"), update52, {} },
        { { 5, 0, 0 }, versionBody("4.9.9"), kNewerCopyBox.section(u'\n', 2), kNewerCopyBox },
        { { 5, 0, 0 }, versionBody("5.0.1b"),
            QStringLiteral("An update to version 5.0.1b is available."), {} },
        { { 5, 0, 0 }, versionBody("beta"), QStringLiteral("Malformed page received."),
            kMalformedBox },
        { { 5, 0, 0 }, versionBody("v5.2"), QStringLiteral("Malformed page received."),
            kMalformedBox },
        { { 5, 0, 0 }, versionBody(""), QStringLiteral("Malformed page received."), kMalformedBox },
        { { 5, 0, 0 }, "", QStringLiteral("Malformed page received."), kMalformedBox },
        { { 5, 0, 0 }, "<root><other><version>9.0</version></other></root>",
            QStringLiteral("Malformed page received."), kMalformedBox },
        { { 5, 0, 0 }, "<quillreel><version>9.0</version></quillreel>",
            QStringLiteral("Malformed page received."), kMalformedBox },
    };
    for (const ParseCase& c : cases) {
        for (const bool user : { true, false }) {
            // A new recorder for each run takes the boxes while it lives, so messages from one
            // case cannot show up in the next.
            RecordingUi each;
            checker.runningVersion = c.running;
            // Set by hand because ParsePage is called without ShowCheckForUpdates. It decides
            // whether a box appears, but the returned status is the same either way.
            checker.showAllNotices = user;
            EXPECT_EQ(checker.ParsePage(c.body), c.status) << c.body.constData();
            const QList<QString> expected
                = user && !c.box.isEmpty() ? QList<QString> { c.box } : QList<QString> {};
            EXPECT_EQ(each.messages, expected) << c.body.constData() << " user " << user;
        }
    }
}

TEST_F(TavrelUpdatesTest, AUsersCheckShowsItsProgressAndOutcomeInEveryPane)
{
    FakeSoftwareUpdatePane& first = openPane();
    FakeSoftwareUpdatePane& second = openPane();
    // A recognisable old text, so that the new time written at the end can be told from it.
    first.lblLastChecked()->setText(QStringLiteral("earlier"));
    server.response = LocalHttpServer::reply(200, versionBody("5.0.0"));
    const double before = DateTotalSeconds::now();

    GlobalMethods::ShowCheckForUpdates(true);
    // No events have been processed since the call, so the panes must have switched to their
    // checking state before ShowCheckForUpdates returned.
    for (FakeSoftwareUpdatePane* pane : { &first, &second }) {
        EXPECT_EQ(pane->lblLastThisCheck()->text(), QStringLiteral("Checking..."));
        EXPECT_TRUE(pane->lblLastChecked()->isHidden());
        EXPECT_FALSE(pane->progUpdates()->isHidden());
        EXPECT_EQ(pane->progUpdates()->maximum(), 100);
        EXPECT_EQ(pane->progUpdates()->value(), 0);
        EXPECT_FALSE(pane->btnUpdateCheck()->isEnabled());
    }
    ASSERT_TRUE(checkEnds());

    ASSERT_EQ(server.requests.size(), 1);
    // Only the start is compared, since the version that follows varies. The space in "Quillreel
    // 5" has to arrive as %20.
    EXPECT_TRUE(server.requests[0].requestLine.startsWith(
        "GET /versions.php?fullappname=Quillreel%205&appversion="));
    EXPECT_EQ(ui.messages, QList<QString>({ kNoUpdateBox }));
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg,
        QStringLiteral("No new software updates were available."));
    const double stored = GlobalPreferences::softwareUpdateLastCheck;
    // The stored time must fall between the start of the test's check and now.
    EXPECT_GE(stored, before);
    EXPECT_LE(stored, DateTotalSeconds::now());
    for (FakeSoftwareUpdatePane* pane : { &first, &second }) {
        EXPECT_EQ(pane->lblLastThisCheck()->text(),
            QStringLiteral("No new software updates were available."));
        // The label is built from the stored time, so the preference and both panes agree.
        EXPECT_EQ(pane->lblLastChecked()->text(), SoftwareUpdatePane::LastCheckedText(stored));
        EXPECT_FALSE(pane->lblLastChecked()->isHidden());
        EXPECT_TRUE(pane->progUpdates()->isHidden());
        EXPECT_TRUE(pane->btnUpdateCheck()->isEnabled());
    }
}

TEST_F(TavrelUpdatesTest, AMalformedOrErrorPageStillStoresTheTimeAndASilentCheckTellsNothing)
{
    // The HTTP status does not decide the outcome, the body does: the 500 reply carries a valid
    // page and gives a normal result, while the 404 page is malformed because it holds no version.
    const QByteArray replies[] = {
        LocalHttpServer::reply(200, ""),
        LocalHttpServer::reply(200, "<root><other/></root>"),
        LocalHttpServer::reply(404, "<html>Not Found</html>"),
        LocalHttpServer::reply(500, versionBody("4.0")),
    };
    const QString statuses[] = { QStringLiteral("Malformed page received."),
        QStringLiteral("Malformed page received."), QStringLiteral("Malformed page received."),
        QStringLiteral("This copy is newer than posted on our site!") };
    for (int i = 0; i < 4; ++i) {
        // Both preferences are reset in each round, so that a value left by the previous reply
        // cannot satisfy the expectations.
        GlobalPreferences::softwareUpdateLastMsg = QStringLiteral("Not checked.");
        GlobalPreferences::softwareUpdateLastCheck = 0;
        server.response = replies[i];
        GlobalMethods::ShowCheckForUpdates(false);
        ASSERT_TRUE(checkEnds()) << i;
        EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg, statuses[i]) << i;
        EXPECT_GT(GlobalPreferences::softwareUpdateLastCheck, 0) << i;
    }
    // The recorder has been collecting since the start of the test, so this covers all four
    // replies.
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(TavrelUpdatesTest, ASilentCheckStoresASkippedVersionWithoutAWord)
{
    // Skipping a version suppresses the notice, not the result: the status line still has to
    // report the update.
    GlobalPreferences::softwareUpdateIgnoreVersion = QStringLiteral("5.2");
    server.response = LocalHttpServer::reply(200, versionBody("5.2"));
    GlobalMethods::ShowCheckForUpdates(false);
    ASSERT_TRUE(checkEnds());
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg,
        QStringLiteral("An update to version 5.2 is available."));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(GlobalPreferences::softwareUpdateIgnoreVersion, QStringLiteral("5.2"));
}

TEST_F(TavrelUpdatesTest, ACheckAskedForWhileOneRunsIsRefusedAndTheFirstCompletes)
{
    // With respond set, the server neither writes nor closes by itself. Keeping the socket leaves
    // the check open until the test answers.
    server.respond = [this](QTcpSocket* socket, const LocalHttpServer::Request&) { held = socket; };
    FakeSoftwareUpdatePane& pane = openPane();

    // The two calls follow each other without the event loop running, so the second finds the
    // first still connecting.
    GlobalMethods::ShowCheckForUpdates(true);
    // Still connecting: nothing has reached the server yet.
    GlobalMethods::ShowCheckForUpdates(true);
    EXPECT_EQ(ui.messages, QList<QString>({ kBusyBox }));
    ASSERT_TRUE(waitFor([this] { return held != nullptr; }));
    // The reply is held back.
    GlobalMethods::ShowCheckForUpdates(true);
    // A silent check is refused too, but without a box, which is why two boxes are expected below
    // and not three.
    GlobalMethods::ShowCheckForUpdates(false);
    EXPECT_EQ(ui.messages, QList<QString>({ kBusyBox, kBusyBox }));
    EXPECT_FALSE(pane.btnUpdateCheck()->isEnabled());

    held->write(LocalHttpServer::reply(200, versionBody("5.0.0")));
    // Qt sends the bytes still waiting to be written before it closes the connection, so the reply
    // arrives whole.
    held->disconnectFromHost();
    ASSERT_TRUE(checkEnds());
    // One request in all: a refused check is dropped and not queued for later.
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(ui.messages, QList<QString>({ kBusyBox, kBusyBox, kNoUpdateBox }));
    EXPECT_TRUE(pane.btnUpdateCheck()->isEnabled());
}

TEST_F(TavrelUpdatesTest, AConnectionLostBeforeTheWholePageEndsTheCheck)
{
    FakeSoftwareUpdatePane& pane = openPane();
    pane.lblLastChecked()->setText(QStringLiteral("earlier"));
    // An arbitrary value that must survive, because a check that fails stores no time.
    GlobalPreferences::softwareUpdateLastCheck = 1234.0;
    // The header promises 100 bytes, but only 17 follow before the server closes the connection,
    // so the page can never be complete.
    server.response = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<root><quillreel>";

    GlobalMethods::ShowCheckForUpdates(true);
    ASSERT_TRUE(checkEnds());
    // A lost connection gets the prefix alone, with neither an error name nor a code after it.
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg, QStringLiteral("Error: "));
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastCheck, 1234.0);
    // Even a check started by the user reports this error only in the status line.
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(pane.lblLastThisCheck()->text(), QStringLiteral("Error: "));
    EXPECT_TRUE(pane.progUpdates()->isHidden());
    EXPECT_TRUE(pane.btnUpdateCheck()->isEnabled());
    EXPECT_FALSE(pane.lblLastChecked()->isHidden());
    // The old text comes back into view unchanged.
    EXPECT_EQ(pane.lblLastChecked()->text(), QStringLiteral("earlier"));

    // The next check can start.
    server.response = LocalHttpServer::reply(200, versionBody("5.0.0"));
    // The status now reads "Error: ", which checkEnds would take for a finished check, so the
    // marker is put back.
    GlobalPreferences::softwareUpdateLastMsg = QStringLiteral("Not checked.");
    GlobalMethods::ShowCheckForUpdates(true);
    ASSERT_TRUE(checkEnds());
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg,
        QStringLiteral("No new software updates were available."));
}

TEST_F(TavrelUpdatesTest, OtherSocketErrorsNameTheirTitleAndALateLostConnectionChangesNothing)
{
    FakeSoftwareUpdatePane& pane = openPane();
    // No check is running, so the button and the bar are put by hand into the state a check leaves
    // them in; the error has to undo both.
    pane.btnUpdateCheck()->setEnabled(false);
    pane.progUpdates()->show();
    // A known code is reported with its name and number; the unknown 4242 below gets a general
    // text without the number.
    checker.raiseError(103);
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg,
        QStringLiteral("Error: NameResolutionError (Code 103)"));
    EXPECT_EQ(
        pane.lblLastThisCheck()->text(), QStringLiteral("Error: NameResolutionError (Code 103)"));
    EXPECT_TRUE(pane.btnUpdateCheck()->isEnabled());
    EXPECT_TRUE(pane.progUpdates()->isHidden());
    checker.raiseError(4242);
    EXPECT_EQ(
        GlobalPreferences::softwareUpdateLastMsg, QStringLiteral("Error: Unknown Socket Error"));

    server.response = LocalHttpServer::reply(200, versionBody("5.0.0"));
    GlobalPreferences::softwareUpdateLastMsg = QStringLiteral("Not checked.");
    GlobalMethods::ShowCheckForUpdates(false);
    ASSERT_TRUE(checkEnds());
    const double stored = GlobalPreferences::softwareUpdateLastCheck;
    // 102 is the lost connection. After a finished check it has to leave the status, the stored
    // time and the panes alone, or it would overwrite a good result with an error.
    checker.raiseError(102);
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg,
        QStringLiteral("No new software updates were available."));
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastCheck, stored);
    EXPECT_EQ(
        pane.lblLastThisCheck()->text(), QStringLiteral("No new software updates were available."));
}

TEST_F(TavrelUpdatesTest, TheBarFollowsTheBodyOrTurnsIndeterminateWithoutALength)
{
    FakeSoftwareUpdatePane& pane = openPane();
    // The handler reads head and firstPiece when a request arrives, so both must be set before the
    // check starts. It leaves the socket open, so the test can look at the bar halfway through the
    // reply.
    server.respond = [this](QTcpSocket* socket, const LocalHttpServer::Request&) {
        held = socket;
        socket->write(head + firstPiece);
    };

    // No length: the bar only says that something arrives.
    head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    firstPiece = "<root>";
    GlobalMethods::ShowCheckForUpdates(false);
    // With a minimum and maximum of 0, a QProgressBar shows a busy indicator instead of a
    // percentage.
    ASSERT_TRUE(waitFor([&] { return pane.progUpdates()->maximum() == 0; }));
    EXPECT_FALSE(pane.progUpdates()->isHidden());
    held->write("<quillreel><version>5.0.0</version></quillreel></root>");
    // Without a Content-Length, the end of the connection is what marks the end of the page.
    held->disconnectFromHost();
    ASSERT_TRUE(checkEnds());
    EXPECT_TRUE(pane.progUpdates()->isHidden());

    // A length of 8: one byte is 12.5 per cent, shown as 13.
    held = nullptr;
    GlobalPreferences::softwareUpdateLastMsg = QStringLiteral("Not checked.");
    head = "HTTP/1.1 200 OK\r\nContent-Length: 8\r\nConnection: close\r\n\r\n";
    firstPiece = "<";
    GlobalMethods::ShowCheckForUpdates(false);
    // The range was 0 after the previous reply, so starting a check has to bring back the scale of
    // 100.
    EXPECT_EQ(pane.progUpdates()->maximum(), 100);
    ASSERT_TRUE(waitFor([&] { return pane.progUpdates()->value() == 13; }));
    // These 7 bytes and the first one make up the announced 8. The finished page "<root/>" holds
    // no version, hence the malformed status.
    held->write("root/>\n");
    held->disconnectFromHost();
    ASSERT_TRUE(checkEnds());
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg, QStringLiteral("Malformed page received."));
}

TEST_F(TavrelUpdatesTest, TheProxyIsTheOneOfTheMomentOrNone)
{
    // Left by an earlier check while a proxy was set; none is set now.
    checker.HTTPProxyAddress = QStringLiteral("127.0.0.1");
    // If this address were kept, the request would go to port 1 and not to the test server.
    checker.HTTPProxyPort = 1;
    server.response = LocalHttpServer::reply(200, versionBody("5.0.0"));
    GlobalMethods::ShowCheckForUpdates(false);
    ASSERT_TRUE(checkEnds());
    // Reaching the server directly and clearing the address show that the environment is read
    // again for a new check.
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(checker.HTTPProxyAddress.isEmpty());

    LocalHttpServer proxy;
    // The proxy answers with a version older than the running one, so the status tells its reply
    // from the server's 5.0.0.
    proxy.response = LocalHttpServer::reply(200, versionBody("4.0"));
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(proxy.port()).toUtf8());
    GlobalPreferences::softwareUpdateLastMsg = QStringLiteral("Not checked.");
    GlobalMethods::ShowCheckForUpdates(false);
    ASSERT_TRUE(checkEnds());
    ASSERT_EQ(proxy.requests.size(), 1);
    // A request through a proxy carries the whole address in its first line, where a direct one
    // has just the path.
    EXPECT_TRUE(proxy.requests[0].requestLine.startsWith(
        "GET " + server.base().toUtf8() + "/versions.php?fullappname=Quillreel%205&"));
    // Still the one request from the first check: the second reached only the proxy.
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg,
        QStringLiteral("This copy is newer than posted on our site!"));
}

TEST_F(TavrelUpdatesTest, ANewerVersionOpensAFilledUpdateWindowForEachReply)
{
    checker.runningVersion = { 5, 1, 9 };
    check(true, versionBody("5.2"));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg,
        QStringLiteral("An update to version 5.2 is available."));
    ASSERT_EQ(updateWindows().size(), 1);
    wndUpdateAvailable* window = updateWindows().first();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(
        window->lblCurrentVersion()->text(), QStringLiteral("What's new in Quillreel 5 5.2:"));
    // This label does not follow checker.runningVersion, which is 5.1.9 here.
    EXPECT_EQ(window->lblThixVersionName()->text(), QStringLiteral("This Version: 5.0.0"));
    EXPECT_EQ(window->foundVersion, QStringLiteral("5.2"));
    EXPECT_EQ(window->downloadURL, QStringLiteral("https://example.org/q.tar.gz"));
    EXPECT_FALSE(window->chkDoNotRemind()->isChecked());
    // The page's notes are "<p>Notes</p>" in escaped form; the viewer shows their text without the
    // tags.
    EXPECT_EQ(window->htmlReleaseNotes()->toPlainText(), QStringLiteral("Notes"));

    check(false, versionBody("5.3"));
    // A silent check opens a window as well, and the first window is neither reused nor closed.
    EXPECT_EQ(updateWindows().size(), 2);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(TavrelUpdatesTest, ASkippedVersionIsShownOnlyToTheUserTickedAndWritesNothing)
{
    checker.runningVersion = { 5, 1, 9 };
    // Differs from the posted "5.2-rc" only in case, which the comparison ignores.
    GlobalPreferences::softwareUpdateIgnoreVersion = QStringLiteral("5.2-RC");
    check(false, versionBody("5.2-rc"));
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg,
        QStringLiteral("An update to version 5.2-rc is available."));
    EXPECT_TRUE(updateWindows().isEmpty());

    check(true, versionBody("5.2-rc"));
    ASSERT_EQ(updateWindows().size(), 1);
    // The user's own check shows the skipped version anyway, with the box ticked to reflect the
    // stored choice.
    EXPECT_TRUE(updateWindows().first()->chkDoNotRemind()->isChecked());
    // Still in upper case, so opening the window did not write the posted spelling over it.
    EXPECT_EQ(GlobalPreferences::softwareUpdateIgnoreVersion, QStringLiteral("5.2-RC"));
    EXPECT_TRUE(ui.messages.isEmpty());

    // The whole version text is compared: another text of the same version is shown.
    GlobalPreferences::softwareUpdateIgnoreVersion = QStringLiteral("5.2");
    // As numbers 5.2.0 and 5.2 are the same version, but the skip compares text, so a second
    // window joins the one already open.
    check(false, versionBody("5.2.0"));
    ASSERT_EQ(updateWindows().size(), 2);
}

TEST_F(TavrelUpdatesTest, DownloadOpensOnlyTheRepliesWebAddress)
{
    DesktopRecorder desktop(true);
    const struct {
        const char* macpath;
        // Only a web address from the reply is opened; a file address or an empty one is replaced
        // by the vendor's home page.
        QUrl opened;
    } cases[] = {
        { "https://example.org/q.tar.gz", QUrl(QStringLiteral("https://example.org/q.tar.gz")) },
        { "file:///etc/passwd", VendorAddresses::homePage() },
        { "", VendorAddresses::homePage() },
    };
    for (const auto& c : cases) {
        check(false,
            QByteArray("<root><quillreel><version>9</version><macpath>") + c.macpath
                + "</macpath></quillreel></root>");
        ASSERT_EQ(updateWindows().size(), 1) << c.macpath;
        // Becomes null when the window is deleted, so it can be tested after the click.
        const QPointer<wndUpdateAvailable> window = updateWindows().first();
        // Despite its name, this button is the one that opens the address.
        window->btnClose()->click();
        // The window is deleted through a posted event, which is delivered here by force.
        // Otherwise the window would still exist in the next round and the count of 1 would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << c.macpath;
        ASSERT_FALSE(desktop.opened.isEmpty());
        // Taking the entry out empties the list for the next round, so the check above it cannot
        // pass on an old address.
        EXPECT_EQ(desktop.opened.takeLast(), c.opened) << c.macpath;
    }
}

TEST_F(TavrelUpdatesTest, ReleaseNotesShowAsTheirTextWithNothingToFollow)
{
    // Once unescaped, the notes hold a bold word, an ampersand and a link to a local file. Of
    // these only the plain text may reach the viewer.
    check(false,
        "<root><quillreel><version>9.0</version><releasenotes>&lt;b&gt;New&lt;/b&gt; &amp; "
        "&lt;a href=&quot;file:///etc/passwd&quot;&gt;more&lt;/a&gt;</releasenotes></quillreel>"
        "</root>");
    ASSERT_EQ(updateWindows().size(), 1);
    HTMLViewerTVQ* notes = updateWindows().first()->htmlReleaseNotes();
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("New & more"));
    // toHtml() writes out the formatting the viewer holds, so a link that survived would appear as
    // an href and bold text as a font weight, neither of which shows in the plain text.
    EXPECT_FALSE(notes->toHtml().contains(QStringLiteral("href"), Qt::CaseInsensitive));
    EXPECT_FALSE(notes->toHtml().contains(QStringLiteral("font-weight:700")));
}

} // namespace
