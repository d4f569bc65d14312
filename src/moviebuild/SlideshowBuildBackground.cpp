#include "moviebuild/SlideshowBuildBackground.h"

#include "moviebuild/SoundTrackLayout.h"
#include "moviebuild/SoundTrackMixer.h"

#include <algorithm>
#include <chrono>
#include <utility>

std::optional<SoundTrackSource> SlideshowBuildBackground::convert(SoundTrackConverter& converter,
    const QFileInfo& BackTrackFile, double movieLengthSeconds,
    const std::function<bool()>& cancelled, QStringList& errors, bool& wasCancelled)
{
    wasCancelled = false;
    if (BackTrackFile.filePath().isEmpty()) {
        return std::nullopt;
    }
    if (!QFileInfo::exists(BackTrackFile.filePath())) {
        errors << QStringLiteral("Background audio track could not be found.");
        return std::nullopt;
    }
    SoundTrackConversion conversion
        = converter.convert(BackTrackFile, movieLengthSeconds, cancelled, errors);
    if (conversion.cancelled) {
        wasCancelled = true;
        return std::nullopt;
    }
    if (!conversion.source) {
        errors << QStringLiteral("Background audio track file could not be read.");
    }
    if (conversion.deleteErrorCode != 0) {
        errors << QStringLiteral(
                      "Could not delete temporary file for background audio track (Error Code: ")
                + QString::number(conversion.deleteErrorCode) + QLatin1Char(')');
    }
    return std::move(conversion.source);
}

void SlideshowBuildBackground::lay(SoundTrackMixer& mixer, const SoundTrackSource& source,
    bool BackTrackLoops, double movieLengthSeconds)
{
    // The background is bounded by the whole converted movie, not by its track.
    mixer.lay(SoundTrackMixer::Layer::Background, source.encoding, source.clip,
        SoundTrack::segments(source.movieSeconds, movieLengthSeconds, 0.0, BackTrackLoops));
}

SlideshowBuildBackground::SlideshowBuildBackground(SoundTrackConverter converter,
    const QFileInfo& BackTrackFile, bool BackTrackLoops, double plannedLengthSeconds,
    SoundTrackMixer& mixer)
    : mixer_(mixer)
    , converter_(std::move(converter))
    , plannedLengthSeconds_(plannedLengthSeconds)
{
    // The thread only touches this object's converter and error list, which nobody
    // reads before wait(), its two flags, and the mixer, which takes calls from any
    // thread.
    thread_ = std::thread([this, BackTrackFile, BackTrackLoops] {
        bool cancelled = false;
        const auto source = convert(
            converter_, BackTrackFile, plannedLengthSeconds_, [this] { return abandon_.load(); },
            errors_, cancelled);
        if (source) {
            lay(mixer_, *source, BackTrackLoops, plannedLengthSeconds_);
        }
        // What is laid holds up to the planned length, whatever the movie's length
        // turns out to be: a shorter movie only cuts it. Cutting must come before the
        // mixing gets there, so the mixing follows the pictures, whose position the
        // movie's end cannot be before. A reach() that ran before this flag was up
        // is taken here, one that runs after settles itself.
        laid_ = true;
        settleReached();
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
    });
}

SlideshowBuildBackground::~SlideshowBuildBackground()
{
    abandon_ = true;
    thread_.join();
}

void SlideshowBuildBackground::reach(double seconds)
{
    reachedSeconds_ = seconds;
    if (laid_) {
        settleReached();
    }
}

void SlideshowBuildBackground::settleReached()
{
    mixer_.settle(SoundTrackMixer::Layer::Background,
        std::min(reachedSeconds_.load(), plannedLengthSeconds_));
}

bool SlideshowBuildBackground::wait(const std::function<bool()>& cancelled)
{
    std::unique_lock lock(mutex_);
    while (!ended_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; })) {
        if (cancelled && cancelled()) {
            return false;
        }
    }
    return true;
}
