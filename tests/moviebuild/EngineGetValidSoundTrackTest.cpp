#include "moviebuild/Engine.h"

#include "EngineTestDoubles.h"
#include "platform/media/AudioFixtures.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QByteArray kAiff16Stereo
    = media::AudioExportSettings { QStringLiteral("twos"), 44100, 2, 16, 0 }.toBytes();

struct Conversion {
    QFileInfo tempFile;
    std::int32_t trackIndex = 99;
    QByteArray settings;
    QStringList errors;
    std::optional<Engine::ConvertedSound> sound;

    void run(const QString& path, const char* type, const char* vend,
        const Engine::SoundConversionServices& services,
        const media::AudioExportLimits& limits = {})
    {
        sound = Engine::GetValidSoundTrack(QFileInfo(path), tempFile, trackIndex,
            QString::fromLatin1(type), QString::fromLatin1(vend), settings, errors, services,
            limits);
    }
};

class GetValidSoundTrack : public testing::Test {
protected:
    TempDir dir;
    QString tone = dir.file(QStringLiteral("tone.wav"));

    void SetUp() override
    {
        ASSERT_TRUE(audiofixtures::writeTone(tone, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 1.0));
    }
};

} // namespace

TEST_F(GetValidSoundTrack, ConvertsTheFirstSoundTrack)
{
    TestExporters aiff("AIFF", "soun");
    Conversion c;
    c.settings = kAiff16Stereo;
    c.run(tone, "AIFF", "soun", { aiff.registry.get(), nullptr });
    ASSERT_TRUE(c.sound.has_value()) << c.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(c.errors.isEmpty());
    EXPECT_EQ(c.trackIndex, 1);
    EXPECT_EQ(c.tempFile.filePath(), c.sound->path);
    EXPECT_TRUE(QFile::exists(c.sound->path));
    EXPECT_EQ(Engine::ActualFormatDescription(c.sound->format),
        QStringLiteral("twos/44100/16/Stereo: True"));
    EXPECT_NEAR(c.sound->trackDurationSeconds, 1.0, 0.001);
    EXPECT_NEAR(c.sound->movieDurationSeconds, 1.0, 0.001);
    EXPECT_EQ(c.settings, kAiff16Stereo);
    QFile::remove(c.sound->path);
}

// Every row of the failure table, each made by a fixture, with its exact text. A
// failed conversion leaves no temporary file behind.
TEST_F(GetValidSoundTrack, EveryFailureHasItsText)
{
    using Fault = TestExporter::Fault;
    const QString zeroBytes = dir.file(QStringLiteral("zero.aif"));
    const QString picture = dir.file(QStringLiteral("picture.png"));
    const QString silentMovie = dir.file(QStringLiteral("silent.mov"));
    const QString emptySound = dir.file(QStringLiteral("empty.wav"));
    ASSERT_TRUE(audiofixtures::writeBytes(zeroBytes, {}));
    ASSERT_TRUE(audiofixtures::writePicture(picture));
    ASSERT_TRUE(audiofixtures::writeVideoOnlyMovie(silentMovie));
    ASSERT_TRUE(audiofixtures::writeEmptyWave(emptySound));
    const QByteArray foreignSettings = QByteArray::fromHex("000000187365616e0000000100000001");

    const struct {
        const char* what;
        QString file;
        const char* type;
        Fault fault;
        QByteArray settings;
        QStringList expected;
    } cases[] = {
        { "zero-byte file", zeroBytes, "AIFF", Fault::None, kAiff16Stereo,
            { "\"zero.aif\" is not QuickTime compatible." } },
        { "picture", picture, "AIFF", Fault::None, kAiff16Stereo,
            { "\"picture.png\" does not contain any audio tracks." } },
        { "movie without sound", silentMovie, "AIFF", Fault::None, kAiff16Stereo,
            { "\"silent.mov\" does not contain any audio tracks." } },
        { "unknown exporter", tone, "zzzz", Fault::None, kAiff16Stereo,
            { "Could not open sound exporter; please reconfigure. (Error Code: "
                + QString::number(AVERROR_ENCODER_NOT_FOUND) + ")" } },
        { "settings of another program", tone, "AIFF", Fault::None, foreignSettings,
            { "Could not setup sound exporter; please reconfigure. (Error Code: "
                + QString::number(AVERROR_INVALIDDATA) + ")" } },
        { "settings of another exporter", tone, "AIFF", Fault::None,
            media::AudioExportSettings { QStringLiteral("mp4a"), 44100, 2, 16, 128000 }.toBytes(),
            { "Could not setup sound exporter; please reconfigure. (Error Code: "
                + QString::number(AVERROR(EINVAL)) + ")" } },
        { "export fails", tone, "AIFF", Fault::ExportFails, kAiff16Stereo,
            { "Could not extract any audio tracks from \"tone.wav\" (Error: "
                + QString::number(AVERROR(EIO)) + ")" } },
        { "export succeeds with an error", tone, "AIFF", Fault::SucceedsWithError, kAiff16Stereo,
            { "Could not extract audio track from \"tone.wav\" (Error: "
                + QString::number(AVERROR_INVALIDDATA) + ")" } },
        { "converted file unreadable", tone, "AIFF", Fault::WritesGarbage, kAiff16Stereo,
            { "Could not open extracted sound track from \"tone.wav\"",
                "No sound tracks found in \"tone.wav\"" } },
        { "converted sound empty", emptySound, "AIFF", Fault::None, kAiff16Stereo,
            { "No sound tracks found in \"empty.wav\"" } },
        { "format differs", tone, "AIFF", Fault::AnnouncesOtherFormat, kAiff16Stereo,
            { "Sound format conversion failed for \"tone.wav\" (-sowt/44100/16/Stereo: True -> "
              "twos/48000/16/Stereo: True = twos/44100/16/Stereo: True)" } },
    };
    for (const auto& c : cases) {
        TestExporters exporters("AIFF", "soun", c.fault);
        Conversion conversion;
        conversion.settings = c.settings;
        conversion.run(c.file, c.type, "soun", { exporters.registry.get(), nullptr });
        EXPECT_FALSE(conversion.sound.has_value()) << c.what;
        EXPECT_EQ(conversion.errors, c.expected) << c.what;
        EXPECT_EQ(conversion.trackIndex, -1) << c.what;
        EXPECT_TRUE(conversion.tempFile.filePath().isEmpty()) << c.what;
        EXPECT_EQ(conversion.settings, c.settings) << c.what;
        for (const QString& written : exporters.exporter->written) {
            EXPECT_FALSE(QFile::exists(written)) << c.what << ": temporary file left behind";
        }
    }
}

TEST_F(GetValidSoundTrack, EmptySettingsAskAndKeepTheAnswer)
{
    TestExporters mpeg4("mpg4", "appl", TestExporter::Fault::ExportFails);
    ScriptedSettingsPrompt prompt;
    prompt.answer = media::AudioExportSettings { QStringLiteral("mp4a"), 22050, 1, 16, 64000 };
    Conversion c;
    c.run(tone, "MPG4", "APPL", { mpeg4.registry.get(), &prompt });
    EXPECT_EQ(prompt.timesAsked, 1);
    EXPECT_FALSE(c.sound.has_value());
    EXPECT_EQ(c.errors.size(), 1);
    EXPECT_EQ(c.settings, prompt.answer->toBytes()) << "kept even though the export then failed";
}

TEST_F(GetValidSoundTrack, CancelledDialogAddsNothingAndAsksAgainNextTime)
{
    TestExporters aiff("AIFF", "soun");
    ScriptedSettingsPrompt prompt;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        Conversion c;
        c.run(tone, "AIFF", "soun", { aiff.registry.get(), &prompt });
        EXPECT_FALSE(c.sound.has_value());
        EXPECT_TRUE(c.errors.isEmpty());
        EXPECT_TRUE(c.settings.isEmpty());
        EXPECT_TRUE(c.tempFile.filePath().isEmpty());
        EXPECT_EQ(c.trackIndex, -1);
        EXPECT_EQ(prompt.timesAsked, attempt);
    }
    EXPECT_TRUE(aiff.exporter->written.isEmpty());
}

TEST_F(GetValidSoundTrack, MissingComponentCodesUseAiff)
{
    TestExporters aiff("AIFF", "soun");
    ScriptedSettingsPrompt prompt;
    prompt.answer = aiff.exporter->defaultSettings();
    const struct {
        const char* type;
        const char* vend;
    } cases[] = { { "", "appl" }, { "mpg4", "" }, { "", "" } };
    for (const auto& codes : cases) {
        Conversion c;
        c.run(tone, codes.type, codes.vend, { aiff.registry.get(), &prompt });
        ASSERT_TRUE(c.sound.has_value()) << c.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(prompt.askedSubType, QStringLiteral("AIFF"));
        EXPECT_EQ(prompt.askedManufacturer, QStringLiteral("soun"));
        QFile::remove(c.sound->path);
    }
}

TEST_F(GetValidSoundTrack, APlaylistNamingAnotherSoundIsNotConverted)
{
    const QString playlist = dir.file(QStringLiteral("list.m3u8"));
    ASSERT_TRUE(audiofixtures::writeBytes(playlist,
        "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:1.0,\n" + tone.toUtf8() + "\n#EXT-X-ENDLIST\n"));
    TestExporters aiff("AIFF", "soun");
    Conversion c;
    c.settings = kAiff16Stereo;
    c.run(playlist, "AIFF", "soun", { aiff.registry.get(), nullptr });
    EXPECT_FALSE(c.sound.has_value());
    ASSERT_EQ(c.errors.size(), 1);
    EXPECT_TRUE(c.errors.front().startsWith(QStringLiteral("\"list.m3u8\"")))
        << c.errors.front().toStdString();
}

// Only as much of a sound as asked is converted; a cancelled conversion reports nothing
// and leaves nothing behind, and one that outgrows its bound has the export's text.
TEST_F(GetValidSoundTrack, ConvertsNoMoreThanAskedAndStopsWhenTold)
{
    TestExporters aiff("AIFF", "soun");
    Conversion part;
    part.settings = kAiff16Stereo;
    media::AudioExportLimits quarter;
    quarter.maxSeconds = 0.25;
    part.run(tone, "AIFF", "soun", { aiff.registry.get(), nullptr }, quarter);
    ASSERT_TRUE(part.sound.has_value()) << part.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_NEAR(part.sound->trackDurationSeconds, 0.25, 0.001);
    QFile::remove(part.sound->path);

    Conversion cancelled;
    cancelled.settings = kAiff16Stereo;
    media::AudioExportLimits cancel;
    cancel.cancelled = [] { return true; };
    cancelled.run(tone, "AIFF", "soun", { aiff.registry.get(), nullptr }, cancel);
    EXPECT_FALSE(cancelled.sound.has_value());
    EXPECT_TRUE(cancelled.errors.isEmpty());
    EXPECT_TRUE(cancelled.tempFile.filePath().isEmpty());
    EXPECT_EQ(cancelled.trackIndex, -1);

    Conversion tooLarge;
    tooLarge.settings = kAiff16Stereo;
    media::AudioExportLimits small;
    small.maxBytes = 50'000;
    tooLarge.run(tone, "AIFF", "soun", { aiff.registry.get(), nullptr }, small);
    EXPECT_FALSE(tooLarge.sound.has_value());
    EXPECT_EQ(tooLarge.errors,
        QStringList { "Could not extract any audio tracks from \"tone.wav\" (Error: "
            + QString::number(AVERROR(EFBIG)) + ")" });
    for (const QString& written : aiff.exporter->written) {
        EXPECT_FALSE(QFile::exists(written));
    }
}
