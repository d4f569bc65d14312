#pragma once

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QString>

class QAction;
class WindowTVQ;

// What the foundation and the project document need of the application object.
// The application object implements it and registers itself at start-up; the
// foundation never includes the application shell.
class ApplicationHost {
public:
    virtual ~ApplicationHost() = default;

    // The recent project files, most recent first.
    [[nodiscard]] virtual QList<QFileInfo>& RecentFiles() = 0;
    virtual void AddFileToRecent(const QFileInfo& file) = 0;

    // The folder that holds the program: support files are looked up from here, and
    // a preferences file placed here wins over the user's own.
    [[nodiscard]] virtual QString ProgramFolder() const
    {
        return QCoreApplication::applicationDirPath();
    }

    // The application's share of a window's menu enabling, after the focused control's
    // and the window's: it sets the items it serves among that window's menu items.
    virtual void EnableMenuItems(WindowTVQ& window) { static_cast<void>(window); }
    // Carries out a menu item of that window that neither the focused control nor the
    // window has handled; true when the application has handled it.
    virtual bool MenuItemAction(WindowTVQ& window, QAction& item)
    {
        static_cast<void>(window);
        static_cast<void>(item);
        return false;
    }

    // The registered application object, or nullptr before start-up (and in tests
    // that don't set one).
    [[nodiscard]] static ApplicationHost* instance() { return registered(); }
    static void setInstance(ApplicationHost* host) { registered() = host; }

private:
    static ApplicationHost*& registered()
    {
        static ApplicationHost* host = nullptr;
        return host;
    }
};
