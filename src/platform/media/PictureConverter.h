#pragma once

#include "platform/media/FfmpegPtr.h"
#include "platform/media/RowRunner.h"
#include "platform/media/VideoEncoder.h"

#include <QImage>
#include <utility>

namespace media {

// Turns pictures into frames an opened encoder takes: scaled to the encoder's shown
// size, converted to its pixel format, padded out to its coded size. Same-size pictures
// into 8-bit 4:2:0 take a direct conversion whose bands of rows run on the row runner;
// the rest go through swscale.
class PictureConverter {
public:
    explicit PictureConverter(const VideoEncoder& encoder, RowRunner rows = runRowsHere);

    void setRowRunner(RowRunner rows) { rows_ = rows ? std::move(rows) : RowRunner(runRowsHere); }

    // A frame owned by the caller, or null when the picture is empty or memory ran out.
    // The frame's pts is left for the caller.
    [[nodiscard]] FramePtr convert(const QImage& picture);

private:
    [[nodiscard]] bool prepareScaler(int sourceWidth, int sourceHeight);
    [[nodiscard]] bool convertsDirectly(const QImage& source) const;
    void convertDirectly(const QImage& source, AVFrame* frame) const;
    [[nodiscard]] bool scaleInto(const QImage& source, AVFrame* frame);

    const VideoEncoder& encoder_;
    RowRunner rows_;
    SwsContextPtr scaler_;
    int scalerSourceWidth_ = 0;
    int scalerSourceHeight_ = 0;
};

} // namespace media
