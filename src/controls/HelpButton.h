#pragma once

#include "foundation/CanvasControl.h"

#include <QWidget>

// A round "?" help button, always 22 by 22 pixels, drawn in a 20-pixel circle centred
// in it: plain while its window is active, darker while pressed, pale while the window
// is inactive or the button disabled. It takes a press only within 10 pixels of its
// centre and raises Action when that press ends anywhere inside the button.
class HelpButton : public QWidget, public CanvasControl {
    Q_OBJECT

public:
    explicit HelpButton(QWidget* parent = nullptr);
    ~HelpButton() override;

    // Where the circle's square starts, in the coordinates of the control the button
    // sits in, when both are set (not -1) and that control is not the window; a
    // handler of RetrieveDrawXY may set them.
    qint32 kForcedLeft = -1;
    qint32 kForcedTop = -1;

signals:
    // A press in the circle ended inside the button.
    void Action();
    // At the start of every paint, before anything is drawn.
    void RetrieveDrawXY();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] bool Event_MouseDown(qint32 x, qint32 y);
    void Event_MouseUp(qint32 x, qint32 y);
    void Event_Paint(QPainter& g);

    bool IsPressed = false;
};
