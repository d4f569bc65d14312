#include "platform/media/AudioPieceLane.h"

#include <exception>

namespace media {

namespace {

// Goes with a lane's job: a job the threads drop without running it abandons its lane,
// so that nobody waits for pieces that would never be encoded.
struct LaneRun {
    explicit LaneRun(std::shared_ptr<AudioPieceLane> owner)
        : lane(std::move(owner))
    { }
    LaneRun(const LaneRun&) = delete;
    LaneRun& operator=(const LaneRun&) = delete;
    ~LaneRun()
    {
        if (!ran) {
            lane->abandon();
        }
    }

    std::shared_ptr<AudioPieceLane> lane;
    bool ran = false;
};

} // namespace

AudioPieceLane::AudioPieceLane(const AudioPieceFormat& format)
    : encoder_(format)
{ }

std::shared_ptr<AudioPieceLane> AudioPieceLane::create(const AudioPieceFormat& format)
{
    return std::shared_ptr<AudioPieceLane>(new AudioPieceLane(format));
}

std::future<EncodedPiece> AudioPieceLane::add(AudioPiece piece, const ParallelEncoding& parallel)
{
    std::promise<EncodedPiece> promise;
    std::future<EncodedPiece> encoded = promise.get_future();
    bool start = false;
    {
        const std::lock_guard lock(mutex_);
        if (abandoned_) {
            return encoded;
        }
        waiting_.push_back({ std::move(piece), std::move(promise) });
        start = !running_;
        running_ = true;
    }
    if (start) {
        auto run = std::make_shared<LaneRun>(shared_from_this());
        parallel.run([run] {
            run->ran = true;
            run->lane->drain();
        });
    }
    return encoded;
}

void AudioPieceLane::abandon()
{
    std::deque<Waiting> dropped;
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
    running_ = false;
    dropped.swap(waiting_);
}

void AudioPieceLane::drain()
{
    for (;;) {
        Waiting next;
        {
            const std::lock_guard lock(mutex_);
            if (waiting_.empty()) {
                running_ = false;
                return;
            }
            next = std::move(waiting_.front());
            waiting_.pop_front();
        }
        EncodedPiece encoded;
        try {
            encoded = encoder_.encode(next.piece);
        } catch (const std::exception&) {
            encoded = EncodedPiece {};
            encoded.status = AVERROR(ENOMEM);
        }
        next.encoded.set_value(std::move(encoded));
    }
}

} // namespace media
