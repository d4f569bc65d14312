#pragma once

#include <functional>

struct UnhandledException;

namespace GlobalMethods {

// Reports the first unhandled exception of the run in the crash-report window, shown
// modally, and ends the process once that window has closed; a later one ends the
// process at once. The process does not come back from it (true is for a test that has
// replaced the process end).
bool HandleException(const UnhandledException& error);

// Ends the process at once: no destructors, no Close, no preferences written.
void ForceQuit();

// Replaces how ForceQuit ends the process (nullptr restores the real end); returns what
// was in place. For tests.
std::function<void()> SetForceQuitForTesting(std::function<void()> end);

// Runs a delivery of an event; an exception that escapes it is handed to the
// application object's UnhandledException (or straight to HandleException without
// one), whose answer is then the result.
bool DeliverReportingExceptions(const std::function<bool()>& deliver);

} // namespace GlobalMethods
