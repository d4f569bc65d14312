#pragma once

#include "foundation/CanvasControl.h"

#include <QImage>
#include <QWidget>

// A canvas that shows one picture, its backdrop, at its own size from the top-left
// corner; a null picture shows nothing.
class BackdropCanvas : public QWidget, public CanvasControl {
    Q_OBJECT

public:
    explicit BackdropCanvas(QWidget* parent = nullptr);
    ~BackdropCanvas() override;

    [[nodiscard]] const QImage& Backdrop() const { return backdrop_; }
    void SetBackdrop(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage backdrop_;
};
