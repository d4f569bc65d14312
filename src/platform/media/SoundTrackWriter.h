#pragma once

#include "platform/media/AudioEncoding.h"
#include "platform/media/AudioPieceEncoder.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace media {

class AudioClip;
class AudioEncoderSink;
class SampleFormatConverter;

// Writes one sound track as a QuickTime movie holding a single audio stream, in
// which sounds laid on several layers play together: the layers' samples are added
// up and clipped to full scale (never wrapped round), then encoded once.
//
// Within a layer sounds are laid in order of their start: silence fills the gaps, a
// sound laid where an earlier one of its layer still plays cuts the earlier one
// there, and one given an earlier start than the sound laid before it on its layer
// starts where that one started. The track is mixed and encoded as far as the caller
// says no later laying can reach (writeUntil), so only what may still change is held
// back; nothing is laid before what is already written.
class SoundTrackWriter {
public:
    ~SoundTrackWriter();
    SoundTrackWriter(const SoundTrackWriter&) = delete;
    SoundTrackWriter& operator=(const SoundTrackWriter&) = delete;

    // path must exist (created exclusively by the caller); it is overwritten. With
    // threads given, the encoding runs on them where the codec allows.
    [[nodiscard]] static std::unique_ptr<SoundTrackWriter> create(const QString& path,
        const AudioEncoding& encoding, int layerCount, int& status,
        const ParallelEncoding& parallel = {});

    // Lays lengthSeconds of the clip, taken from clipOffsetSeconds into it, on a layer
    // so that it starts destinationSeconds into the track. The clip must have the
    // track's sample rate and channel count. Returns 0 or an AVERROR.
    [[nodiscard]] int lay(int layer, std::shared_ptr<AudioClip> clip, double clipOffsetSeconds,
        double lengthSeconds, double destinationSeconds);
    [[nodiscard]] int lay(
        int layer, std::shared_ptr<AudioClip> clip, double lengthSeconds, double destinationSeconds)
    {
        return lay(layer, std::move(clip), 0.0, lengthSeconds, destinationSeconds);
    }

    // Ends every sound of a layer by endSeconds at the latest.
    void cut(int layer, double endSeconds);

    // Mixes and encodes the track up to untilSeconds, or up to where the last laid
    // sound ends when that comes first. Returns 0 or an AVERROR.
    [[nodiscard]] int writeUntil(double untilSeconds);

    // Writes what is still held back and finishes the file.
    [[nodiscard]] int finish();

    // True while nothing of positive length has been laid.
    [[nodiscard]] bool isEmpty() const { return endSample() == 0; }
    // Where the last laid sound ends, in seconds.
    [[nodiscard]] double durationSeconds() const;
    // How much of the track is written.
    [[nodiscard]] double writtenSeconds() const;
    [[nodiscard]] const AudioEncoding& encoding() const { return encoding_; }

private:
    SoundTrackWriter();

    struct Placement {
        std::shared_ptr<AudioClip> clip;
        int64_t clipOffsetSample = 0;
        int64_t startSample = 0;
        int64_t lengthSamples = 0;
        [[nodiscard]] int64_t endSample() const { return startSample + lengthSamples; }
    };
    struct Layer;

    [[nodiscard]] int64_t endSample() const;
    [[nodiscard]] int mixLayer(Layer& layer, int count);
    [[nodiscard]] int writeBlock(int count);

    std::unique_ptr<AudioEncoderSink> sink_;
    std::unique_ptr<SampleFormatConverter> converter_;
    AudioEncoding encoding_;
    std::vector<Layer> layers_;
    std::vector<std::vector<float>> mix_; // one plane per channel
    std::vector<std::vector<float>> read_;
    int64_t writtenSample_ = 0;
    int failure_ = 0;
    bool finished_ = false;
};

} // namespace media
