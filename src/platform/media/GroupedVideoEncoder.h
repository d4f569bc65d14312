#pragma once

#include "platform/media/FfmpegPtr.h"
#include "platform/media/JobRunner.h"
#include "platform/media/VideoEncoder.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace media {

// Encodes a track as runs of pictures that each start at a key frame, with one encoder
// per run and several runs at once, and gives the packets back in the order of the
// pictures. A run holds nothing of the runs before it, so this works for codecs whose
// key frames fall at a fixed interval and for those that code every picture alone.
// Used from one thread; the encoding runs in jobs handed to the job runner.
class GroupedVideoEncoder {
public:
    struct Run;
    struct Shared;

    // Makes a picture when its run's job comes to it, on that job's thread: 0 with the
    // frame in picture, or an AVERROR value.
    using PictureMaker = std::function<int(FramePtr& picture)>;

    // request: what each run's encoder is opened with; runPictures: pictures per run
    // (the key-frame interval); runsAtOnce: how many runs may be encoding at a time;
    // picturesWaiting: how many handed-over pictures may wait for their run's encoder,
    // all runs together, which bounds the memory they hold; makersWaiting: the same for
    // pictures handed over as makers, which hold only what they share.
    GroupedVideoEncoder(VideoEncoderRequest request, int runPictures, int runsAtOnce,
        int picturesWaiting, int makersWaiting, JobRunner jobs);
    // Stops the runs still encoding without waiting for them.
    ~GroupedVideoEncoder();
    GroupedVideoEncoder(const GroupedVideoEncoder&) = delete;
    GroupedVideoEncoder& operator=(const GroupedVideoEncoder&) = delete;

    // Takes a picture (a reference to its buffers). Waits while picturesWaiting pictures
    // wait, or while runsAtOnce runs are encoding and a new one must start. 0, or the
    // AVERROR value of a failed run.
    [[nodiscard]] int send(const AVFrame* frame);
    // Takes a picture to be made by its run's job just before it is encoded, with its
    // pts. Waits while makersWaiting makers wait, or as send() does for a new run. A
    // maker that has not started when the encoder goes away is dropped unrun.
    [[nodiscard]] int send(PictureMaker make, std::int64_t pts);
    // Ends the run being filled; the next picture starts another.
    void finish();
    // Moves out the packets encoded so far, in order: those of the runs that are done
    // and those the first run still encoding has given. With wait, ends the run being
    // filled and waits for every run. 0, or the AVERROR value of a failed run.
    [[nodiscard]] int receive(std::vector<PacketPtr>& packets, bool wait);

    // Whether a codec's runs can be encoded apart, and how many pictures each holds.
    [[nodiscard]] static int runPicturesFor(const VideoCodecInfo& codec);

private:
    struct Picture;

    [[nodiscard]] int hand(Picture picture);
    void startRun();
    [[nodiscard]] int runsEncoding() const;

    VideoEncoderRequest request_;
    int runPictures_;
    int runsAtOnce_;
    int picturesWaiting_;
    int makersWaiting_;
    JobRunner jobs_;
    std::shared_ptr<Shared> shared_;
    std::deque<std::shared_ptr<Run>> runs_;
    int picturesInLastRun_ = 0;
    bool lastRunOpen_ = false;
};

} // namespace media
