#include "moviebuild/transitions/PixelBlend.h"
#include "moviebuild/transitions/RowPool.h"
#include "moviebuild/transitions/TransitionMap.h"

#include <QImage>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace transitions;

QImage noise(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    quint32 state = seed;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = state;
        }
    }
    return image;
}

// The mix every pixel must get, one byte at a time, whichever vector width did the work.
std::uint8_t expectedByte(int from, int to, int weight)
{
    return static_cast<std::uint8_t>((from * (256 - weight) + to * weight) >> 8);
}

TEST(TransitionBlend, EveryPixelGetsTheWeightOfItsLevelWhateverTheRowWidth)
{
    // Widths that end on a group of eight, of four, and between them.
    for (const int width : { 1, 3, 8, 13, 64, 71 }) {
        for (const int ramp : { 1, 2, 4 }) {
            const int height = 5;
            TransitionMap map;
            map.width = width;
            map.height = height;
            map.rampLevels = ramp;
            for (int i = 0; i < width * height; ++i) {
                map.levels.push_back(static_cast<std::uint8_t>((i * 37) % 256));
            }
            const QImage from = noise(width, height, 11);
            const QImage to = noise(width, height, 12);
            QImage out(width, height, QImage::Format_ARGB32);
            for (const double progress : { 0.2, 0.5, 0.77 }) {
                blendWithMap({ from.constBits(), from.bytesPerLine() },
                    { to.constBits(), to.bytesPerLine() }, { out.bits(), out.bytesPerLine() }, map,
                    progress);
                const int threshold = static_cast<int>(std::lround(progress * (255 + ramp)));
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        const int level = map.row(y)[x];
                        const int weight = std::clamp(threshold - level, 0, ramp) * (256 / ramp);
                        for (int byte = 0; byte < 4; ++byte) {
                            const int at = x * 4 + byte;
                            ASSERT_EQ(out.constScanLine(y)[at],
                                expectedByte(
                                    from.constScanLine(y)[at], to.constScanLine(y)[at], weight))
                                << "width " << width << " ramp " << ramp << " progress " << progress
                                << " at " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(TransitionBlend, CrossFadeGivesEveryByteTheSameWeight)
{
    for (const int width : { 5, 12, 67 }) {
        const QImage from = noise(width, 3, 21);
        const QImage to = noise(width, 3, 22);
        QImage out(width, 3, QImage::Format_ARGB32);
        crossFade({ from.constBits(), from.bytesPerLine() }, { to.constBits(), to.bytesPerLine() },
            { out.bits(), out.bytesPerLine() }, width, 3, 0.3);
        const int weight = crossFadeWeight(0.3);
        EXPECT_EQ(weight, 77);
        for (int y = 0; y < 3; ++y) {
            for (int at = 0; at < width * 4; ++at) {
                ASSERT_EQ(out.constScanLine(y)[at],
                    expectedByte(from.constScanLine(y)[at], to.constScanLine(y)[at], weight))
                    << width << " " << at;
            }
        }
    }
}

TEST(TransitionBlend, ProgressOutsideZeroToOneIsHeldAtTheEnds)
{
    EXPECT_EQ(crossFadeWeight(-3), 0);
    EXPECT_EQ(crossFadeWeight(7), 256);
    EXPECT_EQ(crossFadeWeight(std::nan("")), 0);
    EXPECT_EQ(mapThreshold(std::nan(""), 2), 0);
    EXPECT_EQ(mapThreshold(2.0, 2), 257);
}

TEST(TransitionBlend, SharingRowsAmongThreadsChangesNothing)
{
    const int width = 333;
    const int height = 97;
    TransitionMap map;
    map.width = width;
    map.height = height;
    map.rampLevels = 2;
    for (int i = 0; i < width * height; ++i) {
        map.levels.push_back(static_cast<std::uint8_t>((i / 7) % 256));
    }
    const QImage from = noise(width, height, 31);
    const QImage to = noise(width, height, 32);
    QImage alone(width, height, QImage::Format_ARGB32);
    QImage shared(width, height, QImage::Format_ARGB32);
    RowPool pool(5);
    for (const double progress : { 0.1, 0.45, 0.9 }) {
        blendWithMap({ from.constBits(), from.bytesPerLine() },
            { to.constBits(), to.bytesPerLine() }, { alone.bits(), alone.bytesPerLine() }, map,
            progress);
        blendWithMap({ from.constBits(), from.bytesPerLine() },
            { to.constBits(), to.bytesPerLine() }, { shared.bits(), shared.bytesPerLine() }, map,
            progress, &pool);
        EXPECT_EQ(alone, shared) << progress;
    }
}

TEST(TransitionBlend, RowPoolVisitsEveryRowOnceInEveryRun)
{
    RowPool pool(4);
    for (const int rows : { 1, 3, 17, 1080 }) {
        for (int run = 0; run < 50; ++run) {
            std::vector<std::atomic<int>> visits(static_cast<std::size_t>(rows));
            pool.run(rows, [&](int first, int end) {
                for (int row = first; row < end; ++row) {
                    visits[static_cast<std::size_t>(row)].fetch_add(1);
                }
            });
            for (int row = 0; row < rows; ++row) {
                ASSERT_EQ(visits[static_cast<std::size_t>(row)].load(), 1)
                    << rows << " rows, row " << row;
            }
        }
    }
}

} // namespace
