#pragma once

#include "foundation/CanvasControl.h"

#include <QWidget>

class QPainter;

// Shows the application icon at its own size from the top-left corner, clipped to the
// view; a window may draw over it in Paint.
class ApplicationIconCanvas : public QWidget, public CanvasControl {
    Q_OBJECT

public:
    explicit ApplicationIconCanvas(QWidget* parent = nullptr);
    ~ApplicationIconCanvas() override;

signals:
    // After the icon has been drawn.
    void Paint(QPainter& g);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Event_Paint(QPainter& g);
};
