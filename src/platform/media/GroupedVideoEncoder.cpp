#include "platform/media/GroupedVideoEncoder.h"

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <utility>

namespace media {

// What the writer's thread and every run's job share: one lock over all runs, and the
// pictures handed over that no job has taken yet.
struct GroupedVideoEncoder::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    int waiting = 0; // made pictures
    int makersWaiting = 0;
    bool stopped = false;
};

// A picture handed over: made already, or made by its maker when the job comes to it.
struct GroupedVideoEncoder::Picture {
    FramePtr frame;
    PictureMaker make;
    std::int64_t pts = 0;
};

// One run of pictures: filled by the writer's thread, encoded by a job. Guarded by the
// shared lock.
struct GroupedVideoEncoder::Run {
    std::deque<Picture> pictures; // handed over, not yet taken by the job
    bool ended = false; // no more pictures will come
    bool done = false; // the job has finished
    int error = 0;
    std::vector<PacketPtr> packets;
};

namespace {

int receivePackets(AVCodecContext* encoder, std::vector<PacketPtr>& packets)
{
    for (;;) {
        PacketPtr packet = makePacket();
        if (!packet) {
            return AVERROR(ENOMEM);
        }
        const int status = avcodec_receive_packet(encoder, packet.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
            return 0;
        }
        if (status < 0) {
            return status;
        }
        packets.push_back(std::move(packet));
    }
}

} // namespace

GroupedVideoEncoder::GroupedVideoEncoder(VideoEncoderRequest request, int runPictures,
    int runsAtOnce, int picturesWaiting, int makersWaiting, JobRunner jobs)
    : request_(std::move(request))
    , runPictures_(std::max(runPictures, 1))
    , runsAtOnce_(std::max(runsAtOnce, 1))
    , picturesWaiting_(std::max(picturesWaiting, 1))
    , makersWaiting_(std::max(makersWaiting, 1))
    , jobs_(std::move(jobs))
    , shared_(std::make_shared<Shared>())
{ }

GroupedVideoEncoder::~GroupedVideoEncoder()
{
    const std::lock_guard lock(shared_->mutex);
    shared_->stopped = true;
    shared_->changed.notify_all();
}

int GroupedVideoEncoder::runPicturesFor(const VideoCodecInfo& codec)
{
    switch (codec.codecId) {
    case AV_CODEC_ID_MPEG4:
        return kMpeg4KeyFrameInterval;
    // Every picture is coded alone; runs of this length keep a job's start-up small
    // beside its work.
    case AV_CODEC_ID_MJPEG:
    case AV_CODEC_ID_PNG:
    case AV_CODEC_ID_TIFF:
    case AV_CODEC_ID_PRORES:
        return 12;
    // H.264 looks ahead across key frames and the others count pictures from the
    // start of the track: one encoder each.
    default:
        return 0;
    }
}

int GroupedVideoEncoder::runsEncoding() const
{
    return static_cast<int>(
        std::count_if(runs_.begin(), runs_.end(), [](const auto& run) { return !run->done; }));
}

void GroupedVideoEncoder::startRun()
{
    auto run = std::make_shared<Run>();
    runs_.push_back(run);
    picturesInLastRun_ = 0;
    lastRunOpen_ = true;
    jobs_([shared = shared_, run, request = request_] {
        std::vector<PacketPtr> packets;
        int error = 0;
        bool stopped = false;
        {
            // A track given up before its run's job started opens no encoder for it.
            const std::lock_guard lock(shared->mutex);
            stopped = shared->stopped;
        }
        VideoEncoder encoder = stopped ? VideoEncoder {} : openVideoEncoder(request);
        if (!stopped && !encoder) {
            error = encoder.error;
        }
        while (error == 0 && !stopped) {
            Picture next;
            {
                std::unique_lock lock(shared->mutex);
                // Packets go out as they come, so the oldest run holds none for long.
                std::move(packets.begin(), packets.end(), std::back_inserter(run->packets));
                packets.clear();
                shared->changed.wait(
                    lock, [&] { return shared->stopped || run->ended || !run->pictures.empty(); });
                stopped = shared->stopped;
                if (stopped || run->pictures.empty()) {
                    break;
                }
                next = std::move(run->pictures.front());
                run->pictures.pop_front();
                --(next.make ? shared->makersWaiting : shared->waiting);
                shared->changed.notify_all();
            }
            FramePtr picture = std::move(next.frame);
            if (next.make) {
                error = next.make(picture);
                // What the maker shares goes as soon as its picture exists.
                next.make = nullptr;
                if (error == 0 && !picture) {
                    error = AVERROR(ENOMEM);
                }
                if (error != 0) {
                    break;
                }
                picture->pts = next.pts;
            }
            // The encoder keeps what it needs of the picture; it is freed here.
            error = avcodec_send_frame(encoder.context.get(), picture.get());
            picture.reset();
            if (error == 0) {
                error = receivePackets(encoder.context.get(), packets);
            }
        }
        if (error == 0 && !stopped) {
            error = avcodec_send_frame(encoder.context.get(), nullptr);
            if (error == 0) {
                error = receivePackets(encoder.context.get(), packets);
            }
        }
        encoder = {};
        std::deque<Picture> unsent;
        {
            const std::lock_guard lock(shared->mutex);
            for (const Picture& picture : run->pictures) {
                --(picture.make ? shared->makersWaiting : shared->waiting);
            }
            unsent.swap(run->pictures);
            run->error = error;
            std::move(packets.begin(), packets.end(), std::back_inserter(run->packets));
            run->done = true;
            shared->changed.notify_all();
        }
        // The unsent pictures and makers, and what they share, go outside the lock.
    });
}

int GroupedVideoEncoder::send(const AVFrame* frame)
{
    Picture picture;
    picture.frame.reset(av_frame_clone(frame));
    if (!picture.frame) {
        return AVERROR(ENOMEM);
    }
    return hand(std::move(picture));
}

int GroupedVideoEncoder::send(PictureMaker make, std::int64_t pts)
{
    if (!make) {
        return AVERROR(EINVAL);
    }
    Picture picture;
    picture.make = std::move(make);
    picture.pts = pts;
    return hand(std::move(picture));
}

int GroupedVideoEncoder::hand(Picture picture)
{
    const bool newRun = !lastRunOpen_ || picturesInLastRun_ >= runPictures_;
    if (newRun) {
        finish();
    }
    const bool maker = static_cast<bool>(picture.make);
    std::unique_lock lock(shared_->mutex);
    int error = 0;
    shared_->changed.wait(lock, [&] {
        for (const auto& run : runs_) {
            if (run->done && run->error != 0) {
                error = run->error;
                return true;
            }
        }
        const bool room
            = maker ? shared_->makersWaiting < makersWaiting_ : shared_->waiting < picturesWaiting_;
        return room && (!newRun || runsEncoding() < runsAtOnce_);
    });
    if (error != 0) {
        return error;
    }
    if (newRun) {
        lock.unlock();
        startRun();
        lock.lock();
    }
    runs_.back()->pictures.push_back(std::move(picture));
    ++(maker ? shared_->makersWaiting : shared_->waiting);
    ++picturesInLastRun_;
    shared_->changed.notify_all();
    return 0;
}

void GroupedVideoEncoder::finish()
{
    if (!lastRunOpen_) {
        return;
    }
    lastRunOpen_ = false;
    const std::lock_guard lock(shared_->mutex);
    runs_.back()->ended = true;
    shared_->changed.notify_all();
}

int GroupedVideoEncoder::receive(std::vector<PacketPtr>& packets, bool wait)
{
    if (wait) {
        finish();
    }
    std::unique_lock lock(shared_->mutex);
    while (!runs_.empty()) {
        Run& oldest = *runs_.front();
        if (wait) {
            shared_->changed.wait(lock, [&] { return oldest.done; });
        }
        if (oldest.error != 0) {
            return oldest.error;
        }
        std::move(oldest.packets.begin(), oldest.packets.end(), std::back_inserter(packets));
        oldest.packets.clear();
        if (!oldest.done) {
            return 0;
        }
        runs_.pop_front();
    }
    return 0;
}

} // namespace media
