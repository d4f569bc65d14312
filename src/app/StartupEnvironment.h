#pragma once

#include "app/StandardInitialize.h"
#include "foundation/ApplicationVersion.h"
#include "platform/media/MovieLibraries.h"
#include "platform/system/CrashReportAgent.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <memory>

// What the start-up checks ask of the running system and of this build. The defaults
// are the real answers; a test gives other ones.
struct StartupEnvironment {
    // The movie libraries can write the program's movies.
    std::function<bool()> movieLibrariesInstalled = &media::movieLibrariesInstalled;
    // The program file that was started.
    QString executableFile = QCoreApplication::applicationFilePath();
    // The build's release stage (ApplicationVersion's kStage values).
    int stageCode = ApplicationVersion::StageCode();
    // The running system is one the program supports.
    std::function<bool()> systemSupported = [] { return GlobalMethods::IsSupportedOnOS(); };
    // The desktop's crash-report agent.
    std::shared_ptr<System::CrashReportAgent> crashReportAgent = System::systemCrashReportAgent();
};
