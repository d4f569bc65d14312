#pragma once

#include <cstdint>

namespace media {

// How a track's pictures are timed in ticks of its time scale: each picture ends where
// the time asked for so far ends, rounded to the tick, and at least one tick after it
// starts, so rounding never accumulates over a long track. The picture writer times
// its samples with one; a copy tells beforehand where pictures yet to come will end.
class PictureTimeline {
public:
    // The longest a single picture is asked to last.
    static constexpr double kMaxPictureSeconds = 1.0e7;

    explicit PictureTimeline(int timeScale = 1000);

    [[nodiscard]] int timeScale() const { return timeScale_; }

    // What a picture asked to last `seconds` is asked for: a duration that is not a
    // positive number counts as 0 (the tick that every picture lasts at least), and
    // none is longer than kMaxPictureSeconds.
    [[nodiscard]] static double askedSeconds(double seconds);
    // How long such a picture lasts on its own: whole ticks, at least one.
    [[nodiscard]] double lastingSeconds(double seconds) const;

    // Appends a picture asked to last `seconds`; the tick at which it ends.
    std::int64_t append(double seconds);
    // Where the pictures appended so far end.
    [[nodiscard]] std::int64_t endTicks() const { return endTicks_; }
    [[nodiscard]] double endSeconds() const;

private:
    int timeScale_;
    double askedSoFarSeconds_ = 0.0;
    std::int64_t endTicks_ = 0;
};

} // namespace media
