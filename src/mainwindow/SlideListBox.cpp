#include "mainwindow/SlideListBox.h"

#include "foundation/PopupMenu.h"
#include "mainwindow/wndMain.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>

#include <memory>

namespace {

// A row can be selected and dragged but takes no drop: dropped rows go between rows,
// never under one as its child.
constexpr Qt::ItemFlags kRowFlags
    = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;

} // namespace

SlideListBox::SlideListBox(wndMain& window, QWidget* parent)
    : ListBoxStriped(parent)
    , window_(window)
{ }

SlideListBox::~SlideListBox() = default;

qint32 SlideListBox::AddSlideRow(const QString& text, std::int32_t uniqueID)
{
    auto* item = new QTreeWidgetItem(QStringList { text });
    item->setFlags(kRowFlags);
    item->setData(0, Qt::UserRole, uniqueID);
    addTopLevelItem(item);
    return ListCount() - 1;
}

std::optional<std::int32_t> SlideListBox::RowTag(qint32 row) const
{
    const QTreeWidgetItem* item = row >= 0 ? topLevelItem(row) : nullptr;
    if (item == nullptr) {
        return std::nullopt;
    }
    const QVariant tag = item->data(0, Qt::UserRole);
    if (!tag.isValid()) {
        return std::nullopt;
    }
    return tag.value<std::int32_t>();
}

void SlideListBox::InvalidateRow(qint32 row)
{
    if (row < 0) {
        viewport()->update();
        return;
    }
    if (row < ListCount()) {
        const QRect rect = visualRect(model()->index(row, 0));
        // The row's paint runs on past its cell to the viewport's right edge.
        viewport()->update(QRect(0, rect.top(), viewport()->width(), rect.height()));
    }
}

qint32 SlideListBox::SelCount() const
{
    return static_cast<qint32>(selectionModel()->selectedRows().size());
}

QList<qint32> SlideListBox::SelectedRows() const
{
    QList<qint32> rows;
    for (qint32 row = 0; row < ListCount(); ++row) {
        if (Selected(row)) {
            rows.append(row);
        }
    }
    return rows;
}

void SlideListBox::SelectRows(qint32 first, qint32 last)
{
    if (first < 0 || last < first || last >= ListCount()) {
        return;
    }
    const QItemSelection rows(model()->index(first, 0), model()->index(last, 0));
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selectionModel()->setCurrentIndex(model()->index(first, 0), QItemSelectionModel::NoUpdate);
}

qint32 SlideListBox::DropRowAt(QPoint viewportPoint) const
{
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid()) {
        return viewportPoint.y() < 0 ? 0 : ListCount();
    }
    const QRect rect = visualRect(index);
    return viewportPoint.y() - rect.top() < rect.height() / 2 ? index.row() : index.row() + 1;
}

void SlideListBox::CellBackgroundPaint(QPainter& g, QSize cell, qint32 row, qint32 column) const
{
    window_.lstSlides_CellBackgroundPaint(g, cell, row, column);
}

bool SlideListBox::CellTextPaint(
    QPainter& g, QSize cell, qint32 row, qint32 column, qint32 x, qint32 y) const
{
    return window_.lstSlides_CellTextPaint(g, cell, row, column, x, y);
}

bool SlideListBox::KeyDown(const QString& key)
{
    return window_.lstSlides_KeyDown(key);
}

void SlideListBox::Change()
{
    window_.lstSlides_Change();
}

void SlideListBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu base;
    const QPoint at = viewport()->mapFrom(this, event->pos());
    if (window_.lstSlides_ConstructContextualMenu(&base, at.x(), at.y()) && !base.isEmpty()) {
        // The items the handler added carry their own actions.
        (void)GlobalMethods::PopUpMenuTVQ(base, event->globalPos());
    }
    event->accept();
}

// Qt's own drag removes the dragged rows after a move that the drop did not carry out
// through Qt's model; here the drop moves them, so the drag leaves the rows alone.
void SlideListBox::startDrag(Qt::DropActions /*supportedActions*/)
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return;
    }
    std::unique_ptr<QMimeData> rowData(model()->mimeData(rows));
    if (!rowData) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(rowData.release());
    const QRect first = visualRect(rows.first());
    drag->setPixmap(viewport()->grab(QRect(0, first.top(), viewport()->width(), first.height())));
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

bool SlideListBox::isOutsideDrop(const QDropEvent* event) const
{
    return event->source() != this && event->mimeData() != nullptr && event->mimeData()->hasUrls();
}

bool SlideListBox::isRowDrag(const QDropEvent* event) const
{
    return event->source() == this;
}

void SlideListBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (isOutsideDrop(event)) {
        event->acceptProposedAction();
        return;
    }
    if (isRowDrag(event)) {
        ListBoxStriped::dragEnterEvent(event);
        return;
    }
    event->ignore();
}

void SlideListBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (isOutsideDrop(event)) {
        event->acceptProposedAction();
        return;
    }
    if (isRowDrag(event)) {
        // Shows the line between rows where they would land.
        ListBoxStriped::dragMoveEvent(event);
        return;
    }
    event->ignore();
}

void SlideListBox::dropEvent(QDropEvent* event)
{
    if (isOutsideDrop(event)) {
        event->acceptProposedAction();
        window_.lstSlides_DropObject(*event->mimeData(), static_cast<qint32>(event->dropAction()));
        return;
    }
    if (!isRowDrag(event)) {
        event->ignore();
        return;
    }
    // Qt's own drop would take and put back the rows one by one, each time changing the
    // selection, and could make a row the child of another.
    const qint32 before = DropRowAt(event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
    setState(NoState);
    stopAutoScroll();
    viewport()->update();
    window_.moveSlideRows(SelectedRows(), before);
}
