#include "platform/picture/PictureFile.h"

#include "platform/files/RegularFile.h"

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>

std::optional<QImage> readPictureFile(const QString& path, const DecodeSizeChooser& chooseSize)
{
    if (path.isEmpty()) {
        return std::nullopt;
    }
    // Read from the checked descriptor, never by name: a FIFO or a device named as a
    // picture would block the reader for good. The file keeps its name, so the reader
    // guesses the format from the extension as it does for a file it opens itself.
    QFile file(path);
    if (PosixFiles::openRegularFile(path, file) != 0) {
        return std::nullopt;
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);

    const QSize storedSize = reader.size();
    if (chooseSize && storedSize.isValid() && !storedSize.isEmpty()) {
        // The reader scales in the file's own orientation, before turning the picture upright.
        const bool turnsSideways
            = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize shownSize = turnsSideways ? storedSize.transposed() : storedSize;
        const QSize wanted = chooseSize(shownSize);
        if (wanted.isValid() && !wanted.isEmpty() && wanted != shownSize
            && wanted.width() <= shownSize.width() && wanted.height() <= shownSize.height()) {
            reader.setScaledSize(turnsSideways ? wanted.transposed() : wanted);
        }
    }

    const QImage decoded = reader.read();
    if (decoded.isNull()) {
        return std::nullopt;
    }
    QImage picture = decoded.convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) {
        return std::nullopt;
    }
    return picture;
}
