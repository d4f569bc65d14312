#pragma once

// Owning handles for FFmpeg objects. Every FFmpeg object in the program lives in one
// of these, so no error path can leak a context, frame or packet.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/buffer.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace media {

struct InputFormatDeleter {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

// An output context owns its AVIOContext when it opened one itself.
struct OutputFormatDeleter {
    void operator()(AVFormatContext* context) const
    {
        if (context == nullptr) {
            return;
        }
        if (context->oformat != nullptr && (context->oformat->flags & AVFMT_NOFILE) == 0) {
            avio_closep(&context->pb);
        }
        avformat_free_context(context);
    }
};

struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};

struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

struct SwsContextDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

struct SwrContextDeleter {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

struct BufferPoolDeleter {
    // Buffers still out go back to the system when they are let go.
    void operator()(AVBufferPool* pool) const { av_buffer_pool_uninit(&pool); }
};

struct DictionaryDeleter {
    void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};

using InputFormatPtr = std::unique_ptr<AVFormatContext, InputFormatDeleter>;
using OutputFormatPtr = std::unique_ptr<AVFormatContext, OutputFormatDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using SwsContextPtr = std::unique_ptr<SwsContext, SwsContextDeleter>;
using SwrContextPtr = std::unique_ptr<SwrContext, SwrContextDeleter>;
using BufferPoolPtr = std::unique_ptr<AVBufferPool, BufferPoolDeleter>;

[[nodiscard]] inline FramePtr makeFrame()
{
    return FramePtr(av_frame_alloc());
}
[[nodiscard]] inline PacketPtr makePacket()
{
    return PacketPtr(av_packet_alloc());
}

// FFmpeg's own text for an AVERROR value.
[[nodiscard]] inline std::string errorText(int averror)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, buffer, sizeof buffer);
    return buffer;
}

} // namespace media
