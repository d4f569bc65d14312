#include "controls/RotateCanvas.h"

#include "controls/CanvasMouse.h"
#include "foundation/LocalImages.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The pressed look lays black over the picture at 120/255, the dimmed look white at
// 105/255; only the picture's own pixels change, its transparency stays.
constexpr int kPressedShadeAlpha = 120;
constexpr int kDimmedShadeAlpha = 105;

QImage shaded(const QImage& source, const QColor& shade)
{
    QImage result = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter g(&result);
    g.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    g.fillRect(result.rect(), shade);
    return result;
}

} // namespace

RotateCanvas::RotateCanvas(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

RotateCanvas::~RotateCanvas() = default;

void RotateCanvas::SetupCanvas()
{
    if (Type == 0) {
        Icon = LocalImages::pToolbarRotateCCW;
    } else if (Type == 1) {
        Icon = LocalImages::pToolbarRotateCW;
    } else {
        Icon = QImage();
    }
    if (!Icon.isNull()) {
        IconDown = shaded(Icon, QColor(0, 0, 0, kPressedShadeAlpha));
        IconDisabled = shaded(Icon, QColor(255, 255, 255, kDimmedShadeAlpha));
    }
    HasLoaded = true;
}

// ---- Mouse ----

bool RotateCanvas::Event_MouseDown(qint32 /*x*/, qint32 /*y*/)
{
    MousePressed = true;
    MouseIn = true;
    repaint();
    return true;
}

void RotateCanvas::Event_MouseDrag(qint32 x, qint32 y)
{
    MouseIn = CanvasMouse::isInside(size(), x, y);
    repaint();
}

void RotateCanvas::Event_MouseUp(qint32 x, qint32 y)
{
    MousePressed = false;
    MouseIn = CanvasMouse::isInside(size(), x, y);
    if (MouseIn) {
        emit Action(x, y);
    }
    repaint();
}

void RotateCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = CanvasMouse::point(*event);
    static_cast<void>(Event_MouseDown(at.x(), at.y()));
}

void RotateCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!MousePressed) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint at = CanvasMouse::point(*event);
    Event_MouseDrag(at.x(), at.y());
}

void RotateCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !MousePressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = CanvasMouse::point(*event);
    Event_MouseUp(at.x(), at.y());
}

// ---- Painting ----

void RotateCanvas::paintEvent(QPaintEvent* /*event*/)
{
    QPainter g(this);
    Event_Paint(g);
}

void RotateCanvas::Event_Paint(QPainter& g)
{
    if (!HasLoaded) {
        SetupCanvas();
    }
    const QImage& picture
        = !isEnabled() ? IconDisabled : (MousePressed && MouseIn ? IconDown : Icon);
    if (!picture.isNull()) {
        g.drawImage(0, 0, picture);
    }
    emit Paint(g);
}
