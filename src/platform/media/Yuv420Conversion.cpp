#include "platform/media/Yuv420Conversion.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace media {

namespace {

// swscale's table for BT.601 from RGB, in 15 fractional bits and scaled to video range:
// int(weight * 219 / 255 * 32768 + 0.5) for luma, with 224 in place of 219 for colour.
constexpr int kRedToLuma = 8414;
constexpr int kGreenToLuma = 16519;
constexpr int kBlueToLuma = 3208;
constexpr int kRedToBlue = -4865;
constexpr int kGreenToBlue = -9528;
constexpr int kBlueToBlue = 14392;
constexpr int kRedToRed = 14392;
constexpr int kGreenToRed = -12061;
constexpr int kBlueToRed = -2332;

// swscale carries samples between its passes with 7 fractional bits in 16-bit integers.
constexpr int kMaxIntermediate = 32767;

struct Rgb {
    int red;
    int green;
    int blue;
};

inline Rgb pixelAt(const std::uint8_t* row, int x)
{
    std::uint32_t word;
    std::memcpy(&word, row + std::ptrdiff_t(x) * 4, sizeof word);
    return { int((word >> 16) & 0xFF), int((word >> 8) & 0xFF), int(word & 0xFF) };
}

// Luma of one pixel, in swscale's intermediate form.
inline int lumaIntermediate(Rgb pixel, bool fullRange)
{
    // Read in at 6 fractional bits, then doubled by the one-tap scaler that follows.
    const int read = (kRedToLuma * pixel.red + kGreenToLuma * pixel.green + kBlueToLuma * pixel.blue
                         + (16 << 15) + (1 << 8))
        >> 9;
    int value = std::min(read * 2, kMaxIntermediate);
    if (fullRange) {
        value = (std::min(value, 30189) * 19077 - 39057361) >> 14;
    }
    return value;
}

// One colour-difference sample from the sums of a pair of pixels, in swscale's
// intermediate form.
inline int chromaIntermediate(int toRed, int toGreen, int toBlue, Rgb pair, bool fullRange)
{
    const int read
        = (toRed * pair.red + toGreen * pair.green + toBlue * pair.blue + (1 << 23) + (1 << 9))
        >> 10;
    int value = std::min(read * 2, kMaxIntermediate);
    if (fullRange) {
        value = (std::min(value, 30775) * 4663 - 9289992) >> 12;
    }
    return value;
}

inline std::uint8_t toByte(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

Yuv420Conversion::Yuv420Conversion(bool fullRange)
    : fullRange_(fullRange)
{ }

bool Yuv420Conversion::handlesSize(int widthPixels, int heightPixels)
{
    return widthPixels >= 8 && heightPixels >= 8 && widthPixels % 2 == 0 && heightPixels % 2 == 0;
}

void Yuv420Conversion::convertRows(const Rgb32Pixels& source, const Yuv420Planes& target,
    int firstChromaRow, int endChromaRow) const
{
    const int width = source.widthPixels;
    const int height = source.heightPixels;
    const int chromaWidth = width / 2;
    const int chromaHeight = height / 2;
    firstChromaRow = std::max(firstChromaRow, 0);
    endChromaRow = std::min(endChromaRow, chromaHeight);
    if (!handlesSize(width, height) || firstChromaRow >= endChromaRow) {
        return;
    }

    // Each chroma row filters the colour of the four picture rows around its own two,
    // so a band reads one row more above and below, repeating the edge rows.
    const int firstRow = std::max(2 * firstChromaRow - 1, 0);
    const int lastRow = std::min(2 * endChromaRow, height - 1);
    const int readRows = lastRow - firstRow + 1;
    // Kept per thread: a band's rows are too large for the allocator to reuse them
    // without going back to the system each time.
    thread_local std::vector<int> blueRows;
    thread_local std::vector<int> redRows;
    blueRows.resize(std::size_t(readRows) * std::size_t(chromaWidth));
    redRows.resize(blueRows.size());

    for (int y = firstRow; y <= lastRow; ++y) {
        const std::uint8_t* row = source.bits + std::ptrdiff_t(y) * source.bytesPerLine;
        int* blue = blueRows.data() + std::ptrdiff_t(y - firstRow) * chromaWidth;
        int* red = redRows.data() + std::ptrdiff_t(y - firstRow) * chromaWidth;
        for (int x = 0; x < chromaWidth; ++x) {
            const Rgb left = pixelAt(row, 2 * x);
            const Rgb right = pixelAt(row, 2 * x + 1);
            const Rgb pair { left.red + right.red, left.green + right.green,
                left.blue + right.blue };
            blue[x] = chromaIntermediate(kRedToBlue, kGreenToBlue, kBlueToBlue, pair, fullRange_);
            red[x] = chromaIntermediate(kRedToRed, kGreenToRed, kBlueToRed, pair, fullRange_);
        }
        if (y >= 2 * firstChromaRow && y < 2 * endChromaRow) {
            std::uint8_t* luma = target.luma + std::ptrdiff_t(y) * target.lumaBytesPerLine;
            for (int x = 0; x < width; ++x) {
                luma[x] = toByte((lumaIntermediate(pixelAt(row, x), fullRange_) + 64) >> 7);
            }
        }
    }

    const auto readRow = [&](const std::vector<int>& rows, int y) {
        return rows.data() + std::ptrdiff_t(std::clamp(y, 0, height - 1) - firstRow) * chromaWidth;
    };
    for (int k = firstChromaRow; k < endChromaRow; ++k) {
        const struct {
            const std::vector<int>& rows;
            std::uint8_t* out;
        } planes[] = {
            { blueRows, target.blueDifference + std::ptrdiff_t(k) * target.blueBytesPerLine },
            { redRows, target.redDifference + std::ptrdiff_t(k) * target.redBytesPerLine },
        };
        for (const auto& plane : planes) {
            const int* above = readRow(plane.rows, 2 * k - 1);
            const int* upper = readRow(plane.rows, 2 * k);
            const int* lower = readRow(plane.rows, 2 * k + 1);
            const int* below = readRow(plane.rows, 2 * k + 2);
            // swscale's weights are 512, 1536, 1536, 512 of 4096, summed with its
            // rounding into 19 fractional bits.
            for (int x = 0; x < chromaWidth; ++x) {
                const int sum = above[x] + 3 * (upper[x] + lower[x]) + below[x];
                plane.out[x] = toByte((sum + 512) >> 10);
            }
        }
    }
}

} // namespace media
