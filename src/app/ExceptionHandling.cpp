/*
 * Catches what escapes an event delivery and turns the first such exception into a modal crash
 * window followed by the process end. DeliverReportingExceptions goes through the App object when
 * there is one, otherwise to HandleException, which finishes in ForceQuit. The shared appCrashed
 * flag keeps a second exception from opening another window.
 */
#include "app/ExceptionHandling.h"

#include "app/App.h"
#include "app/UnhandledException.h"
#include "foundation/GlobalMethodsState.h"
#include "services/wndCrashReporter.h"

#include <QPlainTextEdit>
#include <QPointer>

#include <optional>
#include <unistd.h>
#include <utility>

namespace GlobalMethods {

namespace {

std::function<void()>& forceQuitReplacement()
{
    static std::function<void()> replacement;
    return replacement;
}

} // namespace

bool HandleException(const UnhandledException& error)
{
    if (!appCrashed) {
        // Set before the window opens: ShowModal runs events, and an exception from one of them
        // must find the flag set and go straight to ForceQuit.
        appCrashed = true;
        const QPointer<wndCrashReporter> window = new wndCrashReporter();
        window->txtCrashReport->setPlainText(error.reportText());
        window->ShowModal();
    }
    ForceQuit();
    return true;
}

void ForceQuit()
{
    if (const std::function<void()>& end = forceQuitReplacement()) {
        end();
        return;
    }
    ::_exit(1);
}

std::function<void()> SetForceQuitForTesting(std::function<void()> end)
{
    return std::exchange(forceQuitReplacement(), std::move(end));
}

bool DeliverReportingExceptions(const std::function<bool()>& deliver)
{
    std::optional<UnhandledException> escaped;
    try {
        return deliver();
    } catch (...) {
        escaped = UnhandledException::current();
    }
    // Reported outside the handler, so the crash window's own events run normally.
    if (App* app = App::instance()) {
        return app->Event_UnhandledException(*escaped);
    }
    return HandleException(*escaped);
}

} // namespace GlobalMethods
