#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace transitions {

// Progress counted in whole steps, 0 (the outgoing picture) to kProgressSteps (the incoming
// one). Sixteen bits keep an edge's place to a fraction of a pixel on frames of up to 4096
// pixels a side, where 256 levels would move it in jumps of many pixels.
inline constexpr int kProgressSteps = 65535;

// The incoming picture's weight in a mix, 0 to kFullWeight.
inline constexpr int kFullWeight = 256;

// One pixel of a map: the progress step at which the pixel is half way from the outgoing
// to the incoming picture, and how many steps its crossing takes. A crossing spans the
// same width in pixels everywhere, so it takes a few steps on a wide frame's bar and
// thousands beside a clock's pivot; the slope is kept as a 12-bit mantissa over a power
// of two so that one multiply and one shift give the weight at any of them.
//
// Bits 0-15: the middle step. Bits 16-26: the mantissa without its top bit. Bits 27-31:
// the shift.
using SwitchPoint = std::uint32_t;

// middleStep is clamped to 0..kProgressSteps (NaN counts as 0); a crossing of no steps
// switches at once. Called for every pixel of a map, so the slope's mantissa and exponent
// are read straight from its float's bits, and the cases are selects rather than branches
// so that a loop over a row of pixels runs in vector registers.
[[nodiscard]] inline SwitchPoint packSwitchPoint(float middleStep, float crossingSteps)
{
    constexpr int kMantissaBits = 11; // below the implicit top bit
    constexpr int kHighestShift = 31;
    const float middleClamped
        = middleStep > 0 ? std::min(middleStep, float { kProgressSteps }) : 0.0f;
    const auto middle = static_cast<SwitchPoint>(static_cast<int>(middleClamped + 0.5f));
    // The weight gained per step; a crossing too short to hold switches at once (the
    // largest mantissa, no shift).
    const float slope = kFullWeight / crossingSteps;
    const bool instant = !(crossingSteps > 0) | !(slope < float { (1 << (kMantissaBits + 1)) - 1 });
    // slope = 1.fraction * 2^exponent: the mantissa keeps the fraction's top bits, rounded
    // (a carry moves on into the exponent), and the shift is 11 - exponent.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(slope) + (1u << (22 - kMantissaBits));
    const int shift = kMantissaBits - (static_cast<int>((bits >> 23) & 0xFFu) - 127);
    const std::uint32_t mantissa = (bits >> (23 - kMantissaBits)) & 0x7FFu;
    // Slower than any ramp that can matter: it spans more than the whole transition.
    const SwitchPoint ramp = shift > kHighestShift
        ? static_cast<SwitchPoint>(kHighestShift) << 27
        : (mantissa << 16) | (static_cast<SwitchPoint>(std::max(shift, 0)) << 27);
    return middle | (instant ? 0x7FFu << 16 : ramp);
}

// The incoming weight of a pixel at a progress step: a straight ramp through half weight
// at the middle step, held at 0 before the crossing and kFullWeight after it.
[[nodiscard]] constexpr int incomingWeight(SwitchPoint point, int progressStep)
{
    const int middle = static_cast<int>(point & 0xFFFFu);
    const int mantissa = static_cast<int>(((point >> 16) & 0x7FFu) | 0x800u);
    const int shift = static_cast<int>(point >> 27);
    // |step - middle| < 2^16 and the mantissa < 2^12: the product fits easily.
    const int weight = kFullWeight / 2 + (((progressStep - middle) * mantissa) >> shift);
    return weight < 0 ? 0 : (weight > kFullWeight ? kFullWeight : weight);
}

// How many steps at least lie between a pixel's middle step and either end of its
// crossing: at middle - reach and before, its weight is 0; at middle + reach and after,
// kFullWeight. The ramp climbs mantissa / 2^shift per step, so half of it takes
// 128 * 2^shift / mantissa steps; the float quotient, rounded down, plus two stays above
// that whatever its rounding.
[[nodiscard]] inline int crossingReach(SwitchPoint point)
{
    const auto mantissa = static_cast<float>(((point >> 16) & 0x7FFu) | 0x800u);
    const auto shift = static_cast<std::uint32_t>(point >> 27);
    const float halfRampTimesMantissa = std::bit_cast<float>((127u + 7u + shift) << 23);
    return static_cast<int>(halfRampTimesMantissa / mantissa) + 2;
}

// The step of a progress 0..1; NaN counts as 0.
[[nodiscard]] int progressStep(double progress);

// A row's pixels in groups of this many: for each group the map keeps the steps over
// which any of them is crossing, so that composing copies the groups away from the
// edges straight from one picture without reading their switch points.
inline constexpr int kGroupPixels = 64;

// At a step of 1 up to lastOutgoing every pixel of the group shows the outgoing picture
// alone, from firstIncoming up to kProgressSteps - 1 the incoming one alone. (The two
// ends of the transition are copied whole and never look here.)
struct CrossingSpan {
    std::uint16_t lastOutgoing = 0;
    std::uint16_t firstIncoming = kProgressSteps;
};

// A wipe made ready for one picture size: a switch point for every pixel, so that each
// picture of the transition is one pass over the map and the two pictures. The points
// start unset: the builder writes each once, and a large frame's map is not cleared first.
//
// Each row's groups of kGroupPixels start with spans that mix every step, which is right
// for any points; measureCrossings narrows a row's spans once its points are written.
struct TransitionMap {
    TransitionMap() = default;
    TransitionMap(int mapWidth, int mapHeight)
        : width(mapWidth)
        , height(mapHeight)
        , groupsPerRow((mapWidth + kGroupPixels - 1) / kGroupPixels)
        , points(std::make_unique_for_overwrite<SwitchPoint[]>(
              static_cast<std::size_t>(mapWidth) * static_cast<std::size_t>(mapHeight)))
        , spans(std::make_unique<CrossingSpan[]>(
              static_cast<std::size_t>(groupsPerRow) * static_cast<std::size_t>(mapHeight)))
    { }

    int width = 0;
    int height = 0;
    int groupsPerRow = 0;
    std::unique_ptr<SwitchPoint[]> points; // row after row, width per row
    std::unique_ptr<CrossingSpan[]> spans; // row after row, groupsPerRow per row

    [[nodiscard]] SwitchPoint* row(int y)
    {
        return points.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    [[nodiscard]] const SwitchPoint* row(int y) const
    {
        return points.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    [[nodiscard]] CrossingSpan* rowSpans(int y)
    {
        return spans.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(groupsPerRow);
    }
    [[nodiscard]] const CrossingSpan* rowSpans(int y) const
    {
        return spans.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(groupsPerRow);
    }
};

// Narrows the crossing spans of row y to its switch points, which must be written.
void measureCrossings(TransitionMap& map, int y);

} // namespace transitions
