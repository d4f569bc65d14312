/*
 * Checks how the program installs and registers a crash-report agent, using a fake whose answers a
 * test sets and which records the requests it gets. Most tests call InstallCrashReportAgent
 * directly and look at those requests, at the debug log and at the SCRInstallOnLaunch preference,
 * a global that the call itself can switch off. The last test runs whole start-ups from a stored
 * preferences file to show that the preference decides whether installation is tried.
 */
#include "ProgramFixture.h"

#include "app/StandardInitialize.h"
#include "foundation/ApplicationIdentity.h"
#include "foundation/DebugLogRecorder.h"
#include "foundation/GlobalPreferences.h"
#include "platform/system/CrashReportAgent.h"

#include <memory>

namespace {

// An agent that answers as told and records what it was asked.
class FakeAgent final : public System::CrashReportAgent {
public:
    // The defaults describe an agent that can be installed, is installed and is not yet
    // registered, so a test sets just the answers that differ.
    std::int32_t canInstall = 1;
    std::int32_t installResult = kInstallNoError;
    std::int32_t installedVersion = 1;
    std::int32_t registered = 0;
    std::int32_t registerResult = 0;

    // One entry per Install call, so the size is also the number of attempts.
    QList<std::int32_t> installFlags;
    QList<QStringList> registrations;

    std::int32_t CanInstall() override { return canInstall; }
    std::int32_t Install(std::int32_t flags) override
    {
        installFlags.append(flags);
        return installResult;
    }
    std::int32_t InstalledVersion() override { return installedVersion; }
    std::int32_t IsMatchSpecifierRegistered(const QString&) override { return registered; }
    std::int32_t RegisterMatchSpecifier(const QString& match, const QString& company,
        const QString& url, const QString& email, const QString& comments) override
    {
        // Kept in parameter order, so a test can compare a whole registration with one list.
        registrations.append({ match, company, url, email, comments });
        return registerResult;
    }
};

class CrashReportAgentSetup : public testing::Test {
protected:
    // Both settings are global: the preference may have been switched off by an earlier test, and
    // a server address left behind would show up in later registrations.
    void SetUp() override { GlobalPreferences::SCRInstallOnLaunch = true; }
    void TearDown() override { ApplicationIdentity::setVendorServerBase(QString()); }

    FakeAgent agent;
    DebugLogRecorder log;
};

} // namespace

TEST_F(CrashReportAgentSetup, InstallResultsAreLoggedOrTurnTheInstallationOff)
{
    // Three outcomes are covered: -15 silently turns the preference off; -111, -54, -108 and -14
    // are logged with their code and leave it on; 0, -13 and -1 change nothing and log nothing.
    const struct {
        std::int32_t result;
        const char* logLine; // nullptr: nothing is logged
        bool stillOn;
    } cases[] = {
        { 0, nullptr, true },
        { -13, nullptr, true },
        { -111, "Install SCR failed; error code: -111", true },
        { -54, "Install SCR failed; error code: -54", true },
        { -108, "Install SCR failed; error code: -108", true },
        { -14, "Install SCR failed; error code: -14", true },
        { -15, nullptr, false },
        { -1, nullptr, true },
    };
    for (const auto& c : cases) {
        FakeAgent fresh;
        fresh.installResult = c.result;
        // Already registered, so no registration line can mix with the install lines being
        // compared.
        fresh.registered = 1;
        GlobalPreferences::SCRInstallOnLaunch = true;
        // The recorder keeps growing over the loop, so each case compares only the lines added
        // after this mark.
        const qsizetype before = log.recorded().size();
        GlobalMethods::InstallCrashReportAgent(fresh);
        EXPECT_EQ(fresh.installFlags, QList<std::int32_t>({ 2 })) << c.result;
        EXPECT_EQ(log.recorded().mid(before),
            c.logLine != nullptr ? QStringList({ c.logLine }) : QStringList())
            << c.result;
        EXPECT_EQ(GlobalPreferences::SCRInstallOnLaunch, c.stillOn) << c.result;
    }
}

TEST_F(CrashReportAgentSetup, AnAgentThatCannotBeInstalledIsNotAsked)
{
    // Just the answer 1 means yes. The values 2 and -1 are here because a plain non-zero test
    // would accept them.
    for (const std::int32_t answer : { 0, 2, -1 }) {
        FakeAgent fresh;
        fresh.canInstall = answer;
        fresh.registered = 1;
        GlobalMethods::InstallCrashReportAgent(fresh);
        EXPECT_TRUE(fresh.installFlags.isEmpty()) << answer;
    }
}

TEST_F(CrashReportAgentSetup, RegistersWithTheVendorsReportPageOnce)
{
    ApplicationIdentity::setVendorServerBase(QStringLiteral("http://127.0.0.1:8765"));
    GlobalMethods::InstallCrashReportAgent(agent);
    ASSERT_EQ(agent.registrations.size(), 1);
    // The server base set above becomes the start of the report address; email and comments are
    // passed empty.
    EXPECT_EQ(agent.registrations[0],
        QStringList({ "net.tavrel.quillreel", "Tavrel Software",
            "http://127.0.0.1:8765/support/autocrashreporter.php?method=scr", "", "" }));
    EXPECT_TRUE(log.recorded().isEmpty());

    // Already registered, or no agent installed: not registered again.
    FakeAgent registered;
    registered.registered = 1;
    GlobalMethods::InstallCrashReportAgent(registered);
    FakeAgent absent;
    absent.canInstall = 0;
    // The fake still answers "not registered", so it is the missing version that holds the
    // registration back.
    absent.installedVersion = 0;
    GlobalMethods::InstallCrashReportAgent(absent);
    EXPECT_TRUE(registered.registrations.isEmpty());
    EXPECT_TRUE(absent.registrations.isEmpty());
}

TEST_F(CrashReportAgentSetup, AFailedRegistrationIsLogged)
{
    // Installation succeeds by default, so the failed registration is the single line in the log.
    agent.registerResult = -5;
    GlobalMethods::InstallCrashReportAgent(agent);
    EXPECT_EQ(log.recorded(),
        QStringList({ "Register SCR failed for net.tavrel.quillreel (Error Code: -5)" }));
}

TEST_F(CrashReportAgentSetup, TheShippedAgentIsAbsent)
{
    const auto shipped = System::systemCrashReportAgent();
    // Compared with 1 rather than with a fixed value, since any other answer already means that
    // the agent is not asked to install.
    EXPECT_NE(shipped->CanInstall(), 1);
    EXPECT_EQ(shipped->InstalledVersion(), 0);
    GlobalMethods::InstallCrashReportAgent(*shipped);
    EXPECT_TRUE(log.recorded().isEmpty());
    EXPECT_TRUE(GlobalPreferences::SCRInstallOnLaunch);
}

namespace {

class CrashReportAgentAtStartup : public ProgramFixture { };

} // namespace

TEST_F(CrashReportAgentAtStartup, StartUpInstallsItWhenThePreferenceAsks)
{
    for (const bool preference : { true, false }) {
        // The preference as stored by an earlier run.
        ASSERT_TRUE(QDir().mkpath(config.folder()));
        QFile file(config.file(QStringLiteral("net.tavrel.quillreel.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The preference goes through the file, as start-up reads it from there. Initial setup is
        // marked as completed so that the setup assistant does not stop the run.
        file.write(QByteArray("<?xml version='1.0'?>\n<settings>\n\t<preferences>\n"
                              "\t\t<CompletedInitialSetup>True</CompletedInitialSetup>\n"
                              "\t\t<SCRInstallOnLaunch>")
            + (preference ? "True" : "False")
            + "</SCRInstallOnLaunch>\n\t</preferences>\n</settings>\n");
        file.close();
        // Shared ownership lets the test read the fake's record after the run.
        auto fake = std::make_shared<FakeAgent>();
        app.startupEnvironment.crashReportAgent = fake;
        // Set again on each pass, because both start-ups happen in one process.
        GlobalMethods::bStillLoading = true;

        run({}, [] { closeAllWindows(); });
        EXPECT_EQ(fake->installFlags.size(), preference ? 1 : 0) << preference;
    }
}
