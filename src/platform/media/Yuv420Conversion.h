#pragma once

#include <cstddef>
#include <cstdint>

namespace media {

// The planes of a 4:2:0 picture to write into.
struct Yuv420Planes {
    std::uint8_t* luma = nullptr;
    std::ptrdiff_t lumaBytesPerLine = 0;
    std::uint8_t* blueDifference = nullptr;
    std::ptrdiff_t blueBytesPerLine = 0;
    std::uint8_t* redDifference = nullptr;
    std::ptrdiff_t redBytesPerLine = 0;
};

// 32-bit 0xAARRGGBB pixels (QImage's RGB32 and ARGB32) of one picture, rows aligned to 4
// bytes as QImage's are; alpha is not read.
struct Rgb32Pixels {
    const std::uint8_t* bits = nullptr;
    std::ptrdiff_t bytesPerLine = 0;
    int widthPixels = 0;
    int heightPixels = 0;
};

// Converts RGB32 to 8-bit 4:2:0 with the ITU-R BT.601 matrix, giving exactly what
// swscale gives for that conversion at the same size (its bilinear, accurately rounded
// path): luma per pixel; colour averaged over pixel pairs across, then filtered down
// with weights 1, 3, 3, 1 over the four rows around each pair of rows, at swscale's
// intermediate precision and rounding. It does in one pass what swscale's general
// path does in four, and bands of rows can be converted at once.
class Yuv420Conversion {
public:
    // fullRange: 0–255 for every plane (the JPEG formats), else video range.
    explicit Yuv420Conversion(bool fullRange);

    // The sizes at which the result is swscale's: even, and at least 8 each way (its
    // filters differ below that).
    [[nodiscard]] static bool handlesSize(int widthPixels, int heightPixels);

    // Writes chroma rows [firstChromaRow, endChromaRow) and the two luma rows of each.
    // Bands that do not overlap may be converted at the same time.
    void convertRows(const Rgb32Pixels& source, const Yuv420Planes& target, int firstChromaRow,
        int endChromaRow) const;

private:
    bool fullRange_;
};

} // namespace media
