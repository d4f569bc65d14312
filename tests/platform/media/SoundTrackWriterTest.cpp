#include "platform/media/SoundTrackWriter.h"

#include "platform/media/AudioClip.h"
#include "platform/media/AudioExporterRegistry.h"
#include "platform/media/AudioFixtures.h"
#include "support/TempDir.h"

#include <QFile>

#include <set>

#include <gtest/gtest.h>

using namespace media;
using audiofixtures::Tone;

namespace {

constexpr int kRate = 8000;

struct Track {
    TempDir dir;
    QString path = dir.file(QStringLiteral("track.mov"));
    std::unique_ptr<SoundTrackWriter> writer;

    explicit Track(AVCodecID codec = AV_CODEC_ID_PCM_S16BE, int layers = 1,
        const ParallelEncoding& parallel = {})
    {
        EXPECT_TRUE(audiofixtures::writeBytes(path, {}));
        int status = 0;
        writer = SoundTrackWriter::create(
            path, AudioEncoding { codec, kRate, 1, 0 }, layers, status, parallel);
        EXPECT_NE(writer, nullptr) << status;
    }
    QString sound(const char* name, double seconds, const std::vector<Tone>& tones)
    {
        const QString file = dir.file(QString::fromLatin1(name));
        EXPECT_TRUE(audiofixtures::writeSound(
            file, "aiff", AV_CODEC_ID_PCM_S16BE, kRate, 1, seconds, tones));
        return file;
    }
    QString tone(const char* name, double seconds, double frequencyHz)
    {
        return sound(name, seconds, { Tone { frequencyHz, 0.5, 0.0, 1e9 } });
    }
    std::shared_ptr<AudioClip> clip(const QString& file)
    {
        int status = 0;
        auto opened = AudioClip::open(file, 0, kRate, 1, status);
        EXPECT_NE(opened, nullptr) << status;
        return opened;
    }
    std::optional<audiofixtures::DecodedSound> written() const
    {
        return audiofixtures::decodeSound(path);
    }
};

} // namespace

TEST(SoundTrackWriter, LaysSoundsAtTheirTimesWithSilenceBetween)
{
    Track track;
    const QString low = track.tone("low.aif", 1.0, 400.0);
    const QString high = track.tone("high.aif", 1.0, 1000.0);
    ASSERT_EQ(track.writer->lay(0, track.clip(low), 0.5, 1.0), 0);
    ASSERT_EQ(track.writer->lay(0, track.clip(high), 1.0, 2.0), 0);
    EXPECT_DOUBLE_EQ(track.writer->durationSeconds(), 3.0);
    ASSERT_EQ(track.writer->finish(), 0);

    const auto sound = track.written();
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->codecId, AV_CODEC_ID_PCM_S16BE);
    EXPECT_EQ(sound->frameCount(), 3 * kRate);
    EXPECT_LT(sound->rms(0.0, 1.0), 0.001);
    EXPECT_NEAR(sound->toneAmplitude(1.0, 1.5, 400.0), 0.5, 0.02);
    EXPECT_LT(sound->rms(1.5, 2.0), 0.001) << "cut to its length";
    EXPECT_NEAR(sound->toneAmplitude(2.0, 3.0, 1000.0), 0.5, 0.02);
}

TEST(SoundTrackWriter, ALaterSoundCutsAnEarlierOneOfItsLayer)
{
    Track track;
    const QString low = track.tone("low.aif", 2.0, 400.0);
    const QString high = track.tone("high.aif", 1.0, 1000.0);
    ASSERT_EQ(track.writer->lay(0, track.clip(low), 2.0, 0.0), 0);
    ASSERT_EQ(track.writer->lay(0, track.clip(high), 0.5, 1.0), 0);
    EXPECT_DOUBLE_EQ(track.writer->durationSeconds(), 1.5);
    ASSERT_EQ(track.writer->finish(), 0);

    const auto sound = track.written();
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->frameCount(), kRate * 3 / 2);
    EXPECT_NEAR(sound->toneAmplitude(0.0, 1.0, 400.0), 0.5, 0.02);
    EXPECT_LT(sound->toneAmplitude(1.0, 1.5, 400.0), 0.02);
    EXPECT_NEAR(sound->toneAmplitude(1.0, 1.5, 1000.0), 0.5, 0.02);
}

TEST(SoundTrackWriter, RepeatedCopiesOfOneSoundJoinSampleExactly)
{
    Track track;
    // 0.1 s of tone, then 0.4 s of silence.
    const QString beep = track.sound("beep.aif", 0.5, { Tone { 500.0, 0.5, 0.0, 0.1 } });
    const auto clip = track.clip(beep);
    for (int copy = 0; copy < 4; ++copy) {
        ASSERT_EQ(track.writer->lay(0, clip, 0.5, 0.5 * copy), 0);
    }
    ASSERT_EQ(track.writer->finish(), 0);
    const auto sound = track.written();
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->frameCount(), 2 * kRate);
    for (int copy = 0; copy < 4; ++copy) {
        EXPECT_NEAR(sound->toneAmplitude(0.5 * copy, 0.5 * copy + 0.1, 500.0), 0.5, 0.02) << copy;
        EXPECT_LT(sound->rms(0.5 * copy + 0.11, 0.5 * copy + 0.5), 0.001) << copy;
    }
}

TEST(SoundTrackWriter, EmptyEarlierAndMismatchedLayingsAreHarmless)
{
    Track track;
    const QString low = track.tone("low.aif", 1.0, 400.0);
    EXPECT_EQ(track.writer->lay(0, track.clip(low), 0.0, 1.0), 0);
    EXPECT_EQ(track.writer->lay(0, track.clip(low), -1.0, 1.0), 0);
    EXPECT_TRUE(track.writer->isEmpty());
    int status = 0;
    const auto stereo = AudioClip::open(low, 0, kRate, 2, status);
    ASSERT_NE(stereo, nullptr);
    EXPECT_NE(track.writer->lay(0, stereo, 0.5, 1.0), 0) << "not the track's channel count";
    EXPECT_NE(track.writer->lay(1, track.clip(low), 0.5, 1.0), 0) << "no such layer";
    ASSERT_EQ(track.writer->lay(0, track.clip(low), 0.5, 1.0), 0);
    // Starts before the sound laid last: it starts where that one started.
    ASSERT_EQ(track.writer->lay(0, track.clip(low), 0.25, 0.2), 0);
    EXPECT_DOUBLE_EQ(track.writer->durationSeconds(), 1.25);
    ASSERT_EQ(track.writer->finish(), 0);
    EXPECT_NE(track.writer->lay(0, track.clip(low), 0.5, 2.0), 0)
        << "nothing is laid after finishing";
}

// A long sound is not held decoded: it plays from its open file, from where it is
// asked to start at every laying, even after the file's name is gone.
TEST(SoundTrackWriter, LongSoundsStreamFromTheirOpenFile)
{
    Track track;
    const QString longTone = track.sound(
        "long.aif", 61.0, { Tone { 500.0, 0.5, 0.0, 0.2 }, Tone { 1500.0, 0.5, 0.2, 1e9 } });
    const auto clip = track.clip(longTone);
    ASSERT_EQ(track.writer->lay(0, clip, 1.0, 0.0), 0);
    ASSERT_EQ(track.writer->lay(0, clip, 1.0, 1.0), 0);
    ASSERT_EQ(track.writer->lay(0, clip, 0.1, 0.5, 2.0), 0);
    ASSERT_TRUE(QFile::remove(longTone));
    ASSERT_EQ(track.writer->finish(), 0);
    const auto sound = track.written();
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->frameCount(), 5 * kRate / 2);
    for (const double start : { 0.0, 1.0 }) {
        EXPECT_NEAR(sound->toneAmplitude(start, start + 0.2, 500.0), 0.5, 0.02) << start;
        EXPECT_NEAR(sound->toneAmplitude(start + 0.2, start + 1.0, 1500.0), 0.5, 0.02) << start;
    }
    EXPECT_NEAR(sound->toneAmplitude(2.0, 2.1, 500.0), 0.5, 0.03) << "from 0.1 s into it";
    EXPECT_NEAR(sound->toneAmplitude(2.1, 2.5, 1500.0), 0.5, 0.02);
}

// Two layers play together: where one sounds alone its samples pass unchanged, where
// both sound they add up, and a sum beyond full scale is clipped there, never wrapped
// round to the other sign, whatever sample format the codec stores.
TEST(SoundTrackWriter, LayersAddUpAndClipAtFullScale)
{
    for (const AVCodecID codec :
        { AV_CODEC_ID_PCM_S16BE, AV_CODEC_ID_PCM_S32BE, AV_CODEC_ID_PCM_F32BE }) {
        SCOPED_TRACE(avcodec_get_name(codec));
        Track track(codec, 2);
        const QString quiet = track.tone("quiet.aif", 1.0, 400.0);
        const QString loud = track.sound("loud.aif", 1.0, { Tone { 250.0, 0.9, 0.0, 1e9 } });
        ASSERT_EQ(track.writer->lay(0, track.clip(quiet), 1.0, 0.0), 0);
        ASSERT_EQ(track.writer->lay(1, track.clip(quiet), 1.0, 0.5), 0);
        ASSERT_EQ(track.writer->lay(0, track.clip(loud), 1.0, 2.0), 0);
        ASSERT_EQ(track.writer->lay(1, track.clip(loud), 1.0, 2.0), 0);
        ASSERT_EQ(track.writer->finish(), 0);

        const auto sound = track.written();
        const auto one = audiofixtures::decodeSound(quiet);
        const auto big = audiofixtures::decodeSound(loud);
        ASSERT_TRUE(sound && one && big);
        ASSERT_EQ(sound->frameCount(), 3 * kRate);
        const auto at = [&](const audiofixtures::DecodedSound& s, int64_t i) {
            return static_cast<double>(s.samples[static_cast<size_t>(i)]);
        };
        const double lsb = 1.0 / 32768.0;
        for (int64_t i = 0; i < kRate / 2; ++i) {
            ASSERT_NEAR(at(*sound, i), at(*one, i), lsb) << "alone, sample " << i;
        }
        for (int64_t i = kRate / 2; i < kRate; ++i) {
            ASSERT_NEAR(at(*sound, i), at(*one, i) + at(*one, i - kRate / 2), 2 * lsb)
                << "together, sample " << i;
        }
        int clipped = 0;
        for (int64_t i = 2 * kRate; i < 3 * kRate; ++i) {
            const double sum = 2.0 * at(*big, i - 2 * kRate);
            const double got = at(*sound, i);
            ASSERT_LE(std::abs(got), 1.0) << "sample " << i;
            if (std::abs(sum) >= 1.0) {
                ASSERT_NEAR(got, sum > 0 ? 1.0 : -1.0, 2 * lsb) << "clipped, sample " << i;
                ++clipped;
            } else {
                ASSERT_NEAR(got, sum, 2 * lsb) << "sample " << i;
            }
        }
        EXPECT_GT(clipped, kRate / 4);
    }
}

// The track is written as far as asked; a sound laid before that starts there, and a
// cut ends a layer's sounds without touching the other layer.
TEST(SoundTrackWriter, WritesAsFarAsAskedAndCutsALayer)
{
    Track track(AV_CODEC_ID_PCM_S16BE, 2);
    const QString low = track.tone("low.aif", 3.0, 400.0);
    const QString high = track.tone("high.aif", 3.0, 1000.0);
    ASSERT_EQ(track.writer->lay(0, track.clip(low), 3.0, 0.0), 0);
    ASSERT_EQ(track.writer->lay(1, track.clip(high), 3.0, 0.0), 0);
    ASSERT_EQ(track.writer->writeUntil(1.0), 0);
    EXPECT_DOUBLE_EQ(track.writer->writtenSeconds(), 1.0);
    track.writer->cut(1, 0.5);
    track.writer->cut(0, 2.0);
    EXPECT_DOUBLE_EQ(track.writer->durationSeconds(), 2.0);
    ASSERT_EQ(track.writer->lay(1, track.clip(high), 0.5, 0.2), 0);
    ASSERT_EQ(track.writer->finish(), 0);

    const auto sound = track.written();
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->frameCount(), 2 * kRate);
    EXPECT_NEAR(sound->toneAmplitude(0.0, 1.0, 1000.0), 0.5, 0.02) << "written before the cut";
    EXPECT_NEAR(sound->toneAmplitude(0.0, 2.0, 400.0), 0.5, 0.02);
    EXPECT_NEAR(sound->toneAmplitude(1.0, 1.5, 1000.0), 0.5, 0.02) << "laid from where written";
    EXPECT_LT(sound->toneAmplitude(1.5, 2.0, 1000.0), 0.02);
}

// Every codec the exporters offer gives the same track with encoding threads as with
// one encoder: sample for sample where the codec keeps one encoder, within a small
// fraction of the tone where pieces are encoded at once (AAC), and as long either way.
TEST(SoundTrackWriter, EncodingThreadsKeepTheTrackOfEveryCodec)
{
    std::set<AVCodecID> codecs;
    for (const auto& exporter : AudioExporterRegistry::standard().exporters()) {
        for (const AudioCodecChoice& choice : exporter->codecChoices()) {
            for (const AudioCodecVariant& variant : choice.variants) {
                codecs.insert(variant.codecId);
            }
        }
    }
    ASSERT_TRUE(codecs.contains(AV_CODEC_ID_AAC));
    // Long enough for an AAC track to be cut in more pieces than the sink has encoders.
    const auto write = [](AVCodecID codec, const ParallelEncoding& parallel) {
        Track track(codec, 1, parallel);
        const QString tone = track.tone("tone.aif", 5.0, 440.0);
        const auto clip = track.clip(tone);
        for (int copy = 0; copy < 15; ++copy) {
            EXPECT_EQ(track.writer->lay(0, clip, 5.0, 5.0 * copy), 0);
        }
        EXPECT_EQ(track.writer->finish(), 0);
        return track.written();
    };
    for (const AVCodecID codec : codecs) {
        SCOPED_TRACE(avcodec_get_name(codec));
        const auto one = write(codec, {});
        audiofixtures::ThreadPerJob threads;
        const auto pieces = write(codec, ParallelEncoding { threads.run(), 4 });
        ASSERT_TRUE(one && pieces);
        ASSERT_EQ(pieces->frameCount(), one->frameCount());
        EXPECT_GE(one->frameCount(), 75 * kRate);
        if (codec != AV_CODEC_ID_AAC) {
            EXPECT_TRUE(pieces->samples == one->samples);
            continue;
        }
        // Up to the tone's abrupt end, where encoders differ most.
        const size_t steady = 75 * kRate - 2048;
        float difference = 0.0F;
        for (size_t i = 0; i < steady; ++i) {
            difference = std::max(difference, std::abs(pieces->samples[i] - one->samples[i]));
        }
        EXPECT_LT(difference, 0.02F);
    }
}
