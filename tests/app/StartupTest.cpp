/*
 * Runs the application's start-up from end to end and checks the windows, messages and preference
 * writes that come out of it. Tests that reach a project window give run() a callback that records
 * state and then closes the windows so the run can end. Tests of a failed check call Run() on a
 * scratch application whose resources or environment lack something, with a timer to stop a run
 * that does not return. GlobalMethods::bStillLoading outlives a run, so tests that start several
 * runs set it back to true first. The last test needs no application and checks the kernel version
 * rule.
 */
#include "ProgramFixture.h"

#include "app/StandardInitialize.h"
#include "foundation/GlobalPreferences.h"

#include <QDirIterator>

namespace {

const QString kPreferencesName = QStringLiteral("net.tavrel.quillreel.xml");

// A program folder holding a copy of the program's resources without the named ones.
class ScratchResources {
public:
    explicit ScratchResources(const QStringList& leftOut)
    {
        // cleanPath folds the "/../.." away as text, so a data folder of /src/tests/data gives
        // /src/resources. The relative paths below are worked out from this folder.
        const QDir source(QDir(QDir::cleanPath(QStringLiteral(QUILLREEL_TEST_DATA_DIR "/../..")))
                              .filePath(QStringLiteral("resources")));
        const QDir target(folder.file(QStringLiteral("resources")));
        // Directories are walked but not listed, so the copy has no empty ones.
        QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            // The path below resources, with forward slashes, is what leftOut is matched against.
            // An entry must spell out its subfolder, as in "imgSetup/picSetupFinishedNot.png"; one
            // that matches nothing leaves the copy complete without any failure.
            const QString relative = source.relativeFilePath(from);
            if (leftOut.contains(relative)) {
                continue;
            }
            // QFile::copy does not create folders, so mkpath has to come first. EXPECT is used
            // because a constructor cannot hold gtest's ASSERT macros; a failed copy is reported
            // and the loop goes on.
            const QString to = target.filePath(relative);
            EXPECT_TRUE(QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to))
                << relative.toStdString();
        }
    }
    // Tests hand this path to a ScratchApp declared after the object, so the application is
    // destroyed before its folder.
    TempDir folder;
};

class Startup : public ProgramFixture {
protected:
    // Meant for the callback of run(): once the last project window has closed, the program can
    // end and run() returns its status.
    void closeProjectWindows()
    {
        for (wndMain* window : App::ProjectWindows()) {
            window->close();
        }
    }

    // Writes a preferences file of the user's, as an earlier run left it.
    QByteArray writePreferences()
    {
        return writeStoredPreferences("\t\t<CompletedInitialSetup>True</CompletedInitialSetup>\n");
    }
};
;

} // namespace

TEST_F(Startup, OpensOneUntitledProjectAndEndsWithItsWindowWritingThePreferences)
{
    // The bytes are kept so that the last check can tell that the run changed the file.
    const QByteArray before = writePreferences();
    QStringList titles;
    bool quitsWithLastWindow = false;
    // Titles and the quit flag are read inside the callback because the windows are gone when
    // run() returns.
    const int status = run({}, [&] {
        titles = projectTitles();
        quitsWithLastWindow = QApplication::quitOnLastWindowClosed();
        closeProjectWindows();
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(titles, QStringList({ "untitled project" }));
    EXPECT_TRUE(quitsWithLastWindow);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_FALSE(app.isQuittingWithoutSaving());
    EXPECT_NE(contents(config.file(kPreferencesName)), before);
}

TEST_F(Startup, APreReleaseWarnsWhileTheRunCannotEndAndGoesOn)
{
    const QString warning = "This is a pre-release and is NOT intended for public use.\n\n"
                            "Do not distrubute this release under any circumstances. Many of the "
                            "features outlined in the Release Notes have not yet been programmed "
                            "and the application may be unstable. Do not use it with any "
                            "sensitive data.";
    // Stages 0, 1 and 2 each warn once; stage 3 starts without a message.
    for (const int stage : { 0, 1, 2, 3 }) {
        messages.texts.clear();
        messages.quitOnLastWindowClosed.clear();
        // The previous round finished loading, so the flag is put back to make the next round a
        // start-up again.
        GlobalMethods::bStillLoading = true;
        app.startupEnvironment.stageCode = stage;
        QStringList titles;
        const int status = run({}, [&] {
            titles = projectTitles();
            closeProjectWindows();
        });
        EXPECT_EQ(status, 0) << stage;
        EXPECT_EQ(titles.size(), 1) << stage;
        if (stage == 3) {
            EXPECT_TRUE(messages.texts.isEmpty());
        } else {
            EXPECT_EQ(messages.texts, QStringList({ warning })) << stage;
            // The flag is recorded with each message. It must be false here, because closing the
            // warning while no other window is open would otherwise end the program before a
            // project appears.
            EXPECT_EQ(messages.quitOnLastWindowClosed, QList<bool>({ false })) << stage;
        }
    }
}

TEST_F(Startup, FailedPictureCheckEndsTheRunWithoutAWindowOrWritingThePreferences)
{
    ScratchResources resources({ QStringLiteral("imgSetup/picSetupFinishedNot.png") });
    ScratchApp scratch(resources.folder.path());
    // The scratch application takes over the fixture's environment, so the left-out picture is the
    // difference under test.
    scratch.startupEnvironment = app.startupEnvironment;
    const QByteArray preferences = writePreferences();
    const QFileInfo handedOver = document(QStringLiteral("meanwhile.qrl"));
    // A document arrives while the failure message is on screen, that is, before loading has
    // finished. It must end up in HaltedDocuments and not in the recent files.
    messages.whileShown = [&](const QString&) { scratch.Event_OpenDocument(handedOver); };

    // If Run() stayed in an event loop instead of returning, the timer would end it after ten
    // seconds with 99, and the status check would fail instead of the test hanging.
    QTimer guard;
    guard.setSingleShot(true);
    guard.callOnTimeout([] { QCoreApplication::exit(99); });
    guard.start(10000);
    const int status = scratch.Run({});

    EXPECT_EQ(status, 0);
    EXPECT_EQ(messages.texts,
        QStringList({ "Failed to load required images for this application.\n\n"
                      "Please redownload this program." }));
    EXPECT_EQ(messages.quitOnLastWindowClosed, QList<bool>({ false }));
    EXPECT_TRUE(App::ProjectWindows().isEmpty());
    // This goes with the unchanged preferences below: a run that fails its checks leaves the
    // stored file byte for byte as it was.
    EXPECT_TRUE(scratch.isQuittingWithoutSaving());
    EXPECT_TRUE(GlobalMethods::bStillLoading);
    EXPECT_EQ(contents(config.file(kPreferencesName)), preferences);
    // Held back, and never opened.
    EXPECT_EQ(GlobalMethods::HaltedDocuments, QList<QFileInfo>({ handedOver }));
    EXPECT_TRUE(scratch.RecentFiles().isEmpty());
}

TEST_F(Startup, EachFailedCheckShowsItsMessageAndOpensNothing)
{
    // Each row breaks one check and leaves the others passing: a missing picture, movie libraries
    // reported as absent, or an executable path where the test has put no file. An empty
    // executable keeps the one from the fixture's environment.
    const struct {
        const char* name;
        QStringList leftOut;
        bool movieLibraries;
        QString executable;
        QString message;
    } cases[] = {
        { "own pictures", { "imgGeneral/picAppIcon.png" }, true, QString(),
            "Failed to load required local images from resources.\n\n"
            "Please try redownloading Quillreel 5." },
        { "movie libraries", {}, false, QString(),
            "QuickTime is required to use Quillreel 5 and cannot launch without it.\n\n"
            "Please download the latest version from https://ffmpeg.org/download.html" },
        { "executable", {}, true, files.file(QStringLiteral("gone/quillreel")),
            "This application was unable to find the executable file from where it was "
            "launched.\n\nPlease report this error to Tavrel Software along with details about "
            "the installation of this application." },
    };
    const QByteArray preferences = writePreferences();
    for (const auto& c : cases) {
        ScratchResources resources(c.leftOut);
        ScratchApp scratch(resources.folder.path());
        scratch.startupEnvironment = app.startupEnvironment;
        // Set for every row, so the answer does not depend on what the machine has installed.
        // Capturing c by reference is fine because the table outlives the scratch application.
        scratch.startupEnvironment.movieLibrariesInstalled = [&c] { return c.movieLibraries; };
        if (!c.executable.isEmpty()) {
            scratch.startupEnvironment.executableFile = c.executable;
        }
        messages.texts.clear();
        GlobalMethods::bStillLoading = true;

        QTimer guard;
        guard.setSingleShot(true);
        guard.callOnTimeout([] { QCoreApplication::exit(99); });
        guard.start(10000);
        EXPECT_EQ(scratch.Run({}), 0) << c.name;
        EXPECT_EQ(messages.texts, QStringList({ c.message })) << c.name;
        EXPECT_TRUE(App::ProjectWindows().isEmpty()) << c.name;
        // Compared after each row, so a write by one failed start is reported under that row's
        // name.
        EXPECT_EQ(contents(config.file(kPreferencesName)), preferences) << c.name;
    }
}

TEST_F(Startup, DocumentsOfTheCommandLineOpenAloneAtTheTopOfOpenRecent)
{
    const QFileInfo older = document(QStringLiteral("older.qrl"));
    const QFileInfo trip = document(QStringLiteral("some/trip.qrl"));
    // With an older entry already in the list, finding trip.qrl at the front shows that it was
    // placed above the older one and not merely added.
    app.AddFileToRecent(older);
    QStringList titles;
    QList<QFileInfo> recent;
    const int status = run({ trip }, [&] {
        titles = projectTitles();
        recent = app.RecentFiles();
        closeProjectWindows();
    });
    EXPECT_EQ(status, 0);
    // One title means that no untitled project was opened beside the document. The "some/" folder
    // does not show in the title.
    EXPECT_EQ(titles, QStringList({ "trip.qrl" }));
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_EQ(recent.front().filePath(), trip.filePath());
    EXPECT_TRUE(GlobalMethods::HaltedDocuments.isEmpty());
}

TEST_F(Startup, DocumentsThatAllFailToOpenLeaveOneUntitledProject)
{
    QStringList titles;
    // Nothing was created at this path, so opening fails. One message is expected for the one
    // document, and the run falls back to an untitled project.
    run({ QFileInfo(files.file(QStringLiteral("gone.qrl"))) }, [&] {
        titles = projectTitles();
        closeProjectWindows();
    });
    EXPECT_EQ(titles, QStringList({ "untitled project" }));
    EXPECT_EQ(messages.texts.size(), 1);
}

TEST(StandardInitialize, SupportedSystemsStartAtTheMinimumKernel)
{
    // The lowest supported version is 6.1. "7.0" passes although its minor number is below 1, so
    // the major number decides first; "6.0.19" fails because a high patch number does not make up
    // for the minor one. Suffixes such as "-18-amd64" and "+bpo-amd64" do not matter.
    const struct {
        const char* release;
        bool supported;
    } cases[] = {
        { "6.1.0-18-amd64", true },
        { "6.12.9+bpo-amd64", true },
        { "7.0", true },
        { "6.0.19", false },
        { "5.10.0-28-amd64", false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            GlobalMethods::IsSupportedOnOS(System::parseKernelRelease(c.release)), c.supported)
            << c.release;
    }
    // A missing version and a text without a version number both count as unsupported.
    EXPECT_FALSE(GlobalMethods::IsSupportedOnOS(std::nullopt));
    EXPECT_FALSE(GlobalMethods::IsSupportedOnOS(System::parseKernelRelease("unknown")));
}
