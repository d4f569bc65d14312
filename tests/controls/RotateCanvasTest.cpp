/*
 * Drives a RotateCanvas with synthetic mouse input and checks its normal, pressed and dimmed
 * looks, the bounds for a release and the order of its Action and Paint signals. The fixture swaps
 * a shared toolbar picture for a small known one and puts the old one back afterwards, so expected
 * pixels can be computed from testPicture(). Signals go into one text log, which show() empties
 * after the first paint, so that it then holds what the test itself causes.
 */
#include "controls/RotateCanvas.h"

#include "foundation/LocalImages.h"

#include "support/WaitFor.h"
#include "support/WindowSystemInput.h"

#include <QPainter>
#include <QPointer>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace WindowSystemInput;

namespace {

// A 32 by 32 toolbar picture: opaque colours in the top rows, a transparent rest.
QImage testPicture()
{
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int x = 0; x < 32; ++x) {
        picture.setPixel(x, 0, qRgba(200, 100, 0, 255));
        picture.setPixel(x, 1, qRgba(255, 255, 255, 255));
        picture.setPixel(x, 2, qRgba(10, 60, 250, 255));
    }
    return picture;
}

class RotateButton : public testing::Test {
protected:
    void SetUp() override
    {
        savedPicture = LocalImages::pToolbarRotateCCW;
        // The picture is static and shared by the whole program, so the old one is kept for
        // TearDown; otherwise later tests would draw this one.
        LocalImages::pToolbarRotateCCW = testPicture();
        window = new QWidget;
        guard = window;
        window->resize(100, 60);
        button = new RotateCanvas(window);
        button->setGeometry(10, 10, 32, 32);
        // Type 0 draws the picture swapped in above, and the pixel checks rest on this pairing.
        button->Type = 0;
        QObject::connect(button, &RotateCanvas::Action,
            [this](qint32 x, qint32 y) { log << QStringLiteral("Action %1 %2").arg(x).arg(y); });
        QObject::connect(button, &RotateCanvas::Paint, [this](QPainter&) { log << "Paint"; });
    }

    void TearDown() override
    {
        // The button is a child of the window and goes with it.
        delete guard.data();
        LocalImages::pToolbarRotateCCW = savedPicture;
    }

    void show()
    {
        window->show();
        ASSERT_TRUE(waitFor([this] { return button->isVisible(); }));
        ASSERT_TRUE(waitFor([this] { return log.contains(QStringLiteral("Paint")); }));
        log.clear();
    }

    // What the button draws, on a transparent ground.
    QImage drawn() const
    {
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so pixels the button does not paint
        // stay transparent.
        button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    QImage savedPicture;
    QWidget* window = nullptr;
    QPointer<QWidget> guard;
    RotateCanvas* button = nullptr;
    QStringList log;
};

bool near(int actual, int expected)
{
    return std::abs(actual - expected) <= 1;
}

// Every channel of every opaque pixel as the formula gives it, transparent pixels kept.
void expectShaded(const QImage& drawn, int (*shade)(int))
{
    // Rows 0 to 2 are opaque and row 3 is transparent, so four rows cover both cases. Each row has
    // one colour throughout, which is why column 0 here may be compared with column 5 of the
    // drawing.
    const QImage source = testPicture();
    for (int y = 0; y < 4; ++y) {
        const QRgb from = source.pixel(0, y);
        const QRgb to = drawn.pixel(5, y);
        ASSERT_EQ(qAlpha(to), qAlpha(from)) << "row " << y;
        if (qAlpha(from) == 0) {
            continue;
        }
        EXPECT_TRUE(near(qRed(to), shade(qRed(from)))) << y << ": " << qRed(to);
        EXPECT_TRUE(near(qGreen(to), shade(qGreen(from)))) << y << ": " << qGreen(to);
        EXPECT_TRUE(near(qBlue(to), shade(qBlue(from)))) << y << ": " << qBlue(to);
    }
}

int pressedShade(int source)
{
    // Scales towards black: 200 gives 200 * 135 / 255 = 105, 255 gives 135 and 0 stays 0.
    return source * 135 / 255;
}

int dimmedShade(int source)
{
    // Moves towards white by 105/255 of the remaining distance: 0 gives 105, 200 gives 200 + 22 =
    // 222 and 255 stays 255.
    return source + (255 - source) * 105 / 255;
}

TEST_F(RotateButton, LooksNormalPressedAndDimmed)
{
    show();
    EXPECT_EQ(drawn().pixel(5, 0), testPicture().pixel(5, 0)) << "the picture as it is";
    press(button, QPoint(16, 16));
    expectShaded(drawn(), pressedShade);
    release(button, QPoint(16, 16));
    button->setEnabled(false);
    expectShaded(drawn(), dimmedShade);
    press(button, QPoint(16, 16));
    expectShaded(drawn(), dimmedShade);
    release(button, QPoint(16, 16));
}

TEST_F(RotateButton, ReleaseInsideActsOnceBeforeTheButtonIsRedrawn)
{
    show();
    press(button, QPoint(4, 4));
    log.clear();
    release(button, QPoint(32, 32));
    const qsizetype action = log.indexOf(QStringLiteral("Action 32 32"));
    ASSERT_GE(action, 0) << "the far edges count as inside";
    // Whatever was logged ahead of the action is skipped; from there on exactly one Action and one
    // Paint may follow.
    EXPECT_EQ(log.mid(action), QStringList({ "Action 32 32", "Paint" }));
}

TEST_F(RotateButton, DraggingOutShowsTheNormalLookAndActsOnNothing)
{
    show();
    press(button, QPoint(4, 4));
    drag(button, QPoint(40, 4));
    EXPECT_EQ(drawn().pixel(5, 0), testPicture().pixel(5, 0));
    drag(button, QPoint(8, 4));
    expectShaded(drawn(), pressedShade);
    // Column 33 is the nearest one outside, since 32 still counts as inside.
    drag(button, QPoint(33, 4));
    release(button, QPoint(33, 4));
    EXPECT_FALSE(log.join(' ').contains(QStringLiteral("Action")));
    EXPECT_EQ(drawn().pixel(5, 0), testPicture().pixel(5, 0));
}

TEST_F(RotateButton, InactiveWindowDoesNotDimIt)
{
    // The window is never shown, so it is not the active one.
    EXPECT_FALSE(button->isActiveWindow());
    // Dimmed, the red of this row would be about 110 instead of 10, so an exact match rules that
    // look out.
    EXPECT_EQ(drawn().pixel(5, 2), testPicture().pixel(5, 2));
}

} // namespace
