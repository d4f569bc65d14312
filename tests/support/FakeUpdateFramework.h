#pragma once

#include "platform/system/UpdateFramework.h"

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

// An update framework that answers as told and records what it was asked; a test ends
// a check with the framework's own signals (emit didFindValidUpdate("5.3")).
class FakeUpdateFramework final : public System::UpdateFramework {
public:
    // What it was asked, kept apart so that a test still reads it once the framework
    // belongs to its checker.
    struct Record {
        QList<QFileInfo> loadedFrom;
        QList<QUrl> feeds;
        int userChecks = 0;
        int silentChecks = 0;
    };

    explicit FakeUpdateFramework(std::shared_ptr<Record> shared = std::make_shared<Record>())
        : record(std::move(shared))
    { }

    // Whether LoadFramework succeeds.
    bool loads = true;
    // What updateInProgress answers.
    bool busy = false;
    // The message with which the checks fail; empty: they start.
    QString failure;

    std::shared_ptr<Record> record;

    bool LoadFramework(const QFileInfo& folder) override
    {
        record->loadedFrom.append(folder);
        return loads;
    }
    void setFeedURL(const QUrl& feed) override { record->feeds.append(feed); }
    bool updateInProgress() const override { return busy; }
    QString checkForUpdates() override
    {
        ++record->userChecks;
        return failure;
    }
    QString checkForUpdatesInBackground() override
    {
        ++record->silentChecks;
        return failure;
    }
};
