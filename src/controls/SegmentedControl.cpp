#include "controls/SegmentedControl.h"

#include "controls/CanvasMouse.h"
#include "controls/SegmentedControlPictures.h"
#include "foundation/SystemFonts.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Room kept free at both ends of a caption inside its segment.
constexpr qint32 kCaptionMargin = 8;

} // namespace

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent)
{ }

SegmentedControl::~SegmentedControl() = default;

void SegmentedControl::Initialize(qint32 index, const QStringList& names)
{
    PanelNames.append(names);
    PanelIndex = std::min(index, static_cast<qint32>(PanelNames.size()) - 1);
    ReDraw();
}

void SegmentedControl::Initialize(qint32 index, std::initializer_list<QString> names)
{
    Initialize(index, QStringList(names));
}

qint32 SegmentedControl::PanelFromX(qint32 x) const
{
    for (qsizetype i = PanelOffsets.size() - 1; i >= 0; --i) {
        if (PanelOffsets.at(i) <= x) {
            return static_cast<qint32>(i);
        }
    }
    return -1;
}

void SegmentedControl::ReDraw()
{
    PanelOffsets.clear();
    // Hidden by the window, not merely not shown yet: a bar initialised while its
    // window is being built is drawn at once.
    if (isHidden() || PanelNames.isEmpty()) {
        return;
    }
    const qint32 y0 = ShowTop ? 0 : -1;
    const qint32 w = width();
    const qint32 h = height();
    QImage picture(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    g.setFont(GlobalMethods::FontWithPixelSize(font(), GlobalMethods::kSystemFontPixels));
    g.setPen(Qt::black);
    const QFontMetrics metrics(g.font());

    const QImage& divider = picSepControlDivider();
    const qint32 d = divider.width();
    const qint32 n = static_cast<qint32>(PanelNames.size());
    // Two divider widths are kept out whatever the number of dividers drawn.
    const qint32 s = (w - 2 * d) / n;

    qint32 x = 0;
    if (ShowSides) {
        g.drawImage(0, y0, divider);
        x = d;
    }
    const QImage* lastSegment = nullptr;
    for (qint32 i = 0; i < n; ++i) {
        PanelOffsets.append(x);
        if (i > 0) {
            g.drawImage(x, y0, divider);
            x += d;
        }
        const QImage& segment = i == MouseDownPanel ? picSepControlPressed()
            : i == PanelIndex                       ? picSepControlSelected()
                                                    : picSepControlNormal();
        lastSegment = &segment;
        for (qint32 column = x; column <= x + s; ++column) {
            g.drawImage(column, y0, segment);
        }
        const QString& name = PanelNames.at(i);
        const qint32 textLeft
            = std::max(x + (s - metrics.horizontalAdvance(name)) / 2, x + kCaptionMargin);
        const qint32 baseline = (h - metrics.height()) / 2 + metrics.ascent() + y0;
        const qint32 room = x + s - kCaptionMargin - textLeft;
        g.drawText(textLeft, baseline, metrics.elidedText(name, Qt::ElideRight, std::max(room, 0)));
        x += s;
    }
    if (ShowSides) {
        g.drawImage(w - d, y0, divider);
    } else if (lastSegment != nullptr) {
        g.drawImage(w - lastSegment->width(), y0, *lastSegment);
    }
    g.end();
    backdrop_ = picture;
    update();
}

// ---- Mouse ----

bool SegmentedControl::Event_MouseDown(qint32 x, qint32 /*y*/)
{
    MouseDownPanel = PanelFromX(x);
    ReDraw();
    repaint();
    return true;
}

void SegmentedControl::Event_MouseUp(qint32 x, qint32 y)
{
    if (CanvasMouse::isInside(size(), x, y)) {
        const qint32 previous = PanelIndex;
        PanelIndex = MouseDownPanel;
        emit PanelChanged(previous, PanelIndex);
    }
    MouseDownPanel = -1;
    ReDraw();
}

void SegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = CanvasMouse::point(*event);
    pressed_ = Event_MouseDown(at.x(), at.y());
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    const QPoint at = CanvasMouse::point(*event);
    Event_MouseUp(at.x(), at.y());
}

// ---- Painting ----

void SegmentedControl::paintEvent(QPaintEvent* /*event*/)
{
    if (backdrop_.isNull()) {
        return;
    }
    QPainter g(this);
    g.drawImage(0, 0, backdrop_);
}

void SegmentedControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The picture is made for one size; a bar laid out after it was initialised is
    // drawn again for its new size.
    if (!PanelNames.isEmpty()) {
        ReDraw();
    }
}
