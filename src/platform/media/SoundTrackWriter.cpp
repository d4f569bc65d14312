#include "platform/media/SoundTrackWriter.h"

#include "platform/media/AudioClip.h"
#include "platform/media/AudioEncoderSink.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <cmath>
#include <limits>

namespace media {

namespace {

constexpr int kBlockSamples = 4096;
// Full scale, as the largest float below 1: converted to 32-bit integers it stays in
// range, where 1.0 itself would overflow.
constexpr float kFullScale = 0.99999994F;
constexpr int64_t kEndOfTime = std::numeric_limits<int64_t>::max() / 4;

// Seconds to a sample position, saturated; NaN and negatives give 0.
int64_t toSamples(double seconds, int rateHz)
{
    const double samples = std::round(seconds * rateHz);
    if (!(samples > 0.0)) {
        return 0;
    }
    if (samples >= static_cast<double>(kEndOfTime)) {
        return kEndOfTime;
    }
    return static_cast<int64_t>(samples);
}

} // namespace

// Turns mixed float planes into the encoder's own sample format.
class SampleFormatConverter {
public:
    [[nodiscard]] int open(AVSampleFormat format, int rateHz, const AVChannelLayout& encoderLayout)
    {
        AVChannelLayout layout {};
        int status = av_channel_layout_copy(&layout, &encoderLayout);
        SwrContext* raw = nullptr;
        if (status >= 0) {
            status = swr_alloc_set_opts2(
                &raw, &layout, format, rateHz, &layout, AV_SAMPLE_FMT_FLTP, rateHz, 0, nullptr);
        }
        swr_.reset(raw);
        if (status >= 0) {
            status = swr_init(swr_.get());
        }
        if (status >= 0) {
            status
                = av_samples_alloc(planes_, nullptr, layout.nb_channels, kBlockSamples, format, 0);
        }
        av_channel_layout_uninit(&layout);
        return status < 0 ? status : 0;
    }
    ~SampleFormatConverter() { av_freep(&planes_[0]); }

    // The converted samples, or nullptr on failure with status set.
    [[nodiscard]] void* const* convert(const float* const* planes, int count, int& status)
    {
        status = swr_convert(swr_.get(), planes_, count,
            reinterpret_cast<const uint8_t**>(const_cast<const float**>(planes)), count);
        if (status >= 0 && status != count) {
            status = AVERROR_BUG;
        }
        return status < 0 ? nullptr : reinterpret_cast<void* const*>(planes_);
    }

private:
    SwrContextPtr swr_;
    uint8_t* planes_[AV_NUM_DATA_POINTERS] = {};
};

struct SoundTrackWriter::Layer {
    std::deque<Placement> placements; // not yet played to their end, in order of start
    std::unique_ptr<AudioClip::Playback> playing; // of the first placement, once it sounds
    int64_t lastStartSample = 0;

    // Drops placements that start at or after sample and shortens the rest to end there.
    void cutAt(int64_t sample)
    {
        while (!placements.empty() && placements.back().startSample >= sample) {
            if (placements.size() == 1) {
                playing.reset();
            }
            placements.pop_back();
        }
        for (Placement& placement : placements) {
            placement.lengthSamples
                = std::min(placement.lengthSamples, sample - placement.startSample);
        }
    }
    [[nodiscard]] int64_t endSample() const
    {
        return placements.empty() ? 0 : placements.back().endSample();
    }
};

SoundTrackWriter::SoundTrackWriter() = default;
SoundTrackWriter::~SoundTrackWriter() = default;

std::unique_ptr<SoundTrackWriter> SoundTrackWriter::create(const QString& path,
    const AudioEncoding& encoding, int layerCount, int& status, const ParallelEncoding& parallel)
{
    if (layerCount <= 0 || encoding.channelCount <= 0
        || encoding.channelCount > AV_NUM_DATA_POINTERS) {
        status = AVERROR(EINVAL);
        return nullptr;
    }
    std::unique_ptr<SoundTrackWriter> writer(new SoundTrackWriter);
    writer->encoding_ = encoding;
    writer->sink_ = AudioEncoderSink::open(path, "mov", encoding, status, parallel);
    if (!writer->sink_) {
        return nullptr;
    }
    if (writer->sink_->sampleFormat() != AV_SAMPLE_FMT_FLTP) {
        writer->converter_ = std::make_unique<SampleFormatConverter>();
        status = writer->converter_->open(writer->sink_->sampleFormat(),
            writer->sink_->sampleRateHz(), writer->sink_->channelLayout());
        if (status < 0) {
            return nullptr;
        }
    }
    writer->layers_.resize(static_cast<size_t>(layerCount));
    const auto channels = static_cast<size_t>(encoding.channelCount);
    writer->mix_.assign(channels, std::vector<float>(kBlockSamples));
    writer->read_.assign(channels, std::vector<float>(kBlockSamples));
    status = 0;
    return writer;
}

int SoundTrackWriter::lay(int layer, std::shared_ptr<AudioClip> clip, double clipOffsetSeconds,
    double lengthSeconds, double destinationSeconds)
{
    if (finished_ || !clip || layer < 0 || static_cast<size_t>(layer) >= layers_.size()
        || clip->sampleRateHz() != encoding_.sampleRateHz
        || clip->channelCount() != encoding_.channelCount) {
        return AVERROR(EINVAL);
    }
    const int rate = encoding_.sampleRateHz;
    const int64_t lengthSamples = toSamples(lengthSeconds, rate);
    if (lengthSamples <= 0) {
        return 0;
    }
    Layer& on = layers_[static_cast<size_t>(layer)];
    const int64_t start
        = std::max({ toSamples(destinationSeconds, rate), on.lastStartSample, writtenSample_ });
    on.cutAt(start);
    on.placements.push_back(Placement { std::move(clip), toSamples(clipOffsetSeconds, rate), start,
        std::min(lengthSamples, kEndOfTime - start) });
    on.lastStartSample = start;
    return 0;
}

void SoundTrackWriter::cut(int layer, double endSeconds)
{
    if (finished_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
        return;
    }
    layers_[static_cast<size_t>(layer)].cutAt(
        std::max(toSamples(endSeconds, encoding_.sampleRateHz), writtenSample_));
}

int64_t SoundTrackWriter::endSample() const
{
    int64_t end = writtenSample_;
    for (const Layer& layer : layers_) {
        end = std::max(end, layer.endSample());
    }
    return end;
}

double SoundTrackWriter::durationSeconds() const
{
    return static_cast<double>(endSample()) / encoding_.sampleRateHz;
}

double SoundTrackWriter::writtenSeconds() const
{
    return static_cast<double>(writtenSample_) / encoding_.sampleRateHz;
}

int SoundTrackWriter::mixLayer(Layer& layer, int count)
{
    int done = 0;
    while (done < count) {
        const int64_t at = writtenSample_ + done;
        while (!layer.placements.empty() && layer.placements.front().endSample() <= at) {
            layer.placements.pop_front();
            layer.playing.reset();
        }
        if (layer.placements.empty()) {
            return 0;
        }
        const Placement& placement = layer.placements.front();
        if (placement.startSample > at) {
            done = static_cast<int>(
                std::min<int64_t>(count, placement.startSample - writtenSample_));
            continue;
        }
        if (!layer.playing) {
            int status = 0;
            layer.playing = placement.clip->play(
                placement.clipOffsetSample + (at - placement.startSample), status);
            if (!layer.playing) {
                return status;
            }
        }
        const int wanted
            = static_cast<int>(std::min<int64_t>(count - done, placement.endSample() - at));
        float* planes[AV_NUM_DATA_POINTERS] = {};
        for (size_t c = 0; c < read_.size(); ++c) {
            planes[c] = read_[c].data();
        }
        const int got = layer.playing->read(planes, wanted);
        if (got < 0) {
            return got;
        }
        for (size_t c = 0; c < mix_.size(); ++c) {
            float* into = mix_[c].data() + done;
            const float* from = read_[c].data();
            for (int i = 0; i < got; ++i) {
                into[i] += from[i];
            }
        }
        // A clip that decodes shorter than announced leaves silence up to its end,
        // so later positions stay where the timeline puts them.
        done += wanted;
    }
    return 0;
}

int SoundTrackWriter::writeBlock(int count)
{
    for (std::vector<float>& plane : mix_) {
        std::fill_n(plane.begin(), count, 0.0F);
    }
    for (Layer& layer : layers_) {
        const int status = mixLayer(layer, count);
        if (status < 0) {
            return status;
        }
    }
    float* planes[AV_NUM_DATA_POINTERS] = {};
    for (size_t c = 0; c < mix_.size(); ++c) {
        planes[c] = mix_[c].data();
        for (int i = 0; i < count; ++i) {
            planes[c][i] = std::clamp(planes[c][i], -kFullScale, kFullScale);
        }
    }
    int status = 0;
    void* const* samples = converter_ ? converter_->convert(planes, count, status)
                                      : reinterpret_cast<void* const*>(planes);
    if (samples != nullptr) {
        status = sink_->write(samples, count);
    }
    if (status < 0) {
        return status;
    }
    writtenSample_ += count;
    return 0;
}

int SoundTrackWriter::writeUntil(double untilSeconds)
{
    if (finished_) {
        return AVERROR(EINVAL);
    }
    const int64_t until = std::min(toSamples(untilSeconds, encoding_.sampleRateHz), endSample());
    while (failure_ == 0 && writtenSample_ < until) {
        failure_ = writeBlock(
            static_cast<int>(std::min<int64_t>(kBlockSamples, until - writtenSample_)));
    }
    return failure_;
}

int SoundTrackWriter::finish()
{
    if (finished_) {
        return AVERROR(EINVAL);
    }
    const int status = writeUntil(std::numeric_limits<double>::infinity());
    finished_ = true;
    for (Layer& layer : layers_) {
        layer.placements.clear();
        layer.playing.reset();
    }
    if (status < 0) {
        return status;
    }
    return sink_->finish();
}

} // namespace media
