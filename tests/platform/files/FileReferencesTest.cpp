/*
 * Exercises FSRef records, the 80-byte values that stand for a file or folder, and the catalog
 * information read and set through them. The tests build real items in a temporary folder, turn
 * their paths into records with refOf, and pass those to the calls under test. Expected values
 * come from the paths, from lstat, or from a second record of the same item compared byte by byte.
 * Errors are checked by their exact code, since each code tells at which stage a name, record or
 * buffer was refused.
 */
#include "platform/files/FileReferences.h"
#include "platform/files/CatalogInfo.h"
#include "platform/files/FileManagerRecords.h"

#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace FileManager;

namespace {

// QString::size counts UTF-16 units, so the byte count is twice that. The bytes are copied in the
// machine's own order, and the result stays valid after text is gone.
QByteArray utf16Bytes(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// A failed ASSERT leaves only this helper, and the calling test goes on. The file is flushed and
// closed when the QFile goes out of scope, so its content is on disk by the time the caller makes
// a record of it.
void makeFile(const QString& path, const QByteArray& content = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// EXPECT is used because ASSERT cannot return from a function that has a result. After a failure
// the caller goes on with whatever ref holds.
QByteArray refOf(const QString& path)
{
    QByteArray ref;
    EXPECT_EQ(makeFSRefFromPath(path, ref), noErr) << path.toStdString();
    return ref;
}

// The unit count is passed apart from the name's bytes so that a test can make the two disagree.
// The parameter block only points at the caller's arrays, which must live until the call returns.
OSErr childOf(const QByteArray& folder, const QByteArray& name, std::int32_t units, QByteArray& out)
{
    FSRefParam pb;
    pb.ref = &folder;
    pb.name = &name;
    pb.nameLength = units;
    pb.newRef = &out;
    return makeFSRefUnicode(pb);
}

} // namespace

TEST(FileReferences, NamesJoinedOntoAFolderMustNameAnItemOfIt)
{
    TempDir dir;
    makeFile(dir.file("a.txt"));
    const QByteArray folder = refOf(dir.path());
    const QByteArray fileRef = refOf(dir.file("a.txt"));

    struct Case {
        QString name;
        OSErr expected;
    };
    // The form of a name is judged before anything is looked up: there is no folder "sub", yet
    // "sub/a.txt" gives bdNamErr and not fnfErr. The name with a null character has three units
    // and is passed whole, so it must not be cut short to "a".
    const Case cases[] = {
        { QStringLiteral("a.txt"), noErr },
        { QStringLiteral("missing"), fnfErr },
        { QStringLiteral("/"), bdNamErr },
        { QStringLiteral("sub/a.txt"), bdNamErr },
        { QStringLiteral("."), bdNamErr },
        { QStringLiteral(".."), bdNamErr },
        { QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), bdNamErr },
        { QString(256, QLatin1Char('n')), bdNamErr },
    };
    for (const Case& c : cases) {
        // A fresh array for each case, so that the emptiness check below tells what this call
        // wrote and not what an earlier one left.
        QByteArray out;
        EXPECT_EQ(
            childOf(folder, utf16Bytes(c.name), static_cast<std::int32_t>(c.name.size()), out),
            c.expected)
            << c.name.toStdString();
        EXPECT_EQ(out.isEmpty(), c.expected != noErr);
    }
    QByteArray out;
    // Zero units is a bad name even though the array holds bytes; the count decides, not the
    // array.
    EXPECT_EQ(childOf(folder, utf16Bytes(QStringLiteral("a.txt")), 0, out), bdNamErr);
    // A length beyond the name's bytes is never read.
    EXPECT_EQ(childOf(folder, utf16Bytes(QStringLiteral("a.txt")), 6, out), paramErr);
    // The name is well formed here, so the error can only come from the record, which stands for a
    // file and not a folder.
    EXPECT_EQ(childOf(fileRef, utf16Bytes(QStringLiteral("x")), 1, out), dirNFErr);
    EXPECT_EQ(childOf(folder, utf16Bytes(QStringLiteral("a.txt")), 5, out), noErr);
    // A record reached by folder and name equals the one made from the path, so two records of one
    // item can be compared as bytes.
    EXPECT_EQ(out, fileRef);
}

TEST(FileReferences, OutsideRecordsAreCheckedBeforeUse)
{
    TempDir dir;
    makeFile(dir.file("a.txt"));
    const QByteArray good = refOf(dir.file("a.txt"));
    QString path;
    ASSERT_EQ(pathOfFSRef(&good, path), noErr);
    EXPECT_EQ(path, QFileInfo(dir.file("a.txt")).canonicalFilePath());

    // Copies the good record and overwrites one byte, so each case differs from a valid record in
    // that place only.
    const auto changed = [&](qsizetype at, char value) {
        QByteArray bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray record;
        OSErr expected;
    };
    // Two groups of refusals: a record of the wrong length or with wrong fixed bytes is malformed
    // and gives errFSBadFSRef, while a well-formed one that names nothing gives fnfErr or nsvErr.
    // Flipping the lowest bit of byte 31 with XOR makes it differ whatever value it had.
    const Case cases[] = {
        { "cut", good.left(79), errFSBadFSRef },
        { "empty", QByteArray(), errFSBadFSRef },
        { "zeros", QByteArray(80, '\0'), errFSBadFSRef },
        { "magic", changed(0, 'X'), errFSBadFSRef },
        { "version", changed(5, 9), errFSBadFSRef },
        { "trailing byte", changed(79, 1), errFSBadFSRef },
        { "unknown node", changed(8, 0x70), fnfErr },
        { "other inode", changed(31, static_cast<char>(good[31] ^ 1)), fnfErr },
        { "unknown volume root",
            [&] {
                // Two places change here, so the case starts from changed() and then writes the
                // number 2, big-endian, over bytes 8 to 11, where the record keeps its node
                // number.
                QByteArray bytes = changed(6, static_cast<char>(0x80));
                qToBigEndian<std::uint32_t>(2, bytes.data() + 8);
                return bytes;
            }(),
            nsvErr },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pathOfFSRef(&c.record, path), c.expected) << c.what;
    }
    // No record at all is answered like a malformed one.
    EXPECT_EQ(pathOfFSRef(nullptr, path), errFSBadFSRef);

    // Replaced by another file of the same name: the record's item is gone. The old file
    // stays, moved aside, so the new one cannot be given its freed inode number.
    ASSERT_TRUE(QFile::rename(dir.file("a.txt"), dir.file("old.txt")));
    makeFile(dir.file("a.txt"));
    EXPECT_EQ(pathOfFSRef(&good, path), fnfErr);
}

TEST(FileReferences, VolumesAndFoldersByNumber)
{
    QByteArray root;
    ASSERT_EQ(getVolumeRoot(-1, root), noErr);
    EXPECT_EQ(root, refOf(QStringLiteral("/")));
    EXPECT_EQ(getVolumeRoot(-30000, root), nsvErr);
    // Zero is refused like an unknown number; it does not stand for a default volume.
    EXPECT_EQ(getVolumeRoot(0, root), nsvErr);

    TempDir dir;
    makeFile(dir.file("a.txt"));
    const FolderItemFacts facts = folderItemFacts(QFileInfo(dir.file("a.txt")));
    EXPECT_TRUE(facts.hasParent);
    EXPECT_EQ(facts.name, QStringLiteral("a.txt"));
    EXPECT_LT(facts.macVRefNum, 0);
    FSRefParam pb;
    QByteArray folder;
    // Both numbers come from the file's facts, yet the record they make is that of the folder
    // holding it: macDirID is the parent's number, not the file's own.
    pb.ioVRefNum = facts.macVRefNum;
    pb.ioDirID = facts.macDirID;
    pb.newRef = &folder;
    ASSERT_EQ(makeFSRef(pb), noErr);
    EXPECT_EQ(folder, refOf(dir.path()));

    // The root has no parent but still reports its volume, the same -1 that getVolumeRoot accepts
    // above.
    EXPECT_FALSE(folderItemFacts(QFileInfo(QStringLiteral("/"))).hasParent);
    EXPECT_EQ(folderItemFacts(QFileInfo(QStringLiteral("/"))).macVRefNum, -1);
    // A file is not a folder; an unknown number names none.
    pb.ioDirID = 0x7ffffff0;
    EXPECT_EQ(makeFSRef(pb), dirNFErr);
}

TEST(CatalogInfo, ReadFromTheItemAndPermissionsSetWithoutTheTypeBits)
{
    TempDir dir;
    makeFile(dir.file("a.txt"), "hello");
    // Sets the mode outright, so the value expected below does not depend on the umask in force
    // when the file was made.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.file("a.txt")).constData(), 0640), 0);
    const QByteArray ref = refOf(dir.file("a.txt"));
    struct stat status { };
    ASSERT_EQ(::lstat(QFile::encodeName(dir.file("a.txt")).constData(), &status), 0);

    // The buffer must have its full size before the call; a 100-byte one is refused with paramErr
    // at the end of this test.
    QByteArray info(kCatalogInfoSize, '\0');
    // All bits are set so that one call fills each field checked below, the parent's number
    // included.
    ASSERT_EQ(getCatalogInfo(&ref, 0xffffffff, info), noErr);
    const auto* bytes = reinterpret_cast<const uchar*>(info.constData());
    EXPECT_EQ(qFromBigEndian<std::uint16_t>(bytes + CatalogField::nodeFlags), 0);
    EXPECT_EQ(qFromBigEndian<std::uint32_t>(bytes + CatalogField::nodeID),
        qFromBigEndian<std::uint32_t>(ref.constData() + 8));
    EXPECT_EQ(qFromBigEndian<std::uint64_t>(bytes + CatalogField::dataLogicalSize), 5U);
    const uchar* permissions = bytes + CatalogField::permissions;
    EXPECT_EQ(qFromBigEndian<std::uint32_t>(permissions + PermissionField::userID), status.st_uid);
    EXPECT_EQ(qFromBigEndian<std::uint32_t>(permissions + PermissionField::groupID), status.st_gid);
    // The mode read back carries the type bits as well as the permissions: 0100000 | 0640 gives
    // 0100640.
    EXPECT_EQ(qFromBigEndian<std::uint16_t>(permissions + PermissionField::mode), S_IFREG | 0640);

    const QByteArray folder = refOf(dir.path());
    QByteArray folderInfo(kCatalogInfoSize, '\0');
    ASSERT_EQ(
        getCatalogInfo(&folder, CatalogBit::nodeFlags | CatalogBit::nodeID, folderInfo), noErr);
    // The flags are read from the start of the record, which relies on nodeFlags being its first
    // field.
    EXPECT_EQ(
        qFromBigEndian<std::uint16_t>(folderInfo.constData()) & kNodeIsDirectory, kNodeIsDirectory);
    EXPECT_EQ(qFromBigEndian<std::uint32_t>(bytes + CatalogField::parentDirID),
        qFromBigEndian<std::uint32_t>(folderInfo.constData() + CatalogField::nodeID));

    // A folder's type bits in the mode change only the permission bits of a file.
    qToBigEndian<std::uint16_t>(
        S_IFDIR | 0604, info.data() + CatalogField::permissions + PermissionField::mode);
    ASSERT_EQ(setCatalogInfo(&ref, CatalogBit::permissions, info), noErr);
    ASSERT_EQ(::lstat(QFile::encodeName(dir.file("a.txt")).constData(), &status), 0);
    // The mode handed in was 0040604, a folder's. Only 0604 is taken from it, and the file keeps
    // its own type, giving 0100604.
    EXPECT_EQ(status.st_mode, S_IFREG | 0604);

    // A bitmap that also names the node number is refused, although the permissions bit alone was
    // accepted just before.
    EXPECT_EQ(setCatalogInfo(&ref, CatalogBit::permissions | CatalogBit::nodeID, info),
        errFSBadInfoBitmap);
    EXPECT_EQ(setCatalogInfo(&ref, CatalogBit::permissions, info.left(100)), paramErr);
    QByteArray shortInfo(100, '\0');
    EXPECT_EQ(getCatalogInfo(&ref, CatalogBit::permissions, shortInfo), paramErr);
}
