#include "mainwindow/MouseDownPopupMenu.h"

#include <QMouseEvent>

void MouseDownPopupMenu::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && mouseDown_) {
        const QPoint at = event->position().toPoint();
        if (mouseDown_(at.x(), at.y())) {
            event->accept();
            return;
        }
    }
    QComboBox::mousePressEvent(event);
}
