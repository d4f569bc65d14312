#include "platform/media/AudioExporter.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioExporterRegistry.h"
#include "platform/media/AudioInputFile.h"
#include "platform/media/SoundTrackWriter.h"

#include "platform/media/AudioFixtures.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace media;

namespace {

std::unique_ptr<AudioInputFile> openFile(const QString& path)
{
    int status = 0;
    return AudioInputFile::open(path, status);
}

} // namespace

TEST(AudioExporterRegistry, OffersTheStandardExportersByCodeInAnyLetterCase)
{
    const AudioExporterRegistry& registry = AudioExporterRegistry::standard();
    const struct {
        const char* subType;
        const char* manufacturer;
        const char* name;
    } wanted[] = {
        { "AIFF", "soun", "AIFF" },
        { "wave", "SOUN", "WAVE" },
        { kDefaultSoundType, kDefaultSoundVend, "MPEG-4" },
        { "MPG4", "APPL", "MPEG-4" },
        { "moov", "appl", "QuickTime Movie" },
    };
    for (const auto& w : wanted) {
        const auto exporter
            = registry.find(QString::fromLatin1(w.subType), QString::fromLatin1(w.manufacturer));
        ASSERT_NE(exporter, nullptr) << w.subType;
        EXPECT_EQ(exporter->name(), QString::fromLatin1(w.name));
        EXPECT_EQ(exporter->checkSettings(exporter->defaultSettings()), 0) << w.subType;
    }
    EXPECT_EQ(registry.find(QStringLiteral("AIFF"), QStringLiteral("appl")), nullptr);
    const auto mpeg4 = registry.find(QStringLiteral("mpg4"), QStringLiteral("appl"));
    EXPECT_EQ(mpeg4->defaultSettings().codecCode, QStringLiteral("mp4a"));
}

TEST(AudioExporter, RefusesSettingsItDoesNotOffer)
{
    const auto aiff
        = AudioExporterRegistry::standard().find(QStringLiteral("AIFF"), QStringLiteral("soun"));
    ASSERT_NE(aiff, nullptr);
    const AudioExportSettings ok { QStringLiteral("TWOS"), 44100, 2, 16, 0 };
    EXPECT_EQ(aiff->checkSettings(ok), 0) << "codes compare without letter case";
    const AudioExportSettings refused[] = {
        { QStringLiteral("mp4a"), 44100, 2, 16, 128000 }, // codec of another exporter
        { QStringLiteral("twos"), 44100, 2, 12, 0 }, // sample size not offered
        { QStringLiteral("twos"), 12345, 2, 16, 0 }, // rate not offered
        { QStringLiteral("twos"), 44100, 3, 16, 0 }, // channels not offered
        { QStringLiteral("twos"), 44100, 2, 16, 64000 }, // bit rate for PCM
    };
    for (const auto& settings : refused) {
        EXPECT_NE(aiff->checkSettings(settings), 0) << settings.codecCode.toStdString();
        EXPECT_FALSE(aiff->encodingFor(settings).has_value());
    }
}

// Every codec and sample size each exporter offers writes a file that reads back
// as exactly the format it announced, holds the tone, and can be laid into a
// QuickTime sound track, with one encoder or given threads to encode pieces on.
TEST(AudioExporter, EveryOfferedCodecWritesWhatItAnnounces)
{
    TempDir dir;
    const QString source = dir.file(QStringLiteral("tone.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(source, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 0.5));

    for (const auto& exporter : AudioExporterRegistry::standard().exporters()) {
        for (const AudioCodecChoice& choice : exporter->codecChoices()) {
            for (const AudioCodecVariant& variant : choice.variants) {
                AudioExportSettings settings;
                settings.codecCode = variant.code;
                settings.sampleSizeBits = variant.sampleSizeBits;
                settings.sampleRateHz = 22050;
                settings.channelCount = 1;
                settings.bitRateBitsPerSecond = choice.bitRates.empty() ? 0 : choice.defaultBitRate;
                for (const bool threaded : { false, true }) {
                    const std::string what = exporter->name().toStdString() + " "
                        + variant.code.toStdString() + " " + std::to_string(variant.sampleSizeBits)
                        + (threaded ? " threaded" : "");
                    ASSERT_EQ(exporter->checkSettings(settings), 0) << what;

                    const QString out
                        = dir.file(QStringLiteral("out.") + exporter->fileExtension());
                    QFile::remove(out);
                    auto input = openFile(source);
                    ASSERT_NE(input, nullptr);
                    audiofixtures::ThreadPerJob threads;
                    AudioExportLimits limits;
                    if (threaded) {
                        limits.parallel = ParallelEncoding { threads.run(), 2 };
                    }
                    const AudioExportResult result
                        = exporter->exportTrack(*input, 0, settings, out, limits);
                    ASSERT_TRUE(result.succeeded) << what << " error " << result.lastError;
                    EXPECT_EQ(result.lastError, 0) << what;

                    auto written = openFile(out);
                    ASSERT_NE(written, nullptr) << what;
                    const AudioStreamFormat actual = written->streamFormat(0);
                    const AudioStreamFormat announced = exporter->announcedFormat(settings);
                    EXPECT_EQ(actual.codecType, announced.codecType) << what;
                    EXPECT_EQ(actual.sampleRateHz, announced.sampleRateHz) << what;
                    EXPECT_EQ(actual.sampleSizeBits, announced.sampleSizeBits) << what;
                    EXPECT_EQ(actual.channelCount, announced.channelCount) << what;
                    EXPECT_NEAR(written->streamDurationSeconds(0), 0.5, 0.05) << what;

                    const auto decoded = audiofixtures::decodeSound(out);
                    ASSERT_TRUE(decoded.has_value()) << what;
                    EXPECT_NEAR(decoded->toneAmplitude(0.1, 0.4, 440.0), 0.5, 0.08) << what;

                    const auto encoding = exporter->encodingFor(settings);
                    ASSERT_TRUE(encoding.has_value());
                    int status = 0;
                    const QString track = dir.file(QStringLiteral("track.mov"));
                    ASSERT_TRUE(audiofixtures::writeBytes(track, {}));
                    auto writer = SoundTrackWriter::create(track, *encoding, 1, status);
                    ASSERT_NE(writer, nullptr) << what << " error " << status;
                    const auto clip = AudioClip::open(
                        out, 0, encoding->sampleRateHz, encoding->channelCount, status);
                    ASSERT_NE(clip, nullptr) << what << " error " << status;
                    EXPECT_EQ(writer->lay(0, clip, 0.25, 0.0), 0) << what;
                    EXPECT_EQ(writer->finish(), 0) << what;
                }
            }
        }
    }
}

TEST(AudioExporter, SixteenBitStereoAiffIsTwosAtItsRate)
{
    const auto aiff
        = AudioExporterRegistry::standard().find(QStringLiteral("AIFF"), QStringLiteral("soun"));
    ASSERT_NE(aiff, nullptr);
    const AudioStreamFormat format
        = aiff->announcedFormat(AudioExportSettings { QStringLiteral("twos"), 44100, 2, 16, 0 });
    EXPECT_EQ(format.codecType, QStringLiteral("twos"));
    EXPECT_EQ(format.sampleRateHz, 44100.0);
    EXPECT_EQ(format.sampleSizeBits, 16);
    EXPECT_EQ(format.channelCount, 2);
}

// A header claiming 1 Hz would make each of the file's few samples into tens of
// thousands at the export rate; such frames count as damaged, so nothing is made.
TEST(AudioExporter, SoundClaimingAnAbsurdlyLowRateGivesNoSound)
{
    TempDir dir;
    const auto aiff
        = AudioExporterRegistry::standard().find(QStringLiteral("AIFF"), QStringLiteral("soun"));
    ASSERT_NE(aiff, nullptr);
    const AudioExportSettings settings { QStringLiteral("twos"), 44100, 2, 16, 0 };
    const struct {
        int rateHz;
        bool converts;
    } cases[] = { { 1, false }, { 999, false }, { 1000, true } };
    for (const auto& c : cases) {
        const QString source = dir.file(QStringLiteral("rate%1.wav").arg(c.rateHz));
        ASSERT_TRUE(audiofixtures::writeTone(
            source, "wav", AV_CODEC_ID_PCM_S16LE, c.rateHz, 2, 600.0 / c.rateHz, 0.1));
        auto input = openFile(source);
        ASSERT_NE(input, nullptr);
        const QString converted = dir.file(QStringLiteral("rate%1.aiff").arg(c.rateHz));
        const AudioExportResult result
            = aiff->exportTrack(*input, 0, settings, converted, AudioExportLimits {});
        EXPECT_TRUE(result.succeeded) << c.rateHz;
        EXPECT_EQ(result.lastError, c.converts ? 0 : AVERROR_INVALIDDATA) << c.rateHz;
        // The 1 Hz file would have become ten minutes of sound: over 100 MB.
        EXPECT_LT(QFileInfo(converted).size(), 1'000'000) << c.rateHz;
    }
}

// An export converts no more than it is asked for, and stops at once, with its own
// error, when cancelled or when the file grows past its bound.
TEST(AudioExporter, StopsAtItsLimits)
{
    TempDir dir;
    const auto aiff
        = AudioExporterRegistry::standard().find(QStringLiteral("AIFF"), QStringLiteral("soun"));
    ASSERT_NE(aiff, nullptr);
    const AudioExportSettings settings { QStringLiteral("twos"), 22050, 1, 16, 0 };
    const QString source = dir.file(QStringLiteral("long.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(source, "wav", AV_CODEC_ID_PCM_S16LE, 22050, 1, 20.0));
    const QString converted = dir.file(QStringLiteral("out.aiff"));

    int polls = 0;
    AudioExportLimits cancelledSoon;
    cancelledSoon.cancelled = [&polls] { return ++polls > 3; };
    AudioExportLimits small;
    small.maxBytes = 100'000;
    AudioExportLimits twoSeconds;
    twoSeconds.maxSeconds = 2.0;
    const struct {
        const char* what;
        const AudioExportLimits& limits;
        bool succeeds;
        int lastError;
    } cases[] = {
        { "two seconds", twoSeconds, true, 0 },
        { "cancelled", cancelledSoon, false, AVERROR_EXIT },
        { "too large", small, false, AVERROR(EFBIG) },
    };
    for (const auto& c : cases) {
        auto input = openFile(source);
        ASSERT_NE(input, nullptr);
        const AudioExportResult result
            = aiff->exportTrack(*input, 0, settings, converted, c.limits);
        EXPECT_EQ(result.succeeded, c.succeeds) << c.what;
        EXPECT_EQ(result.lastError, c.lastError) << c.what;
        EXPECT_LT(QFileInfo(converted).size(), 200'000) << c.what;
    }
    EXPECT_EQ(polls, 4) << "asked before every block, and not after it said stop";
    auto input = openFile(source);
    ASSERT_TRUE(aiff->exportTrack(*input, 0, settings, converted, twoSeconds).succeeded);
    const auto cut = audiofixtures::decodeSound(converted);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->frameCount(), 2 * 22050);
}
