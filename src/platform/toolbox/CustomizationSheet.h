#pragma once

#include "platform/cf/ObjectTable.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace toolbox {

// The customization sheet of a toolbar: a window-modal dialog over the toolbar's window
// in which the user adds the toolbar's allowed items, removes and orders its items,
// chooses the display mode and size, or goes back to the default set. Every change is
// made to the toolbar at once. It deletes itself when it closes.
class CustomizationSheet final : public QDialog {
    Q_OBJECT

public:
    CustomizationSheet(cf::Ref toolbar, QWidget* window);
    ~CustomizationSheet() override;
    CustomizationSheet(const CustomizationSheet&) = delete;
    CustomizationSheet& operator=(const CustomizationSheet&) = delete;

    // Shows the toolbar's items and display as they are now.
    void refresh();

private:
    void addChosenItem();
    void removeChosenItem();
    void moveChosenItem(int offset);
    void useDefaultSet();
    void chooseDisplayMode(int index);
    void chooseSmallSize(bool small);
    void updateButtons();

    // The toolbar (retained while the sheet lives).
    cf::Ref toolbar_;
    // One item of each allowed identifier that could be made, to show the choices
    // (retained).
    QList<cf::Ref> choices_;

    QListWidget* current_ = nullptr;
    QListWidget* available_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* moveUp_ = nullptr;
    QPushButton* moveDown_ = nullptr;
    QComboBox* displayMode_ = nullptr;
    QCheckBox* smallSize_ = nullptr;
};

} // namespace toolbox
