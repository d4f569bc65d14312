/*
 * Checks replacing a file's content by way of a new file that is renamed over the old one. Real
 * files, folders and links are set up in a temporary folder, the call is made, and then the
 * reported outcome and the folder itself are examined. The listings matter as much as the
 * contents: a temporary file left behind would show up there. The remaining tests cover resolving
 * links, the private copy and reading the umask.
 */
#include "platform/files/AtomicReplace.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

using namespace PosixFiles;

namespace {

// Returns void because the ASSERT macros need it. A failure ends just this helper; the calling
// test runs on.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
}

// A file that cannot be opened reads as empty, so comparing with non-empty content also catches a
// missing file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Does not follow links, so the tests can see whether a link is still a link. It uses EXPECT
// because a function with a return value cannot use ASSERT.
struct stat lstatOf(const QString& path)
{
    struct stat st { };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// Hidden and System entries are included so that dot files and links without a target are listed
// too. Sorting by name gives the comparisons a fixed order.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(ReplaceWithContent, FailuresNameTheirStageAndLeaveNothingBehind)
{
    TempDir dir;
    const QString folderInTheWay = dir.file(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folderInTheWay + "/inside"));
    ASSERT_TRUE(
        QFile::link(QStringLiteral("nowhere/gone.qrl"), dir.file(QStringLiteral("dangling"))));
    // A link to itself: following it never ends, which the system reports as ELOOP.
    ASSERT_TRUE(QFile::link(QStringLiteral("loop"), dir.file(QStringLiteral("loop"))));

    // ENOENT is expected in three of the cases, so the stage is what tells them apart. For
    // "missing/a" the name resolves as a new file, and the failure comes when the temporary file
    // is to be created in a folder that is not there. An existing folder passes the earlier stages
    // and fails at the rename, because a file cannot replace a directory.
    const struct {
        QString dest;
        ReplaceStage stage;
        int err;
        bool existed;
    } cases[] = {
        { dir.file(QStringLiteral("missing/a")), ReplaceStage::CreateBeside, ENOENT, false },
        { QString(), ReplaceStage::Resolve, ENOENT, false },
        { dir.file(QStringLiteral("dangling")), ReplaceStage::Resolve, ENOENT, false },
        { dir.file(QStringLiteral("loop")), ReplaceStage::Resolve, ELOOP, false },
        { folderInTheWay, ReplaceStage::Rename, EISDIR, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dest.toStdString());
        const ReplaceOutcome outcome = replaceWithContent(c.dest, QByteArray(200000, 'x'));
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.failedStage, c.stage);
        EXPECT_EQ(outcome.errnoValue, c.err);
        EXPECT_EQ(outcome.destinationExisted, c.existed);
    }
    // The three entries made at the start and no more: even the case that fails at the rename,
    // after its content was written, has removed its temporary file.
    EXPECT_EQ(entries(dir.path()),
        (QStringList {
            QStringLiteral("dangling"), QStringLiteral("folder"), QStringLiteral("loop") }));
    // The folder named by the dangling link was not created on the way.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("nowhere"))));
}

TEST(ReplaceWithContent, WritesLargeContentAndKeepsSetIdBits)
{
    TempDir dir;
    const QString dest = dir.file(QStringLiteral("dest"));
    QByteArray content;
    // Steps of 7 run through all 256 byte values, including NUL and line breaks, so text
    // conversion or a short write would change the result.
    for (int i = 0; i < 300000; ++i) {
        content.append(static_cast<char>(i * 7));
    }
    writeFile(dest, "old");
    // Set-group-ID with 0750. The content goes into a new file, so the mode has to be carried
    // over, and a write or a change of owner may clear this bit.
    ASSERT_EQ(::chmod(QFile::encodeName(dest).constData(), 02750), 0);

    const ReplaceOutcome outcome = replaceWithContent(dest, content);
    EXPECT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome.destinationExisted);
    EXPECT_EQ(outcome.replacedPath, dest);
    EXPECT_EQ(readFile(dest), content);
    // The mask keeps the permission and set-ID bits and drops the file type.
    EXPECT_EQ(lstatOf(dest).st_mode & 07777, 02750u);
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("dest") });
}

TEST(ReplaceWithContent, ThroughALinkReplacesItsFinalTargetAndKeepsTheLinks)
{
    TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("real"))));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("links"))));
    const QString target = dir.file(QStringLiteral("real/a.qrl"));
    writeFile(target, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    // A chain: links/b.qrl -> a.qrl (in its own folder) -> ../real/a.qrl.
    const QString first = dir.file(QStringLiteral("links/a.qrl"));
    const QString second = dir.file(QStringLiteral("links/b.qrl"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../real/a.qrl"), first));
    ASSERT_TRUE(QFile::link(QStringLiteral("a.qrl"), second));

    // One link and then two links deep. The content differs per pass, so the second cannot succeed
    // on what the first wrote.
    for (const QString& dest : { first, second }) {
        SCOPED_TRACE(dest.toStdString());
        const QByteArray content = ("new through " + QFileInfo(dest).fileName()).toUtf8();
        const ReplaceOutcome outcome = replaceWithContent(dest, content);
        ASSERT_TRUE(outcome.ok());
        EXPECT_TRUE(outcome.destinationExisted);
        // The path reported is that of the real file, not of the link that was passed in.
        EXPECT_EQ(outcome.replacedPath, target);
        EXPECT_EQ(readFile(target), content);
        EXPECT_EQ(lstatOf(target).st_mode & 07777, 0640u);
        // A rename onto the given path itself would have turned the link into a regular file.
        EXPECT_TRUE(S_ISLNK(lstatOf(first).st_mode));
        EXPECT_TRUE(S_ISLNK(lstatOf(second).st_mode));
    }
    // The temporary file belongs beside the real target; neither folder may keep one.
    EXPECT_EQ(entries(dir.file(QStringLiteral("real"))), QStringList { QStringLiteral("a.qrl") });
    EXPECT_EQ(entries(dir.file(QStringLiteral("links"))),
        (QStringList { QStringLiteral("a.qrl"), QStringLiteral("b.qrl") }));
}

TEST(ResolveDestination, NamesTheFileAWriteReplaces)
{
    TempDir dir;
    writeFile(dir.file(QStringLiteral("plain")), "x");
    ASSERT_TRUE(QFile::link(QStringLiteral("plain"), dir.file(QStringLiteral("link"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("gone"), dir.file(QStringLiteral("dangling"))));

    const ResolvedDestination plain = resolveDestination(dir.file(QStringLiteral("plain")));
    EXPECT_EQ(plain.path, dir.file(QStringLiteral("plain")));
    EXPECT_TRUE(plain.exists);
    const ResolvedDestination link = resolveDestination(dir.file(QStringLiteral("link")));
    EXPECT_EQ(link.path, dir.file(QStringLiteral("plain")));
    EXPECT_TRUE(link.exists);
    // A name that does not exist yet is no error: the path is returned with exists false and errno
    // 0. A dangling link differs, with an empty path and ENOENT.
    const ResolvedDestination fresh = resolveDestination(dir.file(QStringLiteral("new")));
    EXPECT_EQ(fresh.path, dir.file(QStringLiteral("new")));
    EXPECT_FALSE(fresh.exists);
    EXPECT_EQ(fresh.errnoValue, 0);
    const ResolvedDestination dangling = resolveDestination(dir.file(QStringLiteral("dangling")));
    EXPECT_TRUE(dangling.path.isEmpty());
    EXPECT_EQ(dangling.errnoValue, ENOENT);
}

TEST(KeepPrivateCopy, WritesAFileOnlyTheUserCanRead)
{
    TempDir dir;
    const KeptCopy kept = keepPrivateCopy(dir.path(), QStringLiteral("unsaved-show-"),
        QStringLiteral(".qrl"), QByteArrayLiteral("the project"));
    ASSERT_FALSE(kept.path.isEmpty());
    EXPECT_EQ(kept.errnoValue, 0);
    const QString name = QFileInfo(kept.path).fileName();
    EXPECT_TRUE(name.startsWith(QStringLiteral("unsaved-show-")));
    EXPECT_TRUE(name.endsWith(QStringLiteral(".qrl")));
    // The prefix has 13 characters and the suffix 4; the 6 between them are the generated part of
    // the name.
    EXPECT_EQ(name.size(), 13 + 6 + 4);
    EXPECT_EQ(readFile(kept.path), QByteArrayLiteral("the project"));
    // Read and write for the owner and nothing for group or others.
    EXPECT_EQ(lstatOf(kept.path).st_mode & 07777, 0600u);

    const KeptCopy nowhere = keepPrivateCopy(
        dir.file(QStringLiteral("missing")), QStringLiteral("x-"), QString(), "content");
    EXPECT_TRUE(nowhere.path.isEmpty());
    EXPECT_EQ(nowhere.errnoValue, ENOENT);
}

TEST(CurrentUmask, ReadsWithoutChanging)
{
    // The umask belongs to the whole process, so the old value is kept and put back at the end.
    // EXPECT lets the test reach that line even after a failure.
    const mode_t before = ::umask(027);
    EXPECT_EQ(currentUmask(), 027u);
    // The second read would differ if the first had left another mask in place.
    EXPECT_EQ(currentUmask(), 027u);
    ::umask(before);
}

} // namespace
