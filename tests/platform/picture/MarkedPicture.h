#pragma once

#include <QImage>

// Red with a blue top-left quarter (64 x 32 unless asked otherwise), so that a turned or
// scaled copy shows where its corner went; large blocks survive JPEG compression.
inline QImage markedPicture(int width = 64, int height = 32)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            picture.setPixel(x, y, qRgb(0, 0, 255));
        }
    }
    return picture;
}

// A pixel of the blue quarter, after compression and smoothing.
inline bool isBlue(QRgb pixel)
{
    return qBlue(pixel) > 180 && qRed(pixel) < 80;
}
