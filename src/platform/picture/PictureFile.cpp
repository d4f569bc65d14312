#include "platform/picture/PictureFile.h"

#include "platform/files/RegularFile.h"

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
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

// The size the JPEG reader decodes a picture of storedSize at when asked for scaledSize: the
// smallest whole number of eighths of the stored size that covers the size asked for (it
// decodes fewer pixels), which it then scales smoothly to the size asked for.
QSize jpegDecodeSize(QSize storedSize, QSize scaledSize)
{
    if (storedSize.isEmpty() || scaledSize.isEmpty()) {
        return {};
    }
    const double factor = std::min(static_cast<double>(storedSize.width()) / scaledSize.width(),
        static_cast<double>(storedSize.height()) / scaledSize.height());
    const int eighths = std::clamp(static_cast<int>(std::ceil(8.0 / factor)), 1, 8);
    const auto side = [eighths](int length) {
        return static_cast<int>((static_cast<std::int64_t>(length) * eighths + 7) / 8);
    };
    return { side(storedSize.width()), side(storedSize.height()) };
}

// The scratch's pixels seen as the picture the reader decodes before scaling it, so that it
// decodes into them; a null image when that picture is not known beforehand, is the one
// handed back (nothing scaled after it), or does not fit.
QImage decodeBufferIn(QImage* scratch, QImageReader& reader)
{
    if (scratch == nullptr || scratch->isNull() || !scratch->isDetached()
        || reader.format() != "jpeg" || !reader.scaledSize().isValid()) {
        return {};
    }
    const QSize decodeSize = jpegDecodeSize(reader.size(), reader.scaledSize());
    if (decodeSize.isEmpty() || decodeSize == reader.scaledSize()) {
        return {};
    }
    const QImage::Format format = reader.imageFormat();
    const int bytesPerPixel = format == QImage::Format_RGB32 ? 4
        : format == QImage::Format_Grayscale8                ? 1
                                                             : 0;
    if (bytesPerPixel == 0) {
        return {};
    }
    // Rows start on 4-byte boundaries, as in the reader's own pictures.
    const std::int64_t bytesPerLine
        = (static_cast<std::int64_t>(decodeSize.width()) * bytesPerPixel + 3) / 4 * 4;
    if (bytesPerLine * decodeSize.height() > scratch->sizeInBytes()) {
        return {};
    }
    return QImage(scratch->bits(), decodeSize.width(), decodeSize.height(),
        static_cast<qsizetype>(bytesPerLine), format);
}

bool sharesPixels(const QImage& picture, const QImage& scratch)
{
    const std::less_equal<const uchar*> notAfter;
    const uchar* first = scratch.constBits();
    const uchar* pixels = picture.constBits();
    return notAfter(first, pixels) && !notAfter(first + scratch.sizeInBytes(), pixels);
}

QImage decodeUpright(QImageReader& reader, QImage* scratch)
{
    // The reader decodes into the picture it is given when its size and format are the ones
    // it decodes at; so it must be the only reference to those pixels.
    QImage decoded = decodeBufferIn(scratch, reader);
    if (!reader.read(&decoded) || decoded.isNull()) {
        return {};
    }
    if (scratch != nullptr && !scratch->isNull() && sharesPixels(decoded, *scratch)) {
        decoded = decoded.copy();
    }
    // In place where the format allows (an opaque picture only gains its alpha bytes).
    return std::move(decoded).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

std::optional<QImage> readPictureFile(
    const QString& path, const DecodeSizeChooser& chooseSize, QImage* scratch)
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
    QImage picture = decodeUpright(reader, scratch);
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
    QImage picture = decodeUpright(reader, nullptr);
    if (picture.isNull()) {
        return opening;
    }
    opening.outcome = PictureFileOpening::Outcome::Opened;
    // A reader that cannot tell the size before decoding decoded the whole picture.
    opening.shownSize = geometry.shownSize.isValid() ? geometry.shownSize : picture.size();
    opening.picture = std::move(picture);
    return opening;
}
