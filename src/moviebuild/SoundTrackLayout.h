#pragma once

#include <cstdint>
#include <vector>

// Where the copies of a sound go on a sound track.
namespace SoundTrack {

struct Segment {
    double destinationSeconds = 0.0; // where on the track the copy starts
    double lengthSeconds = 0.0; // how much of the sound, from its start
};

// The copies of a sound of soundSeconds laid from destinationSeconds to fill
// remainingSeconds: one copy cut to the time when not looping; with looping,
// copy after copy until the time is used up, the last one cut to what remains.
// A copy that would be empty ends the laying, so a sound of no length (or no
// time left) gives no segments instead of repeating for ever.
[[nodiscard]] std::vector<Segment> segments(
    double soundSeconds, double remainingSeconds, double destinationSeconds, bool loop);

// How long a slide's sound may play: the slide's frame duration, and the
// transition's duration on top when the slide has a transition (code not 0)
// lasting longer than 0 seconds.
[[nodiscard]] double slideSoundSeconds(
    double frameDurationSeconds, std::int32_t transition, double transitionDurationSeconds);

} // namespace SoundTrack
