#pragma once

#include "foundation/WindowTVQ.h"

class ApplicationIconCanvas;
class QCheckBox;
class QLabel;
class QPushButton;

// The warning that the program is not supported on this system: the user quits, or
// goes on with the start, and may switch the warning off for later starts. Only its
// two buttons end it; a close offered by the window manager is refused.
class wndSuggestUpgrade : public WindowTVQ {
    Q_OBJECT

public:
    explicit wndSuggestUpgrade(QWidget* parent = nullptr);
    ~wndSuggestUpgrade() override;

    ApplicationIconCanvas* cvsAppIcon = nullptr;
    QLabel* lblBigBoldInfo = nullptr;
    QLabel* lblSmallInfo = nullptr;
    QCheckBox* chkTigerWarning = nullptr;
    QPushButton* btnQuit = nullptr;
    QPushButton* btnSubmitReport = nullptr;

    // Writes the check box's value into the warning's preference at once.
    void chkTigerWarning_Action();
    // Closes the window with the answer Quit.
    void btnQuit_Action();
    // Closes the window; the start goes on.
    void btnSubmitReport_Action();

signals:
    // Quit was pressed; the window is closing.
    void quitChosen();

protected:
    void Open() override;
    bool CancelClose() override;

private:
    bool answered_ = false;
};
