/*
 * Exercises file references, which stand for a file as an 80-byte record, and the catalog block
 * read through them. References are made from paths, from volume and folder numbers or from a
 * ready record, and then used to read and copy permissions on real files. Some failures raise an
 * exception with a code, others return the code and keep it in LastError, and the tests fix which
 * operation does which. The local helpers create files with exact modes and turn raised codes into
 * plain numbers.
 */
#include "osbind/FSRef.h"
#include "osbind/FSCatalogInfo.h"
#include "osbind/FSRefException.h"
#include "osbind/NilObjectException.h"

#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

void makeFile(const QString& path, mode_t mode)
{
    QFile file(path);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    // The mode is set separately because the one given at creation is subject to the process's
    // umask.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

mode_t modeOf(const QString& path)
{
    struct stat status { };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
    // The file type bits are included, so expected values need S_IFREG beside the permissions.
    return status.st_mode;
}

template <typename Call> std::int32_t codeRaisedBy(Call call)
{
    try {
        call();
    } catch (const FSRefException& e) {
        return e.Error();
    }
    // Zero stands for a call that raised nothing.
    return 0;
}

} // namespace

TEST(FSRef, NoFileOrAMissingOneRaisesTwo)
{
    TempDir dir;
    const QFileInfo missing(dir.file("missing"));
    EXPECT_EQ(codeRaisedBy([] { FSRef ref(static_cast<const QFileInfo*>(nullptr)); }), 2);
    EXPECT_EQ(codeRaisedBy([&] { FSRef ref(&missing); }), 2);
    EXPECT_EQ(codeRaisedBy([] { FSRef ref(std::int32_t { 12345 }); }), -35);
}

TEST(FSRef, TheRootIsReachedByEveryRoad)
{
    const FSRef minusOne(std::int32_t { -1 });
    // Only the low 16 bits count: 65535 read as a signed 16-bit number is -1, the same volume as
    // above.
    const FSRef lowBits(std::int32_t { 65535 });
    const FSRef fromFile(QFileInfo(QStringLiteral("/")));
    ASSERT_NE(minusOne.GetFSRefStruct(), nullptr);
    EXPECT_EQ(minusOne.GetFSRefStruct()->size(), 80);
    EXPECT_EQ(*lowBits.GetFSRefStruct(), *minusOne.GetFSRefStruct());
    EXPECT_EQ(*fromFile.GetFSRefStruct(), *minusOne.GetFSRefStruct());
    // The root folder has the fixed number 2.
    EXPECT_EQ(minusOne.GetCatalogInfo(0x10)->NodeID(), 2);
}

TEST(FSRef, AFileAndItsFolderByNumber)
{
    TempDir dir;
    makeFile(dir.file("a.txt"), 0600);
    const FSRef file = QFileInfo(dir.file("a.txt"));
    const FSRef folder(QFileInfo(dir.path()));
    // Volume (0x04) and parent folder (0x08) numbers name the folder again.
    const QByteArray info = *file.GetCatalogInfo(0x04 | 0x08)->GetFSCatalogInfoStruct();
    // The block is big-endian, with the 16-bit volume number at offset 2 and the 32-bit parent
    // number at offset 4.
    const FSRef byNumber(qFromBigEndian<std::int16_t>(info.constData() + 2),
        qFromBigEndian<std::int32_t>(info.constData() + 4));
    EXPECT_EQ(*byNumber.GetFSRefStruct(), *folder.GetFSRefStruct());

    ASSERT_TRUE(QFile::remove(dir.file("a.txt")));
    // The reference outlives its file; the loss shows only when the catalog is read.
    EXPECT_EQ(codeRaisedBy([&] { (void)file.GetCatalogInfo(0x10); }), -43);
}

TEST(FSRef, CopyPermissionsDecidesOnTheReadItself)
{
    TempDir dir;
    makeFile(dir.file("source"), 0640);
    makeFile(dir.file("target"), 0600);
    FSRef source = QFileInfo(dir.file("source"));
    FSRef target = QFileInfo(dir.file("target"));

    // Without a block the call returns 3 and does not raise, and LastError repeats it.
    EXPECT_EQ(source.SetCatalogInfo(nullptr, FSRef::kPermissionsBit), 3);
    EXPECT_EQ(source.LastError(), 3);
    EXPECT_EQ(target.CopyPermissions(&source), 0);
    // A success resets the last error.
    EXPECT_EQ(target.LastError(), 0);
    EXPECT_EQ(modeOf(dir.file("target")), S_IFREG | 0640);
    EXPECT_EQ(target.GetPermissions(), source.GetPermissions());

    EXPECT_EQ(target.SetPermissions(nullptr), 3);
    // Eight bytes are fewer than the 16 of a permissions block, so the target's mode must stay as
    // it is.
    const QByteArray cut(8, '\0');
    EXPECT_EQ(target.SetPermissions(&cut), 3);
    EXPECT_EQ(modeOf(dir.file("target")), S_IFREG | 0640);
    // A missing source raises here, whereas SetPermissions answers null with a code.
    EXPECT_THROW((void)target.CopyPermissions(nullptr), NilObjectException);

    // A source that cannot be read raises, and nothing is written.
    ASSERT_TRUE(QFile::remove(dir.file("source")));
    EXPECT_EQ(codeRaisedBy([&] { (void)target.CopyPermissions(&source); }), -43);
}

TEST(FSRef, ARecordBlockIsHeldAsGivenAndCheckedWhenUsed)
{
    const FSRef none(std::shared_ptr<QByteArray> {});
    EXPECT_EQ(none.GetFSRefStruct(), nullptr);
    // Reading without a record raises; setting, just below, returns 3.
    EXPECT_THROW((void)none.GetCatalogInfo(0x10), NilObjectException);
    FSRef noneToSet(std::shared_ptr<QByteArray> {});
    FSCatalogInfo info;
    EXPECT_EQ(noneToSet.SetCatalogInfo(&info, FSRef::kPermissionsBit), 3);

    auto garbled = std::make_shared<QByteArray>(80, 'g');
    const FSRef outside(garbled);
    // The pointers are compared, so the reference must share the caller's block and not a copy.
    EXPECT_EQ(outside.GetFSRefStruct(), garbled);
    EXPECT_EQ(codeRaisedBy([&] { (void)outside.GetCatalogInfo(0x10); }), -1401);
}

TEST(FSCatalogInfo, FieldsOfTheRecord)
{
    FSCatalogInfo info;
    EXPECT_EQ(info.NodeID(), 0);
    EXPECT_EQ(info.Permissions(), QByteArray(16, '\0'));
    info.NodeID(-5);
    EXPECT_EQ(info.NodeID(), -5);
    // -5 is FF FF FF FB in big-endian order, and its first byte sits at offset 8.
    EXPECT_EQ(static_cast<uchar>(info.GetFSCatalogInfoStruct()->at(8)), 0xff);

    QByteArray twenty(20, '\0');
    for (int i = 0; i < 20; ++i) {
        // Distinct values that are not zero make any byte copied too far visible.
        twenty[i] = static_cast<char>(i + 1);
    }
    info.Permissions(&twenty);
    EXPECT_EQ(info.Permissions(), twenty.left(16));
    // Only 16 of the 20 bytes may be taken; byte 72 has to remain zero.
    EXPECT_EQ(info.GetFSCatalogInfoStruct()->at(72), 0);
    QByteArray copy = info.Permissions();
    // Permissions hands out a copy, so this change must not reach the record.
    copy[0] = 'z';
    EXPECT_EQ(info.Permissions(), twenty.left(16));

    const QByteArray cut(15, 'c');
    EXPECT_THROW(info.Permissions(&cut), NilObjectException);
    EXPECT_THROW(info.Permissions(nullptr), NilObjectException);
    EXPECT_EQ(info.Permissions(), twenty.left(16));

    // The handed-out block cut short: the accessors refuse it instead of reading past it.
    info.GetFSCatalogInfoStruct()->truncate(10);
    // The node number fills bytes 8 to 11 and no longer fits into 10.
    EXPECT_EQ(codeRaisedBy([&] { (void)info.NodeID(); }), 4);
    EXPECT_EQ(codeRaisedBy([&] { (void)info.Permissions(); }), 4);
}
