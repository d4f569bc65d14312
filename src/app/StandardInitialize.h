#pragma once

#include "platform/system/SystemVersion.h"

#include <optional>

namespace System {
class CrashReportAgent;
}

namespace GlobalMethods {

// The start-up sequence, run once by the application's Open: the checks that the
// program can run, the preferences, the first-run assistant until the setup is
// completed, the warning on an unsupported system, the update checker over the desktop's
// update framework when that framework is found and loads, the end of the start-up phase (the
// documents held back meanwhile are opened, or a new untitled project) and the
// crash-report agent. False at the first step that fails, which has shown its own
// message (or asked, for the assistant and the warning); the program then quits. With
// checkQuickTime false the movie-library check is skipped; with useSparkle false the update
// framework is not looked for.
[[nodiscard]] bool StandardInitialize(bool checkQuickTime, bool useSparkle);

// Whether the running system is one the program supports: its version can be read
// and its kernel is at least the supported minimum.
[[nodiscard]] bool IsSupportedOnOS();
[[nodiscard]] bool IsSupportedOnOS(const std::optional<System::SystemVersion>& version);

// Warns that the program is not supported on this system and waits for the answer;
// false when the user chose to quit.
[[nodiscard]] bool ShowUnsupportedSystemWarning();

// Installs the crash-report agent when it can be installed, then registers the program
// with an installed agent unless it is registered already. Failures go to the debug
// log; a user who cancels the installation is not asked again at later starts.
void InstallCrashReportAgent(System::CrashReportAgent& agent);

} // namespace GlobalMethods
