#include "controls/ApplicationIconCanvas.h"

#include "foundation/LocalImages.h"

#include <QPaintEvent>
#include <QPainter>

ApplicationIconCanvas::ApplicationIconCanvas(QWidget* parent)
    : QWidget(parent)
{ }

ApplicationIconCanvas::~ApplicationIconCanvas() = default;

void ApplicationIconCanvas::paintEvent(QPaintEvent* /*event*/)
{
    QPainter g(this);
    Event_Paint(g);
}

void ApplicationIconCanvas::Event_Paint(QPainter& g)
{
    g.drawImage(0, 0, LocalImages::pAppIcon);
    emit Paint(g);
}
