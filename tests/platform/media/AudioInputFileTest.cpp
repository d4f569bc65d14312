#include "platform/media/AudioInputFile.h"
#include "platform/media/AudioDecoder.h"

#include "platform/media/AudioFixtures.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"
#include "support/TimeLimit.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace media;

namespace {

// Samples of sound the file yields through our input, 0 when it cannot be opened
// or holds no sound.
int64_t soundSamplesThroughInput(const QString& path)
{
    int status = 0;
    auto input = AudioInputFile::open(path, status);
    if (!input) {
        return 0;
    }
    int64_t total = 0;
    for (const int stream : input->soundStreams()) {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        auto decoder = AudioDecoder::open(
            input->context(), stream, AV_SAMPLE_FMT_FLT, 44100, stereo, status);
        if (!decoder) {
            continue;
        }
        AudioFifoPtr fifo(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLT, 2, 4096));
        while (!decoder->finished()) {
            if (decoder->fill(fifo.get(), av_audio_fifo_size(fifo.get()) + 4096) < 0) {
                break;
            }
        }
        total += decoder->samplesProduced();
    }
    return total;
}

} // namespace

TEST(AudioInputFile, ReadsAnOrdinarySoundFileAlsoThroughALink)
{
    TempDir dir;
    const QString wave = dir.file(QStringLiteral("a.wav"));
    const QString link = dir.file(QStringLiteral("link.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(wave, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 1.0));
    ASSERT_TRUE(QFile::link(wave, link));
    for (const QString& path : { wave, link }) {
        EXPECT_NEAR(static_cast<double>(soundSamplesThroughInput(path)), 44100.0, 10.0);
    }
}

// The sound streams of a file, and the first that says what it holds.
TEST(AudioInputFile, AnswersWhichStreamsAreSound)
{
    TempDir dir;
    const QString wave = dir.file(QStringLiteral("a.wav"));
    const QString video = dir.file(QStringLiteral("v.mov"));
    ASSERT_TRUE(audiofixtures::writeTone(wave, "wav", AV_CODEC_ID_PCM_S16LE, 22050, 1, 0.5));
    ASSERT_TRUE(audiofixtures::writeVideoOnlyMovie(video));
    int status = 0;
    const auto sound = AudioInputFile::open(wave, status);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->soundStreams(), std::vector<int> { 0 });
    EXPECT_EQ(sound->firstDescribedSoundStream(), 0);
    EXPECT_EQ(sound->streamFormat(0).sampleRateHz, 22050.0);
    EXPECT_EQ(sound->streamFormat(0).channelCount, 1);
    const auto pictures = AudioInputFile::open(video, status);
    ASSERT_NE(pictures, nullptr);
    EXPECT_TRUE(pictures->soundStreams().empty());
    EXPECT_EQ(pictures->firstDescribedSoundStream(), -1);
}

// A FIFO, a device or a link to one is refused at once instead of blocking the reader
// (or feeding it for ever); the test fails rather than hangs if it does not.
TEST(AudioInputFile, OpensRegularFilesOnly)
{
    TempDir dir;
    const HostileFiles hostile(dir.path());
    ASSERT_TRUE(hostile.isValid());
    for (const HostileFiles::Entry& entry : hostile.all()) {
        runWithinTimeLimit(entry.kind, std::chrono::seconds(10), [&entry] {
            int status = 0;
            EXPECT_EQ(AudioInputFile::open(entry.path, status), nullptr) << entry.kind;
            EXPECT_EQ(status, AVERROR(entry.refusal)) << entry.kind;
        });
    }
}

// A playlist or concatenation list names other files; our input never opens them.
TEST(AudioInputFile, PlaylistsCannotMakeItReadOtherFiles)
{
    TempDir dir;
    const QString wave = dir.file(QStringLiteral("elsewhere.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(wave, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 1.0));

    const struct {
        const char* name;
        QByteArray text;
    } lists[] = {
        { "list.m3u8",
            "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:1.0,\n" + wave.toUtf8()
                + "\n#EXT-X-ENDLIST\n" },
        { "list.ffconcat", "ffconcat version 1.0\nfile '" + wave.toUtf8() + "'\n" },
        { "network.m3u8",
            "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:1.0,\nhttp://127.0.0.1:9/x.wav\n"
            "#EXT-X-ENDLIST\n" },
    };
    for (const auto& list : lists) {
        const QString path = dir.file(QString::fromLatin1(list.name));
        ASSERT_TRUE(audiofixtures::writeBytes(path, list.text));
        EXPECT_EQ(soundSamplesThroughInput(path), 0) << list.name;
    }
}

TEST(AudioInputFile, RefusesFilesThatAreNoMedia)
{
    TempDir dir;
    const QString empty = dir.file(QStringLiteral("empty.wav"));
    const QString text = dir.file(QStringLiteral("notes.txt"));
    ASSERT_TRUE(audiofixtures::writeBytes(empty, {}));
    ASSERT_TRUE(audiofixtures::writeBytes(text, "just some words, nothing more\n"));
    for (const QString& path : { empty, text, dir.file(QStringLiteral("missing.wav")) }) {
        int status = 0;
        EXPECT_EQ(AudioInputFile::open(path, status), nullptr) << path.toStdString();
        EXPECT_LT(status, 0);
    }
}
