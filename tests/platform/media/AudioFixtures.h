#pragma once

// Sounds and other media files made by the tests with libavformat/libavcodec
// directly (not through the code under test), and a decoder to check what a
// written file holds.

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <cmath>
#include <functional>
#include <mutex>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

namespace audiofixtures {

// A sine tone sounding from startSeconds to endSeconds of a sound.
struct Tone {
    double frequencyHz = 440.0;
    double amplitude = 0.5;
    double startSeconds = 0.0;
    double endSeconds = 1e9;
};

namespace detail {

struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~Output()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        swr_free(&swr);
        avcodec_free_context(&codec);
        if (format != nullptr) {
            if (format->pb != nullptr) {
                avio_closep(&format->pb);
            }
            avformat_free_context(format);
        }
    }
};

inline bool drain(Output& out, AVStream* stream, const AVFrame* frame)
{
    if (avcodec_send_frame(out.codec, frame) < 0) {
        return false;
    }
    while (true) {
        const int status = avcodec_receive_packet(out.codec, out.packet);
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
            return true;
        }
        if (status < 0) {
            return false;
        }
        out.packet->stream_index = stream->index;
        av_packet_rescale_ts(out.packet, out.codec->time_base, stream->time_base);
        if (av_interleaved_write_frame(out.format, out.packet) < 0) {
            return false;
        }
    }
}

} // namespace detail

// Writes a sound of `seconds` holding the tones (silence elsewhere) with the given
// muxer ("aiff", "wav", "mp4", "mov", "mp3", ...) and encoder.
inline bool writeSound(const QString& path, const char* muxer, AVCodecID codecId, int rateHz,
    int channels, double seconds, const std::vector<Tone>& tones, int64_t bitRate = 0)
{
    detail::Output out;
    const QByteArray name = path.toUtf8();
    if (avformat_alloc_output_context2(&out.format, nullptr, muxer, name.constData()) < 0) {
        return false;
    }
    const AVCodec* codec = avcodec_find_encoder(codecId);
    if (codec == nullptr) {
        return false;
    }
    out.codec = avcodec_alloc_context3(codec);
    out.codec->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    out.codec->sample_rate = rateHz;
    av_channel_layout_default(&out.codec->ch_layout, channels);
    out.codec->time_base = AVRational { 1, rateHz };
    if (bitRate > 0) {
        out.codec->bit_rate = bitRate;
    }
    if ((out.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        out.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(out.codec, codec, nullptr) < 0) {
        return false;
    }
    AVStream* stream = avformat_new_stream(out.format, nullptr);
    avcodec_parameters_from_context(stream->codecpar, out.codec);
    stream->time_base = out.codec->time_base;
    if (avio_open(&out.format->pb, name.constData(), AVIO_FLAG_WRITE) < 0
        || avformat_write_header(out.format, nullptr) < 0) {
        return false;
    }
    AVChannelLayout layout {};
    av_channel_layout_default(&layout, channels);
    if (swr_alloc_set_opts2(&out.swr, &out.codec->ch_layout, out.codec->sample_fmt, rateHz, &layout,
            AV_SAMPLE_FMT_FLT, rateHz, 0, nullptr)
            < 0
        || swr_init(out.swr) < 0) {
        return false;
    }
    const int frameSize = out.codec->frame_size > 0 ? out.codec->frame_size : 1024;
    const bool smallLast = out.codec->frame_size <= 0
        || (codec->capabilities
               & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
            != 0;
    out.frame = av_frame_alloc();
    out.packet = av_packet_alloc();
    const int64_t total = std::llround(seconds * rateHz);
    std::vector<float> block;
    for (int64_t done = 0; done < total;) {
        const int count = static_cast<int>(std::min<int64_t>(frameSize, total - done));
        const int frameCount = smallLast ? count : frameSize;
        block.assign(static_cast<size_t>(frameCount * channels), 0.0F);
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(done + i) / rateHz;
            double value = 0.0;
            for (const Tone& tone : tones) {
                if (t >= tone.startSeconds && t < tone.endSeconds) {
                    value
                        += tone.amplitude * std::sin(2.0 * std::numbers::pi * tone.frequencyHz * t);
                }
            }
            for (int c = 0; c < channels; ++c) {
                block[static_cast<size_t>(i * channels + c)] = static_cast<float>(value);
            }
        }
        av_frame_unref(out.frame);
        out.frame->nb_samples = frameCount;
        out.frame->format = out.codec->sample_fmt;
        out.frame->sample_rate = rateHz;
        av_channel_layout_copy(&out.frame->ch_layout, &out.codec->ch_layout);
        if (av_frame_get_buffer(out.frame, 0) < 0) {
            return false;
        }
        const uint8_t* input[1] = { reinterpret_cast<const uint8_t*>(block.data()) };
        if (swr_convert(out.swr, out.frame->extended_data, frameCount, input, frameCount) < 0) {
            return false;
        }
        out.frame->pts = done;
        if (!detail::drain(out, stream, out.frame)) {
            return false;
        }
        done += count;
    }
    if (!detail::drain(out, stream, nullptr)) {
        return false;
    }
    av_channel_layout_uninit(&layout);
    return av_write_trailer(out.format) >= 0;
}

inline bool writeTone(const QString& path, const char* muxer, AVCodecID codecId, int rateHz,
    int channels, double seconds, double frequencyHz = 440.0)
{
    return writeSound(
        path, muxer, codecId, rateHz, channels, seconds, { Tone { frequencyHz, 0.5, 0.0, 1e9 } });
}

// A WAVE file with a sound stream that holds no samples.
inline bool writeEmptyWave(const QString& path)
{
    return writeSound(path, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 0.0, {});
}

// A 16-bit mono WAVE file of silence, written sparsely: hours of sound cost no disk.
inline bool writeLongSilentWave(const QString& path, double seconds, int rateHz = 8000)
{
    const auto dataBytes = static_cast<quint32>(std::llround(seconds * rateHz) * 2);
    QByteArray header;
    const auto put = [&header](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            header.append(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    header.append("RIFF");
    put(36 + dataBytes, 4);
    header.append("WAVEfmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(static_cast<quint32>(rateHz), 4);
    put(static_cast<quint32>(rateHz) * 2, 4);
    put(2, 2);
    put(16, 2);
    header.append("data");
    put(dataBytes, 4);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header) == header.size()
        && file.resize(header.size() + static_cast<qint64>(dataBytes));
}

// A QuickTime movie with one small video picture and no sound.
inline bool writeVideoOnlyMovie(const QString& path)
{
    detail::Output out;
    const QByteArray name = path.toUtf8();
    if (avformat_alloc_output_context2(&out.format, nullptr, "mov", name.constData()) < 0) {
        return false;
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
    out.codec = avcodec_alloc_context3(codec);
    out.codec->width = 16;
    out.codec->height = 16;
    out.codec->pix_fmt = AV_PIX_FMT_RGB24;
    out.codec->time_base = AVRational { 1, 30 };
    if (avcodec_open2(out.codec, codec, nullptr) < 0) {
        return false;
    }
    AVStream* stream = avformat_new_stream(out.format, nullptr);
    avcodec_parameters_from_context(stream->codecpar, out.codec);
    stream->time_base = out.codec->time_base;
    if (avio_open(&out.format->pb, name.constData(), AVIO_FLAG_WRITE) < 0
        || avformat_write_header(out.format, nullptr) < 0) {
        return false;
    }
    out.frame = av_frame_alloc();
    out.packet = av_packet_alloc();
    out.frame->width = 16;
    out.frame->height = 16;
    out.frame->format = AV_PIX_FMT_RGB24;
    if (av_frame_get_buffer(out.frame, 0) < 0) {
        return false;
    }
    for (int y = 0; y < 16; ++y) {
        std::fill_n(out.frame->data[0] + y * out.frame->linesize[0], 48, uint8_t { 200 });
    }
    out.frame->pts = 0;
    if (!detail::drain(out, stream, out.frame) || !detail::drain(out, stream, nullptr)) {
        return false;
    }
    return av_write_trailer(out.format) >= 0;
}

inline bool writePicture(const QString& path)
{
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    return picture.save(path, "PNG");
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One audio stream of a file, decoded to interleaved floats.
struct DecodedSound {
    AVCodecID codecId = AV_CODEC_ID_NONE;
    int rateHz = 0;
    int channels = 0;
    std::vector<float> samples;

    [[nodiscard]] int64_t frameCount() const
    {
        return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
    }
    [[nodiscard]] double seconds() const
    {
        return rateHz > 0 ? static_cast<double>(frameCount()) / rateHz : 0.0;
    }

    // Root mean square of the first channel between two times.
    [[nodiscard]] double rms(double fromSeconds, double toSeconds) const
    {
        const int64_t from = std::max<int64_t>(0, std::llround(fromSeconds * rateHz));
        const int64_t to = std::min<int64_t>(frameCount(), std::llround(toSeconds * rateHz));
        if (to <= from) {
            return 0.0;
        }
        double sum = 0.0;
        for (int64_t i = from; i < to; ++i) {
            const double v = samples[static_cast<size_t>(i * channels)];
            sum += v * v;
        }
        return std::sqrt(sum / static_cast<double>(to - from));
    }

    // Amplitude of one frequency in the first channel between two times (Goertzel).
    [[nodiscard]] double toneAmplitude(
        double fromSeconds, double toSeconds, double frequencyHz) const
    {
        const int64_t from = std::max<int64_t>(0, std::llround(fromSeconds * rateHz));
        const int64_t to = std::min<int64_t>(frameCount(), std::llround(toSeconds * rateHz));
        if (to <= from) {
            return 0.0;
        }
        const double w = 2.0 * std::numbers::pi * frequencyHz / rateHz;
        double re = 0.0;
        double im = 0.0;
        for (int64_t i = from; i < to; ++i) {
            const double v = samples[static_cast<size_t>(i * channels)];
            re += v * std::cos(w * static_cast<double>(i));
            im += v * std::sin(w * static_cast<double>(i));
        }
        return 2.0 * std::hypot(re, im) / static_cast<double>(to - from);
    }
};

// Decodes the nth audio stream (from 0) of a file.
inline std::optional<DecodedSound> decodeSound(const QString& path, int nthAudio = 0)
{
    AVFormatContext* format = nullptr;
    const QByteArray name = path.toUtf8();
    if (avformat_open_input(&format, name.constData(), nullptr, nullptr) < 0) {
        return std::nullopt;
    }
    struct Closer {
        AVFormatContext*& format;
        AVCodecContext* codec = nullptr;
        SwrContext* swr = nullptr;
        AVFrame* frame = nullptr;
        AVPacket* packet = nullptr;
        ~Closer()
        {
            av_packet_free(&packet);
            av_frame_free(&frame);
            swr_free(&swr);
            avcodec_free_context(&codec);
            avformat_close_input(&format);
        }
    } closer { format };
    if (avformat_find_stream_info(format, nullptr) < 0) {
        return std::nullopt;
    }
    int streamIndex = -1;
    for (unsigned i = 0, seen = 0; i < format->nb_streams; ++i) {
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO
            && static_cast<int>(seen++) == nthAudio) {
            streamIndex = static_cast<int>(i);
            break;
        }
    }
    if (streamIndex < 0) {
        return std::nullopt;
    }
    const AVCodecParameters* parameters = format->streams[streamIndex]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    closer.codec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(closer.codec, parameters);
    if (avcodec_open2(closer.codec, codec, nullptr) < 0) {
        return std::nullopt;
    }
    DecodedSound sound;
    sound.codecId = parameters->codec_id;
    sound.rateHz = parameters->sample_rate;
    sound.channels = parameters->ch_layout.nb_channels;
    closer.frame = av_frame_alloc();
    closer.packet = av_packet_alloc();
    const auto take = [&]() -> bool {
        while (avcodec_receive_frame(closer.codec, closer.frame) == 0) {
            if (closer.swr == nullptr) {
                AVChannelLayout layout {};
                av_channel_layout_default(&layout, sound.channels);
                if (swr_alloc_set_opts2(&closer.swr, &layout, AV_SAMPLE_FMT_FLT, sound.rateHz,
                        &closer.frame->ch_layout, static_cast<AVSampleFormat>(closer.frame->format),
                        closer.frame->sample_rate, 0, nullptr)
                        < 0
                    || swr_init(closer.swr) < 0) {
                    return false;
                }
            }
            const size_t old = sound.samples.size();
            const int capacity = closer.frame->nb_samples + 256;
            sound.samples.resize(old + static_cast<size_t>(capacity * sound.channels));
            uint8_t* out[1] = { reinterpret_cast<uint8_t*>(sound.samples.data() + old) };
            const int got = swr_convert(closer.swr, out, capacity,
                const_cast<const uint8_t**>(closer.frame->extended_data), closer.frame->nb_samples);
            if (got < 0) {
                return false;
            }
            sound.samples.resize(old + static_cast<size_t>(got * sound.channels));
        }
        return true;
    };
    while (av_read_frame(format, closer.packet) >= 0) {
        if (closer.packet->stream_index == streamIndex) {
            avcodec_send_packet(closer.codec, closer.packet);
            if (!take()) {
                return std::nullopt;
            }
        }
        av_packet_unref(closer.packet);
    }
    avcodec_send_packet(closer.codec, nullptr);
    if (!take()) {
        return std::nullopt;
    }
    return sound;
}

// Runs every job handed to run() on a thread of its own; all are joined when it goes,
// so it must outlive whatever waits for the jobs.
class ThreadPerJob {
public:
    ThreadPerJob() = default;
    ThreadPerJob(const ThreadPerJob&) = delete;
    ThreadPerJob& operator=(const ThreadPerJob&) = delete;
    ~ThreadPerJob()
    {
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }
    [[nodiscard]] std::function<void(std::function<void()>)> run()
    {
        return [this](std::function<void()> job) {
            const std::lock_guard lock(mutex_);
            threads_.emplace_back(std::move(job));
        };
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

} // namespace audiofixtures
