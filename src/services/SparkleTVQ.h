#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

namespace System {
class UpdateFramework;
}

// The update checker over the desktop's update framework, made at start-up only when
// the framework loaded. The framework reads the feed and shows its own windows; this
// turns how each check ended into the status line of the last update check.
class SparkleTVQ : public QObject {
    Q_OBJECT

public:
    // Takes a framework that has loaded.
    explicit SparkleTVQ(
        std::unique_ptr<System::UpdateFramework> framework, QObject* parent = nullptr);
    ~SparkleTVQ() override;

    // The address of the update feed.
    void setFeedURL(const QUrl& feed);

    // An earlier check or update is still running.
    [[nodiscard]] bool updateInProgress() const;

    // Starts a check that the user asked for, or a silent one. The framework's message
    // when it could not start it; empty when it started.
    [[nodiscard]] QString checkForUpdates();
    [[nodiscard]] QString checkForUpdatesInBackground();

    // How a check ended.
    void Event_updaterDidNotFindUpdate();
    void Event_didFindValidUpdate(const QString& displayVersionString);

    // Makes the message the status line of the last update check: stored in the
    // preferences and shown, with the present date and time, in every open window of
    // the Software Update controls. The stored date of the last check stays as it was.
    static void UpdateGUI(const QString& message);

private:
    std::unique_ptr<System::UpdateFramework> framework_;
};
