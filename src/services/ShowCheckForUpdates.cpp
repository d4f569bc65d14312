#include "services/ShowCheckForUpdates.h"

#include "foundation/GlobalMethodsState.h"
#include "foundation/MessageBox.h"
#include "services/TavrelUpdates.h"

namespace GlobalMethods {

void ShowCheckForUpdates(bool userInitiated)
{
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
