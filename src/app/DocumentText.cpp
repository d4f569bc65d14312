#include "app/DocumentText.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int readDocumentText(const QFileInfo& file, QString& text)
{
    const int fd
        = ::open(QFile::encodeName(file.absoluteFilePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    struct stat status { };
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    if (S_ISDIR(status.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    QFile stream;
    if (!stream.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return EIO;
    }
    const QByteArray bytes = stream.readAll();
    if (stream.error() != QFileDevice::NoError) {
        return EIO;
    }
    text = QString::fromUtf8(bytes);
    return 0;
}
