#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <QWindow>

// Qt's own entries for input from the window system, the ones its test library uses:
// the events take the whole road a real key or click takes (shortcuts, focus on click,
// mouse grab, contextual menu on the right button).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
    Qt::KeyboardModifiers modifiers, const QString& text = QString(), bool autorepeat = false,
    ushort count = 1);
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
    Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
    Qt::KeyboardModifiers modifiers, int timestamp);

namespace WindowSystemInput {

// Milliseconds of the window system's clock; each event is well apart from the one
// before unless it asks to come quickly (a double click).
inline int nextTimestamp(bool quick = false)
{
    static int clock = 0;
    clock += quick ? 10 : 2000;
    return clock;
}

// A key typed in the widget's window (to its focus widget).
inline void typeKey(QWidget* anyInWindow, int key, Qt::KeyboardModifiers modifiers = {},
    const QString& text = QString())
{
    QWindow* window = anyInWindow->window()->windowHandle();
    qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, text);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers, text);
}

// Types the characters of text as plain keys.
inline void typeText(QWidget* anyInWindow, const QString& text)
{
    for (QChar c : text) {
        typeKey(anyInWindow, c.toUpper().unicode(), {}, QString(c));
    }
}

inline void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
    Qt::MouseButtons held, bool quick = false)
{
    QWidget* top = widget->window();
    const QPoint local = widget->mapTo(top, at);
    qt_handleMouseEvent(top->windowHandle(), local, top->mapToGlobal(local), held, button, type, {},
        nextTimestamp(quick));
}

inline void press(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(widget, QEvent::MouseButtonPress, at, button, button);
}

inline void drag(QWidget* widget, QPoint to, Qt::MouseButton held = Qt::LeftButton)
{
    mouse(widget, QEvent::MouseMove, to, Qt::NoButton, held, true);
}

inline void release(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton, true);
}

inline void click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    press(widget, at, button);
    release(widget, at, button);
}

} // namespace WindowSystemInput
