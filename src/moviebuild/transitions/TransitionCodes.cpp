/*
 * Keeps the table of wipe codes and turns a stored code into the effect to show. Lookups by group
 * are slices of that one sorted table, and membership is a binary search in it. Resolving passes
 * fixed codes through and draws a wipe from the matching slice for the random ones, with the index
 * source supplied by the caller.
 */
#include "moviebuild/transitions/TransitionCodes.h"

#include <QRandomGenerator>
#include <algorithm>
#include <array>

namespace transitions {

namespace {

// The order must stay ascending, for the binary search as well as for the slices. A new code also
// raises its own group's count below; the static_assert checks only the total, not which group was
// raised.
constexpr std::array kWipeCodes {
    1, 2, 3, 4, 5, 6, 7, 8, 21, 22, 23, 24, 25, 26, 41, 42, 43, 44, 45, 46, 47, 48, 61, 62, 63, 64,
    65, 66, 67, 68, 71, 72, 73, 74, //
    101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 119, 120, 121, 122, 123,
    124, 125, 127, 128, 129, 130, 131, //
    201, 202, 203, 204, 205, 206, 207, 211, 212, 213, 214, 221, 222, 223, 224, 225, 226, 227, 228,
    231, 232, 233, 234, 235, 236, 241, 242, 243, 244, 245, 246, 251, 252, 253, 254, 261, 262, 263,
    264, //
    301, 302, 303, 304, 305, 306, 310, 311, 312, 313, 314, 315, 316, 317, 320, 321, 322, 323, 324,
    325, 326, 327, 328, 329, 340, 341, 342, 343, 344, 345, 350, 351, 352, 353 //
};

// The groups lie in consecutive runs of the sorted list: 34, 26, 39 and 34 codes.
constexpr std::size_t kWipeCount = 34;
constexpr std::size_t kIrisCount = 26;
constexpr std::size_t kRadialCount = 39;
constexpr std::size_t kMatrixCount = 34;
static_assert(kWipeCodes.size() == kWipeCount + kIrisCount + kRadialCount + kMatrixCount);

} // namespace

std::span<const int> allWipeCodes()
{
    return kWipeCodes;
}

std::span<const int> wipeCodesOf(WipeGroup group)
{
    const std::span<const int> all = kWipeCodes;
    switch (group) {
    case WipeGroup::Wipe:
        return all.subspan(0, kWipeCount);
    case WipeGroup::Iris:
        return all.subspan(kWipeCount, kIrisCount);
    case WipeGroup::Radial:
        return all.subspan(kWipeCount + kIrisCount, kRadialCount);
    case WipeGroup::Matrix:
        // The offset is 34 + 26 + 39 = 99, the index of code 301.
        return all.subspan(kWipeCount + kIrisCount + kRadialCount, kMatrixCount);
    }
    // Reached only by a value outside the enumerators.
    return {};
}

bool isWipeCode(int code)
{
    return std::binary_search(kWipeCodes.begin(), kWipeCodes.end(), code);
}

std::optional<WipeGroup> wipeGroupOf(int code)
{
    // Membership comes first, so gaps such as 9 or 115 give nothing and the plain range tests
    // below are enough for the rest.
    if (!isWipeCode(code)) {
        return std::nullopt;
    }
    if (code < 100) {
        return WipeGroup::Wipe;
    }
    if (code < 200) {
        return WipeGroup::Iris;
    }
    if (code < 300) {
        return WipeGroup::Radial;
    }
    return WipeGroup::Matrix;
}

RandomIndex systemRandomIndex()
{
    return [](std::size_t count) -> std::size_t {
        return QRandomGenerator::global()->bounded(static_cast<quint32>(count));
    };
}

std::optional<int> resolveTransitionCode(int code, const RandomIndex& random)
{
    const auto pick = [&](std::span<const int> codes) -> int {
        // An empty function picks the first code, so 501 gives 1. An index past the end is held to
        // the last one: 40 in the wipe group becomes 33, code 74. The slice must not be empty, or
        // size() - 1 would wrap round.
        const std::size_t index = random ? random(codes.size()) : 0;
        return codes[std::min(index, codes.size() - 1)];
    };
    switch (code) {
    case kCrossFadeCode:
    case kNoTransitionCode:
        return code;
    case kRandomAnyWipeCode:
        return pick(allWipeCodes());
    case kRandomWipeGroupCode:
        return pick(wipeCodesOf(WipeGroup::Wipe));
    case kRandomIrisGroupCode:
        return pick(wipeCodesOf(WipeGroup::Iris));
    case kRandomRadialGroupCode:
        return pick(wipeCodesOf(WipeGroup::Radial));
    case kRandomMatrixGroupCode:
        return pick(wipeCodesOf(WipeGroup::Matrix));
    default:
        break;
    }
    // The random codes are not in the table, so they have to be handled by the switch before this
    // test.
    if (isWipeCode(code)) {
        return code;
    }
    return std::nullopt;
}

} // namespace transitions
