/*
 * Exercises the registration of the application object and its list of recent files: adding,
 * ordering, capping, pruning, clearing and the round trip through the preferences file. The
 * fixture gives each test a fresh application over scratch folders, plus a recorder for user
 * messages. Tests then compare the listed names, the number of recentMenuChanged signals and the
 * recorded messages. The stored-list test follows the order of a real start and quit: the list is
 * emptied, preferences are loaded into it, and Event_Close writes them out again.
 */
#include "app/App.h"
#include "ScratchApp.h"
#include "foundation/ConfigFolderScope.h"
#include "foundation/FileReferences.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/TagValueCodec.h"
#include "foundation/appPreferences.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Member order matters: app takes its path from programFolder, so the folders, config and ui are
// built before it and destroyed after it.
class AppRecentFiles : public testing::Test {
protected:
    // A project file that exists, by name.
    [[nodiscard]] QFileInfo project(const QString& name) const
    {
        // Creates the file only when it is absent, so naming a listed project again leaves its
        // file as it is, while naming a removed one would bring it back.
        const QString path = files.file(name);
        QFile file(path);
        if (!file.exists()) {
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        return QFileInfo(path);
    }
    [[nodiscard]] QStringList recentNames()
    {
        QStringList names;
        for (const QFileInfo& file : app.RecentFiles()) {
            names.append(file.fileName());
        }
        return names;
    }
    void addAll(const QStringList& newestLast)
    {
        // Names go in one at a time, so the last ends up first in the list: "a", "b" is read back
        // as "b", "a".
        for (const QString& name : newestLast) {
            app.AddFileToRecent(project(name));
        }
    }

    TempDir files;
    TempDir programFolder;
    ConfigFolderScope config;
    RecordingUi ui;
    ScratchApp app { programFolder.path() };
};

} // namespace

// The foundation reaches the application object through its registration, which must
// never outlive the object.
TEST(AppObject, IsRegisteredWhileItLivesAndNoLonger)
{
    // The folder sits outside the inner block so that it outlives the application; the block's end
    // destroys the object before the last two checks.
    TempDir folder;
    {
        ScratchApp app { folder.path() };
        EXPECT_EQ(ApplicationHost::instance(), &app);
        EXPECT_EQ(App::instance(), &app);
    }
    EXPECT_EQ(ApplicationHost::instance(), nullptr);
    EXPECT_EQ(App::instance(), nullptr);
}

TEST_F(AppRecentFiles, MissingFileIsReportedAndChangesNothing)
{
    addAll({ "a.qrl" });
    int changed = 0;
    // Connected after "a.qrl" is added, so the counter covers just the two failing calls below.
    QObject::connect(&app, &App::recentMenuChanged, [&changed] { ++changed; });
    app.AddFileToRecent(QFileInfo());
    app.AddFileToRecent(QFileInfo(files.file(QStringLiteral("nowhere.qrl"))));
    // One message for the empty reference and one for the path without a file, hence two copies of
    // the same text.
    EXPECT_EQ(ui.messages,
        QList<QString>(2,
            "Could not add the requested file to the Recent menu as it could no longer be found."));
    EXPECT_EQ(recentNames(), QStringList({ "a.qrl" }));
    EXPECT_EQ(changed, 0);
}

TEST_F(AppRecentFiles, NewestFirstAndTheEleventhPushesOutTheOldest)
{
    int changed = 0;
    QObject::connect(&app, &App::recentMenuChanged, [&changed] { ++changed; });
    addAll({ "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" });
    EXPECT_EQ(recentNames(), QStringList({ "10", "9", "8", "7", "6", "5", "4", "3", "2", "1" }));
    addAll({ "11" });
    // The list holds ten: "11" enters at the front and "1" falls off the end.
    EXPECT_EQ(recentNames(), QStringList({ "11", "10", "9", "8", "7", "6", "5", "4", "3", "2" }));
    // One signal for each added file: ten from the first batch and one from the second.
    EXPECT_EQ(changed, 11);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(AppRecentFiles, ListedFileKeepsItsPlaceAndTakesTheNewReference)
{
    addAll({ "a", "b", "c" });
    int changed = 0;
    QObject::connect(&app, &App::recentMenuChanged, [&changed] { ++changed; });
    ASSERT_TRUE(QDir().mkpath(files.file(QStringLiteral("sub"))));
    // The same file spelled differently. The folder "sub" has to exist for ".." to resolve through
    // it, and the differing path text shows below that the entry took the new reference.
    const QFileInfo sameFile(files.file(QStringLiteral("sub/../b")));

    app.AddFileToRecent(sameFile);

    EXPECT_EQ(recentNames(), QStringList({ "c", "b", "a" }));
    EXPECT_EQ(app.RecentFiles().at(1).filePath(), sameFile.filePath());
    EXPECT_EQ(changed, 1) << "the menu is rebuilt all the same";
}

TEST_F(AppRecentFiles, GoneFilesDropOutOnTheWayToTheAddedFile)
{
    addAll({ "a", "b", "c", "d" }); // d c b a
    ASSERT_TRUE(QFile::remove(files.file(QStringLiteral("d"))));
    ASSERT_TRUE(QFile::remove(files.file(QStringLiteral("a"))));

    // Already listed: only the older gone entries (after it) go in this call, and the
    // menu is told so in the same call.
    int changed = 0;
    QObject::connect(&app, &App::recentMenuChanged, [&changed] { ++changed; });
    addAll({ "c" });
    EXPECT_EQ(recentNames(), QStringList({ "d", "c", "b" }));
    EXPECT_EQ(changed, 1);

    // Not listed: every gone entry goes.
    addAll({ "e" });
    // "d" was gone already but survived the previous call because it stood before "c"; adding an
    // unlisted file removes it.
    EXPECT_EQ(recentNames(), QStringList({ "e", "c", "b" }));
}

TEST_F(AppRecentFiles, InitializeEmptiesTheList)
{
    addAll({ "a", "b" });
    int changed = 0;
    QObject::connect(&app, &App::recentMenuChanged, [&changed] { ++changed; });
    app.InitializeRecentMenu();
    EXPECT_TRUE(app.RecentFiles().isEmpty());
    EXPECT_EQ(changed, 1);
}

TEST_F(AppRecentFiles, StoredListOfTwelveComesBackAsTheFirstTenThatExist)
{
    // The settings text is put together by hand, so reading it is tested apart from the program's
    // own writing.
    QByteArray text = "<?xml version='1.0'?>\n<settings>\n\t<NSRecentDocuments>\n";
    QStringList stored;
    for (int i = 1; i <= 12; ++i) {
        const QString name = QStringLiteral("project %1.qrl").arg(i);
        stored.append(name);
        // The fourth entry is stored without going through project(), which would create the file.
        const QFileInfo file = i == 4 ? QFileInfo(files.file(name)) : project(name);
        text += "\t\t<path>"
            + GlobalMethods::EncodingToURL(GlobalMethods::PathInfoTVQ(file)).toLatin1()
            + "</path>\n";
    }
    text += "\t</NSRecentDocuments>\n</settings>\n";
    ASSERT_TRUE(QDir().mkpath(config.folder()));
    QFile file(config.file(QStringLiteral("net.tavrel.quillreel.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
    file.close();

    // The list is emptied first, then Load fills it from the file.
    app.InitializeRecentMenu();
    appPreferences::Load();

    stored.removeAt(3); // "project 4.qrl" does not exist
    // Of twelve stored entries, eleven exist. The first ten of those are 1 to 3 and 5 to 11, so 12
    // is left out.
    EXPECT_EQ(recentNames(), stored.mid(0, 10));
    EXPECT_TRUE(ui.messages.isEmpty());

    // Written at quit and read again at the next start: the same ten, in order.
    app.Event_Close();
    // Emptying the list here means the names checked below come from the file that Event_Close
    // wrote.
    app.InitializeRecentMenu();
    appPreferences::Load();
    EXPECT_EQ(recentNames(), stored.mid(0, 10));
}

TEST_F(AppRecentFiles, QuitAfterAFailedStartLeavesThePreferencesAlone)
{
    const QString preferences = config.file(QStringLiteral("net.tavrel.quillreel.xml"));
    appPreferences::Load();
    app.setQuitWithoutSaving(true);
    app.Event_Close();
    EXPECT_FALSE(QFile::exists(preferences));

    // The same call with the flag off does write the file, which shows that the flag alone held it
    // back above.
    app.setQuitWithoutSaving(false);
    app.Event_Close();
    EXPECT_TRUE(QFile::exists(preferences));
}
