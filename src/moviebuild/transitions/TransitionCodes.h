#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>

namespace transitions {

// The transition codes a slide can hold besides the wipes.
inline constexpr int kCrossFadeCode = -1;
inline constexpr int kNoTransitionCode = 0;
inline constexpr int kRandomAnyWipeCode = 409;
inline constexpr int kRandomWipeGroupCode = 501;
inline constexpr int kRandomIrisGroupCode = 502;
inline constexpr int kRandomRadialGroupCode = 503;
inline constexpr int kRandomMatrixGroupCode = 504;

enum class WipeGroup { Wipe, Iris, Radial, Matrix };

// Picks an index in [0, count); count is never 0. Tests pass a fixed sequence.
using RandomIndex = std::function<std::size_t(std::size_t count)>;

// Every wipe code, in ascending order (133 codes).
[[nodiscard]] std::span<const int> allWipeCodes();
[[nodiscard]] std::span<const int> wipeCodesOf(WipeGroup group);
[[nodiscard]] bool isWipeCode(int code);
[[nodiscard]] std::optional<WipeGroup> wipeGroupOf(int code);

// Random picks drawn from the process-wide generator.
[[nodiscard]] RandomIndex systemRandomIndex();

// The effect a stored code stands for: the cross-fade, no transition, a wipe, or for
// the random codes a wipe drawn once with random (any wipe for 409, one group for
// 501 to 504). Codes that name no effect give nothing.
[[nodiscard]] std::optional<int> resolveTransitionCode(int code, const RandomIndex& random);

} // namespace transitions
