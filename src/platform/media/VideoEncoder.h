#pragma once

#include "platform/media/CompressionSettings.h"
#include "platform/media/FfmpegPtr.h"
#include "platform/media/VideoCodecCatalog.h"

namespace media {

// What an encoder is opened for.
struct VideoEncoderRequest {
    CompressionSettings settings;
    int widthPixels = 0;
    int heightPixels = 0;
    AVRational timeBase { 1, 1000 };
    bool globalHeader = true; // containers such as QuickTime keep the codec headers apart
    int threadCount = 0; // 0: as many as the encoder puts to use
};

// MPEG-4 video puts a key frame every this many pictures (FFmpeg's default, written down
// so that runs of pictures between key frames can be encoded apart).
inline constexpr int kMpeg4KeyFrameInterval = 12;

// An opened encoder, or the AVERROR value that kept it from opening.
struct VideoEncoder {
    CodecContextPtr context; // null when opening failed
    const VideoCodecInfo* codec = nullptr;
    DepthChoice depth;
    int widthPixels = 0; // the picture size shown
    int heightPixels = 0;
    int error = 0;

    [[nodiscard]] explicit operator bool() const { return context != nullptr; }
    // The encoded and stored size, one larger than the picture where the codec needs
    // even sizes.
    [[nodiscard]] int codedWidth() const { return context ? context->width : 0; }
    [[nodiscard]] int codedHeight() const { return context ? context->height : 0; }
};

// Opens the encoder that writes the requested codec at that size, with the quality
// and depth mapped onto the encoder's own settings. B-frames are off, so every picture
// sent comes out as one packet, in order.
[[nodiscard]] VideoEncoder openVideoEncoder(const VideoEncoderRequest& request);

// Whether the codec can be written at that size (several codecs accept only some sizes).
[[nodiscard]] bool codecWorksAtSize(const QString& code, int widthPixels, int heightPixels);

// The per-picture quality the MPEG-style encoders read from their frames.
[[nodiscard]] int frameQualityFor(const VideoEncoder& encoder);

} // namespace media
