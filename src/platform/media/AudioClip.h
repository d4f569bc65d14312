#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace media {

class AudioInputFile;

// A sound ready to be mixed into a sound track: one stream of a file, handed out as
// planes of 32-bit float samples (one plane per channel) at the track's sample rate
// and channel count. A short sound is held decoded, so repeating it costs no
// decoding; a longer one keeps its file open and is decoded again each time it plays.
// Either way the file's name may go as soon as the clip is open.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // nullptr with status set (an AVERROR) when the stream cannot be opened or decoded.
    [[nodiscard]] static std::shared_ptr<AudioClip> open(
        const QString& path, int streamIndex, int sampleRateHz, int channelCount, int& status);

    [[nodiscard]] int sampleRateHz() const { return sampleRateHz_; }
    [[nodiscard]] int channelCount() const { return channelCount_; }

    // One playing of the clip, from offsetSamples into it. A clip read from its file
    // shares that file among its playings, so it plays once at a time: a playing
    // started while another is still read leaves the other reading from the wrong place.
    class Playback {
    public:
        virtual ~Playback() = default;
        // Reads up to count samples into planes; the number read, fewer only at the
        // clip's end (0 after it), or an AVERROR.
        [[nodiscard]] virtual int read(float* const* planes, int count) = 0;
    };
    [[nodiscard]] std::unique_ptr<Playback> play(int64_t offsetSamples, int& status);

private:
    AudioClip() = default;
    struct Decoded;

    int sampleRateHz_ = 0;
    int channelCount_ = 0;
    std::unique_ptr<AudioInputFile> input_; // open while the clip is streamed
    int streamIndex_ = 0;
    std::unique_ptr<Decoded> decoded_; // the whole sound, for short clips
};

} // namespace media
