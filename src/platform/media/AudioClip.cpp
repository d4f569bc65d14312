#include "platform/media/AudioClip.h"

#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioInputFile.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>

namespace media {

namespace {

constexpr int kBlockSamples = 8192;
// Sounds up to this long are kept decoded, so looping them costs no decoding.
constexpr double kDecodedClipSeconds = 60.0;

std::unique_ptr<AudioDecoder> openDecoder(
    AudioInputFile& input, int streamIndex, int rateHz, int channels, int& status)
{
    AVChannelLayout layout {};
    av_channel_layout_default(&layout, channels);
    auto decoder = AudioDecoder::open(
        input.context(), streamIndex, AV_SAMPLE_FMT_FLTP, rateHz, layout, status);
    av_channel_layout_uninit(&layout);
    return decoder;
}

// Plane pointers moved on by a number of samples.
struct PlanesAt {
    float* planes[AV_NUM_DATA_POINTERS] = {};
    PlanesAt(float* const* from, int channels, int offset)
    {
        for (int c = 0; c < channels; ++c) {
            planes[c] = from[c] + offset;
        }
    }
    [[nodiscard]] void** get() { return reinterpret_cast<void**>(planes); }
};

class DecodedPlayback : public AudioClip::Playback {
public:
    DecodedPlayback(AVAudioFifo* samples, int channels, int64_t offset)
        : samples_(samples)
        , channels_(channels)
        , position_(offset)
    { }

    int read(float* const* planes, int count) override
    {
        const int64_t left = av_audio_fifo_size(samples_) - position_;
        const int take = static_cast<int>(std::clamp<int64_t>(left, 0, count));
        if (take == 0) {
            return 0;
        }
        PlanesAt at(planes, channels_, 0);
        const int got
            = av_audio_fifo_peek_at(samples_, at.get(), take, static_cast<int>(position_));
        if (got > 0) {
            position_ += got;
        }
        return got;
    }

private:
    AVAudioFifo* samples_;
    int channels_;
    int64_t position_;
};

class StreamedPlayback : public AudioClip::Playback {
public:
    StreamedPlayback(std::unique_ptr<AudioDecoder> decoder, AudioFifoPtr fifo, int channels)
        : decoder_(std::move(decoder))
        , fifo_(std::move(fifo))
        , channels_(channels)
    { }

    // Decodes and drops the first samples of the sound.
    [[nodiscard]] int skip(int64_t samples)
    {
        while (samples > 0) {
            const int status = fill();
            if (status < 0) {
                return status;
            }
            const int available = av_audio_fifo_size(fifo_.get());
            if (available == 0) {
                return 0;
            }
            const int dropped = static_cast<int>(std::min<int64_t>(samples, available));
            av_audio_fifo_drain(fifo_.get(), dropped);
            samples -= dropped;
        }
        return 0;
    }

    int read(float* const* planes, int count) override
    {
        int done = 0;
        while (done < count) {
            const int status = fill();
            if (status < 0) {
                return status;
            }
            const int available = av_audio_fifo_size(fifo_.get());
            if (available == 0) {
                break;
            }
            PlanesAt at(planes, channels_, done);
            const int got
                = av_audio_fifo_read(fifo_.get(), at.get(), std::min(count - done, available));
            if (got < 0) {
                return got;
            }
            done += got;
        }
        return done;
    }

private:
    [[nodiscard]] int fill()
    {
        if (av_audio_fifo_size(fifo_.get()) > 0 || decoder_->finished()) {
            return 0;
        }
        return decoder_->fill(fifo_.get(), kBlockSamples);
    }

    std::unique_ptr<AudioDecoder> decoder_;
    AudioFifoPtr fifo_;
    int channels_;
};

} // namespace

struct AudioClip::Decoded {
    AudioFifoPtr samples;
};

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::open(
    const QString& path, int streamIndex, int sampleRateHz, int channelCount, int& status)
{
    if (sampleRateHz <= 0 || channelCount <= 0 || channelCount > AV_NUM_DATA_POINTERS) {
        status = AVERROR(EINVAL);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->sampleRateHz_ = sampleRateHz;
    clip->channelCount_ = channelCount;
    clip->streamIndex_ = streamIndex;
    clip->input_ = AudioInputFile::open(path, status);
    if (!clip->input_) {
        return nullptr;
    }
    if (streamIndex < 0
        || static_cast<unsigned>(streamIndex) >= clip->input_->context()->nb_streams) {
        status = AVERROR_STREAM_NOT_FOUND;
        return nullptr;
    }
    const double seconds = clip->input_->streamDurationSeconds(streamIndex);
    if (seconds <= 0.0 || seconds > kDecodedClipSeconds) {
        status = 0;
        return clip;
    }
    auto decoder = openDecoder(*clip->input_, streamIndex, sampleRateHz, channelCount, status);
    if (!decoder) {
        return nullptr;
    }
    auto decoded = std::make_unique<Decoded>();
    // Room for a block beyond the stated length: a decoder's last frame may pass it, and a
    // full buffer would be doubled for those few samples.
    decoded->samples.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, channelCount,
        static_cast<int>(std::ceil(seconds * sampleRateHz)) + 2 * kBlockSamples));
    if (!decoded->samples) {
        status = AVERROR(ENOMEM);
        return nullptr;
    }
    while (!decoder->finished()) {
        status = decoder->fill(
            decoded->samples.get(), av_audio_fifo_size(decoded->samples.get()) + kBlockSamples);
        if (status < 0) {
            return nullptr;
        }
    }
    clip->decoded_ = std::move(decoded);
    clip->input_.reset();
    status = 0;
    return clip;
}

std::unique_ptr<AudioClip::Playback> AudioClip::play(int64_t offsetSamples, int& status)
{
    offsetSamples = std::max<int64_t>(offsetSamples, 0);
    if (decoded_) {
        status = 0;
        return std::make_unique<DecodedPlayback>(
            decoded_->samples.get(), channelCount_, offsetSamples);
    }
    // Each playing decodes the sound from its start.
    status = avformat_seek_file(input_->context(), -1, INT64_MIN, 0, INT64_MAX, 0);
    if (status < 0) {
        return nullptr;
    }
    auto decoder = openDecoder(*input_, streamIndex_, sampleRateHz_, channelCount_, status);
    if (!decoder) {
        return nullptr;
    }
    AudioFifoPtr fifo(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, channelCount_, kBlockSamples));
    if (!fifo) {
        status = AVERROR(ENOMEM);
        return nullptr;
    }
    auto playback
        = std::make_unique<StreamedPlayback>(std::move(decoder), std::move(fifo), channelCount_);
    status = playback->skip(offsetSamples);
    if (status < 0) {
        return nullptr;
    }
    return playback;
}

} // namespace media
