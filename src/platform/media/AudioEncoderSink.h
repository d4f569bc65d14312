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
// in order; every other codec keeps one encoder, being either quick or not lapped. The
// pieces and their encoders depend on the track alone, never on the threads, so the
// file is the same however the jobs ran. bench_sound_bench measures one encoder
// against the pieces.
class AudioEncoderSink {
public:
    // The encoders of a track in pieces, piece n going to encoder n % kPieceEncoders:
    // more threads than this gain nothing. A fixed number, not the threads', keeps the
    // file the same on every machine.
    static constexpr int kPieceEncoders = 2;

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
    // Cuts the queued sound into pieces as far as whole ones are there (all of it when
    // last) and hands them to the threads.
    [[nodiscard]] int cutPieces(bool last);
    [[nodiscard]] int submitPiece(int64_t pieceStart, int64_t pieceEnd, bool last);
    // Writes the packets of finished pieces in order; waits for the first one while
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

    // Encoding in pieces: the queue then holds the track from queueStartSample_ on.
    ParallelEncoding parallel_;
    int64_t queueStartSample_ = 0;
    int64_t nextPieceStart_ = 0;
    std::vector<std::shared_ptr<AudioPieceLane>> lanes_;
    int64_t piecesCut_ = 0;
    std::deque<std::future<EncodedPiece>> pieces_;
};

} // namespace media
