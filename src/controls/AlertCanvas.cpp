#include "controls/AlertCanvas.h"

#include "foundation/GlobalImages.h"

#include <QPaintEvent>
#include <QPainter>

AlertCanvas::AlertCanvas(QWidget* parent)
    : QWidget(parent)
{ }

AlertCanvas::~AlertCanvas() = default;

void AlertCanvas::paintEvent(QPaintEvent* /*event*/)
{
    QPainter g(this);
    Event_Paint(g);
}

void AlertCanvas::Event_Paint(QPainter& g)
{
    g.drawImage(0, 0, GlobalImages::pTypeAlert);
}
