#include "controls/UtilityButtonBar.h"

#include "controls/CanvasMouse.h"
#include "foundation/GlobalImages.h"
#include "foundation/SystemFonts.h"
#include "foundation/TagValueCodec.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace {

const QColor kLineColor(184, 184, 184);

} // namespace

UtilityButtonBar::UtilityButtonBar(QWidget* parent)
    : QWidget(parent)
{
    // The paint covers the whole area, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

UtilityButtonBar::~UtilityButtonBar() = default;

void UtilityButtonBar::SetCaption(const QString& caption)
{
    mCaption = caption;
    update();
}

void UtilityButtonBar::Push()
{
    if (IsButton) {
        emit Action(0, 0);
    }
}

bool UtilityButtonBar::Event_MouseDown(qint32, qint32)
{
    if (!IsButton) {
        return false;
    }
    MousePressed = true;
    MouseIn = true;
    repaint();
    return true;
}

void UtilityButtonBar::Event_MouseDrag(qint32 x, qint32 y)
{
    if (!IsButton) {
        return;
    }
    MouseIn = CanvasMouse::isInside(size(), x, y);
    repaint();
}

void UtilityButtonBar::Event_MouseUp(qint32 x, qint32 y)
{
    if (!IsButton) {
        return;
    }
    MousePressed = false;
    if (CanvasMouse::isInside(size(), x, y)) {
        MouseIn = true;
        emit Action(x, y);
    } else {
        MouseIn = false;
    }
    repaint();
}

void UtilityButtonBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint at = CanvasMouse::point(*event);
    event->setAccepted(Event_MouseDown(at.x(), at.y()));
}

void UtilityButtonBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!MousePressed) {
        event->ignore();
        return;
    }
    const QPoint at = CanvasMouse::point(*event);
    Event_MouseDrag(at.x(), at.y());
}

void UtilityButtonBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !MousePressed) {
        event->ignore();
        return;
    }
    const QPoint at = CanvasMouse::point(*event);
    Event_MouseUp(at.x(), at.y());
}

void UtilityButtonBar::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    Event_Paint(g);
}

void UtilityButtonBar::Event_Paint(QPainter& g)
{
    const qint32 W = width();
    const qint32 H = height();
    if (W < 1 || H < 1) {
        return;
    }
    qint32 offset = 0;
    if (HasBottomBorder) {
        offset -= 1;
    }
    if (HasTopBorder) {
        offset += 1;
    }

    QImage offscreen(W, H, QImage::Format_ARGB32_Premultiplied);
    offscreen.fill(palette().color(QPalette::Window));
    {
        QPainter p(&offscreen);
        p.setFont(GlobalMethods::FontNamed(TextFont, TextSize));

        const bool pressed = MouseIn && MousePressed;
        const qint32 y0 = HasTopBorder ? 1 : 0;
        const QImage& tile
            = pressed ? GlobalImages::pBorderlessRepeatPressed : GlobalImages::pBorderlessRepeat;
        // A tile without width would never advance.
        if (tile.width() > 0) {
            for (qint32 x = 0; x <= W - 1; x += tile.width()) {
                p.drawImage(x, y0, tile);
            }
        }
        if (IsPopupButton) {
            const QImage& end
                = pressed ? GlobalImages::pCustomPopupPressed : GlobalImages::pCustomPopup;
            p.drawImage(W - end.width() - 1, y0, end);
        }

        const bool usable = isActiveWindow() && isEnabled();
        p.setPen(
            palette().color(usable ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        const QFontMetrics metrics = p.fontMetrics();
        const qint32 textHeight = metrics.height();
        const qint32 ascent = metrics.ascent();
        const qint32 baseline = offset > 0
            ? GlobalMethods::DoubleToInt32((H + offset - textHeight) / 2.0 + ascent)
            : GlobalMethods::DoubleToInt32((H - textHeight) / 2.0 + ascent);
        drawCaption(p, W, baseline);

        p.setPen(kLineColor);
        if (HasTopBorder) {
            p.drawLine(0, 0, W - 1, 0);
        }
        if (HasLeftBorder) {
            p.drawLine(0, 0, 0, H - 1);
        }
        if (HasRightBorder) {
            p.drawLine(W - 1, 0, W - 1, H - 1);
        }
        if (HasBottomBorder) {
            p.drawLine(0, H - 1, W - 1, H - 1);
        }
    }
    g.drawImage(0, 0, offscreen);
}

void UtilityButtonBar::drawCaption(QPainter& p, qint32 W, qint32 baseline) const
{
    const QFontMetrics metrics = p.fontMetrics();
    if (IsPopupButton) {
        const qint32 available = W - 20 - GlobalImages::pCustomPopupPressed.width();
        if (available > 0) {
            p.drawText(10, baseline, metrics.elidedText(mCaption, Qt::ElideRight, available));
        }
        return;
    }
    if (mCaption.isEmpty()) {
        return;
    }
    if (CaptionAlignment == 1) {
        const qint32 left = HasLeftBorder ? 13 : 12;
        const qint32 available = W - 24 - (HasLeftBorder ? 1 : 0) - (HasRightBorder ? 1 : 0);
        if (available > 0) {
            p.drawText(left, baseline, metrics.elidedText(mCaption, Qt::ElideRight, available));
        }
        return;
    }
    const qint32 nudge = (HasLeftBorder ? 1 : 0) - (HasRightBorder ? 1 : 0);
    const qint32 x
        = GlobalMethods::DoubleToInt32(nudge + (W - metrics.horizontalAdvance(mCaption)) / 2.0);
    p.drawText(x, baseline, mCaption);
}
