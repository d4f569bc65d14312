#include "platform/media/PictureTimeline.h"

#include "platform/media/MovieTimeScale.h"

#include <algorithm>
#include <cmath>

namespace media {

PictureTimeline::PictureTimeline(int timeScale)
    : timeScale_(std::max(timeScale, 1))
{ }

double PictureTimeline::askedSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        return 0.0;
    }
    return std::min(seconds, kMaxPictureSeconds);
}

double PictureTimeline::lastingSeconds(double seconds) const
{
    const std::int64_t ticks
        = std::max<std::int64_t>(secondsToTicks(askedSeconds(seconds), timeScale_), 1);
    return double(ticks) / double(timeScale_);
}

std::int64_t PictureTimeline::append(double seconds)
{
    askedSoFarSeconds_ += askedSeconds(seconds);
    const std::int64_t end
        = std::max(secondsToTicks(askedSoFarSeconds_, timeScale_), endTicks_ + 1);
    // A picture pushed past its asked-for end by the one-tick minimum moves the asked
    // time on too, so the next picture does not make up for it.
    askedSoFarSeconds_
        = std::max(askedSoFarSeconds_, double(end) / double(timeScale_) - 0.5 / timeScale_);
    endTicks_ = end;
    return end;
}

double PictureTimeline::endSeconds() const
{
    return double(endTicks_) / double(timeScale_);
}

} // namespace media
