// Writes the reference show that the build benchmark times: photo-sized pictures
// (4000 x 3000 JPEG, drawn here so they compress like photographs), a background
// track, and a project document saved by the program's own writer: 5-second slides,
// 1-second transitions turning through the cross-fade and wipes of every group, the
// background looped, a 1920 x 1080 movie at 30 frames a second with its codec,
// quality and sound settings filled in so a build asks nothing.
//
// Usage: bench_make_reference_show <folder> <slide count>
// Pictures already in the folder at the right size are kept, so a 300-slide show
// made after a 30-slide one draws only the 270 new pictures.
#include "model/PictureBlob.h"
#include "model/ProjectDocument.h"
#include "model/ProjectModel.h"
#include "moviebuild/transitions/TransitionCodes.h"
#include "platform/media/AudioExporterRegistry.h"
#include "platform/media/FfmpegPtr.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <thread>
#include <vector>

namespace {

constexpr int kPictureWidth = 4000;
constexpr int kPictureHeight = 3000;
constexpr int kJpegQuality = 88;
constexpr double kSlideSeconds = 5.0;
constexpr double kTransitionSeconds = 1.0;
// Shorter than all but the smallest shows, so the build has to loop the track: at 5 seconds a
// slide, it covers about four slides.
constexpr double kBackgroundSeconds = 20.0;
constexpr int kAudioRateHz = 44100;
constexpr int kMaxDrawingThreads = 4; // other programs share the machine
constexpr int kMaxSlides = 10000;

// Small, fast and the same on every machine, so every run draws the same show.
class Random {
public:
    // A xorshift generator whose state is zero returns zero for ever; the added 1 keeps seed 0
    // away from that. The multiplication spreads neighbouring seeds apart, so consecutive pictures
    // do not start alike.
    explicit Random(quint32 seed)
        : state_(seed * 2654435761u + 1u)
    { }
    quint32 next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // The bound must be above zero. The result runs from 0 to bound - 1.
    int below(int bound) { return static_cast<int>(next() % static_cast<quint32>(bound)); }
    double unit() { return static_cast<double>(next() >> 8) / double(1u << 24); }

private:
    quint32 state_;
};

// Saturation stays within 80 to 255 and value within 60 to 255, which avoids greys and near
// blacks. Each call takes three numbers from the generator, so adding or removing a call changes
// everything drawn after it.
QColor randomColour(Random& random, int alpha = 255)
{
    return QColor::fromHsv(
        random.below(360), 80 + random.below(176), 60 + random.below(196), alpha);
}

// Sky-like gradient, soft blobs and hard shapes for edges, a horizon, text, and a
// grain over everything: a JPEG of it is about as large as a camera's.
QImage drawPicture(int index)
{
    // The picture depends on its index alone, so it does not matter which thread draws it or in
    // what order.
    Random random(static_cast<quint32>(index) + 17u);
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    {
        // The enclosing block ends the painter before the grain loop below writes to the pixels
        // directly.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, random.below(kPictureWidth), kPictureHeight);
        sky.setColorAt(0.0, randomColour(random));
        sky.setColorAt(0.6, randomColour(random));
        sky.setColorAt(1.0, randomColour(random));
        painter.fillRect(image.rect(), sky);

        for (int k = 0; k < 24; ++k) {
            const QPointF centre(random.below(kPictureWidth), random.below(kPictureHeight));
            // Radii run from 150 to 1049 pixels, and each blob fades to full transparency at its
            // rim, so it leaves no edge.
            const double radius = 150 + random.below(900);
            QRadialGradient blob(centre, radius);
            blob.setColorAt(0.0, randomColour(random, 200));
            blob.setColorAt(1.0, QColor(0, 0, 0, 0));
            painter.setPen(Qt::NoPen);
            painter.setBrush(blob);
            painter.drawEllipse(centre, radius, radius);
        }

        QPainterPath horizon;
        // The base lies between 2000 and 2499. With the sine's 180 either way and up to 59 of
        // jitter, the horizon stays between 1820 and 2738, so there is always both sky and ground.
        const int base = kPictureHeight * 2 / 3 + random.below(kPictureHeight / 6);
        horizon.moveTo(0, kPictureHeight);
        // The width is a multiple of the step, so the last point falls exactly on the right edge
        // and the outline closes along the picture's border.
        for (int x = 0; x <= kPictureWidth; x += 50) {
            const double y
                = base + 180 * std::sin(x / (300.0 + random.below(40)) + index) + random.below(60);
            horizon.lineTo(x, y);
        }
        horizon.lineTo(kPictureWidth, kPictureHeight);
        horizon.closeSubpath();
        // Starts 200 above the base, just higher than the tallest crest at 180, so the whole
        // ground lies within the gradient.
        QLinearGradient ground(0, base - 200, 0, kPictureHeight);
        ground.setColorAt(0.0, randomColour(random));
        ground.setColorAt(1.0, randomColour(random).darker(300));
        painter.fillPath(horizon, ground);

        for (int k = 0; k < 40; ++k) {
            painter.setPen(QPen(randomColour(random), 4 + random.below(30)));
            // The alpha runs from 90 to 255, so some shapes let those beneath show through.
            painter.setBrush(randomColour(random, 90 + random.below(166)));
            const QRectF box(random.below(kPictureWidth), random.below(kPictureHeight),
                60 + random.below(700), 60 + random.below(700));
            switch (random.below(3)) {
            case 0:
                painter.drawRect(box);
                break;
            case 1:
                painter.drawEllipse(box);
                break;
            default:
                painter.drawRoundedRect(box, 40, 40);
                break;
            }
        }

        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(320);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255, 220));
        painter.drawText(image.rect().adjusted(200, 200, -200, -200), Qt::AlignLeft | Qt::AlignTop,
            QStringLiteral("Picture %1").arg(index + 1));
        font.setPixelSize(90);
        font.setBold(false);
        // The painter keeps its own copy of the font, so the new size takes effect only once it is
        // set again.
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 0, 200));
        painter.drawText(image.rect().adjusted(200, 200, -200, -200),
            Qt::AlignRight | Qt::AlignBottom | Qt::TextWordWrap,
            QStringLiteral("A reference picture for timing slideshow builds, seed %1").arg(index));
    }

    // Sensor grain: a few levels of noise on every channel.
    Random grain(static_cast<quint32>(index) * 7919u + 3u);
    // The grain has a generator of its own, so changing the shapes above leaves the noise as it
    // was.
    for (int y = 0; y < kPictureHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kPictureWidth; ++x) {
            const quint32 bits = grain.next();
            const auto jitter = [bits](int value, int shift) {
                // Five bits give 0 to 31, shifted to -16 to 15. A value of 250 with bits 31 comes
                // to 265 and is clamped to 255. The shifts 0, 8 and 16 take separate bits of one
                // draw, so the channels vary independently without three calls per pixel.
                return std::clamp(value + static_cast<int>((bits >> shift) & 31u) - 16, 0, 255);
            };
            const QRgb p = line[x];
            line[x] = qRgb(jitter(qRed(p), 0), jitter(qGreen(p), 8), jitter(qBlue(p), 16));
        }
    }
    return image;
}

QString picturePath(const QDir& folder, int index)
{
    // Names count from 1 and are padded to four digits: index 0 gives slide-0001.jpg. The last
    // index allowed, 9999, gives slide-10000.jpg, which is still unique.
    return folder.filePath(QStringLiteral("slide-%1.jpg").arg(index + 1, 4, 10, QChar(u'0')));
}

bool pictureIsThere(const QString& path)
{
    // Asks only for the size, which a JPEG states in its header, so 12 megapixels need not be
    // decoded. A missing file has an invalid size and counts as absent. The content is not
    // compared: after a change to drawPicture the folder must be emptied, or old pictures stay in
    // the show.
    QImageReader reader(path);
    return reader.size() == QSize(kPictureWidth, kPictureHeight);
}

// Draws the missing pictures on a few threads; false when one could not be saved.
bool writePictures(const QDir& folder, int count)
{
    std::atomic<int> next { 0 };
    std::atomic<bool> failed { false };
    std::atomic<int> drawn { 0 };
    const auto work = [&] {
        // The atomic increment hands each index to one thread only, so no two threads write the
        // same file. Once one of them fails, the others finish their current picture and stop.
        for (int index = next++; index < count && !failed; index = next++) {
            const QString path = picturePath(folder, index);
            if (pictureIsThere(path)) {
                continue;
            }
            if (!drawPicture(index).save(path, "JPEG", kJpegQuality)) {
                std::fprintf(stderr, "could not write %s\n", qPrintable(path));
                failed = true;
            }
            ++drawn;
        }
    };
    // Half the hardware threads, between 1 and 4: 6 give 3 and 16 give 4. The lower bound also
    // covers hardware_concurrency returning 0 when the number is unknown.
    const int threadCount = std::clamp(
        static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, kMaxDrawingThreads);
    std::vector<std::jthread> threads;
    for (int k = 0; k < threadCount; ++k) {
        threads.emplace_back(work);
    }
    // Destroying a jthread joins it, so all work is finished before the counters and the failure
    // flag are read below.
    threads.clear();
    std::printf("pictures: %d drawn, %d kept\n", drawn.load(), count - drawn.load());
    return !failed;
}

// A short tune over a held chord, so a loop of it is heard as a loop.
float backgroundSample(int64_t index, int channel)
{
    constexpr std::array kChord { 220.0, 277.18, 329.63 };
    constexpr std::array kTune { 440.0, 493.88, 554.37, 659.25, 554.37, 493.88, 440.0, 329.63 };
    const double t = static_cast<double>(index) / kAudioRateHz;
    double value = 0.0;
    for (const double frequency : kChord) {
        // Three tones at 0.12 and the tune at 0.25 reach at most 0.61, so the sum cannot clip at
        // 1.0.
        value += 0.12 * std::sin(2.0 * std::numbers::pi * frequency * t);
    }
    // The time since the current note began. A new note starts every half second and fades to
    // about 0.14 of its strength by the next. At t = 4.6 the note number is 9, which wraps to
    // entry 1, 493.88 Hz; the eight notes last 4 seconds, so the track holds the tune five times.
    const double note = std::fmod(t, 0.5);
    const double tone = kTune[static_cast<std::size_t>(t / 0.5) % kTune.size()];
    value += 0.25 * std::exp(-4.0 * note) * std::sin(2.0 * std::numbers::pi * tone * t);
    const double pan = channel == 0 ? 1.0 : 0.8;
    return static_cast<float>(value * pan);
}

// Hands one frame to the encoder and writes every packet that is ready, which may be none or
// several. A null frame tells the encoder that no more will come and drains what it still holds.
bool sendAndWrite(AVCodecContext* codec, AVFormatContext* format, AVStream* stream,
    const AVFrame* frame, AVPacket* packet)
{
    if (avcodec_send_frame(codec, frame) < 0) {
        return false;
    }
    while (true) {
        const int status = avcodec_receive_packet(codec, packet);
        // EAGAIN means that the encoder wants another frame first, and EOF that it is fully
        // drained. Both are normal ends of this loop, not failures.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
            return true;
        }
        if (status < 0) {
            return false;
        }
        packet->stream_index = stream->index;
        // The encoder stamps packets in its own time base, while the muxer may have picked another
        // for the stream when the header was written.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        // This call takes over the packet's data and leaves the packet blank, so the same one can
        // be filled again on the next pass.
        if (av_interleaved_write_frame(format, packet) < 0) {
            return false;
        }
    }
}

// The background track: AAC in an MPEG-4 file, stereo at 44.1 kHz.
bool writeBackground(const QString& path)
{
    const QByteArray name = path.toUtf8();
    AVFormatContext* rawFormat = nullptr;
    if (avformat_alloc_output_context2(&rawFormat, nullptr, "mp4", name.constData()) < 0) {
        return false;
    }
    media::OutputFormatPtr format(rawFormat);
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (encoder == nullptr) {
        return false;
    }
    media::CodecContextPtr codec(avcodec_alloc_context3(encoder));
    if (!codec) {
        return false;
    }
    // Planar float: each channel has a buffer of its own, which is why the samples below are
    // written through extended_data[channel] and not interleaved.
    codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec->sample_rate = kAudioRateHz;
    codec->bit_rate = 160000;
    av_channel_layout_default(&codec->ch_layout, 2);
    codec->time_base = AVRational { 1, kAudioRateHz };
    // MP4 keeps the codec configuration in the file's header rather than in the packets. The flag
    // must be set before the encoder is opened.
    codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(codec.get(), encoder, nullptr) < 0) {
        return false;
    }
    AVStream* stream = avformat_new_stream(format.get(), nullptr);
    // The parameters are copied only after the encoder is open, since opening it fills in the
    // configuration data that the header needs.
    if (stream == nullptr || avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0) {
        return false;
    }
    stream->time_base = codec->time_base;
    if (avio_open(&format->pb, name.constData(), AVIO_FLAG_WRITE) < 0
        || avformat_write_header(format.get(), nullptr) < 0) {
        return false;
    }
    media::FramePtr frame = media::makeFrame();
    media::PacketPtr packet = media::makePacket();
    if (!frame || !packet) {
        return false;
    }
    const int64_t total = static_cast<int64_t>(kBackgroundSeconds * kAudioRateHz);
    // The encoder dictates how many samples a frame holds; 1024 stands in when it reports none.
    // With 1024, the 882000 samples need 862 frames, and the last holds 336 samples of sound
    // followed by 688 of silence.
    const int frameSize = codec->frame_size > 0 ? codec->frame_size : 1024;
    for (int64_t done = 0; done < total; done += frameSize) {
        // Each pass takes a new buffer, because the encoder may still hold a reference to the
        // previous one. Unreferencing also clears the frame's fields, so they are all set again.
        av_frame_unref(frame.get());
        frame->nb_samples = frameSize;
        frame->format = codec->sample_fmt;
        frame->sample_rate = kAudioRateHz;
        if (av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout) < 0
            || av_frame_get_buffer(frame.get(), 0) < 0) {
            return false;
        }
        for (int channel = 0; channel < 2; ++channel) {
            auto* samples = reinterpret_cast<float*>(frame->extended_data[channel]);
            for (int i = 0; i < frameSize; ++i) {
                samples[i] = done + i < total ? backgroundSample(done + i, channel) : 0.0F;
            }
        }
        // The time base is one sample, so the timestamp is simply the number of samples before
        // this frame.
        frame->pts = done;
        if (!sendAndWrite(codec.get(), format.get(), stream, frame.get(), packet.get())) {
            return false;
        }
    }
    // The encoder must be drained before the trailer is written, or the last packets would be
    // missing from the file.
    return sendAndWrite(codec.get(), format.get(), stream, nullptr, packet.get())
        && av_write_trailer(format.get()) >= 0;
}

// The cross-fade, then one wipe of each group, each group's codes taken in turn so
// a long show meets many shapes.
int transitionFor(int index)
{
    using transitions::WipeGroup;
    constexpr std::array kGroups { WipeGroup::Wipe, WipeGroup::Iris, WipeGroup::Radial,
        WipeGroup::Matrix };
    constexpr int kCycle = 1 + static_cast<int>(kGroups.size());
    // Five steps make a cycle, and the cycle number picks the code within a group. Index 7 is step
    // 2 of cycle 1, so it gets the second Iris code, if there are that many. Every group must hold
    // at least one code, as the remainder divides by their number.
    const int step = index % kCycle;
    if (step == 0) {
        return transitions::kCrossFadeCode;
    }
    const auto codes = transitions::wipeCodesOf(kGroups[static_cast<std::size_t>(step - 1)]);
    return codes[static_cast<std::size_t>(index / kCycle) % codes.size()];
}

// Fits the picture into a square without distorting it: 256 x 192 becomes 64 x 48 for a side of
// 64.
QImage preview(const QImage& picture, int side)
{
    return picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

[[nodiscard]] bool fillProject(ProjectModel& project, const QDir& folder, int count)
{
    project.myMovieWidth = 1920;
    project.myMovieHeight = 1080;
    project.myFrameRate = 30.0;
    project.myCodec = QStringLiteral("mp4v");
    project.myQuality = 768;
    project.myDepth = 0;
    project.mySoundType = QString::fromLatin1(media::kDefaultSoundType);
    project.mySoundVend = QString::fromLatin1(media::kDefaultSoundVend);
    // Looked up before any slide is added, so a missing AAC encoder is reported at once. The
    // exporter's default settings are stored in the project.
    const auto exporter
        = media::AudioExporterRegistry::standard().find(project.mySoundType, project.mySoundVend);
    if (!exporter) {
        std::fprintf(stderr, "this FFmpeg build has no AAC exporter\n");
        return false;
    }
    project.mySoundBinSettings = exporter->defaultSettings().toBytes();
    project.BackTrackFile = QFileInfo(folder.filePath(QStringLiteral("background.m4a")));
    project.BackTrackLoops = true;

    for (int index = 0; index < count; ++index) {
        auto slide = std::make_shared<QRLSlide>();
        slide->UniqueID = project.generatenewSlideUID();
        slide->mFile = QFileInfo(picturePath(folder, index));
        slide->Width = kPictureWidth;
        slide->Height = kPictureHeight;
        slide->Duration = kSlideSeconds;
        slide->Transition = transitionFor(index);
        slide->TransitionDuration = kTransitionSeconds;
        slide->sName = QStringLiteral("Slide %1").arg(index + 1);
        // Titles fall on slides 0, 3, 6 and so on, and rotation on 5, 11, 17. An index that leaves
        // 5 when divided by 6 leaves 2 when divided by 3, so no rotated slide shows a title.
        slide->TitleShow = index % 3 == 0;
        slide->RotateAngle = index % 6 == 5 ? 90 : 0; // some shown upright as portraits
        QImageReader reader(slide->mFile.filePath());
        // Asking for the small size up front lets the JPEG decoder work at reduced resolution,
        // much faster than decoding 4000 x 3000 for each slide. 256 x 192 keeps the 4:3 shape.
        reader.setScaledSize(QSize(256, 192));
        const QImage small = reader.read();
        slide->pPreview = preview(small, 64);
        slide->pPreviewLarge = preview(small, PictureBlob::kMaxSidePixels);
        // A negative result means that the slide was not added, and the show would come out
        // shorter than asked, so filling stops here.
        if (project.addSlide(slide) < 0) {
            return false;
        }
    }
    return true;
}

} // namespace

// The order matters: the pictures must be on disk before fillProject reads them back for the
// previews. Exit code 2 means wrong arguments and 1 a failed step.
int main(int argc, char** argv)
{
    // Qt needs the application object before fonts can be used, and the drawing threads paint
    // text.
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    bool countOk = false;
    // With the wrong number of arguments countOk stays false, so the check below catches both that
    // case and a count that is not a number.
    const int count = arguments.size() == 3 ? arguments[2].toInt(&countOk) : 0;
    if (!countOk || count < 1 || count > kMaxSlides) {
        std::fprintf(stderr, "usage: %s <folder> <slide count, 1 to %d>\n", argv[0], kMaxSlides);
        return 2;
    }
    QDir folder(arguments[1]);
    // mkpath also succeeds when the folder already exists. Making the path absolute gives the
    // project absolute file names, whatever directory this program was started in.
    if (!folder.mkpath(QStringLiteral(".")) || !folder.makeAbsolute()) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(arguments[1]));
        return 1;
    }
    if (!writePictures(folder, count)) {
        return 1;
    }
    const QString background = folder.filePath(QStringLiteral("background.m4a"));
    // Unlike the pictures, the track is written anew on every run.
    if (!writeBackground(background)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(background));
        return 1;
    }
    ProjectModel project;
    if (!fillProject(project, folder, count)) {
        return 1;
    }
    // The count is part of the name, so shows of 30 and 300 slides can share one folder and its
    // pictures.
    const QString document = folder.filePath(QStringLiteral("reference-%1.qrl").arg(count));
    if (!ProjectDocument::save(project, QFileInfo(document))) {
        return 1;
    }
    std::printf("%s\n", qPrintable(document));
    return 0;
}
