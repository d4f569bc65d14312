/*
 * Checks the program's menu bar, first as a structure and then at work. The structure test turns
 * the whole tree into text rows and compares them with a written list, so a changed name, caption,
 * shortcut or order shows up as a differing row. Another test triggers Quit and counts the
 * request. The last installs the builder for a real project window and types Ctrl+S into it to see
 * when Save is live. The installed builder and the toolbar preference are shared by the process,
 * so that test puts both back at its end.
 */
#include "app/menuMain.h"

#include "foundation/ConfigFolderScope.h"
#include "foundation/MenuHelpers.h"
#include "foundation/appPreferences.h"
#include "mainwindow/wndMain.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"
#include "support/WindowSystemInput.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One row per menu title or item, in menu order; submenu items are indented by two
// spaces: name, caption, shortcut in the portable notation, "auto" when it enables itself.
QStringList describe(const QMenu* menu, const QString& indent)
{
    QStringList rows;
    // Separators are actions too and get rows of their own, with "-" as their caption.
    for (const QAction* item : menu->actions()) {
        // Save gives "  FileSave|Save|Ctrl+S|", with nothing after the last bar because it does
        // not enable itself. PortableText keeps the shortcut the same on every platform and in
        // every language.
        QString row = indent + item->objectName() + QLatin1Char('|') + item->text()
            + QLatin1Char('|') + item->shortcut().toString(QKeySequence::PortableText)
            + QLatin1Char('|')
            + (item->property(GlobalMethods::kAutoEnableProperty).toBool() ? QStringLiteral("auto")
                                                                           : QString());
        // Items that belong to a numbered group carry an index, added after the last bar:
        // "RecentArray|Clear Menu||#0" has no shortcut, no "auto" and index 0.
        const QVariant index = item->property(GlobalMethods::kMenuItemIndexProperty);
        if (index.isValid()) {
            row += QLatin1Char('#') + QString::number(index.toInt());
        }
        // No expected row has this mark, so an item that is hidden right after building fails the
        // comparison.
        if (!item->isVisible()) {
            row += QStringLiteral("|hidden");
        }
        rows << row;
        // A submenu's rows follow straight after its own item, two spaces deeper, so the flat list
        // still shows the nesting.
        if (item->menu() != nullptr) {
            rows << describe(item->menu(), indent + QStringLiteral("  "));
        }
    }
    return rows;
}

} // namespace

TEST(menuMain, TheTreeOfTheFiveMenus)
{
    QWidget window;
    menuMain builder;
    QMenuBar* bar = builder.BuildMenuBar(&window);
    ASSERT_EQ(bar->parent(), &window);

    QStringList tree;
    for (const QAction* title : bar->actions()) {
        // Title rows have three fields and not four, as titles are listed without a shortcut:
        // "FileMenu|&File|auto".
        tree << title->objectName() + QLatin1Char('|') + title->text() + QLatin1Char('|')
                + (title->property(GlobalMethods::kAutoEnableProperty).toBool()
                        ? QStringLiteral("auto")
                        : QString());
        tree << describe(title->menu(), QStringLiteral("  "));
    }
    QStringList expected = {
        "FileMenu|&File|auto",
        "  FileNew|New|Ctrl+N|",
        "  FileOpen|Open...|Ctrl+O|",
        "  FileOpenRecent|Open Recent||",
        "    RecentArray|Clear Menu||#0",
    };
    // Eleven empty slots, 1 to 11, follow Clear Menu at index 0, which makes twelve entries of the
    // same name.
    for (int i = 1; i < 12; ++i) {
        expected << QStringLiteral("    RecentArray|||#") + QString::number(i);
    }
    expected << QStringList {
        "  UntitledSeparator4|-||auto",
        "  FileAddFiles|Add Files...|Ctrl+Shift+A|",
        "  UntitledSeparator3|-||auto",
        "  FileClose|Close|Ctrl+W|",
        "  FileSave|Save|Ctrl+S|",
        "  FileSaveAs|Save As...|Ctrl+Shift+S|",
        "  UntitledSeparator|-||auto",
        "  FileQuit|&Quit|Ctrl+Q|auto",
        "EditMenu|&Edit|auto",
        "  EditUndo|&Undo|Ctrl+Z|auto",
        "  UntitledMenu1|-||auto",
        "  EditCut|Cu&t|Ctrl+X|auto",
        "  EditCopy|&Copy|Ctrl+C|auto",
        "  EditPaste|&Paste|Ctrl+V|auto",
        "  EditClear|&Delete||auto",
        "  EditSelectAll|Select &All|Ctrl+A|auto",
        "  UntitledSeparator2|-||auto",
        "  EditSpeech|Speech||",
        "    SpeechStartSpeaking|Start Speaking||",
        "    SpeechStopSpeaking|Stop Speaking||",
        "  UntitledMenu0|-||auto",
        "  EditPreferences|Preferences...|Ctrl+,|",
        "  EditSpecialCharacters|Special Characters...||",
        "ViewMenu|View|auto",
        "  ViewCustomizeToolbar|Customize Toolbar...||",
        "  ViewHideShowToolbar|Show Toolbar|Ctrl+Alt+T|",
        "WindowMenu|Window|auto",
        "  WindowMinimize|Minimize|Ctrl+M|",
        "  WindowZoom|Zoom||",
        "  UntitledSeparator0|-||",
        "  WindowBringAlltoFront|Bring All to Front||",
        "  UntitledSeparator1|-||",
        "  WindowArray|||#0",
        "HelpMenu|Help|auto",
        "  HelpHelp|Quillreel Help|Ctrl+?|",
        "  HelpReportaBug|Report a Bug||",
        "  OfficialHelpDivider|-||auto",
        "  HelpAbout|About Quillreel||",
        "  HelpDivider|-||auto",
        "  HelpCheckforUpdates|Check for Updates||",
        "  OfficialEndHelpDivider|-||",
    };
    EXPECT_EQ(tree, expected);

    // Every window has its own bar with the same items.
    QWidget second;
    // The same builder is used twice. The items must be different objects, or enabling Save for
    // one window would enable it for the other as well.
    QMenuBar* other = builder.BuildMenuBar(&second);
    EXPECT_NE(other, bar);
    EXPECT_NE(other->findChild<QAction*>(QStringLiteral("FileSave")),
        bar->findChild<QAction*>(QStringLiteral("FileSave")));
}

TEST(menuMain, QuitAsksTheApplicationToQuit)
{
    // The recorder counts the request to quit, so the test process itself goes on.
    RecordingUi ui;
    QWidget window;
    menuMain builder;
    QMenuBar* bar = builder.BuildMenuBar(&window);
    bar->findChild<QAction*>(QStringLiteral("FileQuit"))->trigger();
    EXPECT_EQ(ui.quitRequests, 1);
}

// The project window with the program's own menu bar: Save's shortcut follows the
// modified mark without a menu ever being opened.
TEST(menuMain, TheProjectWindowsSaveShortcutFollowsItsChanges)
{
    const ConfigFolderScope config;
    RecordingUi ui;
    TempDir files;
    menuMain builder;
    // Installed before the window is made, so that the window gets this menu bar. The earlier
    // builder is kept to be put back.
    MenuBarBuilder* previous = MenuBarBuilder::install(&builder);
    const bool toolbarHidden = appPreferences::winMainToolbarHidden;

    auto window = std::make_unique<wndMain>();
    // The unique_ptr owns the window. With delete-on-close left on, close() would also delete it
    // and reset() would free it a second time.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->iThisNewDocCount = 1;
    window->ToolbarInitialize();
    window->LoadDataFromFileString(QString(), false);
    window->activateWindow();
    // Qt delivers a window's shortcuts while that window is active, so typing before this point
    // could miss the menu.
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
    window->runMenuEnabling();
    // An unmodified project has nothing to save, so Save is off while Save As stays available.
    EXPECT_FALSE(window->MenuItem(QStringLiteral("FileSave"))->isEnabled());
    EXPECT_TRUE(window->MenuItem(QStringLiteral("FileSaveAs"))->isEnabled());
    EXPECT_TRUE(window->MenuItem(QStringLiteral("FileAddFiles"))->isEnabled());

    const QString path = files.file(QStringLiteral("shortcut.qrl"));
    // The project has no file yet, so its first save asks for one; this is the answer.
    ui.fileAnswers = { QFileInfo(path) };
    // Menu enabling is not run by hand between the change and the key. A disabled action ignores
    // its shortcut, so the file appears only if marking the project has already enabled Save.
    window->MarkProjectModified();
    WindowSystemInput::typeKey(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
    EXPECT_EQ(ui.fileDialogs.size(), 1);

    // With the file removed, a second save would create it again. Neither a file nor another
    // dialog may appear, which shows that saving turned the shortcut off.
    ASSERT_TRUE(QFile::remove(path));
    WindowSystemInput::typeKey(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(ui.fileDialogs.size(), 1);

    EXPECT_TRUE(window->close());
    // The window is destroyed while the builder is still installed, and only then are the shared
    // settings put back.
    window.reset();
    MenuBarBuilder::install(previous);
    appPreferences::winMainToolbarHidden = toolbarHidden;
}
