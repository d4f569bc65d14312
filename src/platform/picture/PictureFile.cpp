#include "platform/picture/PictureFile.h"

#include "platform/files/RegularFile.h"

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>

#include <utility>

namespace {

// The size the reader reports turned upright, and whether the reader turns it sideways.
struct ShownGeometry {
    QSize storedSize;
    QSize shownSize;
    bool turnsSideways = false;
};

ShownGeometry shownGeometry(QImageReader& reader)
{
    ShownGeometry geometry;
    geometry.storedSize = reader.size();
    geometry.turnsSideways
        = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    geometry.shownSize
        = geometry.turnsSideways ? geometry.storedSize.transposed() : geometry.storedSize;
    return geometry;
}

void applyChosenSize(
    QImageReader& reader, const ShownGeometry& geometry, const DecodeSizeChooser& chooseSize)
{
    const QSize shownSize = geometry.shownSize;
    if (!chooseSize || !shownSize.isValid() || shownSize.isEmpty()) {
        return;
    }
    const QSize wanted = chooseSize(shownSize);
    // The reader scales in the file's own orientation, before turning the picture upright.
    if (wanted.isValid() && !wanted.isEmpty() && wanted != shownSize
        && wanted.width() <= shownSize.width() && wanted.height() <= shownSize.height()) {
        reader.setScaledSize(geometry.turnsSideways ? wanted.transposed() : wanted);
    }
}

QImage decodeUpright(QImageReader& reader)
{
    QImage decoded = reader.read();
    if (decoded.isNull()) {
        return {};
    }
    // In place where the format allows (an opaque picture only gains its alpha bytes).
    return std::move(decoded).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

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
    applyChosenSize(reader, shownGeometry(reader), chooseSize);
    QImage picture = decodeUpright(reader);
    if (picture.isNull()) {
        return std::nullopt;
    }
    return picture;
}

bool isPictureFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || PosixFiles::openRegularFile(path, file) != 0) {
        return false;
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    return reader.canRead();
}

PictureFileOpening openPictureFile(const QString& path, const DecodeSizeChooser& chooseSize)
{
    PictureFileOpening opening;
    QFile file(path);
    if (path.isEmpty() || PosixFiles::openRegularFile(path, file) != 0) {
        return opening;
    }
    // The content decides, so a picture with a wrong or missing extension still opens
    // and a text file named ".jpg" is no picture.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        return opening;
    }
    opening.outcome = PictureFileOpening::Outcome::Unreadable;
    reader.setAutoTransform(true);
    const ShownGeometry geometry = shownGeometry(reader);
    applyChosenSize(reader, geometry, chooseSize);
    QImage picture = decodeUpright(reader);
    if (picture.isNull()) {
        return opening;
    }
    opening.outcome = PictureFileOpening::Outcome::Opened;
    // A reader that cannot tell the size before decoding decoded the whole picture.
    opening.shownSize = geometry.shownSize.isValid() ? geometry.shownSize : picture.size();
    opening.picture = std::move(picture);
    return opening;
}
