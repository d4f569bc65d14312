#pragma once

#include "mainwindow/BulkEditSheet.h"

class EditFieldUndo;
class QLabel;

// Asks for the transition duration of the selected slides, in seconds.
class wndSetTransDuration : public BulkEditSheet {
    Q_OBJECT

public:
    explicit wndSetTransDuration(QWidget* parent = nullptr);
    ~wndSetTransDuration() override;

    // Seconds; -1.0 for none (Cancel, an empty entry or one of value 0, or any other
    // close, so that a sheet closed with its window never sets 0).
    double dNewDuration = -1.0;

    EditFieldUndo* txtSlideTransitionDuration = nullptr;
    QLabel* StaticText1 = nullptr;

    void btnSet_Action() override;
    void btnCancel_Action() override;
};
