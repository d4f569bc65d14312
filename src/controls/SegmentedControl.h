#pragma once

#include "foundation/CanvasControl.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

// A bar of equally wide, named segments drawn from four pictures, one segment of which
// is selected; a click selects a segment and reports PanelChanged. The bar is drawn
// into a picture of its own size when it is initialised, pressed and released (and
// when its size changes); painting shows that picture.
class SegmentedControl : public QWidget, public CanvasControl {
    Q_OBJECT

public:
    explicit SegmentedControl(QWidget* parent = nullptr);
    ~SegmentedControl() override;

    // The selected segment; -1, or any index without a segment, selects none. Setting it
    // directly shows at the next ReDraw.
    qint32 PanelIndex = 0;
    // The captions, left to right.
    QStringList PanelNames;
    // Where each segment begins (for all but the first, the x of the divider in front
    // of it); rebuilt by ReDraw.
    QList<qint32> PanelOffsets;
    // The divider is drawn at both outer ends as well.
    bool ShowSides = false;
    // The pictures are drawn from y = 0; otherwise from y = -1, their first row then
    // falling outside the bar.
    bool ShowTop = false;

    // Appends the names to PanelNames, selects the smaller of index and the last
    // segment's index, and redraws.
    void Initialize(qint32 index, const QStringList& names);
    void Initialize(qint32 index, std::initializer_list<QString> names);
    // Rebuilds PanelOffsets and, unless the bar is hidden or has no names, its picture.
    void ReDraw();

signals:
    // A release inside the bar after a press on it: the previous PanelIndex and the new
    // one (-1 when the press hit no segment), also when they are equal.
    void PanelChanged(qint32 index, qint32 newIndex);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] bool Event_MouseDown(qint32 x, qint32 y);
    void Event_MouseUp(qint32 x, qint32 y);
    [[nodiscard]] qint32 PanelFromX(qint32 x) const;

    // The segment pressed by the current click, -1 when none.
    qint32 MouseDownPanel = -1;
    bool pressed_ = false;
    // What the bar shows.
    QImage backdrop_;
};
