#include "platform/files/VolumeTable.h"

#include "platform/files/RegularFile.h"

#include <QList>

#include <limits>
#include <mutex>
#include <vector>

namespace FileManager {

namespace {

constexpr qint64 kMountInfoMaxBytes = 16 * 1024 * 1024;

// The table names mount points with space, tab, newline and backslash written as
// three octal digits after a backslash.
QByteArray unescaped(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](qsizetype at) { return field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(i + 1) && isOctal(i + 2)
            && isOctal(i + 3)) {
            out.append(static_cast<char>(
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return out;
}

std::vector<QByteArray> mountPoints()
{
    std::vector<QByteArray> points;
    const PosixFiles::FileContent table
        = PosixFiles::readRegularFile(QStringLiteral("/proc/self/mountinfo"), kMountInfoMaxBytes);
    // "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw": the fifth field is
    // the mount point.
    for (const QByteArray& line : table.bytes.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() >= 5 && fields[4].startsWith('/')) {
            points.push_back(unescaped(fields[4]));
        }
    }
    return points;
}

bool contains(const QByteArray& mountPoint, const QByteArray& path)
{
    if (mountPoint == "/") {
        return path.startsWith('/');
    }
    return path == mountPoint || (path.startsWith(mountPoint) && path.at(mountPoint.size()) == '/');
}

// Volume -1 - i is numbered[i].
struct Numbered {
    std::mutex lock;
    std::vector<QByteArray> roots { QByteArray("/") };
};

Numbered& numbered()
{
    static Numbered table;
    return table;
}

constexpr std::size_t kMaxVolumes
    = -static_cast<std::size_t>(std::numeric_limits<std::int16_t>::min());

} // namespace

std::int16_t volumeOfPath(const QByteArray& path)
{
    QByteArray best("/");
    for (const QByteArray& point : mountPoints()) {
        if (point.size() > best.size() && contains(point, path)) {
            best = point;
        }
    }
    Numbered& table = numbered();
    const std::lock_guard guard(table.lock);
    for (std::size_t i = 0; i < table.roots.size(); ++i) {
        if (table.roots[i] == best) {
            return static_cast<std::int16_t>(-1 - static_cast<int>(i));
        }
    }
    if (table.roots.size() >= kMaxVolumes) {
        return 0;
    }
    table.roots.push_back(best);
    return static_cast<std::int16_t>(-static_cast<int>(table.roots.size()));
}

std::optional<QByteArray> volumeRoot(std::int16_t volume)
{
    if (volume >= 0) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(-1 - static_cast<int>(volume));
    Numbered& table = numbered();
    const std::lock_guard guard(table.lock);
    if (index >= table.roots.size()) {
        return std::nullopt;
    }
    return table.roots[index];
}

bool isVolumeRoot(const QByteArray& path)
{
    if (path == "/") {
        return true;
    }
    for (const QByteArray& point : mountPoints()) {
        if (point == path) {
            return true;
        }
    }
    return false;
}

} // namespace FileManager
