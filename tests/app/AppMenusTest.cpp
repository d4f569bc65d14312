// The program's menus as the user meets them: the application's enabling and commands
// in the menus of whatever window is in front, Open Recent, the Window menu and the
// About box.
#include "ProgramFixture.h"

#include "app/AppMenuHandlers.h"
#include "app/menuMain.h"
#include "app/wndAbout.h"
#include "foundation/ApplicationIdentity.h"
#include "foundation/myFileTypes.h"
#include "services/TavrelUpdates.h"
#include "support/DesktopRecorder.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTcpSocket>
#include <QWindow>

#include <memory>

// Exported by Qt's GUI library without a public header, hence the declaration here. It feeds a key
// in as the window system would, so menu shortcuts are matched, which an event sent straight to a
// widget would miss.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
    Qt::KeyboardModifiers modifiers, const QString& text = QString(), bool autorepeat = false,
    ushort count = 1);

namespace {

const QString kRecent = QStringLiteral("RecentArray");
const QString kWindowArray = QStringLiteral("WindowArray");

// The program after a successful start-up, with its menus and the application's menu
// handlers, without running the start-up itself.
class AppMenus : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The builder is in place before a test makes its first window, and the former one is kept
        // for TearDown.
        previousBuilder_ = MenuBarBuilder::install(&menus_);
        myFileTypes::Initialize();
        _ApplicationAddMenuHandlers();
        // Stands in for the end of the start-up, which these tests skip.
        GlobalMethods::bStillLoading = false;
    }
    void TearDown() override
    {
        // The base is torn down while menus_ is still installed; the former builder returns before
        // menus_, a member of this fixture, is destroyed.
        ProgramFixture::TearDown();
        MenuBarBuilder::install(previousBuilder_);
    }

    // A new project window, in front.
    wndMain* newProject()
    {
        app._FileNew_Action();
        return frontProject();
    }
    wndMain* openProject(const QString& name)
    {
        app.Event_OpenDocument(document(name));
        return frontProject();
    }
    static wndMain* frontProject()
    {
        // The list runs from front to back, so the first window is the one in front. Null means
        // that no window is open or that another kind, such as the About box, is in front.
        const QList<WindowTVQ*> windows = WindowTVQ::WindowList();
        return windows.isEmpty() ? nullptr : qobject_cast<wndMain*>(windows.first());
    }

    // The visible items of the window's Open Recent submenu as "text|enabled", a
    // separator as "-|enabled".
    static QStringList recentMenu(WindowTVQ* window)
    {
        window->runMenuEnabling();
        QStringList rows;
        // Twelve places are enough for the full submenu: ten files, the divider and Clear Menu.
        for (int i = 0; i < 12; ++i) {
            const QAction* item = window->FindMenuItem(kRecent, i);
            if (item != nullptr && item->isVisible()) {
                rows << (item->isSeparator() ? QStringLiteral("-") : item->text())
                        + (item->isEnabled() ? QStringLiteral("|on") : QStringLiteral("|off"));
            }
        }
        return rows;
    }

    // The window list of the window's Window menu as its texts, "*" marking the
    // checked entry.
    static QStringList windowMenu(WindowTVQ* window)
    {
        window->runMenuEnabling();
        const QMenu* menu = window->findChild<QMenu*>(QStringLiteral("WindowMenu"));
        QStringList rows;
        for (const QAction* item : menu->actions()) {
            // The name keeps the menu's other actions out of the rows.
            if (item->objectName() == kWindowArray && item->isVisible()) {
                rows << (item->isChecked() ? QStringLiteral("*") : QString()) + item->text();
            }
        }
        return rows;
    }

    static QAction* windowEntry(WindowTVQ* window, const QString& text)
    {
        // Index 1 is the first window of the list, and the walk ends at the first index without an
        // item. Of two entries with one title the upper one is returned.
        for (qint32 i = 1; QAction* item = window->FindMenuItem(kWindowArray, i); ++i) {
            if (item->text() == text) {
                return item;
            }
        }
        return nullptr;
    }

    static void choose(WindowTVQ* window, const QString& name, qint32 index = -1)
    {
        // Enabling brings the window list up to date before an entry is looked up by its place. An
        // index of -1 stands for a command outside an array. A failed ASSERT leaves this helper
        // but not the test that called it.
        window->runMenuEnabling();
        QAction* item = window->FindMenuItem(name, index);
        ASSERT_NE(item, nullptr) << name.toStdString();
        ASSERT_TRUE(item->isEnabled()) << name.toStdString();
        item->trigger();
    }

    static void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // windowHandle() is null until the window has a native window, so it must have been shown
        // first.
        qt_handleKeyEvent(window->windowHandle(), QEvent::KeyPress, key, modifiers);
        qt_handleKeyEvent(window->windowHandle(), QEvent::KeyRelease, key, modifiers);
    }

    static bool activate(QWidget* window)
    {
        // The window system grants activation later, so the result is waited for; callers assert
        // it before they press keys.
        window->activateWindow();
        return waitFor([window] { return window->isActiveWindow(); });
    }

    static wndAbout* openAbout()
    {
        for (WindowTVQ* window : WindowTVQ::WindowList()) {
            if (auto* about = qobject_cast<wndAbout*>(window)) {
                return about;
            }
        }
        return nullptr;
    }

private:
    menuMain menus_;
    MenuBarBuilder* previousBuilder_ = nullptr;
};

} // namespace

TEST_F(AppMenus, OpenRecentListsTheFilesThenTheDividerAndClearMenu)
{
    wndMain* window = newProject();
    EXPECT_EQ(recentMenu(window), QStringList({ "Clear Menu|off" }));

    for (int i = 1; i <= 10; ++i) {
        app.AddFileToRecent(document(QStringLiteral("%1.qrl").arg(i)));
    }
    QStringList expected;
    // Newest first: 10.qrl was added last and leads, 1.qrl ends the files.
    for (int i = 10; i >= 1; --i) {
        expected << QStringLiteral("%1.qrl|on").arg(i);
    }
    expected << "-|off"
             << "Clear Menu|on";
    EXPECT_EQ(recentMenu(window), expected);

    // An eleventh drops the oldest.
    app.AddFileToRecent(document(QStringLiteral("11.qrl")));
    // Index 9 is the tenth file, 1.qrl; with 11.qrl put in front the list is back to twelve rows.
    expected.removeAt(9);
    expected.prepend("11.qrl|on");
    EXPECT_EQ(recentMenu(window), expected);

    // A window made now shows the same list.
    EXPECT_EQ(recentMenu(newProject()), expected);
}

// Entries are files whatever their names: a project named "Clear Menu" or "-" opens,
// and an "&" is shown as typed.
TEST_F(AppMenus, OpenRecentEntriesAreFilesWhateverTheirNames)
{
    for (const char* name : { "Clear Menu", "-", "Tom & Jerry.qrl" }) {
        app.AddFileToRecent(document(QString::fromLatin1(name)));
    }
    wndMain* window = newProject();
    // The last one added leads. Qt shows "&&" as a plain "&", where a single one would mark a
    // mnemonic. Rows 1 and 3 differ although both read "-": the first is a file and on, the other
    // the divider and off.
    EXPECT_EQ(recentMenu(window),
        QStringList({ "Tom && Jerry.qrl|on", "-|on", "Clear Menu|on", "-|off", "Clear Menu|on" }));
    EXPECT_FALSE(window->FindMenuItem(kRecent, 1)->isSeparator());

    // Opening a listed file does not move it up, so places 2, 1 and 0 still hold the files added
    // first, second and third.
    choose(window, kRecent, 2);
    EXPECT_EQ(frontProject()->documentTitle(), QStringLiteral("Clear Menu"));
    choose(frontProject(), kRecent, 1);
    EXPECT_EQ(frontProject()->documentTitle(), QStringLiteral("-"));
    choose(frontProject(), kRecent, 0);
    EXPECT_EQ(frontProject()->documentTitle(), QStringLiteral("Tom & Jerry.qrl"));
    EXPECT_EQ(app.RecentFiles().size(), 3);
    EXPECT_TRUE(ui.messages.isEmpty());

    // The real Clear Menu, by its place.
    choose(frontProject(), kRecent, 4);
    EXPECT_TRUE(app.RecentFiles().isEmpty());
    EXPECT_EQ(recentMenu(frontProject()), QStringList({ "Clear Menu|off" }));
}

// An entry whose file went while a listed file was added again leaves the submenu in
// that call, so the count of the enabling and the submenu never disagree.
TEST_F(AppMenus, GoneEntriesLeaveTheSubmenuWhenAListedFileIsAddedAgain)
{
    for (const char* name : { "a.qrl", "b.qrl", "c.qrl" }) {
        app.AddFileToRecent(document(QString::fromLatin1(name)));
    }
    wndMain* window = newProject();
    ASSERT_TRUE(QFile::remove(files.file(QStringLiteral("a.qrl"))));
    // b.qrl is listed already: adding it again keeps it below c.qrl and drops a.qrl, whose file is
    // gone.
    app.AddFileToRecent(QFileInfo(files.file(QStringLiteral("b.qrl"))));
    EXPECT_EQ(
        recentMenu(window), QStringList({ "c.qrl|on", "b.qrl|on", "-|off", "Clear Menu|on" }));
}

TEST_F(AppMenus, ClearMenuThenQuitWritesNoRecentDocuments)
{
    app.AddFileToRecent(document(QStringLiteral("a.qrl")));
    // With one file, place 0 is the file, 1 the divider and 2 Clear Menu.
    choose(newProject(), kRecent, 2);
    app.Event_Close();
    const QByteArray written = contents(config.file(QStringLiteral("net.tavrel.quillreel.xml")));
    // Checked first, since an empty read would also lack the key and pass the next check for the
    // wrong reason.
    EXPECT_FALSE(written.isEmpty());
    EXPECT_FALSE(written.contains("NSRecentDocuments"));
}

TEST_F(AppMenus, WindowMenuListsTheWindowsFrontmostFirstByTheirTitles)
{
    wndMain* first = newProject();
    wndMain* second = newProject();
    // The star marks the front window, not the window that owns the menu, so both copies mark the
    // second project.
    EXPECT_EQ(windowMenu(second), QStringList({ "*untitled project 2", "untitled project" }));
    // Every window's copy shows the same list.
    EXPECT_EQ(windowMenu(first), QStringList({ "*untitled project 2", "untitled project" }));

    // A modified window reads as its title; "&" as typed.
    first->MarkProjectModified();
    EXPECT_EQ(windowMenu(first), QStringList({ "*untitled project 2", "untitled project" }));
    openProject(QStringLiteral("Tom & Jerry.qrl"));
    EXPECT_EQ(windowMenu(first),
        QStringList({ "*Tom && Jerry.qrl", "untitled project 2", "untitled project" }));

    // Never the About box, which leaves the mark to nobody while it is in front.
    app._HelpAbout_Action();
    ASSERT_NE(openAbout(), nullptr);
    EXPECT_EQ(windowMenu(first),
        QStringList({ "Tom && Jerry.qrl", "untitled project 2", "untitled project" }));

    // Choosing an entry brings its window to the front.
    choose(first, kWindowArray, 3);
    EXPECT_EQ(WindowTVQ::WindowList().first(), first);
    EXPECT_EQ(windowMenu(first).first(), QStringLiteral("*untitled project"));
    // Takes off the mark set above, so no unsaved change is left on the window at the end.
    first->SetWindowModifiedTVQ(false);
}

TEST_F(AppMenus, WindowEntriesOfOneTitleRaiseTheirOwnWindowAndClosedOnesNothing)
{
    wndMain* a = openProject(QStringLiteral("a/same.qrl"));
    wndMain* b = openProject(QStringLiteral("b/same.qrl"));
    ASSERT_NE(a, b);
    EXPECT_EQ(windowMenu(b), QStringList({ "*same.qrl", "same.qrl" }));
    // Titles cannot tell the two apart, so they are chosen by place: b is in front at 1 and a
    // follows at 2.
    choose(b, kWindowArray, 2);
    EXPECT_EQ(WindowTVQ::WindowList().first(), a);
    windowMenu(a);
    choose(a, kWindowArray, 2);
    EXPECT_EQ(WindowTVQ::WindowList().first(), b);

    // The menu of a was built while c was open; c has closed since.
    wndMain* c = newProject();
    // c was in front; a is shown again and its list rebuilt, so that it holds an entry for c.
    a->ShowTVQ();
    windowMenu(a);
    const QPointer<QAction> entryOfC = windowEntry(a, QStringLiteral("untitled project"));
    ASSERT_NE(entryOfC, nullptr);
    const QPointer<wndMain> closed(c);
    c->close();
    // close() leaves the deletion to a posted event; without an event loop running, it has to be
    // delivered by hand before the pointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(closed.isNull());
    const QList<WindowTVQ*> before = WindowTVQ::WindowList();
    ASSERT_FALSE(entryOfC.isNull());
    // Triggered directly, because choose would run the enabling and rebuild the list without c.
    entryOfC->trigger();
    EXPECT_EQ(WindowTVQ::WindowList(), before);
}

TEST_F(AppMenus, BringAllToFrontWhileAWindowIsNotMinimised)
{
    wndMain* window = newProject();
    const auto bringAll = [&](WindowTVQ* in) {
        in->runMenuEnabling();
        return in->FindMenuItem(QStringLiteral("WindowBringAlltoFront"))->isEnabled();
    };
    EXPECT_TRUE(bringAll(window));
    window->MinimizeTVQ();
    ASSERT_TRUE(waitFor([&] { return window->IsMinimizedTVQ(); }));
    EXPECT_FALSE(bringAll(window));
    EXPECT_EQ(windowMenu(window), QStringList({ "untitled project" })) << "no mark";

    app._HelpAbout_Action();
    ASSERT_NE(openAbout(), nullptr);
    // The About box counts as a window that is not minimised, although the Window menu does not
    // list it.
    EXPECT_TRUE(bringAll(window));
    EXPECT_TRUE(bringAll(openAbout()));
}

// Whatever window is in front, the application's commands are there.
TEST_F(AppMenus, ApplicationCommandsAreEnabledInEveryWindow)
{
    wndMain* project = newProject();
    app._HelpAbout_Action();
    wndAbout* about = openAbout();
    ASSERT_NE(about, nullptr);
    for (WindowTVQ* window : { static_cast<WindowTVQ*>(project), static_cast<WindowTVQ*>(about) }) {
        window->runMenuEnabling();
        for (const char* name : { "FileNew", "FileOpen", "EditPreferences", "EditSpecialCharacters",
                 "HelpAbout", "HelpCheckforUpdates", "HelpHelp", "HelpReportaBug" }) {
            const QAction* item = window->FindMenuItem(QString::fromLatin1(name));
            ASSERT_NE(item, nullptr) << name;
            EXPECT_TRUE(item->isEnabled()) << name << " in " << window->metaObject()->className();
        }
    }
    // The About box has a close box only.
    EXPECT_TRUE(about->FindMenuItem(QStringLiteral("FileClose"))->isEnabled());
    EXPECT_FALSE(about->FindMenuItem(QStringLiteral("WindowMinimize"))->isEnabled());
    EXPECT_FALSE(about->FindMenuItem(QStringLiteral("WindowZoom"))->isEnabled());
    EXPECT_FALSE(about->FindMenuItem(QStringLiteral("FileSave"))->isEnabled());

    // New from the About box's menus.
    choose(about, QStringLiteral("FileNew"));
    EXPECT_EQ(projectTitles(), QStringList({ "untitled project", "untitled project 2" }));
}

TEST_F(AppMenus, AboutTwiceLeavesOneBoxInFront)
{
    newProject();
    app._HelpAbout_Action();
    wndAbout* about = openAbout();
    ASSERT_NE(about, nullptr);
    // A second project covers the box, so that choosing the command has to bring the existing one
    // forward.
    newProject();
    choose(frontProject(), QStringLiteral("HelpAbout"));
    EXPECT_EQ(WindowTVQ::WindowList().first(), about);
    int boxes = 0;
    // Counts top-level widgets rather than WindowList, so a second box that was hidden would show
    // up too.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        boxes += qobject_cast<wndAbout*>(widget) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(boxes, 1);

    EXPECT_EQ(about->lblAppVersion->text(), QStringLiteral("Version 5.0.0"));
    EXPECT_EQ(about->lblAppName->text(), QStringLiteral("Quillreel"));
    EXPECT_EQ(about->lblAppName->font().pixelSize(), 14);
    EXPECT_TRUE(about->lblAppName->font().bold());
    EXPECT_EQ(about->lblAppVersion->font().pixelSize(), 10);
    EXPECT_EQ(about->size(), QSize(284, 225));
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_TRUE(about->windowTitle().isEmpty());
    EXPECT_FALSE(about->IncludeInWindowMenu);
    EXPECT_EQ(about->lblCopyright->text().count(QLatin1Char('\n')), 1);
}

TEST_F(AppMenus, CloseShortcutClosesOnlyTheWindowInFront)
{
    wndMain* a = newProject();
    wndMain* b = newProject();
    app._HelpAbout_Action();
    const QPointer<wndAbout> about(openAbout());
    ASSERT_TRUE(activate(about));
    // A project window answers to the same keys, as the second half shows, so the count of two
    // checks that they reached the box alone.
    pressKey(about, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(about.isNull());
    EXPECT_EQ(App::ProjectWindows().size(), 2);

    const QPointer<wndMain> front(a);
    a->ShowTVQ();
    ASSERT_TRUE(activate(a));
    pressKey(a, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(front.isNull());
    EXPECT_EQ(App::ProjectWindows(), QList<wndMain*>({ b }));
}

TEST_F(AppMenus, ReportABugOpensTheSupportPageFromTheServerBase)
{
    DesktopRecorder desktop(true);
    // The build's own server base, not the fixture's local one.
    ApplicationIdentity::setVendorServerBase(QString());
    choose(newProject(), QStringLiteral("HelpReportaBug"));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first().toString(QUrl::FullyEncoded),
        ApplicationIdentity::vendorServerBase()
            + QStringLiteral("/support/index.php?autosetapp=quillreel"));
    EXPECT_TRUE(ApplicationIdentity::vendorServerBase().startsWith(QStringLiteral("https://")));
}

// Quit asks every window to close and stops at the first that refuses: the program
// keeps running with it, and nothing is written until the program really ends.
TEST_F(AppMenus, QuitStopsAtAWindowThatRefusesToClose)
{
    const QString preferences = config.file(QStringLiteral("net.tavrel.quillreel.xml"));
    // Both start with the failing value, so a timer that does not fire cannot pass the test.
    bool stillOpen = false;
    bool preferencesWritten = true;
    // run goes through the start-up itself, so the flag that SetUp cleared is set again.
    GlobalMethods::bStillLoading = true;
    const int status = run({}, [&] {
        wndMain* window = frontProject();
        ASSERT_NE(window, nullptr);
        // An unsaved change makes the window ask before it closes, and the Cancel below refuses
        // the quit.
        window->MarkProjectModified();
        // Whatever the start-up wrote, nothing may be written while the run goes on.
        QFile::remove(preferences);
        ui.questionAnswers = { MessageButton::Cancel };
        choose(window, QStringLiteral("FileQuit"));
        // The look is taken 200 ms later, from the running event loop, so a quit that went on
        // despite the refusal would show. The guard turns null if the window was deleted
        // meanwhile.
        QTimer::singleShot(200, [&, guard = QPointer<wndMain>(window)] {
            stillOpen = !guard.isNull() && guard->isVisible();
            preferencesWritten = QFile::exists(preferences);
            // This answer lets the window go, so the second quit ends the program and run returns.
            ui.questionAnswers = { MessageButton::Alternate };
            choose(guard, QStringLiteral("FileQuit"));
        });
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(preferencesWritten);
    EXPECT_TRUE(QFile::exists(preferences)) << "written once the program has ended";
}

TEST_F(AppMenus, CheckForUpdatesIsAUsersCheckRefusedWhileOneRuns)
{
    // The server outlives the test's own variables.
    const auto held = std::make_shared<QPointer<QTcpSocket>>();
    // Keeps the socket and sends no answer, so the check stays under way until the test replies.
    vendor.respond
        = [held](QTcpSocket* socket, const LocalHttpServer::Request&) { *held = socket; };
    GlobalMethods::xUpdateChecker = new TavrelUpdates(&app);
    wndMain* project = newProject();

    choose(project, QStringLiteral("HelpCheckforUpdates"));
    // Waits until the request has reached the server, so the second command falls in the middle of
    // the first check.
    ASSERT_TRUE(waitFor([held] { return *held != nullptr; }));
    choose(project, QStringLiteral("HelpCheckforUpdates"));
    EXPECT_EQ(messages.texts,
        QStringList({ "Cannot check for updates while another update checking process is "
                      "still active." }));

    (*held)->write(
        LocalHttpServer::reply(200, "<root><quillreel><version>0.9</version></quillreel></root>"));
    (*held)->disconnectFromHost();
    // The first message is the refusal and the second the result. The posted version 0.9 is below
    // the program's 5.0.0, hence the wording about a newer copy.
    ASSERT_TRUE(waitFor([this] { return messages.texts.size() == 2; }));
    EXPECT_EQ(messages.texts.last(),
        QStringLiteral("Software Update check has been run.\n\nThis copy is newer than posted "
                       "on our site!"));
    // The refused command sent no request of its own.
    EXPECT_EQ(vendor.requests.size(), 1);
}
