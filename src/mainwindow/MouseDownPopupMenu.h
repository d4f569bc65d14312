#pragma once

#include <QComboBox>

#include <functional>

// A pop-up menu that asks its window first when it is pressed: a handler that answers
// true has taken the press (it showed a menu of its own), and the pop-up's own list
// stays closed.
class MouseDownPopupMenu : public QComboBox {
    Q_OBJECT

public:
    using MouseDownHandler = std::function<bool(qint32 x, qint32 y)>;

    using QComboBox::QComboBox;

    void SetMouseDownHandler(MouseDownHandler handler) { mouseDown_ = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    MouseDownHandler mouseDown_;
};
