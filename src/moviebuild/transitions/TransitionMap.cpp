#include "moviebuild/transitions/TransitionMap.h"

#include <algorithm>
#include <cmath>

namespace transitions {

int progressStep(double progress)
{
    if (std::isnan(progress)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(progress, 0.0, 1.0) * kProgressSteps));
}

void measureCrossings(TransitionMap& map, int y)
{
    const SwitchPoint* points = map.row(y);
    CrossingSpan* spans = map.rowSpans(y);
    for (int group = 0; group < map.groupsPerRow; ++group) {
        const int first = group * kGroupPixels;
        const int end = std::min(map.width, first + kGroupPixels);
        // The group's earliest and latest middles, and its slowest ramp: the one with the
        // largest shift and, among those, the smallest mantissa (flipping the mantissa's
        // bits makes that the largest of the upper sixteen bits).
        SwitchPoint earliest = 0xFFFFu;
        SwitchPoint latest = 0;
        SwitchPoint slowest = 0;
        for (int x = first; x < end; ++x) {
            const SwitchPoint middle = points[x] & 0xFFFFu;
            earliest = std::min(earliest, middle);
            latest = std::max(latest, middle);
            slowest = std::max(slowest, (points[x] >> 16) ^ 0x7FFu);
        }
        const int reach = crossingReach((slowest ^ 0x7FFu) << 16);
        spans[group] = {
            static_cast<std::uint16_t>(std::max(static_cast<int>(earliest) - reach, 0)),
            static_cast<std::uint16_t>(std::min(static_cast<int>(latest) + reach, kProgressSteps))
        };
    }
}

} // namespace transitions
