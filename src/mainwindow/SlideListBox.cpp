#include "mainwindow/SlideListBox.h"

#include "foundation/PopupMenu.h"
#include "mainwindow/wndMain.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

SlideListBox::SlideListBox(wndMain& window, QWidget* parent)
    : ListBoxStriped(parent)
    , window_(window)
{ }

SlideListBox::~SlideListBox() = default;

void SlideListBox::CellBackgroundPaint(QPainter& g, QSize cell, qint32 row, qint32 column) const
{
    window_.lstSlides_CellBackgroundPaint(g, cell, row, column);
}

bool SlideListBox::CellTextPaint(
    QPainter& g, QSize cell, qint32 row, qint32 column, qint32 x, qint32 y) const
{
    return window_.lstSlides_CellTextPaint(g, cell, row, column, x, y);
}

bool SlideListBox::KeyDown(const QString& key)
{
    return window_.lstSlides_KeyDown(key);
}

void SlideListBox::Change()
{
    window_.lstSlides_Change();
}

void SlideListBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu base;
    const QPoint at = viewport()->mapFrom(this, event->pos());
    if (window_.lstSlides_ConstructContextualMenu(&base, at.x(), at.y()) && !base.isEmpty()) {
        // The items the handler added carry their own actions.
        (void)GlobalMethods::PopUpMenuTVQ(base, event->globalPos());
    }
    event->accept();
}

bool SlideListBox::isOutsideDrop(const QDropEvent* event) const
{
    return event->source() != this && event->mimeData() != nullptr && event->mimeData()->hasUrls();
}

void SlideListBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (isOutsideDrop(event)) {
        event->acceptProposedAction();
        return;
    }
    ListBoxStriped::dragEnterEvent(event);
}

void SlideListBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (isOutsideDrop(event)) {
        event->acceptProposedAction();
        return;
    }
    ListBoxStriped::dragMoveEvent(event);
}

void SlideListBox::dropEvent(QDropEvent* event)
{
    if (isOutsideDrop(event)) {
        event->acceptProposedAction();
        window_.lstSlides_DropObject(*event->mimeData(), static_cast<qint32>(event->dropAction()));
        return;
    }
    ListBoxStriped::dropEvent(event);
}
