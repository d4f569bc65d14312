#include "foundation/EdgeLocks.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using Edge = EdgeLocks::Edge;

struct LockedControl {
    EdgeLocks::Edges edges;
    QRect before;
    QRect after; // at 800 x 700
};

} // namespace

TEST(EdgeLocks, LockedEdgesFollowTheContainer)
{
    const LockedControl cases[] = {
        { {}, QRect(10, 10, 50, 20), QRect(10, 10, 50, 20) },
        { Edge::Left | Edge::Top, QRect(10, 10, 50, 20), QRect(10, 10, 50, 20) },
        { Edge::Left | Edge::Top | Edge::Right | Edge::Bottom, QRect(0, 0, 250, 477),
            QRect(0, 0, 450, 677) },
        { Edge::Left | Edge::Bottom, QRect(0, 477, 32, 23), QRect(0, 677, 32, 23) },
        { Edge::Left | Edge::Right | Edge::Bottom, QRect(96, 477, 154, 23),
            QRect(96, 677, 354, 23) },
        { Edge::Top | Edge::Right, QRect(251, 0, 349, 22), QRect(451, 0, 349, 22) },
        { Edge::Top | Edge::Right | Edge::Bottom, QRect(251, 22, 349, 478),
            QRect(451, 22, 349, 678) },
        { Edge::Left | Edge::Top | Edge::Right, QRect(0, -57, 600, 57), QRect(0, -57, 800, 57) },
    };

    QWidget container;
    container.resize(600, 500);
    EdgeLocks locks(&container);
    QList<QWidget*> controls;
    for (const LockedControl& c : cases) {
        auto* control = new QWidget(&container);
        control->setGeometry(c.before);
        locks.Lock(control, c.edges);
        controls.append(control);
    }
    container.show();

    container.resize(800, 700);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->geometry(), cases[i].after) << i;
    }
    container.resize(600, 500);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->geometry(), cases[i].before) << i;
    }
}

TEST(EdgeLocks, ChangesWhileHiddenAreAppliedOnceWithTheirSum)
{
    QWidget container;
    container.resize(600, 500);
    EdgeLocks locks(&container);
    auto* right = new QWidget(&container);
    right->setGeometry(251, 0, 349, 22);
    locks.Lock(right, Edge::Top | Edge::Right);

    // A hidden widget gets one resize event when shown, whatever happened meanwhile.
    container.resize(700, 500);
    container.resize(800, 500);
    container.show();
    EXPECT_EQ(right->geometry(), QRect(451, 0, 349, 22));

    // A control moved by code keeps that move; the locks add only what changes.
    right->move(400, 10);
    container.resize(900, 500);
    EXPECT_EQ(right->pos(), QPoint(500, 10));
}
