#pragma once

#include <cstdint>
#include <vector>

// Where the copies of a sound go on a sound track.
namespace SoundTrack {

struct Segment {
    double destinationSeconds = 0.0; // where on the track the copy starts
    double lengthSeconds = 0.0; // how much of the sound
    double sourceSeconds = 0.0; // from where in the sound
};

// The copies of a sound of soundSeconds laid from destinationSeconds to fill
// remainingSeconds: one copy cut to the time when not looping; with looping,
// copy after copy until the time is used up, the last one cut to what remains.
// A copy that would be empty ends the laying, so a sound of no length (or no
// time left) gives no segments instead of repeating for ever.
[[nodiscard]] std::vector<Segment> segments(
    double soundSeconds, double remainingSeconds, double destinationSeconds, bool loop);

// What of the segments plays from fromSeconds of the track on: the segments that
// end before it left out, one that spans it starting there, further into its sound.
[[nodiscard]] std::vector<Segment> from(const std::vector<Segment>& laid, double fromSeconds);

// How long a slide's sound may play: the slide's frame duration, and the
// transition's duration on top when the slide has a transition (code not 0)
// lasting longer than 0 seconds.
[[nodiscard]] double slideSoundSeconds(
    double frameDurationSeconds, std::int32_t transition, double transitionDurationSeconds);

// How much of a sound to convert so that it can fill remainingSeconds: a little more
// than the time, so that a sound longer than the time comes out longer too and is
// never repeated for want of the samples left unconverted.
[[nodiscard]] double convertedSeconds(double remainingSeconds);

} // namespace SoundTrack
