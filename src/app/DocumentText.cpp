/*
 * Opens the file through the regular-file check, reads it whole, and assigns the caller's text
 * only after both steps have succeeded.
 */
#include "app/DocumentText.h"

#include "platform/files/RegularFile.h"

#include <QFile>

#include <cerrno>

int readDocumentText(const QFileInfo& file, QString& text)
{
    QFile stream;
    if (const int error = PosixFiles::openRegularFile(file.absoluteFilePath(), stream);
        error != 0) {
        return error;
    }
    const QByteArray bytes = stream.readAll();
    // readAll returns whatever it got, even after a failure, so the error state has to be asked
    // for.
    if (stream.error() != QFileDevice::NoError) {
        return EIO;
    }
    text = QString::fromUtf8(bytes);
    return 0;
}
