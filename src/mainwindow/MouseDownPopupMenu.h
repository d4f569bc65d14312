#pragma once

#include <QComboBox>

#include <functional>

// A pop-up menu that asks its window first when it is pressed: a handler that answers
// true has taken the press (it showed a menu of its own), and the pop-up's own list
// stays closed. A display-only pop-up shows its row and nothing more: its list never
// opens, and neither keys nor the wheel change its row.
class MouseDownPopupMenu : public QComboBox {
    Q_OBJECT

public:
    using MouseDownHandler = std::function<bool(qint32 x, qint32 y)>;

    using QComboBox::QComboBox;

    void SetMouseDownHandler(MouseDownHandler handler) { mouseDown_ = std::move(handler); }
    void SetDisplayOnly(bool displayOnly) { displayOnly_ = displayOnly; }
    [[nodiscard]] bool DisplayOnly() const { return displayOnly_; }

    void showPopup() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    MouseDownHandler mouseDown_;
    bool displayOnly_ = false;
};
