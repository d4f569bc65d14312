#pragma once

#include "foundation/WindowTVQ.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;

// The common frame of the small sheets that ask for one value of a bulk edit: a
// right-aligned caption, one value control (the subclass's), a Cancel and a Set button.
// Return and Enter are Set and Escape is Cancel wherever the focus is; any other close
// (the window manager's, or the project window closing) leaves the result at its
// no-value start.
//
// The sheet never touches the slides: whoever opened it reads the result once closed()
// has been emitted, which happens exactly once, however the sheet closed.
class BulkEditSheet : public WindowTVQ {
    Q_OBJECT

public:
    ~BulkEditSheet() override;

    // The project window that opened the sheet; the window finds its sheets by it.
    QPointer<QWidget> wParent;

    QLabel* lblBigInfo = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnSet = nullptr;

    // Stores the result of the value control and closes the sheet.
    virtual void btnSet_Action() = 0;
    // Stores the no-value result and closes the sheet.
    virtual void btnCancel_Action() = 0;

    // Shows the sheet window-modal over its project window and returns at once: the
    // result comes with closed(). ShowModalWithin, by contrast, waits until it has closed.
    void ShowAsSheet(QWidget* window);

    // The open sheets of that project window.
    [[nodiscard]] static QList<BulkEditSheet*> SheetsFor(const QWidget* window);
    // Closes them without a value; the project window does this as it closes.
    static void CloseAllFor(const QWidget* window);

signals:
    // The sheet has closed; its result is final.
    void closed();

protected:
    BulkEditSheet(QSize size, const QString& title, QWidget* parent);

    // The parent of the sheet's controls.
    [[nodiscard]] QWidget* content() const { return content_; }
    // Creates the caption; the value control must follow it, so the tab order is the
    // creation order.
    void addCaption(const QRect& at, const QString& text);
    // Creates the two buttons last, Cancel then Set.
    void addButtons(const QRect& cancelAt, const QRect& setAt);

    void Close() override;

private:
    QWidget* content_ = nullptr;
    bool closedSent_ = false;
};
