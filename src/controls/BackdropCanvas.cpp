#include "controls/BackdropCanvas.h"

#include <QPainter>

BackdropCanvas::BackdropCanvas(QWidget* parent)
    : QWidget(parent)
{ }

BackdropCanvas::~BackdropCanvas() = default;

void BackdropCanvas::SetBackdrop(const QImage& picture)
{
    backdrop_ = picture;
    update();
}

void BackdropCanvas::paintEvent(QPaintEvent* /*event*/)
{
    if (backdrop_.isNull()) {
        return;
    }
    QPainter g(this);
    g.drawImage(0, 0, backdrop_);
}
