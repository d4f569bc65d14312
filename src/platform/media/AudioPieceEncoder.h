#pragma once

#include "platform/media/FfmpegPtr.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace media {

// Where a track's pieces are encoded: run takes a job to run on another thread some
// time later (or to drop, when the threads are going away), and the sound of at most
// jobsAtOnce pieces waits or is encoded at a time. Without run the track has one
// encoder.
struct ParallelEncoding {
    std::function<void(std::function<void()>)> run;
    int jobsAtOnce = 1;
};

// How the pieces of one track are encoded: the encoder and what it was opened with.
struct AudioPieceFormat {
    const AVCodec* codec = nullptr;
    AVSampleFormat sampleFormat = AV_SAMPLE_FMT_NONE;
    int sampleRateHz = 0;
    int channelCount = 0;
    int64_t bitRateBitsPerSecond = 0;
    int flags = 0; // the codec context's flags, such as a global header
    int frameSamples = 0; // the encoder's frame size
};

// One piece of a track, or one part of it as the sound comes. A lapped encoder (AAC)
// carries each frame's sound into the next packet and decides on a frame by looking at
// its neighbours, so a piece holds more sound than it keeps: frames before its part of
// the track for the encoder to settle on, and one frame after it. Its packets whose
// time lies in [keepFrom, keepUntil) are its part; the pieces' parts, joined, are the
// packets one encoder would have made of the whole track, within its tolerance. The
// parts of a piece carry its keepFrom and keepUntil, and follow one another in the
// track.
struct AudioPiece {
    FramePtr samples; // the sound handed to the encoder, in its format; null: none
    int64_t firstSample = 0; // where samples starts in the track; a whole number of frames
    int64_t keepFrom = 0; // in samples, the track's packet times (encoder delay included)
    int64_t keepUntil = std::numeric_limits<int64_t>::max();
    bool last = false; // the track's end: the encoder gives out what it holds back
};

struct EncodedPiece {
    int status = 0; // 0, or the AVERROR that stopped the encoding
    std::vector<PacketPtr> packets; // times in samples
};

// An encoder that takes pieces of one track in the track's order, skipping what lies
// between them. A new FFmpeg AAC encoder starts its rate control at a fixed quality and
// takes some hundred frames to find the track's own, and it searches harder for its
// quantizers meanwhile: one encoder kept for many pieces pays that once. Its state
// after a piece is close to what one encoder's would be further on, and a piece's
// lead-in clears what the sound before the skip left in it.
//
// Not thread-safe, but it may move between threads from one piece to the next.
class AudioPieceEncoder {
public:
    explicit AudioPieceEncoder(const AudioPieceFormat& format);
    ~AudioPieceEncoder();
    AudioPieceEncoder(const AudioPieceEncoder&) = delete;
    AudioPieceEncoder& operator=(const AudioPieceEncoder&) = delete;

    // Encodes a piece, or a part of one, that starts no earlier than the one before it,
    // and gives the packets of it that it kept. Sound it was given before is not given
    // again. Nothing can follow the last piece.
    [[nodiscard]] EncodedPiece encode(const AudioPiece& piece);

private:
    [[nodiscard]] int open();
    [[nodiscard]] int send(const AVFrame* frame, const AudioPiece& piece, EncodedPiece& encoded);

    AudioPieceFormat format_;
    CodecContextPtr codec_;
    FramePtr frame_;
    int64_t givenUntil_ = 0; // where the sound given so far ends, in samples
    bool ended_ = false;
};

} // namespace media
