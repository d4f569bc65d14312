/*
 * Checks that regular files, and links to them, can be opened and read, and that other items are
 * refused with a given errno. Each path goes through three routes: openRegularFile returning a
 * descriptor, its overload filling a QFile, and readRegularFile returning the bytes. All three
 * must agree on the error.
 */
#include "platform/files/RegularFile.h"

#include "support/HostileFiles.h"
#include "support/TempDir.h"
#include "support/TimeLimit.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>

using namespace PosixFiles;
using namespace std::chrono_literals;

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
}

} // namespace

TEST(OpenRegularFile, RefusesEverythingButRegularFilesWithoutBlocking)
{
    TempDir dir;
    HostileFiles hostile(dir.path());
    ASSERT_TRUE(hostile.isValid());
    std::vector<HostileFiles::Entry> cases = hostile.all();
    // These join the hostile items as further cases; the last field is the errno that all three
    // routes must report.
    cases.push_back({ "missing file", dir.file(QStringLiteral("missing.jpg")), ENOENT });
    cases.push_back({ "dangling link", dir.file(QStringLiteral("dangling.jpg")), ENOENT });
    cases.push_back({ "empty path", QString(), ENOENT });
    // Creating a link does not need its target, so this one leads nowhere.
    ASSERT_TRUE(
        QFile::link(dir.file(QStringLiteral("gone")), dir.file(QStringLiteral("dangling.jpg"))));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A blocking open of a FIFO could wait for ever; the limit makes that a failure.
        runWithinTimeLimit(c.kind, 5s, [&] {
            const OpenedFile opened = openRegularFile(c.path);
            EXPECT_FALSE(opened.ok());
            EXPECT_EQ(opened.errnoValue, c.refusal);

            QFile file;
            EXPECT_EQ(openRegularFile(c.path, file), c.refusal);
            // A refusal must leave the caller's QFile closed, not open on something unusable.
            EXPECT_FALSE(file.isOpen());

            const FileContent content = readRegularFile(c.path, 1024);
            EXPECT_EQ(content.errnoValue, c.refusal);
            EXPECT_TRUE(content.bytes.isEmpty());
        });
    }
}

TEST(OpenRegularFile, OpensRegularFilesAndLinksToThemBlocking)
{
    TempDir dir;
    const QString real = dir.file(QStringLiteral("real.txt"));
    writeFile(real, "content");
    const QString link = dir.file(QStringLiteral("link.txt"));
    // A relative target is resolved from the link's own folder, not from the working directory.
    ASSERT_TRUE(QFile::link(QStringLiteral("real.txt"), link));

    for (const QString& path : { real, link }) {
        SCOPED_TRACE(path.toStdString());
        const OpenedFile opened = openRegularFile(path);
        ASSERT_TRUE(opened.ok());
        EXPECT_EQ(opened.errnoValue, 0);
        const int flags = ::fcntl(opened.fd.get(), F_GETFL);
        // The access mode is a field of several bits and O_RDONLY is zero, so it is masked out and
        // compared, not tested as a flag.
        EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
        // The caller gets a descriptor in blocking mode, although opening must not block on a
        // FIFO.
        EXPECT_EQ(flags & O_NONBLOCK, 0);
        // Close-on-exec keeps the descriptor from being inherited by a program started later.
        EXPECT_NE(::fcntl(opened.fd.get(), F_GETFD) & FD_CLOEXEC, 0);

        QFile file;
        ASSERT_EQ(openRegularFile(path, file), 0);
        EXPECT_FALSE(file.isSequential());
        EXPECT_EQ(file.readAll(), QByteArray("content"));
        // Skips "con" of "content", which shows that the QFile can seek back after reading to the
        // end.
        ASSERT_TRUE(file.seek(3));
        EXPECT_EQ(file.readAll(), QByteArray("tent"));

        const FileContent content = readRegularFile(path, 1024);
        EXPECT_TRUE(content.ok());
        EXPECT_EQ(content.bytes, QByteArray("content"));
    }
}

TEST(ReadRegularFile, RefusesAFileLargerThanAllowed)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("big"));
    writeFile(path, QByteArray(100, 'x'));
    // The limit is inclusive: 100 bytes pass with a limit of 100, and with 99 the file is refused
    // whole, not cut short.
    EXPECT_EQ(readRegularFile(path, 100).bytes.size(), 100);
    const FileContent tooBig = readRegularFile(path, 99);
    EXPECT_EQ(tooBig.errnoValue, EFBIG);
    EXPECT_TRUE(tooBig.bytes.isEmpty());

    const QString empty = dir.file(QStringLiteral("empty"));
    writeFile(empty, QByteArray());
    // A limit of zero still admits an empty file, so empty bytes alone do not mean failure; ok()
    // tells the two apart.
    const FileContent nothing = readRegularFile(empty, 0);
    EXPECT_TRUE(nothing.ok());
    EXPECT_TRUE(nothing.bytes.isEmpty());
}
