#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <sys/stat.h>
#include <vector>

// Paths that a reader of the user's files must refuse instead of blocking or reading
// for ever: a FIFO with no writer, a terminal device, a symbolic link to an endless
// device, and a folder. Made inside `folder`, which the caller owns.
class HostileFiles {
public:
    struct Entry {
        const char* kind;
        QString path;
        int refusal; // the errno a reader gets
    };

    explicit HostileFiles(const QString& folder)
        : fifo_(QDir(folder).filePath(QStringLiteral("fifo.jpg")))
        , zeroLink_(QDir(folder).filePath(QStringLiteral("zero.jpg")))
        , terminalLink_(QDir(folder).filePath(QStringLiteral("terminal.jpg")))
        , folder_(QDir(folder).filePath(QStringLiteral("folder.jpg")))
    {
        ok_ = ::mkfifo(QFile::encodeName(fifo_).constData(), 0600) == 0
            && QFile::link(QStringLiteral("/dev/zero"), zeroLink_)
            && QFile::link(QStringLiteral("/dev/ptmx"), terminalLink_) && QDir().mkpath(folder_);
    }

    [[nodiscard]] bool isValid() const { return ok_; }
    [[nodiscard]] const QString& fifo() const { return fifo_; }

    [[nodiscard]] std::vector<Entry> all() const
    {
        return {
            { "FIFO", fifo_, ENODEV },
            { "character device", QStringLiteral("/dev/ptmx"), ENODEV },
            { "link to a terminal device", terminalLink_, ENODEV },
            { "link to /dev/zero", zeroLink_, ENODEV },
            { "folder", folder_, EISDIR },
        };
    }

private:
    QString fifo_;
    QString zeroLink_;
    QString terminalLink_;
    QString folder_;
    bool ok_ = false;
};
