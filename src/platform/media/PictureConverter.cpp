#include "platform/media/PictureConverter.h"

#include "platform/media/Yuv420Conversion.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstring>
#include <thread>

namespace media {

namespace {

// QImage's 32-bit formats are one native-endian 0xAARRGGBB word per pixel, which is
// what FFmpeg calls RGB32.
constexpr AVPixelFormat kQImagePixelFormat = AV_PIX_FMT_RGB32;

// Repeats the last written column and row of every plane into the padding that an
// even-sized encoding adds, so the encoder sees no stray edge.
void fillPadding(AVFrame* frame, int shownWidth, int shownHeight)
{
    const AVPixFmtDescriptor* description
        = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    if (description == nullptr || (description->flags & AV_PIX_FMT_FLAG_PLANAR) == 0
        || (description->flags & AV_PIX_FMT_FLAG_BITSTREAM) != 0) {
        return;
    }
    const int bytesPerSample = (description->comp[0].depth + 7) / 8;
    const int planes = av_pix_fmt_count_planes(static_cast<AVPixelFormat>(frame->format));
    for (int plane = 0; plane < planes; ++plane) {
        const bool chroma = plane == 1 || plane == 2;
        const int shiftX = chroma ? description->log2_chroma_w : 0;
        const int shiftY = chroma ? description->log2_chroma_h : 0;
        const int filledWidth = AV_CEIL_RSHIFT(shownWidth, shiftX);
        const int filledHeight = AV_CEIL_RSHIFT(shownHeight, shiftY);
        const int codedWidth = AV_CEIL_RSHIFT(frame->width, shiftX);
        const int codedHeight = AV_CEIL_RSHIFT(frame->height, shiftY);
        uint8_t* data = frame->data[plane];
        const int stride = frame->linesize[plane];
        for (int y = 0; y < filledHeight; ++y) {
            uint8_t* row = data + std::ptrdiff_t(y) * stride;
            for (int x = filledWidth; x < codedWidth; ++x) {
                std::memcpy(row + std::ptrdiff_t(x) * bytesPerSample,
                    row + std::ptrdiff_t(filledWidth - 1) * bytesPerSample, bytesPerSample);
            }
        }
        for (int y = filledHeight; y < codedHeight; ++y) {
            std::memcpy(data + std::ptrdiff_t(y) * stride,
                data + std::ptrdiff_t(filledHeight - 1) * stride,
                std::size_t(codedWidth) * std::size_t(bytesPerSample));
        }
    }
}

// Converting a movie-sized picture on one core takes longer than encoding it on all
// of them; swscale cuts the picture into bands, one per thread, with the same result.
int scalerThreadCount()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : int(std::min(cores, 8U));
}

void keepAlive(void* /*opaque*/, uint8_t* /*data*/) { }

// swscale takes 4:2:0 colour from pairs of pixels, and on a row of odd width it reads the
// lone last pixel's partner past the row's end: the next row's first pixel, or past the
// picture on its last row. A copy whose rows repeat their last pixel gives the lone pixel
// its own colour and keeps every read inside the buffer.
QImage withEvenRows(const QImage& picture)
{
    if (picture.width() % 2 == 0) {
        return picture;
    }
    QImage padded(picture.width() + 1, picture.height(), picture.format());
    if (padded.isNull()) {
        return padded;
    }
    const auto rowBytes = std::size_t(picture.width()) * 4;
    for (int y = 0; y < picture.height(); ++y) {
        uchar* row = padded.scanLine(y);
        std::memcpy(row, picture.constScanLine(y), rowBytes);
        std::memcpy(row + rowBytes, row + rowBytes - 4, 4);
    }
    return padded;
}

// The picture as a frame that borrows its pixels (the picture outlives the frame), so
// handing it to the scaler copies nothing.
FramePtr borrowedFrame(const QImage& picture)
{
    FramePtr frame = makeFrame();
    if (!frame) {
        return nullptr;
    }
    // swscale only reads its source; the buffer is marked read-only all the same.
    auto* bits = const_cast<uint8_t*>(picture.constBits());
    frame->buf[0] = av_buffer_create(
        bits, std::size_t(picture.sizeInBytes()), keepAlive, nullptr, AV_BUFFER_FLAG_READONLY);
    if (frame->buf[0] == nullptr) {
        return nullptr;
    }
    frame->data[0] = bits;
    frame->linesize[0] = int(picture.bytesPerLine());
    frame->format = kQImagePixelFormat;
    frame->width = picture.width();
    frame->height = picture.height();
    return frame;
}

// Neutral chroma turns a colour picture into its grays.
void neutralizeChroma(AVFrame* frame)
{
    const AVPixFmtDescriptor* description
        = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    if (description == nullptr || description->comp[0].depth != 8) {
        return;
    }
    const int chromaHeight = AV_CEIL_RSHIFT(frame->height, description->log2_chroma_h);
    for (int plane = 1; plane <= 2; ++plane) {
        std::memset(frame->data[plane], 128, std::size_t(frame->linesize[plane]) * chromaHeight);
    }
}

} // namespace

PictureConverter::PictureConverter(const VideoEncoder& encoder, RowRunner rows)
    : pixelFormat_(encoder.depth.pixelFormat)
    , widthPixels_(encoder.widthPixels)
    , heightPixels_(encoder.heightPixels)
    , codedWidth_(encoder.codedWidth())
    , codedHeight_(encoder.codedHeight())
    , colorRange_(encoder ? encoder.context->color_range : AVCOL_RANGE_UNSPECIFIED)
    , colorSpace_(encoder ? encoder.context->colorspace : AVCOL_SPC_UNSPECIFIED)
    , grayFromColor_(encoder.depth.grayFromColor)
    , frameQuality_(frameQualityFor(encoder))
    , rows_(rows ? std::move(rows) : RowRunner(runRowsHere))
{
    // Planes laid out by FFmpeg in one buffer can be laid out again in a pooled one. A
    // palette is left to a fresh buffer each time.
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(pixelFormat_);
    FramePtr sample = blankFrame();
    if (description == nullptr || (description->flags & AV_PIX_FMT_FLAG_PAL) != 0 || !sample
        || av_frame_get_buffer(sample.get(), 0) < 0 || sample->buf[0] == nullptr
        || sample->buf[1] != nullptr) {
        return;
    }
    for (planeCount_ = 0;
         planeCount_ < AV_NUM_DATA_POINTERS && sample->data[planeCount_] != nullptr;
         ++planeCount_) {
        lineSizes_[planeCount_] = sample->linesize[planeCount_];
        planeOffsets_[planeCount_] = sample->data[planeCount_] - sample->buf[0]->data;
    }
    buffers_.reset(av_buffer_pool_init(sample->buf[0]->size, nullptr));
}

FramePtr PictureConverter::blankFrame() const
{
    if (pixelFormat_ == AV_PIX_FMT_NONE || codedWidth_ <= 0 || codedHeight_ <= 0) {
        return nullptr;
    }
    FramePtr frame = makeFrame();
    if (!frame) {
        return nullptr;
    }
    frame->format = pixelFormat_;
    frame->width = codedWidth_;
    frame->height = codedHeight_;
    frame->color_range = colorRange_;
    frame->colorspace = colorSpace_;
    return frame;
}

bool PictureConverter::fits(const AVFrame& frame) const
{
    return frame.format == pixelFormat_ && frame.width == codedWidth_
        && frame.height == codedHeight_;
}

bool PictureConverter::makesYuv420(int widthPixels, int heightPixels) const
{
    return (pixelFormat_ == AV_PIX_FMT_YUV420P || pixelFormat_ == AV_PIX_FMT_YUVJ420P)
        && widthPixels == widthPixels_ && heightPixels == heightPixels_;
}

FramePtr PictureConverter::emptyFrame() const
{
    FramePtr frame = blankFrame();
    if (!frame) {
        return nullptr;
    }
    if (buffers_) {
        frame->buf[0] = av_buffer_pool_get(buffers_.get());
        if (frame->buf[0] == nullptr) {
            return nullptr;
        }
        for (int plane = 0; plane < planeCount_; ++plane) {
            frame->data[plane] = frame->buf[0]->data + planeOffsets_[plane];
            frame->linesize[plane] = lineSizes_[plane];
        }
    } else if (av_frame_get_buffer(frame.get(), 0) < 0) {
        return nullptr;
    }
    if (frameQuality_ > 0) {
        frame->quality = frameQuality_;
    }
    return frame;
}

bool PictureConverter::convertsDirectly(const QImage& source) const
{
    return (pixelFormat_ == AV_PIX_FMT_YUV420P || pixelFormat_ == AV_PIX_FMT_YUVJ420P)
        && source.width() == widthPixels_ && source.height() == heightPixels_
        && Yuv420Conversion::handlesSize(source.width(), source.height());
}

void PictureConverter::convertDirectly(const QImage& source, AVFrame* frame) const
{
    const Yuv420Conversion conversion(colorRange_ == AVCOL_RANGE_JPEG);
    const Rgb32Pixels pixels { source.constBits(), source.bytesPerLine(), source.width(),
        source.height() };
    const Yuv420Planes planes { frame->data[0], frame->linesize[0], frame->data[1],
        frame->linesize[1], frame->data[2], frame->linesize[2] };
    rows_(source.height() / 2, [&](int firstChromaRow, int endChromaRow) {
        conversion.convertRows(pixels, planes, firstChromaRow, endChromaRow);
    });
}

bool PictureConverter::prepareScaler(int sourceWidth, int sourceHeight)
{
    if (scaler_ && sourceWidth == scalerSourceWidth_ && sourceHeight == scalerSourceHeight_) {
        return true;
    }
    // The JPEG-range formats are the plain ones with full range, which is set below;
    // named as such they only earn a warning from swscale.
    AVPixelFormat target = pixelFormat_;
    if (target == AV_PIX_FMT_YUVJ420P) {
        target = AV_PIX_FMT_YUV420P;
    }
    // Same-size pictures into an RGB format take swscale's direct packed-RGB path (its
    // general path subsamples colour even between RGB formats); the full-chroma flags
    // keep colour edges sharp wherever the target has full-resolution chroma.
    const AVPixFmtDescriptor* targetDescription = av_pix_fmt_desc_get(target);
    const bool rgbTarget
        = targetDescription != nullptr && (targetDescription->flags & AV_PIX_FMT_FLAG_RGB) != 0;
    const bool sameSize = sourceWidth == widthPixels_ && sourceHeight == heightPixels_;
    const int flags = (rgbTarget && sameSize)
        ? SWS_POINT
        : SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;
    scaler_.reset(sws_alloc_context());
    if (!scaler_) {
        return false;
    }
    SwsContext* scaler = scaler_.get();
    const bool configured = av_opt_set_int(scaler, "srcw", sourceWidth, 0) >= 0
        && av_opt_set_int(scaler, "srch", sourceHeight, 0) >= 0
        && av_opt_set_int(scaler, "src_format", kQImagePixelFormat, 0) >= 0
        && av_opt_set_int(scaler, "dstw", widthPixels_, 0) >= 0
        && av_opt_set_int(scaler, "dsth", heightPixels_, 0) >= 0
        && av_opt_set_int(scaler, "dst_format", target, 0) >= 0
        && av_opt_set_int(scaler, "sws_flags", flags, 0) >= 0
        && av_opt_set_int(scaler, "threads", scalerThreadCount(), 0) >= 0
        && sws_init_context(scaler, nullptr, nullptr) >= 0;
    if (!configured) {
        scaler_.reset();
        return false;
    }
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(target);
    const bool yuv = description != nullptr && (description->flags & AV_PIX_FMT_FLAG_RGB) == 0
        && description->nb_components >= 3;
    if (yuv) {
        const bool fullRange = colorRange_ == AVCOL_RANGE_JPEG;
        const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
        sws_setColorspaceDetails(
            scaler_.get(), coefficients, 1, coefficients, fullRange ? 1 : 0, 0, 1 << 16, 1 << 16);
    }
    scalerSourceWidth_ = sourceWidth;
    scalerSourceHeight_ = sourceHeight;
    return true;
}

FramePtr PictureConverter::convert(const QImage& picture)
{
    if (picture.isNull()) {
        return nullptr;
    }
    // Straight (not premultiplied) alpha is what codecs with alpha store.
    QImage source = picture;
    if (source.format() != QImage::Format_ARGB32 && source.format() != QImage::Format_RGB32) {
        source = source.convertToFormat(QImage::Format_ARGB32);
    }
    const bool direct = convertsDirectly(source);
    if (source.isNull()) {
        return nullptr;
    }

    FramePtr frame = emptyFrame();
    if (!frame) {
        return nullptr;
    }
    if (direct) {
        convertDirectly(source, frame.get());
    } else if (!scaleInto(source, frame.get())) {
        return nullptr;
    }
    if (grayFromColor_) {
        neutralizeChroma(frame.get());
    }
    if (frame->width != widthPixels_ || frame->height != heightPixels_) {
        fillPadding(frame.get(), widthPixels_, heightPixels_);
    }
    return frame;
}

bool PictureConverter::scaleInto(const QImage& source, AVFrame* frame)
{
    // The scaler writes the shown size: a view of the frame's buffers at that size keeps
    // it out of the padding, which convert() fills.
    const QImage rows = withEvenRows(source);
    if (rows.isNull()) {
        return false;
    }
    const FramePtr input = borrowedFrame(rows);
    FramePtr shown = makeFrame();
    if (!input || !shown || av_frame_ref(shown.get(), frame) < 0) {
        return false;
    }
    input->width = source.width();
    shown->width = widthPixels_;
    shown->height = heightPixels_;
    const std::lock_guard lock(scalerMutex_);
    return prepareScaler(source.width(), source.height())
        && sws_scale_frame(scaler_.get(), shown.get(), input.get()) >= 0;
}

} // namespace media
