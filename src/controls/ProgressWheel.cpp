#include "controls/ProgressWheel.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

constexpr int kSpokes = 12;
constexpr int kStepMs = 80;

} // namespace

ProgressWheel::ProgressWheel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % kSpokes;
        update();
    });
}

ProgressWheel::~ProgressWheel() = default;

void ProgressWheel::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    g.translate(width() / 2.0, height() / 2.0);
    const QColor ink = palette().color(QPalette::WindowText);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is darkest; those behind it fade.
        const int age = (step_ - i + kSpokes) % kSpokes;
        QColor color = ink;
        color.setAlphaF(1.0 - 0.75 * age / (kSpokes - 1));
        g.setPen(QPen(color, std::max<qreal>(1.5, side / 10.0), Qt::SolidLine, Qt::RoundCap));
        g.save();
        g.rotate(360.0 * i / kSpokes);
        g.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.45));
        g.restore();
    }
}

void ProgressWheel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    timer_.start(kStepMs);
}

void ProgressWheel::hideEvent(QHideEvent* event)
{
    timer_.stop();
    QWidget::hideEvent(event);
}
