#include "platform/media/VideoEncoder.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <thread>

namespace media {

namespace {

constexpr int kMaxDimensionPixels = 16384;

bool isOdd(int value)
{
    return (value & 1) != 0;
}

int workerThreadCount()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : int(std::min(cores, 16U));
}

void applyQuality(AVCodecContext* context, const VideoCodecInfo& codec, int qualityValue)
{
    switch (codec.qualityControl) {
    case QualityControl::None:
        break;
    case QualityControl::QuantizerScale: {
        const int quantizer = quantizerForQuality(qualityValue);
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = FF_QP2LAMBDA * quantizer;
        context->qmin = 1;
        context->qmax = 31;
        break;
    }
    case QualityControl::RateFactor:
        if (qualityValue >= quality::Lossless) {
            av_opt_set_int(context->priv_data, "qp", 0, 0);
        } else {
            av_opt_set_double(context->priv_data, "crf", rateFactorForQuality(qualityValue), 0);
        }
        break;
    }
}

void applyColorDescription(AVCodecContext* context, AVPixelFormat format)
{
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(format);
    if (description == nullptr || (description->flags & AV_PIX_FMT_FLAG_RGB) != 0
        || description->nb_components < 3) {
        return;
    }
    // Standard-definition matrix: it is what the converter writes, and what players
    // assume for untagged QuickTime video.
    context->colorspace = AVCOL_SPC_SMPTE170M;
    context->color_primaries = AVCOL_PRI_SMPTE170M;
    context->color_trc = AVCOL_TRC_SMPTE170M;
    context->color_range = (format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P
                               || format == AV_PIX_FMT_YUVJ444P)
        ? AVCOL_RANGE_JPEG
        : AVCOL_RANGE_MPEG;
}

} // namespace

VideoEncoder openVideoEncoder(const VideoEncoderRequest& request)
{
    VideoEncoder result;
    result.codec = findVideoCodec(request.settings.codec);
    if (result.codec == nullptr) {
        result.error = AVERROR_ENCODER_NOT_FOUND;
        return result;
    }
    if (request.widthPixels < 1 || request.heightPixels < 1
        || request.widthPixels > kMaxDimensionPixels || request.heightPixels > kMaxDimensionPixels
        || request.timeBase.num < 1 || request.timeBase.den < 1) {
        result.error = AVERROR(EINVAL);
        return result;
    }
    const AVCodec* encoder = avcodec_find_encoder_by_name(result.codec->encoderName);
    if (encoder == nullptr) {
        result.error = AVERROR_ENCODER_NOT_FOUND;
        return result;
    }
    CodecContextPtr context(avcodec_alloc_context3(encoder));
    if (!context) {
        result.error = AVERROR(ENOMEM);
        return result;
    }

    result.depth = depthChoiceFor(*result.codec, request.settings.depth);
    result.widthPixels = request.widthPixels;
    result.heightPixels = request.heightPixels;

    const bool padWidth = result.codec->padsToEvenSize && isOdd(request.widthPixels);
    const bool padHeight = result.codec->padsToEvenSize && isOdd(request.heightPixels);
    context->width = request.widthPixels + (padWidth ? 1 : 0);
    context->height = request.heightPixels + (padHeight ? 1 : 0);
    context->pix_fmt = result.depth.pixelFormat;
    context->time_base = request.timeBase;
    context->sample_aspect_ratio = AVRational { 1, 1 };
    context->max_b_frames = 0;
    if (request.globalHeader) {
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (result.codec->profile != -99) {
        context->profile = result.codec->profile;
        av_opt_set_int(context->priv_data, "profile", result.codec->profile, 0);
    }
    applyColorDescription(context.get(), context->pix_fmt);
    applyQuality(context.get(), *result.codec, request.settings.quality);

    // Threads where the encoder has them; frame threads only delay packets, which keep
    // their order.
    if (request.threadCount > 0) {
        context->thread_count = request.threadCount;
    } else if ((encoder->capabilities & (AV_CODEC_CAP_FRAME_THREADS | AV_CODEC_CAP_SLICE_THREADS))
        != 0) {
        context->thread_count = workerThreadCount();
    } else if ((encoder->capabilities & AV_CODEC_CAP_OTHER_THREADS) != 0) {
        context->thread_count = 0; // the library picks its own thread count
    }
    if (result.codec->codecId == AV_CODEC_ID_MPEG4) {
        // Key frames only at the fixed interval, never at a change of scene, so the
        // pictures between two key frames can be encoded apart.
        context->gop_size = kMpeg4KeyFrameInterval;
        av_opt_set_int(context->priv_data, "sc_threshold", 1000000000, 0);
    }
    if (result.codec->codecId == AV_CODEC_ID_H264) {
        av_opt_set(context->priv_data, "preset", "faster", 0);
    }

    const int opened = avcodec_open2(context.get(), encoder, nullptr);
    if (opened < 0) {
        result.error = opened;
        return result;
    }
    result.context = std::move(context);
    return result;
}

bool codecWorksAtSize(const QString& code, int widthPixels, int heightPixels)
{
    VideoEncoderRequest request;
    request.settings.codec = code;
    request.widthPixels = widthPixels;
    request.heightPixels = heightPixels;
    return bool(openVideoEncoder(request));
}

int frameQualityFor(const VideoEncoder& encoder)
{
    if (!encoder || encoder.codec->qualityControl != QualityControl::QuantizerScale) {
        return 0;
    }
    return encoder.context->global_quality;
}

} // namespace media
