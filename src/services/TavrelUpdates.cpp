/*
 * Asks the version page over HTTP and reports the result in the open panes. StartCheck() puts the
 * panes in their busy state and sends the request; the socket's callbacks then move the progress
 * bar and end the check in PageReceived() or Error(). A page goes through ParsePage(), which
 * compares versions, tells the user and may open the update window. Both endings store a status
 * line and hand it to showOutcome(). requestUnderWay_ tells a running check from an ended one, and
 * showAllNotices carries the kind of check from start to reply.
 */
#include "services/TavrelUpdates.h"

#include "foundation/DateTotalSeconds.h"
#include "foundation/ErrorCodeHandler.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/MessageBox.h"
#include "services/HTMLViewerTVQ.h"
#include "services/MacOSXProxySettings.h"
#include "services/ReleaseNotesPage.h"
#include "services/SoftwareUpdatePane.h"
#include "services/VendorAddresses.h"
#include "services/wndUpdateAvailable.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>
#include <optional>
#include <utility>

namespace {

const QString kMalformedStatus = QStringLiteral("Malformed page received.");
const QString kNoUpdateStatus = QStringLiteral("No new software updates were available.");
const QString kNewerCopyStatus = QStringLiteral("This copy is newer than posted on our site!");

// The second text stands apart from the first by one blank line, hence two line ends.
QString twoLines(const QString& first, const QString& second)
{
    return first + ErrorCodeHandler::LineEnd() + ErrorCodeHandler::LineEnd() + second;
}

// Every open pane shows the end of the check: the status line, and the time of the
// reply when one came (else the time shown before stays).
void showOutcome(const QString& status, const std::optional<double>& replySeconds)
{
    for (SoftwareUpdatePane* pane : SoftwareUpdatePane::OpenPanes()) {
        pane->progUpdates()->hide();
        pane->btnUpdateCheck()->setEnabled(true);
        pane->lblLastThisCheck()->setText(status);
        if (replySeconds) {
            pane->lblLastChecked()->setText(SoftwareUpdatePane::LastCheckedText(*replySeconds));
        }
        pane->lblLastChecked()->show();
    }
}

} // namespace

TavrelUpdates::TavrelUpdates(QObject* parent)
    : HTTPSocketTVQ(parent)
{ }

void TavrelUpdates::StartCheck(bool userInitiated)
{
    // Undone by showOutcome(), which hides the bar, enables the button and shows the date again;
    // what is changed here has to be put back there.
    for (SoftwareUpdatePane* pane : SoftwareUpdatePane::OpenPanes()) {
        pane->lblLastChecked()->hide();
        pane->progUpdates()->setRange(0, 100);
        pane->progUpdates()->setValue(0);
        pane->progUpdates()->show();
        pane->btnUpdateCheck()->setEnabled(false);
        pane->lblLastThisCheck()->setText(QStringLiteral("Checking..."));
    }
    // Set before the request goes out, because ParsePage() reads it when the reply arrives.
    showAllNotices = userInitiated;
    const QUrl address = VendorAddresses::versionPage(VendorRequestFacts::current());
    // Made now, so that the check sees the settings of this moment; a proxy of an
    // earlier check does not stay on this long-lived socket.
    MacOSXProxySettings().ApplyTo(*this, address);
    // Set ahead of Get(), so that an error raised during that call would still count as the end of
    // this check.
    requestUnderWay_ = true;
    Get(address);
}

void TavrelUpdates::Connected()
{
    iTotalBytesReceived = 0;
}

void TavrelUpdates::ReceiveProgress(
    std::int32_t bytesReceived, std::int32_t totalBytes, [[maybe_unused]] const QByteArray& data)
{
    iTotalBytesReceived = bytesReceived;
    for (SoftwareUpdatePane* pane : SoftwareUpdatePane::OpenPanes()) {
        QProgressBar* bar = pane->progUpdates();
        if (totalBytes == 0) {
            // No length given: the bar only says that something is arriving.
            bar->setRange(0, 0);
            bar->setValue(0);
        } else {
            // Worked out in double, since an integer division would give 0 until the end, then
            // rounded to the nearest whole: 2 of 3 bytes is 66.67 and shows as 67.
            const double percent = static_cast<double>(iTotalBytesReceived)
                / static_cast<double>(totalBytes) * 100.0;
            bar->setValue(static_cast<int>(std::floor(percent + 0.5)));
        }
    }
}

void TavrelUpdates::Error(std::int32_t code)
{
    // A connection that drops once the page is in has nothing left to end; before it,
    // it ends the check like any other error, so the pane does not wait for ever.
    const bool checkEnded = !std::exchange(requestUnderWay_, false);
    // Only a lost connection is ignored after the end; another error is still reported then.
    if (checkEnded && code == HTTPSocket::kLostConnection) {
        return;
    }
    const QString explanation = ErrorCodeHandler::GetSocketErrorMsg(code);
    // Keeps the first line of the explanation for the status. If it has no line end, indexOf()
    // gives -1 and left() returns the whole text.
    const QString status = QStringLiteral("Error: ")
        + explanation.left(explanation.indexOf(ErrorCodeHandler::LineEnd()));
    GlobalPreferences::softwareUpdateLastMsg = status;
    // Without a reply time the panes keep the date they had, and the stored date of the last check
    // is not touched either.
    showOutcome(status, std::nullopt);
}

void TavrelUpdates::PageReceived([[maybe_unused]] const QString& url,
    [[maybe_unused]] std::int32_t httpStatus, [[maybe_unused]] const InternetHeaders& headers,
    const QByteArray& content)
{
    // Cleared first, so that a connection lost while the reply is being handled does not overwrite
    // its outcome.
    requestUnderWay_ = false;
    // Taken before ParsePage(), so that it is the time of the reply whatever the messages there
    // take; the same value is stored and shown.
    const double replySeconds = DateTotalSeconds::now();
    const QString status = ParsePage(content);
    GlobalPreferences::softwareUpdateLastMsg = status;
    GlobalPreferences::softwareUpdateLastCheck = replySeconds;
    showOutcome(status, replySeconds);
}

QString TavrelUpdates::ParsePage(const QByteArray& content)
{
    const UpdateReply reply = UpdateReply::read(content);
    const QString& v = reply.version;
    // A silent check passes through the same cases without a message box, and its result shows
    // only in the status line.
    const auto tell = [this](const QString& message) {
        if (showAllNotices) {
            GlobalMethods::MsgBoxUTF8(message, false);
        }
    };
    switch (compareVersions(v, runningVersion)) {
    case VersionStanding::Malformed:
        tell(twoLines(QStringLiteral("Malformed data received while checking for updates!"),
            QStringLiteral("It is possible that a proxy server is relaying modified pages, or "
                           "that this product is not properly registered on the Tavrel Software "
                           "server.")));
        return kMalformedStatus;
    case VersionStanding::Same:
        tell(twoLines(QStringLiteral("Software Update check has been run."), kNoUpdateStatus));
        return kNoUpdateStatus;
    case VersionStanding::RunningIsNewer:
        tell(twoLines(QStringLiteral("Software Update check has been run."), kNewerCopyStatus));
        return kNewerCopyStatus;
    case VersionStanding::PostedIsNewer:
        break;
    }
    // A skipped version keeps only the window of a silent check closed. If "2.1" is skipped and
    // posted, such a check opens nothing but still returns the line that 2.1 is available.
    const bool skipped
        = v.compare(GlobalPreferences::softwareUpdateIgnoreVersion, Qt::CaseInsensitive) == 0;
    if (!skipped || showAllNotices) {
        OpenUpdateWindow(reply);
    }
    return QStringLiteral("An update to version ") + v + QStringLiteral(" is available.");
}

void TavrelUpdates::OpenUpdateWindow(const UpdateReply& reply)
{
    // Built and opened, still hidden; it goes when it is closed.
    auto* window = new wndUpdateAvailable;
    QLabel* whatsNew = window->lblCurrentVersion();
    // "^0" in the label's own text marks the place for the version.
    whatsNew->setText(whatsNew->text().replace(QStringLiteral("^0"), reply.version));
    window->downloadURL = reply.macpath;
    window->foundVersion = reply.version;
    // Showing the user's choice is no new choice: nothing is written.
    const bool assigning = std::exchange(window->assigningValues, true);
    if (reply.version.compare(GlobalPreferences::softwareUpdateIgnoreVersion, Qt::CaseInsensitive)
        == 0) {
        window->chkDoNotRemind()->setChecked(true);
    }
    // Puts back the earlier value instead of plain false, in case the window was already
    // assigning.
    window->assigningValues = assigning;
    HTMLViewerTVQ* notes = window->htmlReleaseNotes();
    // Without a usable viewer the window still opens, only without notes.
    if (notes->IsAvailable()) {
        notes->LoadTemporaryPageTVQ(ReleaseNotesPage::page(reply.releaseNotes));
    }
    // Shown last, when the version, the check box and the notes are in place.
    window->ShowTVQ();
}
