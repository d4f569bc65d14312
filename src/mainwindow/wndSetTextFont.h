#pragma once

#include "mainwindow/BulkEditSheet.h"

#include <QString>

class QComboBox;

// Asks for the title font of the selected slides.
class wndSetTextFont : public BulkEditSheet {
    Q_OBJECT

public:
    explicit wndSetTextFont(QWidget* parent = nullptr);
    ~wndSetTextFont() override;

    // The chosen font's name ("System" for the interface font); empty for none.
    QString sNewFont;

    QComboBox* popSlideTitleFont = nullptr;

    // Fills the popup with the editor's font list and chooses its first row, "System".
    void setupControls();

    void btnSet_Action() override;
    void btnCancel_Action() override;
};
