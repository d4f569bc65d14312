/*
 * Renders slides through FrameRenderer::PrepareFrame and compares the resulting frames with
 * positions and colours worked out beforehand or with a second way of drawing the same picture.
 * The base fixture writes a picture to a temporary folder, builds a slide that points at it and
 * locates a colour in the finished frame. The title fixture derives from it and gives the box, the
 * text and the shadow a colour each, so that they can be found by colour too. Lossless PNGs shown
 * at their own size allow exact comparison, while scaled or JPEG pictures need a tolerance or a
 * separate decode to compare with. A picture must be on disk before its slide is rendered, since
 * the slide carries just the path.
 */
#include "moviebuild/FrameRenderer.h"

#include "foundation/PictureFitting.h"
#include "model/QRLSlide.h"
#include "platform/picture/OrientedJpeg.h"
#include "platform/picture/PictureFile.h"
#include "platform/picture/PictureRotation.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

// Both colours are opaque and lie at least 160 apart in green and blue, far beyond the default
// tolerance of near(), so a pixel cannot pass for both picture and background.
const QRgb kBackground = qRgb(10, 200, 30);
const QRgb kPictureColour = qRgb(20, 40, 220);

QImage solidPicture(QSize size, QRgb colour = kPictureColour)
{
    // The format has an alpha channel because one test asks for a fully transparent colour; fill()
    // writes the colour's alpha along with the rest.
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Four quadrants: red top-left, green top-right, blue bottom-left, yellow bottom-right.
QImage quadrantPicture(int side)
{
    QImage picture(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // With a side of 40 the right half starts at x = 20 and the lower half at y = 20. The
            // sides used here are even, so the four quadrants are equally large.
            const bool right = x >= side / 2;
            const bool bottom = y >= side / 2;
            picture.setPixel(x, y,
                bottom ? (right ? qRgb(255, 255, 0) : qRgb(0, 0, 255))
                       : (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0)));
        }
    }
    return picture;
}

// The tolerance applies to red, green and blue separately, so scaling or JPEG loss may shift each
// a little. Alpha has to match exactly: a frame pixel left translucent fails even when its colour
// is right.
bool near(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance && qAlpha(a) == qAlpha(b);
}

class FrameRendererTest : public testing::Test {
protected:
    // The suffix of the name picks the file format, so .png keeps the pixels exact and .jpg does
    // not. Two saves under the default name in one test write the same file, and the later picture
    // replaces the earlier one; a test that needs both must pass a name.
    QString save(const QImage& picture, const QString& name = QStringLiteral("picture.png"))
    {
        const QString path = dir.file(name);
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a QString.
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    // The title is switched off so that a frame holds nothing but picture and background; the
    // title tests switch it on again.
    static QRLSlide slideFor(const QString& path)
    {
        QRLSlide slide;
        slide.mFile = QFileInfo(path);
        slide.BackColor = QColor::fromRgb(kBackground);
        slide.TitleShow = false;
        return slide;
    }

    // The smallest rectangle holding every pixel of exactly that colour.
    static QRect boundsOf(const QImage& frame, QRgb colour)
    {
        // A null rectangle united with a pixel gives that pixel, so no starting value is needed,
        // and a colour that does not occur yields an empty rectangle. Pixels of other colours
        // inside the result do not shrink it, which lets a box be measured although text is drawn
        // on it.
        QRect bounds;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                // The match includes alpha and has no tolerance, so blended pixels, such as the
                // soft edges of letters, are not counted.
                if (frame.pixel(x, y) == colour) {
                    bounds |= QRect(x, y, 1, 1);
                }
            }
        }
        return bounds;
    }

    TempDir dir;
};

// The placed rectangles follow from one factor for both sides, the smaller of the two ratios and
// at most 1. For 1000 x 500 in 320 x 240 that is min(0.32, 0.48) = 0.32, giving 320 x 160 with 40
// rows above. Turned by 90, 400 x 300 counts as 300 x 400, so the factor is 240 / 400 = 0.6,
// giving 180 x 240 with 70 columns on the left.
TEST_F(FrameRendererTest, FitsCentresAndNeverEnlargesThePicture)
{
    const struct {
        const char* what;
        QSize picture;
        int rotateAngle;
        QSize frame;
        QRect placed;
    } cases[] = {
        { "shrunk by 0.32", QSize(1000, 500), 0, QSize(320, 240), QRect(0, 40, 320, 160) },
        { "exactly the frame", QSize(320, 240), 0, QSize(320, 240), QRect(0, 0, 320, 240) },
        { "smaller, odd margins fall right and below", QSize(101, 51), 0, QSize(320, 240),
            QRect(109, 94, 101, 51) },
        { "turned, fitted with its sides exchanged", QSize(400, 300), 90, QSize(320, 240),
            QRect(70, 0, 180, 240) },
        { "turned the other way", QSize(400, 300), 270, QSize(320, 240), QRect(70, 0, 180, 240) },
        { "upside down keeps its sides", QSize(400, 300), 180, QSize(320, 240),
            QRect(0, 0, 320, 240) },
    };
    for (const auto& c : cases) {
        const auto frame = FrameRenderer::PrepareFrame(
            [&] {
                QRLSlide slide = slideFor(save(solidPicture(c.picture)));
                slide.RotateAngle = c.rotateAngle;
                return slide;
            }(),
            c.frame.width(), c.frame.height());
        ASSERT_TRUE(frame.has_value()) << c.what;
        ASSERT_EQ(frame->size(), c.frame) << c.what;
        EXPECT_EQ(frame->format(), QImage::Format_ARGB32) << c.what;

        const QRect& r = c.placed;
        // QRect's right and bottom corners are the last pixels inside it, so these four points
        // must show the picture and a step outwards from them must show the background.
        for (const QPoint inside : { r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight() }) {
            EXPECT_TRUE(near(frame->pixel(inside), kPictureColour)) << c.what;
        }
        const QPoint outside[] = { r.topLeft() - QPoint(1, 0), r.topLeft() - QPoint(0, 1),
            r.bottomRight() + QPoint(1, 0), r.bottomRight() + QPoint(0, 1) };
        for (const QPoint p : outside) {
            // Where the picture touches the edge of the frame the neighbouring point lies outside
            // the image and is skipped. For a picture that fills the frame no point is left to
            // test.
            if (frame->rect().contains(p)) {
                EXPECT_EQ(frame->pixel(p), kBackground)
                    << c.what << " at " << p.x() << "," << p.y();
            }
        }
    }
}

// At 90 the green top-right quadrant moves to the top-left, which is a quarter turn to the left.
// The frame is as large as the picture, so nothing is scaled and the colours can be compared
// exactly.
TEST_F(FrameRendererTest, RotationTurnsCounterClockwise)
{
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255),
               yellow = qRgb(255, 255, 0);
    const struct {
        int angle;
        QRgb topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        { 0, red, green, blue, yellow },
        { 90, green, yellow, red, blue },
        { 180, yellow, blue, green, red },
        { 270, blue, red, yellow, green },
    };
    const QString path = save(quadrantPicture(40));
    for (const auto& c : cases) {
        QRLSlide slide = slideFor(path);
        slide.RotateAngle = c.angle;
        const auto frame = FrameRenderer::PrepareFrame(slide, 40, 40);
        ASSERT_TRUE(frame.has_value()) << c.angle;
        // The sample points lie 5 pixels in from the edges (39 - 5 = 34), well away from the
        // quadrant borders at 20.
        EXPECT_EQ(frame->pixel(5, 5), c.topLeft) << c.angle;
        EXPECT_EQ(frame->pixel(34, 5), c.topRight) << c.angle;
        EXPECT_EQ(frame->pixel(5, 34), c.bottomLeft) << c.angle;
        EXPECT_EQ(frame->pixel(34, 34), c.bottomRight) << c.angle;
    }
}

// A turned opaque picture is copied turned straight into the frame: pixel for pixel what
// turning it and then placing it gives.
TEST_F(FrameRendererTest, TurnsAnOpaquePictureStraightIntoTheFrame)
{
    QImage picture(60, 40, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Red grows by 4 per column and green by 6 per row without passing 255, so no two
            // pixels are alike and a shift by a single pixel or a mirrored copy shows up.
            picture.setPixel(x, y, qRgb(x * 4, y * 6, (x * 7 + y * 13) % 256));
        }
    }
    QRLSlide slide = slideFor(save(picture));
    for (const int angle : { 90, 180, 270 }) {
        slide.RotateAngle = angle;
        // The frame holds the picture in either orientation without shrinking, and its odd sides
        // leave margins that do not halve evenly. Turned to 40 x 60 the picture starts at (61 / 2,
        // 15 / 2) = (30, 7); upside down, at (41 / 2, 35 / 2) = (20, 17). The expected image
        // rounds down in the same way.
        const auto frame = FrameRenderer::PrepareFrame(slide, 101, 75);
        ASSERT_TRUE(frame.has_value()) << angle;
        const QImage turned = rotatePicture(picture, angle, Qt::white);
        QImage expected(101, 75, QImage::Format_ARGB32);
        expected.fill(kBackground);
        // The painter is a temporary that ends with this statement, so drawing on the expected
        // image is finished before it is compared.
        QPainter(&expected).drawImage(
            QPoint((101 - turned.width()) / 2, (75 - turned.height()) / 2), turned);
        EXPECT_EQ(*frame, expected) << angle;
    }
}

TEST_F(FrameRendererTest, ShowsThePictureUprightBeforeTheSlideTurnsIt)
{
    // 800 x 400 with a blue top-left quarter, stored to be shown turned a quarter clockwise.
    QImage stored = solidPicture(QSize(800, 400), qRgb(255, 0, 0));
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 400; ++x) {
            stored.setPixel(x, y, qRgb(0, 0, 255));
        }
    }
    const QString path = dir.file(QStringLiteral("camera.jpg"));
    // The 6 marks the stored pixels as needing a quarter turn clockwise to stand upright, so the
    // blue quarter moves from the top-left to the top-right.
    ASSERT_TRUE(writeOrientedJpeg(path, stored, 6));

    const struct {
        int angle;
        QRect placed;
        QPoint blue;
        QPoint red;
    } cases[] = {
        // Shown as 400 x 800 with blue at the top-right, decoded straight at 50 x 100.
        { 0, QRect(25, 0, 50, 100), QPoint(70, 5), QPoint(30, 5) },
        // Turned back to the left, it is the stored picture again.
        { 90, QRect(0, 25, 100, 50), QPoint(5, 30), QPoint(95, 30) },
    };
    for (const auto& c : cases) {
        QRLSlide slide = slideFor(path);
        slide.RotateAngle = c.angle;
        const auto frame = FrameRenderer::PrepareFrame(slide, 100, 100);
        ASSERT_TRUE(frame.has_value()) << c.angle;
        int misplaced = 0;
        for (int y = 0; y < frame->height(); ++y) {
            for (int x = 0; x < frame->width(); ++x) {
                // The two conditions should differ at each pixel. They agree when background shows
                // inside the placed rectangle or when something else is painted outside it, and
                // either case adds one.
                misplaced += (frame->pixel(x, y) == kBackground) == c.placed.contains(x, y);
            }
        }
        EXPECT_EQ(misplaced, 0) << c.angle;
        // The wide tolerance allows for JPEG loss and scaling; pure red and pure blue are still
        // 255 apart in two channels.
        EXPECT_TRUE(near(frame->pixel(c.blue), qRgb(0, 0, 255), 40)) << c.angle;
        EXPECT_TRUE(near(frame->pixel(c.red), qRgb(255, 0, 0), 40)) << c.angle;
    }
}

TEST_F(FrameRendererTest, BackgroundShowsThroughATransparentPicture)
{
    // The transparent pixels are black underneath, so ignoring their alpha would give a black
    // frame instead of the background.
    const QString path = save(solidPicture(QSize(64, 48), qRgba(0, 0, 0, 0)));
    const auto frame = FrameRenderer::PrepareFrame(slideFor(path), 64, 48);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(boundsOf(*frame, kBackground), QRect(0, 0, 64, 48));
}

TEST_F(FrameRendererTest, AnOpaquePictureThatFitsIsPlacedPixelForPixel)
{
    const QImage picture = quadrantPicture(60);
    const auto frame = FrameRenderer::PrepareFrame(slideFor(save(picture)), 100, 80);
    ASSERT_TRUE(frame.has_value());
    // 60 x 60 in 100 x 80 leaves 40 columns and 20 rows, so the picture starts at (20, 10).
    EXPECT_EQ(frame->copy(20, 10, 60, 60), picture);
}

// Each slide is rendered twice, once into an image PrepareFrame makes itself and once into one
// supplied by the caller and already filled with a stray colour. A pixel the renderer leaves
// untouched keeps that colour and makes the two frames differ. The frame is larger than the
// picture as shown, so the margins are covered as well.
TEST_F(FrameRendererTest, PaintsEveryPixelOfTheImageItIsGiven)
{
    QImage translucent = quadrantPicture(40);
    // One half-transparent and one fully transparent pixel, in different quadrants, make this
    // picture need blending with the background.
    translucent.setPixel(3, 3, qRgba(200, 100, 50, 128));
    translucent.setPixel(30, 30, qRgba(0, 0, 0, 0));
    const struct {
        const char* what;
        QImage picture;
        int rotateAngle;
    } cases[] = {
        { "opaque, fitting", quadrantPicture(40), 0 },
        { "translucent, fitting", translucent, 0 },
        { "shrunk", quadrantPicture(300), 0 },
        { "turned", quadrantPicture(40), 90 },
        { "slanted", quadrantPicture(40), 30 },
    };
    for (const auto& c : cases) {
        QRLSlide slide = slideFor(save(c.picture));
        slide.RotateAngle = c.rotateAngle;
        const auto fresh = FrameRenderer::PrepareFrame(slide, 120, 90);
        const uchar* given = nullptr;
        const auto reused = FrameRenderer::PrepareFrame(
            slide, 120, 90, [&given](QSize size, QImage::Format format) {
                QImage image(size, format);
                image.fill(qRgba(1, 2, 3, 4));
                // constBits() reads the address without detaching the shared pixels. Finding the
                // same address in the returned frame shows that it was painted in the supplied
                // memory and not in a copy.
                given = image.constBits();
                return image;
            });
        ASSERT_TRUE(fresh && reused) << c.what;
        EXPECT_EQ(*reused, *fresh) << c.what;
        EXPECT_EQ(reused->constBits(), given) << c.what;
    }
}

// A large photo is decoded in the frame's own pixels before it is scaled down; the frame
// painted over them shows the photo as a decode of its own gives it, on the background.
TEST_F(FrameRendererTest, APhotoDecodedInTheFrameIsPaintedOverCleanly)
{
    QImage photo(480, 270, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            // Blue jumps between 20 and 220 in blocks of 3 x 5 pixels, fine detail that makes a
            // different way of scaling visible. qRgb keeps the low eight bits, so green starts
            // again from 0 below row 255.
            photo.setPixel(x, y, qRgb(x / 2, y, ((x / 3 + y / 5) % 2) * 200 + 20));
        }
    }
    const QString path = save(photo, QStringLiteral("photo.jpg"));
    // 480 x 270 fits a frame of 120 x 90 by a factor of 0.25, which gives 120 x 67.5, cut to 67
    // rows. Asking the reader for that size directly gives the picture the frame has to contain.
    const std::optional<QImage> fitted
        = readPictureFile(path, [](QSize) { return QSize(120, 67); });
    ASSERT_TRUE(fitted.has_value());

    const uchar* given = nullptr;
    const auto frame = FrameRenderer::PrepareFrame(
        slideFor(path), 120, 90, [&given](QSize size, QImage::Format format) {
            QImage image(size, format);
            image.fill(qRgba(1, 2, 3, 4));
            given = image.constBits();
            return image;
        });
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->constBits(), given);
    // Of the 90 rows 23 stay free: 11 above the photo and 12 below it, starting at row 11 + 67 =
    // 78.
    EXPECT_EQ(frame->copy(0, 11, 120, 67), *fitted);
    EXPECT_EQ(boundsOf(frame->copy(0, 0, 120, 11), kBackground), QRect(0, 0, 120, 11));
    EXPECT_EQ(boundsOf(frame->copy(0, 78, 120, 12), kBackground), QRect(0, 0, 120, 12));
}

// A slanted photo is decoded only as large as its turned bounding box can be shown, not
// whole; the frame shows it as turning and fitting the whole photo does, within resampling.
TEST_F(FrameRendererTest, ASlantedPhotoFillsTheFrameAsWhenDecodedWhole)
{
    QImage photo(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            // Red follows the column, green the row, and blue steps up at the middle, so a photo
            // that is shifted, mirrored or turned wrongly raises the colour difference measured
            // below.
            photo.setPixel(x, y, qRgb(x * 255 / 800, y * 255 / 600, x < 400 ? 40 : 220));
        }
    }
    const QString upright = save(photo, QStringLiteral("upright.jpg"));
    // Stored on its side, shown upright: the decode size is asked for in the shown orientation.
    const QString camera = dir.file(QStringLiteral("camera.jpg"));
    // Storing the photo turned a quarter to the left cancels the clockwise turn applied when it is
    // shown, so this file looks the same as the upright one.
    ASSERT_TRUE(writeOrientedJpeg(camera, photo.transformed(QTransform().rotate(-90)), 6, 95));

    const struct {
        const char* what;
        QString path;
        double angle;
        QSize frame;
    } cases[] = {
        { "tilted left", upright, 15, QSize(192, 108) },
        { "tilted right, past a half turn", upright, 200, QSize(192, 108) },
        { "stored on its side", camera, 15, QSize(192, 108) },
        { "a tall frame", upright, 30, QSize(90, 160) },
    };
    for (const auto& c : cases) {
        QRLSlide slide = slideFor(c.path);
        slide.RotateAngle = c.angle;
        const auto frame = FrameRenderer::PrepareFrame(slide, c.frame.width(), c.frame.height());
        ASSERT_TRUE(frame.has_value()) << c.what;

        // The reference takes the long way: read at full size, turn, then fit and centre on the
        // background.
        const std::optional<QImage> whole = readPictureFile(c.path);
        ASSERT_TRUE(whole.has_value()) << c.what;
        const QImage fitted
            = GlobalMethods::ScalePictureWithMask(rotatePicture(*whole, c.angle, Qt::white),
                c.frame.width(), c.frame.height(), 32, false, false, false, false);
        QImage expected(c.frame, QImage::Format_ARGB32);
        expected.fill(kBackground);
        QPainter(&expected).drawImage(QPoint((c.frame.width() - fitted.width()) / 2,
                                          (c.frame.height() - fitted.height()) / 2),
            fitted);

        const QRect placed = boundsOf(*frame, kBackground);
        const QRect placedWhole = boundsOf(expected, kBackground);
        EXPECT_LE(std::abs(placed.width() - placedWhole.width()), 2) << c.what;
        EXPECT_LE(std::abs(placed.height() - placedWhole.height()), 2) << c.what;
        std::int64_t difference = 0;
        for (int y = 0; y < c.frame.height(); ++y) {
            for (int x = 0; x < c.frame.width(); ++x) {
                const QRgb a = frame->pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                    + std::abs(qBlue(a) - qBlue(b));
            }
        }
        // The sum runs over three channels of each pixel, so this is the mean difference per
        // channel. For 192 x 108 the divisor is 62208, and the sum has to stay below 4 x 62208 =
        // 248832. Single pixels along the slanted edges may differ more.
        EXPECT_LT(difference / (3 * c.frame.width() * c.frame.height()), 4) << c.what;
    }
}

// Each case has one reason to be refused and is otherwise in order: the movie slide and the two
// bad sizes all point at a readable picture, so a refusal cannot come from the file.
TEST_F(FrameRendererTest, GivesNoFrameWithoutAPicture)
{
    const QString picture = save(solidPicture(QSize(10, 10)));
    const QString text = dir.file(QStringLiteral("text.png"));
    {
        // The inner block closes the file, which writes its contents out before the renderer reads
        // it. The name ends in .png although the contents are no picture.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plain words");
    }
    // It needs a name of its own: under the default one, removing it would also delete the picture
    // the other cases rely on.
    const QString deleted = save(solidPicture(QSize(10, 10)), QStringLiteral("deleted.png"));
    ASSERT_TRUE(QFile::remove(deleted));

    QRLSlide movieSlide = slideFor(picture);
    movieSlide.Kind = 1;
    const struct {
        const char* what;
        QRLSlide slide;
        int width, height;
    } cases[] = {
        { "deleted file", slideFor(deleted), 32, 32 },
        { "no file", slideFor(QString()), 32, 32 },
        { "not a picture", slideFor(text), 32, 32 },
        { "not a picture slide", movieSlide, 32, 32 },
        { "no width", slideFor(picture), 0, 32 },
        { "negative height", slideFor(picture), 32, -5 },
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(FrameRenderer::PrepareFrame(c.slide, c.width, c.height).has_value()) << c.what;
    }
}

// Titles: a picture exactly the frame's size, so every pixel not of the picture's colour is the
// title's.
class FrameTitleTest : public FrameRendererTest {
protected:
    // These colours differ from each other, from the picture and from the background, because the
    // tests find each part of the title by its exact colour.
    static constexpr QRgb kBackdrop = qRgb(0, 180, 0);
    static constexpr QRgb kText = qRgb(255, 255, 255);
    static constexpr QRgb kShadow = qRgb(250, 0, 250);

    QRLSlide titledSlide(const QString& name, const QString& position)
    {
        // Each call writes the same picture to the same file again, so slides made earlier in a
        // test stay valid. Calls must not overlap with rendering, as the file is being rewritten.
        QRLSlide slide = slideFor(save(solidPicture(kFrame)));
        slide.TitleShow = true;
        slide.sName = name;
        slide.TitlePosition = position;
        slide.TitleFont = QStringLiteral("DejaVu Sans");
        slide.TitleTextSize = 20;
        slide.TitleBold = true;
        slide.TitleBackdropShow = true;
        slide.TitleBackdropRounded = false;
        slide.TitleBackdropColor = QColor::fromRgb(kBackdrop);
        slide.TitleShadow = false;
        slide.TitleShadowColor = QColor::fromRgb(kShadow);
        slide.TitleTextColor = QColor::fromRgb(kText);
        return slide;
    }

    // Measures text with the same family, pixel size and weight the slide asks for. The expected
    // boxes hold only as long as this font agrees with the one the renderer draws with.
    static QFont fontOf(const QRLSlide& slide)
    {
        QFont font(slide.TitleFont);
        font.setPixelSize(slide.TitleTextSize);
        font.setBold(slide.TitleBold);
        return font;
    }

    static constexpr QSize kFrame { 320, 240 };
};

TEST_F(FrameTitleTest, BackdropBoxStandsWhereItsPositionTextSays)
{
    const QString name = QStringLiteral("Quillreel");
    const QFontMetrics metrics(fontOf(titledSlide(name, {})));
    const int lineHeight = metrics.lineSpacing();
    // The width is kept as a fraction because the positions are cut to whole pixels only after the
    // subtraction; a width rounded first could move the box by one pixel.
    const double textWidth = QFontMetricsF(fontOf(titledSlide(name, {}))).horizontalAdvance(name);
    // The margin is half a line. With a line of 24 it is 12, so the box is 36 high, bottomY is 240
    // - 12 - 24 = 204 and middleY is (228 - 24) / 2 = 102. With a text width of 90.5 the box is 90
    // + 24 = 114 wide, centreX is 102 and rightX is 205, so the box ends one column short of the
    // right edge.
    const int m = lineHeight / 2;
    const int W = kFrame.width(), H = kFrame.height();
    const int centreX = static_cast<int>(std::trunc(((W - 2 * m) - textWidth) / 2));
    const int rightX = static_cast<int>(std::trunc((W - 2 * m) - textWidth));
    const int middleY = static_cast<int>(std::trunc(((H - m) - lineHeight) / 2.0));
    const int bottomY = (H - m) - lineHeight;

    const struct {
        const char* position;
        int x, y;
    } cases[] = {
        { "Top-Left", 0, 0 },
        { "top-center", centreX, 0 },
        { "TOP-RIGHT", rightX, 0 },
        { "Middle-left", 0, middleY },
        { "middle-CENTER", centreX, middleY },
        { "Middle-Right", rightX, middleY },
        { "bottom-left", 0, bottomY },
        { "Bottom-Center", centreX, bottomY },
        { "bOTTOM-rIGHT", rightX, bottomY },
        { "Bottom Centre", 0, 0 },
        { "", 0, 0 },
    };
    for (const auto& c : cases) {
        const auto frame
            = FrameRenderer::PrepareFrame(titledSlide(name, QString::fromUtf8(c.position)), W, H);
        ASSERT_TRUE(frame.has_value()) << c.position;
        const QRect expected(
            c.x, c.y, static_cast<int>(std::trunc(textWidth)) + 2 * m, lineHeight + m);
        // The letters cover part of the backdrop, but the box keeps its outer pixels, so its
        // bounds are still the full rectangle.
        EXPECT_EQ(boundsOf(*frame, kBackdrop), expected) << c.position;
        // The text itself is drawn inside the box.
        const QRect text = boundsOf(*frame, kText);
        EXPECT_FALSE(text.isEmpty()) << c.position;
        EXPECT_TRUE(expected.contains(text)) << c.position;
    }
}

TEST_F(FrameTitleTest, ShortensATitleTooWideForTheFrame)
{
    const QString name = QStringLiteral("A title much too long to stand in a small frame at all");
    const auto frame = FrameRenderer::PrepareFrame(
        titledSlide(name, QStringLiteral("Bottom-Right")), kFrame.width(), kFrame.height());
    ASSERT_TRUE(frame.has_value());
    const QRect box = boundsOf(*frame, kBackdrop);
    // The box fills the full width, and right() is the last column inside it, 319 here. The
    // shortened text must still leave the margin m free on the right.
    EXPECT_EQ(box.left(), 0);
    EXPECT_EQ(box.right(), kFrame.width() - 1);
    const int m = QFontMetrics(fontOf(titledSlide(name, {}))).lineSpacing() / 2;
    EXPECT_LE(boundsOf(*frame, kText).right(), kFrame.width() - 1 - m);
}

TEST_F(FrameTitleTest, DrawsShadowAndRoundedCornersOnlyWhenAsked)
{
    const QString name = QStringLiteral("Shadow");
    QRLSlide plain = titledSlide(name, QStringLiteral("Middle-Center"));
    // A copy, so that both slides differ in nothing but the shadow and the rounded corners.
    QRLSlide decorated = plain;
    decorated.TitleShadow = true;
    decorated.TitleBackdropRounded = true;

    const auto plainFrame = FrameRenderer::PrepareFrame(plain, kFrame.width(), kFrame.height());
    const auto decoratedFrame
        = FrameRenderer::PrepareFrame(decorated, kFrame.width(), kFrame.height());
    ASSERT_TRUE(plainFrame && decoratedFrame);

    // The box is measured on the plain frame, where its corners are filled. Name, font and
    // position are equal in both slides, so the same rectangle serves for the decorated frame.
    const QRect box = boundsOf(*plainFrame, kBackdrop);
    EXPECT_TRUE(boundsOf(*plainFrame, kShadow).isEmpty());
    EXPECT_EQ(plainFrame->pixel(box.topLeft()), kBackdrop);

    const QRect shadow = boundsOf(*decoratedFrame, kShadow);
    EXPECT_FALSE(shadow.isEmpty());
    EXPECT_TRUE(box.contains(shadow));
    // The rounded box leaves its corners to the picture; its edges are still there.
    EXPECT_NE(decoratedFrame->pixel(box.topLeft()), kBackdrop);
    EXPECT_EQ(decoratedFrame->pixel(box.center().x(), box.top()), kBackdrop);
    EXPECT_EQ(decoratedFrame->pixel(box.left(), box.center().y()), kBackdrop);
}

TEST_F(FrameTitleTest, NoBackdropOrTitleLeavesThePictureBare)
{
    // This slide keeps its backdrop switched on, so the test also shows that hiding the title
    // hides the box with it.
    QRLSlide hidden = titledSlide(QStringLiteral("Hidden"), QStringLiteral("Top-Left"));
    hidden.TitleShow = false;
    QRLSlide emptyNoBackdrop = titledSlide(QString(), QStringLiteral("Top-Left"));
    emptyNoBackdrop.TitleBackdropShow = false;
    for (const QRLSlide& slide : { hidden, emptyNoBackdrop }) {
        const auto frame = FrameRenderer::PrepareFrame(slide, kFrame.width(), kFrame.height());
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(boundsOf(*frame, kPictureColour), QRect(QPoint(0, 0), kFrame));
    }
}

// Renders the same slides one after another and then on four threads at once, all reading one
// picture file. State shared between calls would show up as a frame that differs from the one
// rendered alone.
TEST_F(FrameTitleTest, FramesRenderedAtOnceMatchOneAtATime)
{
    std::vector<QRLSlide> slides;
    for (const char* position : { "Top-Left", "Middle-Center", "Bottom-Right", "Bottom-Center" }) {
        QRLSlide slide = titledSlide(QStringLiteral("Together"), QString::fromUtf8(position));
        slide.TitleShadow = true;
        slide.TitleBackdropRounded = true;
        slide.RotateAngle = 90;
        slides.push_back(slide);
    }
    std::vector<std::optional<QImage>> alone;
    for (const QRLSlide& slide : slides) {
        alone.push_back(FrameRenderer::PrepareFrame(slide, 160, 120));
    }
    // Sized before the threads start, so each writes to an element of its own and the vector does
    // not move its contents meanwhile.
    std::vector<std::optional<QImage>> together(slides.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < slides.size(); ++i) {
        threads.emplace_back(
            [&, i] { together[i] = FrameRenderer::PrepareFrame(slides[i], 160, 120); });
    }
    // All threads are joined before the results are read and before an ASSERT can leave the test,
    // since destroying a thread that is still joinable ends the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < slides.size(); ++i) {
        ASSERT_TRUE(alone[i] && together[i]);
        EXPECT_EQ(*alone[i], *together[i]) << i;
    }
}

} // namespace
