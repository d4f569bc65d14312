#include "foundation/appPreferences.h"
#include "ConfigFolderScope.h"
#include "DebugLogRecorder.h"
#include "ProgramFolderFixture.h"
#include "foundation/ErrorCodeHandler.h"
#include "foundation/FileReferences.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/TagValueCodec.h"
#include "support/HostileFiles.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "support/TimeLimit.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <sys/stat.h>

namespace {

const QString kFileName = QStringLiteral("net.tavrel.quillreel.xml");

class Preferences : public testing::Test {
protected:
    [[nodiscard]] static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    [[nodiscard]] static bool write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
            && file.write(bytes) == bytes.size();
    }
    [[nodiscard]] QString configFile() const { return config.file(kFileName); }
    [[nodiscard]] QString projectFile(const QString& name) const
    {
        const QString path = program.folder.file(QStringLiteral("projects/") + name);
        return write(path, "<document/>") ? path : QString();
    }

    ConfigFolderScope config;
    ProgramFolderFixture program;
    RecordingUi ui;
};

const char kDefaultsFile[] = "<?xml version='1.0'?>\n"
                             "<settings>\n"
                             "\t<preferences>\n"
                             "\t\t<CompletedInitialSetup>False</CompletedInitialSetup>\n"
                             "\t\t<showUnsupportedWarning>True</showUnsupportedWarning>\n"
                             "\t\t<SCRInstallOnLaunch>True</SCRInstallOnLaunch>\n"
                             "\t\t<CheckUpdatesAtStartup>True</CheckUpdatesAtStartup>\n"
                             "\t\t<softwareUpdateLastCheck>3029529600</softwareUpdateLastCheck>\n"
                             "\t\t<softwareUpdateLastMsg>Not%20checked.</softwareUpdateLastMsg>\n"
                             "\t\t<softwareUpdateIgnoreVersion></softwareUpdateIgnoreVersion>\n"
                             "\t\t<winPrefsToolbarHidden>False</winPrefsToolbarHidden>\n"
                             "\t\t<winPrefsToolbarLastPanel>0</winPrefsToolbarLastPanel>\n"
                             "\t\t<winPrefsToolbarView>0</winPrefsToolbarView>\n"
                             "\t\t<winMainToolbarHidden>False</winMainToolbarHidden>\n"
                             "\t\t<winMainToolbarView>0</winMainToolbarView>\n"
                             "\t\t<winMainToolbarLastPanel>0</winMainToolbarLastPanel>\n"
                             "\t</preferences>\n"
                             "</settings>\n";

void expectDefaults()
{
    using namespace GlobalPreferences;
    EXPECT_FALSE(CompletedInitialSetup);
    EXPECT_TRUE(showUnsupportedWarning);
    EXPECT_TRUE(SCRInstallOnLaunch);
    EXPECT_TRUE(CheckUpdatesAtStartup);
    EXPECT_EQ(softwareUpdateLastCheck, 0.0);
    EXPECT_EQ(softwareUpdateLastMsg, QStringLiteral("Not checked."));
    EXPECT_TRUE(softwareUpdateIgnoreVersion.isEmpty());
    EXPECT_FALSE(winPrefsToolbarHidden);
    EXPECT_EQ(winPrefsToolbarLastPanel, 0);
    EXPECT_EQ(winPrefsToolbarView, 0);
    EXPECT_FALSE(appPreferences::winMainToolbarHidden);
    EXPECT_EQ(appPreferences::winMainToolbarView, 0);
    EXPECT_EQ(appPreferences::winMainToolbarLastPanel, 0);
}

} // namespace

TEST_F(Preferences, NoFileGivesEveryDefaultSilently)
{
    GlobalPreferences::CompletedInitialSetup = true;
    GlobalPreferences::softwareUpdateLastCheck = 5.0;
    appPreferences::Load();
    expectDefaults();
    EXPECT_TRUE(program.recent.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Preferences, SavedDefaultsMatchTheLayoutByteForByteAndReadBack)
{
    appPreferences::Load();
    GlobalPreferences::softwareUpdateLastCheck = 3029529600.0; // 1 January 2000, 00:00

    appPreferences::Save();

    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.value(0).toStdString();
    EXPECT_EQ(read(configFile()), QByteArray(kDefaultsFile));
    GlobalPreferences::softwareUpdateLastCheck = 0.0;
    GlobalPreferences::CompletedInitialSetup = true;
    appPreferences::Load();
    EXPECT_EQ(GlobalPreferences::softwareUpdateLastCheck, 3029529600.0);
    GlobalPreferences::softwareUpdateLastCheck = 0.0;
    expectDefaults();
}

TEST_F(Preferences, EveryValueAndTheRecentListSurviveSaveAndLoad)
{
    using namespace GlobalPreferences;
    appPreferences::Load();
    CompletedInitialSetup = true;
    showUnsupportedWarning = false;
    SCRInstallOnLaunch = false;
    CheckUpdatesAtStartup = false;
    softwareUpdateLastCheck = 3802686330.0;
    softwareUpdateLastMsg = QStringLiteral("Version <5.1> is available – “neu” é 100%+");
    softwareUpdateIgnoreVersion = QStringLiteral("5.1.0 b2");
    winPrefsToolbarHidden = true;
    winPrefsToolbarLastPanel = 1;
    winPrefsToolbarView = -3;
    appPreferences::winMainToolbarHidden = true;
    appPreferences::winMainToolbarView = 2;
    appPreferences::winMainToolbarLastPanel = 7;
    const QString newest = projectFile(QStringLiteral("Holiday <2024> é.qrl"));
    const QString deleted = projectFile(QStringLiteral("deleted.qrl"));
    const QString oldest = projectFile(QStringLiteral("oldest.qrl"));
    program.recent = { QFileInfo(newest), QFileInfo(deleted), QFileInfo(oldest) };
    ASSERT_TRUE(QFile::remove(deleted));

    appPreferences::Save();

    const QByteArray text = read(configFile());
    EXPECT_EQ(text.count("<path>"), 2);
    QByteArray content = text;
    content.replace('\t', "").replace('\n', "");
    for (const char c : content) {
        EXPECT_TRUE(c > 0x1F && c < 0x7F) << "not plain ASCII: " << int(c);
    }

    program.recent.clear();
    appPreferences::Load();
    EXPECT_TRUE(CompletedInitialSetup);
    EXPECT_FALSE(showUnsupportedWarning);
    EXPECT_FALSE(SCRInstallOnLaunch);
    EXPECT_FALSE(CheckUpdatesAtStartup);
    EXPECT_EQ(softwareUpdateLastCheck, 3802686330.0);
    EXPECT_EQ(softwareUpdateLastMsg, QStringLiteral("Version <5.1> is available – “neu” é 100%+"));
    EXPECT_EQ(softwareUpdateIgnoreVersion, QStringLiteral("5.1.0 b2"));
    EXPECT_TRUE(winPrefsToolbarHidden);
    EXPECT_EQ(winPrefsToolbarLastPanel, 1);
    EXPECT_EQ(winPrefsToolbarView, -3);
    EXPECT_TRUE(appPreferences::winMainToolbarHidden);
    EXPECT_EQ(appPreferences::winMainToolbarView, 2);
    EXPECT_EQ(appPreferences::winMainToolbarLastPanel, 7);
    ASSERT_EQ(program.recent.size(), 2);
    EXPECT_EQ(program.recent.at(0).absoluteFilePath(), newest);
    EXPECT_EQ(program.recent.at(1).absoluteFilePath(), oldest);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Preferences, EmptyRecentListWritesNoRecentSection)
{
    appPreferences::Load();
    appPreferences::Save();
    EXPECT_FALSE(read(configFile()).contains("NSRecentDocuments"));

    // A list whose files have all gone keeps the section, empty.
    program.recent = { QFileInfo(program.folder.file(QStringLiteral("gone.qrl"))) };
    appPreferences::Save();
    EXPECT_TRUE(read(configFile()).contains("\t<NSRecentDocuments>\n\t</NSRecentDocuments>\n"));
}

TEST_F(Preferences, ReadingPartialFiles)
{
    const QString first = projectFile(QStringLiteral("first project.qrl"));
    const QString second = projectFile(QStringLiteral("second.qrl"));
    const auto path = [](const QString& file) {
        return "<path>"
            + GlobalMethods::EncodingToURL(GlobalMethods::PathInfoTVQ(QFileInfo(file))).toLatin1()
            + "</path>";
    };
    const QByteArray missing = path(program.folder.file(QStringLiteral("projects/missing.qrl")));
    const struct {
        const char* what;
        QByteArray text;
        bool completedSetup;
        QString lastMsg;
        QStringList recent;
    } cases[] = {
        { "empty element gives its default",
            "<settings><preferences><softwareUpdateLastMsg></softwareUpdateLastMsg>"
            "<CompletedInitialSetup>True</CompletedInitialSetup></preferences></settings>",
            true, "Not checked.", {} },
        { "no preferences section still gives the recent list",
            "<settings>\n<NSRecentDocuments>" + path(first) + path(second)
                + "</NSRecentDocuments></settings>",
            false, "Not checked.", { first, second } },
        { "no recent section",
            "<settings><preferences><softwareUpdateLastMsg>Up%20to%20date</softwareUpdateLastMsg>"
            "</preferences></settings>",
            false, "Up to date", {} },
        { "empty and missing entries are skipped",
            "<settings><NSRecentDocuments><path></path>" + missing + path(second)
                + "</NSRecentDocuments></settings>",
            false, "Not checked.", { second } },
        { "text outside the settings element is ignored",
            "<CompletedInitialSetup>True</CompletedInitialSetup><settings></settings>", false,
            "Not checked.", {} },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(write(configFile(), c.text));
        program.recent.clear();
        appPreferences::Load();
        EXPECT_EQ(GlobalPreferences::CompletedInitialSetup, c.completedSetup) << c.what;
        EXPECT_EQ(GlobalPreferences::softwareUpdateLastMsg, c.lastMsg) << c.what;
        QStringList recent;
        for (const QFileInfo& file : program.recent) {
            recent.append(file.absoluteFilePath());
        }
        EXPECT_EQ(recent, c.recent) << c.what;
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Preferences, FileBesideTheProgramWinsAndIsWrittenBackThere)
{
    const QString beside = program.folder.file(kFileName);
    ASSERT_TRUE(write(configFile(),
        "<settings><preferences><winPrefsToolbarView>1</winPrefsToolbarView>"
        "</preferences></settings>"));
    EXPECT_EQ(GlobalPreferences::GetPreferencesFile().absoluteFilePath(), configFile());

    // A folder of that name beside the program is not the preferences file.
    ASSERT_TRUE(QDir().mkpath(beside));
    EXPECT_EQ(GlobalPreferences::GetPreferencesFile().absoluteFilePath(), configFile());
    ASSERT_TRUE(QDir().rmdir(beside));

    ASSERT_TRUE(write(beside,
        "<settings><preferences><winPrefsToolbarView>2</winPrefsToolbarView>"
        "</preferences></settings>"));
    EXPECT_EQ(GlobalPreferences::GetPreferencesFile().absoluteFilePath(), beside);
    appPreferences::Load();
    EXPECT_EQ(GlobalPreferences::winPrefsToolbarView, 2);

    GlobalPreferences::winPrefsToolbarView = 3;
    appPreferences::Save();
    EXPECT_TRUE(read(beside).contains("<winPrefsToolbarView>3</winPrefsToolbarView>"));
    EXPECT_TRUE(read(configFile()).contains("<winPrefsToolbarView>1</winPrefsToolbarView>"));
}

TEST_F(Preferences, UnreadableFileIsReportedAndNeverWrittenOver)
{
    // Larger than any preferences file could be: refused as unreadable.
    QByteArray huge(16 * 1024 * 1024 + 1, ' ');
    huge.prepend("<settings><preferences><CompletedInitialSetup>True</CompletedInitialSetup>");
    ASSERT_TRUE(write(configFile(), huge));

    appPreferences::Load();

    expectDefaults();
    const QString eol = ErrorCodeHandler::LineEnd();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0),
        QStringLiteral("The preferences file for this application could not be opened for reading.")
            + eol + eol
            + QStringLiteral("The current user may not have permissions to read this file. "
                             "Defaults will be used.")
            + eol + eol + QStringLiteral("Debugging Information:") + eol
            + ErrorCodeHandler::RetrieveFolderItemErrMsg(
                ErrorCodeHandler::FileErrorCodeFromErrno(EFBIG), false));

    const DebugLogRecorder log;
    GlobalPreferences::CompletedInitialSetup = true;
    appPreferences::Save();
    EXPECT_EQ(read(configFile()), huge);
    EXPECT_EQ(log.recorded().size(), 1);
    EXPECT_EQ(ui.messages.size(), 1);
}

TEST_F(Preferences, FolderInPlaceOfTheFileIsReportedWithItsError)
{
    ASSERT_TRUE(QDir().mkpath(configFile()));
    appPreferences::Load();
    expectDefaults();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.at(0).endsWith(ErrorCodeHandler::RetrieveFolderItemErrMsg(
        ErrorCodeHandler::FileErrorCodeFromErrno(EISDIR), false)));
}

TEST_F(Preferences, AFifoOrDeviceInPlaceOfTheFileIsReportedWithoutBlocking)
{
    using namespace std::chrono_literals;
    TempDir scratch;
    HostileFiles hostile(scratch.path());
    ASSERT_TRUE(hostile.isValid());
    ASSERT_TRUE(QDir().mkpath(config.folder()));
    for (const auto& c : hostile.all()) {
        SCOPED_TRACE(c.kind);
        ui.messages.clear();
        QFile::remove(configFile());
        ASSERT_TRUE(QFile::link(c.path, configFile()));
        runWithinTimeLimit(c.kind, 5s, [] { appPreferences::Load(); });
        expectDefaults();
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(ui.messages.at(0).endsWith(ErrorCodeHandler::RetrieveFolderItemErrMsg(
            ErrorCodeHandler::FileErrorCodeFromErrno(c.refusal), false)));
    }
}

TEST_F(Preferences, ALinkedFileIsWrittenThroughAndStaysALink)
{
    // Settings kept elsewhere and linked into place, as many users keep them.
    const QString kept = config.file(QStringLiteral("dotfiles/quillreel.xml"));
    ASSERT_TRUE(write(kept, kDefaultsFile));
    ASSERT_TRUE(QFile::link(QStringLiteral("dotfiles/quillreel.xml"), configFile()));
    appPreferences::Load();
    GlobalPreferences::winPrefsToolbarView = 7;

    appPreferences::Save();

    EXPECT_TRUE(read(kept).contains("<winPrefsToolbarView>7</winPrefsToolbarView>"));
    struct stat link { };
    ASSERT_EQ(::lstat(QFile::encodeName(configFile()).constData(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Preferences, MissingConfigurationFolderIsReportedAtSave)
{
    ASSERT_TRUE(write(config.file(QStringLiteral("plain-file")), "x"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.file(QStringLiteral("plain-file/config"))));
    appPreferences::Load();

    appPreferences::Save();

    const QString eol = ErrorCodeHandler::LineEnd();
    EXPECT_EQ(ui.messages,
        QList<QString>(
            { QStringLiteral(
                  "Failed to save preferences file as a folder item for the destination could "
                  "not be created.")
                + eol + eol
                + QStringLiteral("Please ensure a Preferences (Mac OS) or Application Data "
                                 "(Windows) folder for this user "
                                 "exists.") }));
}
