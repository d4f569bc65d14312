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

// The weight of the incoming picture, 0..256, where a pixel's level meets the threshold
// that mapThreshold gives for a progress. Progress 0 gives weight 0 everywhere and
// progress 1 weight 256 everywhere, so the ends are exactly the two pictures.
[[nodiscard]] int mapThreshold(double progress, int rampLevels);
[[nodiscard]] int crossFadeWeight(double progress);

// out = the outgoing picture where the wipe has not arrived, the incoming one where it
// has, blended across the map's edge ramp. Sizes are the map's. out may be from or to.
void blendWithMap(ConstPixelRows from, ConstPixelRows to, PixelRows out, const TransitionMap& map,
    double progress, RowPool* pool = nullptr);

// out = a uniform mix of the two pictures.
void crossFade(ConstPixelRows from, ConstPixelRows to, PixelRows out, int width, int height,
    double progress, RowPool* pool = nullptr);

} // namespace transitions
