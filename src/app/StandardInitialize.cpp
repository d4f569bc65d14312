/*
 * Runs the start-up sequence and holds the checks it is built from. StandardInitialize puts its
 * questions about the system and the build to the App's startupEnvironment and stops at the first
 * requirement that fails. The order matters: preferences are loaded before the assistant, the
 * system warning and the agent step consult them, and the loading flag is cleared just before
 * EventLoadedPrefs. Results are left in shared globals such as xUpdateChecker, SparkleLoaded and
 * bStillLoading.
 */
#include "app/StandardInitialize.h"

#include "app/App.h"
#include "app/StartupSettings.h"
#include "app/wndInitialSetup.h"
#include "app/wndSuggestUpgrade.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/GlobalImages.h"
#include "foundation/GlobalMethodsState.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/MessageBox.h"
#include "foundation/ThemeColors.h"
#include "foundation/appPreferences.h"
#include "services/SparkleTVQ.h"
#include "services/TavrelUpdates.h"
#include "services/VendorAddresses.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <tuple>
#include <utility>

namespace GlobalMethods {

namespace {

void showStartupMessage(const QString& first, const QString& second)
{
    MsgBoxUTF8(first + QStringLiteral("\n\n") + second, false);
}

// Makes the update checker over the desktop's update framework when the framework is
// found and loads; every check takes the program's own road otherwise.
void setUpUpdateFramework(const StartupEnvironment& environment, QObject* owner)
{
    // Reset first, so that each early return below leaves the framework marked as not loaded.
    SparkleLoaded = false;
    const QUrl feed = VendorAddresses::updateFeed(VendorRequestFacts::current());
    const QFileInfo folder = environment.findFramework
        ? environment.findFramework(QStringLiteral("Sparkle.framework"))
        : QFileInfo();
    // An empty path stands both for a missing finder function and for a framework that was not
    // found; a path that no longer exists is turned away as well.
    if (folder.filePath().isEmpty() || !folder.exists() || !environment.updateFramework) {
        return;
    }
    std::unique_ptr<System::UpdateFramework> framework = environment.updateFramework();
    if (framework == nullptr) {
        return;
    }
    // The framework changes owner only after a successful load, when it is moved into the checker;
    // otherwise the unique_ptr destroys it on return.
    SparkleLoaded = framework->LoadFramework(folder);
    if (SparkleLoaded) {
        auto* checker = new SparkleTVQ(std::move(framework), owner);
        xSparkleChecker = checker;
        checker->setFeedURL(feed);
    }
}

} // namespace

bool StandardInitialize(bool checkQuickTime, bool useSparkle)
{
    App* app = App::instance();
    Q_ASSERT(app != nullptr);
    // Q_ASSERT does nothing in builds that define QT_NO_DEBUG, so the null case is handled here
    // too.
    if (app == nullptr) {
        return false;
    }
    const StartupEnvironment& environment = app->startupEnvironment;

    LoadColors();
    // No help viewer of this desktop takes a registered help book: help pages always
    // open in the browser, and the Help menu keeps its own item.
    MacHelpRegistered = false;
    // The application owns the checker; every check over HTTP in this run reuses it.
    delete xUpdateChecker.data();
    xUpdateChecker = new TavrelUpdates(app);
    xUpdateChecker->Yield = true;

    if (checkQuickTime && !environment.movieLibrariesInstalled()) {
        showStartupMessage(QStringLiteral("QuickTime is required to use ")
                + ApplicationVersion::ProductTitle()
                + QStringLiteral(" and cannot launch without it."),
            QStringLiteral("Please download the latest version from ")
                + StartupSettings::kMovieLibrariesAddress);
        return false;
    }
    if (environment.executableFile.isEmpty() || !QFileInfo::exists(environment.executableFile)) {
        showStartupMessage(QStringLiteral("This application was unable to find the executable "
                                          "file from where it was launched."),
            QStringLiteral("Please report this error to Tavrel Software along with details "
                           "about the installation of this application."));
        return false;
    }
    if (!GlobalImages::Initialize()) {
        showStartupMessage(QStringLiteral("Failed to load required images for this application."),
            QStringLiteral("Please redownload this program."));
        return false;
    }
    // Unlike the checks above, this one only informs: the start goes on once the message is
    // closed.
    if (environment.stageCode != ApplicationVersion::kStageFinal) {
        showStartupMessage(
            QStringLiteral("This is a pre-release and is NOT intended for public use."),
            QStringLiteral("Do not distrubute this release under any circumstances. Many of the "
                           "features outlined in the Release Notes have not yet been programmed "
                           "and the application may be unstable. Do not use it with any "
                           "sensitive data."));
    }
    appPreferences::Load();

    // The assistant reports back through this preference and not through ShowModal, which is why
    // it is read again after the window closes.
    if (!GlobalPreferences::CompletedInitialSetup) {
        const QPointer<wndInitialSetup> assistant = new wndInitialSetup;
        assistant->ConfigureControls();
        assistant->ShowModal();
        // A cancelled setup has already asked whether to quit.
        if (!GlobalPreferences::CompletedInitialSetup) {
            return false;
        }
    }
    // With the preference off, the system is not even asked for its version.
    if (GlobalPreferences::showUnsupportedWarning && !environment.systemSupported()) {
        if (!ShowUnsupportedSystemWarning()) {
            return false;
        }
    }
    if (useSparkle) {
        setUpUpdateFramework(environment, app);
    }

    // Cleared before EventLoadedPrefs, so that the code it runs already sees the start-up phase as
    // over.
    bStillLoading = false;
    app->EventLoadedPrefs();
    // From here on the project windows are the program's windows: the run ends with
    // the last of them, since no menu bar outlives them.
    QApplication::setQuitOnLastWindowClosed(true);

    // The agent's outcome does not change the result: by now start-up has succeeded, and a null
    // agent simply skips the step.
    if (GlobalPreferences::SCRInstallOnLaunch && environment.crashReportAgent) {
        InstallCrashReportAgent(*environment.crashReportAgent);
    }
    return true;
}

bool ShowUnsupportedSystemWarning()
{
    // Stays false unless quitChosen is raised, so a warning closed in any other way lets the start
    // go on.
    bool quit = false;
    auto* warning = new wndSuggestUpgrade;
    // The lambda refers to a local variable, so the connection must be cut before this function
    // returns. Keeping its handle allows that without touching the warning object after ShowModal.
    const QMetaObject::Connection heard
        = QObject::connect(warning, &wndSuggestUpgrade::quitChosen, [&quit] { quit = true; });
    warning->ShowModal();
    QObject::disconnect(heard);
    return !quit;
}

bool IsSupportedOnOS()
{
    return IsSupportedOnOS(System::systemVersion());
}

bool IsSupportedOnOS(const std::optional<System::SystemVersion>& version)
{
    // Compared as a pair, so the minor number counts only when the majors are equal: were the
    // minimum 5.4, then 6.0 would pass and 5.3 would not. A version that could not be read counts
    // as unsupported.
    return version.has_value()
        && std::tie(version->major, version->minor)
        >= std::tie(StartupSettings::kMinimumKernelMajor, StartupSettings::kMinimumKernelMinor);
}

} // namespace GlobalMethods
