// The project window's commands: the one dispatcher that every sender of a command
// reaches, the window's menu items with their enabling, Save and Save As.
#include "mainwindow/wndMain.h"

#include "foundation/Beep.h"
#include "foundation/FileDialogs.h"
#include "foundation/FileReferences.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/MessageBox.h"
#include "foundation/myFileTypes.h"
#include "mainwindow/ProjectCommandIdentifiers.h"
#include "toolbar/HIToolbar.h"

#include <QAction>
#include <QMenuBar>

namespace {

// A new command needs a value here, a row in kCommandWords and a case in ToolbarHandleClick. A row
// without a case would match, do nothing and still count as handled.
enum class Command {
    Add,
    AddSingle,
    Duplicate,
    RotateCCW,
    RotateCW,
    Delete,
    BuildSettings,
    Build,
    Preferences,
};

struct CommandWord {
    const char* word;
    Command command;
};

// In the order the dispatcher tries them.
constexpr CommandWord kCommandWords[] = {
    { "add", Command::Add },
    { "addsingle", Command::AddSingle },
    { "duplicate", Command::Duplicate },
    { "rotateccw", Command::RotateCCW },
    { "rotatecw", Command::RotateCW },
    { "delete", Command::Delete },
    { "buildsettings", Command::BuildSettings },
    { "build", Command::Build },
    { "preferences", Command::Preferences },
};

} // namespace

// Builds the full identifier for one table word after another and compares it with the whole text
// received, ignoring case. Because whole identifiers are compared, "build" does not catch the item
// of "buildsettings". The first match runs its command and returns.
void wndMain::ToolbarHandleClick(const QString& identifier)
{
    for (const CommandWord& entry : kCommandWords) {
        const QString full = ProjectCommandIdentifiers::forWord(QLatin1String(entry.word));
        if (identifier.compare(full, Qt::CaseInsensitive) != 0) {
            continue;
        }
        switch (entry.command) {
        case Command::Add: {
            const QFileInfo folder
                = selectFolderDialog(QStringLiteral("Choose a Folder of Media"), QString());
            // An empty path means that no folder was chosen. The command then ends quietly, and
            // the return after the switch still counts it as handled.
            if (!folder.filePath().isEmpty()) {
                AddFiles({ folder });
            }
            break;
        }
        case Command::AddSingle: {
            const QFileInfo file = GlobalMethods::GetOpenFolderItemTVQ(
                QStringLiteral("Choose a Media File"), QString(), myFileTypes::EveryFile());
            if (!file.filePath().isEmpty()) {
                // A single file travels as a list of one, so it takes the same route as a folder,
                // including the refusal in AddFiles while a job runs.
                AddFiles({ file });
            }
            break;
        }
        case Command::Duplicate:
            PerformDuplicateSelected();
            break;
        case Command::RotateCCW:
            PerformRotateCCW();
            break;
        case Command::RotateCW:
            PerformRotateCW();
            break;
        case Command::Delete:
            PerformDeleteSelected();
            break;
        case Command::BuildSettings:
            ShowBuildSettings();
            break;
        case Command::Build:
            BuildSlideshow();
            break;
        case Command::Preferences:
            GlobalPreferences::ShowPreferencesWindow();
            break;
        }
        return;
    }
    // Reached when no table row matched the identifier.
    systemBeep();
    showMessageBox(QStringLiteral(
        "Event was not handled for this toolbar item. Please contact Tavrel Software."));
}

// ---- Menus ----

QAction* wndMain::MenuItem(const QString& name) const
{
    // menuWidget() reports the bar that is set, whereas menuBar() would create an empty one. With
    // no bar, or no action of that name, the result is null and the callers below skip the item.
    const auto* bar = qobject_cast<const QMenuBar*>(menuWidget());
    return bar != nullptr ? bar->findChild<QAction*>(name) : nullptr;
}

// Call it once, after Layout has set the menu bar. An item not found is left unbound without a
// message, and a second call would connect the handlers again, so one click would run its command
// twice.
void wndMain::AddMenuHandlers()
{
    const auto bind = [this](const char* name, bool (wndMain::*handler)()) {
        if (QAction* item = MenuItem(QString::fromLatin1(name))) {
            connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        }
    };
    bind("ViewHideShowToolbar", &wndMain::_ViewHideShowToolbar_Action);
    bind("ViewCustomizeToolbar", &wndMain::_ViewCustomizeToolbar_Action);
    bind("FileAddFiles", &wndMain::_FileAddFiles_Action);
    bind("FileSave", &wndMain::_FileSave_Action);
    bind("FileSaveAs", &wndMain::_FileSaveAs_Action);
    // Minimize, Zoom and Close are bound by the window base to its own commands.
}

void wndMain::EnableMenuItems()
{
    const auto enable = [this](const char* name, bool enabled) {
        if (QAction* item = MenuItem(QString::fromLatin1(name))) {
            item->setEnabled(enabled);
        }
    };
    // Also while a job runs: the import itself then refuses the chosen folder.
    enable("FileAddFiles", true);
    // Save follows the window's modified mark, so it goes grey again only when this method runs
    // after the mark has changed.
    enable("FileSave", GetWindowModifiedTVQ());
    enable("FileSaveAs", true);
    ToolbarMenuBarEnabler();
}

bool wndMain::_ViewHideShowToolbar_Action()
{
    HIToolbar* toolbar = macToolbarMainRevision3();
    toolbar->SetVisible(!toolbar->Visible());
    return true;
}

bool wndMain::_ViewCustomizeToolbar_Action()
{
    macToolbarMainRevision3()->ShowCustomizationSheet();
    return true;
}

bool wndMain::_FileAddFiles_Action()
{
    // Builds the same identifier as the dispatcher's "add" row, so the menu item opens the folder
    // dialog, not the one for a single file.
    ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("add")));
    return true;
}

// ---- Save and Save As ----

bool wndMain::_FileSave_Action()
{
    // A failed save has shown its own message and left the window as it was.
    (void)saveProject();
    return true;
}

// Asks for a file even when the project already has one; a cancelled dialog saves nothing.
bool wndMain::_FileSaveAs_Action()
{
    const QFileInfo file = askProjectFile();
    if (!file.filePath().isEmpty()) {
        (void)SaveDocument(file, false);
    }
    return true;
}

// Asks for a file only while the project has none. False means a cancelled dialog or a failed
// save, so a caller cannot tell the two apart.
bool wndMain::saveProject()
{
    QFileInfo file = GetWindowFileTVQ();
    if (file.filePath().isEmpty()) {
        file = askProjectFile();
        if (file.filePath().isEmpty()) {
            return false;
        }
    }
    return SaveDocument(file, false);
}

QFileInfo wndMain::askProjectFile()
{
    // The suggested name comes from the window's title: a new window, titled "untitled project" by
    // Layout, suggests "untitled project.qrl".
    return GlobalMethods::GetSaveFolderItemTVQ(QStringLiteral("Save Project"), QString(),
        myFileTypes::QRLDoc(),
        GlobalMethods::FileNameWithNewExtension(documentTitle(), QStringLiteral(".qrl")));
}
