#pragma once

#include "platform/media/CompressionSettings.h"
#include "platform/media/FfmpegPtr.h"
#include "platform/media/JobRunner.h"
#include "platform/media/PictureTimeline.h"
#include "platform/media/RowRunner.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace media {

class GroupedVideoEncoder;
class PictureConverter;
struct VideoEncoder;

// Writes pictures into the video track of a new QuickTime movie file. Each appended
// picture is one sample lasting the frame duration in force, so a slide shown for five
// seconds is one five-second sample, and transition pictures are samples of one frame
// period. Used from one thread at a time; it never touches widgets.
class PictureTrackWriter {
public:
    PictureTrackWriter();
    ~PictureTrackWriter();
    PictureTrackWriter(const PictureTrackWriter&) = delete;
    PictureTrackWriter& operator=(const PictureTrackWriter&) = delete;

    // The compression, set before createTrack; changes afterwards apply to the next track.
    void setCompressionCodec(const QString& code) { settings_.codec = code; }
    [[nodiscard]] QString compressionCodec() const { return settings_.codec; }
    void setQuality(int qualityValue) { settings_.quality = qualityValue; }
    [[nodiscard]] int quality() const { return settings_.quality; }
    void setDepth(int depthValue) { settings_.depth = depthValue; }
    [[nodiscard]] int depth() const { return settings_.depth; }
    void setSettings(const CompressionSettings& settings) { settings_ = settings; }
    [[nodiscard]] const CompressionSettings& settings() const { return settings_; }

    // Where the rows of a picture are converted for the encoder, for the open track and
    // those after it; the calling thread when none is set.
    void setRowRunner(RowRunner rows);
    // Where runs of pictures between key frames are encoded at once, each with its own
    // encoder, for codecs whose runs are independent; set before createTrack. At most
    // runsAtOnce runs encode at a time, at most picturesWaiting appended pictures wait
    // for them and at most picturesMadeLater deferred ones (appending waits beyond).
    // Without a runner, or for other codecs, one encoder takes every picture on the
    // calling thread.
    void setJobRunner(JobRunner jobs, int runsAtOnce, int picturesWaiting, int picturesMadeLater);
    // Whether the open track encodes runs at once, so that deferred pictures are made
    // on the threads that encode them.
    [[nodiscard]] bool encodesInRuns() const { return grouped_ != nullptr; }

    // Creates the movie file at moviePath (replacing its contents) with one video track
    // of that size, timed for pictures of 1/framesPerSecond seconds and whole
    // milliseconds. False with lastError() set when the codec cannot write at that
    // size or the file cannot be written.
    [[nodiscard]] bool createTrack(
        const QString& moviePath, int widthPixels, int heightPixels, double framesPerSecond);
    [[nodiscard]] bool isOpen() const;

    // How long each picture appended next lasts. Reading it back gives the duration in
    // force: at least one tick of the movie's time scale, at most kMaxPictureSeconds.
    void setFrameDuration(double seconds);
    [[nodiscard]] double frameDuration() const;
    static constexpr double kMaxPictureSeconds = PictureTimeline::kMaxPictureSeconds;

    // Appends one picture, scaled to the track's size when it differs. A picture longer
    // than a sample can hold is written as several samples of the same picture.
    [[nodiscard]] bool addPicture(const QImage& picture);

    // Converts pictures for the open track's encoder (null when no track is open). It may
    // be used on other threads while this writer encodes, so that the thread that adds
    // pictures only encodes them; it outlives the track.
    [[nodiscard]] std::shared_ptr<PictureConverter> pictureConverter() const { return converter_; }
    // Appends one picture made by pictureConverter() for the open track, as addPicture does.
    [[nodiscard]] bool addConvertedPicture(FramePtr converted);

    // Makes a picture as pictureConverter() does; null when it cannot.
    using PictureMaker = std::function<FramePtr()>;
    // Appends a picture made later, timed now as addConvertedPicture times it. When the
    // track encodes runs at once, make is called on the thread that encodes the picture
    // just before it does, and what it holds is let go then; it is never called when
    // the track is closed first. Otherwise it is called here, at once. A picture it
    // does not make fails the track: with AVERROR(ENOMEM) for none, AVERROR(EINVAL) for
    // one that does not fit the track; a deferred one's failure is reported by a later
    // append or by closeTrack.
    [[nodiscard]] bool addDeferredPicture(PictureMaker make);

    // Finishes the track and the movie file; the file is a playable movie afterwards.
    [[nodiscard]] bool closeTrack();
    // Releases the encoder and the file; a track that was not closed is left unfinished.
    void close();

    // 0, or the AVERROR value of the last operation that failed.
    [[nodiscard]] int lastError() const { return lastError_; }
    // Samples written so far, and the track's length in seconds.
    [[nodiscard]] std::int64_t sampleCount() const { return sampleCount_; }
    [[nodiscard]] double durationSeconds() const;
    // How the pictures appended so far are timed, to plan ones yet to come: a copy's
    // append() gives where each would end.
    [[nodiscard]] const PictureTimeline& timeline() const { return timeline_; }

private:
    [[nodiscard]] bool fail(int averror);
    [[nodiscard]] bool sendFrame(AVFrame* frame);
    [[nodiscard]] bool drainPackets();
    [[nodiscard]] bool drainGroupedPackets(bool wait);
    [[nodiscard]] bool writePacket(AVPacket* packet);

    CompressionSettings settings_;
    double frameDurationSeconds_ = 1.0 / 30.0;
    RowRunner rows_;
    JobRunner jobs_;
    int runsAtOnce_ = 1;
    int picturesWaiting_ = 1;
    int picturesMadeLater_ = 1;
    int lastError_ = 0;

    std::unique_ptr<VideoEncoder> encoder_;
    std::shared_ptr<PictureConverter> converter_;
    std::unique_ptr<GroupedVideoEncoder> grouped_; // null when one encoder takes all
    OutputFormatPtr output_;
    AVStream* stream_ = nullptr;
    int timeScale_ = 1000;
    std::int64_t maxSampleTicks_ = 0;
    PictureTimeline timeline_;
    std::int64_t nextPts_ = 0;
    std::int64_t sampleCount_ = 0;
    std::map<std::int64_t, std::int64_t> pendingDurations_; // pts -> ticks, until encoded
};

} // namespace media
