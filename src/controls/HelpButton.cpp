#include "controls/HelpButton.h"

#include "controls/CanvasMouse.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int kButtonSize = 22;
constexpr int kCircleSize = 20;
// A press counts within this distance of the centre, the circle's edge included.
constexpr int kPressRadius = 10;
constexpr int kMarkPixelSize = 14;

enum class DrawState { Inactive, Active, Pressed };

struct Look {
    QColor top;
    QColor bottom;
    QColor rim;
    QColor mark;
};

Look lookOf(DrawState state)
{
    switch (state) {
    case DrawState::Pressed:
        return { QColor(176, 186, 200), QColor(136, 148, 166), QColor(92, 102, 118),
            QColor(24, 28, 34) };
    case DrawState::Active:
        return { QColor(255, 255, 255), QColor(222, 222, 222), QColor(140, 140, 140),
            QColor(56, 56, 56) };
    case DrawState::Inactive:
        break;
    }
    return { QColor(250, 250, 250), QColor(238, 238, 238), QColor(190, 190, 190),
        QColor(168, 168, 168) };
}

} // namespace

HelpButton::HelpButton(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kButtonSize, kButtonSize);
}

HelpButton::~HelpButton() = default;

// ---- Mouse ----

bool HelpButton::Event_MouseDown(qint32 x, qint32 y)
{
    const qint32 dx = x - width() / 2;
    const qint32 dy = y - height() / 2;
    if (dx * dx + dy * dy > kPressRadius * kPressRadius) {
        return false;
    }
    IsPressed = true;
    repaint();
    return true;
}

void HelpButton::Event_MouseUp(qint32 x, qint32 y)
{
    if (!IsPressed) {
        return;
    }
    IsPressed = false;
    if (CanvasMouse::isInside(size(), x, y)) {
        emit Action();
    }
    repaint();
}

void HelpButton::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = CanvasMouse::point(*event);
    if (event->button() != Qt::LeftButton || !Event_MouseDown(at.x(), at.y())) {
        // Not taken: the press goes on to what lies under the button.
        event->ignore();
    }
}

void HelpButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint at = CanvasMouse::point(*event);
    Event_MouseUp(at.x(), at.y());
}

// ---- Painting ----

void HelpButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter g(this);
    Event_Paint(g);
}

void HelpButton::Event_Paint(QPainter& g)
{
    emit RetrieveDrawXY();

    QPoint origin(0, 0);
    const QWidget* container = parentWidget();
    if (kForcedLeft != -1 && kForcedTop != -1 && container != nullptr && container != window()) {
        origin = QPoint(kForcedLeft, kForcedTop) - pos();
    }
    const int inset = (kButtonSize - kCircleSize) / 2;
    const QRectF square(origin.x() + inset, origin.y() + inset, kCircleSize, kCircleSize);

    const bool live = isEnabled() && isActiveWindow();
    const DrawState state
        = !live ? DrawState::Inactive : (IsPressed ? DrawState::Pressed : DrawState::Active);
    const Look look = lookOf(state);

    g.setRenderHint(QPainter::Antialiasing);
    // The rim is drawn on the circle's inner half-pixel, so it stays inside the square.
    const QRectF circle = square.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(circle.topLeft(), circle.bottomLeft());
    fill.setColorAt(0, look.top);
    fill.setColorAt(1, look.bottom);
    g.setPen(QPen(look.rim, 1));
    g.setBrush(fill);
    g.drawEllipse(circle);

    QFont mark = font();
    mark.setBold(true);
    mark.setPixelSize(kMarkPixelSize);
    g.setFont(mark);
    g.setPen(look.mark);
    g.drawText(square, Qt::AlignCenter, QStringLiteral("?"));
}
