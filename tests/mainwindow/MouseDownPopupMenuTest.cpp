/*
 * Checks how a pop-up menu's mouse-down handler decides whether a press opens the list. True means
 * the handler took the press and the list stays closed; false lets it open, unless the pop-up is
 * display-only. Events are sent straight to the widget.
 */
#include "mainwindow/MouseDownPopupMenu.h"

#include "support/WaitFor.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Sends a press without a release. The handler is expected to get the position within the widget,
// and the global position is worked out to match it.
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
    // The handler captures this by reference, so the test can change its answer between two
    // presses.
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
    // The list may appear after the press has been handled, so the test waits for it.
    EXPECT_TRUE(waitFor([&] { return popup.view()->isVisible(); }));
    popup.hidePopup();
}

// A display-only pop-up keeps its row whatever the keys, the wheel or a press the handler
// leaves: its list never opens.
TEST(MouseDownPopupMenu, ADisplayOnlyPopupNeverChangesItsRow)
{
    MouseDownPopupMenu popup;
    popup.addItems({ QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three") });
    // The middle of three rows, so a move either up or down would show.
    popup.setCurrentIndex(1);
    popup.SetDisplayOnly(true);
    popup.SetMouseDownHandler([](qint32, qint32) { return false; });
    popup.resize(243, 20);
    popup.show();

    for (const int key : { Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_T,
             Qt::Key_Space, Qt::Key_F4 }) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&popup, &press);
    }
    // Alt+Down, like F4 above, normally opens a combo box's list.
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QCoreApplication::sendEvent(&popup, &altDown);
    // One wheel notch downwards, which normally moves a combo box to its next row.
    QWheelEvent wheel(QPointF(10, 10), popup.mapToGlobal(QPointF(10, 10)), QPoint(0, -120),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&popup, &wheel);
    pressAt(&popup, QPoint(30, 5));
    // Even a direct call must not open the list.
    popup.showPopup();

    EXPECT_EQ(popup.currentIndex(), 1);
    EXPECT_FALSE(popup.view()->isVisible());
}
