#pragma once

#include "platform/media/AudioEncoding.h"
#include "platform/media/AudioInputFile.h"
#include "platform/media/AudioPieceEncoder.h"
#include "platform/media/AudioPieceLane.h"

#include <QString>

#include <deque>
#include <future>
#include <memory>
#include <vector>

namespace media {

// Encodes sound into a new file holding one audio stream. Samples are handed in
// the encoder's own sample format, rate and layout (see sampleFormat() etc.); the
// sink cuts them into the frames the encoder wants and counts time in samples.
//
// Given threads (ParallelEncoding), an AAC track, whose encoder is the slow one, is
// cut at frame boundaries into pieces of about six seconds that are encoded at once by
// a few encoders, each taking every few pieces in order, and their packets are written
// in order; every other codec keeps one encoder, being either quick or not lapped. A
// piece goes to its encoder in parts of a few frames as the sound comes, so a track
// written about as fast as it is encoded holds little of it. The pieces, their parts
// and their encoders depend on the track alone, never on the threads, so the file is
// the same however the jobs ran. bench_sound_bench measures one encoder against the
// pieces.
class AudioEncoderSink {
public:
    // The encoders of a track in pieces, piece n going to encoder n % kPieceEncoders:
    // more threads than this gain nothing. A fixed number, not the threads', keeps the
    // file the same on every machine.
    static constexpr int kPieceEncoders = 4;

    ~AudioEncoderSink();
    AudioEncoderSink(const AudioEncoderSink&) = delete;
    AudioEncoderSink& operator=(const AudioEncoderSink&) = delete;

    // Opens the encoder and writes the file's header into path (muxer by name,
    // e.g. "aiff", "wav", "mp4", "mov"). nullptr with status set on failure.
    [[nodiscard]] static std::unique_ptr<AudioEncoderSink> open(const QString& path,
        const char* muxerName, const AudioEncoding& encoding, int& status,
        const ParallelEncoding& parallel = {});

    [[nodiscard]] AVSampleFormat sampleFormat() const;
    [[nodiscard]] int sampleRateHz() const;
    [[nodiscard]] const AVChannelLayout& channelLayout() const;

    // Moves sampleCount samples from the front of source into the file.
    [[nodiscard]] int write(AVAudioFifo* source, int sampleCount);
    // Writes sampleCount samples from planes laid out as sampleFormat() says.
    [[nodiscard]] int write(void* const* planes, int sampleCount);
    [[nodiscard]] int writeSilence(int64_t sampleCount);
    // Encodes what is left and finishes the file. Nothing may be written after it.
    [[nodiscard]] int finish();

    [[nodiscard]] int64_t samplesWritten() const { return samplesQueued_; }
    // Bytes of the file written so far.
    [[nodiscard]] int64_t bytesWritten() const;

private:
    AudioEncoderSink() = default;
    // Empties frame and gives it buffers for sampleCount samples in the encoder's format.
    [[nodiscard]] int allocateFrame(AVFrame* frame, int sampleCount) const;
    [[nodiscard]] int encodeQueued(bool last);
    [[nodiscard]] int sendFrame(const AVFrame* frame);
    [[nodiscard]] int writePacket(AVPacket* packet);
    // Adds sound to the part being gathered, handing each part to the threads once it
    // is whole.
    [[nodiscard]] int gather(void* const* planes, int sampleCount);
    // Hands the part gathered to the encoders of the pieces that take it; when
    // finishing, it is the track's end.
    [[nodiscard]] int handOutPart(bool finishing);
    [[nodiscard]] int givePart(int64_t piece, const AVFrame* samples, bool ends, bool last);
    // Hands out what is left, ends the last piece and writes every packet.
    [[nodiscard]] int finishPieces();
    // Writes the packets of encoded parts in order; waits for the first one while
    // more than allowed are out.
    [[nodiscard]] int writePieces(int allowed);

    OutputFormatPtr output_;
    CodecContextPtr codec_;
    AVStream* stream_ = nullptr;
    AudioFifoPtr queue_;
    PacketPtr packet_;
    int frameSamples_ = 0;
    bool padLastFrame_ = false;
    int64_t nextPts_ = 0;
    int64_t samplesQueued_ = 0;
    bool finished_ = false;

    // Encoding in pieces: the sound goes into the part being gathered, not the queue.
    ParallelEncoding parallel_;
    std::vector<std::shared_ptr<AudioPieceLane>> lanes_;
    FramePtr part_; // null until the part's first sample
    int64_t partStart_ = 0; // in samples, a whole number of frames
    int partSamples_ = 0;
    // The parts handed out of each piece not written yet, from piece firstOutput_ on.
    struct PieceOutput {
        std::deque<std::future<EncodedPiece>> parts;
        bool ended = false; // no part of it comes any more
    };
    std::deque<PieceOutput> outputs_;
    int64_t firstOutput_ = 0;
    int partsOut_ = 0;
};

} // namespace media
