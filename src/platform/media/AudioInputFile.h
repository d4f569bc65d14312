#pragma once

#include "platform/media/AudioStreamFormat.h"
#include "platform/media/FfmpegPtr.h"

extern "C" {
#include <libavutil/audio_fifo.h>
}

#include <QString>

#include <memory>
#include <vector>

namespace media {

struct AudioFifoDeleter {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};

using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoDeleter>;

// A media file opened for reading with nothing but the one file it names.
//
// Only a regular file is read (a symbolic link to one is fine): the file is opened
// without waiting and checked on the opened descriptor, so a device, a FIFO or a
// socket, even one swapped in for the file after any earlier look at its name, is
// refused at once instead of blocking the reader for ever. FFmpeg reads through that
// descriptor only, and every further open a demuxer asks for (playlist entries,
// concatenation lists, external data references) is refused, so a crafted file
// cannot make us read other files or network addresses.
class AudioInputFile {
public:
    ~AudioInputFile();
    AudioInputFile(const AudioInputFile&) = delete;
    AudioInputFile& operator=(const AudioInputFile&) = delete;

    // Opens and probes the file; nullptr with status set (an AVERROR) on failure:
    // AVERROR(EISDIR) for a folder, AVERROR(ENODEV) for any other file that is not a
    // regular file.
    [[nodiscard]] static std::unique_ptr<AudioInputFile> open(const QString& path, int& status);

    // For the media layer's decoders.
    [[nodiscard]] AVFormatContext* context() const { return context_.get(); }
    [[nodiscard]] const QString& path() const { return path_; }

    // The stream indices of the sound streams, in the file's order.
    [[nodiscard]] std::vector<int> soundStreams() const;
    // The first sound stream that says what codec it holds, or -1.
    [[nodiscard]] int firstDescribedSoundStream() const;
    // What a stream's description says of its sound.
    [[nodiscard]] AudioStreamFormat streamFormat(int streamIndex) const;

    // Length of the whole file in seconds, 0 when unknown.
    [[nodiscard]] double durationSeconds() const;
    // Length of one stream in seconds, 0 when unknown.
    [[nodiscard]] double streamDurationSeconds(int streamIndex) const;

private:
    AudioInputFile() = default;

    class Descriptor;
    struct IoDeleter {
        void operator()(AVIOContext* context) const;
    };
    // Declared in the order they are made, so they close in reverse: the format
    // context, then its reader, then the descriptor under it.
    std::unique_ptr<Descriptor> descriptor_;
    std::unique_ptr<AVIOContext, IoDeleter> io_;
    InputFormatPtr context_;
    QString path_;
};

} // namespace media
