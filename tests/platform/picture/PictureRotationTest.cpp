#include "platform/picture/PictureRotation.h"

#include <gtest/gtest.h>

namespace {

// A 4 x 2 picture whose corners each have their own colour.
QImage cornerPicture()
{
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(qRgb(128, 128, 128));
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(3, 0, qRgb(0, 255, 0));
    picture.setPixel(0, 1, qRgb(0, 0, 255));
    picture.setPixel(3, 1, qRgb(255, 255, 0));
    return picture;
}

TEST(RotatePicture, RightAnglesTurnCounterClockwiseAndMovePixelsExactly)
{
    const QRgb topLeft = qRgb(255, 0, 0);
    const QRgb topRight = qRgb(0, 255, 0);
    const struct {
        double angle;
        QSize size;
        QPoint whereTopLeftGoes;
        QPoint whereTopRightGoes;
    } cases[] = {
        { 0, QSize(4, 2), QPoint(0, 0), QPoint(3, 0) },
        // A quarter turn to the left lifts the right edge to the top.
        { 90, QSize(2, 4), QPoint(0, 3), QPoint(0, 0) },
        { 180, QSize(4, 2), QPoint(3, 1), QPoint(0, 1) },
        { 270, QSize(2, 4), QPoint(1, 0), QPoint(1, 3) },
        { 450, QSize(2, 4), QPoint(0, 3), QPoint(0, 0) },
        { -90, QSize(2, 4), QPoint(1, 0), QPoint(1, 3) },
    };
    for (const auto& c : cases) {
        const QImage turned = rotatePicture(cornerPicture(), c.angle, Qt::white);
        ASSERT_EQ(turned.size(), c.size) << c.angle;
        EXPECT_EQ(turned.format(), QImage::Format_ARGB32) << c.angle;
        EXPECT_EQ(turned.pixel(c.whereTopLeftGoes), topLeft) << c.angle;
        EXPECT_EQ(turned.pixel(c.whereTopRightGoes), topRight) << c.angle;
    }
}

// Every pixel its own: 7 x 4, translucent in places, so any misplaced pixel shows.
QImage distinctPicture()
{
    QImage picture(7, 4, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgba(x * 30, y * 60, 100 + x + y, x == y ? 90 : 255));
        }
    }
    return picture;
}

TEST(CopyTurnedPicture, WritesThePixelsRotatePictureGivesWhereItIsToldAndNothingElse)
{
    const QRgb untouched = qRgba(1, 2, 3, 4);
    for (const int quarterTurns : { 0, 1, 2, 3, 5, -1 }) {
        const QImage expected = rotatePicture(distinctPicture(), 90.0 * quarterTurns, Qt::white);
        QImage target(12, 10, QImage::Format_ARGB32);
        target.fill(untouched);
        const QPoint topLeft(3, 2);
        ASSERT_TRUE(copyTurnedPicture(distinctPicture(), quarterTurns, target, topLeft))
            << quarterTurns;
        const QRect placed(topLeft, expected.size());
        EXPECT_EQ(target.copy(placed), expected) << quarterTurns;
        int outside = 0;
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                outside += !placed.contains(x, y) && target.pixel(x, y) != untouched;
            }
        }
        EXPECT_EQ(outside, 0) << quarterTurns;
    }
}

TEST(CopyTurnedPicture, RefusesWhatItCannotCopyAndLeavesTheTargetAlone)
{
    const QImage picture = distinctPicture();
    const struct {
        const char* what;
        QImage picture;
        int quarterTurns;
        QImage target;
        QPoint topLeft;
    } cases[] = {
        { "turned, too tall for the target", picture, 1, QImage(12, 6, QImage::Format_ARGB32),
            QPoint(0, 0) },
        { "sticking out on the right", picture, 0, QImage(12, 10, QImage::Format_ARGB32),
            QPoint(6, 0) },
        { "starting outside", picture, 0, QImage(12, 10, QImage::Format_ARGB32), QPoint(-1, 0) },
        { "a premultiplied picture", picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            0, QImage(12, 10, QImage::Format_ARGB32), QPoint(0, 0) },
        { "an 8-bit target", picture, 0, QImage(12, 10, QImage::Format_Grayscale8), QPoint(0, 0) },
        { "no picture", QImage(), 0, QImage(12, 10, QImage::Format_ARGB32), QPoint(0, 0) },
    };
    for (auto c : cases) {
        c.target.fill(0);
        const QImage before = c.target.copy();
        EXPECT_FALSE(copyTurnedPicture(c.picture, c.quarterTurns, c.target, c.topLeft)) << c.what;
        EXPECT_EQ(c.target, before) << c.what;
    }
}

TEST(RotatePicture, RightAngleKeepsTransparency)
{
    QImage picture(3, 5, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 0));
    const QImage turned = rotatePicture(picture, 90, Qt::white);
    ASSERT_EQ(turned.size(), QSize(5, 3));
    EXPECT_EQ(qAlpha(turned.pixel(2, 1)), 0);
}

TEST(RotatePicture, OtherAnglesFillWhatThePictureDoesNotCover)
{
    QImage picture(100, 100, QImage::Format_ARGB32);
    picture.fill(qRgb(0, 0, 0));
    const QImage turned = rotatePicture(picture, 45, QColor(255, 255, 255));
    EXPECT_NEAR(turned.width(), 142, 1);
    EXPECT_NEAR(turned.height(), 142, 1);
    EXPECT_EQ(turned.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(turned.pixel(turned.width() / 2, turned.height() / 2), qRgb(0, 0, 0));
}

TEST(RotatePicture, NoPictureInGivesNoPictureOut)
{
    EXPECT_TRUE(rotatePicture(QImage(), 90, Qt::white).isNull());
}

TEST(NormalizedAngle, BringsAnyAngleIntoOneTurn)
{
    const struct {
        double in;
        double out;
    } cases[] = { { 0, 0 }, { 90, 90 }, { 360, 0 }, { 720 + 270, 270 }, { -90, 270 }, { -1e-20, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
        { std::numeric_limits<double>::infinity(), 0 } };
    for (const auto& c : cases) {
        EXPECT_EQ(normalizedAngleDegrees(c.in), c.out) << c.in;
    }
}

} // namespace
