#pragma once

// The import benchmark's photos: drawn with QImage (a gradient, shapes and per-pixel
// noise, so each compresses like a camera photo, about 3 MB at JPEG quality 90), all
// different, every tenth stored with EXIF orientation 6 (turn a quarter clockwise). They
// are written once into a cache folder and reused by later runs.

#include "../tests/platform/picture/OrientedJpeg.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace bench {

inline constexpr int kPhotoWidth = 4000;
inline constexpr int kPhotoHeight = 3000;

// A small, fast generator: the same index always gives the same photo.
class XorShift {
public:
    explicit XorShift(std::uint64_t seed)
        : state_(seed * 0x9E3779B97F4A7C15ULL + 1)
    { }
    std::uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::uint32_t>(state_ >> 16);
    }
    int below(int limit) { return static_cast<int>(next() % static_cast<std::uint32_t>(limit)); }

private:
    std::uint64_t state_;
};

inline QString photoName(int index)
{
    return QStringLiteral("photo%1.jpg").arg(index + 1, 4, 10, QLatin1Char('0'));
}

inline QImage drawPhoto(int index, int noiseAmplitude)
{
    XorShift random(static_cast<std::uint64_t>(index) + 17);
    QImage photo(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    {
        QPainter painter(&photo);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto colour
            = [&random] { return QColor(random.below(256), random.below(256), random.below(256)); };
        QLinearGradient sky(0, 0, random.below(kPhotoWidth), kPhotoHeight);
        sky.setColorAt(0, colour());
        sky.setColorAt(1, colour());
        painter.fillRect(photo.rect(), sky);
        for (int shape = 0; shape < 40; ++shape) {
            painter.setPen(QPen(colour(), 1 + random.below(30)));
            painter.setBrush(colour());
            const QRect box(random.below(kPhotoWidth), random.below(kPhotoHeight),
                100 + random.below(1500), 100 + random.below(1000));
            if (shape % 2 == 0) {
                painter.drawEllipse(box);
            } else {
                painter.drawRoundedRect(box, 40, 40);
            }
        }
    }
    // Sensor noise: what makes a photo large in JPEG.
    for (int y = 0; y < kPhotoHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < kPhotoWidth; ++x) {
            const std::uint32_t bits = random.next();
            const auto jitter = [&](int value, int shift) {
                const int delta
                    = static_cast<int>((bits >> shift) & 0xFF) % (2 * noiseAmplitude + 1)
                    - noiseAmplitude;
                return std::clamp(value + delta, 0, 255);
            };
            const QRgb pixel = line[x];
            line[x]
                = qRgb(jitter(qRed(pixel), 0), jitter(qGreen(pixel), 8), jitter(qBlue(pixel), 16));
        }
    }
    return photo;
}

inline bool writePhoto(const QString& path, int index, int noiseAmplitude)
{
    // Written under another name first, so an interrupted run leaves no half photo.
    const QString partial = path + QStringLiteral(".part");
    const int orientation = index % 10 == 9 ? 6 : 1;
    if (!writeOrientedJpeg(partial, drawPhoto(index, noiseAmplitude), orientation, 90)) {
        return false;
    }
    QFile::remove(path);
    return QFile::rename(partial, path);
}

// Makes the photos that the folder does not hold yet, on every core; false when one
// could not be written.
inline bool ensurePhotos(const QString& folder, int count, int noiseAmplitude)
{
    if (!QDir().mkpath(folder)) {
        return false;
    }
    // Leftovers of an interrupted run.
    for (const QString& partial :
        QDir(folder).entryList({ QStringLiteral("*.part") }, QDir::Files | QDir::Hidden)) {
        QFile::remove(QDir(folder).filePath(partial));
    }
    std::atomic<int> next { 0 };
    std::atomic<bool> failed { false };
    std::vector<std::thread> workers;
    const int threads = std::max(1, QThread::idealThreadCount());
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int index = next++; index < count && !failed; index = next++) {
                const QString path = QDir(folder).filePath(photoName(index));
                if (QFileInfo(path).size() > 0) {
                    continue;
                }
                if (!writePhoto(path, index, noiseAmplitude)) {
                    failed = true;
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    return !failed;
}

} // namespace bench
