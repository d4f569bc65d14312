/*
 * Turns one sound file into an opened clip: the engine converts the part the track needs, the clip
 * is opened from the result, and the converted file is deleted before the return. The export
 * settings carry over from call to call without a lock, so calls on one converter must not
 * overlap.
 */
#include "moviebuild/SoundTrackSource.h"

#include "moviebuild/SoundTrackBuilder.h"
#include "moviebuild/SoundTrackLayout.h"
#include "platform/media/AudioClip.h"

#include <utility>

SoundTrackConverter::SoundTrackConverter(QString mySoundType, QString mySoundVend,
    QByteArray mySoundBinSettings, Engine::SoundConversionServices services)
    : soundType_(std::move(mySoundType))
    , soundVend_(std::move(mySoundVend))
    , settings_(std::move(mySoundBinSettings))
    , services_(services)
{ }

SoundTrackConversion SoundTrackConverter::convert(const QFileInfo& file, double neededSeconds,
    const std::function<bool()>& cancelled, QStringList& errors)
{
    media::AudioExportLimits limits;
    limits.maxSeconds = SoundTrack::convertedSeconds(neededSeconds);
    limits.cancelled = cancelled;
    limits.parallel = parallel_;

    SoundTrackConversion conversion;
    QFileInfo tempFile;
    std::int32_t index = -1;
    QByteArray settings = settings_;
    const auto sound = Engine::GetValidSoundTrack(
        file, tempFile, index, soundType_, soundVend_, settings, errors, services_, limits);
    // Whatever the engine left in the copy is kept, even when no sound came back, and the next
    // conversion starts from it.
    settings_ = settings;
    if (sound) {
        int status = 0;
        // The clip holds the sound itself, so the converted file can go right after.
        auto clip = media::AudioClip::open(sound->path, sound->streamIndex,
            sound->encoding.sampleRateHz, sound->encoding.channelCount, status);
        if (clip) {
            conversion.source = SoundTrackSource { std::move(clip), sound->encoding,
                sound->trackDurationSeconds, sound->movieDurationSeconds };
        }
    } else {
        // A missing sound alone does not tell a stop from a failure, so cancelled is asked once
        // more; an empty function counts as not cancelled.
        conversion.cancelled = cancelled && cancelled();
    }
    conversion.deleteErrorCode = SoundTrackBuilder::deleteConvertedFile(tempFile);
    return conversion;
}
