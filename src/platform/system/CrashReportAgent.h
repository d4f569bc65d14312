#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace System {

// A crash-report agent of the desktop: a separate program that catches the crashes of
// the programs registered with it and offers to send their reports to the maker. The
// program installs it when asked to and registers itself with it; neither ever stops
// the program from starting.
class CrashReportAgent {
public:
    // Flags of Install.
    static constexpr std::int32_t kGlobalInstall = 2;

    // Results of Install.
    static constexpr std::int32_t kInstallNoError = 0;
    static constexpr std::int32_t kInstallAuthFailure = -111;
    static constexpr std::int32_t kInstallInstalledGlobally = -13;
    static constexpr std::int32_t kInstallNoPermissions = -54;
    static constexpr std::int32_t kInstallOutOfMemory = -108;
    static constexpr std::int32_t kInstallUserCancelled = -15;
    static constexpr std::int32_t kInstallWillNotInstall = -14;

    virtual ~CrashReportAgent() = default;

    // 1 when the agent can be installed now; any other value when it cannot.
    [[nodiscard]] virtual std::int32_t CanInstall() = 0;
    // Installs the agent; one of the kInstall results or another status.
    [[nodiscard]] virtual std::int32_t Install(std::int32_t flags) = 0;
    // The installed agent's version; 0 when none is installed.
    [[nodiscard]] virtual std::int32_t InstalledVersion() = 0;
    // Non-zero when a program is registered under the match string.
    [[nodiscard]] virtual std::int32_t IsMatchSpecifierRegistered(const QString& match) = 0;
    // Registers a program: its match string, its maker's name, the address its reports
    // go to, an e-mail ticket and a template for the user's comments. 0 on success.
    [[nodiscard]] virtual std::int32_t RegisterMatchSpecifier(const QString& match,
        const QString& companyName, const QString& submissionUrl, const QString& emailTicket,
        const QString& commentsTemplate)
        = 0;
};

// The agent as this system has it: none. It cannot be installed, no version is
// installed, and nothing can register with it.
[[nodiscard]] std::unique_ptr<CrashReportAgent> systemCrashReportAgent();

} // namespace System
