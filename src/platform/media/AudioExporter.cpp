#include "platform/media/AudioExporter.h"

#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioEncoderSink.h"
#include "platform/media/AudioInputFile.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <utility>

namespace media {

AudioExporter::AudioExporter(QString subType, QString manufacturer, QString name, QString info,
    int32_t version, QString muxerName, QString fileExtension,
    std::vector<AudioCodecChoice> choices, AudioExportSettings defaults)
    : subType_(std::move(subType))
    , manufacturer_(std::move(manufacturer))
    , name_(std::move(name))
    , info_(std::move(info))
    , version_(version)
    , muxerName_(std::move(muxerName))
    , fileExtension_(std::move(fileExtension))
    , choices_(std::move(choices))
    , defaults_(std::move(defaults))
{ }

AudioExporter::~AudioExporter() = default;

bool AudioExporter::matches(const QString& subType, const QString& manufacturer) const
{
    return subType.compare(subType_, Qt::CaseInsensitive) == 0
        && manufacturer.compare(manufacturer_, Qt::CaseInsensitive) == 0;
}

std::optional<AudioExporter::Selection> AudioExporter::select(
    const AudioExportSettings& settings) const
{
    for (const AudioCodecChoice& choice : choices_) {
        for (const AudioCodecVariant& variant : choice.variants) {
            if (variant.code.compare(settings.codecCode, Qt::CaseInsensitive) != 0
                || variant.sampleSizeBits != settings.sampleSizeBits) {
                continue;
            }
            const auto has = [](const auto& list, auto value) {
                return std::find(list.begin(), list.end(), value) != list.end();
            };
            if (!has(choice.sampleRatesHz, settings.sampleRateHz)
                || !has(choice.channelCounts, settings.channelCount)) {
                return std::nullopt;
            }
            const bool bitRateOk = choice.bitRates.empty()
                ? settings.bitRateBitsPerSecond == 0
                : has(choice.bitRates, settings.bitRateBitsPerSecond);
            if (!bitRateOk) {
                return std::nullopt;
            }
            return Selection { &choice, &variant };
        }
    }
    return std::nullopt;
}

int AudioExporter::checkSettings(const AudioExportSettings& settings) const
{
    return select(settings) ? 0 : AVERROR(EINVAL);
}

std::optional<AudioEncoding> AudioExporter::encodingFor(const AudioExportSettings& settings) const
{
    const auto selection = select(settings);
    if (!selection) {
        return std::nullopt;
    }
    AudioEncoding encoding;
    encoding.codecId = selection->variant->codecId;
    encoding.sampleRateHz = settings.sampleRateHz;
    encoding.channelCount = settings.channelCount;
    encoding.bitRateBitsPerSecond = settings.bitRateBitsPerSecond;
    return encoding;
}

AudioStreamFormat AudioExporter::announcedFormat(const AudioExportSettings& settings) const
{
    AudioStreamFormat format;
    const auto selection = select(settings);
    const AVCodecID codecId = selection ? selection->variant->codecId : AV_CODEC_ID_NONE;
    format.codecType = selection ? soundCodecCode(codecId) : settings.codecCode;
    format.sampleRateHz = settings.sampleRateHz;
    format.sampleSizeBits = reportedSampleSizeBits(codecId, settings.sampleSizeBits);
    format.channelCount = settings.channelCount;
    return format;
}

AudioExportResult AudioExporter::exportTrack(AudioInputFile& source, int streamIndex,
    const AudioExportSettings& settings, const QString& destinationPath,
    const AudioExportLimits& limits) const
{
    AudioExportResult result;
    const auto encoding = encodingFor(settings);
    if (!encoding) {
        result.lastError = AVERROR(EINVAL);
        return result;
    }
    int status = 0;
    const QByteArray muxer = muxerName_.toLatin1();
    auto sink = AudioEncoderSink::open(
        destinationPath, muxer.constData(), *encoding, status, limits.parallel);
    if (!sink) {
        result.lastError = status;
        return result;
    }
    auto decoder = AudioDecoder::open(source.context(), streamIndex, sink->sampleFormat(),
        sink->sampleRateHz(), sink->channelLayout(), status);
    if (!decoder) {
        result.lastError = status;
        return result;
    }
    constexpr int kBlockSamples = 8192;
    AudioFifoPtr fifo(av_audio_fifo_alloc(
        sink->sampleFormat(), sink->channelLayout().nb_channels, kBlockSamples));
    if (!fifo) {
        result.lastError = AVERROR(ENOMEM);
        return result;
    }
    const double wanted = std::ceil(limits.maxSeconds * sink->sampleRateHz());
    int64_t remaining = 0;
    if (wanted >= 0x1p62) {
        remaining = int64_t { 1 } << 62;
    } else if (wanted > 0.0) {
        remaining = static_cast<int64_t>(wanted);
    }
    while (remaining > 0 && !decoder->finished()) {
        if (limits.cancelled && limits.cancelled()) {
            result.lastError = AVERROR_EXIT;
            return result;
        }
        status = decoder->fill(fifo.get(), kBlockSamples);
        if (status >= 0) {
            const int count
                = static_cast<int>(std::min<int64_t>(remaining, av_audio_fifo_size(fifo.get())));
            status = sink->write(fifo.get(), count);
            remaining -= count;
            av_audio_fifo_reset(fifo.get());
        }
        if (status >= 0 && sink->bytesWritten() > limits.maxBytes) {
            status = AVERROR(EFBIG);
        }
        if (status < 0) {
            result.lastError = status;
            return result;
        }
    }
    status = sink->finish();
    if (status < 0) {
        result.lastError = status;
        return result;
    }
    result.succeeded = true;
    // The file was written, but when damaged packets left no sound at all, the
    // export did not do its job.
    if (decoder->damagedPacketCount() > 0 && decoder->samplesProduced() == 0) {
        result.lastError = AVERROR_INVALIDDATA;
    }
    return result;
}

} // namespace media
