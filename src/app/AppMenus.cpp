// The application's share of the menus: its enabling rules, its handlers by item name,
// Open Recent, the Window menu and the commands of the Help and Edit menus.
#include "app/App.h"

#include "app/RecentMenu.h"
#include "app/WindowMenu.h"
#include "app/wndAbout.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/HelpPages.h"
#include "foundation/MenuHelpers.h"
#include "foundation/SystemHelpers.h"
#include "foundation/WindowTVQ.h"
#include "platform/system/DesktopBrowser.h"
#include "services/ShowCheckForUpdates.h"
#include "services/VendorAddresses.h"

#include <QAction>
#include <QApplication>

#include <utility>

namespace {

// Sets the window's menu item of that name (and index) enabled, when it has one.
void enable(WindowTVQ& window, const QString& name, qint32 index = -1)
{
    if (QAction* item = window.FindMenuItem(name, index)) {
        item->setEnabled(true);
    }
}

// Makes a window the one whose menus are in use for as long as it lives.
class MenuWindowScope {
public:
    MenuWindowScope(QPointer<WindowTVQ>& slot, WindowTVQ& window)
        : slot_(slot)
        , previous_(std::exchange(slot, &window))
    { }
    ~MenuWindowScope() { slot_ = previous_; }
    MenuWindowScope(const MenuWindowScope&) = delete;
    MenuWindowScope& operator=(const MenuWindowScope&) = delete;

private:
    QPointer<WindowTVQ>& slot_;
    QPointer<WindowTVQ> previous_;
};

} // namespace

void App::AddMenuHandler(const QString& itemName, MenuHandler handler)
{
    menuHandlers_.insert(itemName, std::move(handler));
}

void App::EnableMenuItems(WindowTVQ& window)
{
    const MenuWindowScope scope(menuWindow_, window);
    Event_EnableMenuItems(window);
}

bool App::MenuItemAction(WindowTVQ& window, QAction& item)
{
    const auto handler = menuHandlers_.constFind(item.objectName());
    if (handler == menuHandlers_.cend()) {
        return false;
    }
    const QVariant index = item.property(GlobalMethods::kMenuItemIndexProperty);
    // The handler may close the window or change the menus: it works on copies.
    const MenuHandler run = handler.value();
    const MenuWindowScope scope(menuWindow_, window);
    return run(index.isValid() ? index.toInt() : -1);
}

void App::Event_EnableMenuItems(WindowTVQ& window)
{
    const QString recent = QStringLiteral("RecentArray");
    const auto fileCount = static_cast<qint32>(mRecentFiles.size());
    for (qint32 i = 0; i < fileCount; ++i) {
        enable(window, recent, i);
    }
    if (fileCount != 0) {
        enable(window, recent, static_cast<qint32>(RecentMenu::ClearItemIndex(fileCount)));
    }

    for (const char* name : { "FileNew", "FileOpen", "EditPreferences", "EditSpecialCharacters" }) {
        enable(window, QString::fromLatin1(name));
    }

    GlobalMethods::CreateWindowMenuEnable(window);

    for (const char* name : { "HelpCheckforUpdates", "HelpAbout", "HelpHelp", "HelpReportaBug" }) {
        enable(window, QString::fromLatin1(name));
    }
}

WindowTVQ* App::MenuWindow()
{
    if (const App* app = instance(); app != nullptr && app->menuWindow_ != nullptr) {
        return app->menuWindow_;
    }
    if (auto* active = qobject_cast<WindowTVQ*>(QApplication::activeWindow())) {
        return active;
    }
    const QList<WindowTVQ*> windows = WindowTVQ::WindowList();
    return windows.isEmpty() ? nullptr : windows.first();
}

// ---- Open Recent ----

bool App::_RecentArray_Action(qint32 index)
{
    const qsizetype fileCount = mRecentFiles.size();
    // The item is told by its place, never by its text: a project may well be named
    // "Clear Menu".
    if (index == RecentMenu::ClearItemIndex(fileCount)) {
        InitializeRecentMenu();
    } else if (index >= 0 && index < fileCount) {
        const QFileInfo file = mRecentFiles.at(index);
        Event_OpenDocument(file);
    }
    return true;
}

// ---- Window menu ----

bool App::_WindowArray_Action(qint32 index)
{
    // Member 0 is the hidden template, which stands for no window.
    WindowTVQ* menuWindow = MenuWindow();
    const QAction* entry = menuWindow != nullptr && index > 0
        ? menuWindow->FindMenuItem(QStringLiteral("WindowArray"), index)
        : nullptr;
    if (entry == nullptr) {
        return true;
    }
    const quint64 handle = entry->data().toULongLong();
    for (WindowTVQ* window : WindowTVQ::WindowList()) {
        if (window->WindowHandle() == handle) {
            window->ShowTVQ();
            break;
        }
    }
    return true;
}

bool App::_WindowBringAlltoFront_Action()
{
    GlobalMethods::BringAllWindowsToFront();
    return true;
}

// ---- Help and Edit ----

bool App::_EditPreferences_Action()
{
    GlobalPreferences::ShowPreferencesWindow();
    return true;
}

bool App::_HelpAbout_Action()
{
    for (WindowTVQ* window : WindowTVQ::WindowList()) {
        if (auto* about = qobject_cast<wndAbout*>(window)) {
            about->ShowTVQ();
            return true;
        }
    }
    (new wndAbout())->ShowTVQ();
    return true;
}

bool App::_HelpCheckforUpdates_Action()
{
    GlobalMethods::ShowCheckForUpdates(true);
    return true;
}

bool App::_HelpHelp_Action()
{
    GlobalMethods::OpenHelpBookTo(QStringLiteral("QuillreelHelp.html"));
    return true;
}

bool App::_EditSpecialCharacters_Action()
{
    GlobalMethods::ShowSpecialCharacters();
    return true;
}

bool App::_HelpReportaBug_Action()
{
    // Nothing to tell the user when the desktop has no browser to offer.
    static_cast<void>(DesktopBrowser::openUrl(VendorAddresses::supportPage()));
    return true;
}
