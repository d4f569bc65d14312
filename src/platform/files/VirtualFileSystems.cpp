#include "platform/files/VirtualFileSystems.h"

#include "platform/files/RegularFile.h"

#include <QList>

#include <array>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace PosixFiles {

namespace {

// Magic numbers not every kernel header names.
constexpr unsigned long kConfigFsMagic = 0x62656570;
constexpr unsigned long kMqueueMagic = 0x19800202;
constexpr unsigned long kFuseControlMagic = 0x65735543;
constexpr unsigned long kRpcPipeFsMagic = 0x67596969;

constexpr std::array<unsigned long, 19> kVirtualMagics {
    PROC_SUPER_MAGIC,
    SYSFS_MAGIC,
    DEVPTS_SUPER_MAGIC,
    CGROUP_SUPER_MAGIC,
    CGROUP2_SUPER_MAGIC,
    DEBUGFS_MAGIC,
    TRACEFS_MAGIC,
    SECURITYFS_MAGIC,
    SELINUX_MAGIC,
    SMACK_MAGIC,
    PSTOREFS_MAGIC,
    EFIVARFS_MAGIC,
    BPF_FS_MAGIC,
    BINFMTFS_MAGIC,
    NSFS_MAGIC,
    kConfigFsMagic,
    kMqueueMagic,
    kFuseControlMagic,
    kRpcPipeFsMagic,
};

const std::array<const char*, 20> kVirtualTypeNames {
    "proc",
    "sysfs",
    "devtmpfs",
    "devpts",
    "cgroup",
    "cgroup2",
    "debugfs",
    "tracefs",
    "securityfs",
    "selinuxfs",
    "smackfs",
    "pstore",
    "efivarfs",
    "bpf",
    "binfmt_misc",
    "nsfs",
    "configfs",
    "mqueue",
    "fusectl",
    "rpc_pipefs",
};

// The mount table is small; more would not be a mount table.
constexpr qint64 kMountInfoMaxBytes = 16 * 1024 * 1024;

} // namespace

VirtualFileSystems::VirtualFileSystems(QByteArray mountInfoPath)
    : mountInfoPath_(std::move(mountInfoPath))
{ }

bool VirtualFileSystems::isVirtualTypeName(const QByteArray& type)
{
    for (const char* name : kVirtualTypeNames) {
        if (type == name) {
            return true;
        }
    }
    return false;
}

bool VirtualFileSystems::isVirtual(int folderFd)
{
    struct stat folder { };
    if (::fstat(folderFd, &folder) != 0) {
        return false;
    }
    if (const auto found = known_.find(folder.st_dev); found != known_.end()) {
        return found->second;
    }
    bool virtualType = false;
    struct statfs system { };
    if (::fstatfs(folderFd, &system) == 0) {
        const auto magic = static_cast<unsigned long>(system.f_type);
        for (const unsigned long known : kVirtualMagics) {
            virtualType = virtualType || magic == known;
        }
        // devtmpfs reports itself as tmpfs or ramfs: only the mount table tells them apart.
        if (!virtualType && (magic == TMPFS_MAGIC || magic == RAMFS_MAGIC)) {
            virtualType = isVirtualTypeName(mountedType(folder.st_dev));
        }
    }
    known_.emplace(folder.st_dev, virtualType);
    return virtualType;
}

QByteArray VirtualFileSystems::mountedType(dev_t device) const
{
    const FileContent table
        = readRegularFile(QString::fromLocal8Bit(mountInfoPath_), kMountInfoMaxBytes);
    if (!table.ok()) {
        return {};
    }
    // "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw": the third field is
    // the device, the first after the lone "-" the type.
    const QByteArray wanted
        = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    for (const QByteArray& line : table.bytes.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || fields[2] != wanted) {
            continue;
        }
        const qsizetype separator = fields.indexOf("-");
        if (separator >= 0 && separator + 1 < fields.size()) {
            return fields[separator + 1];
        }
    }
    return {};
}

} // namespace PosixFiles
