#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

// Writes picture as a JPEG file carrying an EXIF orientation tag (1 upright, 3 upside down,
// 6 to be turned a quarter clockwise, 8 a quarter counter-clockwise), as cameras store them.
inline bool writeOrientedJpeg(
    const QString& path, const QImage& picture, int orientation, int quality = 95)
{
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    if (!picture.save(&encoded, "JPEG", quality)) {
        return false;
    }
    const auto byte = [](int value) { return static_cast<char>(value & 0xff); };

    // A big-endian TIFF block with one IFD entry: tag 0x0112, type SHORT, count 1.
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);
    tiff += byte(orientation >> 8);
    tiff += byte(orientation);
    tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0');
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;

    QByteArray segment("\xff\xe1", 2);
    segment += byte((payload.size() + 2) >> 8);
    segment += byte(payload.size() + 2);
    segment += payload;

    // The APP1 segment goes right after the start-of-image marker.
    const QByteArray jpeg = encoded.data();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    return file.write(jpeg.left(2) + segment + jpeg.mid(2)) > 0;
}
