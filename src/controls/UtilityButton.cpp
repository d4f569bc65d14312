#include "controls/UtilityButton.h"

#include "controls/CanvasMouse.h"
#include "foundation/GlobalImages.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace {

const QColor kLineColor(184, 184, 184);
const QColor kPressedLineColor(120, 120, 120);

} // namespace

UtilityButton::UtilityButton(QWidget* parent)
    : QWidget(parent)
{
    // The paint covers the whole area, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

UtilityButton::~UtilityButton() = default;

void UtilityButton::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    update();
}

bool UtilityButton::Initialize()
{
    switch (Type) {
    case 0:
        pNormal = &GlobalImages::pBorderlessAddImage;
        pPressed = &GlobalImages::pBorderlessAddPressed;
        pDisabled = &GlobalImages::pBorderlessAddImageDisabled;
        return true;
    case 1:
        pNormal = &GlobalImages::pBorderlessRemoveImage;
        pPressed = &GlobalImages::pBorderlessRemovePressed;
        pDisabled = &GlobalImages::pBorderlessRemoveImageDisabled;
        return true;
    case 2:
        pNormal = &GlobalImages::pBorderlessActionImage;
        pPressed = &GlobalImages::pBorderlessActionPressed;
        pDisabled = &GlobalImages::pBorderlessActionImageDisabled;
        return true;
    default:
        return false;
    }
}

bool UtilityButton::isInside(qint32 x, qint32 y) const
{
    return CanvasMouse::isInside(size(), x, y);
}

bool UtilityButton::drawnPressed() const
{
    return isActiveWindow() && isEnabled() && MousePressed && MouseIn;
}

bool UtilityButton::Event_MouseDown(qint32, qint32)
{
    MousePressed = true;
    MouseIn = true;
    repaint();
    return true;
}

void UtilityButton::Event_MouseDrag(qint32 x, qint32 y)
{
    MouseIn = isInside(x, y);
    repaint();
}

void UtilityButton::Event_MouseUp(qint32 x, qint32 y)
{
    MousePressed = false;
    if (isInside(x, y)) {
        MouseIn = true;
        emit Action(x, y);
    } else {
        MouseIn = false;
    }
    repaint();
}

void UtilityButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint at = CanvasMouse::point(*event);
    event->setAccepted(Event_MouseDown(at.x(), at.y()));
}

void UtilityButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!MousePressed) {
        event->ignore();
        return;
    }
    const QPoint at = CanvasMouse::point(*event);
    Event_MouseDrag(at.x(), at.y());
}

void UtilityButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !MousePressed) {
        event->ignore();
        return;
    }
    const QPoint at = CanvasMouse::point(*event);
    Event_MouseUp(at.x(), at.y());
}

void UtilityButton::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    Event_Paint(g);
}

void UtilityButton::Event_Paint(QPainter& g)
{
    // An unknown Type chooses nothing, so every paint of such a button draws nothing.
    if ((pDisabled == nullptr || pNormal == nullptr || pPressed == nullptr) && !Initialize()) {
        return;
    }
    const qint32 W = width();
    const qint32 H = height();
    if (W < 1 || H < 1) {
        return;
    }
    QImage offscreen(W, H, QImage::Format_ARGB32_Premultiplied);
    offscreen.fill(palette().color(QPalette::Window));
    {
        QPainter p(&offscreen);
        const qint32 x0 = HasBorder && Type == 0 ? 1 : 0;
        const qint32 y0 = HasTopBorder ? 1 : 0;
        const bool usable = isActiveWindow() && isEnabled();
        const QImage& look
            = !usable ? *pDisabled : (MousePressed && MouseIn ? *pPressed : *pNormal);
        p.drawImage(x0, y0, look);

        p.setPen(drawnPressed() ? kPressedLineColor : kLineColor);
        if (HasBorder) {
            if (Type == 0) {
                p.drawLine(0, 0, 0, H - 1);
            }
            p.drawLine(0, H - 1, W, H - 1);
        }
        if (HasTopBorder) {
            p.drawLine(0, 0, W, 0);
        }
    }
    g.drawImage(0, 0, offscreen);
}
