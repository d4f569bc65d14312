#pragma once

#include <cstddef>
#include <cstdint>

namespace transitions {

class RowPool;
struct TransitionMap;

// 32-bit pixels (four bytes each, any channel order: every byte is mixed alike) as rows
// that start bytesPerLine apart.
struct ConstPixelRows {
    const std::uint8_t* bits = nullptr;
    std::ptrdiff_t bytesPerLine = 0;
};

struct PixelRows {
    std::uint8_t* bits = nullptr;
    std::ptrdiff_t bytesPerLine = 0;
};

// The weight of the incoming picture, 0..256, in a cross-fade at a progress 0..1.
[[nodiscard]] int crossFadeWeight(double progress);

// out = the outgoing picture where the wipe has not arrived, the incoming one where it
// has, mixed across each pixel's crossing (see TransitionMap). Progress 0 and 1 give the
// two pictures byte for byte. Sizes are the map's. out may be from or to.
void blendWithMap(ConstPixelRows from, ConstPixelRows to, PixelRows out, const TransitionMap& map,
    double progress, RowPool* pool = nullptr);

// out = from, row by row; out may be from.
void copyPicture(
    ConstPixelRows from, PixelRows out, int width, int height, RowPool* pool = nullptr);

// out = a uniform mix of the two pictures.
void crossFade(ConstPixelRows from, ConstPixelRows to, PixelRows out, int width, int height,
    double progress, RowPool* pool = nullptr);

} // namespace transitions
