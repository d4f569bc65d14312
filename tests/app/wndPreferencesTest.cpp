#include "app/wndPreferences.h"
#include "app/menuMain.h"
#include "foundation/ApplicationIdentity.h"
#include "foundation/DateTotalSeconds.h"
#include "foundation/GlobalMethodsState.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/LocalImages.h"
#include "services/LocalHttpServer.h"
#include "services/TavrelUpdates.h"
#include "support/RecordingUi.h"
#include "support/WaitFor.h"
#include "toolbar/HIToolbar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

// The preferences window as the application opens it, with the test's own pictures and
// menus; the preferences in memory are put back afterwards.
class PreferencesWindow : public testing::Test {
protected:
    // The members below have already copied the previous preferences when this body runs, so
    // overwriting the globals here loses nothing.
    PreferencesWindow()
    {
        for (QImage* picture :
            { &LocalImages::pToolbarGeneral, &LocalImages::pToolbarSoftwareUpdate }) {
            // The list order fixes the indexes the destructor uses: General is saved at 0,
            // Software Update at 1.
            saved_.append(*picture);
            *picture = QImage(32, 32, QImage::Format_ARGB32);
            // A QImage made from a size alone has undefined pixels, so it is filled before
            // anything can draw it.
            picture->fill(Qt::darkBlue);
        }
        GlobalPreferences::SCRInstallOnLaunch = true;
        GlobalPreferences::CheckUpdatesAtStartup = true;
        GlobalPreferences::softwareUpdateLastMsg = QStringLiteral("Not checked.");
        // With a last check of zero the window shows the stored message where the date would be; a
        // later test reads "Not checked." there.
        GlobalPreferences::softwareUpdateLastCheck = 0;
        GlobalPreferences::winPrefsToolbarHidden = false;
        GlobalPreferences::winPrefsToolbarLastPanel = 0;
        GlobalPreferences::winPrefsToolbarView = 0;
    }
    ~PreferencesWindow() override
    {
        // Removes a window the test left open. Where the test has already closed or deleted it,
        // openWindow() gives null and the delete does nothing.
        delete wndPreferences::openWindow();
        // A null receiver flushes the deferred deletions of every object, so a window that was
        // closed but not yet destroyed goes here too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The old builder returns before menus_ is destroyed with the fixture's members; otherwise
        // the installed pointer would outlive its object.
        MenuBarBuilder::install(previousMenus_);
        LocalImages::pToolbarGeneral = saved_.at(0);
        LocalImages::pToolbarSoftwareUpdate = saved_.at(1);
        // The preferences go back after the window is gone, so that nothing it writes on its way
        // out reaches the next test.
        GlobalPreferences::SCRInstallOnLaunch = scr_;
        GlobalPreferences::CheckUpdatesAtStartup = check_;
        GlobalPreferences::softwareUpdateLastMsg = message_;
        GlobalPreferences::softwareUpdateLastCheck = last_;
        GlobalPreferences::winPrefsToolbarHidden = hidden_;
        GlobalPreferences::winPrefsToolbarLastPanel = panel_;
        GlobalPreferences::winPrefsToolbarView = view_;
    }

    // Opens the window through the application's own command and waits until it is on screen. The
    // pointer is for use only: a test may delete the window, and the destructor deals with one
    // that is left. The checks are EXPECT because gtest's ASSERT cannot be used in a function that
    // returns a value.
    wndPreferences* open()
    {
        wndPreferences::ShowPreferencesWindow();
        wndPreferences* window = wndPreferences::openWindow();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(waitFor([window] { return window->isVisible(); }));
        return window;
    }

    // Finds the item by object name, since the caption of the toolbar item changes between "Show
    // Toolbar" and "Hide Toolbar". The result is null when no item has that name.
    static QAction* menuItem(wndPreferences* window, const char* name)
    {
        return window->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }

    RecordingUi ui;
    menuMain menus_;
    // Has to stay below menus_: members are initialised in declaration order, and install() takes
    // the address of menus_ and hands back the builder it replaces.
    MenuBarBuilder* previousMenus_ = MenuBarBuilder::install(&menus_);

private:
    QList<QImage> saved_;
    // These initialisers run before the constructor's body and so catch the values from before the
    // test. Moving the copies behind the assignments there would save the test's own values.
    bool scr_ = GlobalPreferences::SCRInstallOnLaunch;
    bool check_ = GlobalPreferences::CheckUpdatesAtStartup;
    QString message_ = GlobalPreferences::softwareUpdateLastMsg;
    double last_ = GlobalPreferences::softwareUpdateLastCheck;
    bool hidden_ = GlobalPreferences::winPrefsToolbarHidden;
    qint32 panel_ = GlobalPreferences::winPrefsToolbarLastPanel;
    qint32 view_ = GlobalPreferences::winPrefsToolbarView;
};

} // namespace

// The content takes its height from the pane shown, 53 for General and 216 for Software Update,
// while the title and the stored pane index follow the same switch.
TEST_F(PreferencesWindow, PanesFitTheirControlsAndTitleTheWindow)
{
    wndPreferences* window = open();
    EXPECT_EQ(window->content()->width(), 481);
    EXPECT_EQ(window->content()->height(), 53);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("General"));
    EXPECT_EQ(window->panMain()->y(), 1);
    EXPECT_EQ(window->panMain()->currentIndex(), 0);

    window->macToolbarPreferences_ItemClicked(wndPreferences::softwareUpdateIdentifier());
    EXPECT_EQ(window->content()->height(), 216);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Software Update"));
    EXPECT_EQ(window->panMain()->currentIndex(), 1);
    EXPECT_EQ(GlobalPreferences::winPrefsToolbarLastPanel, 1);
    // The item of the pane shown is the selected one.
    HIToolbar* toolbar = window->macToolbarPreferences();
    // Item() returns an optional that is dereferenced below, so the test first waits until the
    // toolbar has its items.
    ASSERT_TRUE(
        waitFor([&] { return toolbar->Item(wndPreferences::generalIdentifier()).has_value(); }));
    // Names the pane that is already shown, so the selection is applied again now that the toolbar
    // has items to carry it.
    window->ChangeTitle(1, false);
    EXPECT_TRUE(toolbar->Item(wndPreferences::softwareUpdateIdentifier())->Selected());
    EXPECT_FALSE(toolbar->Item(wndPreferences::generalIdentifier())->Selected());

    // Letter case does not matter; the pane shown again changes nothing stored.
    GlobalPreferences::winPrefsToolbarLastPanel = 7;
    // No pane has index 7, so it serves as a marker: had this click stored the pane again, the
    // value would have become 1.
    window->macToolbarPreferences_ItemClicked(wndPreferences::softwareUpdateIdentifier().toUpper());
    EXPECT_EQ(GlobalPreferences::winPrefsToolbarLastPanel, 7);
    EXPECT_EQ(window->content()->height(), 216);

    window->macToolbarPreferences_ItemClicked(wndPreferences::generalIdentifier());
    EXPECT_EQ(window->content()->height(), 53);
    EXPECT_EQ(GlobalPreferences::winPrefsToolbarLastPanel, 0);
    // An unknown identifier would have left a message, so an empty list shows that the clicks
    // above were all recognised.
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(PreferencesWindow, StoredPaneIsClampedAndOnlyAChangeIsStored)
{
    struct Case {
        qint32 stored;
        int pane;
        qint32 storedAfter;
        int contentHeight;
    };
    // A stored 5 lies past the last pane, so pane 1 opens and 1 is written back. A stored -2 opens
    // pane 0, but the preference stays -2 because landing on pane 0 is not a change. A stored 1 is
    // in range and stays as it is.
    for (const Case& c : { Case { 5, 1, 1, 216 }, Case { -2, 0, -2, 53 }, Case { 1, 1, 1, 216 } }) {
        SCOPED_TRACE(c.stored);
        GlobalPreferences::winPrefsToolbarLastPanel = c.stored;
        wndPreferences* window = open();
        EXPECT_EQ(window->panMain()->currentIndex(), c.pane);
        EXPECT_EQ(GlobalPreferences::winPrefsToolbarLastPanel, c.storedAfter);
        EXPECT_EQ(window->content()->height(), c.contentHeight);
        // Without this the next open() would just raise the same window, and the new stored value
        // would never be read.
        delete window;
    }
}

TEST_F(PreferencesWindow, ShowsTheStoredValuesWithoutWritingThem)
{
    GlobalPreferences::SCRInstallOnLaunch = false;
    GlobalPreferences::CheckUpdatesAtStartup = true;
    // The markup shows that the label prints tags as they are: as rich text, the message would
    // lose them.
    GlobalPreferences::softwareUpdateLastMsg = QStringLiteral("<b>Error: </b>");
    wndPreferences* window = open();
    EXPECT_FALSE(window->chkSCR()->isChecked());
    EXPECT_TRUE(window->chkSUCheckAtStartup()->isChecked());
    EXPECT_EQ(window->lblLastThisCheck()->text(), QStringLiteral("<b>Error: </b>"));
    EXPECT_EQ(window->lblLastThisCheck()->textFormat(), Qt::PlainText);
    // The layout's "Never" is never shown.
    EXPECT_EQ(window->lblLastChecked()->text(), QStringLiteral("Not checked."));
    EXPECT_FALSE(window->progUpdates()->isVisible());

    // Loading into the check boxes writes nothing back, even when the toggle fires.
    GlobalPreferences::SCRInstallOnLaunch = true;
    window->chkSCR()->setChecked(false);
    GlobalPreferences::SCRInstallOnLaunch = false;
    window->ConfigureControls();
    EXPECT_FALSE(GlobalPreferences::SCRInstallOnLaunch);

    // The user's change is written at once.
    window->chkSCR()->click();
    // click() toggles the box as a user would: this one was unticked, so false becomes true, and
    // the next one was ticked, so true becomes false.
    EXPECT_TRUE(GlobalPreferences::SCRInstallOnLaunch);
    window->chkSUCheckAtStartup()->click();
    EXPECT_FALSE(GlobalPreferences::CheckUpdatesAtStartup);
}

TEST_F(PreferencesWindow, LastCheckReadsAsShortDateAndTime)
{
    const QDateTime when(QDate(2024, 3, 9), QTime(14, 5));
    GlobalPreferences::softwareUpdateLastCheck = DateTotalSeconds::fromDateTime(when);
    wndPreferences* window = open();
    // The expected text is built with the machine's own locale, so the test holds under any
    // regional format. Date and time are formatted apart and joined by one space.
    const QLocale locale = QLocale::system();
    EXPECT_EQ(window->lblLastChecked()->text(),
        locale.toString(when.date(), QLocale::ShortFormat) + u' '
            + locale.toString(when.time(), QLocale::ShortFormat));
}

TEST_F(PreferencesWindow, ComesUpInTheMiddleOfTheScreen)
{
    const wndPreferences* window = open();
    const QRect screen = window->screen()->availableGeometry();
    // manhattanLength() adds the horizontal and vertical distances, so 15 pixels across and 25
    // down just pass. The slack leaves room for the window frame and rounding.
    EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 40);
}

TEST_F(PreferencesWindow, SecondCommandOnlyRaisesTheOpenWindow)
{
    wndPreferences* window = open();
    EXPECT_FALSE(window->IncludeInWindowMenu);
    window->chkSUCheckAtStartup()->setChecked(false);
    // The box is now unticked while the preference says true. Had either command below reloaded
    // the window, the box would be ticked again at the end.
    GlobalPreferences::CheckUpdatesAtStartup = true;
    GlobalPreferences::ShowPreferencesWindow();
    wndPreferences::ShowPreferencesWindow();
    EXPECT_EQ(wndPreferences::openWindow(), window);
    int count = 0;
    // openWindow() can name one window at most, so a second one would show up only by counting the
    // top-level widgets.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        count += qobject_cast<wndPreferences*>(widget) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(window->chkSUCheckAtStartup()->isChecked());
}

TEST_F(PreferencesWindow, HiddenToolbarIsOfferedAndItsStateStoredAtClose)
{
    GlobalPreferences::winPrefsToolbarHidden = true;
    // A QPointer turns null when its window is destroyed, which the end of this test checks; a
    // plain pointer would dangle there.
    QPointer<wndPreferences> window = open();
    EXPECT_FALSE(window->IsMacTBToolbarVisibleTVQ());
    EXPECT_EQ(window->content()->height(), 53);
    // Captions and enabled states are brought up to date by this call, so it is repeated after the
    // toolbar changes and before the item is read again.
    window->runMenuEnabling();
    QAction* hideShow = menuItem(window, "ViewHideShowToolbar");
    ASSERT_NE(hideShow, nullptr);
    EXPECT_EQ(hideShow->text(), QStringLiteral("Show Toolbar"));
    EXPECT_TRUE(hideShow->isEnabled());
    // The toolbar cannot be customised, so that item stays off.
    EXPECT_FALSE(menuItem(window, "ViewCustomizeToolbar")->isEnabled());

    hideShow->trigger();
    EXPECT_TRUE(waitFor([&] { return window->IsMacTBToolbarVisibleTVQ(); }));
    window->runMenuEnabling();
    EXPECT_EQ(hideShow->text(), QStringLiteral("Hide Toolbar"));
    // The toolbar adds its own height; the content keeps the pane's.
    EXPECT_EQ(window->content()->height(), 53);

    window->close();
    // The test began with true stored; the toolbar is visible at the close, so false takes its
    // place.
    EXPECT_FALSE(GlobalPreferences::winPrefsToolbarHidden);
    // The closed window is destroyed by a deferred deletion, which is carried out here without
    // going back to an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(wndPreferences::openWindow(), nullptr);
}

TEST_F(PreferencesWindow, UnknownToolbarItemBeepsAndSaysSo)
{
    wndPreferences* window = open();
    window->macToolbarPreferences_ItemClicked(QStringLiteral("net.example.other"));
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(ui.messages,
        QList<QString>({ "Event was not handled for this toolbar item. Please contact Tavrel "
                         "Software." }));
    EXPECT_EQ(window->panMain()->currentIndex(), 0);
}

TEST_F(PreferencesWindow, DefaultItemsAreTheTwoPanes)
{
    wndPreferences* window = open();
    QStringList defaults;
    // The list is filled through the reference, and the comparison covers order as well: General
    // first, then Software Update.
    window->macToolbarPreferences_DefaultItems(defaults);
    EXPECT_EQ(defaults,
        QStringList(
            { wndPreferences::generalIdentifier(), wndPreferences::softwareUpdateIdentifier() }));
}

TEST_F(PreferencesWindow, CheckNowRunsAUsersCheckThatThePaneFollows)
{
    LocalHttpServer server;
    server.response
        = LocalHttpServer::reply(200, "<root><quillreel><version>0.9</version></quillreel></root>");
    // Sends the check to the local server, whose reply posts version 0.9, lower than the program's
    // own, hence the "newer than posted" result.
    ApplicationIdentity::setVendorServerBase(server.base());
    TavrelUpdates checker;
    GlobalMethods::xUpdateChecker = &checker;
    wndPreferences* window = open();

    window->btnUpdateCheck()->click();
    // The button is disabled while a check runs, so its return to enabled below marks the end of
    // the check.
    EXPECT_FALSE(window->btnUpdateCheck()->isEnabled());
    EXPECT_EQ(window->lblLastThisCheck()->text(), QStringLiteral("Checking..."));
    EXPECT_TRUE(waitFor([window] { return window->btnUpdateCheck()->isEnabled(); }));
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(window->lblLastThisCheck()->text(),
        QStringLiteral("This copy is newer than posted on our site!"));
    // The expected text comes from the time the check itself stored, so the test need not know the
    // clock.
    EXPECT_EQ(window->lblLastChecked()->text(),
        SoftwareUpdatePane::LastCheckedText(GlobalPreferences::softwareUpdateLastCheck));
    EXPECT_EQ(ui.messages,
        QList<QString>({ "Software Update check has been run.\n\nThis copy is newer than "
                         "posted on our site!" }));

    // The checker is a local of this test, so the global pointer is cleared before it goes out of
    // scope.
    GlobalMethods::xUpdateChecker = nullptr;
    ApplicationIdentity::setVendorServerBase(QString());
}
