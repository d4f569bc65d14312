#pragma once

#include "platform/media/AudioEncoding.h"
#include "platform/media/AudioInputFile.h"
#include "platform/media/AudioPieceEncoder.h"

#include <QString>

#include <deque>
#include <future>
#include <memory>

namespace media {

// Encodes sound into a new file holding one audio stream. Samples are handed in
// the encoder's own sample format, rate and layout (see sampleFormat() etc.); the
// sink cuts them into the frames the encoder wants and counts time in samples.
//
// Given threads (ParallelEncoding), an AAC track, whose encoder is the slow one, is
// cut at frame boundaries into pieces of about six seconds that are encoded at once,
// each with an encoder of its own, and their packets are written in order; every other
// codec keeps one encoder, being either quick or not lapped. The pieces cost about
// twice the processor time of one encoder (a new encoder spends more on its frames),
// so the build's sound track, which is mixed beside the pictures anyway, keeps one
// encoder; bench_sound_bench measures both.
class AudioEncoderSink {
public:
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
    // more than allowed are out, or for all when all is true.
    [[nodiscard]] int writePieces(bool all);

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
    AudioPieceFormat pieceFormat_;
    int64_t queueStartSample_ = 0;
    int64_t nextPieceStart_ = 0;
    std::deque<std::future<EncodedPiece>> pieces_;
};

} // namespace media
