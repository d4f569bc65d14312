#pragma once

#include <QFlags>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

// The lock flags of a layout: a control locked to an edge of its container keeps its
// distance to that edge when the container is resized; locked to two opposite edges it
// stretches, and without a lock on either side of an axis it keeps its place there.
//
// The change applied is the difference to the container size last applied, not the
// size a resize event reports as old: a container that was given its size before it
// was shown, or resized twice before the events arrived, still moves its controls by
// exactly what changed.
class EdgeLocks : public QObject {
    Q_OBJECT

public:
    enum class Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    Q_DECLARE_FLAGS(Edges, Edge)

    // Follows the container's resizes from its present size on.
    explicit EdgeLocks(QWidget* container);

    // Locks the control (a child of any depth of the container) to the edges.
    void Lock(QWidget* control, Edges edges);

    // Applies the change from the size last applied to the container's present size.
    void Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Locked {
        QPointer<QWidget> control;
        Edges edges;
    };

    QPointer<QWidget> container_;
    QSize applied_;
    QList<Locked> locked_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(EdgeLocks::Edges)
