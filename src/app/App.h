#pragma once

#include "app/StartupEnvironment.h"
#include "foundation/ApplicationHost.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class WindowTVQ;
class wndMain;
struct UnhandledException;

// The program's application object: it starts the program up, opens project
// documents and new projects, keeps the Open Recent list and the count of untitled
// projects, and decides whether the preferences are written at quit. There is one,
// made at start-up before any window; it registers itself as the foundation's
// application host, and owns the application-wide state, for as long as it lives.
class App : public QObject, public ApplicationHost {
    Q_OBJECT

public:
    // The most recent files the list keeps.
    static constexpr qsizetype kMaxRecentFiles = 10;

    explicit App(QObject* parent = nullptr);
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The registered application object, or nullptr when there is none.
    [[nodiscard]] static App* instance();

    // Runs the program: the documents it was started with are handed to
    // Event_OpenDocument at once (start-up holds them back), Open runs inside the event
    // loop, and Close once the loop has ended. Returns the loop's exit status.
    int Run(const QList<QFileInfo>& documents);

    // Start-up: the program's own pictures and the start-up sequence. When either
    // fails, the run ends with status 0 without writing the preferences, and
    // documents that arrive from then on are never opened.
    void Event_Open();
    // The application's Close at quit: writes the preferences unless start-up failed.
    void Event_Close();
    // The application never refuses a quit; each window decides for itself.
    [[nodiscard]] bool Event_CancelClose();
    // An exception escaped an event handler: it is reported in the crash-report window
    // and the process ends (GlobalMethods::HandleException).
    bool Event_UnhandledException(const UnhandledException& error);
    // The desktop asks to open a document (an empty QFileInfo when it named none).
    // Held back during start-up; an open project comes to the front; otherwise it
    // opens in a new project window, or a message says why it cannot.
    void Event_OpenDocument(const QFileInfo& f);
    // The application became active: a new untitled project when no project window
    // is open, once start-up has finished.
    void Event_Activate();
    // Start-up has finished: opens the documents held back meanwhile, then a new
    // untitled project when no project window is open.
    void EventLoadedPrefs();
    // Opens a new untitled project window.
    void CreateNewDocument();

    // File > New and File > Open; each reports the command as handled.
    bool _FileNew_Action();
    bool _FileOpen_Action();

    // Another start of the program handed over its documents: each is opened as the
    // desktop's open-document event; none is an activation, which also brings the
    // program's windows to the front.
    void HandleHandover(const QList<QFileInfo>& documents);

    // The recent project files, most recent first; at most ten, none empty, no file
    // twice. An entry may name a file that has gone since it was added.
    [[nodiscard]] QList<QFileInfo>& RecentFiles() override;

    // Puts the file at the top of the recent list, unless it is listed already (then
    // that entry takes the new reference and keeps its place). Entries whose files
    // have gone are dropped on the way. The Open Recent menu is rebuilt either way. A
    // missing file is reported and changes nothing.
    void AddFileToRecent(const QFileInfo& f) override;

    // Empties the recent list (the menu's "Clear Menu" does the same).
    void InitializeRecentMenu();

    // ---- Menus (AppMenus.cpp) ----

    // A handler of the application's menu items: it gets the chosen member's index for
    // an item array, else -1, and returns true when it has handled the command.
    using MenuHandler = std::function<bool(qint32 index)>;
    // Registers the handler of the menu items of that name.
    void AddMenuHandler(const QString& itemName, MenuHandler handler);

    // The application's turn in every window's menu enabling, on that window's items.
    void EnableMenuItems(WindowTVQ& window) override;
    // A menu item of that window that neither its focused control nor the window
    // handled goes to the handler registered under its name.
    bool MenuItemAction(WindowTVQ& window, QAction& item) override;
    // Enables the Open Recent entries by the number of recent files (the divider never),
    // New, Open, Preferences and Special Characters, rebuilds the Window menu's list,
    // and enables the Help menu's commands.
    void Event_EnableMenuItems(WindowTVQ& window);

    // The window whose menus are in use: the one of the command or enabling pass under
    // way, else the active window, else the frontmost one; nullptr when none is open.
    [[nodiscard]] static WindowTVQ* MenuWindow();

    // The application's menu commands; each reports the command as handled.
    // Open Recent: a file entry opens its project; "Clear Menu" empties the list.
    bool _RecentArray_Action(qint32 index);
    // The Window menu: an entry brings its window to the front (nothing when that
    // window has closed since); Bring All to Front raises every window.
    bool _WindowArray_Action(qint32 index);
    bool _WindowBringAlltoFront_Action();
    // Help and Edit: the preferences window, the About box, the help page, the vendor's
    // support page and the desktop's character map.
    bool _EditPreferences_Action();
    bool _HelpAbout_Action();
    // Help > Check for Updates: an update check that the user asked for.
    bool _HelpCheckforUpdates_Action();
    bool _HelpHelp_Action();
    bool _HelpReportaBug_Action();
    bool _EditSpecialCharacters_Action();

    // Set when start-up fails, so that quitting leaves the preferences file alone.
    void setQuitWithoutSaving(bool quit) { quitWithoutSaving = quit; }
    [[nodiscard]] bool isQuittingWithoutSaving() const { return quitWithoutSaving; }

    // The open project windows.
    [[nodiscard]] static QList<wndMain*> ProjectWindows();

    // Untitled projects made so far in this run.
    qint32 NewDocCount = 0;

    // What the start-up checks ask of the system and the build.
    StartupEnvironment startupEnvironment;

signals:
    // The Open Recent menu shows a different list now and is to be rebuilt from
    // RecentFiles().
    void recentMenuChanged();

private:
    // Sets up a new project window (its toolbars and controls), fills it from the
    // document's text and brings it to the front.
    static void LoadProjectWindow(wndMain* window, const QString& text);

    QList<QFileInfo> mRecentFiles;
    bool quitWithoutSaving = false;
    QHash<QString, MenuHandler> menuHandlers_;
    // The window of the menu command or enabling pass under way.
    QPointer<WindowTVQ> menuWindow_;
};
