#pragma once

#include "mainwindow/BulkEditSheet.h"

#include <cstdint>

class ComboBoxUndo;

// Asks for the title text size of the selected slides: one of the listed sizes, or any
// number typed.
class wndSetTextSize : public BulkEditSheet {
    Q_OBJECT

public:
    explicit wndSetTextSize(QWidget* parent = nullptr);
    ~wndSetTextSize() override;

    // The size in pixels; -1 for none (Cancel, an empty entry, or any other close).
    std::int32_t iNewSize = -1;

    ComboBoxUndo* cmbSlideTitleSize = nullptr;

    // The entry's leading number with its fraction dropped (0 when it begins with none,
    // saturated to the 32-bit range); -1 when it is empty.
    void btnSet_Action() override;
    void btnCancel_Action() override;
};
