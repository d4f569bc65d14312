#include "foundation/EdgeLocks.h"

#include <QEvent>

EdgeLocks::EdgeLocks(QWidget* container)
    : QObject(container)
    , container_(container)
    , applied_(container->size())
{
    container->installEventFilter(this);
}

void EdgeLocks::Lock(QWidget* control, Edges edges)
{
    if (control != nullptr && edges != Edges()) {
        locked_.append({ control, edges });
    }
}

void EdgeLocks::Apply()
{
    if (container_ == nullptr) {
        return;
    }
    const QSize now = container_->size();
    const int dx = now.width() - applied_.width();
    const int dy = now.height() - applied_.height();
    applied_ = now;
    if (dx == 0 && dy == 0) {
        return;
    }
    for (const Locked& lock : std::as_const(locked_)) {
        if (lock.control == nullptr) {
            continue;
        }
        QRect place = lock.control->geometry();
        if (lock.edges.testFlags(Edge::Left | Edge::Right)) {
            place.setWidth(place.width() + dx);
        } else if (lock.edges.testFlag(Edge::Right)) {
            place.translate(dx, 0);
        }
        if (lock.edges.testFlags(Edge::Top | Edge::Bottom)) {
            place.setHeight(place.height() + dy);
        } else if (lock.edges.testFlag(Edge::Bottom)) {
            place.translate(0, dy);
        }
        lock.control->setGeometry(place);
    }
}

bool EdgeLocks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == container_ && event->type() == QEvent::Resize) {
        Apply();
    }
    return QObject::eventFilter(watched, event);
}
