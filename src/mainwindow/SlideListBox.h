#pragma once

#include "controls/ListBoxStriped.h"

class wndMain;

// The project window's slide list: a striped list whose events go to the window's
// lstSlides_ handlers. Rows are reordered by dragging within the list; files dragged in
// from outside are handed to the window as a drop.
class SlideListBox : public ListBoxStriped {
    Q_OBJECT

public:
    explicit SlideListBox(wndMain& window, QWidget* parent = nullptr);
    ~SlideListBox() override;

protected:
    void CellBackgroundPaint(QPainter& g, QSize cell, qint32 row, qint32 column) const override;
    [[nodiscard]] bool CellTextPaint(
        QPainter& g, QSize cell, qint32 row, qint32 column, qint32 x, qint32 y) const override;
    [[nodiscard]] bool KeyDown(const QString& key) override;
    void Change() override;

    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    [[nodiscard]] bool isOutsideDrop(const QDropEvent* event) const;

    wndMain& window_;
};
