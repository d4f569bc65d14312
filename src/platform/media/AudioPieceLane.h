#pragma once

#include "platform/media/AudioPieceEncoder.h"

#include <deque>
#include <future>
#include <memory>
#include <mutex>

namespace media {

// The pieces that one encoder takes, run on the threads of a ParallelEncoding. A lane
// has at most one job out at a time, which encodes its pieces in the order they were
// added, so the encoder is never used by two threads at once and sees the track in
// order, whichever threads run the jobs and when.
class AudioPieceLane : public std::enable_shared_from_this<AudioPieceLane> {
public:
    [[nodiscard]] static std::shared_ptr<AudioPieceLane> create(const AudioPieceFormat& format);
    AudioPieceLane(const AudioPieceLane&) = delete;
    AudioPieceLane& operator=(const AudioPieceLane&) = delete;

    // Queues piece behind those added before; its packets come through the future. A
    // piece whose job the threads drop, or that is added after that, reports a broken
    // promise.
    [[nodiscard]] std::future<EncodedPiece> add(AudioPiece piece, const ParallelEncoding& parallel);
    // Drops the pieces not started (their futures report a broken promise); the piece
    // being encoded, if any, is finished first.
    void abandon();

private:
    struct Waiting {
        AudioPiece piece;
        std::promise<EncodedPiece> encoded;
    };

    explicit AudioPieceLane(const AudioPieceFormat& format);
    // Encodes the waiting pieces until there are none.
    void drain();

    std::mutex mutex_;
    std::deque<Waiting> waiting_;
    bool running_ = false; // a job of the lane is out
    bool abandoned_ = false;

    AudioPieceEncoder encoder_; // used by the lane's job only
};

} // namespace media
