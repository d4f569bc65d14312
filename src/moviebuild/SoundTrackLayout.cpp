/*
 * Works out, as plain arithmetic on seconds, which stretches of a sound lie where on the track.
 */
#include "moviebuild/SoundTrackLayout.h"

#include <algorithm>
#include <cmath>

namespace SoundTrack {

namespace {

// More than any encoder's frame, priming or padding can take off a converted sound.
constexpr double kConversionMarginSeconds = 1.0;

} // namespace

// A 4 second sound looped into 10 seconds from 2 gives copies of 4 seconds at 2 and 6 and one of 2
// seconds at 10. Infinite or NaN input gives no segments, so it cannot keep the loop running.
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
        laid.push_back(Segment { position, length, 0.0 });
        position += length;
        remaining -= length;
    } while (loop && remaining > 0.0);
    return laid;
}

std::vector<Segment> from(const std::vector<Segment>& laid, double fromSeconds)
{
    std::vector<Segment> later;
    for (const Segment& segment : laid) {
        // A segment of 4 seconds at 4, asked for from 6, skips 2: it starts at 6, lasts 2 and
        // reads its sound from 2 seconds further in.
        const double skipped = std::max(fromSeconds - segment.destinationSeconds, 0.0);
        if (!(skipped < segment.lengthSeconds)) {
            continue;
        }
        later.push_back(Segment { segment.destinationSeconds + skipped,
            segment.lengthSeconds - skipped, segment.sourceSeconds + skipped });
    }
    return later;
}

double slideSoundSeconds(
    double frameDurationSeconds, std::int32_t transition, double transitionDurationSeconds)
{
    if (transition != 0 && transitionDurationSeconds > 0.0) {
        return frameDurationSeconds + transitionDurationSeconds;
    }
    return frameDurationSeconds;
}

// Negative or NaN time counts as 0, so at least the margin is converted.
double convertedSeconds(double remainingSeconds)
{
    return (remainingSeconds > 0.0 ? remainingSeconds : 0.0) + kConversionMarginSeconds;
}

} // namespace SoundTrack
