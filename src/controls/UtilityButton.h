#pragma once

#include "foundation/CanvasControl.h"

#include <QWidget>

class QImage;
class QMouseEvent;
class QPaintEvent;
class QPainter;

// The small picture button of the thin bars under lists and beside sound-file captions:
// add, remove or action, drawn from the shared interface pictures with thin grey lines
// on chosen edges. It tracks a left-button press like a push button (pressed look while
// the pointer stays inside) and emits Action when the press ends inside it. It takes no
// keyboard focus and paints its whole area itself.
class UtilityButton : public QWidget, public CanvasControl {
    Q_OBJECT

public:
    explicit UtilityButton(QWidget* parent = nullptr);
    ~UtilityButton() override;

    // Picture set: 0 add, 1 remove, 2 action. The pictures are chosen at the first
    // paint and kept; the left line and the picture's offset follow Type at every paint.
    qint32 Type = 0;
    // The bottom line; with Type 0 also the left line, the picture then one pixel right.
    bool HasBorder = false;
    // The top line; the picture then one pixel down.
    bool HasTopBorder = false;

    // Enables or disables the button and repaints it.
    void SetEnabled(bool enabled);

signals:
    // A press that began in the button ended inside it, at (x, y) in its coordinates.
    void Action(qint32 x, qint32 y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool Event_MouseDown(qint32 x, qint32 y);
    void Event_MouseDrag(qint32 x, qint32 y);
    void Event_MouseUp(qint32 x, qint32 y);
    void Event_Paint(QPainter& g);
    // Chooses the pictures for Type; false, with nothing chosen, for an unknown Type.
    bool Initialize();
    [[nodiscard]] bool isInside(qint32 x, qint32 y) const;
    [[nodiscard]] bool drawnPressed() const;

    // References to the shared pictures, never copies.
    const QImage* pNormal = nullptr;
    const QImage* pPressed = nullptr;
    const QImage* pDisabled = nullptr;
    bool MousePressed = false;
    bool MouseIn = false;
};
