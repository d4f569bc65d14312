#include "platform/picture/PictureFile.h"

#include "platform/picture/MarkedPicture.h"
#include "platform/picture/OrientedJpeg.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"
#include "support/TimeLimit.h"

#include <QFile>
#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(ReadPictureFile, AppliesTheStoredOrientation)
{
    TempDir dir;
    const struct {
        int orientation;
        QSize shownSize;
        QPoint blueCorner;
    } cases[] = {
        { 1, QSize(64, 32), QPoint(2, 2) },
        { 3, QSize(64, 32), QPoint(61, 29) },
        { 6, QSize(32, 64), QPoint(29, 2) },
        { 8, QSize(32, 64), QPoint(2, 61) },
    };
    for (const auto& c : cases) {
        const QString path = dir.file(QStringLiteral("o%1.jpg").arg(c.orientation));
        ASSERT_TRUE(writeOrientedJpeg(path, markedPicture(), c.orientation));
        QSize seen;
        const auto picture = readPictureFile(path, [&](QSize shown) {
            seen = shown;
            return QSize();
        });
        ASSERT_TRUE(picture.has_value()) << c.orientation;
        EXPECT_EQ(seen, c.shownSize) << c.orientation;
        EXPECT_EQ(picture->size(), c.shownSize) << c.orientation;
        EXPECT_EQ(picture->format(), QImage::Format_ARGB32) << c.orientation;
        EXPECT_TRUE(isBlue(picture->pixel(c.blueCorner))) << c.orientation;
    }
}

TEST(ReadPictureFile, DecodesAtTheSmallerSizeAskedFor)
{
    TempDir dir;
    const QString upright = dir.file(QStringLiteral("upright.jpg"));
    const QString sideways = dir.file(QStringLiteral("sideways.jpg"));
    const QString png = dir.file(QStringLiteral("picture.png"));
    ASSERT_TRUE(writeOrientedJpeg(upright, markedPicture(800, 400), 1));
    ASSERT_TRUE(writeOrientedJpeg(sideways, markedPicture(800, 400), 6));
    ASSERT_TRUE(markedPicture(800, 400).save(png));

    const struct {
        QString path;
        QSize asked;
        QSize got;
        QPoint blueCorner;
    } cases[] = {
        { upright, QSize(100, 50), QSize(100, 50), QPoint(3, 3) },
        { png, QSize(100, 50), QSize(100, 50), QPoint(3, 3) },
        // The size asked for is the upright one; the stored orientation is applied after.
        { sideways, QSize(50, 100), QSize(50, 100), QPoint(46, 3) },
        // Larger than the picture, or no size: decoded whole.
        { upright, QSize(1600, 800), QSize(800, 400), QPoint(3, 3) },
        { upright, QSize(), QSize(800, 400), QPoint(3, 3) },
    };
    for (const auto& c : cases) {
        const auto picture = readPictureFile(c.path, [&](QSize) { return c.asked; });
        ASSERT_TRUE(picture.has_value()) << c.path.toStdString();
        EXPECT_EQ(picture->size(), c.got) << c.path.toStdString();
        EXPECT_TRUE(isBlue(picture->pixel(c.blueCorner))) << c.path.toStdString();
    }
}

// Smooth gradients crossed by fine stripes: every decoding or scaling step shows in its pixels.
QImage photoLike(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(
                x, y, qRgb(x * 255 / width, y * 255 / height, ((x / 3 + y / 5) % 2) * 200 + 20));
        }
    }
    return picture;
}

// A lent scratch changes nothing but where the decode works: the picture is the one a
// decode of its own gives, for every kind of file, and it never shares the scratch.
TEST(ReadPictureFile, DecodesInALentScratchTheSamePictureAsOnItsOwn)
{
    TempDir dir;
    const auto path = [&dir](const char* name) { return dir.file(QString::fromLatin1(name)); };
    ASSERT_TRUE(writeOrientedJpeg(path("photo.jpg"), photoLike(800, 600), 1, 90));
    ASSERT_TRUE(writeOrientedJpeg(path("camera.jpg"), photoLike(600, 800), 6, 90));
    ASSERT_TRUE(writeOrientedJpeg(path("flipped.jpg"), photoLike(800, 600), 3, 90));
    ASSERT_TRUE(
        photoLike(800, 600).convertToFormat(QImage::Format_Grayscale8).save(path("grey.jpg")));
    ASSERT_TRUE(photoLike(800, 600).save(path("photo.png")));
    QFile whole(path("photo.jpg"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray jpeg = whole.readAll();
    // Cut short: the decoder pads the missing rows.
    writeBytes(path("cut.jpg"), jpeg.left(jpeg.size() * 3 / 5));
    // A frame header in the middle of the picture's data: the decode stops there, having
    // written part of the picture, and fails at the second header.
    QByteArray broken = jpeg;
    broken.replace(jpeg.size() / 2, 4, QByteArray("\xff\xc0\x00\x11", 4));
    writeBytes(path("broken.jpg"), broken);

    const struct {
        const char* file;
        QSize asked;
        bool decodesInScratch;
    } cases[] = {
        { "photo.jpg", QSize(288, 216), true },
        { "camera.jpg", QSize(288, 216), true },
        { "flipped.jpg", QSize(288, 216), true },
        { "grey.jpg", QSize(288, 216), true },
        { "cut.jpg", QSize(288, 216), true },
        { "broken.jpg", QSize(288, 216), true },
        // An exact eighth: what is decoded is the picture itself, never the scratch.
        { "photo.jpg", QSize(200, 150), false },
        { "photo.jpg", QSize(), false },
        { "photo.png", QSize(288, 216), false },
        // The decode does not fit in the scratch.
        { "photo.jpg", QSize(700, 525), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.asked.width()));
        const auto chooseSize = [&c](QSize) { return c.asked; };
        const std::optional<QImage> own = readPictureFile(path(c.file), chooseSize);

        const QRgb unused = qRgba(1, 2, 3, 4);
        QImage scratch(384, 216, QImage::Format_ARGB32_Premultiplied);
        scratch.fill(unused);
        const std::optional<QImage> lent = readPictureFile(path(c.file), chooseSize, &scratch);
        ASSERT_EQ(lent.has_value(), own.has_value());
        EXPECT_EQ(scratch.size(), QSize(384, 216));
        EXPECT_EQ(scratch.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(scratch.pixel(0, 0) != unused, c.decodesInScratch);
        if (!own) {
            continue;
        }
        // Painting over the scratch leaves the picture as it was.
        scratch.fill(Qt::white);
        EXPECT_EQ(lent->format(), QImage::Format_ARGB32);
        EXPECT_TRUE(*lent == *own);
    }
    EXPECT_FALSE(readPictureFile(path("broken.jpg"), {}).has_value());
}

TEST(ReadPictureFile, GivesNoPictureForWhatIsNotAPicture)
{
    TempDir dir;
    const QString text = dir.file(QStringLiteral("notes.jpg"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();

    for (const QString& path :
        { QString(), dir.file(QStringLiteral("missing.png")), text, dir.path() }) {
        EXPECT_FALSE(readPictureFile(path).has_value()) << path.toStdString();
    }
}

TEST(ReadPictureFile, RefusesFifosDevicesAndFoldersAtOnce)
{
    TempDir dir;
    HostileFiles hostile(dir.path());
    ASSERT_TRUE(hostile.isValid());
    for (const auto& c : hostile.all()) {
        runWithinTimeLimit(c.kind, 5s, [&] {
            EXPECT_FALSE(readPictureFile(c.path, [](QSize) { return QSize(8, 8); }).has_value())
                << c.kind;
        });
    }
}

TEST(ReadPictureFile, ReadsThroughLinksAndDespiteAMisleadingExtension)
{
    TempDir dir;
    const QString png = dir.file(QStringLiteral("really-a-png.jpg"));
    ASSERT_TRUE(markedPicture().save(png, "PNG"));
    const QString link = dir.file(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(png, link));
    for (const QString& path : { png, link }) {
        const auto picture = readPictureFile(path);
        ASSERT_TRUE(picture.has_value()) << path.toStdString();
        EXPECT_EQ(picture->size(), QSize(64, 32));
        EXPECT_TRUE(isBlue(picture->pixel(2, 2)));
    }
}

} // namespace

namespace {

// The content decides what is a picture, not the name.
TEST(IsPictureFile, AsksTheContent)
{
    TempDir dir;
    const QString pngNamedText = dir.file(QStringLiteral("picture.txt"));
    const QString noExtension = dir.file(QStringLiteral("picture"));
    const QString textNamedJpeg = dir.file(QStringLiteral("notes.jpg"));
    const QString emptyFile = dir.file(QStringLiteral("empty.png"));
    ASSERT_TRUE(markedPicture().save(pngNamedText, "PNG"));
    ASSERT_TRUE(markedPicture().save(noExtension, "JPEG"));
    writeBytes(textNamedJpeg, "not a picture at all");
    writeBytes(emptyFile, QByteArray());

    EXPECT_TRUE(isPictureFile(pngNamedText));
    EXPECT_TRUE(isPictureFile(noExtension));
    EXPECT_FALSE(isPictureFile(textNamedJpeg));
    EXPECT_FALSE(isPictureFile(emptyFile));
    EXPECT_FALSE(isPictureFile(dir.file(QStringLiteral("missing.png"))));
    EXPECT_FALSE(isPictureFile(QString()));
}

TEST(OpenPictureFile, GivesTheFullShownSizeAndThePictureAtTheSizeAskedFor)
{
    TempDir dir;
    const QString upright = dir.file(QStringLiteral("upright.jpg"));
    const QString sideways = dir.file(QStringLiteral("sideways.jpg"));
    const QString png = dir.file(QStringLiteral("picture.png"));
    ASSERT_TRUE(writeOrientedJpeg(upright, markedPicture(800, 400), 1));
    ASSERT_TRUE(writeOrientedJpeg(sideways, markedPicture(800, 400), 6));
    ASSERT_TRUE(markedPicture(800, 400).save(png));

    const struct {
        QString path;
        QSize shown;
        QSize asked;
        QPoint blueCorner;
    } cases[] = {
        { upright, QSize(800, 400), QSize(100, 50), QPoint(3, 3) },
        { png, QSize(800, 400), QSize(100, 50), QPoint(3, 3) },
        { sideways, QSize(400, 800), QSize(50, 100), QPoint(46, 3) },
        { upright, QSize(800, 400), QSize(), QPoint(3, 3) },
    };
    for (const auto& c : cases) {
        QSize offered;
        const PictureFileOpening opening = openPictureFile(c.path, [&](QSize shown) {
            offered = shown;
            return c.asked;
        });
        ASSERT_EQ(opening.outcome, PictureFileOpening::Outcome::Opened) << c.path.toStdString();
        EXPECT_EQ(offered, c.shown);
        EXPECT_EQ(opening.shownSize, c.shown);
        const QSize decoded = c.asked.isValid() ? c.asked : c.shown;
        EXPECT_EQ(opening.picture.size(), decoded);
        EXPECT_EQ(opening.picture.format(), QImage::Format_ARGB32);
        EXPECT_TRUE(isBlue(opening.picture.pixel(c.blueCorner))) << c.path.toStdString();
    }
}

// A file a reader recognises but cannot decode is told apart from one that is no picture.
TEST(OpenPictureFile, TellsDamagedPicturesFromOtherFiles)
{
    TempDir dir;
    const QString damaged = dir.file(QStringLiteral("damaged.jpg"));
    writeBytes(damaged, QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(200, '\x11'));
    const QString text = dir.file(QStringLiteral("notes.jpg"));
    writeBytes(text, "not a picture at all");

    EXPECT_EQ(openPictureFile(damaged).outcome, PictureFileOpening::Outcome::Unreadable);
    EXPECT_EQ(openPictureFile(text).outcome, PictureFileOpening::Outcome::NotAPicture);
    EXPECT_EQ(openPictureFile(dir.path()).outcome, PictureFileOpening::Outcome::NotAPicture);
    EXPECT_TRUE(openPictureFile(damaged).picture.isNull());

    HostileFiles hostile(dir.path());
    ASSERT_TRUE(hostile.isValid());
    for (const auto& c : hostile.all()) {
        runWithinTimeLimit(c.kind, 5s, [&] {
            EXPECT_EQ(openPictureFile(c.path, [](QSize) { return QSize(8, 8); }).outcome,
                PictureFileOpening::Outcome::NotAPicture)
                << c.kind;
            EXPECT_FALSE(isPictureFile(c.path)) << c.kind;
        });
    }
}

} // namespace
