#include "foundation/LeftoverTemporaryFiles.h"

#include "foundation/ApplicationIdentity.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using LeftoverTemporaryFiles::claimRunAndRemoveLeftovers;

namespace {

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class LeftoverTemporaryFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(locks.isValid());
        ASSERT_TRUE(temp.isValid());
    }
    [[nodiscard]] QString lockPath() const
    {
        return locks.file(ApplicationIdentity::bundleIdentifier() + QStringLiteral(".lock"));
    }

    TempDir locks;
    TempDir temp;
    TempDir elsewhere;
};

TEST_F(LeftoverTemporaryFilesTest, RemovesOnlyTheUsersOwnLeftoverFiles)
{
    for (const char* name :
        { "quillreel-a1B2c3.mov", "quillreel-soundtrack-x9Y8z7.mov", "quillreel-audio-q1w2e3.aiff",
            "quillreel-audio-r4t5y6", "quillreel-z0x9c8.qrl", "notes.txt", "QUILLREEL-abcdef.mov",
            "unsaved-show-abcdef.qrl", "quillreel-prefs-abcdef", "my-quillreel-abcdef.mov" }) {
        touch(temp.file(QString::fromLatin1(name)));
    }
    const QString outside = elsewhere.file(QStringLiteral("precious.mov"));
    touch(outside);
    ASSERT_TRUE(QFile::link(outside, temp.file(QStringLiteral("quillreel-link00.mov"))));
    ASSERT_TRUE(QDir().mkdir(temp.file(QStringLiteral("quillreel-folder.mov"))));
    const bool root = ::geteuid() == 0;
    if (root) {
        const QString others = temp.file(QStringLiteral("quillreel-others.mov"));
        touch(others);
        ASSERT_EQ(::chown(QFile::encodeName(others).constData(), 65534, 65534), 0);
    }

    const auto lock = claimRunAndRemoveLeftovers(locks.path(), temp.path());
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isLocked());

    QStringList expected { "QUILLREEL-abcdef.mov", "my-quillreel-abcdef.mov", "notes.txt",
        "quillreel-folder.mov", "quillreel-link00.mov", "quillreel-prefs-abcdef",
        "unsaved-show-abcdef.qrl" };
    if (root) {
        expected << "quillreel-others.mov";
    }
    expected.sort();
    EXPECT_EQ(namesIn(temp.path()), expected);
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(LeftoverTemporaryFilesTest, LeavesFilesAloneWhileAnotherRunHoldsTheLock)
{
    auto first = claimRunAndRemoveLeftovers(locks.path(), temp.path());
    ASSERT_NE(first, nullptr);
    // Files the first run is using now.
    touch(temp.file(QStringLiteral("quillreel-inuse1.mov")));
    touch(temp.file(QStringLiteral("quillreel-audio-inuse2.wav")));

    EXPECT_EQ(claimRunAndRemoveLeftovers(locks.path(), temp.path()), nullptr);
    EXPECT_EQ(namesIn(temp.path()).size(), 2);

    // Once the first run has ended, its files are leftovers.
    first.reset();
    const auto next = claimRunAndRemoveLeftovers(locks.path(), temp.path());
    EXPECT_NE(next, nullptr);
    EXPECT_TRUE(namesIn(temp.path()).isEmpty());
}

TEST_F(LeftoverTemporaryFilesTest, TheLockOfARunThatDiedDoesNotCount)
{
    // A run killed while it held the lock: its lock file stays behind.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(lockPath());
        ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    bool ended = false;
    for (int tries = 0; tries < 1000 && !ended; ++tries) {
        ended = ::waitpid(child, &status, WNOHANG) == child;
        if (!ended) {
            ::usleep(10000);
        }
    }
    if (!ended) {
        ::kill(child, SIGKILL);
        (void)::waitpid(child, &status, 0);
        FAIL() << "the locking child did not end";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(lockPath()));
    touch(temp.file(QStringLiteral("quillreel-killed.mov")));

    const auto lock = claimRunAndRemoveLeftovers(locks.path(), temp.path());
    EXPECT_NE(lock, nullptr);
    EXPECT_TRUE(namesIn(temp.path()).isEmpty());
}

TEST_F(LeftoverTemporaryFilesTest, WithoutALockNothingIsRemoved)
{
    touch(temp.file(QStringLiteral("quillreel-keepme.mov")));
    EXPECT_EQ(claimRunAndRemoveLeftovers(QString(), temp.path()), nullptr);
    EXPECT_EQ(
        claimRunAndRemoveLeftovers(locks.file(QStringLiteral("missing")), temp.path()), nullptr);
    EXPECT_EQ(namesIn(temp.path()).size(), 1);
}

} // namespace
