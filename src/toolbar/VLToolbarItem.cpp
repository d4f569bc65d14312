/*
 * Gives a drawn item its default behaviour: opening resets its numbers and raises Open, and the
 * pointer's coming and going are turned into signals.
 */
#include "toolbar/VLToolbarItem.h"

#include <QMouseEvent>
#include <QPainter>

VLToolbarItem::VLToolbarItem(QWidget* parent)
    : QWidget(parent)
{ }

VLToolbarItem::~VLToolbarItem() = default;

bool VLToolbarItem::EraseBackground() const
{
    return autoFillBackground();
}

void VLToolbarItem::SetEraseBackground(bool erase)
{
    setAutoFillBackground(erase);
}

void VLToolbarItem::Event_Open()
{
    state = 0;
    view = 0;
    SetEraseBackground(false);
    RaiseOpen();
}

qint32 VLToolbarItem::GetSWidth()
{
    // Goes through the virtual GetSubWidth.
    return GetSubWidth();
}

void VLToolbarItem::SetupButton(
    qint32 /*index*/, const QImage& /*picture*/, const QString& /*label*/, const QString& /*extra*/)
{ }

void VLToolbarItem::ClearGraphics(QPainter& g) const
{
    g.save();
    // Source mode writes the transparent colour over the pixels; under the default mode a
    // transparent fill would leave them as they were.
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.fillRect(QRect(0, 0, width(), height()), Qt::transparent);
    g.restore();
}

void VLToolbarItem::RaiseOpen()
{
    emit Open();
}

qint32 VLToolbarItem::GetSubWidth()
{
    return 0;
}

void VLToolbarItem::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    emit MouseEnter();
}

void VLToolbarItem::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit MouseExit();
}

void VLToolbarItem::mousePressEvent(QMouseEvent* event)
{
    // An ignored press goes on to the parent widget.
    event->ignore();
}

void VLToolbarItem::paintEvent(QPaintEvent* /*event*/) { }
