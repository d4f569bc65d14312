#pragma once

#include "platform/media/FfmpegPtr.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace media {

// Where a track's pieces are encoded: run takes a job to run on another thread some
// time later (or to drop, when the threads are going away), and at most jobsAtOnce
// pieces wait or run at a time. Without run the track has one encoder.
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

// One piece of a track, to be encoded by an encoder of its own. A lapped encoder (AAC)
// carries each frame's sound into the next packet and decides on a frame by looking at
// its neighbours, so a piece holds more sound than it keeps: frames before its part of
// the track for the encoder to settle on, and one frame after it. Its packets whose
// time lies in [keepFrom, keepUntil) are its part; the pieces' parts, joined, are the
// packets one encoder would have made of the whole track, within its tolerance.
struct AudioPiece {
    FramePtr samples; // the sound handed to the encoder, in its format; null: none
    int64_t firstSample = 0; // where samples starts in the track; a whole number of frames
    int64_t keepFrom = 0; // in samples, the track's packet times (encoder delay included)
    int64_t keepUntil = std::numeric_limits<int64_t>::max();
};

struct EncodedPiece {
    int status = 0; // 0, or the AVERROR that stopped the encoding
    std::vector<PacketPtr> packets; // times in samples
};

// Encodes a piece with a new encoder: safe on any thread, touches nothing shared.
[[nodiscard]] EncodedPiece encodePiece(const AudioPieceFormat& format, const AudioPiece& piece);

} // namespace media
