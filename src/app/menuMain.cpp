/*
 * Builds one complete menu bar for each window that asks, out of small helpers that create an
 * entry, name it and note whether it enables itself. The names matter more than the captions,
 * because other code finds an item by name and, where several share one, by index as well. Once
 * the five menus stand, the bar's Open Recent is filled from the App and tied to its change
 * signal. Quit is the one item connected here to what it does.
 */
#include "app/menuMain.h"

#include "app/App.h"
#include "app/RecentMenu.h"
#include "foundation/MenuHelpers.h"
#include "foundation/QuitRequest.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// The number of items of the Open Recent array: ten files, a separator and Clear Menu.
constexpr int kRecentItems = 12;

// Gives an action the two things other code relies on: the object name it is looked up by, and the
// property that tells whether it enables itself.
void name(QAction* item, const char* itemName, bool autoEnable)
{
    item->setObjectName(QString::fromLatin1(itemName));
    item->setProperty(GlobalMethods::kAutoEnableProperty, autoEnable);
}

// Adds a submenu to a menu bar or to another menu, whichever the parent turns out to be; with a
// parent of another kind the menu is created but attached to nothing. The parent owns the menu.
QMenu* addMenu(QWidget* parent, const char* itemName, const QString& caption, bool autoEnable)
{
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(QString::fromLatin1(itemName));
    // The menu's own action gets the same name, because an item search looks at actions and the
    // auto-enable property is kept there.
    name(menu->menuAction(), itemName, autoEnable);
    if (auto* bar = qobject_cast<QMenuBar*>(parent)) {
        bar->addMenu(menu);
    } else if (auto* owner = qobject_cast<QMenu*>(parent)) {
        owner->addMenu(menu);
    }
    return menu;
}

QAction* addItem(QMenu* menu, const char* itemName, const QString& caption, bool autoEnable,
    const char* shortcut = nullptr)
{
    QAction* item = menu->addAction(caption);
    name(item, itemName, autoEnable);
    if (shortcut != nullptr) {
        // Portable text reads key names such as "Ctrl+Shift+A" the same way in every user
        // language.
        item->setShortcut(QKeySequence(QString::fromLatin1(shortcut), QKeySequence::PortableText));
    }
    return item;
}

QAction* addSeparator(QMenu* menu, const char* itemName, bool autoEnable)
{
    QAction* item = menu->addSeparator();
    item->setText(QStringLiteral("-"));
    name(item, itemName, autoEnable);
    return item;
}

} // namespace

QMenuBar* menuMain::BuildMenuBar(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    // Each call appends its menu to the bar, so the order of the calls is the order on screen.
    Untitled0(bar);
    Untitled1(bar);
    Untitled2(bar);
    Untitled3(bar);
    Untitled4(bar);
    // Each copy's Open Recent shows the application's list from the start and follows
    // it in the same call as it changes.
    if (App* app = App::instance()) {
        // Runs once now and again at each change. The bar is the connection's context object, so
        // Qt drops the connection when the bar is destroyed and the captured pointer is not used
        // after that.
        const auto rebuild
            = [bar, app] { RecentMenu::Rebuild(RecentMenu::Items(bar), app->RecentFiles()); };
        rebuild();
        QObject::connect(app, &App::recentMenuChanged, bar, rebuild);
    }
    return bar;
}

void menuMain::Untitled0(QMenuBar* bar)
{
    QMenu* file = addMenu(bar, "FileMenu", QStringLiteral("&File"), true);
    addItem(file, "FileNew", QStringLiteral("New"), false, "Ctrl+N");
    addItem(file, "FileOpen", QStringLiteral("Open..."), false, "Ctrl+O");
    QMenu* recent = addMenu(file, "FileOpenRecent", QStringLiteral("Open Recent"), false);
    // Creates all twelve places at once, with indexes 0 to 11 under one shared name. Until the
    // list is rebuilt only index 0 has a caption, Clear Menu, and the rest are blank.
    for (int index = 0; index < kRecentItems; ++index) {
        QAction* item = addItem(
            recent, "RecentArray", index == 0 ? QStringLiteral("Clear Menu") : QString(), false);
        item->setProperty(GlobalMethods::kMenuItemIndexProperty, index);
    }
    addSeparator(file, "UntitledSeparator4", true);
    addItem(file, "FileAddFiles", QStringLiteral("Add Files..."), false, "Ctrl+Shift+A");
    addSeparator(file, "UntitledSeparator3", true);
    addItem(file, "FileClose", QStringLiteral("Close"), false, "Ctrl+W");
    addItem(file, "FileSave", QStringLiteral("Save"), false, "Ctrl+S");
    addItem(file, "FileSaveAs", QStringLiteral("Save As..."), false, "Ctrl+Shift+S");
    addSeparator(file, "UntitledSeparator", true);
    // The framework's own quit command: every window is asked to close first.
    QAction* quit = addItem(file, "FileQuit", QStringLiteral("&Quit"), true, "Ctrl+Q");
    // Connected directly, and marked as enabling itself, so Quit does not wait for an enabling
    // pass.
    QObject::connect(quit, &QAction::triggered, [] { requestApplicationQuit(); });
}

void menuMain::Untitled1(QMenuBar* bar)
{
    QMenu* edit = addMenu(bar, "EditMenu", QStringLiteral("&Edit"), true);
    addItem(edit, "EditUndo", QStringLiteral("&Undo"), true, "Ctrl+Z");
    addSeparator(edit, "UntitledMenu1", true);
    addItem(edit, "EditCut", QStringLiteral("Cu&t"), true, "Ctrl+X");
    addItem(edit, "EditCopy", QStringLiteral("&Copy"), true, "Ctrl+C");
    addItem(edit, "EditPaste", QStringLiteral("&Paste"), true, "Ctrl+V");
    addItem(edit, "EditClear", QStringLiteral("&Delete"), true);
    addItem(edit, "EditSelectAll", QStringLiteral("Select &All"), true, "Ctrl+A");
    addSeparator(edit, "UntitledSeparator2", true);
    QMenu* speech = addMenu(edit, "EditSpeech", QStringLiteral("Speech"), false);
    addItem(speech, "SpeechStartSpeaking", QStringLiteral("Start Speaking"), false);
    addItem(speech, "SpeechStopSpeaking", QStringLiteral("Stop Speaking"), false);
    addSeparator(edit, "UntitledMenu0", true);
    addItem(edit, "EditPreferences", QStringLiteral("Preferences..."), false, "Ctrl+,");
    addItem(edit, "EditSpecialCharacters", QStringLiteral("Special Characters..."), false);
}

void menuMain::Untitled2(QMenuBar* bar)
{
    QMenu* view = addMenu(bar, "ViewMenu", QStringLiteral("View"), true);
    addItem(view, "ViewCustomizeToolbar", QStringLiteral("Customize Toolbar..."), false);
    addItem(view, "ViewHideShowToolbar", QStringLiteral("Show Toolbar"), false, "Ctrl+Alt+T");
}

void menuMain::Untitled3(QMenuBar* bar)
{
    QMenu* window = addMenu(bar, "WindowMenu", QStringLiteral("Window"), true);
    addItem(window, "WindowMinimize", QStringLiteral("Minimize"), false, "Ctrl+M");
    addItem(window, "WindowZoom", QStringLiteral("Zoom"), false);
    addSeparator(window, "UntitledSeparator0", false);
    addItem(window, "WindowBringAlltoFront", QStringLiteral("Bring All to Front"), false);
    addSeparator(window, "UntitledSeparator1", false);
    // The template of the window list. CreateWindowMenuEnable finds it by this name and index 0,
    // hides it, and adds the real entries to the same menu numbered from 1. Without it that
    // function returns early and the list stays empty.
    QAction* list = addItem(window, "WindowArray", QString(), false);
    list->setProperty(GlobalMethods::kMenuItemIndexProperty, 0);
}

void menuMain::Untitled4(QMenuBar* bar)
{
    QMenu* help = addMenu(bar, "HelpMenu", QStringLiteral("Help"), true);
    addItem(help, "HelpHelp", QStringLiteral("Quillreel Help"), false, "Ctrl+?");
    addItem(help, "HelpReportaBug", QStringLiteral("Report a Bug"), false);
    addSeparator(help, "OfficialHelpDivider", true);
    // The desktop has no application menu: About and Check for Updates stay here.
    addItem(help, "HelpAbout", QStringLiteral("About Quillreel"), false);
    addSeparator(help, "HelpDivider", true);
    addItem(help, "HelpCheckforUpdates", QStringLiteral("Check for Updates"), false);
    addSeparator(help, "OfficialEndHelpDivider", false);
}
