#pragma once

#include <QByteArray>

#include <sys/types.h>
#include <unordered_map>

// Tells the file systems that the kernel makes up on the fly (proc, sysfs, devtmpfs,
// cgroup and the like) from those that hold a user's files. Walking them would read
// endless or acting files, and millions of entries that are no one's documents.
//
// Decided by the file-system type: its magic number, and for the in-memory types that
// /dev shares with /tmp, the type the mount table names. The answer is remembered per
// device, so one object serves a whole walk. Not shared between threads.
namespace PosixFiles {

class VirtualFileSystems {
public:
    // The mount table to read (tests give their own).
    explicit VirtualFileSystems(QByteArray mountInfoPath = "/proc/self/mountinfo");

    // Whether the open folder `folderFd` lies on such a file system; false when it
    // cannot be told.
    [[nodiscard]] bool isVirtual(int folderFd);

    // Whether a file-system type name, as the mount table gives it, is such a type.
    [[nodiscard]] static bool isVirtualTypeName(const QByteArray& type);

private:
    // The type the mount table names for that device; empty when none does.
    [[nodiscard]] QByteArray mountedType(dev_t device) const;

    QByteArray mountInfoPath_;
    std::unordered_map<dev_t, bool> known_;
};

} // namespace PosixFiles
