/*
 * Checks the kind text given to folders and files. folderKind is given only a name and goes by its
 * suffix, while fileKind is given the path of a real file and goes by its content. An empty text
 * means that no special kind applies, and it is also the answer for missing files and for items
 * that must not be opened.
 */
#include "platform/files/ItemKind.h"

#include "support/HostileFiles.h"
#include "support/TempDir.h"
#include "support/TimeLimit.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <chrono>

using namespace PosixFiles;
using namespace std::chrono_literals;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The first bytes of a 64-bit little-endian ELF file of that type (2 a program, 3 a
// shared object), padded out to a whole header.
QByteArray elfHeader(char type, const QByteArray& identExtra = {})
{
    // The literal is split because E is a hexadecimal digit and would otherwise be taken into the
    // \x7f escape.
    QByteArray header("\x7f"
                      "ELF\x02\x01\x01",
        7);
    // Seven bytes and this zero put identExtra at offset 8. Padding to 16 then places the type in
    // bytes 16 and 17, low byte first, whatever the length of identExtra.
    header += QByteArray(1, '\0') + identExtra;
    header.resize(16, '\0');
    header += type;
    header += '\0';
    header += QByteArray("\x3e\x00\x01\x00\x00\x00", 6);
    header.resize(64, '\0');
    return header;
}

TEST(FolderKind, NamesPackagesByTheirSuffix)
{
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {
        { "Mail.app", "Application" },
        { "MAIL.APP", "Application" },
        { "Sounds.bundle", "Bundle" },
        { "Core.framework", "Bundle" },
        { "Effects.plugin", "Plug-in" },
        { "Clock.wdgt", "Widget" },
        { "Setup.pkg", "Installer package" },
        { "Suite.mpkg", "Installer package" },
        { "Holiday photos", "" },
        { "photos.app.old", "" },
        { ".app", "" },
    };
    // Case is ignored and only the last suffix counts, so photos.app.old has no kind. A bare .app
    // has none either, as nothing stands before the suffix.
    for (const auto& c : cases) {
        EXPECT_EQ(folderKind(QString::fromUtf8(c.name)), QString::fromUtf8(c.kind)) << c.name;
    }
}

TEST(FileKind, NamesProgramsLibrariesAndInstallersByTheirContent)
{
    TempDir dir;
    const struct {
        const char* name;
        QByteArray content;
        const char* kind;
    } cases[] = {
        { "tool", elfHeader('\x02'), "Application" },
        { "Viewer.AppImage", elfHeader('\x02', QByteArray("AI\x02", 3)), "Application" },
        { "libeffects.so", elfHeader('\x03'), "Plug-in" },
        { "viewer.deb", QByteArray("!<arch>\ndebian-binary   "), "Installer package" },
        { "viewer.rpm", QByteArray("\xed\xab\xee\xdb\x03\x00\x00\x00", 8) + QByteArray(96, '\0'),
            "Installer package" },
        { "notes.txt", QByteArray("Holiday notes\n"), "" },
        { "script.sh", QByteArray("#!/bin/sh\necho hello\n"), "" },
    };
    for (const auto& c : cases) {
        const QString path = dir.file(QString::fromUtf8(c.name));
        writeBytes(path, c.content);
        EXPECT_EQ(fileKind(path), QString::fromUtf8(c.kind)) << c.name;
    }
    // A real encoded picture, to show that binary content alone does not earn a kind.
    const QString picture = dir.file(QStringLiteral("photo.jpg"));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    EXPECT_EQ(fileKind(picture), QString());
    EXPECT_EQ(fileKind(dir.file(QStringLiteral("missing"))), QString());
}

// Only regular files are opened to look at their content.
TEST(FileKind, NeverOpensFifosOrDevices)
{
    TempDir dir;
    HostileFiles hostile(dir.path());
    ASSERT_TRUE(hostile.isValid());
    for (const auto& c : hostile.all()) {
        // Opening a FIFO for reading normally waits for a writer, so the limit turns a hang into a
        // failure of the named case.
        runWithinTimeLimit(c.kind, 5s, [&] { EXPECT_EQ(fileKind(c.path), QString()) << c.kind; });
    }
}

} // namespace
