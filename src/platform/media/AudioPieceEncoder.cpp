#include "platform/media/AudioPieceEncoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>

namespace media {

namespace {

int receivePackets(AVCodecContext* context, const AudioPiece& piece, EncodedPiece& encoded)
{
    for (;;) {
        PacketPtr packet = makePacket();
        if (!packet) {
            return AVERROR(ENOMEM);
        }
        const int status = avcodec_receive_packet(context, packet.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
            return 0;
        }
        if (status < 0) {
            return status;
        }
        if (packet->pts >= piece.keepFrom && packet->pts < piece.keepUntil) {
            encoded.packets.push_back(std::move(packet));
        }
    }
}

} // namespace

EncodedPiece encodePiece(const AudioPieceFormat& format, const AudioPiece& piece)
{
    EncodedPiece encoded;
    CodecContextPtr codec(avcodec_alloc_context3(format.codec));
    FramePtr frame = makeFrame();
    if (!codec || !frame || format.frameSamples <= 0) {
        encoded.status = AVERROR(ENOMEM);
        return encoded;
    }
    AVCodecContext* context = codec.get();
    context->sample_fmt = format.sampleFormat;
    context->sample_rate = format.sampleRateHz;
    av_channel_layout_default(&context->ch_layout, format.channelCount);
    context->time_base = AVRational { 1, format.sampleRateHz };
    context->bit_rate = format.bitRateBitsPerSecond;
    context->flags = format.flags;
    encoded.status = avcodec_open2(context, format.codec, nullptr);
    if (encoded.status < 0) {
        return encoded;
    }

    const int total = piece.samples ? piece.samples->nb_samples : 0;
    for (int done = 0; done < total && encoded.status == 0;) {
        const int count = std::min(format.frameSamples, total - done);
        av_frame_unref(frame.get());
        frame->nb_samples = count;
        frame->format = format.sampleFormat;
        frame->sample_rate = format.sampleRateHz;
        encoded.status = av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        if (encoded.status >= 0) {
            encoded.status = av_frame_get_buffer(frame.get(), 0);
        }
        if (encoded.status >= 0) {
            encoded.status = av_samples_copy(frame->extended_data, piece.samples->extended_data, 0,
                done, count, format.channelCount, format.sampleFormat);
        }
        if (encoded.status >= 0) {
            frame->pts = piece.firstSample + done;
            encoded.status = avcodec_send_frame(context, frame.get());
        }
        if (encoded.status >= 0) {
            encoded.status = receivePackets(context, piece, encoded);
        }
        encoded.status = std::min(encoded.status, 0);
        done += count;
    }
    if (encoded.status == 0) {
        encoded.status = avcodec_send_frame(context, nullptr);
    }
    if (encoded.status == 0) {
        encoded.status = receivePackets(context, piece, encoded);
    }
    return encoded;
}

} // namespace media
