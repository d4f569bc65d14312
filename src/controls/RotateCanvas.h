#pragma once

#include "foundation/CanvasControl.h"

#include <QImage>
#include <QWidget>

class QPainter;

// The rotate-left or rotate-right picture of the main toolbar as a small button: darker
// while pressed with the pointer inside, paler while disabled, Action when a press ends
// inside it. It takes no keyboard focus. Its pressed and dimmed pictures are made from
// the toolbar picture at its first paint and kept.
//
// Its window keeps it looking active when the window is not (the only window that
// places it asks for that), so only a disabled button is dimmed.
class RotateCanvas : public QWidget, public CanvasControl {
    Q_OBJECT

public:
    explicit RotateCanvas(QWidget* parent = nullptr);
    ~RotateCanvas() override;

    // 0 the rotate-left (counter-clockwise) picture, 1 the rotate-right (clockwise)
    // one; read at the first paint. Any other value shows nothing.
    qint32 Type = 0;

    // Builds the three pictures from the one Type names.
    void SetupCanvas();

signals:
    // A press that began on the button ended inside it, at (x, y) in its coordinates
    // (the right and bottom edges count as inside); the button is repainted after.
    void Action(qint32 x, qint32 y);
    // After the button has drawn itself.
    void Paint(QPainter& g);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] bool Event_MouseDown(qint32 x, qint32 y);
    void Event_MouseDrag(qint32 x, qint32 y);
    void Event_MouseUp(qint32 x, qint32 y);
    void Event_Paint(QPainter& g);

    bool MousePressed = false;
    bool MouseIn = false;
    bool HasLoaded = false;
    // The shared toolbar picture itself (Qt shares the pixels, nothing is copied).
    QImage Icon;
    QImage IconDown;
    QImage IconDisabled;
};
