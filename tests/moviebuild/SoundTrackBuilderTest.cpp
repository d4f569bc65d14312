#include "moviebuild/SoundTrackBuilder.h"

#include "EngineTestDoubles.h"
#include "platform/media/AudioFixtures.h"
#include "platform/media/MovieFlattener.h"
#include "platform/media/PictureTrackWriter.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using audiofixtures::Tone;

const QByteArray kAacSettings
    = media::AudioExportSettings { QStringLiteral("mp4a"), 44100, 2, 16, 128000 }.toBytes();
const QByteArray kAiffSettings
    = media::AudioExportSettings { QStringLiteral("twos"), 44100, 2, 16, 0 }.toBytes();

SlideSound slideSound(const QString& path, bool loop, std::int32_t transition = 0,
    double transitionSeconds = 0.0, const QString& name = QStringLiteral("Slide A"))
{
    SlideSound sound;
    sound.SoundFile = path.isEmpty() ? QFileInfo() : QFileInfo(path);
    sound.SoundLoop = loop;
    sound.Transition = transition;
    sound.TransitionDuration = transitionSeconds;
    sound.sName = name;
    return sound;
}

struct AudioStreamFacts {
    AVCodecID codecId = AV_CODEC_ID_NONE;
    bool enabled = false;
    double seconds = 0.0;
};

std::vector<AudioStreamFacts> audioStreams(const QString& path, int& videoStreams)
{
    std::vector<AudioStreamFacts> facts;
    videoStreams = 0;
    AVFormatContext* format = nullptr;
    const QByteArray name = path.toUtf8();
    if (avformat_open_input(&format, name.constData(), nullptr, nullptr) < 0) {
        return facts;
    }
    avformat_find_stream_info(format, nullptr);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++videoStreams;
        }
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) {
            continue;
        }
        facts.push_back(AudioStreamFacts { stream->codecpar->codec_id,
            (stream->disposition & AV_DISPOSITION_DEFAULT) != 0,
            static_cast<double>(stream->duration) * av_q2d(stream->time_base) });
    }
    avformat_close_input(&format);
    return facts;
}

} // namespace

// A 5 s slide with a 2 s transition and a looped 3 s sound, then a 3 s slide with
// a 10 s sound, and a looped 4 s background: the finished movie holds both sound
// tracks in the chosen format, enabled, as long as laid, each sound where it belongs.
TEST(SoundTrackBuilder, MovieWithSlideSoundsAndLoopedBackground)
{
    TempDir dir;
    const QString beep = dir.file(QStringLiteral("beep.wav"));
    const QString hum = dir.file(QStringLiteral("hum.wav"));
    const QString back = dir.file(QStringLiteral("back.aif"));
    ASSERT_TRUE(audiofixtures::writeSound(
        beep, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 3.0, { Tone { 440.0, 0.5, 0.0, 0.5 } }));
    ASSERT_TRUE(audiofixtures::writeTone(hum, "wav", AV_CODEC_ID_PCM_S16LE, 22050, 1, 10.0, 880.0));
    ASSERT_TRUE(audiofixtures::writeSound(
        back, "aiff", AV_CODEC_ID_PCM_S16BE, 48000, 2, 4.0, { Tone { 1000.0, 0.5, 0.0, 0.5 } }));

    SoundTrackBuilder builder(QStringLiteral("mpg4"), QStringLiteral("appl"), kAacSettings);
    QStringList errors;
    builder.addSlideSound(slideSound(beep, true, -1, 2.0), 0.0, 5.0, errors);
    builder.addSlideSound(slideSound(hum, false), 7.0, 3.0, errors);
    builder.addBackgroundTrack(QFileInfo(back), true, 10.0, errors);
    SoundTrackFiles files;
    ASSERT_EQ(builder.finish(files), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(builder.mySoundBinSettings(), kAacSettings);
    ASSERT_FALSE(files.slideTrackPath.isEmpty());
    ASSERT_FALSE(files.backgroundTrackPath.isEmpty());

    const QString video = dir.file(QStringLiteral("video.mov"));
    media::PictureTrackWriter pictures;
    ASSERT_TRUE(pictures.createTrack(video, 64, 48, 30.0));
    pictures.setFrameDuration(10.0);
    QImage frame(64, 48, QImage::Format_RGB32);
    frame.fill(Qt::darkGreen);
    ASSERT_TRUE(pictures.addPicture(frame));
    ASSERT_TRUE(pictures.closeTrack());
    pictures.close();

    const QString movie = dir.file(QStringLiteral("movie.mov"));
    ASSERT_EQ(
        media::flattenMovie(video, { files.slideTrackPath, files.backgroundTrackPath }, movie), 0);

    int videoStreams = 0;
    const auto tracks = audioStreams(movie, videoStreams);
    EXPECT_EQ(videoStreams, 1);
    ASSERT_EQ(tracks.size(), 2U);
    for (const AudioStreamFacts& track : tracks) {
        EXPECT_EQ(track.codecId, AV_CODEC_ID_AAC);
        EXPECT_TRUE(track.enabled);
        EXPECT_NEAR(track.seconds, 10.0, 0.05);
    }

    const auto slides = audiofixtures::decodeSound(movie, 0);
    ASSERT_TRUE(slides.has_value());
    EXPECT_NEAR(slides->seconds(), 10.0, 0.05);
    for (const double start : { 0.0, 3.0, 6.0 }) {
        EXPECT_NEAR(slides->toneAmplitude(start + 0.05, start + 0.45, 440.0), 0.5, 0.1) << start;
        EXPECT_LT(slides->rms(start + 0.6, start + 0.95), 0.02) << start;
    }
    EXPECT_LT(slides->rms(1.0, 2.9), 0.02);
    EXPECT_LT(slides->rms(3.6, 5.9), 0.02);
    EXPECT_NEAR(slides->toneAmplitude(7.1, 9.9, 880.0), 0.5, 0.1);
    EXPECT_LT(slides->toneAmplitude(7.1, 9.9, 440.0), 0.02);

    const auto background = audiofixtures::decodeSound(movie, 1);
    ASSERT_TRUE(background.has_value());
    EXPECT_NEAR(background->seconds(), 10.0, 0.05);
    for (const double start : { 0.0, 4.0, 8.0 }) {
        EXPECT_NEAR(background->toneAmplitude(start + 0.05, start + 0.45, 1000.0), 0.5, 0.1)
            << start;
        EXPECT_LT(background->rms(start + 0.6, start + 1.9), 0.02) << start;
    }
}

// With PCM the laid sound is sample-exact: the unlooped long sound ends with its slide.
TEST(SoundTrackBuilder, TracksEndWhereTheirLastSoundEnds)
{
    TempDir dir;
    const QString hum = dir.file(QStringLiteral("hum.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(hum, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 10.0, 880.0));
    SoundTrackBuilder builder(QStringLiteral("AIFF"), QStringLiteral("soun"), kAiffSettings);
    QStringList errors;
    builder.addSlideSound(slideSound(hum, false), 2.0, 5.0, errors);
    builder.addBackgroundTrack(QFileInfo(hum), false, 4.0, errors);
    SoundTrackFiles files;
    ASSERT_EQ(builder.finish(files), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    const auto slides = audiofixtures::decodeSound(files.slideTrackPath);
    ASSERT_TRUE(slides.has_value());
    EXPECT_EQ(slides->codecId, AV_CODEC_ID_PCM_S16BE);
    EXPECT_EQ(slides->frameCount(), 7 * 44100);
    EXPECT_LT(slides->rms(0.0, 2.0), 0.001);
    EXPECT_NEAR(slides->toneAmplitude(2.0, 7.0, 880.0), 0.5, 0.01);

    const auto background = audiofixtures::decodeSound(files.backgroundTrackPath);
    ASSERT_TRUE(background.has_value());
    EXPECT_EQ(background->frameCount(), 4 * 44100) << "cut to the movie's length";
}

TEST(SoundTrackBuilder, ProblemsAreReportedAndTheBuildGoesOn)
{
    TempDir dir;
    const QString zero = dir.file(QStringLiteral("zero.aif"));
    const QString missing = dir.file(QStringLiteral("gone.wav"));
    ASSERT_TRUE(audiofixtures::writeBytes(zero, {}));

    TestExporters aiff("AIFF", "soun");
    SoundTrackBuilder builder(QStringLiteral("AIFF"), QStringLiteral("soun"), kAiffSettings,
        { aiff.registry.get(), nullptr });
    QStringList errors;
    builder.addSlideSound(slideSound({}, false), 0.0, 5.0, errors);
    builder.addSlideSound(slideSound(missing, false), 0.0, 5.0, errors);
    builder.addSlideSound(
        slideSound(zero, true, 0, 0.0, QStringLiteral("Slide B")), 5.0, 5.0, errors);
    builder.addBackgroundTrack(QFileInfo(missing), true, 10.0, errors);
    builder.addBackgroundTrack(QFileInfo(zero), true, 10.0, errors);
    EXPECT_EQ(errors,
        (QStringList { "Audio file for Slide A could not be found.",
            "\"zero.aif\" is not QuickTime compatible.",
            "Audio file for \"Slide B\" could not be read.",
            "Background audio track could not be found.",
            "\"zero.aif\" is not QuickTime compatible.",
            "Background audio track file could not be read." }));
    SoundTrackFiles files;
    ASSERT_EQ(builder.finish(files), 0);
    EXPECT_TRUE(files.slideTrackPath.isEmpty());
    EXPECT_TRUE(files.backgroundTrackPath.isEmpty());
}

TEST(SoundTrackBuilder, CancelledSettingsDialogAsksAgainAtTheNextSound)
{
    TempDir dir;
    const QString tone = dir.file(QStringLiteral("tone.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(tone, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 1.0));
    TestExporters aiff("AIFF", "soun");
    ScriptedSettingsPrompt prompt;
    SoundTrackBuilder builder(
        QStringLiteral("AIFF"), QStringLiteral("soun"), {}, { aiff.registry.get(), &prompt });
    QStringList errors;
    builder.addSlideSound(slideSound(tone, false), 0.0, 1.0, errors);
    EXPECT_EQ(errors, QStringList { "Audio file for \"Slide A\" could not be read." });
    EXPECT_TRUE(builder.mySoundBinSettings().isEmpty());

    prompt.answer = media::AudioExportSettings { QStringLiteral("twos"), 22050, 1, 16, 0 };
    errors.clear();
    builder.addSlideSound(slideSound(tone, false), 1.0, 1.0, errors);
    builder.addBackgroundTrack(QFileInfo(tone), false, 2.0, errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompt.timesAsked, 2) << "the stored answer serves the background";
    EXPECT_EQ(builder.mySoundBinSettings(), prompt.answer->toBytes());

    // The converted files are gone once their sound is laid.
    EXPECT_EQ(aiff.exporter->written.size(), 2);
    for (const QString& converted : aiff.exporter->written) {
        EXPECT_FALSE(QFile::exists(converted));
    }
    SoundTrackFiles files;
    ASSERT_EQ(builder.finish(files), 0);
    const auto slides = audiofixtures::decodeSound(files.slideTrackPath);
    ASSERT_TRUE(slides.has_value());
    EXPECT_EQ(slides->rateHz, 22050);
    EXPECT_EQ(slides->channels, 1);
    EXPECT_EQ(slides->frameCount(), 2 * 22050);
}

TEST(SoundTrackBuilder, NoTimeLaysNothing)
{
    TempDir dir;
    const QString tone = dir.file(QStringLiteral("tone.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(tone, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 1.0));
    SoundTrackBuilder builder(QStringLiteral("AIFF"), QStringLiteral("soun"), kAiffSettings);
    QStringList errors;
    builder.addBackgroundTrack(QFileInfo(tone), true, 0.0, errors);
    SoundTrackFiles files;
    ASSERT_EQ(builder.finish(files), 0);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(files.backgroundTrackPath.isEmpty());
}

TEST(SoundTrackBuilder, TrackFilesGoWithTheBuilder)
{
    TempDir dir;
    const QString tone = dir.file(QStringLiteral("tone.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(tone, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 1.0));
    SoundTrackFiles files;
    {
        SoundTrackBuilder builder(QStringLiteral("AIFF"), QStringLiteral("soun"), kAiffSettings);
        QStringList errors;
        builder.addSlideSound(slideSound(tone, false), 0.0, 1.0, errors);
        ASSERT_EQ(builder.finish(files), 0);
        ASSERT_TRUE(QFile::exists(files.slideTrackPath));
    }
    EXPECT_FALSE(QFile::exists(files.slideTrackPath));
}
