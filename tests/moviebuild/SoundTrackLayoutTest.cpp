/*
 * Checks how a sound is laid out under one slide, using plain numbers and no movie file. The first
 * test chains two calls: slideSoundSeconds turns the slide's length and transition into a time to
 * fill, and segments fills that time with the sound. The second test calls segments alone to check
 * the start positions.
 */
#include "moviebuild/SoundTrackLayout.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Spans = std::vector<std::pair<double, double>>;

// Keeps just start and length, since pairs of doubles can be compared with == inside EXPECT_EQ.
Spans spans(const std::vector<SoundTrack::Segment>& segments)
{
    Spans result;
    for (const auto& segment : segments) {
        result.emplace_back(segment.destinationSeconds, segment.lengthSeconds);
    }
    return result;
}

} // namespace

TEST(SoundTrackLayout, SlideSoundSegments)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        double frameSeconds;
        std::int32_t transition;
        double transitionSeconds;
        double soundSeconds;
        bool loop;
        Spans expected;
    } cases[] = {
        { "looped under slide and transition", 5.0, -1, 2.0, 3.0, true,
            { { 0.0, 3.0 }, { 3.0, 3.0 }, { 6.0, 1.0 } } },
        { "not looped", 5.0, -1, 2.0, 3.0, false, { { 0.0, 3.0 } } },
        { "long sound cut to the slide", 5.0, 0, 0.0, 10.0, false, { { 0.0, 5.0 } } },
        { "transition code 0 adds no time", 5.0, 0, 2.0, 3.0, true,
            { { 0.0, 3.0 }, { 3.0, 2.0 } } },
        { "negative transition time adds none", 5.0, 101, -1.0, 10.0, true, { { 0.0, 5.0 } } },
        { "a wipe adds its time", 1.0, 101, 0.5, 10.0, false, { { 0.0, 1.5 } } },
        { "sound of no length ends the loop", 5.0, -1, 2.0, 0.0, true, {} },
        { "negative sound length", 5.0, 0, 0.0, -3.0, true, {} },
        { "sound length not a number", 5.0, 0, 0.0, nan, true, {} },
        { "no time", 0.0, 0, 0.0, 3.0, true, {} },
    };
    // In the first row the 2 s transition joins the 5 s slide, so a 3 s sound fills 7 s as 3, 3
    // and 1. A length of zero, below zero or NaN must give no segment, because repeating it would
    // never use up the time.
    for (const auto& c : cases) {
        const double remaining
            = SoundTrack::slideSoundSeconds(c.frameSeconds, c.transition, c.transitionSeconds);
        EXPECT_EQ(spans(SoundTrack::segments(c.soundSeconds, remaining, 0.0, c.loop)), c.expected)
            << c.what;
    }
}

TEST(SoundTrackLayout, SegmentsStartAtTheGivenPosition)
{
    // The third piece gets the 2 s left of 10 after two full ones.
    EXPECT_EQ(spans(SoundTrack::segments(4.0, 10.0, 12.5, true)),
        (Spans { { 12.5, 4.0 }, { 16.5, 4.0 }, { 20.5, 2.0 } }));
    EXPECT_EQ(spans(SoundTrack::segments(4.0, 3.0, 12.5, false)), (Spans { { 12.5, 3.0 } }));
}
