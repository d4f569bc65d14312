#pragma once

#include "foundation/CanvasControl.h"

#include <QWidget>

class QPainter;

// Shows the alert icon at its own size from the top-left corner, clipped to the view.
class AlertCanvas : public QWidget, public CanvasControl {
    Q_OBJECT

public:
    explicit AlertCanvas(QWidget* parent = nullptr);
    ~AlertCanvas() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Event_Paint(QPainter& g);
};
