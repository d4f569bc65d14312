#pragma once

#include "foundation/CanvasControl.h"

#include <QString>
#include <QWidget>

class QMouseEvent;
class QPaintEvent;
class QPainter;

// The caption segment of the thin bars under lists and in sound-file rows: a repeated
// strip picture with a one-line caption, centred or left-aligned and shortened with an
// ellipsis, and thin grey lines on chosen edges. As a button (IsButton) it shows the
// pressed strip while a left-button press is in progress inside it and emits Action
// when the press ends inside; IsPopupButton adds a popup arrow at its right end. It
// takes no keyboard focus and paints its whole area itself.
class UtilityButtonBar : public QWidget, public CanvasControl {
    Q_OBJECT

public:
    explicit UtilityButtonBar(QWidget* parent = nullptr);
    ~UtilityButtonBar() override;

    // The caption; every write repaints the bar, even of the same text.
    [[nodiscard]] QString Caption() const { return mCaption; }
    void SetCaption(const QString& caption);

    // The caption's font by name ("SmallSystem", "System" or a family) and pixel size,
    // 0 keeping the font's own size.
    QString TextFont;
    qint32 TextSize = 0;
    // 1: left-aligned and shortened with an ellipsis to fit; any other value: centred,
    // never shortened.
    qint32 CaptionAlignment = 0;
    bool IsButton = false;
    bool IsPopupButton = false;
    bool HasTopBorder = false;
    bool HasLeftBorder = false;
    bool HasBottomBorder = false;
    bool HasRightBorder = false;

    // As a button, emits Action at (0, 0) without changing the look; otherwise nothing.
    void Push();

signals:
    // A press that began in the bar ended inside it, at (x, y) in its coordinates; or
    // Push.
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
    void drawCaption(QPainter& p, qint32 W, qint32 baseline) const;

    QString mCaption;
    bool MousePressed = false;
    bool MouseIn = false;
};
