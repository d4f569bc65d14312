/*
 * Decides who carries out an update check: the framework's updater when it exists and is loaded,
 * otherwise the HTTP checker. Either way a check already running turns the new one away, with a
 * message box only if the user asked. With neither at hand the call does nothing.
 */
#include "services/ShowCheckForUpdates.h"

#include "foundation/GlobalMethodsState.h"
#include "foundation/MessageBox.h"
#include "services/SparkleTVQ.h"
#include "services/TavrelUpdates.h"

namespace GlobalMethods {

namespace {

// The update framework checks on its own, with its own windows; only a check it could
// not start comes back, as its message.
void checkThroughFramework(SparkleTVQ& updater, bool userInitiated)
{
    if (updater.updateInProgress()) {
        if (userInitiated) {
            MsgBoxUTF8(QStringLiteral("Cannot check for updates while an update is in progress.\n\n"
                                      "Please wait for the existing update check to complete and "
                                      "try again."),
                false);
        }
        return;
    }
    const QString failure
        = userInitiated ? updater.checkForUpdates() : updater.checkForUpdatesInBackground();
    // Empty text means that the check has started; the status line then changes later, through the
    // updater's own events.
    if (!failure.isEmpty()) {
        SparkleTVQ::UpdateGUI(failure);
    }
}

} // namespace

void ShowCheckForUpdates(bool userInitiated)
{
    // Both conditions are needed: an updater without a loaded framework falls through to the HTTP
    // check.
    if (SparkleTVQ* updater = xSparkleChecker; updater != nullptr && SparkleLoaded) {
        checkThroughFramework(*updater, userInitiated);
        return;
    }
    TavrelUpdates* checker = xUpdateChecker;
    if (checker == nullptr) {
        return;
    }
    if (checker->IsChecking()) {
        if (userInitiated) {
            MsgBoxUTF8(QStringLiteral("Cannot check for updates while another update checking "
                                      "process is still active."),
                false);
        }
        return;
    }
    checker->StartCheck(userInitiated);
}

} // namespace GlobalMethods
