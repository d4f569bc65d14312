#include "platform/system/CrashReportAgent.h"

#include <cerrno>

namespace System {

namespace {

// No such agent exists on Linux desktops: the program's own crash-report window is
// the only road for reports.
class AbsentCrashReportAgent final : public CrashReportAgent {
public:
    std::int32_t CanInstall() override { return 0; }
    std::int32_t Install(std::int32_t /*flags*/) override { return kInstallWillNotInstall; }
    std::int32_t InstalledVersion() override { return 0; }
    std::int32_t IsMatchSpecifierRegistered(const QString& /*match*/) override { return 0; }
    std::int32_t RegisterMatchSpecifier(const QString& /*match*/, const QString& /*companyName*/,
        const QString& /*submissionUrl*/, const QString& /*emailTicket*/,
        const QString& /*commentsTemplate*/) override
    {
        return -ENOSYS;
    }
};

} // namespace

std::unique_ptr<CrashReportAgent> systemCrashReportAgent()
{
    return std::make_unique<AbsentCrashReportAgent>();
}

} // namespace System
