#include "platform/media/AudioInputFile.h"

#include "platform/files/RegularFile.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace media {

namespace {

// Demuxers reach further files only through this callback; none is allowed.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

constexpr int kReadBufferBytes = 64 * 1024;

} // namespace

// The opened file, read by FFmpeg through the callbacks below.
class AudioInputFile::Descriptor {
public:
    explicit Descriptor(PosixFiles::UniqueFd fd)
        : fd_(std::move(fd))
    { }

    static int read(void* opaque, uint8_t* buffer, int size)
    {
        const int fd = static_cast<Descriptor*>(opaque)->fd_.get();
        for (;;) {
            const ssize_t got = ::read(fd, buffer, static_cast<size_t>(size));
            if (got > 0) {
                return static_cast<int>(got);
            }
            if (got == 0) {
                return AVERROR_EOF;
            }
            if (errno != EINTR) {
                return AVERROR(errno);
            }
        }
    }

    static int64_t seek(void* opaque, int64_t offset, int whence)
    {
        const int fd = static_cast<Descriptor*>(opaque)->fd_.get();
        if ((whence & AVSEEK_SIZE) != 0) {
            struct stat facts { };
            return ::fstat(fd, &facts) == 0 ? static_cast<int64_t>(facts.st_size) : AVERROR(errno);
        }
        const off_t position = ::lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
        return position < 0 ? AVERROR(errno) : static_cast<int64_t>(position);
    }

private:
    PosixFiles::UniqueFd fd_;
};

void AudioInputFile::IoDeleter::operator()(AVIOContext* context) const
{
    if (context != nullptr) {
        av_freep(&context->buffer);
    }
    avio_context_free(&context);
}

AudioInputFile::~AudioInputFile() = default;

std::unique_ptr<AudioInputFile> AudioInputFile::open(const QString& path, int& status)
{
    std::unique_ptr<AudioInputFile> file(new AudioInputFile);
    file->path_ = path;
    PosixFiles::OpenedFile opened = PosixFiles::openRegularFile(path);
    if (!opened.ok()) {
        status = AVERROR(opened.errnoValue);
        return nullptr;
    }
    file->descriptor_ = std::make_unique<Descriptor>(std::move(opened.fd));

    auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferBytes));
    if (buffer == nullptr) {
        status = AVERROR(ENOMEM);
        return nullptr;
    }
    file->io_.reset(avio_alloc_context(buffer, kReadBufferBytes, 0, file->descriptor_.get(),
        &Descriptor::read, nullptr, &Descriptor::seek));
    if (!file->io_) {
        av_free(buffer);
        status = AVERROR(ENOMEM);
        return nullptr;
    }

    AVFormatContext* context = avformat_alloc_context();
    if (context == nullptr) {
        status = AVERROR(ENOMEM);
        return nullptr;
    }
    context->pb = file->io_.get();
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    context->io_open = refuseNestedOpen;

    // The name only helps the probe guess the format; nothing opens it.
    const QByteArray name = path.toUtf8();
    AVDictionary* formatOptions = nullptr;
    av_dict_set(&formatOptions, "protocol_whitelist", "file", 0);
    status = avformat_open_input(&context, name.constData(), nullptr, &formatOptions);
    av_dict_free(&formatOptions);
    if (status < 0) {
        // avformat_open_input frees the context on failure.
        return nullptr;
    }
    file->context_.reset(context);

    status = avformat_find_stream_info(context, nullptr);
    if (status < 0) {
        return nullptr;
    }
    status = 0;
    return file;
}

std::vector<int> AudioInputFile::soundStreams() const
{
    std::vector<int> found;
    const AVFormatContext* context = context_.get();
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            found.push_back(static_cast<int>(i));
        }
    }
    return found;
}

int AudioInputFile::firstDescribedSoundStream() const
{
    for (const int index : soundStreams()) {
        if (context_->streams[index]->codecpar->codec_id != AV_CODEC_ID_NONE) {
            return index;
        }
    }
    return -1;
}

AudioStreamFormat AudioInputFile::streamFormat(int streamIndex) const
{
    if (streamIndex < 0 || static_cast<unsigned>(streamIndex) >= context_->nb_streams) {
        return {};
    }
    return describeAudioStream(*context_->streams[streamIndex]);
}

double AudioInputFile::durationSeconds() const
{
    const AVFormatContext* context = context_.get();
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0) {
        return static_cast<double>(context->duration) / AV_TIME_BASE;
    }
    double longest = 0.0;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const double seconds = streamDurationSeconds(static_cast<int>(i));
        if (seconds > longest) {
            longest = seconds;
        }
    }
    return longest;
}

double AudioInputFile::streamDurationSeconds(int streamIndex) const
{
    const AVFormatContext* context = context_.get();
    if (streamIndex < 0 || static_cast<unsigned>(streamIndex) >= context->nb_streams) {
        return 0.0;
    }
    const AVStream* stream = context->streams[streamIndex];
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    }
    return 0.0;
}

} // namespace media
