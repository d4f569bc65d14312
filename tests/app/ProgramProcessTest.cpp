#include "ProgramFixture.h"

#include "app/SingleInstance.h"
#include "foundation/myFileTypes.h"
#include "support/WaitFor.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

namespace {

class SecondStart : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The program started here cannot be pointed at a local server: it checks for
        // no update at launch, so that it never asks the vendor's.
        writeStoredPreferences("\t\t<CompletedInitialSetup>True</CompletedInitialSetup>\n"
                               "\t\t<CheckUpdatesAtStartup>False</CheckUpdatesAtStartup>\n");
        myFileTypes::Initialize();
        GlobalMethods::bStillLoading = false;
    }

    [[nodiscard]] QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.folder());
        // The running program clears its leftovers there: never the shared folder, where
        // other tests build movies.
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    // Starts the real program as the user's second start, from `workingFolder`, and
    // returns its exit status (-1 when it did not end in time).
    int startAgain(const QString& workingFolder, const QStringList& arguments)
    {
        QProcess program;
        program.setProcessEnvironment(environment());
        program.setWorkingDirectory(workingFolder);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(QUILLREEL_PROGRAM), arguments);
        // This thread's event loop must run while it waits: it is the running program.
        const bool ended = waitFor([&] { return program.state() == QProcess::NotRunning; }, 20000);
        if (!ended) {
            program.kill();
            program.waitForFinished(5000);
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    TempDir runtime;
    TempDir temporary;
};

} // namespace

TEST_F(SecondStart, HandsItsDocumentToTheRunningProgramAndEnds)
{
    SingleInstance running(runtime.path(), temporary.path());
    ASSERT_EQ(running.claim({}), SingleInstance::Claim::Primary);
    QObject::connect(&running, &SingleInstance::handedOver, &app, &App::HandleHandover);
    document(QStringLiteral("some/trip.qrl"));

    EXPECT_EQ(startAgain(files.path(), { QStringLiteral("some/trip.qrl") }), 0);
    EXPECT_TRUE(waitFor([] { return projectTitles() == QStringList({ "trip.qrl" }); }));
    ASSERT_FALSE(app.RecentFiles().isEmpty());
    EXPECT_EQ(app.RecentFiles().front().filePath(), files.file(QStringLiteral("some/trip.qrl")));

    // With nothing to open, it is an activation: the open project stays alone.
    EXPECT_EQ(startAgain(files.path(), {}), 0);
    waitFor([] { return false; }, 200);
    EXPECT_EQ(projectTitles(), QStringList({ "trip.qrl" }));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SecondStart, TheNextStartAfterACrashBecomesTheRunningProgram)
{
    QProcess crashing;
    crashing.setProcessEnvironment(environment());
    crashing.start(QStringLiteral(QUILLREEL_PROGRAM), QStringList());
    SingleInstance next(runtime.path(), temporary.path());
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(next.socketPath()); }, 20000));
    ::kill(static_cast<pid_t>(crashing.processId()), SIGKILL);
    ASSERT_TRUE(crashing.waitForFinished(5000));
    // Its socket and its lock are left behind.
    ASSERT_TRUE(QFileInfo::exists(next.socketPath()));

    ASSERT_EQ(next.claim({}, std::chrono::seconds(3)), SingleInstance::Claim::Primary);
    EXPECT_TRUE(next.holdsLock());
    QObject::connect(&next, &SingleInstance::handedOver, &app, &App::HandleHandover);
    document(QStringLiteral("after.qrl"));
    EXPECT_EQ(startAgain(files.path(), { QStringLiteral("after.qrl") }), 0);
    EXPECT_TRUE(waitFor([] { return projectTitles() == QStringList({ "after.qrl" }); }));
}
