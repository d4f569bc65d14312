#include "moviebuild/Engine.h"

#include "platform/media/AudioExporterRegistry.h"

#include <gtest/gtest.h>

TEST(Engine, ComponentVersionPutsTheLowByteBeforeTheMiddleOne)
{
    const struct {
        std::int32_t version;
        const char* text;
    } cases[] = {
        { 0x00070100, "7.0.1" }, { 0x00010302, "1.2.3" }, { 0x00010000, "1.0.0" }, { 0, "0.0.0" },
        { -1, "0.-1.0" }, // a negative number divides toward zero
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::GetComponentVersionString(c.version), QString::fromLatin1(c.text))
            << c.version;
    }
}

TEST(Engine, FormatDescriptions)
{
    media::AudioStreamFormat format;
    format.codecVendor = QStringLiteral("appl");
    format.codecType = QStringLiteral("twos");
    format.sampleRateHz = 44100.0;
    format.sampleSizeBits = 16;
    format.channelCount = 2;
    EXPECT_EQ(
        Engine::TargetFormatDescription(format), QStringLiteral("twos/44100/16/Stereo: True"));
    EXPECT_EQ(
        Engine::ActualFormatDescription(format), QStringLiteral("twos/44100/16/Stereo: True"));
    EXPECT_EQ(
        Engine::SourceFormatDescription(format), QStringLiteral("appl-twos/44100/16/Stereo: True"));
    format.sampleRateHz = 22050.5;
    EXPECT_EQ(Engine::SourceFormatDescription(format),
        QStringLiteral("appl-twos/22050.5/16/Stereo: True"));
    EXPECT_EQ(
        Engine::TargetFormatDescription(format), QStringLiteral("twos/22050/16/Stereo: True"));

    const struct {
        int channels;
        const char* target;
        const char* actual;
    } stereo[] = {
        { 0, "Stereo: True", "Stereo: False" },
        { 1, "Stereo: False", "Stereo: False" },
        { 2, "Stereo: True", "Stereo: True" },
        { 6, "Stereo: True", "Stereo: True" },
    };
    for (const auto& s : stereo) {
        format.channelCount = s.channels;
        EXPECT_TRUE(Engine::TargetFormatDescription(format).endsWith(QLatin1String(s.target)))
            << s.channels;
        EXPECT_TRUE(Engine::ActualFormatDescription(format).endsWith(QLatin1String(s.actual)))
            << s.channels;
    }
}

TEST(Engine, SixteenBitStereoAiffTargetDescribesItself)
{
    const auto aiff = media::AudioExporterRegistry::standard().find(
        QStringLiteral("AIFF"), QStringLiteral("soun"));
    ASSERT_NE(aiff, nullptr);
    const media::AudioExportSettings settings { QStringLiteral("twos"), 44100, 2, 16, 0 };
    EXPECT_EQ(Engine::TargetFormatDescription(aiff->announcedFormat(settings)),
        QStringLiteral("twos/44100/16/Stereo: True"));
}
