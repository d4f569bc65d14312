#include "foundation/SystemHelpers.h"

#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <cmath>

using namespace GlobalMethods;

namespace {

TEST(FormatFileSize, UnitsBoundsAndHalves)
{
    const struct {
        double bytes;
        const char* text;
    } cases[] = {
        { 0, "0 bytes" }, { 1023, "1023 bytes" }, { 1024, "1 KB" }, { 1048575, "1024 KB" },
        { 1048576, "1.0 MB" }, { 1572864, "1.5 MB" }, { 1073741823, "1024.0 MB" },
        { 1073741824, "1.0 GB" }, { 1099511627775.0, "1024.0 GB" }, { 1099511627776.0, "" },
        { 1e300, "" }, { std::nan(""), "" },
        // Halves round away from zero.
        { 1536, "2 KB" }, // 1.5 KB
        { 2560, "3 KB" }, // 2.5 KB
        { 1310720, "1.3 MB" }, // 1.25 MB
        { 1835008, "1.8 MB" }, // 1.75 MB
        { 2684354560.0, "2.5 GB" }, { 1342177280.0, "1.3 GB" }, // 1.25 GB
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(FormatFileSize(c.bytes), QString::fromUtf8(c.text));
    }
}

TEST(StringToIntegerTVQ, BigEndianOnEveryProcessor)
{
    EXPECT_EQ(StringToIntegerTVQ(QStringLiteral("chrp")), 1667789424);
    EXPECT_EQ(StringToIntegerTVQ(QStringLiteral("QRPF")), 0x51525046);
    // High bytes give a negative 32-bit value, never an overflow.
    EXPECT_EQ(StringToIntegerTVQ(QString(QChar(0xFF)).repeated(4)), -1);
    EXPECT_EQ(StringToIntegerTVQ(QStringLiteral("ab")), 0x61620000);
}

TEST(ShowSpecialCharacters, MissingCharacterMapIsReportedWithItsCode)
{
    TempDir empty;
    RecordingUi ui;
    ShowSpecialCharactersFrom({ empty.path() });
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0],
        QStringLiteral("The Character Palette could not be shown due to an error.\n\nError: 101"));
}

TEST(ShowSpecialCharacters, AStartedCharacterMapShowsNothing)
{
    TempDir folder;
    const QString program = folder.file(QStringLiteral("gucharmap"));
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 0\n");
    }
    ASSERT_TRUE(
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    RecordingUi ui;
    ShowSpecialCharactersFrom({ folder.path() });
    EXPECT_TRUE(ui.messages.isEmpty());
}

} // namespace
