#include "controls/AlertCanvas.h"
#include "controls/ApplicationIconCanvas.h"

#include "foundation/GlobalImages.h"
#include "foundation/LocalImages.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A picture of that size in four parts split at split: red top-left, green top-right,
// blue bottom-left, transparent bottom-right.
QImage quarters(int size, int split)
{
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(qRgba(255, 0, 0, 255));
    QPainter g(&picture);
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.fillRect(split, 0, size - split, split, QColor(0, 255, 0));
    g.fillRect(0, split, split, size - split, QColor(0, 0, 255));
    g.fillRect(split, split, size - split, size - split, Qt::transparent);
    g.end();
    return picture;
}

// What the view draws, on a transparent ground.
QImage drawn(QWidget& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

template <typename View> void expectDrawnUnscaledFromTheCorner(QImage& shown, int viewSize)
{
    const QImage saved = shown;
    // Larger than the view: scaled to fit, its parts would move.
    const int split = viewSize / 2;
    shown = quarters(viewSize + 16, split);
    View view;
    view.resize(viewSize, viewSize);
    const QImage image = drawn(view);
    shown = saved;
    EXPECT_EQ(image.pixel(split - 1, split - 1), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(split, 0), qRgba(0, 255, 0, 255)) << "not scaled down";
    EXPECT_EQ(image.pixel(0, split), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(image.pixel(viewSize - 1, viewSize - 1)), 0) << "the mask shows through";
}

TEST(IconViews, DrawTheirPictureUnscaledFromTheTopLeftCorner)
{
    expectDrawnUnscaledFromTheCorner<ApplicationIconCanvas>(LocalImages::pAppIcon, 64);
    expectDrawnUnscaledFromTheCorner<AlertCanvas>(GlobalImages::pTypeAlert, 16);
}

TEST(IconViews, WindowMayDrawOverTheApplicationIcon)
{
    ApplicationIconCanvas view;
    view.resize(64, 64);
    QObject::connect(&view, &ApplicationIconCanvas::Paint,
        [](QPainter& g) { g.fillRect(0, 0, 1, 1, QColor(1, 2, 3)); });
    EXPECT_EQ(drawn(view).pixel(0, 0), qRgb(1, 2, 3));
}

} // namespace
