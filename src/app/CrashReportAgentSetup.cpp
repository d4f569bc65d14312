/*
 * Makes two separate attempts against the agent: an installation if it is possible, then a
 * registration that asks for the installed version afresh. Neither outcome is returned, so
 * start-up goes on whatever the agent answers.
 */
#include "app/StandardInitialize.h"

#include "foundation/ApplicationIdentity.h"
#include "foundation/GlobalPreferences.h"
#include "platform/system/CrashReportAgent.h"
#include "platform/system/DebugLog.h"
#include "services/VendorAddresses.h"

namespace GlobalMethods {

void InstallCrashReportAgent(System::CrashReportAgent& agent)
{
    using Agent = System::CrashReportAgent;
    if (agent.CanInstall() == 1) {
        const std::int32_t result = agent.Install(Agent::kGlobalInstall);
        switch (result) {
        case Agent::kInstallAuthFailure:
        case Agent::kInstallNoPermissions:
        case Agent::kInstallOutOfMemory:
        case Agent::kInstallWillNotInstall:
            System::DebugLog(
                QStringLiteral("Install SCR failed; error code: ") + QString::number(result));
            break;
        case Agent::kInstallUserCancelled:
            // StandardInitialize calls in here only while this preference is true. The failure
            // codes above leave it as it is, so a later start can try again.
            GlobalPreferences::SCRInstallOnLaunch = false;
            break;
        default:
            break;
        }
    }
    const QString identifier = ApplicationIdentity::bundleIdentifier();
    // Tested whether or not an installation was just tried, so an agent installed a moment ago is
    // registered in the same run as one found in place.
    if (agent.InstalledVersion() > 0 && agent.IsMatchSpecifierRegistered(identifier) == 0) {
        const std::int32_t result
            = agent.RegisterMatchSpecifier(identifier, QStringLiteral("Tavrel Software"),
                VendorAddresses::crashReportAgentPage().toString(QUrl::FullyEncoded), QString(),
                QString());
        if (result != 0) {
            System::DebugLog(QStringLiteral("Register SCR failed for ") + identifier
                + QStringLiteral(" (Error Code: ") + QString::number(result) + QLatin1Char(')'));
        }
    }
}

} // namespace GlobalMethods
