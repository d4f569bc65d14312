#pragma once

#include "foundation/MessageBox.h"
#include "foundation/WindowTVQ.h"

#include <QImage>

#include <cstdint>
#include <optional>

class BackdropCanvas;
class EditFieldUndo;
class HTMLViewerTVQ;
class QCheckBox;
class QLabel;
class QPainter;
class QPushButton;
class QStackedWidget;

// The first-run assistant: four steps (introduction, release notes, the licence, which
// the user must agree to in a sheet, and three options) walked with Continue and Go
// Back. "Done" completes the setup; any other close asks whether to quit the setup,
// and with it the program. The outcome reaches the start-up only through the
// preference CompletedInitialSetup; the options are written the moment they change.
class wndInitialSetup : public WindowTVQ {
    Q_OBJECT

public:
    explicit wndInitialSetup(QWidget* parent = nullptr);
    ~wndInitialSetup() override;

    // The user has agreed to the licence in the sheet; never reset.
    bool HasAgreed = false;
    // The cancel question while it is on screen.
    std::optional<MessageQuestion> wMsg;

    // The step list: a mark and a caption per step.
    BackdropCanvas* cvsIntroduction = nullptr;
    BackdropCanvas* cvsReleaseNotes = nullptr;
    BackdropCanvas* cvsLicenseAgreement = nullptr;
    BackdropCanvas* cvsAdditional = nullptr;
    QLabel* lblIntroduction = nullptr;
    QLabel* lblReleaseNotes = nullptr;
    QLabel* lblLicenseAgreement = nullptr;
    QLabel* lblAdditional = nullptr;
    // Page 0 empty, page 1 the licence, page 2 the options.
    QStackedWidget* panMain = nullptr;
    EditFieldUndo* txtSLA = nullptr;
    QCheckBox* chkSUCheckAtStartup = nullptr;
    QCheckBox* chkSCR = nullptr;
    QCheckBox* chkUnsupportedAlert = nullptr;
    QList<QLabel*> lblSmallInfo;
    HTMLViewerTVQ* htmlPage = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnForward = nullptr;

    // Fills the window from the preferences and shows step 0; once, before it is shown.
    void ConfigureControls();
    // Shows step 0 to 3; any other value changes nothing but the step index.
    void ChangePane(std::int32_t index);
    [[nodiscard]] std::int32_t CurrentIndex() const { return currentIndex; }

    void btnForward_Action();
    void btnBack_Action();
    void chkSUCheckAtStartup_Action();
    void chkSCR_Action();
    void chkUnsupportedAlert_Action();

    // Draws the window's background on the content area.
    void Event_Paint(QPainter& g);

    // The faint application icon behind the step list; null when it could not be read.
    [[nodiscard]] const QImage& Backdrop() const { return PBackdrop; }

protected:
    bool CancelClose() override;

private:
    void Layout();
    void CreateControls();
    void setStepMarks(std::int32_t index);
    void showHelpPage(std::int32_t index);

    std::int32_t currentIndex = 0;
    QImage PBackdrop;
    bool assigningValues = false;
    bool Finished = false;
    QWidget* content_ = nullptr;
};
