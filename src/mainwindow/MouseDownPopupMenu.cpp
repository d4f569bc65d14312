#include "mainwindow/MouseDownPopupMenu.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

void MouseDownPopupMenu::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && mouseDown_) {
        const QPoint at = event->position().toPoint();
        if (mouseDown_(at.x(), at.y())) {
            event->accept();
            return;
        }
    }
    if (displayOnly_) {
        event->accept();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void MouseDownPopupMenu::keyPressEvent(QKeyEvent* event)
{
    if (displayOnly_) {
        // Left to the window: focus keys and shortcuts still work.
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void MouseDownPopupMenu::wheelEvent(QWheelEvent* event)
{
    if (displayOnly_) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void MouseDownPopupMenu::showPopup()
{
    if (!displayOnly_) {
        QComboBox::showPopup();
    }
}
