#include "moviebuild/SoundTrackLayout.h"

#include <algorithm>
#include <cmath>

namespace SoundTrack {

std::vector<Segment> segments(
    double soundSeconds, double remainingSeconds, double destinationSeconds, bool loop)
{
    std::vector<Segment> laid;
    if (!std::isfinite(soundSeconds) || !std::isfinite(remainingSeconds)
        || !std::isfinite(destinationSeconds)) {
        return laid;
    }
    double position = destinationSeconds;
    double remaining = remainingSeconds;
    do {
        const double length = std::min(soundSeconds, remaining);
        if (!(length > 0.0)) {
            break;
        }
        laid.push_back(Segment { position, length });
        position += length;
        remaining -= length;
    } while (loop && remaining > 0.0);
    return laid;
}

double slideSoundSeconds(
    double frameDurationSeconds, std::int32_t transition, double transitionDurationSeconds)
{
    if (transition != 0 && transitionDurationSeconds > 0.0) {
        return frameDurationSeconds + transitionDurationSeconds;
    }
    return frameDurationSeconds;
}

} // namespace SoundTrack
