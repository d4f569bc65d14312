#include "platform/media/AudioEncoderSink.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/samplefmt.h>
}

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>

namespace media {

namespace {

// Encoders that take frames of any size get them in blocks of this many samples.
constexpr int kFreeFrameSamples = 4096;
// A piece of a track: about six seconds at 44.1 kHz. Longer pieces cost less lead-in and
// hold more memory.
constexpr int64_t kPieceFrames = 256;
// Frames before a piece that its encoder takes in first, so that what it kept of the
// sound before has gone and its psychoacoustic model and bit rate control have settled
// as one encoder's would have by then.
constexpr int64_t kLeadInFrames = 16;
// The parts a piece is handed out in. A piece's first frame is a part of its own, as it
// is also the frame the encoder of the piece before looks ahead into; a lead-in is a
// whole number of parts, those that end the piece before.
constexpr int64_t kPartFrames = 16;
static_assert(kPieceFrames % kPartFrames == 0 && kLeadInFrames % kPartFrames == 0
    && kLeadInFrames < kPieceFrames);
// The parts of one piece that its encoder takes: its own, its lead-in and the frame it
// looks ahead into.
constexpr int kPartsPerPiece
    = static_cast<int>(kPieceFrames / kPartFrames + 1 + kLeadInFrames / kPartFrames + 1);

// The frames of the part that starts at frame of the track.
int64_t partFramesAt(int64_t frame)
{
    const int64_t inPiece = frame % kPieceFrames;
    return inPiece == 0 ? 1 : kPartFrames - inPiece % kPartFrames;
}

AVSampleFormat chooseSampleFormat(const AVCodec& codec)
{
    if (codec.sample_fmts == nullptr) {
        return AV_SAMPLE_FMT_S16;
    }
    return codec.sample_fmts[0];
}

bool supportsRate(const AVCodec& codec, int rateHz)
{
    if (codec.supported_samplerates == nullptr) {
        return true;
    }
    for (const int* rate = codec.supported_samplerates; *rate != 0; ++rate) {
        if (*rate == rateHz) {
            return true;
        }
    }
    return false;
}

} // namespace

AudioEncoderSink::~AudioEncoderSink()
{
    // A track given up on: its pieces not encoded yet need not be.
    for (const std::shared_ptr<AudioPieceLane>& lane : lanes_) {
        lane->abandon();
    }
}

std::unique_ptr<AudioEncoderSink> AudioEncoderSink::open(const QString& path, const char* muxerName,
    const AudioEncoding& encoding, int& status, const ParallelEncoding& parallel)
{
    const AVCodec* codec = avcodec_find_encoder(encoding.codecId);
    if (codec == nullptr) {
        status = AVERROR_ENCODER_NOT_FOUND;
        return nullptr;
    }
    if (encoding.sampleRateHz <= 0 || encoding.channelCount <= 0
        || !supportsRate(*codec, encoding.sampleRateHz)) {
        status = AVERROR(EINVAL);
        return nullptr;
    }
    std::unique_ptr<AudioEncoderSink> sink(new AudioEncoderSink);
    const QByteArray name = path.toUtf8();
    AVFormatContext* rawOutput = nullptr;
    status = avformat_alloc_output_context2(&rawOutput, nullptr, muxerName, name.constData());
    if (status < 0 || rawOutput == nullptr) {
        status = status < 0 ? status : AVERROR_MUXER_NOT_FOUND;
        return nullptr;
    }
    sink->output_.reset(rawOutput);

    sink->codec_.reset(avcodec_alloc_context3(codec));
    sink->packet_ = makePacket();
    if (!sink->codec_ || !sink->packet_) {
        status = AVERROR(ENOMEM);
        return nullptr;
    }
    AVCodecContext* context = sink->codec_.get();
    context->sample_fmt = chooseSampleFormat(*codec);
    context->sample_rate = encoding.sampleRateHz;
    av_channel_layout_default(&context->ch_layout, encoding.channelCount);
    context->time_base = AVRational { 1, encoding.sampleRateHz };
    if (encoding.bitRateBitsPerSecond > 0) {
        context->bit_rate = encoding.bitRateBitsPerSecond;
    }
    if ((rawOutput->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    status = avcodec_open2(context, codec, nullptr);
    if (status < 0) {
        return nullptr;
    }

    sink->stream_ = avformat_new_stream(rawOutput, nullptr);
    if (sink->stream_ == nullptr) {
        status = AVERROR(ENOMEM);
        return nullptr;
    }
    status = avcodec_parameters_from_context(sink->stream_->codecpar, context);
    if (status < 0) {
        return nullptr;
    }
    sink->stream_->time_base = context->time_base;

    sink->frameSamples_ = context->frame_size > 0 ? context->frame_size : kFreeFrameSamples;
    const bool anySize
        = context->frame_size <= 0 || (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0;
    sink->padLastFrame_ = !anySize && (codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) == 0;
    sink->queue_.reset(av_audio_fifo_alloc(
        context->sample_fmt, context->ch_layout.nb_channels, sink->frameSamples_));
    if (!sink->queue_) {
        status = AVERROR(ENOMEM);
        return nullptr;
    }
    if (parallel.run && codec->id == AV_CODEC_ID_AAC && context->frame_size > 0) {
        sink->parallel_ = parallel;
        sink->parallel_.jobsAtOnce = std::max(parallel.jobsAtOnce, 1);
        const AudioPieceFormat format { codec, context->sample_fmt, context->sample_rate,
            context->ch_layout.nb_channels, context->bit_rate, context->flags,
            context->frame_size };
        for (int n = 0; n < kPieceEncoders; ++n) {
            sink->lanes_.push_back(AudioPieceLane::create(format));
        }
    }

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const QByteArray url = QByteArray("file:") + name;
    status = avio_open2(&rawOutput->pb, url.constData(), AVIO_FLAG_WRITE, nullptr, &options);
    av_dict_free(&options);
    if (status < 0) {
        return nullptr;
    }
    status = avformat_write_header(rawOutput, nullptr);
    if (status < 0) {
        return nullptr;
    }
    status = 0;
    return sink;
}

AVSampleFormat AudioEncoderSink::sampleFormat() const
{
    return codec_->sample_fmt;
}

int AudioEncoderSink::sampleRateHz() const
{
    return codec_->sample_rate;
}

const AVChannelLayout& AudioEncoderSink::channelLayout() const
{
    return codec_->ch_layout;
}

int64_t AudioEncoderSink::bytesWritten() const
{
    return output_->pb != nullptr ? avio_tell(output_->pb) : 0;
}

int AudioEncoderSink::write(AVAudioFifo* source, int sampleCount)
{
    if (finished_) {
        return AVERROR(EINVAL);
    }
    int remaining = std::min(sampleCount, av_audio_fifo_size(source));
    FramePtr block = makeFrame();
    if (!block) {
        return AVERROR(ENOMEM);
    }
    while (remaining > 0) {
        const int count = std::min(remaining, frameSamples_);
        int status = allocateFrame(block.get(), count);
        if (status < 0) {
            return status;
        }
        const int read
            = av_audio_fifo_read(source, reinterpret_cast<void**>(block->extended_data), count);
        if (read <= 0) {
            return read < 0 ? read : AVERROR_BUG;
        }
        status = write(reinterpret_cast<void* const*>(block->extended_data), read);
        if (status < 0) {
            return status;
        }
        remaining -= read;
    }
    return 0;
}

int AudioEncoderSink::allocateFrame(AVFrame* frame, int sampleCount) const
{
    av_frame_unref(frame);
    frame->nb_samples = sampleCount;
    frame->format = codec_->sample_fmt;
    frame->sample_rate = codec_->sample_rate;
    const int status = av_channel_layout_copy(&frame->ch_layout, &codec_->ch_layout);
    return status < 0 ? status : av_frame_get_buffer(frame, 0);
}

int AudioEncoderSink::write(void* const* planes, int sampleCount)
{
    if (finished_) {
        return AVERROR(EINVAL);
    }
    if (sampleCount <= 0) {
        return 0;
    }
    if (parallel_.run) {
        return gather(planes, sampleCount);
    }
    const int status = av_audio_fifo_write(queue_.get(), const_cast<void**>(planes), sampleCount);
    if (status < 0) {
        return status;
    }
    samplesQueued_ += sampleCount;
    return encodeQueued(false);
}

int AudioEncoderSink::writeSilence(int64_t sampleCount)
{
    if (finished_) {
        return AVERROR(EINVAL);
    }
    FramePtr block = makeFrame();
    if (!block) {
        return AVERROR(ENOMEM);
    }
    while (sampleCount > 0) {
        const int count = static_cast<int>(std::min<int64_t>(sampleCount, frameSamples_));
        int status = allocateFrame(block.get(), count);
        if (status < 0) {
            return status;
        }
        av_samples_set_silence(
            block->extended_data, 0, count, codec_->ch_layout.nb_channels, codec_->sample_fmt);
        status = write(reinterpret_cast<void* const*>(block->extended_data), count);
        if (status < 0) {
            return status;
        }
        sampleCount -= count;
    }
    return 0;
}

int AudioEncoderSink::sendFrame(const AVFrame* frame)
{
    int status = avcodec_send_frame(codec_.get(), frame);
    if (status < 0) {
        return status;
    }
    while (true) {
        status = avcodec_receive_packet(codec_.get(), packet_.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
            return 0;
        }
        if (status < 0) {
            return status;
        }
        status = writePacket(packet_.get());
        if (status < 0) {
            return status;
        }
    }
}

int AudioEncoderSink::writePacket(AVPacket* packet)
{
    packet->stream_index = stream_->index;
    av_packet_rescale_ts(packet, codec_->time_base, stream_->time_base);
    return av_interleaved_write_frame(output_.get(), packet);
}

int AudioEncoderSink::gather(void* const* planes, int sampleCount)
{
    const int channels = codec_->ch_layout.nb_channels;
    for (int done = 0; done < sampleCount;) {
        if (!part_) {
            part_ = makeFrame();
            if (!part_) {
                return AVERROR(ENOMEM);
            }
            const int64_t frames = partFramesAt(partStart_ / frameSamples_);
            const int status = allocateFrame(part_.get(), static_cast<int>(frames * frameSamples_));
            if (status < 0) {
                return status;
            }
            partSamples_ = 0;
        }
        const int count = std::min(sampleCount - done, part_->nb_samples - partSamples_);
        int status
            = av_samples_copy(part_->extended_data, reinterpret_cast<uint8_t* const*>(planes),
                partSamples_, done, count, channels, codec_->sample_fmt);
        if (status < 0) {
            return status;
        }
        partSamples_ += count;
        samplesQueued_ += count;
        done += count;
        if (partSamples_ == part_->nb_samples) {
            status = handOutPart(false);
            if (status < 0) {
                return status;
            }
        }
    }
    return 0;
}

int AudioEncoderSink::handOutPart(bool finishing)
{
    const int64_t frame = partStart_ / frameSamples_;
    const int64_t piece = frame / kPieceFrames;
    const int64_t inPiece = frame % kPieceFrames;
    part_->nb_samples = partSamples_;
    // A piece's first frame ends the piece before, which looks ahead into it.
    int status = inPiece == 0 && piece > 0 ? givePart(piece - 1, part_.get(), true, false) : 0;
    if (status >= 0) {
        status = givePart(piece, part_.get(), finishing, finishing);
    }
    // The frames that end a piece are the next one's lead-in, unless the track ends.
    if (status >= 0 && !finishing && inPiece >= kPieceFrames - kLeadInFrames) {
        status = givePart(piece + 1, part_.get(), false, false);
    }
    if (status < 0) {
        return status;
    }
    partStart_ += partSamples_;
    partSamples_ = 0;
    part_.reset();
    return writePieces(parallel_.jobsAtOnce * kPartsPerPiece);
}

int AudioEncoderSink::givePart(int64_t piece, const AVFrame* samples, bool ends, bool last)
{
    const int64_t pieceSamples = kPieceFrames * frameSamples_;
    AudioPiece part;
    if (samples != nullptr) {
        // The encoders of the pieces that take a part share its sound, only reading it.
        part.samples.reset(av_frame_clone(samples));
        if (!part.samples) {
            return AVERROR(ENOMEM);
        }
    }
    part.firstSample = partStart_;
    part.last = last;
    // A packet's time is its frame's, less the encoder's delay.
    part.keepFrom = piece == 0 ? std::numeric_limits<int64_t>::min()
                               : piece * pieceSamples - codec_->initial_padding;
    if (!last) {
        part.keepUntil = (piece + 1) * pieceSamples - codec_->initial_padding;
    }
    while (firstOutput_ + static_cast<int64_t>(outputs_.size()) <= piece) {
        outputs_.emplace_back();
    }
    PieceOutput& output = outputs_[static_cast<size_t>(piece - firstOutput_)];
    const std::shared_ptr<AudioPieceLane>& lane
        = lanes_[static_cast<size_t>(piece % static_cast<int64_t>(lanes_.size()))];
    output.parts.push_back(lane->add(std::move(part), parallel_));
    output.ended = output.ended || ends;
    ++partsOut_;
    return 0;
}

int AudioEncoderSink::finishPieces()
{
    if (partSamples_ > 0) {
        // The part being gathered holds the track's last frame.
        const int status = handOutPart(true);
        if (status < 0) {
            return status;
        }
    } else {
        // The track ends with a whole part: the piece of its last frame ends it, and
        // gives out the packets of the frames its encoder holds back.
        const int64_t frames = partStart_ / frameSamples_;
        const int status
            = givePart(frames == 0 ? 0 : (frames - 1) / kPieceFrames, nullptr, true, true);
        if (status < 0) {
            return status;
        }
    }
    // A piece after the last has had at most its lead-in, which is none of the track.
    for (PieceOutput& output : outputs_) {
        output.ended = true;
    }
    return writePieces(0);
}

int AudioEncoderSink::writePieces(int allowed)
{
    while (!outputs_.empty()) {
        PieceOutput& output = outputs_.front();
        if (output.parts.empty()) {
            if (!output.ended) {
                return 0;
            }
            outputs_.pop_front();
            ++firstOutput_;
            continue;
        }
        std::future<EncodedPiece>& first = output.parts.front();
        const bool mustWait = partsOut_ > allowed;
        if (!mustWait && first.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return 0;
        }
        EncodedPiece encoded;
        try {
            encoded = first.get();
        } catch (const std::future_error&) {
            // The threads went away before they ran it: the track is being abandoned.
            encoded.status = AVERROR_EXIT;
        } catch (const std::exception&) {
            encoded.status = AVERROR(ENOMEM);
        }
        output.parts.pop_front();
        --partsOut_;
        if (encoded.status < 0) {
            return encoded.status;
        }
        for (PacketPtr& packet : encoded.packets) {
            const int status = writePacket(packet.get());
            if (status < 0) {
                return status;
            }
        }
    }
    return 0;
}

int AudioEncoderSink::encodeQueued(bool last)
{
    FramePtr frame = makeFrame();
    if (!frame) {
        return AVERROR(ENOMEM);
    }
    while (true) {
        const int queued = av_audio_fifo_size(queue_.get());
        if (queued == 0 || (queued < frameSamples_ && !last)) {
            return 0;
        }
        const int count = std::min(queued, frameSamples_);
        const int frameSize = (count < frameSamples_ && padLastFrame_) ? frameSamples_ : count;
        int status = allocateFrame(frame.get(), frameSize);
        if (status < 0) {
            return status;
        }
        if (frameSize > count) {
            av_samples_set_silence(frame->extended_data, count, frameSize - count,
                codec_->ch_layout.nb_channels, codec_->sample_fmt);
        }
        const int read = av_audio_fifo_read(
            queue_.get(), reinterpret_cast<void**>(frame->extended_data), count);
        if (read < 0) {
            return read;
        }
        frame->pts = nextPts_;
        nextPts_ += frameSize;
        status = sendFrame(frame.get());
        if (status < 0) {
            return status;
        }
    }
}

int AudioEncoderSink::finish()
{
    if (finished_) {
        return AVERROR(EINVAL);
    }
    finished_ = true;
    int status = parallel_.run ? finishPieces() : encodeQueued(true);
    if (status < 0) {
        return status;
    }
    if (!parallel_.run) {
        status = sendFrame(nullptr);
        if (status < 0) {
            return status;
        }
    }
    status = av_write_trailer(output_.get());
    if (status < 0) {
        return status;
    }
    return avio_closep(&output_->pb);
}

} // namespace media
