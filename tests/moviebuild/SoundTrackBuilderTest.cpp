/*
 * Lays synthesized sounds through a SoundTrackBuilder and measures the track that comes out. The
 * sources are written into a temporary folder and mostly get a frequency of their own, so that
 * overlapping sounds can be told apart after mixing by the amplitude of one tone within a time
 * window. A test adds slide sounds with their start times, then the background with the movie's
 * length, and finish() hands over the path of the mixed file. Problems go into the caller's error
 * list rather than stopping the build. Where the conversions themselves matter, TestExporters
 * stands in and records what was asked and written.
 */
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

// Stored settings are passed as bytes, the form in which the builder takes them and gives them
// back through mySoundBinSettings().
const QByteArray kAacSettings
    = media::AudioExportSettings { QStringLiteral("mp4a"), 44100, 2, 16, 128000 }.toBytes();
// Uncompressed 16-bit big-endian sound, so lengths can be checked to the exact frame and samples
// compared for equality, which AAC would not allow.
const QByteArray kAiffSettings
    = media::AudioExportSettings { QStringLiteral("twos"), 44100, 2, 16, 0 }.toBytes();

// An empty path gives an empty QFileInfo, which stands for a slide without a sound. The defaults
// describe a slide with no transition, whose sound may play only for the slide's own seconds.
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

// What a finished movie says about one of its sound streams, read from the container without
// decoding.
struct AudioStreamFacts {
    AVCodecID codecId = AV_CODEC_ID_NONE;
    bool enabled = false;
    double seconds = 0.0;
};

// Reads stream facts straight from the container. The video count is returned through the
// reference and is reset first, so a file that cannot be opened gives zero video streams and an
// empty list, and the caller's size check fails.
std::vector<AudioStreamFacts> audioStreams(const QString& path, int& videoStreams)
{
    std::vector<AudioStreamFacts> facts;
    videoStreams = 0;
    // Must be null so that avformat_open_input allocates the context. On failure FFmpeg frees it
    // itself, so the early return below has nothing to close.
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
        // For QuickTime files FFmpeg sets the default disposition from the track's enabled flag.
        // The duration counts units of time_base: 441000 units of 1/44100 s are 10 s.
        facts.push_back(AudioStreamFacts { stream->codecpar->codec_id,
            (stream->disposition & AV_DISPOSITION_DEFAULT) != 0,
            static_cast<double>(stream->duration) * av_q2d(stream->time_base) });
    }
    // Frees the streams as well, so the facts have to be copied out before this call.
    avformat_close_input(&format);
    return facts;
}

} // namespace

// A 5 s slide with a 2 s transition and a looped 3 s sound, then a 3 s slide with a
// 10 s sound, and a looped 4 s background: the finished movie holds one sound track in
// the chosen format, enabled, as long as laid, in which every sound plays where it
// belongs at its own level, the slide sounds over the background.
TEST(SoundTrackBuilder, SlideSoundsAndLoopedBackgroundPlayTogetherInOneTrack)
{
    TempDir dir;
    const QString beep = dir.file(QStringLiteral("beep.wav"));
    const QString hum = dir.file(QStringLiteral("hum.wav"));
    const QString back = dir.file(QStringLiteral("back.aif"));
    // The beep sounds only for the first 0.5 s of its 3 s. The silence after it makes the start of
    // each repeat visible.
    ASSERT_TRUE(audiofixtures::writeSound(
        beep, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 3.0, { Tone { 440.0, 0.4, 0.0, 0.5 } }));
    // The tone's end at 1e9 s lies far past the file's end, so the hum fills all 10 s. Its 22050
    // Hz mono differs from the 44100 Hz stereo of the settings, as does the background's 48000 Hz,
    // so both must be resampled to fit the one track.
    ASSERT_TRUE(audiofixtures::writeSound(
        hum, "wav", AV_CODEC_ID_PCM_S16LE, 22050, 1, 10.0, { Tone { 880.0, 0.4, 0.0, 1e9 } }));
    ASSERT_TRUE(audiofixtures::writeSound(
        back, "aiff", AV_CODEC_ID_PCM_S16BE, 48000, 2, 4.0, { Tone { 1500.0, 0.4, 0.0, 0.5 } }));

    SoundTrackBuilder builder(QStringLiteral("mpg4"), QStringLiteral("appl"), kAacSettings);
    QStringList errors;
    // The looped beep may play for the slide and its transition, 5 + 2 = 7 s: copies start at 0, 3
    // and 6 s and the last is cut after 1 s. The next slide therefore starts at 7 s, where 3 s of
    // the 10 s hum are used. The 4 s background starts at 0, 4 and 8 s and is cut at 10 s.
    builder.addSlideSound(slideSound(beep, true, -1, 2.0), 0.0, 5.0, errors);
    builder.addSlideSound(slideSound(hum, false), 7.0, 3.0, errors);
    builder.addBackgroundTrack(QFileInfo(back), true, 10.0, errors);
    QString track;
    ASSERT_EQ(builder.finish(track), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(builder.mySoundBinSettings(), kAacSettings);
    ASSERT_FALSE(track.isEmpty());

    // One picture shown for 10 s makes a video track exactly as long as the sound, for the
    // flattener to join with it.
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
    ASSERT_EQ(media::flattenMovie(video, { track }, movie), 0);

    int videoStreams = 0;
    const auto tracks = audioStreams(movie, videoStreams);
    EXPECT_EQ(videoStreams, 1);
    ASSERT_EQ(tracks.size(), 1U);
    EXPECT_EQ(tracks[0].codecId, AV_CODEC_ID_AAC);
    EXPECT_TRUE(tracks[0].enabled);
    // AAC is stored in packets of 1024 samples, about 0.023 s at 44100 Hz, so the length can only
    // be checked roughly.
    EXPECT_NEAR(tracks[0].seconds, 10.0, 0.05);

    const auto sound = audiofixtures::decodeSound(movie);
    ASSERT_TRUE(sound.has_value());
    EXPECT_NEAR(sound->seconds(), 10.0, 0.05);
    // The windows keep 0.05 s or more away from the tone's edges, where the lossy codec smears the
    // sound. The last silent window ends at 6.95 s, just before the hum comes in at 7 s.
    for (const double start : { 0.0, 3.0, 6.0 }) {
        EXPECT_NEAR(sound->toneAmplitude(start + 0.05, start + 0.45, 440.0), 0.4, 0.05) << start;
        EXPECT_LT(sound->toneAmplitude(start + 0.6, start + 0.95, 440.0), 0.02) << start;
    }
    EXPECT_NEAR(sound->toneAmplitude(7.1, 9.9, 880.0), 0.4, 0.05);
    EXPECT_LT(sound->toneAmplitude(1.0, 6.9, 880.0), 0.02);
    // A fourth copy of the beep would start at 9 s. Silence at 440 Hz here shows that the loop
    // stops with the transition.
    EXPECT_LT(sound->toneAmplitude(7.1, 9.9, 440.0), 0.02);
    for (const double start : { 0.0, 4.0, 8.0 }) {
        EXPECT_NEAR(sound->toneAmplitude(start + 0.05, start + 0.45, 1500.0), 0.4, 0.05) << start;
        EXPECT_LT(sound->toneAmplitude(start + 0.6, start + 1.9, 1500.0), 0.02) << start;
    }
    // From 1.0 to 2.9 s the beep and the background are both in their silent parts and the hum has
    // not started, so the overall level must be near zero, not just that of one tone.
    EXPECT_LT(sound->rms(1.0, 2.9), 0.02) << "nothing sounds where no sound is laid";
}

// With PCM every sound is sample-exact: the unlooped long slide sound ends with its
// slide, the background with the movie, and the track with the last of them.
TEST(SoundTrackBuilder, TrackEndsWhereItsLastSoundEnds)
{
    TempDir dir;
    const QString hum = dir.file(QStringLiteral("hum.wav"));
    const QString back = dir.file(QStringLiteral("back.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(hum, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 10.0, 880.0));
    ASSERT_TRUE(
        audiofixtures::writeTone(back, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 10.0, 300.0));
    SoundTrackBuilder builder(QStringLiteral("AIFF"), QStringLiteral("soun"), kAiffSettings);
    QStringList errors;
    // The slide sound covers 2 to 7 s, while the movie length given to the background is only 4 s,
    // so the two end at different times.
    builder.addSlideSound(slideSound(hum, false), 2.0, 5.0, errors);
    builder.addBackgroundTrack(QFileInfo(back), false, 4.0, errors);
    QString track;
    ASSERT_EQ(builder.finish(track), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    const auto sound = audiofixtures::decodeSound(track);
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->codecId, AV_CODEC_ID_PCM_S16BE);
    // 2 + 5 = 7 s, or 308700 frames: the end of the slide sound decides, not the 4 s of the
    // background.
    EXPECT_EQ(sound->frameCount(), 7 * 44100);
    EXPECT_NEAR(sound->toneAmplitude(0.0, 4.0, 300.0), 0.5, 0.01);
    EXPECT_LT(sound->toneAmplitude(4.0, 7.0, 300.0), 0.01) << "the background ends with the movie";
    EXPECT_LT(sound->toneAmplitude(0.0, 2.0, 880.0), 0.01);
    EXPECT_NEAR(sound->toneAmplitude(2.0, 7.0, 880.0), 0.5, 0.01);
}

// A sound that cannot be used adds its messages and lays nothing, and later calls still work. With
// nothing laid at all, finish() succeeds and gives an empty path.
TEST(SoundTrackBuilder, ProblemsAreReportedAndTheBuildGoesOn)
{
    TempDir dir;
    const QString zero = dir.file(QStringLiteral("zero.aif"));
    const QString missing = dir.file(QStringLiteral("gone.wav"));
    // This file exists but holds no bytes, so it gets past the check for a missing file and fails
    // only when it is read.
    ASSERT_TRUE(audiofixtures::writeBytes(zero, {}));

    TestExporters aiff("AIFF", "soun");
    SoundTrackBuilder builder(QStringLiteral("AIFF"), QStringLiteral("soun"), kAiffSettings,
        { aiff.registry.get(), nullptr });
    QStringList errors;
    // A slide without a sound file is no problem and adds no message; the first expected text
    // comes from the next call.
    builder.addSlideSound(slideSound({}, false), 0.0, 5.0, errors);
    builder.addSlideSound(slideSound(missing, false), 0.0, 5.0, errors);
    builder.addSlideSound(
        slideSound(zero, true, 0, 0.0, QStringLiteral("Slide B")), 5.0, 5.0, errors);
    builder.addBackgroundTrack(QFileInfo(missing), true, 10.0, errors);
    builder.addBackgroundTrack(QFileInfo(zero), true, 10.0, errors);
    // Messages stand in the order of the calls. A missing file gives one and an unreadable file
    // two, so the five calls give 0 + 1 + 2 + 1 + 2 = 6.
    EXPECT_EQ(errors,
        (QStringList { "Audio file for Slide A could not be found.",
            "\"zero.aif\" is not QuickTime compatible.",
            "Audio file for \"Slide B\" could not be read.",
            "Background audio track could not be found.",
            "\"zero.aif\" is not QuickTime compatible.",
            "Background audio track file could not be read." }));
    QString track;
    ASSERT_EQ(builder.finish(track), 0);
    EXPECT_TRUE(track.isEmpty());
}

// The prompt has no answer at first, which acts as a cancelled dialog. That sound is left out with
// a message and no settings are stored, so the next sound has to ask again.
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
    EXPECT_FALSE(builder.cancelled()) << "a cancelled dialog is not a cancelled build";

    // Differs from the 44100 Hz stereo source in rate and channels, so the checks on the track
    // below show that the chosen settings were applied.
    prompt.answer = media::AudioExportSettings { QStringLiteral("twos"), 22050, 1, 16, 0 };
    errors.clear();
    builder.addSlideSound(slideSound(tone, false), 1.0, 1.0, errors);
    builder.addBackgroundTrack(QFileInfo(tone), false, 2.0, errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // Three sounds were added: the first asked and was cancelled, the second asked and was
    // answered, the third asked nothing.
    EXPECT_EQ(prompt.timesAsked, 2) << "the stored answer serves the background";
    EXPECT_EQ(builder.mySoundBinSettings(), prompt.answer->toBytes());

    // The converted files are gone once their sound is opened for laying.
    EXPECT_EQ(aiff.exporter->written.size(), 2);
    for (const QString& converted : aiff.exporter->written) {
        EXPECT_FALSE(QFile::exists(converted));
    }
    QString track;
    ASSERT_EQ(builder.finish(track), 0);
    const auto sound = audiofixtures::decodeSound(track);
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->rateHz, 22050);
    EXPECT_EQ(sound->channels, 1);
    // The slide sound lies from 1 to 2 s and sets the end. The unlooped background has only 1 s to
    // play, although the movie would allow it 2 s.
    EXPECT_EQ(sound->frameCount(), 2 * 22050);
}

// No more of a sound is converted than its slide (with its transition) or the movie
// can play, with a little to spare, however long the sound is.
TEST(SoundTrackBuilder, ConvertsOnlyWhatTheMovieCanLay)
{
    TempDir dir;
    const QString hum = dir.file(QStringLiteral("hum.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(hum, "wav", AV_CODEC_ID_PCM_S16LE, 8000, 1, 30.0, 300.0));
    TestExporters aiff("AIFF", "soun");
    SoundTrackBuilder builder(QStringLiteral("AIFF"), QStringLiteral("soun"), kAiffSettings,
        { aiff.registry.get(), nullptr });
    QStringList errors;
    builder.addSlideSound(slideSound(hum, true, -1, 0.5), 0.0, 1.5, errors);
    builder.addBackgroundTrack(QFileInfo(hum), true, 2.0, errors);
    QString track;
    ASSERT_EQ(builder.finish(track), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(aiff.exporter->maxSeconds.size(), 2U);
    // Both sounds can play for 2 s, the slide's being 1.5 + 0.5. At least that much must be asked
    // for, and at most twice as much of the 30 s file.
    for (const double asked : aiff.exporter->maxSeconds) {
        EXPECT_GE(asked, 2.0);
        EXPECT_LE(asked, 4.0);
    }
    const auto sound = audiofixtures::decodeSound(track);
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->frameCount(), 2 * 44100);
    // Slide sound and background are the same tone, both starting at 0 s, so their levels of 0.5
    // add up to 1.0.
    EXPECT_NEAR(sound->toneAmplitude(0.0, 2.0, 300.0), 1.0, 0.02)
        << "two copies of the tone in phase, unbroken: not repeated from its start";
}

// The background run ahead for a planned length gives the very track of running it
// after the last slide, when the movie ends at the plan, before it, or past it.
TEST(SoundTrackBuilder, BackgroundRunAheadLaysWhatRunningItLastWould)
{
    TempDir dir;
    const QString back = dir.file(QStringLiteral("back.wav"));
    const QString beep = dir.file(QStringLiteral("beep.wav"));
    // The two tones change at 0.2 s and the 1.3 s length divides none of the movie lengths evenly,
    // so a copy laid or cut at the wrong place changes the samples.
    ASSERT_TRUE(audiofixtures::writeSound(back, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 1.3,
        { Tone { 300.0, 0.4, 0.0, 0.2 }, Tone { 700.0, 0.3, 0.2, 1e9 } }));
    ASSERT_TRUE(audiofixtures::writeTone(beep, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 0.3, 900));
    // Builds the same track with or without a planned length. Without one the background is run
    // only in addBackgroundTrack(), which makes that result the reference. The real length is
    // given there in both cases and overrides the plan.
    const auto build = [&](std::optional<double> planned, double length, bool loops) {
        SoundTrackBuilder builder(QStringLiteral("AIFF"), QStringLiteral("soun"), kAiffSettings);
        QStringList errors;
        builder.startBackground(QFileInfo(back), loops, planned);
        builder.addSlideSound(slideSound(beep, false), 0.5, 1.0, errors);
        builder.addSlideSound(slideSound(beep, false), 2.0, 1.0, errors);
        builder.addBackgroundTrack(QFileInfo(back), loops, length, errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        QString track;
        EXPECT_EQ(builder.finish(track), 0);
        const auto sound = audiofixtures::decodeSound(track);
        return sound ? sound->samples : std::vector<float> {};
    };
    for (const bool loops : { true, false }) {
        // Against the plan of 3.7 s the movie ends early, on time and late. At 2.0 s the second
        // beep still plays past the background's end.
        for (const double length : { 2.0, 3.7, 5.0 }) {
            SCOPED_TRACE(testing::Message() << "loops " << loops << ", length " << length);
            const std::vector<float> last = build(std::nullopt, length, loops);
            // Two failed decodes would both give an empty vector and compare equal, so the
            // reference has to hold samples.
            ASSERT_FALSE(last.empty());
            EXPECT_TRUE(build(3.7, length, loops) == last);
        }
    }
}

// Without slide sounds nothing holds the mixing back but the pictures: however far it
// has got when the step after the last picture comes (here as far as it ever can),
// the background run ahead for a planned length still ends where the movie ends.
TEST(SoundTrackBuilder, BackgroundRunAheadIsMixedNoFurtherThanThePictures)
{
    TempDir dir;
    const QString back = dir.file(QStringLiteral("back.wav"));
    ASSERT_TRUE(audiofixtures::writeSound(back, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 1.3,
        { Tone { 300.0, 0.4, 0.0, 0.2 }, Tone { 700.0, 0.3, 0.2, 1e9 } }));
    const auto build = [&](std::optional<double> planned, double length, bool loops) {
        SoundTrackBuilder builder(QStringLiteral("AIFF"), QStringLiteral("soun"), kAiffSettings);
        QStringList errors;
        builder.startBackground(QFileInfo(back), loops, planned);
        // From here on the mixing no longer has to wait for slide sounds that might still be
        // added; only movieReaches() limits it.
        builder.noMoreSlideSounds();
        // Waiting until idle after each step lets the mixing go as far as it is allowed before the
        // real length is given, so the outcome does not depend on thread timing. With a length of
        // 2.0 s, anything mixed towards the planned 3.7 s would show up as extra samples.
        for (const double reached : { 1.0, length }) {
            builder.movieReaches(reached);
            builder.waitUntilIdle();
        }
        builder.addBackgroundTrack(QFileInfo(back), loops, length, errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        QString track;
        EXPECT_EQ(builder.finish(track), 0);
        const auto sound = audiofixtures::decodeSound(track);
        return sound ? sound->samples : std::vector<float> {};
    };
    for (const bool loops : { true, false }) {
        for (const double length : { 2.0, 5.0 }) {
            SCOPED_TRACE(testing::Message() << "loops " << loops << ", length " << length);
            const std::vector<float> last = build(std::nullopt, length, loops);
            ASSERT_FALSE(last.empty());
            // Compared first so that a wrong length is reported as two numbers; the comparison of
            // the samples only says that they differ.
            EXPECT_EQ(build(3.7, length, loops).size(), last.size());
            EXPECT_TRUE(build(3.7, length, loops) == last);
        }
    }
}

// Cancel stops a long conversion at once: nothing is reported and nothing more laid.
TEST(SoundTrackBuilder, CancelStopsAConversion)
{
    TempDir dir;
    const QString hum = dir.file(QStringLiteral("hum.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(hum, "wav", AV_CODEC_ID_PCM_S16LE, 8000, 1, 60.0, 300.0));
    int polls = 0;
    // The first two polls let the work go on and every later one answers cancelled. The counter
    // also shows how often the builder asked.
    SoundTrackBuilder builder(QStringLiteral("mpg4"), QStringLiteral("appl"), kAacSettings, {},
        [&polls] { return ++polls > 2; });
    QStringList errors;
    builder.addSlideSound(slideSound(hum, false), 0.0, 60.0, errors);
    EXPECT_TRUE(builder.cancelled());
    // The third poll is the first to cancel, which leaves room for just one more.
    EXPECT_LE(polls, 4) << "the conversion stopped as soon as it was told";
    // After the cancel these calls return without converting, laying or reporting anything, so the
    // error list stays empty and the limit on polls still holds.
    builder.addSlideSound(slideSound(hum, false), 60.0, 1.0, errors);
    builder.addBackgroundTrack(QFileInfo(hum), true, 61.0, errors);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_LE(polls, 4) << "no later step converts anything";
}

// A movie of 0 s leaves no room even for a looped background. That is not an error: finish()
// returns 0, but there is no track file.
TEST(SoundTrackBuilder, NoTimeLaysNothing)
{
    TempDir dir;
    const QString tone = dir.file(QStringLiteral("tone.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(tone, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 1.0));
    SoundTrackBuilder builder(QStringLiteral("AIFF"), QStringLiteral("soun"), kAiffSettings);
    QStringList errors;
    builder.addBackgroundTrack(QFileInfo(tone), true, 0.0, errors);
    QString track;
    ASSERT_EQ(builder.finish(track), 0);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(track.isEmpty());
}

// The builder owns the file that finish() names and removes it when destroyed, so the track must
// be flattened or read while the builder is alive.
TEST(SoundTrackBuilder, TrackFileGoesWithTheBuilder)
{
    TempDir dir;
    const QString tone = dir.file(QStringLiteral("tone.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(tone, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 1.0));
    // Declared outside the inner scope so that the path can still be checked after the builder is
    // gone.
    QString track;
    {
        SoundTrackBuilder builder(QStringLiteral("AIFF"), QStringLiteral("soun"), kAiffSettings);
        QStringList errors;
        builder.addSlideSound(slideSound(tone, false), 0.0, 1.0, errors);
        ASSERT_EQ(builder.finish(track), 0);
        ASSERT_TRUE(QFile::exists(track));
    }
    EXPECT_FALSE(QFile::exists(track));
}
