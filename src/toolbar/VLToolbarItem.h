#pragma once

#include "foundation/CanvasControl.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPainter;
class VLToolbarController;

// An item of the drawn toolbar: a canvas that a layout places as a child of a
// VLToolbarController. The drawn toolbar is a fallback that stays hidden, so items paint
// nothing and decline every press; they open (which lets the window number them),
// are collected by their controller and move with its Hide.
class VLToolbarItem : public QWidget, public CanvasControl {
    Q_OBJECT

public:
    explicit VLToolbarItem(QWidget* parent = nullptr);
    ~VLToolbarItem() override;

    QImage buffer;
    // The item's label; its controller measures it.
    QString caption;
    QImage icon;
    QImage iconDisabled;
    QImage iconDown;
    // The controller that stored the item in one of its slots.
    QPointer<VLToolbarController> parentController;
    qint32 state = 0;
    // The item's slot in its controller's ButtonArray; 0 or positive.
    qint32 itemIndex = 0;
    bool PSSelected = false;
    qint32 view = 0;
    bool IsVisible = true;

    // Whether the item's area is cleared before it paints.
    [[nodiscard]] bool EraseBackground() const;
    void SetEraseBackground(bool erase);

    // The open handling, run once by the window when its controls open: resets state
    // and view, stops the clearing, then raises Open (a kind may keep it to itself).
    void Event_Open();

    // The width the item asks for beyond its own; every kind answers 0.
    [[nodiscard]] qint32 GetSWidth();

    // Kept for the layouts' open handlers; the drawn items take no picture or label
    // from it.
    void SetupButton(
        qint32 index, const QImage& picture, const QString& label, const QString& extra);

    // Clears the item's whole rectangle in the painter's device.
    void ClearGraphics(QPainter& g) const;

signals:
    void Open();
    void MouseEnter();
    void MouseExit();

protected:
    // The item's Open event, after the open handling; the window receives it unless a
    // kind takes it over.
    virtual void RaiseOpen();
    // The item's GetSubWidth event.
    [[nodiscard]] virtual qint32 GetSubWidth();

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
