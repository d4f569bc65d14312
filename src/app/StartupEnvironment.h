#pragma once

#include "app/StandardInitialize.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/SupportFiles.h"
#include "platform/media/MovieLibraries.h"
#include "platform/system/CrashReportAgent.h"
#include "platform/system/UpdateFramework.h"

#include <QCoreApplication>
#include <QFileInfo>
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
    // Where the update framework's folder of that name is; empty when nowhere.
    std::function<QFileInfo(const QString&)> findFramework = &GlobalMethods::GetFramework;
    // The desktop's update framework, not loaded yet.
    std::function<std::unique_ptr<System::UpdateFramework>()> updateFramework
        = &System::systemUpdateFramework;
};
