/*
 * Fills the application object's handler table, through which App::MenuItemAction turns a menu
 * item's object name into a member function call.
 */
#include "app/AppMenuHandlers.h"

#include "app/App.h"
#include "foundation/GlobalPreferences.h"

void _ApplicationAddMenuHandlers()
{
    App* app = App::instance();
    if (app == nullptr) {
        return;
    }
    // For single items: the index is dropped, as these actions take none. The captured pointer
    // stays valid because the handlers are stored in the application object itself.
    const auto bind = [app](const char* name, bool (App::*handler)()) {
        app->AddMenuHandler(
            QString::fromLatin1(name), [app, handler](qint32) { return (app->*handler)(); });
    };
    const auto bindArray = [app](const char* name, bool (App::*handler)(qint32)) {
        app->AddMenuHandler(QString::fromLatin1(name),
            [app, handler](qint32 index) { return (app->*handler)(index); });
    };
    // Each name must equal the item's object name exactly; registering a name twice replaces the
    // earlier handler.
    bind("EditPreferences", &App::_EditPreferences_Action);
    bind("HelpAbout", &App::_HelpAbout_Action);
    bind("HelpCheckforUpdates", &App::_HelpCheckforUpdates_Action);
    bind("HelpHelp", &App::_HelpHelp_Action);
    bind("HelpReportaBug", &App::_HelpReportaBug_Action);
    bind("EditSpecialCharacters", &App::_EditSpecialCharacters_Action);
    bindArray("RecentArray", &App::_RecentArray_Action);
    bind("WindowBringAlltoFront", &App::_WindowBringAlltoFront_Action);
    bindArray("WindowArray", &App::_WindowArray_Action);
    bind("FileNew", &App::_FileNew_Action);
    bind("FileOpen", &App::_FileOpen_Action);
}
