#pragma once

#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

namespace System {

// A software-update framework of the desktop: loaded from its folder, it reads the
// vendor's update feed, shows its own windows, and reports how each check ended. It
// tells the program of the end of a check through its two signals, always on the
// user-interface thread; a check it cannot start comes back as its message, never as an
// exception.
class UpdateFramework : public QObject {
    Q_OBJECT

public:
    ~UpdateFramework() override = default;

    // Loads the framework from its folder; false when it is not there or cannot load.
    // Nothing else may be called before it has returned true.
    [[nodiscard]] virtual bool LoadFramework(const QFileInfo& folder) = 0;

    // The address of the update feed.
    virtual void setFeedURL(const QUrl& feed) = 0;

    // An earlier check or update is still running; no check may be started then.
    [[nodiscard]] virtual bool updateInProgress() const = 0;

    // Starts a check that the user asked for, or a silent one. The framework's message
    // when it could not start the check; empty when it started.
    [[nodiscard]] virtual QString checkForUpdates() = 0;
    [[nodiscard]] virtual QString checkForUpdatesInBackground() = 0;

signals:
    // A check ended without a newer version.
    void updaterDidNotFindUpdate();
    // A check found a newer version; its version text as meant for the user.
    void didFindValidUpdate(const QString& displayVersionString);

protected:
    UpdateFramework() = default;
};

// The framework as this system has it: none. It never loads, so the program checks
// for updates over its own road.
[[nodiscard]] std::unique_ptr<UpdateFramework> systemUpdateFramework();

} // namespace System
