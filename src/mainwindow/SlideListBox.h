#pragma once

#include "controls/ListBoxStriped.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class wndMain;

// The project window's slide list: a striped list whose events go to the window's
// lstSlides_ handlers. Each row carries its slide's unique ID as the tag of its first
// cell. Rows are reordered by dragging selected rows between other rows (never onto
// one); the window moves them, together with the project's row order, in one step.
// Files dragged in from outside are handed to the window as a drop.
class SlideListBox : public ListBoxStriped {
    Q_OBJECT

public:
    explicit SlideListBox(wndMain& window, QWidget* parent = nullptr);
    ~SlideListBox() override;

    // Appends a row with that cell text and tag; returns its index.
    qint32 AddSlideRow(const QString& text, std::int32_t uniqueID);
    // The row's tag; none for a row that does not exist or has no tag.
    [[nodiscard]] std::optional<std::int32_t> RowTag(qint32 row) const;
    // Repaints the row (every row for -1).
    void InvalidateRow(qint32 row);
    // The number of selected rows and the selected rows from the top.
    [[nodiscard]] qint32 SelCount() const;
    [[nodiscard]] QList<qint32> SelectedRows() const;
    // Selects exactly the rows first to last, making first the current row.
    void SelectRows(qint32 first, qint32 last);

    // Where dragged rows dropped at that viewport point land: in front of the row whose
    // upper half holds it, after the row whose lower half holds it, at the end below the
    // last row.
    [[nodiscard]] qint32 DropRowAt(QPoint viewportPoint) const;

protected:
    void CellBackgroundPaint(QPainter& g, QSize cell, qint32 row, qint32 column) const override;
    [[nodiscard]] bool CellTextPaint(
        QPainter& g, QSize cell, qint32 row, qint32 column, qint32 x, qint32 y) const override;
    [[nodiscard]] bool KeyDown(const QString& key) override;
    void Change() override;

    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    [[nodiscard]] bool isOutsideDrop(const QDropEvent* event) const;
    [[nodiscard]] bool isRowDrag(const QDropEvent* event) const;

    wndMain& window_;
};
