/*
 * Opens, reads, writes and deletes the resource fork of a real file. The fixture makes a file with
 * a known data fork and a reference to it; the reference opens a ForkRef, whose reads and writes
 * share one position. Failures come back as return values, with the code kept in LastError of the
 * object used. The last test needs no file and covers references and fork numbers that lead to no
 * open fork.
 */
#include "osbind/ForkRef.h"
#include "osbind/CarbonFileSystem.h"
#include "osbind/FSRef.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/xattr.h>

namespace {

// Forks are user extended attributes, which a tmpfs /tmp may refuse: the files live in a
// folder of the build tree, and the tests are skipped where that file system refuses too.
class ForkRefTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("file"));
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data fork");
        file.close();
        const QByteArray name = QFile::encodeName(path_);
        // Only ENOTSUP skips the test; after any other failure it runs on and shows the problem
        // itself.
        if (::setxattr(name.constData(), "user.probe", "1", 1, 0) != 0 && errno == ENOTSUP) {
            GTEST_SKIP() << "the build tree's file system keeps no user extended attributes";
        }
        (void)::removexattr(name.constData(), "user.probe");
        // Made last, since a reference can only be built for a file that exists.
        ref_ = std::make_unique<FSRef>(QFileInfo(path_));
    }

    // Declared before the reference, so the folder is removed after the reference is gone.
    QTemporaryDir dir_ { QCoreApplication::applicationDirPath() + QStringLiteral("/forks-XXXXXX") };
    QString path_;
    std::unique_ptr<FSRef> ref_;
};

} // namespace

TEST_F(ForkRefTest, ReadsAndWritesWithThePositionsAskedFor)
{
    const std::unique_ptr<ForkRef> fork = ref_->OpenResFork(true);
    ASSERT_NE(fork, nullptr) << ref_->LastError();
    EXPECT_EQ(ref_->LastError(), 0);
    const QByteArray abc("abc");
    EXPECT_EQ(fork->WriteData(&abc), 0);

    QByteArray buffer(10, '.');
    EXPECT_EQ(fork->ReadData(0, &buffer), 3);
    // Bytes beyond the three read keep what the buffer held.
    EXPECT_EQ(buffer, QByteArray("abc......."));
    EXPECT_EQ(fork->ReadData(3, &buffer), 0);
    EXPECT_EQ(fork->ReadData(-1, &buffer), -1);
    // A position before the start is refused with -40, while reading at the very end simply gives
    // 0 bytes.
    EXPECT_EQ(fork->LastError(), -40);
    EXPECT_EQ(fork->WriteData(nullptr), 2);
    // A null buffer sets code 2 when writing but 3 when reading.
    EXPECT_EQ(fork->LastError(), 2);
    EXPECT_EQ(fork->ReadData(0, nullptr), -1);
    EXPECT_EQ(fork->LastError(), 3);

    // A read into a smaller buffer reads what it holds, and moves the position for the
    // next write.
    QByteArray two(2, '.');
    EXPECT_EQ(fork->ReadData(0, &two), 2);
    EXPECT_EQ(two, QByteArray("ab"));
    const QByteArray xy("XY");
    // The short read left the position at 2, so "XY" replaces "c" and extends the fork: "abc"
    // becomes "abXY", four bytes.
    EXPECT_EQ(fork->WriteData(&xy), 0);
    EXPECT_EQ(fork->ReadData(0, &buffer), 4);
    EXPECT_EQ(buffer.left(4), QByteArray("abXY"));
    const std::optional<QByteArray> size = fork->GetSize();
    ASSERT_TRUE(size.has_value());
    // The size comes as eight bytes, the high 32-bit half first and each half in the machine's own
    // byte order.
    EXPECT_EQ(qFromUnaligned<std::int32_t>(size->constData()), 0);
    EXPECT_EQ(qFromUnaligned<std::int32_t>(size->constData() + 4), 4);

    // The data fork is untouched.
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("data fork"));
}

TEST_F(ForkRefTest, AFileWithoutOneHasAnEmptyForkThatCanBeDeletedOnceWritten)
{
    {
        // Opening for reading succeeds although no fork exists yet, and shows an empty one.
        const std::unique_ptr<ForkRef> reading = ref_->OpenResFork(false);
        ASSERT_NE(reading, nullptr);
        EXPECT_EQ(reading->GetSize(), QByteArray(8, '\0'));
        QByteArray buffer(4, '.');
        EXPECT_EQ(reading->ReadData(0, &buffer), 0);
        const QByteArray bytes("z");
        // Writing through a fork opened with false is refused with -61.
        EXPECT_EQ(reading->WriteData(&bytes), -61);
    }
    // Opening and reading created nothing, so there is still no fork to delete.
    EXPECT_EQ(ref_->DeleteResourceFork(), -1409);
    {
        const std::unique_ptr<ForkRef> writing = ref_->OpenResFork(true);
        ASSERT_NE(writing, nullptr);
        const QByteArray bytes("resource");
        ASSERT_EQ(writing->WriteData(&bytes), 0);
    }
    EXPECT_EQ(ref_->DeleteResourceFork(), 0);
    EXPECT_EQ(ref_->LastError(), 0);
    const std::unique_ptr<ForkRef> again = ref_->OpenResFork(false);
    ASSERT_NE(again, nullptr);
    // After the deletion the fork reads as empty again, just as before the first write.
    EXPECT_EQ(again->GetSize(), QByteArray(8, '\0'));
}

TEST(ForkRef, WithoutARecordOrAnOpenFork)
{
    FSRef none(std::shared_ptr<QByteArray> {});
    EXPECT_EQ(none.OpenResFork(true), nullptr);
    // The null result carries no reason; the code is on the reference.
    EXPECT_EQ(none.LastError(), 3);
    EXPECT_EQ(none.DeleteResourceFork(), 3);

    EXPECT_EQ(CarbonFileSystem::GetResForkName(), QStringLiteral("ResourceFork"));
    EXPECT_EQ(CarbonFileSystem::LastError(), 0);

    ForkRef nothing(0);
    EXPECT_EQ(nothing.GetRefNum(), 0);
    nothing.Destructor();
    // Closing fork number 0 counts as no error.
    EXPECT_EQ(nothing.LastError(), 0);
    // Numbers wider than the fork field name no fork.
    ForkRef wide(70000);
    EXPECT_EQ(wide.GetSize(), std::nullopt);
    EXPECT_EQ(wide.LastError(), -51);
    QByteArray buffer(4, '.');
    EXPECT_EQ(wide.ReadData(0, &buffer), -1);
    wide.Destructor();
    // Destructor on such a number does not raise, and the code remains readable afterwards.
    EXPECT_EQ(wide.LastError(), -51);
}
