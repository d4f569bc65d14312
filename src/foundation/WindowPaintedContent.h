#pragma once

#include <QPainter>
#include <QWidget>

// A window's content area that leaves its drawing to the window's Event_Paint, so the
// window draws under its controls as the framework's windows do.
template <typename Window> class WindowPaintedContent : public QWidget {
public:
    explicit WindowPaintedContent(Window* window)
        : QWidget(window)
        , window_(window)
    { }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter g(this);
        window_->Event_Paint(g);
    }

private:
    Window* window_;
};
