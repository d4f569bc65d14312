/*
 * Checks that fork calls refuse bad names, counts and positions with the right error code. A table
 * drives openFork and deleteFork with the same parameter block; then one resource fork is opened,
 * misused through that block and closed. The block carries forkRefNum from openFork to the later
 * calls, so the open has to succeed first.
 */
#include "platform/files/Forks.h"
#include "platform/files/FileReferences.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace FileManager;

namespace {

QByteArray utf16Bytes(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

} // namespace

// Outside names and counts: never read or written past their bytes.
TEST(Forks, NamesAndCountsAreCheckedAgainstTheirBytes)
{
    TempDir dir;
    {
        QFile file(dir.file("a"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QByteArray ref;
    ASSERT_EQ(makeFSRefFromPath(dir.file("a"), ref), noErr);
    QByteArray folder;
    ASSERT_EQ(makeFSRefFromPath(dir.path(), folder), noErr);
    const QByteArray resource = utf16Bytes(QStringLiteral("ResourceFork"));
    const QByteArray other = utf16Bytes(QStringLiteral("OtherFork"));

    struct Case {
        const char* what;
        const QByteArray* ref;
        const QByteArray* name;
        std::int32_t length;
        OSErr expected;
    };
    // ResourceFork has 12 units in 24 bytes, so a length of 13 would run past them and gives
    // paramErr, while 256 is refused as a name length. A missing name is allowed only with length
    // 0, which stands for the data fork.
    const Case cases[] = {
        { "negative length", &ref, &resource, -1, errFSBadForkName },
        { "length 256", &ref, &resource, 256, errFSBadForkName },
        { "length past the name", &ref, &resource, 13, paramErr },
        { "no name block", &ref, nullptr, 3, paramErr },
        { "data fork", &ref, nullptr, 0, errFSForkNotFound },
        { "other fork", &ref, &other, 9, errFSForkNotFound },
        { "folder", &folder, &resource, 12, notAFileErr },
        { "no record", nullptr, &resource, 12, errFSBadFSRef },
    };
    for (const Case& c : cases) {
        FSForkIOParam pb;
        pb.ref = c.ref;
        pb.forkName = c.name;
        pb.forkNameLength = c.length;
        EXPECT_EQ(openFork(pb), c.expected) << c.what;
        EXPECT_EQ(deleteFork(pb), c.expected) << c.what;
    }

    FSForkIOParam pb;
    pb.ref = &ref;
    pb.forkName = &resource;
    pb.forkNameLength = 12;
    pb.permissions = kWritePermission;
    ASSERT_EQ(openFork(pb), noErr);
    QByteArray buffer(4, '\0');
    pb.buffer = &buffer;
    // One byte more than the buffer holds.
    pb.requestCount = 5;
    EXPECT_EQ(readFork(pb), paramErr);
    pb.requestCount = 4;
    pb.positionMode = PositionMode::fromStart;
    // An offset of 2 to the power 40 is refused as a full disk.
    pb.positionOffset = std::int64_t { 1 } << 40;
    EXPECT_EQ(writeFork(pb), dskFulErr);
    pb.positionMode = 9;
    EXPECT_EQ(readFork(pb), paramErr);
    EXPECT_EQ(closeFork(pb.forkRefNum), noErr);
    // The first close ended the number's use, so a second one finds no open fork.
    EXPECT_EQ(closeFork(pb.forkRefNum), rfNumErr);
}
