/*
 * Turns pictures into the samples of a one-track QuickTime file through FFmpeg. After createTrack
 * succeeds, each appended picture gets its end tick from the timeline and goes to one encoder or,
 * when runs are encoded at once, to the grouped encoder. Packets from either come together in
 * writePacket, which finds each one's length in pendingDurations_ by its pts and hands it to the
 * muxer. closeTrack must come last, since it alone flushes the encoders and writes the trailer.
 */
#include "platform/media/PictureTrackWriter.h"

#include "platform/media/GroupedVideoEncoder.h"
#include "platform/media/MovieTimeScale.h"
#include "platform/media/PictureConverter.h"
#include "platform/media/VideoEncoder.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <limits>

namespace media {

namespace {

// A scale this fine still gives a five-minute sample room in QuickTime's 32-bit
// sample durations.
constexpr int kMaxTimeScale = 10000000;

// Sample durations in a QuickTime sample table are 32-bit.
constexpr std::int64_t kMaxContainerTicks = std::numeric_limits<std::int32_t>::max();

} // namespace

// Constructor and destructor are defined here because the header only forward-declares the encoder
// types, and unique_ptr needs them complete to delete them.
PictureTrackWriter::PictureTrackWriter() = default;

PictureTrackWriter::~PictureTrackWriter()
{
    close();
}

// Always returns false, so a caller can record the error and leave in one statement.
bool PictureTrackWriter::fail(int averror)
{
    lastError_ = averror;
    return false;
}

bool PictureTrackWriter::isOpen() const
{
    return output_ != nullptr;
}

// The encoder, output and stream stay in locals until the header is written, so a failure on the
// way releases them and leaves the writer closed.
bool PictureTrackWriter::createTrack(
    const QString& moviePath, int widthPixels, int heightPixels, double framesPerSecond)
{
    lastError_ = 0;
    if (isOpen()) {
        return fail(AVERROR(EBUSY));
    }
    close();
    const VideoCodecInfo* codec = findVideoCodec(settings_.codec);
    if (codec == nullptr) {
        return fail(AVERROR_ENCODER_NOT_FOUND);
    }
    const int limit
        = codec->maxTimeBaseDenominator > 0 ? codec->maxTimeBaseDenominator : kMaxTimeScale;
    timeScale_ = movieTimeScale(framesPerSecond, limit);

    VideoEncoderRequest request;
    request.settings = settings_;
    request.widthPixels = widthPixels;
    request.heightPixels = heightPixels;
    request.timeBase = AVRational { 1, timeScale_ };
    const int runPictures = jobs_ ? GroupedVideoEncoder::runPicturesFor(*codec) : 0;
    if (runPictures > 0) {
        // Several runs at once keep the cores busy, one thread each; the codec headers
        // in the file come from an encoder opened as theirs are.
        request.threadCount = 1;
    }
    auto encoder = std::make_unique<VideoEncoder>(openVideoEncoder(request));
    if (!*encoder) {
        return fail(encoder->error);
    }

    AVFormatContext* rawOutput = nullptr;
    int status = avformat_alloc_output_context2(&rawOutput, nullptr, "mov", nullptr);
    OutputFormatPtr output(rawOutput);
    if (status < 0 || !output) {
        return fail(status < 0 ? status : AVERROR(ENOMEM));
    }
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    if (stream == nullptr) {
        return fail(AVERROR(ENOMEM));
    }
    status = avcodec_parameters_from_context(stream->codecpar, encoder->context.get());
    if (status < 0) {
        return fail(status);
    }
    stream->time_base = request.timeBase;
    // Raw video keeps the tag copied from the encoder; other codecs are marked with the four
    // characters of their code.
    if (codec->codecId != AV_CODEC_ID_RAWVIDEO) {
        const QByteArray tag = codec->code.toLatin1();
        stream->codecpar->codec_tag = MKTAG(tag[0], tag[1], tag[2], tag[3]);
    }

    AVDictionary* ioOptions = nullptr;
    av_dict_set(&ioOptions, "protocol_whitelist", "file", 0);
    // The explicit protocol keeps FFmpeg from reading the start of a name such as "a:b.mov" as a
    // protocol.
    const QByteArray url = "file:" + QFile::encodeName(moviePath);
    status = avio_open2(&output->pb, url.constData(), AVIO_FLAG_WRITE, nullptr, &ioOptions);
    // avio_open2 leaves the options it did not use in the dictionary, so it is freed whether or
    // not the file opened.
    av_dict_free(&ioOptions);
    if (status < 0) {
        return fail(status);
    }
    status = avformat_write_header(output.get(), nullptr);
    if (status < 0) {
        return fail(status);
    }

    // The muxer may refine the stream's time base; samples must fit in both.
    maxSampleTicks_
        = av_rescale_q_rnd(kMaxContainerTicks, stream->time_base, request.timeBase, AV_ROUND_DOWN);
    // With a limit of 0 ticks the loop in addConvertedPicture would never advance. As an example
    // of the limit, if 1/600 became 1/19200 in the stream, 2147483647 stream ticks would round
    // down to 67108863 encoder ticks.
    maxSampleTicks_ = std::max<std::int64_t>(maxSampleTicks_, 1);

    encoder_ = std::move(encoder);
    converter_ = std::make_shared<PictureConverter>(*encoder_, rows_);
    if (runPictures > 0) {
        grouped_ = std::make_unique<GroupedVideoEncoder>(
            request, runPictures, runsAtOnce_, picturesWaiting_, picturesMadeLater_, jobs_);
    }
    output_ = std::move(output);
    stream_ = stream;
    timeline_ = PictureTimeline(timeScale_);
    nextPts_ = 0;
    sampleCount_ = 0;
    pendingDurations_.clear();
    return true;
}

void PictureTrackWriter::setRowRunner(RowRunner rows)
{
    rows_ = std::move(rows);
    if (converter_) {
        converter_->setRowRunner(rows_);
    }
}

void PictureTrackWriter::setJobRunner(
    JobRunner jobs, int runsAtOnce, int picturesWaiting, int picturesMadeLater)
{
    jobs_ = std::move(jobs);
    runsAtOnce_ = std::max(runsAtOnce, 1);
    picturesWaiting_ = std::max(picturesWaiting, 1);
    picturesMadeLater_ = std::max(picturesMadeLater, 1);
}

void PictureTrackWriter::setFrameDuration(double seconds)
{
    frameDurationSeconds_ = PictureTimeline::askedSeconds(seconds);
}

// Before a track is open there is no time scale to round to, so the asked duration is returned as
// it is. At 1000 ticks a second, 1/30 s reads back as 0.033 once open.
double PictureTrackWriter::frameDuration() const
{
    return isOpen() ? timeline_.lastingSeconds(frameDurationSeconds_) : frameDurationSeconds_;
}

// close() keeps nextPts_ and timeScale_, so the length can still be read after the track is
// finished.
double PictureTrackWriter::durationSeconds() const
{
    return double(nextPts_) / double(timeScale_);
}

bool PictureTrackWriter::addPicture(const QImage& picture)
{
    lastError_ = 0;
    if (!isOpen()) {
        return fail(AVERROR(EINVAL));
    }
    // Checked first because convert() also gives null for an empty picture, which would then be
    // reported as lack of memory.
    if (picture.isNull()) {
        return fail(AVERROR(EINVAL));
    }
    FramePtr frame = converter_->convert(picture);
    if (!frame) {
        return fail(AVERROR(ENOMEM));
    }
    return addConvertedPicture(std::move(frame));
}

bool PictureTrackWriter::addConvertedPicture(FramePtr frame)
{
    lastError_ = 0;
    // A frame made for another track's encoder would be read with the wrong layout.
    if (!isOpen() || (frame && !converter_->fits(*frame))) {
        return fail(AVERROR(EINVAL));
    }
    // The converter gives no frame only when memory ran out.
    if (!frame) {
        return fail(AVERROR(ENOMEM));
    }

    // Appended only after the checks, so a rejected frame takes up no time.
    const std::int64_t endPts = timeline_.append(frameDurationSeconds_);

    // With 2500 ticks to fill and a limit of 1000, the frame is sent three times, lasting 1000,
    // 1000 and 500 ticks.
    while (nextPts_ < endPts) {
        const std::int64_t ticks = std::min(endPts - nextPts_, maxSampleTicks_);
        frame->pts = nextPts_;
        // Stored before sending, as sendFrame may write this very packet before it returns.
        pendingDurations_[nextPts_] = ticks;
        if (!sendFrame(frame.get())) {
            return false;
        }
        nextPts_ += ticks;
    }
    return true;
}

bool PictureTrackWriter::addDeferredPicture(PictureMaker make)
{
    lastError_ = 0;
    if (!isOpen() || !make) {
        return fail(AVERROR(EINVAL));
    }
    // A picture of several samples is sent several times: it is made once, here.
    PictureTimeline planned = timeline_;
    // Planned on a copy because addConvertedPicture appends to timeline_ itself; the picture would
    // otherwise be timed twice.
    const std::int64_t endPts = planned.append(frameDurationSeconds_);
    if (!grouped_ || endPts - nextPts_ > maxSampleTicks_) {
        return addConvertedPicture(make());
    }

    // The picture's time is taken now, before it exists, so later pictures can be placed without
    // waiting for it.
    timeline_ = planned;
    const std::int64_t pts = nextPts_;
    pendingDurations_[pts] = endPts - pts;
    nextPts_ = endPts;
    // The job holds its own share of the converter, so its check does not depend on the writer
    // keeping one.
    const int status = grouped_->send(
        [make = std::move(make), converter = converter_](FramePtr& picture) {
            picture = make();
            if (!picture) {
                return AVERROR(ENOMEM);
            }
            return converter->fits(*picture) ? 0 : AVERROR(EINVAL);
        },
        pts);
    if (status < 0) {
        return fail(status);
    }
    return drainGroupedPackets(false);
}

// A null frame means the end of the track: what the encoders still hold is drained. Draining after
// every frame also keeps the single encoder from refusing input because its output is full.
bool PictureTrackWriter::sendFrame(AVFrame* frame)
{
    if (grouped_) {
        if (frame == nullptr) {
            return drainGroupedPackets(true);
        }
        const int status = grouped_->send(frame);
        if (status < 0) {
            return fail(status);
        }
        return drainGroupedPackets(false);
    }
    const int status = avcodec_send_frame(encoder_->context.get(), frame);
    if (status < 0) {
        return fail(status);
    }
    return drainPackets();
}

bool PictureTrackWriter::drainGroupedPackets(bool wait)
{
    std::vector<PacketPtr> packets;
    const int status = grouped_->receive(packets, wait);
    // Packets that arrived along with an error are still written before the error is reported.
    for (const PacketPtr& packet : packets) {
        if (!writePacket(packet.get())) {
            return false;
        }
    }
    return status < 0 ? fail(status) : true;
}

bool PictureTrackWriter::drainPackets()
{
    PacketPtr packet = makePacket();
    if (!packet) {
        return fail(AVERROR(ENOMEM));
    }
    for (;;) {
        int status = avcodec_receive_packet(encoder_->context.get(), packet.get());
        // Neither is a failure: the encoder wants another frame, or it has been flushed and is
        // empty.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
            return true;
        }
        if (status < 0) {
            return fail(status);
        }
        if (!writePacket(packet.get())) {
            return false;
        }
    }
}

bool PictureTrackWriter::writePacket(AVPacket* packet)
{
    // Without reordering every packet is the picture sent with the same pts.
    const auto pending = pendingDurations_.find(packet->pts);
    if (pending != pendingDurations_.end()) {
        packet->duration = pending->second;
        pendingDurations_.erase(pending);
    }
    // Decode order equals display order here, so both stamps agree. Duration and stamps must be
    // set before the rescale, which converts all three from encoder to stream ticks.
    packet->dts = packet->pts;
    packet->stream_index = stream_->index;
    av_packet_rescale_ts(packet, encoder_->context->time_base, stream_->time_base);
    // The muxer takes over the packet's data and leaves it blank, so drainPackets can fill the
    // same packet again.
    const int status = av_interleaved_write_frame(output_.get(), packet);
    if (status < 0) {
        return fail(status);
    }
    ++sampleCount_;
    return true;
}

bool PictureTrackWriter::closeTrack()
{
    lastError_ = 0;
    if (!isOpen()) {
        return fail(AVERROR(EINVAL));
    }
    bool written = sendFrame(nullptr);
    if (written) {
        const int status = av_write_trailer(output_.get());
        if (status < 0) {
            written = fail(status);
        }
    }
    // Closing writes out buffered data and can fail by itself. It happens even after an earlier
    // failure, whose error is then the one kept.
    const int closed = avio_closep(&output_->pb);
    if (written && closed < 0) {
        written = fail(closed);
    }
    close();
    return written;
}

// Leaves lastError_ alone, so closeTrack's error survives. stream_ belongs to output_ and is
// cleared with it; only the writer's share of the converter is dropped.
void PictureTrackWriter::close()
{
    grouped_.reset();
    converter_.reset();
    encoder_.reset();
    output_.reset();
    stream_ = nullptr;
    pendingDurations_.clear();
}

} // namespace media
