#include "controls/ListBoxStriped.h"

#include "controls/KeyCharacter.h"
#include "controls/ListBoxStripedColumnWidths.h"
#include "foundation/GlobalMethodsState.h"
#include "foundation/MenuHelpers.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>

#include <algorithm>
#include <chrono>

namespace {

// The gradient of selected and header rows: from top to bottom, with a line of its own
// at the very top.
struct GradientColors {
    QColor top;
    QColor bottom;
    QColor topLine;
};

const GradientColors kBlue { QColor(74, 151, 234), QColor(9, 89, 212), QColor(45, 121, 222) };
const GradientColors kGraphite { QColor(129, 146, 165), QColor(67, 90, 115),
    QColor(104, 120, 140) };
const GradientColors kInactive { QColor(151, 151, 151), QColor(102, 102, 102),
    QColor(126, 126, 126) };

const QColor kOddRowFallback(255, 255, 255);
const QColor kEvenRowFallback(237, 243, 254);
const QColor kTintActive(212, 221, 229);
const QColor kTintInactive(232, 232, 232);

// Gap between a cell's left edge and its text.
constexpr int kTextMarginPixels = 3;
// A highlight colour with less saturation than this (of 255) is a grey.
constexpr int kGreyHighlightSaturation = 40;

const QString kBlueAppearance = QStringLiteral("blue");

double steadyTicks()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<double>(ms) * 60.0 / 1000.0;
}

// One channel of a gradient line; h is at least 1.
int blend(int top, int bottom, int i, int h)
{
    const double value = top * static_cast<double>(h - i) / h + bottom * static_cast<double>(i) / h;
    return std::clamp(static_cast<int>(value), 0, 255);
}

bool isSearchCharacter(const QString& key)
{
    if (key.isEmpty()) {
        return false;
    }
    switch (key.at(0).unicode()) {
    case 1: // home, end, page up and page down move, they do not type
    case 3:
    case 4:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 28:
    case 29:
    case 30:
    case 31:
    case 127:
        return false;
    default:
        return true;
    }
}

// Gives every row the list's row height when one is set.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    explicit RowHeightDelegate(ListBoxStriped* list)
        : QStyledItemDelegate(list)
        , list_(list)
    { }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (list_->DefaultRowHeight() > 0) {
            size.setHeight(list_->DefaultRowHeight());
        }
        return size;
    }

private:
    ListBoxStriped* list_;
};

} // namespace

const QString ListBoxStriped::kGraphiteAppearance = QStringLiteral("graphite");

ListBoxStriped::ListBoxStriped(QWidget* parent)
    : QTreeWidget(parent)
    , brushQuery_(GlobalMethods::PaletteThemeBrush)
    , tickClock_(steadyTicks)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new RowHeightDelegate(this));
}

ListBoxStriped::~ListBoxStriped() = default;

// ---- Rows and selection ----

qint32 ListBoxStriped::ListCount() const
{
    return topLevelItemCount();
}

qint32 ListBoxStriped::ListIndex() const
{
    for (qint32 row = 0; row < ListCount(); ++row) {
        if (Selected(row)) {
            return row;
        }
    }
    return -1;
}

void ListBoxStriped::SetListIndex(qint32 row)
{
    if (row < 0 || row >= ListCount()) {
        clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(
        model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The selection model, not the items: the items learn of a change only after the
// view's own notification, where Change runs.
bool ListBoxStriped::Selected(qint32 row) const
{
    return row >= 0 && row < ListCount() && selectionModel()->isSelected(model()->index(row, 0));
}

void ListBoxStriped::SetSelected(qint32 row, bool selected)
{
    if (row < 0 || row >= ListCount()) {
        return;
    }
    selectionModel()->select(model()->index(row, 0),
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
            | QItemSelectionModel::Rows);
}

bool ListBoxStriped::CellBold(qint32 row, qint32 column) const
{
    const QTreeWidgetItem* item = row >= 0 ? topLevelItem(row) : nullptr;
    return item != nullptr && column >= 0 && column < columnCount() && item->font(column).bold();
}

void ListBoxStriped::SetCellBold(qint32 row, qint32 column, bool bold)
{
    QTreeWidgetItem* item = row >= 0 ? topLevelItem(row) : nullptr;
    if (item == nullptr || column < 0 || column >= columnCount()) {
        return;
    }
    QFont font = item->font(column);
    font.setBold(bold);
    item->setFont(column, font);
}

qint32 ListBoxStriped::SortedColumn() const
{
    return isSortingEnabled() ? header()->sortIndicatorSection() : -1;
}

void ListBoxStriped::SetDefaultRowHeight(qint32 pixels)
{
    defaultRowHeight_ = std::max(pixels, 0);
    scheduleDelayedItemsLayout();
}

// ---- Columns ----

void ListBoxStriped::SetColumnWidths(const QString& widths)
{
    columnWidths_ = widths;
    if (!columnWidths_.isEmpty()) {
        layOutColumns();
    }
}

void ListBoxStriped::Resized()
{
    if (columnWidths_.isEmpty()) {
        return;
    }
    layOutColumns();
}

void ListBoxStriped::layOutColumns()
{
    const QList<int> widths
        = ListBoxStripedColumnWidths(columnWidths_, columnCount(), viewport()->width());
    for (int column = 0; column < widths.size(); ++column) {
        header()->resizeSection(column, widths.at(column));
    }
}

// ---- Seams ----

void ListBoxStriped::SetThemeBrushQuery(GlobalMethods::ThemeBrushQuery query)
{
    brushQuery_ = std::move(query);
    viewport()->update();
}

void ListBoxStriped::SetTickClock(TickClock clock)
{
    tickClock_ = clock ? std::move(clock) : TickClock(steadyTicks);
}

QString ListBoxStriped::CurrentAppearanceTheme()
{
    const QColor highlight
        = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    return highlight.hsvSaturation() < kGreyHighlightSaturation ? kGraphiteAppearance
                                                                : kBlueAppearance;
}

// ---- Events that nobody handles ----

void ListBoxStriped::CellBackgroundPaint(QPainter&, QSize, qint32, qint32) const { }

bool ListBoxStriped::CellTextPaint(QPainter&, QSize, qint32, qint32, qint32, qint32) const
{
    return false;
}

bool ListBoxStriped::MouseDown(qint32, qint32)
{
    return false;
}

bool ListBoxStriped::KeyDown(const QString&)
{
    return false;
}

// ---- Painting ----

bool ListBoxStriped::isHeaderRow(qint32 row) const
{
    return HasHeaders && row >= 0 && row < ListCount() && CellBold(row, 0);
}

bool ListBoxStriped::isHeaderCell(qint32 row, qint32 column) const
{
    return HasHeaders && row >= 0 && row < ListCount() && CellBold(row, column);
}

bool ListBoxStriped::isActiveAndEnabled() const
{
    return isActiveWindow() && isEnabled();
}

void ListBoxStriped::paintBackground(QPainter& g, QSize cell, qint32 row) const
{
    const bool headerRow = isHeaderRow(row);
    const bool selected = Selected(row);
    const QRect whole(QPoint(0, 0), cell);

    if (!selected && !headerRow) {
        if (BackgroundMode == 0) {
            const QColor stripe = row % 2 != 0
                ? GlobalMethods::GetThemeBrushColor(
                    GlobalMethods::kThemeBrushListViewStripeBase, kOddRowFallback, brushQuery_)
                : GlobalMethods::GetThemeBrushColor(
                    GlobalMethods::kThemeBrushListViewStripeAlternate, kEvenRowFallback,
                    brushQuery_);
            g.fillRect(whole, stripe);
        } else if (BackgroundMode == 2) {
            g.fillRect(whole, isActiveAndEnabled() ? kTintActive : kTintInactive);
        }
        return;
    }
    if (!headerRow && DoNotUseGradient) {
        if (isActiveAndEnabled() && HasFocus) {
            g.fillRect(whole, GlobalMethods::darkHighlightColor);
        }
        return;
    }
    paintGradient(g, cell, headerRow);
}

void ListBoxStriped::paintGradient(QPainter& g, QSize cell, bool headerRow) const
{
    const bool inactive = !headerRow && (!isActiveAndEnabled() || !HasFocus);
    const GradientColors& colors = inactive               ? kInactive
        : CurrentAppearanceTheme() == kGraphiteAppearance ? kGraphite
                                                          : kBlue;
    const int h = cell.height();
    const int right = cell.width() + 1;
    for (int i = 0; i <= h; ++i) {
        const QColor line = h > 0 ? QColor(blend(colors.top.red(), colors.bottom.red(), i, h),
                                blend(colors.top.green(), colors.bottom.green(), i, h),
                                blend(colors.top.blue(), colors.bottom.blue(), i, h))
                                  : colors.top;
        g.setPen(line);
        g.drawLine(-1, i, right, i);
    }
    g.setPen(colors.topLine);
    g.drawLine(-1, 0, right, 0);
}

void ListBoxStriped::paintCell(QPainter& g, const QRect& cell, qint32 row, qint32 column) const
{
    g.save();
    g.translate(cell.topLeft());
    g.setClipRect(QRect(QPoint(0, 0), cell.size()), Qt::IntersectClip);
    const QPen pen = g.pen();
    paintBackground(g, cell.size(), row);
    g.setPen(pen);
    CellBackgroundPaint(g, cell.size(), row, column);
    if (row < ListCount()) {
        paintCellText(g, cell.size(), row, column);
    }
    g.restore();
}

void ListBoxStriped::paintCellText(QPainter& g, QSize cell, qint32 row, qint32 column) const
{
    const QModelIndex index = model()->index(row, column);
    QFont font = this->font();
    const QVariant cellFont = index.data(Qt::FontRole);
    if (cellFont.isValid()) {
        font = qvariant_cast<QFont>(cellFont).resolve(font);
    }
    if (specialFontSize > 0) {
        font.setPixelSize(specialFontSize);
    }
    g.setFont(font);

    QColor textColor(0, 0, 0);
    if (isHeaderCell(row, column)) {
        textColor = QColor(255, 255, 255);
    } else if (Selected(row)) {
        if ((isActiveAndEnabled() && HasFocus) || !DoNotUseGradient) {
            textColor = QColor(255, 255, 255);
        }
    }
    g.setPen(textColor);

    const QFontMetrics metrics(font);
    const int baseline = (cell.height() - metrics.height()) / 2 + metrics.ascent();
    if (CellTextPaint(g, cell, row, column, kTextMarginPixels, baseline)) {
        return;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const int room = std::max(cell.width() - 2 * kTextMarginPixels, 0);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, room);
    int x = kTextMarginPixels;
    const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    if (alignment & Qt::AlignRight) {
        x = cell.width() - kTextMarginPixels - metrics.horizontalAdvance(shown);
    } else if (alignment & Qt::AlignHCenter) {
        x = (cell.width() - metrics.horizontalAdvance(shown)) / 2;
    }
    g.drawText(x, baseline, shown);
}

void ListBoxStriped::drawRow(
    QPainter* painter, const QStyleOptionViewItem& options, const QModelIndex& index) const
{
    if (index.parent().isValid()) {
        return;
    }
    const qint32 row = index.row();
    const int top = options.rect.y();
    const int height = options.rect.height();
    int right = 0;
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int column = header()->logicalIndex(visual);
        if (header()->isSectionHidden(column)) {
            continue;
        }
        const QRect cell(
            header()->sectionViewportPosition(column), top, header()->sectionSize(column), height);
        paintCell(*painter, cell, row, column);
        right = std::max(right, cell.right() + 1);
    }
    // The row goes on past its last column in the same colours.
    if (right < viewport()->width()) {
        painter->save();
        painter->translate(right, top);
        paintBackground(*painter, QSize(viewport()->width() - right, height), row);
        painter->restore();
    }
}

qint32 ListBoxStriped::emptyRowHeight() const
{
    if (defaultRowHeight_ > 0) {
        return defaultRowHeight_;
    }
    if (ListCount() > 0) {
        return std::max(visualRect(model()->index(0, 0)).height(), 1);
    }
    return fontMetrics().height() + 2;
}

void ListBoxStriped::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);

    // The stripes go on below the last row, to the bottom of the list.
    const qint32 count = ListCount();
    int y = 0;
    if (count > 0) {
        y = visualRect(model()->index(count - 1, 0)).bottom() + 1;
    }
    const int rowHeight = emptyRowHeight();
    const int width = viewport()->width();
    QPainter painter(viewport());
    for (qint32 row = count; y < viewport()->height(); ++row, y += rowHeight) {
        int right = 0;
        for (int visual = 0; visual < header()->count(); ++visual) {
            const int column = header()->logicalIndex(visual);
            if (header()->isSectionHidden(column)) {
                continue;
            }
            const QRect cell(header()->sectionViewportPosition(column), y,
                header()->sectionSize(column), rowHeight);
            paintCell(painter, cell, row, column);
            right = std::max(right, cell.right() + 1);
        }
        if (right < width) {
            painter.save();
            painter.translate(right, y);
            paintBackground(painter, QSize(width - right, rowHeight), row);
            painter.restore();
        }
    }
}

// ---- Mouse, keys, focus and selection ----

void ListBoxStriped::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    const qint32 row = index.isValid() && !index.parent().isValid() ? index.row() : -1;
    const qint32 column = GlobalMethods::ColumnFromXY_TVQ(this, point.x(), point.y());
    const bool onSelectedCell
        = row >= 0 && row < ListCount() && column >= 0 && column < columnCount() && Selected(row);
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);

    if (onSelectedCell && ctrl && !RequiresSelection) {
        SetSelected(row, false);
        event->accept();
        return;
    }
    if (MouseDown(point.x(), point.y())) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

QItemSelectionModel::SelectionFlags ListBoxStriped::selectionCommand(
    const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QTreeWidget::selectionCommand(index, event);
    if (!RequiresSelection || ListIndex() < 0) {
        return command;
    }
    // A click on the empty area or a Ctrl-click on the selected row would leave the
    // list without a selection.
    const bool clears = command.testFlag(QItemSelectionModel::Clear)
        || command.testFlag(QItemSelectionModel::Deselect)
        || command.testFlag(QItemSelectionModel::Toggle);
    const bool leavesNone = !index.isValid()
        || (selectionModel()->isSelected(index) && selectionModel()->selectedRows().size() <= 1
            && !command.testFlag(QItemSelectionModel::Select));
    return clears && leavesNone ? QItemSelectionModel::NoUpdate : command;
}

qint32 ListBoxStriped::searchColumn() const
{
    qint32 column = SortedColumn();
    if (column < 0) {
        column = DefaultSearchColumn;
    }
    return std::clamp(column, 0, std::max(columnCount() - 1, 0));
}

void ListBoxStriped::typeAhead(const QString& key)
{
    const double sinceLast = tickClock_() - LastKeyPressedAt;
    if (sinceLast < 20 && !LastKeyPressed.isEmpty()
        && LastKeyPressed.right(1).compare(key, Qt::CaseInsensitive) == 0) {
        return;
    }
    if (sinceLast >= 60) {
        LastKeyPressed = key;
    } else {
        LastKeyPressed += key;
    }
    LastKeyPressedAt = tickClock_();

    const qint32 column = searchColumn();
    const QString wanted = LastKeyPressed.toLower();
    for (qint32 row = 0; row < ListCount(); ++row) {
        const QString text = topLevelItem(row)->text(column);
        if (text.left(wanted.size()).toLower() == wanted) {
            SetListIndex(row);
            scrollToItem(topLevelItem(row));
            return;
        }
    }
    if (!RequiresSelection) {
        SetListIndex(-1);
    }
}

void ListBoxStriped::keyPressEvent(QKeyEvent* event)
{
    const QString key = keyCharacter(*event);
    const bool modifierHeld
        = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        != Qt::NoModifier;
    const bool searchKey = KeydownSearch && !modifierHeld && isSearchCharacter(key);
    if (searchKey) {
        // A repeat keystroke is not searched, but typing stays the search's either way.
        typeAhead(key);
    }
    if (KeyDown(key) || searchKey) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void ListBoxStriped::keyboardSearch(const QString& /*search*/)
{
    // Type-ahead is the list's own (KeydownSearch); Qt's would select behind its back.
}

void ListBoxStriped::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    HasFocus = true;
    GotFocus();
}

void ListBoxStriped::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    HasFocus = false;
    LostFocus();
}

void ListBoxStriped::selectionChanged(
    const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeWidget::selectionChanged(selected, deselected);
    Change();
    LastListIndex = ListIndex();
}
