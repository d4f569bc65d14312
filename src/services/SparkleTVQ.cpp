/*
 * Passes update checks on to the framework and turns its two result signals into a status line.
 * UpdateGUI() stores that line and writes it into every open pane; it is static, so a caller can
 * also use it to report a check that did not start.
 */
#include "services/SparkleTVQ.h"

#include "foundation/DateTotalSeconds.h"
#include "foundation/GlobalPreferences.h"
#include "platform/system/UpdateFramework.h"
#include "services/SoftwareUpdatePane.h"

#include <QLabel>

SparkleTVQ::SparkleTVQ(std::unique_ptr<System::UpdateFramework> framework, QObject* parent)
    : QObject(parent)
    , framework_(std::move(framework))
{
    // The methods below use framework_ without testing it, so a null one must not get past this
    // point.
    Q_ASSERT(framework_ != nullptr);
    connect(framework_.get(), &System::UpdateFramework::updaterDidNotFindUpdate, this,
        &SparkleTVQ::Event_updaterDidNotFindUpdate);
    connect(framework_.get(), &System::UpdateFramework::didFindValidUpdate, this,
        &SparkleTVQ::Event_didFindValidUpdate);
}

// Defined here because the header only declares UpdateFramework, and the unique_ptr needs the
// complete type to delete it.
SparkleTVQ::~SparkleTVQ() = default;

void SparkleTVQ::setFeedURL(const QUrl& feed)
{
    framework_->setFeedURL(feed);
}

bool SparkleTVQ::updateInProgress() const
{
    return framework_->updateInProgress();
}

QString SparkleTVQ::checkForUpdates()
{
    return framework_->checkForUpdates();
}

QString SparkleTVQ::checkForUpdatesInBackground()
{
    return framework_->checkForUpdatesInBackground();
}

void SparkleTVQ::Event_updaterDidNotFindUpdate()
{
    UpdateGUI(QStringLiteral("No updates are available."));
}

void SparkleTVQ::Event_didFindValidUpdate(const QString& displayVersionString)
{
    UpdateGUI(QStringLiteral("Update to version ") + displayVersionString
        + QStringLiteral(" available!"));
}

void SparkleTVQ::UpdateGUI(const QString& message)
{
    // One moment for every window.
    const QString checked = SoftwareUpdatePane::LastCheckedText(DateTotalSeconds::now());
    // Stored before the loop, so the outcome is kept even when no pane is open.
    GlobalPreferences::softwareUpdateLastMsg = message;
    for (SoftwareUpdatePane* pane : SoftwareUpdatePane::OpenPanes()) {
        if (QLabel* status = pane->lblLastThisCheck()) {
            status->setText(message);
        }
        if (QLabel* date = pane->lblLastChecked()) {
            date->setText(checked);
        }
    }
}
