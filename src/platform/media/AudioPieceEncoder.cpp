#include "platform/media/AudioPieceEncoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>

namespace media {

AudioPieceEncoder::AudioPieceEncoder(const AudioPieceFormat& format)
    : format_(format)
{ }

AudioPieceEncoder::~AudioPieceEncoder()
{
    // An encoder closed while it holds frames back warns about them: it gives them out.
    if (codec_ && !ended_ && avcodec_send_frame(codec_.get(), nullptr) >= 0) {
        PacketPtr packet = makePacket();
        while (packet && avcodec_receive_packet(codec_.get(), packet.get()) >= 0) {
            av_packet_unref(packet.get());
        }
    }
}

int AudioPieceEncoder::open()
{
    codec_.reset(avcodec_alloc_context3(format_.codec));
    frame_ = makeFrame();
    if (!codec_ || !frame_ || format_.frameSamples <= 0) {
        return AVERROR(ENOMEM);
    }
    AVCodecContext* context = codec_.get();
    context->sample_fmt = format_.sampleFormat;
    context->sample_rate = format_.sampleRateHz;
    av_channel_layout_default(&context->ch_layout, format_.channelCount);
    context->time_base = AVRational { 1, format_.sampleRateHz };
    context->bit_rate = format_.bitRateBitsPerSecond;
    context->flags = format_.flags;
    return avcodec_open2(context, format_.codec, nullptr);
}

int AudioPieceEncoder::send(const AVFrame* frame, const AudioPiece& piece, EncodedPiece& encoded)
{
    int status = avcodec_send_frame(codec_.get(), frame);
    while (status >= 0) {
        PacketPtr packet = makePacket();
        if (!packet) {
            return AVERROR(ENOMEM);
        }
        status = avcodec_receive_packet(codec_.get(), packet.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
            return 0;
        }
        // Packets of the piece before, or of the lead-in, are not this piece's.
        if (status >= 0 && packet->pts >= piece.keepFrom && packet->pts < piece.keepUntil) {
            encoded.packets.push_back(std::move(packet));
        }
    }
    return status;
}

EncodedPiece AudioPieceEncoder::encode(const AudioPiece& piece)
{
    EncodedPiece encoded;
    if (ended_) {
        encoded.status = AVERROR(EINVAL);
        return encoded;
    }
    if (!codec_) {
        encoded.status = open();
        if (encoded.status < 0) {
            ended_ = true;
            return encoded;
        }
    }
    const int total = piece.samples ? piece.samples->nb_samples : 0;
    const int64_t given = std::clamp<int64_t>(givenUntil_ - piece.firstSample, 0, total);
    for (int done = static_cast<int>(given); done < total && encoded.status == 0;) {
        const int count = std::min(format_.frameSamples, total - done);
        AVFrame* frame = frame_.get();
        av_frame_unref(frame);
        frame->nb_samples = count;
        frame->format = format_.sampleFormat;
        frame->sample_rate = format_.sampleRateHz;
        int status = av_channel_layout_copy(&frame->ch_layout, &codec_->ch_layout);
        if (status >= 0) {
            status = av_frame_get_buffer(frame, 0);
        }
        if (status >= 0) {
            status = av_samples_copy(frame->extended_data, piece.samples->extended_data, 0, done,
                count, format_.channelCount, format_.sampleFormat);
        }
        if (status >= 0) {
            frame->pts = piece.firstSample + done;
            status = send(frame, piece, encoded);
        }
        encoded.status = std::min(status, 0);
        done += count;
    }
    givenUntil_ = std::max(givenUntil_, piece.firstSample + total);
    if (encoded.status == 0 && piece.last) {
        encoded.status = send(nullptr, piece, encoded);
    }
    // An encoder that failed, or gave out its last packets, takes no more pieces.
    ended_ = encoded.status < 0 || piece.last;
    return encoded;
}

} // namespace media
