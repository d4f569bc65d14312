#include "foundation/SafeFileReplacement.h"

#include "support/ActAsUnprivileged.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "support/TempFolderScope.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using GlobalMethods::ApplyTempFile;

namespace {

const QByteArray kNew = QByteArrayLiteral("new content");
const QString kUnsaved = QStringLiteral("Failed to save \"show.qrl\" to disk.");

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

struct stat lstatOf(const QString& path)
{
    struct stat st { };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral(".quillreel-*") }, QDir::Files | QDir::Hidden);
}

// The path that ends a failure message: the file the message names.
QString namedPath(const QString& message)
{
    return message.section(QLatin1Char('\n'), -1);
}

class ApplyTempFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Reachable by the unprivileged user of the read-only cases.
        setMode(dir.path(), 0755);
    }

    TempDir dir;
    TempFolderScope temp;
    RecordingUi ui;
};

TEST_F(ApplyTempFileTest, ReplacesKeepingModeOwnerAndGroupWithoutTouchingTheTemporaryFolder)
{
    const QString dest = dir.file(QStringLiteral("show.qrl"));
    writeFile(dest, "old content that is longer");
    setMode(dest, 0640);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(dest).constData(), 65534, 65534), 0);
    }
    const struct stat before = lstatOf(dest);

    EXPECT_TRUE(ApplyTempFile(kNew, QFileInfo(dest), false, kUnsaved));

    EXPECT_EQ(readFile(dest), kNew);
    const struct stat after = lstatOf(dest);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_NE(after.st_ino, before.st_ino); // a new file took the old one's place
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
    EXPECT_TRUE(temp.files().isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ApplyTempFileTest, CreatesAMissingDestinationWithTheUsualMode)
{
    const QString dest = dir.file(QStringLiteral("new.qrl"));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_TRUE(ApplyTempFile(kNew, QFileInfo(dest), false, kUnsaved));
    EXPECT_EQ(readFile(dest), kNew);
    EXPECT_EQ(lstatOf(dest).st_mode & 07777, 0666u & ~mask);
}

TEST_F(ApplyTempFileTest, ModeZeroIsNotRestored)
{
    const QString dest = dir.file(QStringLiteral("locked.qrl"));
    writeFile(dest, "old");
    setMode(dest, 0);
    EXPECT_TRUE(ApplyTempFile(kNew, QFileInfo(dest), false, kUnsaved));
    EXPECT_NE(lstatOf(dest).st_mode & 07777, 0u);
}

TEST_F(ApplyTempFileTest, ReadOnlyFolderKeepsTheContentWhereTheMessageSays)
{
    const QString folder = dir.file(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString dest = folder + "/show.qrl";
    writeFile(dest, "old content");
    setMode(dest, 0644);
    setMode(folder, 0555);

    for (const bool quiet : { false, true }) {
        SCOPED_TRACE(quiet);
        ui.messages.clear();
        {
            const ActAsUnprivileged unprivileged;
            EXPECT_FALSE(ApplyTempFile(kNew, QFileInfo(dest), quiet, kUnsaved));
        }
        EXPECT_EQ(readFile(dest), QByteArray("old content"));
        EXPECT_TRUE(leftovers(folder).isEmpty());
        if (quiet) {
            EXPECT_TRUE(ui.messages.isEmpty());
            EXPECT_EQ(temp.files().size(), 1); // the copy of the loud try only
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1);
        const QString kept = namedPath(ui.messages[0]);
        EXPECT_EQ(ui.messages[0],
            "Failed to copy temporary file to destination file.\n\nAccess denied "
            "(-5000).\n\nThe current user does not have the applicable permissions to the "
            "file.\n\n"
                + kept);
        EXPECT_EQ(QFileInfo(kept).absolutePath(), temp.path());
        EXPECT_TRUE(QFileInfo(kept).fileName().startsWith(QStringLiteral("unsaved-show-")));
        EXPECT_TRUE(kept.endsWith(QStringLiteral(".qrl")));
        EXPECT_EQ(readFile(kept), kNew);
        const struct stat keptStat = lstatOf(kept);
        EXPECT_EQ(keptStat.st_mode & 07777, 0600u);
        EXPECT_EQ(keptStat.st_uid, ::geteuid() == 0 ? ActAsUnprivileged::kNobody : ::geteuid());
    }
    setMode(folder, 0755);
}

TEST_F(ApplyTempFileTest, ThroughALinkTheTargetIsReplacedAndTheLinkStays)
{
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("real"))));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("links"))));
    const QString target = dir.file(QStringLiteral("real/a.qrl"));
    writeFile(target, "old");
    const QString link = dir.file(QStringLiteral("links/a.qrl"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../real/a.qrl"), link));

    EXPECT_TRUE(ApplyTempFile(kNew, QFileInfo(link), false, kUnsaved));
    EXPECT_EQ(readFile(target), kNew);
    EXPECT_TRUE(S_ISLNK(lstatOf(link).st_mode));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ApplyTempFileTest, OtherFailuresNameTheFileConcerned)
{
    // A folder in the destination's place cannot be replaced by a file: the message
    // names it, as it stands unchanged.
    const QString folderDest = dir.file(QStringLiteral("taken.qrl"));
    ASSERT_TRUE(QDir().mkpath(folderDest + "/inside"));
    EXPECT_FALSE(ApplyTempFile(kNew, QFileInfo(folderDest), false, kUnsaved));
    EXPECT_TRUE(QFileInfo(folderDest + "/inside").isDir());

    // A destination folder that does not exist, and a link that leads nowhere.
    const QString nowhere = dir.file(QStringLiteral("missing/show.qrl"));
    EXPECT_FALSE(ApplyTempFile(kNew, QFileInfo(nowhere), false, kUnsaved));
    const QString dangling = dir.file(QStringLiteral("dangling.qrl"));
    ASSERT_TRUE(QFile::link(QStringLiteral("elsewhere/show.qrl"), dangling));
    EXPECT_FALSE(ApplyTempFile(kNew, QFileInfo(dangling), false, kUnsaved));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("elsewhere"))));
    EXPECT_TRUE(S_ISLNK(lstatOf(dangling).st_mode));

    ASSERT_EQ(ui.messages.size(), 3);
    EXPECT_EQ(ui.messages[0],
        "Failed to delete pre-existing destination file.\n\nUnknown File System Error (Code "
        "-21).\n\n"
            + folderDest);
    for (int i = 1; i < 3; ++i) {
        const QString kept = namedPath(ui.messages[i]);
        EXPECT_EQ(ui.messages[i],
            "Failed to copy temporary file to destination file.\n\nDestDoesNotExistError (Code "
            "100).\n\nDestination does not exist. CopyFileTo or MoveFileTo.\n\n"
                + kept);
        EXPECT_EQ(readFile(kept), kNew);
    }
    EXPECT_EQ(temp.files().size(), 2);
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
}

TEST_F(ApplyTempFileTest, WhenNoCopyCanBeKeptTheCallersStatementIsShown)
{
    const QString folder = dir.file(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString dest = folder + "/show.qrl";
    writeFile(dest, "old content");
    setMode(folder, 0555);
    setMode(temp.path(), 0555);
    {
        const ActAsUnprivileged unprivileged;
        EXPECT_FALSE(ApplyTempFile(kNew, QFileInfo(dest), false, kUnsaved));
    }
    setMode(temp.path(), 01777);
    setMode(folder, 0755);
    EXPECT_EQ(ui.messages,
        QStringList { kUnsaved + QStringLiteral("\n\nError Code: Access denied (-5000).") });
    EXPECT_EQ(readFile(dest), QByteArray("old content"));
    EXPECT_TRUE(temp.files().isEmpty());
}

} // namespace
