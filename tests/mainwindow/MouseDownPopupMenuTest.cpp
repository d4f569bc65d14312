#include "mainwindow/MouseDownPopupMenu.h"

#include "support/WaitFor.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

void pressAt(QWidget* widget, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(QPointF(at)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

} // namespace

TEST(MouseDownPopupMenu, AHandlerThatTakesThePressKeepsTheListClosed)
{
    MouseDownPopupMenu popup;
    popup.addItems({ QStringLiteral("One"), QStringLiteral("Two") });
    popup.resize(243, 20);
    popup.show();
    QList<QPoint> presses;
    bool take = true;
    popup.SetMouseDownHandler([&](qint32 x, qint32 y) {
        presses.append(QPoint(x, y));
        return take;
    });

    pressAt(&popup, QPoint(12, 7));
    EXPECT_EQ(presses, QList<QPoint> { QPoint(12, 7) });
    EXPECT_FALSE(popup.view()->isVisible());

    take = false;
    pressAt(&popup, QPoint(30, 5));
    EXPECT_EQ(presses.size(), 2);
    EXPECT_TRUE(waitFor([&] { return popup.view()->isVisible(); }));
    popup.hidePopup();
}
