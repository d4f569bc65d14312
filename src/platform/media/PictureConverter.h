#pragma once

#include "platform/media/FfmpegPtr.h"
#include "platform/media/RowRunner.h"
#include "platform/media/VideoEncoder.h"

#include <QImage>
#include <array>
#include <mutex>
#include <utility>

namespace media {

// Turns pictures into frames an opened encoder takes: scaled to the encoder's shown
// size, converted to its pixel format, padded out to its coded size. Same-size pictures
// into 8-bit 4:2:0 take a direct conversion whose bands of rows run on the row runner;
// the rest go through swscale.
//
// It keeps what it needs of the encoder, so it may outlive it, and several threads may
// convert at once: pictures can be converted where they are made while the encoder
// encodes others.
class PictureConverter {
public:
    explicit PictureConverter(const VideoEncoder& encoder, RowRunner rows = runRowsHere);

    // Not while a picture is being converted.
    void setRowRunner(RowRunner rows) { rows_ = rows ? std::move(rows) : RowRunner(runRowsHere); }

    // A frame owned by the caller, or null when the picture is empty or memory ran out.
    // The frame's pts is left for the caller.
    [[nodiscard]] FramePtr convert(const QImage& picture);

    // Whether the frame has the pixel format and coded size of the frames made here.
    [[nodiscard]] bool fits(const AVFrame& frame) const;

    // Whether the frames made here are 8-bit 4:2:0 showing widthPixels x heightPixels, so
    // that pictures can be composed straight in them.
    [[nodiscard]] bool makesYuv420(int widthPixels, int heightPixels) const;

    // A frame like those convert() makes, from the same buffers, for a picture made
    // straight in the encoder's format: every byte of it, padding included, is left to
    // the caller. Null when memory ran out.
    [[nodiscard]] FramePtr emptyFrame() const;

private:
    [[nodiscard]] FramePtr blankFrame() const;
    [[nodiscard]] bool convertsDirectly(const QImage& source) const;
    void convertDirectly(const QImage& source, AVFrame* frame) const;
    [[nodiscard]] bool scaleInto(const QImage& source, AVFrame* frame);
    [[nodiscard]] bool prepareScaler(int sourceWidth, int sourceHeight);

    AVPixelFormat pixelFormat_;
    int widthPixels_;
    int heightPixels_;
    int codedWidth_;
    int codedHeight_;
    AVColorRange colorRange_;
    AVColorSpace colorSpace_;
    bool grayFromColor_;
    int frameQuality_;
    RowRunner rows_;

    // Frames' buffers are reused: a build converts thousands of pictures of one size,
    // and fresh buffers of that size cost page faults and let the heap grow. Every
    // frame has the layout of the first, which FFmpeg chose.
    BufferPoolPtr buffers_;
    int planeCount_ = 0;
    std::array<int, AV_NUM_DATA_POINTERS> lineSizes_ {};
    std::array<std::ptrdiff_t, AV_NUM_DATA_POINTERS> planeOffsets_ {};

    std::mutex scalerMutex_; // guards the scaler and its source size
    SwsContextPtr scaler_;
    int scalerSourceWidth_ = 0;
    int scalerSourceHeight_ = 0;
};

} // namespace media
