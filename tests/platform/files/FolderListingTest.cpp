/*
 * Lists real temporary folders with listFolder and compares the outcome and the items, and checks
 * how VirtualFileSystems tells kernel-made file systems from ordinary ones. Most tests go through
 * list, which supplies a fresh VirtualFileSystems and no cancel callback, and some then use
 * describe to turn items into short readable paths. The cancel test calls listFolder itself
 * because it needs the callback. The last test works on an open descriptor and a mount table it
 * writes itself.
 */
#include "platform/files/FolderListing.h"

#include "platform/files/VirtualFileSystems.h"
#include "support/ActAsUnprivileged.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace PosixFiles;

namespace {

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Each item as its path within `folder` (or whole when outside), a folder marked "/".
QStringList describe(const FolderListing& listing, const QString& folder)
{
    QStringList described;
    for (const ListedItem& item : listing.items) {
        QString path = QFile::decodeName(item.path);
        // The slash belongs to the prefix, so a sibling whose name merely begins with the folder's
        // name is not shortened.
        if (path.startsWith(folder + QLatin1Char('/'))) {
            path = path.mid(folder.size() + 1);
        }
        described << path + (item.isFolder ? QStringLiteral("/") : QString());
    }
    return described;
}

// Empty braces pass no cancel callback, so these listings run to their end.
FolderListing list(const QString& folder, bool followLink = false)
{
    VirtualFileSystems virtualFileSystems;
    return listFolder(native(folder), followLink, virtualFileSystems, {});
}

// Hidden items are listed (the walk counts them); links give their file targets only, so a
// link to the parent cannot make a walk loop.
TEST(ListFolder, NaturalOrderHiddenItemsAndLinks)
{
    TempDir dir;
    // A link is listed by the path of its target, which the test compares as text. The canonical
    // path keeps a link somewhere above the temporary folder from making the two differ.
    const QString folder = QDir(dir.path()).canonicalPath();
    const QString outside = folder + QStringLiteral("/outside");
    const QString inside = folder + QStringLiteral("/inside");
    ASSERT_TRUE(QDir().mkpath(outside) && QDir().mkpath(inside + QStringLiteral("/sub")));
    touch(outside + QStringLiteral("/target.png"));
    // The names are created out of their expected order, so the order in the result has to come
    // from the listing.
    for (const char* name : { "img10.jpg", "IMG2.jpg", "img1.jpg", ".hidden.png" }) {
        touch(inside + QLatin1Char('/') + QLatin1String(name));
    }
    ASSERT_TRUE(
        QFile::link(outside + QStringLiteral("/target.png"), inside + QStringLiteral("/link.png")));
    // This link leads to a folder and the next one to nothing; neither may appear in the result.
    ASSERT_TRUE(QFile::link(folder, inside + QStringLiteral("/parent")));
    ASSERT_TRUE(
        QFile::link(outside + QStringLiteral("/gone.png"), inside + QStringLiteral("/broken.png")));

    const FolderListing listing = list(inside);
    ASSERT_EQ(listing.outcome, FolderListing::Outcome::Listed);
    // The linked file is shown by its target's path but stands where its own name belongs:
    // link.png falls between img10.jpg and sub, whereas target.png would come after sub.
    EXPECT_EQ(describe(listing, inside),
        QStringList({ ".hidden.png", "img1.jpg", "IMG2.jpg", "img10.jpg",
            outside + QStringLiteral("/target.png"), "sub/" }));
}

TEST(ListFolder, FollowsTheFolderItselfOnlyWhenAsked)
{
    TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("real"))));
    touch(dir.file(QStringLiteral("real/a.png")));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("real")), dir.file(QStringLiteral("link"))));

    // Without followLink a path that is itself a link is refused, even though its target is a
    // readable folder.
    EXPECT_EQ(list(dir.file(QStringLiteral("link"))).outcome, FolderListing::Outcome::Unreadable);
    const FolderListing followed = list(dir.file(QStringLiteral("link")), true);
    ASSERT_EQ(followed.outcome, FolderListing::Outcome::Listed);
    EXPECT_EQ(followed.items.size(), 1U);
}

// A name that is not valid text is still listed, by its own bytes.
TEST(ListFolder, KeepsNamesThatAreNotText)
{
    TempDir dir;
    // The byte e9 followed by a dot is not valid UTF-8, so this name has no exact form as text.
    const QByteArray name = native(dir.path()) + "/caf\xe9.jpg";
    touch(QFile::decodeName(native(dir.path()) + "/plain.jpg"));
    {
        // Created with the system call, which takes the bytes as they are; going through a QString
        // could change the name.
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const FolderListing listing = list(dir.path());
    ASSERT_EQ(listing.items.size(), 2U);
    // Either place is accepted, because the test makes no claim about where such a name sorts.
    EXPECT_TRUE(listing.items[0].path == name || listing.items[1].path == name);
}

TEST(ListFolder, MissingFilesAndKernelFileSystemsAreUnreadable)
{
    TempDir dir;
    touch(dir.file(QStringLiteral("file.png")));
    // Links are followed here because /proc/self is one; otherwise it would be refused as a link
    // and prove nothing about its file system.
    for (const QString& path : { dir.file(QStringLiteral("missing")),
             dir.file(QStringLiteral("file.png")), QStringLiteral("/proc"),
             QStringLiteral("/proc/self"), QStringLiteral("/sys"), QStringLiteral("/dev") }) {
        EXPECT_EQ(list(path, true).outcome, FolderListing::Outcome::Unreadable)
            << path.toStdString();
    }
}

TEST(ListFolder, UnreadableItemsAreLeftOut)
{
    TempDir dir;
    touch(dir.file(QStringLiteral("open.png")));
    touch(dir.file(QStringLiteral("closed.png")));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("closed"))));
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // The folder itself must stay readable and enterable for other users, or the listing would
    // fail as a whole once the test has given up its privileges. All modes are set before that
    // switch.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readable | enterable | QFile::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(dir.file(QStringLiteral("open.png")), readable));
    ASSERT_TRUE(QFile::setPermissions(dir.file(QStringLiteral("closed.png")), {}));
    ASSERT_TRUE(QFile::setPermissions(dir.file(QStringLiteral("closed")), {}));
    // Permissions do not hold for root.
    const ActAsUnprivileged unprivileged;
    // A folder without permissions is left out just like a file without them, and the listing
    // still succeeds.
    EXPECT_EQ(describe(list(dir.path()), dir.path()), QStringList({ "open.png" }));
}

TEST(ListFolder, StopsWhenCancelledWhileReading)
{
    TempDir dir;
    for (int i = 0; i < 300; ++i) {
        touch(dir.file(QStringLiteral("f%1").arg(i)));
    }
    VirtualFileSystems virtualFileSystems;
    int asked = 0;
    // The callback agrees to stop the second time it is asked. With 300 files that moment comes
    // before the reading is done; the items already read are dropped, and no third question
    // follows.
    const FolderListing listing
        = listFolder(native(dir.path()), false, virtualFileSystems, [&] { return ++asked >= 2; });
    EXPECT_EQ(listing.outcome, FolderListing::Outcome::Cancelled);
    EXPECT_TRUE(listing.items.empty());
    EXPECT_EQ(asked, 2);
}

// The in-memory file system of /dev is told from that of /tmp by the mount table.
TEST(VirtualFileSystems, NamesTheTypesTheKernelMakesUp)
{
    for (const char* type : { "proc", "sysfs", "devtmpfs", "cgroup2", "debugfs" }) {
        EXPECT_TRUE(VirtualFileSystems::isVirtualTypeName(type)) << type;
    }
    for (const char* type : { "ext4", "tmpfs", "btrfs", "nfs", "fuse.sshfs", "" }) {
        EXPECT_FALSE(VirtualFileSystems::isVirtualTypeName(type)) << type;
    }

    TempDir dir;
    const int fd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    struct stat folder { };
    ASSERT_EQ(::fstat(fd, &folder), 0);
    const QString table = dir.file(QStringLiteral("mountinfo"));
    {
        QFile file(table);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One mountinfo line that gives the temporary folder's device number the type devtmpfs,
        // the word after the lone hyphen. Its mount point, /here, is not where the folder is, so a
        // match can only rest on the device number.
        file.write(QByteArray("21 1 ") + QByteArray::number(major(folder.st_dev)) + ':'
            + QByteArray::number(minor(folder.st_dev))
            + " / /here rw shared:2 - devtmpfs udev rw\n");
    }
    VirtualFileSystems real;
    VirtualFileSystems claimed(QFile::encodeName(table));
    EXPECT_FALSE(real.isVirtual(fd));
    // Only the in-memory types are looked up in the table.
    struct statfs system { };
    ASSERT_EQ(::fstatfs(fd, &system), 0);
    const bool inMemory = system.f_type == 0x01021994 || system.f_type == 0x858458f6;
    // The expected answer depends on where the temporary folder lives: on an in-memory file system
    // the made-up table decides and the answer is true, while on a disk such as ext4 it stays
    // false.
    EXPECT_EQ(claimed.isVirtual(fd), inMemory);
    ::close(fd);
}

} // namespace
